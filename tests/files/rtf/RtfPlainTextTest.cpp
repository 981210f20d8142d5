// The text of every RTF file of the corpus as this reader reads it, compared with the text
// another word processor extracts from the same file (tests/data/rtf-text, made once with
// LibreOffice's text export). White space is normalised: the two programs lay out paragraph
// ends, tabs and cells differently, but the characters must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/Par.h"
#include "files/LoadFixups.h"
#include "../SaveSupport.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using rtftest::TFontEnvironment;
using rtftest::TRtfRun;
namespace fs = std::filesystem;

namespace {

// Files whose extracted text is not expected to match, each with the reason.
const std::map<std::string, std::string> kExceptions = {
    {"image.rtf", "the other program refuses the file (hex picture data after \\bin), so there is no text to compare"},
    {"table_simple.rtf", "rows that define one cell but end four: this reader adds the missing cell definitions and "
                         "keeps all four cells, the other program keeps only the first cell of each row"},
    {"table_nested_malformed_itap.rtf", "nesting levels that skip a level: the other program drops the whole table, "
                                        "this reader keeps the text of every cell"},
    {"testRTFHyperlinkAndStyles.rtf", "fonts of \\fcharset1 (the default charset) under \\ansicpg1252: this reader reads "
                                      "\\'94 as the right double quote of code page 1252, the other program gives U+FFFD"},
};

// Bullets that the other program writes with a glyph of its own instead of the level's text: the
// level's character and the other program's, in labels only.
const std::map<std::string, std::pair<std::u16string, std::u16string>> kOwnBullets = {
    {"list_complex.rtf", {u"o", u"\u25AA"}},               // "o" in Courier New
    {"testRTFListLibreOffice.rtf", {u"\u2013", u"\u2022"}},  // an en dash in OpenSymbol
    {"testRTFTIKA_2899.rtf", {u"\uF0B7", u"\u2022"}},        // the bullet of the Symbol font
    {"testRTFJapanese.rtf", {u"\uF0FC", u"\u25E6"}},         // a Wingdings character
};

std::string ExpectedText(const fs::path& file) {
  std::string text = testsupport::ReadFileBytes(file);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // The other program writes each space of a run of spaces as U+2006 and a space: white space.
  for (size_t at = text.find("\xE2\x80\x86"); at != std::string::npos; at = text.find("\xE2\x80\x86", at))
    text.replace(at, 3, " ");
  return rtftest::NormalizeWhiteSpace(text);
}

// The main text with each list paragraph's label before its text, as the other program writes it.
std::string MainText(const TRtfRun& run, const std::string& name) {
  std::vector<const TPar*> pars;
  std::vector<std::unique_ptr<TPar>> labels;
  const auto own = kOwnBullets.find(name);
  for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i) {
    const TPar* par = run.Document.ParAt(i);
    if (const TPar* label = par->ListLabel()) {
      if (own != kOwnBullets.end() && label->CharCount() == 2 && label->CharCodes().Data()[0] == ccWideChar) {
        TMemory stream;
        TStreamWalker walker(label->Stream);
        TStreamItem item;
        while (walker.Next(item)) {
          int32_t value = item.Value;
          if (item.Kind == TStreamItemKind::Record && item.Code == rcWideChar && value == own->second.first[0])
            value = own->second.second[0];
          if (item.Kind == TStreamItemKind::Record) AppendControlRecord(stream, item.Code, value);
        }
        labels.push_back(std::make_unique<TPar>(nullptr));
        labels.back()->AssignStream(stream.Data(), stream.Size());
        label = labels.back().get();
      }
      pars.push_back(label);
    }
    pars.push_back(par);
  }
  return rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars));
}

TEST(RtfPlainText, CorpusTextEqualsTheTextAnotherProgramExtracts) {
  QUILLORA_NEEDS_CORPUS();
  TFontEnvironment fonts;
  const fs::path expectedDir = testsupport::SourceDir() / "tests" / "data" / "rtf-text";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "rtf")) {
    const fs::path file = entry.path();
    if (file.extension() != ".rtf") continue;
    const std::string name = file.filename().string();
    if (kExceptions.count(name) != 0) continue;
    const fs::path expected = expectedDir / (file.stem().string() + ".txt");
    ASSERT_TRUE(fs::exists(expected)) << "no expected text for " << name;
    TRtfRun run(testsupport::ReadFileBytes(file), true);
    ASSERT_TRUE(run.Ok) << name;
    RunLoadFixups(run.Document, *run.State);  // the load's finish, which numbers the lists
    EXPECT_EQ(MainText(run, name), ExpectedText(expected)) << name;
    ++compared;
  }
  EXPECT_GE(compared, 30);
}

// The text the comparisons take from a document: automatic note numbers as another program shows
// them (footnotes and endnotes counted apart, each in its number format) and 8-bit text in its
// font's code page, Macintosh fonts included.
TEST(RtfPlainText, TheMainTextShowsNoteNumbersAndFontPagesAsAnotherProgramDoes) {
  TFontEnvironment fonts;
  fonts.System.AddFace("Geneva", 77);  // a Macintosh face
  const std::string footnote = "{\\chftn{\\footnote\\pard\\plain{\\chftn} Foot}}";
  const std::string endnote = "{\\chftn{\\footnote\\ftnalt\\pard\\plain{\\chftn} End}}";
  struct TCase {
    const char* Name;
    std::string Body;
    const char* Text;
  };
  const TCase cases[] = {
      {"footnotes count on their own", "A" + footnote + " B" + endnote + " C" + footnote, "A1 Bi C2"},
      {"endnotes in lower-case roman by default", "A" + endnote + " B" + endnote + " C" + endnote, "Ai Bii Ciii"},
      {"endnotes in the document's format", "\\aftnnar\\ftnnalc A" + footnote + " B" + endnote + " C" + footnote,
       "Aa B1 Cb"},
      {"Western text", "{\\fonttbl{\\f0 Times New Roman;}}l\\'92auteur \\'95", "l\u2019auteur \u2022"},
  };
  for (const TCase& test : cases) {
    TRtfRun run(rtftest::Rtf(test.Body));
    ASSERT_TRUE(run.Ok) << test.Name;
    RunLoadFixups(run.Document, *run.State);
    EXPECT_EQ(rtftest::MainPlainText(run.Document), test.Text) << test.Name;
  }
  // Our RTF reader takes a Macintosh font for a Western one; a Word file keeps its character set.
  TDoc doc(true);
  savetest::SetMainText(doc, {"l\xD5" "auteur \xA5", "l\xD5" "auteur \xA5"});
  doc.ParAt(0)->InsertRecord(0, 0, fonts.Font("Geneva", 77));
  EXPECT_EQ(rtftest::MainPlainText(doc), "l\u2019auteur \u2022 l\u00D5auteur \u00A5");
}

TEST(RtfPlainText, EveryExceptionNamesACorpusFile) {
  QUILLORA_NEEDS_CORPUS();
  for (const auto& [name, bullets] : kOwnBullets) EXPECT_TRUE(fs::exists(testsupport::CorpusDir() / "rtf" / name)) << name;
  for (const auto& [name, reason] : kExceptions) {
    EXPECT_TRUE(fs::exists(testsupport::CorpusDir() / "rtf" / name)) << name;
    EXPECT_FALSE(reason.empty()) << name;
  }
}

}  // namespace
