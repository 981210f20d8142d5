// The summary of a section on the Sections page: typed-in texts of every group, links with
// their ids, check boxes, collapsed groups, the break lines of the first and the last section,
// the notes about continuous breaks, and how own, blank and inherited headers are listed.
// In the expected texts "{n}" stands for the control character n (1 link, 2 and 3 around an
// id, 4 region, 5 and 6 group glyphs, 7 and 8 check boxes, 160 the hard blank).
#include "window/SectionSummary.h"

#include <gtest/gtest.h>

#include <string>

#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "editing/EditingTestSupport.h"
#include "editing/SectionCommands.h"
#include "document/Section.h"
#include "support/TestSupport.h"

namespace {

// Turns each braced decimal number into the one character of that value and copies the rest as it
// stands. Digits outside braces stay digits, so "{1}{2}7{3}" gives character 1, character 2, the
// digit 7 and character 3. A brace that is never closed is kept as text. Anything but a number
// inside braces makes std::stoi throw, so an expected text can't hold braced words.
std::string Decode(const std::string& coded) {
  std::string text;
  for (size_t at = 0; at < coded.size(); ++at) {
    const size_t close = coded[at] == '{' ? coded.find('}', at) : std::string::npos;
    if (close != std::string::npos) {
      // The cast keeps only the low byte: 160 becomes the byte 0xA0 even where char is signed and
      // ends at 127.
      text += static_cast<char>(std::stoi(coded.substr(at + 1, close - at - 1)));
      // Leaves the index on the closing brace, and the loop's own increment then steps past it.
      at = close;
    } else {
      text += coded[at];
    }
  }
  return text;
}

// The page of every fixture: Letter with the usual margins.
constexpr const char* kPage = "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\headery720\\footery720\\endnhere";

class SectionSummary : public ::testing::Test {
protected:
  // The measurement unit is an option shared by the whole program, so it is saved here and put
  // back in TearDown, which runs even when an ASSERT ends a test early. Inches are set because the
  // expected texts spell out inches: 1800 twips / 1440 = 1.25".
  void SetUp() override {
    unit = Options().General.Measurements;
    Options().General.Measurements = muInches;
  }
  void TearDown() override { Options().General.Measurements = unit; }

  // Wraps the body in an RTF header with the page settings of kPage and loads it through a real
  // file. A failed load comes back as null, so each test asserts the pointer before using it.
  std::unique_ptr<TDoc> Load(const std::string& body) {
    const std::filesystem::path file = folder / "sections.rtf";
    // The body follows the last control word of kPage with no space between, so it has to start
    // with a backslash or a brace. A leading letter would be read as part of \endnhere.
    testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + std::string(kPage) +
                                          body + "}");
    auto doc = edittest::LoadRtf(file);
    if (doc) doc->UpdateSectionBounds();
    return doc;
  }
  // Renders a single group. Bit n of the mask says whether group n is open, so the default of 255
  // opens them all.
  std::string Group(TDoc& doc, int32_t group, int32_t section, uint8_t expanded = 255) {
    AnsiString text;
    AppendSectionGroup(doc, group, section, expanded, text);
    return text;
  }

  int32_t unit = 0;
  testsupport::TempDir folder;
};

// Compares the complete text, so a changed id, glyph or blank line anywhere shows up. It begins
// with group 1, because a document of one section leaves out group 0, the breaks. The paper size
// follows from the twips: 12240 / 1440 = 8 1/2 and 15840 / 1440 = 11 inches.
TEST_F(SectionSummary, OneSectionHasNoBreaksGroupAndEveryOtherGroupInFull) {
  auto doc = Load("\\pard One\\par");
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->SectionCount(), 1);
  AnsiString text;
  // Section indexes count from 0, while the texts number the sections from 1: index 0 is "Section
  // 1".
  BuildSectionSummary(*doc, 0, 255, text);
  EXPECT_EQ(text,
            Decode("{1}{2}1{3}{5}{1}\t{4}{2}1{3}Page Settings:\t{4}"
                   "\rPaper format: US Letter, 8 1/2 x 11 in, portrait orientation. {1}{2}9{3}Change...{1}"
                   "\r\rMargins: left 1.25\", top 1\", right 1.25\", bottom 1\", header 0.5\", footer 0.5\". "
                   "{1}{2}10{3}Change...{1}"
                   "\r\r{1}{2}11{3}{7}{1}Mirror margins in all the document sections."
                   "\r\r{1}{2}2{3}{5}{1}\t{4}{2}2{3}Column Settings:\t{4}"
                   "\r1 column. {1}{2}8{3}Change...{1}"
                   "\r\r{1}{2}3{3}{5}{1}\t{4}{2}3{3}Page Numbering:\t{4}"
                   "\rDefault number format: 1, 2, 3, 4, 5, ...; numbering continues from previous section. "
                   "{1}{2}13{3}Change...{1}"
                   "\r\r{1}{2}4{3}{5}{1}\t{4}{2}4{3}Headers/Footers:\t{4}"
                   "\rNo own Odd Page header. {1}{2}18{3}Create{1}"
                   "\r\rNo own Odd Page footer. {1}{2}26{3}Create{1}"
                   "\r\rNo own Even Page header. {1}{2}14{3}Create{1}"
                   "\r\rNo own Even Page footer. {1}{2}22{3}Create{1}"
                   "\r\rNo own First Page header. {1}{2}30{3}Create{1}"
                   "\r\rNo own First Page footer. {1}{2}34{3}Create{1}"
                   "\r\r{1}{2}38{3}{7}{1}Different header and footer on the first page of Section 1."
                   "\r\r{1}{2}39{3}{7}{1}Different headers/footers on odd and even pages in all the document sections."
                   "\r\r{1}{2}5{3}{5}{1}\t{4}{2}5{3}Footnotes/Endnotes:\t{4}"
                   "\rFootnote location: bottom of page; number format: 1, 2, 3, 4, ...; footnote numbering starts "
                   "at: 1; numbering continues from previous section. {1}{2}40{3}Change...{1}"
                   "\r\rEndnote location: end of document; number format: i, ii, iii, iv, ...; endnote numbering "
                   "starts at: i; numbering continues from previous section. {1}{2}41{3}Change...{1}"
                   "\r\r{1}{2}12{3}{7}{1}Suppress endnotes"));
}

// A closed group differs from an open one in three ways: glyph 6 in place of 5, no colon after the
// title, and none of the lines below it.
TEST_F(SectionSummary, ACollapsedGroupWritesOnlyItsHeading) {
  auto doc = Load("\\pgnlcrm\\pgnrestart\\pgnstarts3\\cols2\\colsx500\\linebetcol\\pard One\\par");
  ASSERT_NE(doc, nullptr);
  // Clears bit 2 only: 255 - 4 = 251, so the other groups stay open.
  const uint8_t allButColumns = 255 & ~(1 << 2);
  EXPECT_EQ(Group(*doc, 2, 0, allButColumns), Decode("{1}{2}2{3}{6}{1}\t{4}{2}2{3}Column Settings\t{4}"));
  AnsiString text;
  BuildSectionSummary(*doc, 0, allButColumns, text);
  EXPECT_NE(text.find(Decode("\r\r{1}{2}2{3}{6}{1}\t{4}{2}2{3}Column Settings\t{4}\r\r{1}{2}3{3}")), std::string::npos)
      << "the next group follows the heading directly";
  EXPECT_EQ(Group(*doc, 2, 0),
            Decode("{1}{2}2{3}{5}{1}\t{4}{2}2{3}Column Settings:\t{4}"
                   "\r2 columns; equal column width; line between columns. {1}{2}8{3}Change...{1}"));
  // The start number is written in the section's own number format, so a start of 3 with
  // lower-case Roman numerals reads "iii". The restart turns "continues from previous section"
  // into "starts at".
  EXPECT_EQ(Group(*doc, 3, 0),
            Decode("{1}{2}3{3}{5}{1}\t{4}{2}3{3}Page Numbering:\t{4}"
                   "\rDefault number format: i, ii, iii, iv, v, ...; numbering starts at iii. {1}{2}13{3}Change...{1}"));
}

// Three sections joined by continuous breaks, a header only in the first.
constexpr const char* kThreeContinuous =
    "{\\header \\pard Head one\\par}\\pard One\\par\\sect\\sbknone \\pard Two\\par\\sect\\sbknone \\pard Three\\par";

// In RTF the break kind belongs to the section that follows the break. The "after" line of Section
// 1 therefore has to come from the \sbknone of Section 2. Link 6 stands for the break before a
// section and link 7 for the break after it.
TEST_F(SectionSummary, TheFirstSectionHasOnlyItsBreakAfterAndTheLastOnlyItsBreakBefore) {
  auto doc = Load(kThreeContinuous);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->SectionCount(), 3);
  EXPECT_EQ(Group(*doc, 0, 0),
            Decode("{1}{2}0{3}{5}{1}\t{4}{2}0{3}Breaks:\t{4}\r{1}{2}7{3}Continuous section break{1} after."));
  EXPECT_EQ(Group(*doc, 0, 1), Decode("{1}{2}0{3}{5}{1}\t{4}{2}0{3}Breaks:\t{4}"
                                      "\r{1}{2}6{3}Continuous section break{1} before."
                                      "\r{1}{2}7{3}Continuous section break{1} after."));
  EXPECT_EQ(Group(*doc, 0, 2),
            Decode("{1}{2}0{3}{5}{1}\t{4}{2}0{3}Breaks:\t{4}\r{1}{2}6{3}Continuous section break{1} before."));
  AnsiString text;
  BuildSectionSummary(*doc, 2, 255, text);
  EXPECT_EQ(text.find(Decode("{1}{2}0{3}{5}{1}\t{4}{2}0{3}Breaks:\t{4}")), 0u) << "two sections or more: breaks first";
}

// The note names two sections that may differ. The pages are shared with the section where the run
// of continuous breaks began, but the break to change is the one directly before. For Section 3
// these are Section 1 and Section 2. The link ids are 42 plus the section index, so 43 leads to
// Section 2.
TEST_F(SectionSummary, AfterContinuousBreaksANoteNamesTheSectionWhosePagesItShares) {
  auto doc = Load(kThreeContinuous);
  ASSERT_NE(doc, nullptr);
  const std::string afterOne = Group(*doc, 1, 1);
  const std::string afterTwo = Group(*doc, 1, 2);
  // The searched text runs from the margins' Change link to the mirror-margins box, which also
  // fixes the place of the note between the two.
  EXPECT_NE(afterOne.find(Decode(
                "{1}{2}10{3}Change...{1}\r\r\tNote:\t The above settings are those of Section 2. Even so, the pages of "
                "Section 2 currently display with the margins and page format of {1}{2}42{3}Section 1{1}. This is "
                "because Section 2 is separated from {1}{2}42{3}Section 1{1} by a \tContinuous\t Section Break. If you "
                "want the Section 2 pages to display with their own individual settings, you need to change the "
                "\ttype\t of section break separating Section 2 from {1}{2}42{3}Section 1{1}.\r"
                "{1}{2}6{3}Click here to change break type{1}\r\r{1}{2}11{3}{7}{1}Mirror margins")),
            std::string::npos)
      << afterOne;
  EXPECT_NE(afterTwo.find(Decode(
                "\tNote:\t The above settings are those of Section 3. Even so, the pages of Section 3 currently display "
                "with the margins and page format of {1}{2}42{3}Section 1{1}. This is because Section 3 is separated "
                "from {1}{2}42{3}Section 1{1} by a series of \tContinuous\t Section Breaks. If you want the Section 3 "
                "pages to display with their own individual settings, you need to change the \ttype\t of section "
                "break separating Section 3 from {1}{2}43{3}Section 2{1}.\r{1}{2}6{3}Click here to change break type{1}")),
            std::string::npos)
      << afterTwo;
  EXPECT_EQ(Group(*doc, 1, 0).find("Note:"), std::string::npos) << "the first section shares no pages";
}

// Section 2 has no header of its own either, so the lookup has to pass over it and reach Section
// 1. The odd-page header uses four neighbouring ids: 18 creates, 19 views or edits, 20 creates an
// own one in place of an inherited one, 21 deletes.
TEST_F(SectionSummary, AHeaderOfTheFirstSectionIsInheritedByTheThird) {
  auto doc = Load(kThreeContinuous);
  ASSERT_NE(doc, nullptr);
  const std::string own = Group(*doc, 4, 0);
  EXPECT_NE(own.find(Decode("\rOdd Page header. {1}{2}19{3}View{160}/{160}Edit{1} or {1}{2}21{3}Delete{1}\r\r")),
            std::string::npos)
      << own;
  const std::string third = Group(*doc, 4, 2);
  // Cuts at the first blank line, which leaves the heading and the first entry, the odd-page
  // header.
  EXPECT_EQ(third.substr(0, third.find("\r\r")),
            Decode("{1}{2}4{3}{5}{1}\t{4}{2}4{3}Headers/Footers:\t{4}\rSection 3 has no defined individual Odd Page "
                   "header. The Odd pages of Section 3 are currently using the Odd Page header of {1}{2}42{3}Section "
                   "1{1}. {1}{2}20{3}Create own Odd Page header for Section 3{1}."));
  // No section has a footer, so there is nothing to inherit and the plain "No own" wording is used
  // in Section 3 as well.
  EXPECT_NE(third.find(Decode("\r\rNo own Odd Page footer. {1}{2}26{3}Create{1}")), std::string::npos);
  EXPECT_NE(third.find("first page of Section 3."), std::string::npos);
}

TEST_F(SectionSummary, AnEmptyOwnHeaderIsNoneInTheFirstSectionAndBlankInALaterOne) {
  // Empty headers are made as the Sections page makes them: the second section's odd-page
  // header, which gives the first section an empty container in every slot.
  auto doc = Load("\\pard One\\par\\sect\\sectd\\sbkpage \\pard Two\\par");
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->SectionCount(), 2);
  ASSERT_NE(CreateSectionHeaderFooter(*doc, *doc->SectionAt(1), hfOddHeader, false), nullptr);
  // With a container proven to be in every slot, the "No own" wording below can only come from the
  // container being empty, not from a missing one.
  for (int k = 0; k < kHeaderFooterSlots; ++k) ASSERT_NE(doc->SectionAt(0)->HeaderFooter[k], nullptr) << k;
  const std::string first = Group(*doc, 4, 0);
  EXPECT_NE(first.find(Decode("\rNo own Odd Page header. {1}{2}18{3}Create{1}\r\r")), std::string::npos) << first;
  // The same empty header reads "Blank" here and offers View/Edit and Delete (19 and 21), where
  // the first section offers only Create (18).
  const std::string second = Group(*doc, 4, 1);
  EXPECT_NE(second.find(Decode("\rBlank Odd Page header. {1}{2}19{3}View{160}/{160}Edit{1} or {1}{2}21{3}Delete{1}\r\r")),
            std::string::npos)
      << second;
  // The break lines of two sections, next page.
  EXPECT_EQ(Group(*doc, 0, 1),
            Decode("{1}{2}0{3}{5}{1}\t{4}{2}0{3}Breaks:\t{4}\r{1}{2}6{3}Next page section break{1} before."));
}

}  // namespace
