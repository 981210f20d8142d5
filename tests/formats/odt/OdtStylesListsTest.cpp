// Styles, formatting properties and lists of OpenDocument files.
#include <gtest/gtest.h>

#include <sstream>

#include "document/Field.h"
#include "OdtSupport.h"
#include "core/CodePages.h"
#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/FormatDefaults.h"
#include "document/StyleList.h"
#include "support/TestSupport.h"

using odttest::Package;
using odttest::TOdtParts;
using odttest::TOdtRun;

namespace {

// Looks a style up by name and gives null when the document has none, which also lets a test check
// that a style was left out. Tests that use the result without asserting it first rely on the
// style being in their own markup.
const TStyle* StyleNamed(const TDoc& doc, const std::string& name) {
  const int32_t index = doc.Styles().IndexOfName(name);
  return index >= 0 ? doc.Styles()[index] : nullptr;
}

TEST(OdtStyles, RelativeSizesResolveAlongTheChain) {
  TOdtParts parts;
  // Heading 1 has a parent with a size of its own, while Loose has no parent and falls back to the
  // default style. The same 115% therefore has to give two different sizes.
  parts.Styles = "<style:default-style style:family='paragraph'><style:text-properties fo:font-size='10pt'/>"
                 "</style:default-style>"
                 "<style:style style:name='Base' style:family='paragraph'><style:text-properties fo:font-size='12pt'/>"
                 "</style:style>"
                 "<style:style style:name='Heading 1' style:family='paragraph' style:parent-style-name='Base'>"
                 "<style:text-properties fo:font-size='115%' fo:font-weight='600'/></style:style>"
                 "<style:style style:name='Loose' style:family='paragraph'>"
                 "<style:text-properties fo:font-size='115%' fo:font-weight='normal'/></style:style>"
                 "<style:style style:name='Table' style:family='table'/>";
  parts.Body = "<text:p>x</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const TStyle* heading = StyleNamed(run.Document, "Heading 1");
  const TStyle* loose = StyleNamed(run.Document, "Loose");
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(loose, nullptr);
  // 12pt is 24 half-points, and 115% of that is 27.6, rounded to 28. For Loose, 10pt is 20
  // half-points and the result is exactly 23.
  EXPECT_EQ(heading->ResolvedCharFormat[csSize], 28);  // 115% of 24 half-points
  // A numeric weight of 600 already counts as bold; the word "normal" below gives a plain 0.
  EXPECT_EQ(heading->ResolvedCharFormat[csBold], 1);
  EXPECT_EQ(loose->ResolvedCharFormat[csSize], 23);    // 115% of the default 20
  EXPECT_EQ(loose->ResolvedCharFormat[csBold], 0);
  // A style of the table family does not enter the document's style list, so its name is not
  // found.
  EXPECT_EQ(StyleNamed(run.Document, "Table"), nullptr);
}

// A text style shown as "Footnote Reference" gives the format of footnote marks.
TEST(OdtStyles, TheFootnoteReferenceStyleGivesTheMarksFormat) {
  TOdtParts parts;
  parts.Styles = "<style:style style:name='Footnote_20_Reference' style:display-name='Footnote Reference'"
                 " style:family='text'><style:text-properties fo:font-weight='bold'/></style:style>"
                 "<style:style style:name='Other' style:family='text'><style:text-properties fo:font-style='italic'/>"
                 "</style:style>";
  parts.Body = "<text:p>x<text:note text:note-class='footnote'><text:note-citation>1</text:note-citation>"
               "<text:note-body><text:p>n</text:p></text:note-body></text:note></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // Entry 0 belongs to the footnote marks. The italic of the unrelated text style must not reach
  // it, and entry 1 stays undefined because no style was given for it.
  EXPECT_EQ(run.Document.NoteRefFormats[0][csBold], 1);
  EXPECT_EQ(run.Document.NoteRefFormats[0][csItalic], kUndefined);
  EXPECT_EQ(run.Document.NoteRefFormats[1][csBold], kUndefined);
  int labels = 0;
  // The comparison adds 1 for each label field, and the loop runs over the fields of the whole
  // document, so a label read a second time in any story would show up.
  for (int32_t i = 0; i < run.Document.FieldCount(); ++i) labels += run.Document.FieldAt(i)->Type == rtNoteLabel;
  EXPECT_EQ(labels, 1) << "the note's label is read once";
}

TEST(OdtStyles, PropertiesMapOntoTheRecords) {
  TOdtParts parts;
  // P gathers one value for nearly each property, W the variants that cannot stand beside them in
  // one style. Attribute order matters where two properties exclude each other, so keep it when
  // editing: the later one wins.
  parts.Styles =
      "<style:style style:name='P' style:family='paragraph'>"
      "<style:paragraph-properties fo:margin-left='0.5in' fo:margin-right='1cm' fo:margin-top='12pt'"
      " fo:margin-bottom='6pt' fo:text-indent='-0.25in' fo:text-align='end' fo:keep-with-next='always'"
      " fo:break-before='page' fo:line-height='150%' fo:hyphenate='false' fo:widows='2'/>"
      "<style:text-properties fo:color='#FF0000' fo:background-color='transparent' style:text-position='super 58%'"
      " style:text-underline-style='solid' style:text-line-through-mode='skip-white-space'"
      " fo:font-variant='small-caps' fo:text-transform='uppercase' style:font-relief='engraved'"
      " style:text-line-through-style='solid' style:text-line-through-type='double'"
      " style:text-scale='90%' fo:letter-spacing='1pt' style:letter-kerning='true'"
      " fo:language='fr' fo:country='FR'/></style:style>"
      "<style:style style:name='W' style:family='paragraph'><style:text-properties"
      " style:text-underline-style='wave' style:text-underline-type='double' fo:language='zxx'"
      " style:use-window-font-color='true' fo:text-shadow='1pt 1pt' style:text-outline='true'/></style:style>";
  parts.Body = "<text:p>x</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const TStyle& p = *StyleNamed(run.Document, "P");
  const TParFormat& par = p.ParFormat;
  // Paragraph lengths are in twips: 0.5in is 720, 1cm is 566.9 and rounds to 567, 12pt is 240 and
  // -0.25in is -360.
  EXPECT_EQ(par[psLeftIndent], 720);
  EXPECT_EQ(par[psRightIndent], 567);
  EXPECT_EQ(par[psSpaceBefore], 240);
  EXPECT_EQ(par[psSpaceAfter], 120);
  EXPECT_EQ(par[psFirstIndent], -360);
  // The alignment "end" is read as right here.
  EXPECT_EQ(par[psAlignment], paRight);
  EXPECT_EQ(par[psKeepNext], 1);
  EXPECT_EQ(par[psPageBreakBefore], 1);
  // A percentage is counted from 240 for a single line, so 150% gives 360. The multiple flag below
  // tells that the value is a proportion and not a fixed height in twips.
  EXPECT_EQ(par[psLineSpacing], 360);
  EXPECT_EQ(par[psLineMultiple], 1);
  // The record holds the opposite of the attribute: hyphenate='false' sets the flag.
  EXPECT_EQ(par[psNoHyphenation], 1);
  // Only the fact that widows are controlled is kept, so two lines become 1.
  EXPECT_EQ(par[psWidowControl], 1);
  const TCharFormat& chr = p.CharFormat;
  // Red lies in the low byte, so #FF0000 turns into 0x0000FF.
  EXPECT_EQ(chr[csColor], 0x0000FF);
  // A transparent background is stored as the automatic colour, not left undefined. The value is
  // cast because the constant is compared as unsigned.
  EXPECT_EQ(static_cast<uint32_t>(chr[csHighlight]), kAutoColor);
  EXPECT_EQ(chr[csVertPos], 1);
  EXPECT_EQ(chr[csUnderline], usWords);
  EXPECT_EQ(chr[csSmallCaps], 0);  // all caps came later and cleared it
  EXPECT_EQ(chr[csAllCaps], 1);
  EXPECT_EQ(chr[csEmboss], 0);
  EXPECT_EQ(chr[csEngrave], 1);
  // The plain strike and the double strike exclude each other: the style attribute asks for a
  // line, and the type that follows makes it double.
  EXPECT_EQ(chr[csStrike], 0);
  EXPECT_EQ(chr[csDoubleStrike], 1);
  EXPECT_EQ(chr[csScale], 90);
  // 1pt of letter spacing is 20 twips.
  EXPECT_EQ(chr[csSpacing], 20);
  EXPECT_EQ(chr[csKerning], 20);
  // Language and country are joined into one Windows language identifier; fr with FR gives 0x040C.
  EXPECT_EQ(chr[csLanguage], 0x040C);
  const TCharFormat& w = StyleNamed(run.Document, "W")->CharFormat;
  // The wave comes from the underline style and the doubling from the type, so both attributes are
  // needed for this value.
  EXPECT_EQ(w[csUnderline], usDoubleWave);
  // The code zxx means that the text has no linguistic content, and it has its own number here.
  EXPECT_EQ(w[csLanguage], 1024);
  EXPECT_EQ(static_cast<uint32_t>(w[csColor]), kAutoColor);
  EXPECT_EQ(w[csOutline], 1);
  EXPECT_EQ(w[csShadow], 0);  // the outline came later and cleared it
}

// A paragraph's background and borders belong to the paragraph; a span's background stays
// behind its characters.
TEST(OdtStyles, ParagraphBackgroundAndBorders) {
  // Each case pairs the attributes of a paragraph with the decoration expected from them.
  struct Case {
    const char* properties;
    TParDecoration expected;
  };
  // The expected values are the shaded flag, the shading colour, the sides, the line kind, the
  // line width in twips and the line colour. 1.5pt gives 30, and "thick" gives 60. A width too
  // large to store is cut to 640, which is 32pt, and 0.06pt rounds down to 0. Colours have red in
  // the low byte, so #1F497D gives 0x7D491F.
  const Case cases[] = {
      {"fo:background-color='#1F497D'", {true, 0x7D491F}},
      {"fo:background-color='transparent'", {}},
      {"fo:border='0.06pt solid #000000'", {false, 0, pbAllSides, 1, 0, 0}},  // a hairline, held to eighths of a point
      {"fo:border='none'", {}},
      {"fo:border-bottom='1.5pt double #FF0000' fo:border-top='none'", {false, 0, pbBottom, 3, 30, 0x0000FF}},
      {"fo:border-left='thick dotted #00FF00'", {false, 0, pbLeft, 6, 60, 0x00FF00}},
      // The sides win over the shorthand, whichever comes first.
      {"fo:border-top='none' fo:border='0.5pt solid #000000'", {false, 0, pbLeft | pbBottom | pbRight, 1, 10, 0}},
      {"fo:border='99in solid #000000'", {false, 0, pbAllSides, 1, 640, 0}},
      {"fo:border='0.5pt solid #000000' fo:background-color='#FFFF00'", {true, 0x00FFFF, pbAllSides, 1, 10, 0}},
  };
  // Each case is read from a package of its own, so no decoration can carry over from the case
  // before.
  for (const Case& c : cases) {
    TOdtParts parts;
    parts.Styles = std::string("<style:style style:name='P' style:family='paragraph'><style:paragraph-properties ") +
                   c.properties + "/></style:style>";
    parts.Body = "<text:p text:style-name='P'>x</text:p>";
    TOdtRun run(Package(parts));
    // The attributes are added to the message because the line number alone would not tell which
    // case failed. A failure here ends the whole test.
    ASSERT_TRUE(run.Ok) << c.properties;
    EXPECT_EQ(ParDecoration(StyleNamed(run.Document, "P")->ParFormat), c.expected) << c.properties;
    // The paragraph sets nothing itself, so this shows that the decoration of its style reaches
    // it.
    EXPECT_EQ(ParDecoration(run.Document.ParAt(0)->Format), c.expected) << c.properties;
    if (c.expected.Shaded) {
      // The shading must not appear as a highlight of the characters as well, or the same
      // background would be stored twice.
      EXPECT_NE(StyleNamed(run.Document, "P")->CharFormat[csHighlight], static_cast<int32_t>(c.expected.Shading))
          << c.properties;
    }
  }
  TOdtParts span;
  // The reverse case: a background set through a text style must leave the paragraph without any
  // decoration.
  span.Styles = "<style:style style:name='T' style:family='text'><style:text-properties fo:background-color='#FFFF00'/>"
                "</style:style>";
  span.Body = "<text:p><text:span text:style-name='T'>x</text:span></text:p>";
  TOdtRun run(Package(span));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(ParDecoration(run.Document.ParAt(0)->Format), TParDecoration{});
}

TEST(OdtStyles, TabStopsAndTheRelativeRule) {
  TabManager = nullptr;  // set below for this test only
  TTabManager tabs;
  // The manager has to be in place before the document is read, because the styles keep only a
  // handle and the stops themselves are looked up in the manager.
  TabManager = &tabs;
  TOdtParts parts;
  parts.Styles = "<style:style style:name='Tabs' style:family='paragraph'><style:paragraph-properties"
                 " fo:margin-left='0.5in'><style:tab-stops><style:tab-stop style:position='0in'/>"
                 "<style:tab-stop style:position='1in' style:type='right' style:leader-text='.'/>"
                 "</style:tab-stops></style:paragraph-properties></style:style>"
                 "<style:style style:name='None' style:family='paragraph'><style:paragraph-properties>"
                 "<style:tab-stops><style:tab-stop style:position='0cm'/></style:tab-stops>"
                 "</style:paragraph-properties></style:style>";
  parts.Body = "<text:p>x</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // The resolved format holds the handle, and the manager turns it into the table of stops.
  const TTabTable* table = tabs.GetTable(StyleNamed(run.Document, "Tabs")->ResolvedParFormat[psTabs]);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Count(), 1);  // the stop at 0 is dropped
  // The file measures stops from the left indent and the record from the margin, so 1in becomes
  // 1440 + 720.
  EXPECT_EQ(TabPosition(table->Stops[0]), 2160);  // 1440 + the left indent
  EXPECT_EQ(TabKind(table->Stops[0]), tkRight);
  EXPECT_EQ(TabLeader(table->Stops[0]), tlDots);
  // The only stop of this style is the one at 0. With it dropped no table is left to refer to, and
  // the value is -1.
  EXPECT_EQ(StyleNamed(run.Document, "None")->ParFormat[psTabs], -1);
  // The global goes back to null because the manager is a local of this test.
  TabManager = nullptr;
}

TEST(OdtStyles, AutomaticStylesOfBothPartsStayApart) {
  TOdtParts parts;
  // The content part and the styles part each define P1 with another alignment. Automatic names
  // are unique only within their part, so a shared table would let one definition overwrite the
  // other.
  parts.AutomaticStyles = "<style:style style:name='P1' style:family='paragraph'>"
                          "<style:paragraph-properties fo:text-align='center'/></style:style>";
  parts.StylesAutomatic = "<style:style style:name='P1' style:family='paragraph'>"
                          "<style:paragraph-properties fo:text-align='end'/></style:style>"
                          "<style:page-layout style:name='pm1'/>";
  parts.MasterStyles = "<style:master-page style:name='Standard' style:page-layout-name='pm1'>"
                       "<style:header><text:p text:style-name='P1'>head</text:p></style:header></style:master-page>";
  parts.Body = "<text:p text:style-name='P1'>body</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // The body finds the P1 of the content part, which is centred, and the header below finds the P1
  // of the styles part, which is right-aligned.
  EXPECT_EQ(run.Document.ParAt(0)->Format[psAlignment], paCentre);
  const std::vector<const TPar*> header = run.Story(stHeadersFooters);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0]->Format[psAlignment], paRight);
}

TEST(OdtStyles, DateStylesBecomePictures) {
  TOdtParts parts;
  // N1 and N3 are date styles and N2 is a time style. Some elements leave out number:style, which
  // tests the defaults.
  parts.AutomaticStyles =
      "<number:date-style style:name='N1'><number:day number:style='short'/><number:text>.</number:text>"
      "<number:month/><number:text>.</number:text><number:year number:style='long'/></number:date-style>"
      "<number:time-style style:name='N2'><number:hours/><number:text>:</number:text><number:minutes/>"
      "<number:am-pm/></number:time-style>"
      "<number:date-style style:name='N3'><number:day-of-week/><number:text>, </number:text>"
      "<number:month number:textual='true' number:style='short'/></number:date-style>";
  parts.Body = "<text:p><text:date style:data-style-name='N1'>1.01.2020</text:date>"
               "<text:time style:data-style-name='N2'>x</text:time><text:date style:data-style-name='N3'/>"
               "<text:date style:data-style-name='none'>d</text:date></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const auto fields = run.Fields(rtField);
  ASSERT_EQ(fields.size(), 4u);
  // A short day gives "d", a month without a style gives "MM" and a long year gives "yyyy"; the
  // dots come from the text elements between them.
  EXPECT_EQ(fields[0]->Text, "DATE \\@ \"d.MM.yyyy\"");
  EXPECT_EQ(fields[1]->Text, "TIME \\@ \"hh:mmtt\"");
  // A weekday without a style is written in full, and a short textual month gives three letters.
  EXPECT_EQ(fields[2]->Text, "DATE \\@ \"dddd, MMM\"");
  // A data style that does not exist still leaves a field, with an empty picture.
  EXPECT_EQ(fields[3]->Text, "DATE \\@ \"\"");
}

// ---- lists

std::string ListStyles() {
  // Two list styles that cover both ways of giving indents: L1 uses space-before with a label
  // width, L2 the label-alignment mode. The levels of L1 are out of order, 1, 3, 2, so the level
  // attribute has to decide the place. L2 has an image bullet whose file is not in the package.
  return "<text:list-style style:name='L1'>"
         "<text:list-level-style-number text:level='1' style:num-prefix='(' style:num-format='a' style:num-suffix=')'"
         " text:start-value='3'><style:list-level-properties text:space-before='0.25in'"
         " text:min-label-width='0.25in'/></text:list-level-style-number>"
         "<text:list-level-style-number text:level='3' style:num-format='1' text:display-levels='3'/>"
         "<text:list-level-style-bullet text:level='2'/>"
         "</text:list-style>"
         "<text:list-style style:name='L2'><text:list-level-style-bullet text:level='1' text:bullet-char='\xE2\x80\xA2'>"
         "<style:list-level-properties text:list-level-position-and-space-mode='label-alignment'>"
         "<style:list-level-label-alignment text:label-followed-by='space' fo:margin-left='0.5in'"
         " fo:text-indent='-0.25in'/></style:list-level-properties></text:list-level-style-bullet>"
         "<text:list-level-style-image text:level='2' xlink:href='Pictures/none.png'/></text:list-style>";
}

TEST(OdtLists, LevelsFromListStyles) {
  TOdtParts parts;
  parts.AutomaticStyles = ListStyles();
  parts.Body = "<text:list text:style-name='L1'><text:list-item><text:p>one</text:p></text:list-item></text:list>"
               "<text:list text:style-name='L2'><text:list-item><text:p>two</text:p></text:list-item></text:list>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // A paragraph keeps only a handle to its list, stored as a signed value, hence the cast before
  // the lookup.
  TAutoList* first = run.Document.ListOfHandle(static_cast<uint32_t>(run.Document.ParAt(0)->Format[psList]));
  TAutoList* second = run.Document.ListOfHandle(static_cast<uint32_t>(run.Document.ParAt(1)->Format[psList]));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Levels[0].NumberFormat, nfLowerLetter);
  // In a level text, a character whose code is a level index stands for that level's number, so
  // code 0 is the first level. It is added on its own because a zero inside a literal would end
  // the string early.
  EXPECT_EQ(first->Levels[0].LevelText, WideString(u"(") + char16_t(0) + u")");
  EXPECT_EQ(first->Levels[0].StartValue, 3);
  EXPECT_EQ(first->Levels[0].ParFormat[psLeftIndent], 360);
  EXPECT_EQ(first->Levels[1].NumberFormat, nfBullet);
  // A bullet level without a bullet character gets no text.
  EXPECT_TRUE(first->Levels[1].LevelText.empty());
  // Three display levels put the numbers of levels 1 to 3 in a row with dots between them, like
  // 1.2.3 for a reader.
  EXPECT_EQ(first->Levels[2].LevelText, WideString({char16_t(0), u'.', char16_t(1), u'.', char16_t(2)}));
  // The level's indent adds to the paragraph's (0 here).
  EXPECT_EQ(run.Document.ParAt(0)->Format[psLeftIndent], 360);
  EXPECT_EQ(second->Levels[0].LevelText, u"\u2022");
  EXPECT_EQ(second->Levels[0].Follow, lfSpace);
  // The label-alignment margins are 0.5in and -0.25in, so 720 and -360 twips. The paragraph below
  // gets both, though it sets no indent of its own.
  EXPECT_EQ(second->Levels[0].ParFormat[psLeftIndent], 720);
  EXPECT_EQ(run.Document.ParAt(1)->Format[psLeftIndent], 720);
  EXPECT_EQ(run.Document.ParAt(1)->Format[psFirstIndent], -360);
  // An image bullet whose file is missing: the bullet character without a picture.
  EXPECT_EQ(second->Levels[1].NumberFormat, nfBullet);
  EXPECT_EQ(second->Levels[1].LevelText, u"\uF0B7");
  EXPECT_EQ(second->Levels[1].BulletPicture, nullptr);
}

// A level's text style gives the label its character formats; the style's place among the text
// styles is not a paragraph style of the document.
TEST(OdtLists, ALevelsTextStyleFormatsTheLabelAndNamesNoParagraphStyle) {
  TOdtParts parts;
  // The label's text style stands second among the text styles, and there is a second paragraph
  // style too. An index taken from the wrong list would therefore name Other.
  parts.Styles = "<style:style style:name='Standard' style:family='paragraph'/>"
                 "<style:style style:name='Other' style:family='paragraph'/>"
                 "<style:style style:name='Plain' style:family='text'/>"
                 "<style:style style:name='Numbering_20_Symbols' style:family='text'>"
                 "<style:text-properties fo:font-weight='bold'/></style:style>";
  parts.AutomaticStyles = "<text:list-style style:name='L1'><text:list-level-style-number text:level='1'"
                          " text:style-name='Numbering_20_Symbols' style:num-format='1' style:num-suffix='.'/>"
                          "</text:list-style>";
  parts.Body = "<text:list text:style-name='L1'><text:list-item><text:p>one</text:p></text:list-item></text:list>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const TAutoList* list = run.Document.ListOfHandle(static_cast<uint32_t>(run.Document.ParAt(0)->Format[psList]));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Levels[0].CharFormat[csBold], 1);
  // Undefined means that the level is tied to no paragraph style.
  EXPECT_EQ(list->Levels[0].ParFormat[psStyle], kUndefined);
}

TEST(OdtLists, ContinuingAndNesting) {
  TOdtParts parts;
  parts.AutomaticStyles = ListStyles();
  std::string deep = "<text:p>deep</text:p>";
  // Wraps the paragraph from the inside out, so ten turns give a list nested ten deep, one more
  // than the nine levels that can be numbered.
  for (int i = 0; i < 10; ++i) deep = "<text:list><text:list-item>" + deep + "</text:list-item></text:list>";
  // The paragraphs count from 0: "1", "1.1", "more", "between", "2", "3", "plain", "header" and
  // "deep". The checks below go by these positions, so a paragraph added here shifts them.
  parts.Body =
      "<text:list text:style-name='L1' xml:id='a'><text:list-item><text:p>1</text:p>"
      "<text:list><text:list-item><text:p>1.1</text:p><text:p>more</text:p></text:list-item></text:list>"
      "</text:list-item></text:list>"
      "<text:p>between</text:p>"
      "<text:list text:style-name='L1' text:continue-numbering='true'><text:list-item><text:p>2</text:p>"
      "</text:list-item></text:list>"
      "<text:list text:continue-list='a'><text:list-item><text:p>3</text:p></text:list-item></text:list>"
      "<text:list text:continue-list='nobody'><text:list-item><text:p>plain</text:p></text:list-item></text:list>"
      "<text:list text:style-name='L1'><text:list-header><text:p>header</text:p></text:list-header></text:list>" +
      deep;
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const TDoc& doc = run.Document;
  // Gives the list of a paragraph, or null when the paragraph is not numbered.
  auto listOf = [&](int par) { return doc.ListOfHandle(static_cast<uint32_t>(doc.ParAt(par)->Format[psList])); };
  TAutoList* list = listOf(0);
  ASSERT_NE(list, nullptr);
  // The inner list names no style and takes the list of the outer one, one level down. Levels
  // count from 0, so the second level is 1.
  EXPECT_EQ(listOf(1), list);
  EXPECT_EQ(doc.ParAt(1)->Format[psListLevel], 1);
  EXPECT_EQ(listOf(2), nullptr);  // a further paragraph of the item
  EXPECT_EQ(listOf(3), nullptr);
  EXPECT_EQ(listOf(4), list);     // numbering continues
  EXPECT_EQ(listOf(5), list);     // the list named by its id
  EXPECT_EQ(listOf(6), nullptr);  // no list has that id
  EXPECT_EQ(listOf(7), nullptr);  // a header item has no number
  // The text of the too deeply nested paragraph is kept; only its number is lost.
  EXPECT_EQ(run.Texts()[8], "deep|");
  EXPECT_EQ(listOf(8), nullptr);  // deeper than nine levels
}

TEST(OdtLists, OutlineStyleBindsTheHeadingStyles) {
  TOdtParts parts;
  // The style and the outline level are tied by the level number 2 alone; neither names the other.
  parts.Styles = "<style:style style:name='Heading 2' style:family='paragraph' style:default-outline-level='2'/>"
                 "<text:outline-style style:name='Outline'><text:outline-level-style text:level='2'"
                 " style:num-format='1' text:display-levels='2'><style:list-level-properties"
                 " text:list-level-position-and-space-mode='label-alignment'><style:list-level-label-alignment"
                 " fo:margin-left='0.3in' fo:text-indent='-0.3in'/></style:list-level-properties>"
                 "</text:outline-level-style></text:outline-style>";
  parts.Body = "<text:h text:outline-level='2'>title</text:h>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const TStyle& heading = *StyleNamed(run.Document, "Heading 2");
  // The style itself holds the list handle, although its markup names no list.
  TAutoList* outline = run.Document.ListOfHandle(static_cast<uint32_t>(heading.ParFormat[psList]));
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(heading.ParFormat[psListLevel], 1);
  // The style sets no margin, so the resolved 432 comes from the outline level: 0.3in at 1440 to
  // the inch.
  EXPECT_EQ(heading.ResolvedParFormat[psLeftIndent], 432);
  EXPECT_EQ(outline->Levels[1].LevelText, WideString({char16_t(0), u'.', char16_t(1)}));
  // The heading names no style and gives only its level, yet it ends up in the same list as the
  // style of that level.
  EXPECT_EQ(run.Document.ParAt(0)->Format[psList], heading.ParFormat[psList]);
}

// Headings numbered by the outline style through automatic styles based on "Heading", and one
// naming a deeper level than its style: every label is LibreOffice's (its reading is stored beside
// the fixture; a label is what stands before the two spaces of its line).
TEST(OdtLists, AutomaticHeadingStylesAreNumberedByTheOutline) {
  const std::filesystem::path folder = testsupport::SourceDir() / "tests" / "data" / "odt";
  TOdtRun run(testsupport::ReadFileBytes(folder / "outline-numbers.odt"));
  ASSERT_TRUE(run.Ok);
  std::vector<std::string> expected;
  // The expected labels are read line by line, one line for each paragraph of the main text, empty
  // ones included, so the positions match.
  std::istringstream reading(testsupport::ReadFileBytes(folder / "outline-numbers.txt"));
  for (std::string line; std::getline(reading, line);) {
    // Removes the carriage return that is left when the text file has Windows line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line without two spaces in a row belongs to a paragraph without a number, and an empty
    // label is expected for it.
    const size_t gap = line.find("  ");
    expected.push_back(gap == std::string::npos ? std::string() : line.substr(0, gap));
  }
  // The end of a story is the index of its last paragraph, hence the + 1. Stopping here on a
  // mismatch keeps the loop from going past either side.
  ASSERT_EQ(static_cast<int32_t>(expected.size()), run.Document.StoryEnd(stMain) - run.Document.StoryStart(stMain) + 1);
  for (int32_t i = 0; i < static_cast<int32_t>(expected.size()); ++i) {
    // The label comes with the space or tab that separates it from the text. The loop below strips
    // these, since the stored reading has only the label.
    WideString label = run.Document.ParAt(i)->GetListNumberText();
    while (!label.empty() && (label.back() == u' ' || label.back() == u'\t')) label.pop_back();
    AnsiString text;
    // The label is UTF-16 and the stored reading is bytes, so it is converted before the two are
    // compared.
    WideToUtf8(label, text);
    EXPECT_EQ(text, expected[static_cast<size_t>(i)]) << "paragraph " << i << ": " << run.Texts()[static_cast<size_t>(i)];
  }
}

}  // namespace
