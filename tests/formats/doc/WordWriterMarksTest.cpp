// Fields, bookmarks, notes, headers and footers in written Word files.
#include "WordFileSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "formats/LibreOfficeText.h"
#include "files/rtf/RtfReaderSupport.h"
#include "formats/doc/WordWriter.h"

using namespace wordtest;
namespace fs = std::filesystem;

namespace {

// The CPs and FLD byte pairs of a field PLC.
struct TFieldPlc {
  std::vector<uint32_t> Cps;
  std::vector<std::pair<int, int>> Flds;
};
TFieldPlc FieldPlc(const TBytes& plc) {
  TFieldPlc out;
  if (plc.size() < 4) return out;
  const size_t n = (plc.size() - 4) / 6;
  for (size_t i = 0; i <= n; ++i) out.Cps.push_back(ReadLE32(plc.data() + 4 * i));
  for (size_t i = 0; i < n; ++i) out.Flds.emplace_back(plc[4 * (n + 1) + 2 * i], plc[4 * (n + 1) + 2 * i + 1]);
  return out;
}

class WordWriterMarks : public ::testing::Test {
protected:
  TDocumentServices FServices;
};

TEST_F(WordWriterMarks, FieldsOfARange) {
  auto doc = DocFromRtf(Rtf("Ab {\\field{\\*\\fldinst PAGE}{\\fldrslt 12}} cd\\par Two"));
  struct Case {
    const char* Name;
    int32_t StartChar, EndPar, EndChar;
    const char* Shown;
    std::vector<uint32_t> Cps;
    std::vector<std::pair<int, int>> Flds;
  };
  const Case cases[] = {
      {"whole field", 0, 1, 3, "Ab {19} PAGE {20}12{21} cd|Two|", {3, 10, 13, 22}, {{0x13, 33}, {0x94, 0xFF}, {0x95, 0x80}}},
      {"start before the range", 4, 1, 3, "2 cd|Two|", {}, {}},
      {"end after the range", 0, 0, 4, "Ab {19} PAGE {20}1{21}|", {3, 10, 12, 14}, {{0x13, 33}, {0x94, 0xFF}, {0x95, 0x80}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocRange range;
    MakeDocRange(0, c.StartChar, c.EndPar, c.EndChar, range);
    TWordFile file(WriteWord(*doc, &range));
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(file.Shown(), c.Shown);
    const TFieldPlc plc = FieldPlc(file.Block(wfPlcfFldMom));
    EXPECT_EQ(plc.Cps, c.Cps);
    EXPECT_EQ(plc.Flds, c.Flds);
    // The field characters carry fSpec.
    const std::vector<TRun> runs = file.Runs(false);
    for (size_t i = 0; i + 1 < plc.Cps.size(); ++i) {
      const TRun* run = TWordFile::RunAt(runs, file.FcOfCp(plc.Cps[i]));
      ASSERT_NE(run, nullptr);
      const std::unique_ptr<TSprm> spec = FindSprm(Sprms(run->Grpprl), 0x0855);
      ASSERT_NE(spec, nullptr) << i;
      EXPECT_EQ(spec->Operand[0], 1);
      EXPECT_EQ(run->FcLim - run->FcFirst, 1u);
    }
  }
}

TEST_F(WordWriterMarks, BookmarksEndAtTheRangeEndAtTheLatest) {
  auto doc = DocFromRtf(Rtf("a{\\*\\bkmkstart inner}bc{\\*\\bkmkend inner}d{\\*\\bkmkstart outer}ef\\par gh{\\*\\bkmkend outer}"));
  struct Case {
    const char* Name;
    int32_t EndPar, EndChar;
    std::vector<std::u16string> Names;
    std::vector<uint32_t> Starts, Ends;
  };
  const Case cases[] = {
      {"whole", 1, 2, {u"inner", u"outer"}, {1, 4, 10}, {3, 9, 10}},
      {"outer past the end", 0, 6, {u"inner", u"outer"}, {1, 4, 7}, {3, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocRange range;
    MakeDocRange(0, 0, c.EndPar, c.EndChar, range);
    TWordFile file(WriteWord(*doc, &range));
    const TBytes names = file.Block(wfSttbfBkmk);
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(ReadLE16(names.data()), 0xFFFF);
    std::vector<std::u16string> read;
    size_t at = 6;
    for (int i = 0; i < ReadLE16(names.data() + 2); ++i) {
      const uint16_t cch = ReadLE16(names.data() + at);
      std::u16string name;
      for (int k = 0; k < cch; ++k) name += ReadLE16(names.data() + at + 2 + 2 * k);
      read.push_back(name);
      at += 2 + 2 * cch;
    }
    EXPECT_EQ(read, c.Names);
    EXPECT_EQ(TWordFile::PlcCps(file.Block(wfPlcfBkf), 4), c.Starts);
    EXPECT_EQ(TWordFile::PlcCps(file.Block(wfPlcfBkl), 0), c.Ends);
  }
}

TEST_F(WordWriterMarks, NoteReferencesTakeTheNoteReferenceStyles) {
  struct Case {
    const char* Name;
    const char* Note;
    uint16_t Istd;
    uint32_t RefFib, TxtFib;
  };
  const Case cases[] = {
      {"footnote", "{\\footnote\\pard\\plain{\\chftn} Foot}", 11, wfPlcffndRef, wfPlcffndTxt},
      {"endnote", "{\\footnote\\ftnalt\\pard\\plain{\\chftn} End}", 12, wfPlcfendRef, wfPlcfendTxt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(std::string("Text{\\chftn") + c.Note + "} more"));
    TWordFile file(WriteWord(*doc));
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(file.Shown().substr(0, 12), "Text{2} more");
    const std::vector<TRun> runs = file.Runs(false);
    const TRun* run = TWordFile::RunAt(runs, file.FcOfCp(4));
    ASSERT_NE(run, nullptr);
    const std::vector<TSprm> sprms = Sprms(run->Grpprl);
    ASSERT_FALSE(sprms.empty());
    EXPECT_EQ(sprms.front().Code, 0x4A30);
    EXPECT_EQ(ReadLE16(sprms.front().Operand.data()), c.Istd);
    EXPECT_NE(FindSprm(sprms, 0x0855), nullptr);
    const TBytes ref = file.Block(c.RefFib);
    ASSERT_EQ(ref.size(), 4u * 2 + 2);
    EXPECT_EQ(ReadLE32(ref.data()), 4u);
    EXPECT_EQ(ReadLE16(ref.data() + 8), 1) << "numbered automatically";
    const std::vector<uint32_t> txt = TWordFile::PlcCps(file.Block(c.TxtFib), 0);
    ASSERT_EQ(txt.size(), 3u);
    EXPECT_EQ(txt[0], 0u);
    EXPECT_EQ(txt[2], txt[1] + 3);
  }
}

TEST_F(WordWriterMarks, HeaderStoriesOfTheSections) {
  struct Case {
    const char* Name;
    const char* Body;
    std::vector<uint32_t> HeaderCps;
    const char* Shown;
  };
  const Case cases[] = {
      {"empty header", "{\\header\\pard\\plain\\par}Text", {}, "Text|"},
      {"odd header", "{\\header\\pard\\plain Head\\par}Text",
       {0, 0, 0, 0, 0, 0, 0, 0, 6, 6, 6, 6, 6, 7}, "Text|Head||||"},
      {"odd header and footer", "{\\header\\pard\\plain H\\par}{\\footer\\pard\\plain F\\par}Text",
       {0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 6, 6, 6, 7}, "Text|H||F||||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(c.Body));
    TWordFile file(WriteWord(*doc));
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(TWordFile::PlcCps(file.Block(wfPlcfHdd), 0), c.HeaderCps);
    EXPECT_EQ(file.Shown(), c.Shown);
    EXPECT_EQ(file.Fib32(wfCcpHdd), c.HeaderCps.empty() ? 0u : c.HeaderCps.back());
  }
}

// A cross-reference (REF, PAGEREF, NOTEREF) to a bookmark the file does not hold keeps its result
// as text: another program works such a field out again as it opens the file and shows an error
// in its place. tests/data/rtf/cross-references.rtf holds two of them (one inside a hyperlink), a
// page reference inside a table of contents, which stays a field, and two references to a bookmark
// the document has. tests/data/doc/cross-references-saved.doc is what the writer saves of it
// (QUILLORA_REWRITE_FIXTURES=1 writes it anew); tests/data/doc-text/cross-references-saved.txt is
// LibreOffice 7.4's reading of that file:
//   soffice -env:UserInstallation=file:///tmp/lo-profile --headless
//     --convert-to 'txt:Text (encoded):UTF8' --outdir tests/data/doc-text tests/data/doc/cross-references-saved.doc
// (with the references written as fields it read "Error: Reference source not found" twice).
TEST_F(WordWriterMarks, ACrossReferenceToABookmarkTheFileLacksKeepsItsResultAsText) {
  const fs::path data = testsupport::SourceDir() / "tests" / "data";
  auto doc = DocFromRtf(testsupport::ReadFileBytes(data / "rtf" / "cross-references.rtf"));
  const TBytes bytes = WriteWord(*doc);
  TWordFile file(bytes);
  ASSERT_TRUE(file.Ok);
  const char* rewrite = std::getenv("QUILLORA_REWRITE_FIXTURES");
  if (rewrite != nullptr && std::string(rewrite) == "1")
    testsupport::WriteFileBytes(data / "doc" / "cross-references-saved.doc", std::string(bytes.begin(), bytes.end()));

  // The fields the file holds, by the kind their start names: the table of contents with its page
  // reference, the hyperlink, and the two references whose bookmark is written.
  std::vector<int> kinds;
  const TFieldPlc plc = FieldPlc(file.Block(wfPlcfFldMom));
  for (const auto& [code, kind] : plc.Flds)
    if ((code & 0x1F) == 0x13) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<int>{fkToc, fkPageRef, fkHyperlink, fkPageRef, fkRef}));
  const std::string shown = file.Shown();
  EXPECT_NE(shown.find("{19} HYPERLINK \\l \"target\" {20}42{21} after."), std::string::npos) << shown;
  EXPECT_NE(shown.find("The figure Figure 3 shows it."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("ref_figure"), std::string::npos) << shown;
  EXPECT_NE(shown.find("{19} PAGEREF plans \\h {20}1{21}"), std::string::npos) << shown;

  // Read back: the results are there as text, the references that resolve are still fields.
  TDoc again(true);
  ASSERT_TRUE(ReadWordBack(again, bytes));
  EXPECT_EQ(rtftest::MainPlainText(again), rtftest::MainPlainText(*doc));
  std::vector<std::string> instructions;
  for (int32_t i = 0; i < again.FieldCount(); ++i)
    if (again.FieldAt(i)->Type == rtField) instructions.push_back(again.FieldAt(i)->Text);
  std::sort(instructions.begin(), instructions.end());
  const std::vector<std::string> expected = {"HYPERLINK \\l \"target\"", "PAGEREF _Toc000001 \\h", "PAGEREF plans \\h",
                                             "REF Plans", "TOC \\o \"1-3\" \\h"};
  EXPECT_EQ(instructions, expected);

  // LibreOffice's reading of the saved file is our text of it.
  const TBytes stored = [&] {
    const std::string saved = testsupport::ReadFileBytes(data / "doc" / "cross-references-saved.doc");
    return TBytes(saved.begin(), saved.end());
  }();
  TDoc storedDoc(true);
  ASSERT_TRUE(ReadWordBack(storedDoc, stored));
  const std::string libreOffice = testsupport::ReadFileBytes(data / "doc-text" / "cross-references-saved.txt");
  EXPECT_TRUE(libreofficetext::MatchesBarListLabels(rtftest::MainPlainText(storedDoc), libreOffice))
      << libreofficetext::FirstDifference(rtftest::MainPlainText(storedDoc), libreOffice);
  EXPECT_EQ(rtftest::MainPlainText(storedDoc), rtftest::MainPlainText(again)) << "the stored file is the writer's";
}

}  // namespace
