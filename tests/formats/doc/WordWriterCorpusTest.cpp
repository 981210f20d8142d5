// Every RTF and DOCX file of the corpus that opens is written as a Word file: the file is a
// sound compound file whose text runs and paragraph runs cover the text without gaps, whose
// property lists parse to their ends and whose main text is the document's. The files are kept
// in build/ (word-roundtrip/) for the check with another word processor.
#include "WordFileSupport.h"

#include <algorithm>
#include <filesystem>

#include "document/ContentStream.h"
#include "formats/doc/WordWriter.h"

using namespace wordtest;
namespace fs = std::filesystem;

namespace {

// The main text as the Word file carries it, from the model: special characters as their Word
// characters, a paragraph mark after a table at the end; field instructions and marks, pictures, note references and optional hyphens are
// left out on both sides.
char16_t WordCharOf(uint8_t code) {
  switch (code) {
    case ccSectionBreak: return 12;
    case ccColumnBreak: return 14;
    case ccLineBreak: return 11;
    case ccPageBreak: return 12;
    case ccTab: return 9;
    case ccNonBreakingSpace: return 0xA0;
    case ccNonBreakingHyphen: return 30;
    case ccEmDash: return 0x2014;
    case ccEnDash: return 0x2013;
    case ccEnSpace: return 0x2002;
    case ccEmSpace: return 0x2003;
    case ccQuarterEmSpace: return 0x2005;
    default: return 0;
  }
}

std::u16string ModelMainText(TDoc& doc) {
  std::u16string text;
  const int32_t last = doc.StoryEnd(stMain);
  for (int32_t p = doc.StoryStart(stMain); p <= last; ++p) {
    TPar& par = *doc.ParAt(p);
    par.BuildUnicodeText();
    const char16_t* chars = par.UnicodeChars();
    const uint8_t* codes = par.CharCodes().Data();
    bool ended = false;
    for (int32_t i = 0; i < par.CharCount(); ++i) {
      const uint8_t code = codes[i];
      if (code == ccParMark || code == ccCellEnd || code == ccRowEnd || (code == ccSectionBreak && p == last)) {
        text += u'\r';
        ended = true;
      } else if (code >= 32 || code == ccWideChar) {
        text += chars[i];
      } else if (const char16_t c = WordCharOf(code)) {
        text += c;
        ended = code == ccSectionBreak;
      }
    }
    if (!ended) text += u'\r';
  }
  // The main text ends with a paragraph mark, also after a table that ends the document.
  if (last >= 0) {
    const uint8_t end = doc.ParAt(last)->LastCharCode();
    if (end == ccCellEnd || end == ccRowEnd) text += u'\r';
  }
  return text;
}

std::u16string FileMainText(const TWordFile& file) {
  const std::u16string all = file.Text();
  const std::u16string main = all.substr(0, std::min<size_t>(all.size(), file.Fib32(wfCcpText)));
  std::u16string text;
  std::vector<bool> inInstruction;
  for (char16_t c : main) {
    if (c == 19) {
      inInstruction.push_back(true);
    } else if (c == 20) {
      if (!inInstruction.empty()) inInstruction.back() = false;
    } else if (c == 21) {
      if (!inInstruction.empty()) inInstruction.pop_back();
    } else if ((!inInstruction.empty() && inInstruction.back()) || c == 1 || c == 2 || c == 31) {
      continue;
    } else {
      text += c == 7 ? u'\r' : c;
    }
  }
  return text;
}

std::vector<fs::path> CorpusFiles(const char* folder, const char* extension) {
  std::vector<fs::path> files;
  const fs::path dir = testsupport::CorpusDir() / folder;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(WordWriterCorpus, EveryReadableRtfAndDocxFileIsWrittenAsASoundWordFile) {
  const TDocumentServices services;
  std::vector<fs::path> files = CorpusFiles("rtf", ".rtf");
  const std::vector<fs::path> docx = CorpusFiles("docx", ".docx");
  files.insert(files.end(), docx.begin(), docx.end());
  if (files.empty()) GTEST_SKIP() << "no corpus at " << (testsupport::CorpusDir() / "rtf");
  const fs::path out = fs::path(QUILLORA_TEST_OUTPUT_DIR) / "word-roundtrip";
  fs::create_directories(out);
  int written = 0;
  for (const fs::path& source : files) {
    SCOPED_TRACE(source.filename().string());
    TDoc doc(true);
    if (!ReadDocumentFile(doc, source)) continue;
    const TBytes bytes = WriteWord(doc);
    ASSERT_FALSE(bytes.empty()) << "the write failed";
    ++written;
    testsupport::WriteFileBytes(out / (source.parent_path().filename().string() + "-" + source.stem().string() + ".doc"),
                                std::string(bytes.begin(), bytes.end()));
    TWordFile file(bytes);
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(file.Fib32(wfCbMac), file.Word.size());
    EXPECT_EQ(file.Block(wfClx).size(), 21u);
    for (bool papx : {false, true}) {
      const std::vector<TRun> runs = file.Runs(papx);
      ASSERT_FALSE(runs.empty());
      EXPECT_EQ(runs.front().FcFirst, 1536u);
      EXPECT_EQ(runs.back().FcLim, file.Fib32(wfFcMac));
      for (size_t i = 1; i < runs.size(); ++i) ASSERT_EQ(runs[i].FcFirst, runs[i - 1].FcLim) << i;
      for (const TRun& run : runs) {
        // Every sprm of the list is whole (a PAPX may end in one pad byte).
        size_t parsed = papx ? 2 : 0;
        for (const TSprm& sprm : Sprms(run.Grpprl, parsed)) parsed += 2 + sprm.Operand.size();
        EXPECT_LE(run.Grpprl.size() - parsed, papx ? 1u : 0u) << "run at " << run.FcFirst;
      }
    }
    EXPECT_EQ(FileMainText(file), ModelMainText(doc));
  }
  EXPECT_GE(written, 100);
}

}  // namespace
