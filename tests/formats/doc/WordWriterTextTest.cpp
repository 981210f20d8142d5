// The Word writer's container, FIB, text storage and stories.
#include "WordFileSupport.h"

#include <algorithm>
#include <filesystem>

#include "document/DocCompare.h"
#include "files/rtf/RtfReaderSupport.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "formats/doc/WordWriter.h"

using namespace wordtest;

namespace {

class WordWriterText : public ::testing::Test {
protected:
  TDocumentServices FServices;
};

TEST_F(WordWriterText, TextIsStoredCompressedUnlessACharacterNeedsSixteenBits) {
  struct Case {
    const char* Name;
    const char* Body;
    bool Unicode;
    const char16_t* Text;
  };
  const Case cases[] = {
      {"ascii", "Plain text.\\par Second", false, u"Plain text.\rSecond\r"},
      {"cp1252 letters", "caf\\'e9 na\\'efve", false, u"caf\u00E9 na\u00EFve\r"},
      {"euro sign", "price 5\\'80", true, u"price 5\u20AC\r"},
      {"en space", "a\\u8194?b", true, u"a\u2002b\r"},
      {"em space", "a\\u8195?b", true, u"a\u2003b\r"},
      {"UTF-16 character", "a\\u9731?b", true, u"a\u2603b\r"},
      {"special characters", "a\\tab b\\line c\\~d\\_e\\-f\\emdash\\endash", false,
       u"a\tb\vc\u00A0d\u001Ee\u001Ff\u2014\u2013\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(c.Body));
    TWordFile file(WriteWord(*doc));
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(file.Unicode(), c.Unicode);
    const TBytes clx = file.Block(wfClx);
    ASSERT_EQ(clx.size(), 21u);
    EXPECT_EQ(clx[0], 2);
    EXPECT_EQ(ReadLE32(clx.data() + 1), 16u);
    EXPECT_EQ(ReadLE32(clx.data() + 15), c.Unicode ? 0x600u : 0x40000C00u);
    EXPECT_EQ(file.Text(), std::u16string(c.Text));
    const uint32_t width = c.Unicode ? 2 : 1;
    EXPECT_EQ(file.Fib32(wfFcMin), 1536u);
    EXPECT_EQ(file.Fib32(wfFcMac), 1536u + width * static_cast<uint32_t>(file.Text().size()));
    EXPECT_EQ(file.Fib32(wfCbMac), file.Word.size());
    EXPECT_EQ(file.Fib32(wfCcpText), file.Text().size());
    EXPECT_EQ(file.Fib16(0), 0xA5EC);
    EXPECT_EQ(file.Fib16(2), 193);
    EXPECT_EQ(file.Fib16(wfFlags) & 0x0200, 0x0200) << "the table stream is 1Table";
  }
}

TEST_F(WordWriterText, SavedRangesEndWithAParagraphMark) {
  auto doc = DocFromRtf(Rtf("First paragraph\\par Second paragraph\\par Third"));
  struct Case {
    const char* Name;
    int32_t StartPar, StartChar, EndPar, EndChar;
    const char* Shown;
  };
  const Case cases[] = {
      {"inside one paragraph", 0, 6, 0, 15, "paragraph|"},
      {"ends inside the second", 0, 0, 1, 6, "First paragraph|Second|"},
      {"whole document", 0, 0, 2, 6, "First paragraph|Second paragraph|Third|"},
      {"ends at a paragraph's start", 0, 0, 1, 0, "First paragraph|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocRange range;
    MakeDocRange(c.StartPar, c.StartChar, c.EndPar, c.EndChar, range);
    TWordFile file(WriteWord(*doc, &range));
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(file.Shown(), c.Shown);
    // Every character lies in one CHPX run and one PAPX run, and runs follow each other.
    for (bool papx : {false, true}) {
      const std::vector<TRun> runs = file.Runs(papx);
      ASSERT_FALSE(runs.empty());
      EXPECT_EQ(runs.front().FcFirst, 1536u);
      EXPECT_EQ(runs.back().FcLim, file.Fib32(wfFcMac));
      for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].FcFirst, runs[i - 1].FcLim) << i;
    }
  }
}

// The main text of a Word file ends with a paragraph mark, also when the document or the saved
// range ends with a table: the mark follows the table and belongs to no table (a text that ends
// in a row mark is no table to other readers).
TEST_F(WordWriterText, ATableAtTheEndIsFollowedByAParagraphMarkOutsideIt) {
  const std::string table = "\\trowd\\trleft0\\cellx2000\\cellx4000\\pard\\intbl\\qc a\\cell b\\cell\\row";
  struct Case {
    const char* Name;
    std::string Body;
    int32_t EndPar;  // -1: the document's end, else the range ends with this paragraph
    const char* Shown;
  };
  const Case cases[] = {
      {"the document ends with the table", table, -1, "a{7}b{7}{7}|"},
      {"two rows at the end", table + table, -1, "a{7}b{7}{7}a{7}b{7}{7}|"},
      {"the range ends with the row", table + "\\pard After", 2, "a{7}b{7}{7}|"},
      {"the range ends in a cell: the row is completed", table + "\\pard After", 1, "a{7}b{7}{7}|"},
      {"text after the table", table + "\\pard After", -1, "a{7}b{7}{7}After|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(c.Body));
    const int32_t last = doc->StoryEnd(stMain);
    if (c.EndPar < 0 && c.Body.back() == 'w') {
      ASSERT_TRUE(doc->IsRowEndPar(last)) << "the document itself ends with the row";
    }
    TDocRange range = MainTextRange(*doc);
    if (c.EndPar >= 0) {
      range.End.Par = c.EndPar;
      range.End.Char = doc->ParAt(c.EndPar)->CharCount();
    }
    const TBytes bytes = WriteWord(*doc, &range);
    TWordFile file(bytes);
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(file.Shown(), c.Shown);
    EXPECT_EQ(file.Fib32(wfCcpText), file.Text().size()) << "the mark is main text";
    // The paragraph of the last mark is in no table and ends no row.
    const std::vector<TRun> runs = file.Runs(true);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().FcLim, file.Fib32(wfFcMac));
    const std::vector<TSprm> sprms = Sprms(runs.back().Grpprl, 2);
    EXPECT_EQ(FindSprm(sprms, 0x2416), nullptr);
    EXPECT_EQ(FindSprm(sprms, 0x2417), nullptr);
    EXPECT_EQ(FindSprm(sprms, 0xD608), nullptr);
    // Read back, the rows are rows of cells again, and the text after them ends the document.
    TDoc again(true);
    ASSERT_TRUE(ReadWordBack(again, bytes));
    const int32_t end = again.StoryEnd(stMain);
    ASSERT_GE(end, 3);
    EXPECT_TRUE(again.IsRowEndPar(2));
    EXPECT_FALSE(again.IsTablePar(end));
  }
}

TEST_F(WordWriterText, SectionBreaksBecomeSectionMarksButTheLastOne) {
  auto doc = DocFromRtf(Rtf("One\\sect\\sectd\\landscape\\pgwsxn15840\\pghsxn12240 Two\\sect Three"));
  ASSERT_GE(doc->SectionCount(), 3);
  TWordFile file(WriteWord(*doc));
  ASSERT_TRUE(file.Ok);
  EXPECT_EQ(file.Shown(), "One{12}Two{12}Three|");
  const TBytes sed = file.Block(wfPlcfSed);
  const std::vector<uint32_t> cps = TWordFile::PlcCps(sed, 12);
  EXPECT_EQ(cps, (std::vector<uint32_t>{0, 4, 8, 14}));

  // A range whose last paragraph ends with the break writes a paragraph mark there.
  TDocRange range;
  MakeDocRange(0, 0, 0, doc->ParAt(0)->CharCount(), range);
  TWordFile first(WriteWord(*doc, &range));
  EXPECT_EQ(first.Shown(), "One|");
  EXPECT_EQ(TWordFile::PlcCps(first.Block(wfPlcfSed), 12), (std::vector<uint32_t>{0, 4}));
}

TEST_F(WordWriterText, TheSectionPropertiesCarryThePageAndTheNoteOptions) {
  auto doc = DocFromRtf(Rtf("\\paperw11906\\paperh16838\\margl1000 \\pgnlcltr Text"));
  TWordFile file(WriteWord(*doc));
  const TBytes sed = file.Block(wfPlcfSed);
  ASSERT_EQ(sed.size(), 8u + 12u);
  const uint32_t fcSepx = ReadLE32(sed.data() + 8 + 2);
  ASSERT_LT(fcSepx + 2, file.Word.size());
  const uint16_t cb = ReadLE16(file.Word.data() + fcSepx);
  const TBytes grpprl(file.Word.begin() + fcSepx + 2, file.Word.begin() + fcSepx + 2 + cb);
  const std::vector<TSprm> sprms = Sprms(grpprl);
  const auto word = [&](uint16_t code) {
    const std::unique_ptr<TSprm> sprm = FindSprm(sprms, code);
    return sprm != nullptr && sprm->Operand.size() >= 2 ? ReadLE16(sprm->Operand.data()) : -1;
  };
  const auto byte = [&](uint16_t code) {
    const std::unique_ptr<TSprm> sprm = FindSprm(sprms, code);
    return sprm != nullptr ? sprm->Operand[0] : -1;
  };
  EXPECT_EQ(word(0xB01F), 11906);
  EXPECT_EQ(word(0xB020), 16838);
  EXPECT_EQ(word(0xB021), 1000);
  EXPECT_EQ(byte(0x300E), 4) << "lower-case letters are nfc 4";
  // Defaults stay out; the note options are always there.
  EXPECT_EQ(FindSprm(sprms, 0xB017), nullptr);
  EXPECT_EQ(FindSprm(sprms, 0x3009), nullptr);
  EXPECT_EQ(FindSprm(sprms, 0x500B), nullptr);
  for (uint16_t code : {0x303B, 0x5040, 0x503F, 0x303C, 0x5042, 0x5041, 0x303E})
    EXPECT_NE(FindSprm(sprms, code), nullptr) << std::hex << code;
}

TEST_F(WordWriterText, FootnotesAndHeadersEndTheTextWithOneMoreMark) {
  struct Case {
    const char* Name;
    const char* Body;
    const char* Shown;
    uint32_t Ftn, Hdd, Edn;
  };
  const Case cases[] = {
      {"no notes", "Text", "Text|", 0, 0, 0},
      {"a footnote", "Text{\\chftn{\\footnote\\pard\\plain{\\chftn} Note}}", "Text{2}|{2} Note|||", 8, 0, 0},
      {"an endnote", "Text{\\chftn{\\footnote\\ftnalt\\pard\\plain{\\chftn} End}}", "Text{2}|{2} End|||", 0, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(c.Body));
    TWordFile file(WriteWord(*doc));
    ASSERT_TRUE(file.Ok);
    EXPECT_EQ(file.Shown(), c.Shown);
    EXPECT_EQ(file.Fib32(wfCcpFtn), c.Ftn);
    EXPECT_EQ(file.Fib32(wfCcpHdd), c.Hdd);
    EXPECT_EQ(file.Fib32(wfCcpEdn), c.Edn);
  }
}

TEST_F(WordWriterText, TheDocumentIsTheSameAfterTheSave) {
  auto doc = DocFromRtf(Rtf("{\\stylesheet{\\s0 Normal;}{\\s1\\b Mine;}}{\\info{\\title T}}"
                            "\\s1 Styled{\\*\\bkmkstart bm}x{\\*\\bkmkend bm}{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par Two"));
  auto before = DocFromRtf(Rtf("{\\stylesheet{\\s0 Normal;}{\\s1\\b Mine;}}{\\info{\\title T}}"
                               "\\s1 Styled{\\*\\bkmkstart bm}x{\\*\\bkmkend bm}{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par Two"));
  const int32_t styles = doc->Styles().Count();
  const int32_t fields = doc->FieldCount();
  ASSERT_FALSE(WriteWord(*doc).empty());
  EXPECT_EQ(doc->Styles().Count(), styles);
  EXPECT_EQ(doc->FieldCount(), fields);
  TDocCompareOptions options;
  options.Properties = true;
  EXPECT_EQ(CompareDocs(*before, *doc, options), "");
}

TEST_F(WordWriterText, SummaryInformationHoldsTheProperties) {
  const std::string title(300, 't');
  auto doc = DocFromRtf(Rtf("{\\info{\\title " + title + "}{\\author Ann Author}{\\operator Ann Author}}Text"));
  TWordFile file(WriteWord(*doc));
  ASSERT_TRUE(file.Ok);
  ASSERT_GE(file.Summary.size(), 48u);
  EXPECT_EQ(ReadLE16(file.Summary.data()), 0xFFFE);
  // The title, author and application strings are there in full.
  const std::string summary(file.Summary.begin(), file.Summary.end());
  EXPECT_NE(summary.find(title), std::string::npos);
  EXPECT_NE(summary.find("Ann Author"), std::string::npos);
  EXPECT_NE(summary.find("Quillora Word Processor 2.0.1.0"), std::string::npos);
  // SttbfAssoc cuts the title to 256 characters; the last author equal to the author is empty.
  const TBytes assoc = file.Block(wfSttbfAssoc);
  ASSERT_GE(assoc.size(), 6u);
  EXPECT_EQ(ReadLE16(assoc.data() + 2), 18);
  size_t at = 6;
  std::vector<uint16_t> lengths;
  for (int i = 0; i < 18 && at + 2 <= assoc.size(); ++i) {
    lengths.push_back(ReadLE16(assoc.data() + at));
    at += 2 + 2 * lengths.back();
  }
  ASSERT_EQ(lengths.size(), 18u);
  EXPECT_EQ(lengths[2], 256);
  EXPECT_EQ(lengths[6], 10);
  EXPECT_EQ(lengths[7], 0);
}

// A long right-to-left document (tests/data/rtf/right-to-left.rtf, made by make_right_to_left.py
// there: 150 paragraphs of Arabic and Hebrew words each in a run of its own font, footnotes, a
// header and footer, a section break) is one sound piece of UTF-16 text whose character and
// paragraph runs cover it without gap or overlap across many pages, each paragraph run ending at
// its paragraph's mark, with every CP table in order inside its story. A reader that meets a run
// or a CP out of place may take forever over the file or lose text.
TEST_F(WordWriterText, ALongRightToLeftDocumentIsOnePieceWithUnbrokenRunsAndOrderedTables) {
  auto doc = DocFromRtf(testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "rtf" / "right-to-left.rtf"));
  TDoc again(true);
  const TBytes bytes = WriteAndReadBack(*doc, again);
  ASSERT_FALSE(bytes.empty());
  TWordFile file(bytes);
  ASSERT_TRUE(file.Ok);
  ASSERT_TRUE(file.Unicode());
  const std::u16string text = file.Text();
  EXPECT_NE(text.find(u'\u0627'), std::u16string::npos) << "Arabic stays Arabic";
  EXPECT_NE(text.find(u'\u05E9'), std::u16string::npos) << "Hebrew stays Hebrew";
  const uint32_t ccpText = file.Fib32(wfCcpText), ccpFtn = file.Fib32(wfCcpFtn), ccpHdd = file.Fib32(wfCcpHdd);
  ASSERT_GT(ccpFtn, 0u);
  ASSERT_GT(ccpHdd, 0u);
  // One piece over all stories and the closing mark.
  const uint32_t total = ccpText + ccpFtn + ccpHdd + file.Fib32(wfCcpEdn) + 1;
  EXPECT_EQ(text.size(), total);
  const uint32_t fcMac = file.Fib32(wfFcMac);
  EXPECT_EQ(fcMac, 1536 + 2 * total);

  for (const bool papx : {false, true}) {
    SCOPED_TRACE(papx ? "paragraph runs" : "character runs");
    const std::vector<TRun> runs = file.Runs(papx);
    ASSERT_FALSE(runs.empty());
    EXPECT_GT(runs.back().Page, 1) << "the document fills several pages";
    uint32_t at = 1536;
    for (const TRun& run : runs) {
      ASSERT_EQ(run.FcFirst, at) << "page " << run.Page;
      ASSERT_GT(run.FcLim, run.FcFirst);
      ASSERT_EQ((run.FcLim - run.FcFirst) % 2, 0u);
      at = run.FcLim;
      if (papx) {
        const char16_t last = text[(run.FcLim - 1536) / 2 - 1];
        EXPECT_TRUE(last == 13 || last == 12 || last == 7) << "a paragraph run ends at " << static_cast<int>(last);
      }
    }
    EXPECT_EQ(at, fcMac);
    // The bin table names each page by its first and last fc.
    const TBytes bte = file.Block(papx ? wfPlcfBtePapx : wfPlcfBteChpx);
    const std::vector<uint32_t> bounds = TWordFile::PlcCps(bte, 4);
    ASSERT_EQ(bounds.size(), static_cast<size_t>(runs.back().Page) + 2);
    for (const TRun& run : runs) {
      EXPECT_GE(run.FcFirst, bounds[static_cast<size_t>(run.Page)]);
      EXPECT_LE(run.FcLim, bounds[static_cast<size_t>(run.Page) + 1]);
    }
  }

  // Every CP table in order, inside its story.
  struct Table {
    const char* Name;
    uint32_t Fib;
    uint32_t ElementSize;
    uint32_t Limit;  // the CPs lie at or below it
  };
  const Table tables[] = {
      {"sections", wfPlcfSed, 12, total},
      {"footnote references", wfPlcffndRef, 2, total},
      {"footnote texts", wfPlcffndTxt, 0, ccpFtn + 2},
      {"header stories", wfPlcfHdd, 0, ccpHdd},
      {"header fields", wfPlcfFldHdr, 2, ccpHdd},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.Name);
    const std::vector<uint32_t> cps = TWordFile::PlcCps(file.Block(t.Fib), t.ElementSize);
    ASSERT_GE(cps.size(), 2u);
    EXPECT_TRUE(std::is_sorted(cps.begin(), cps.end()));
    EXPECT_LE(cps.back(), t.Limit);
  }
  // The footnote references stand in the main text at note marks.
  const std::vector<uint32_t> refs = TWordFile::PlcCps(file.Block(wfPlcffndRef), 2);
  ASSERT_EQ(refs.size(), 6u) << "five footnotes";
  for (size_t i = 0; i + 1 < refs.size(); ++i) {
    ASSERT_LT(refs[i], ccpText);
    EXPECT_EQ(text[refs[i]], u'\x02');
  }

  // Read back, the text is the document's.
  EXPECT_EQ(rtftest::MainPlainText(again), rtftest::MainPlainText(*doc));
}

}  // namespace
