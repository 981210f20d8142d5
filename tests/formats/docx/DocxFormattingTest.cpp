// Settings, paragraph and run properties, styles and numbering of DOCX packages, read through
// LoadDocument.
#include <gtest/gtest.h>

#include "DocxTestSupport.h"
#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/Section.h"
#include "document/StyleList.h"

using docxtest::TDocxRun;
using docxtest::TPackage;
using docxtest::TTabEnvironment;

namespace {

// Builds small DOCX packages in memory from XML fragments, loads each through TDocxRun and
// compares slots of the resulting document with expected values. TextPar supplies one-paragraph
// bodies, leaving out w:pPr or w:rPr when no properties are given and inserting its text
// unescaped, so callers must pass text that is already valid XML. Parts are chained onto a
// TPackage, Build turns them into the bytes that are loaded, and run.Ok is asserted before the
// document is looked into. Most tests are tables of cases with a fresh package for each row, so no
// setting leaks from one row to the next.
std::string TextPar(const std::string& text, const std::string& pPr = {}, const std::string& rPr = {}) {
  return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + "<w:r>" +
         (rPr.empty() ? "" : "<w:rPr>" + rPr + "</w:rPr>") + "<w:t>" + text + "</w:t></w:r></w:p>";
}

// The character format in force at the first character of the first paragraph.
TCharFormat FirstCharFormat(const TDocxRun& run) {
  // Zeroed first, so a slot left unwritten reads as 0 and two results can be compared whole.
  TCharFormat format{};
  // Paragraph 0 is dereferenced without a check, so callers assert run.Ok before they come here.
  run.Document.ParAt(0)->CharAttrsAt(0, format);
  return format;
}

// googletest makes a new fixture for each test, so fonts and tab tables start fresh every time.
// They exist before the test body runs and outlive every TDocxRun local to it, which the psTabs
// checks need: the slot is a single value that TTabEnvironment::Stops turns into readable text.
class DocxFormatting : public ::testing::Test {
protected:
  rtftest::TFontEnvironment FFonts;
  TTabEnvironment FTabs;
};

TEST_F(DocxFormatting, TheMainPartIsFoundByTypeOrByItsFixedPath) {
  TPackage package;
  package.Body(TextPar("fixed"));
  TDocxRun run(package.Build(false));
  ASSERT_TRUE(run.Ok);
  // The bar closes the paragraph in the text form, so this also shows that exactly one paragraph
  // was read.
  EXPECT_EQ(run.Text(), "fixed|");
}

TEST_F(DocxFormatting, DefaultTabStopIsKeptWithinItsRange) {
  // Numbers outside the range move to its nearer end: 5 rises to 15, and 40000 falls to 31680 (22
  // inches in twips). Text that is no number gives 720, half an inch, and 1440 passes unchanged.
  const std::pair<const char*, int32_t> cases[] = {{"5", 15}, {"40000", 31680}, {"abc", 720}, {"1440", 1440}};
  for (const auto& [value, expected] : cases) {
    TDocxRun run(TPackage()
                     .Body(TextPar("x"))
                     .Settings(std::string("<w:defaultTabStop w:val=\"") + value + "\"/>")
                     .Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Document.DefaultTabWidth, expected) << value;
  }
}

TEST_F(DocxFormatting, SettingsGiveZoomHyphenationAndPageOptions) {
  TDocxRun run(TPackage()
                   .Body(TextPar("x"))
                   .Settings("<w:zoom w:val=\"bestFit\"/><w:autoHyphenation/><w:doNotHyphenateCaps/>"
                             "<w:hyphenationZone w:val=\"400\"/><w:mirrorMargins/><w:evenAndOddHeaders w:val=\"0\"/>")
                   .Build());
  ASSERT_TRUE(run.Ok);
  // The zoom element names a fit but gives no percentage, so the scale checked next is 100.
  EXPECT_EQ(run.Document.SavedView.Fit, 1);
  EXPECT_EQ(run.Document.SavedView.Scale, 100);
  // An on/off element without w:val counts as on; evenAndOddHeaders below carries "0" to show the
  // opposite.
  EXPECT_EQ(run.Document.AutoHyphenation, 1);
  // The sense is inverted: the package says "do not hyphenate capitals", while the document stores
  // whether they are hyphenated.
  EXPECT_EQ(run.Document.HyphenateCaps, 0);
  EXPECT_EQ(run.Document.HyphenationZone, 400);
  // Mirrored margins and differing odd and even pages are document-wide settings in the package,
  // but the document keeps them on the page of a section.
  EXPECT_EQ(run.Document.SectionAt(0)->Page.MirrorMargins, 1);
  EXPECT_EQ(run.Document.SectionAt(0)->Page.DiffOddEven, 0);
}

TEST_F(DocxFormatting, ParagraphProperties) {
  // A row checks one slot of the paragraph format, so XML that sets two slots appears in two rows
  // and is loaded twice.
  struct Case {
    const char* pPr;
    int slot;
    int32_t expected;
  };
  // Hanging wins over firstLine and is stored as a negative first indent. Line spacing takes two
  // slots: a multiple has psLineMultiple 1, with 240 as single spacing and also the result for a
  // line of 0. Fixed heights have psLineMultiple 0, where the sign tells exact (-300) from at
  // least (300). Automatic space before replaces the given 120 with -20. Alignment names are
  // case-sensitive, so "Center" is not "center".
  const Case cases[] = {
      {"<w:ind w:firstLine=\"360\" w:hanging=\"200\"/>", psFirstIndent, -200},
      {"<w:ind w:left=\"720\" w:right=\"-100\"/>", psLeftIndent, 720},
      {"<w:ind w:left=\"720\" w:right=\"-100\"/>", psRightIndent, -100},
      {"<w:spacing w:line=\"0\"/>", psLineSpacing, 240},
      {"<w:spacing w:line=\"0\"/>", psLineMultiple, 1},
      {"<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>", psLineSpacing, -300},
      {"<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>", psLineMultiple, 0},
      {"<w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/>", psLineSpacing, 300},
      {"<w:spacing w:line=\"300\" w:lineRule=\"atLeast\"/>", psLineMultiple, 0},
      {"<w:spacing w:before=\"120\" w:beforeAutospacing=\"1\" w:after=\"60\"/>", psSpaceBefore, -20},
      {"<w:spacing w:before=\"120\" w:beforeAutospacing=\"1\" w:after=\"60\"/>", psSpaceAfter, 60},
      {"<w:jc w:val=\"center\"/>", psAlignment, paCentre},
      {"<w:jc w:val=\"both\"/>", psAlignment, paJustify},
      {"<w:jc w:val=\"Center\"/>", psAlignment, paLeft},  // unrecognised: the default
      {"<w:jc w:val=\"distribute\"/>", psAlignment, paLeft},
      {"<w:keepNext/>", psKeepNext, 1},
      {"<w:keepLines w:val=\"false\"/>", psKeepTogether, 0},
      {"<w:pageBreakBefore w:val=\"on\"/>", psPageBreakBefore, 1},
      {"<w:outlineLvl w:val=\"2\"/>", psOutlineLevel, 2},
      {"<w:suppressAutoHyphens/>", psNoHyphenation, 1},
      {"<w:contextualSpacing/>", psNoSpaceSameStyle, 1},
  };
  for (const Case& c : cases) {
    TDocxRun run(TPackage().Body(TextPar("x", c.pPr)).Build());
    ASSERT_TRUE(run.Ok) << c.pPr;
    EXPECT_EQ(run.Document.ParAt(0)->Format[c.slot], c.expected) << c.pPr;
  }
}

TEST_F(DocxFormatting, ParagraphShadingAndBorder) {
  // The expected decoration lists the shading flag and colour, then the bordered sides, line
  // style, width and border colour. An empty one means neither shading nor border.
  struct Case {
    const char* pPr;
    TParDecoration expected;
  };
  // Colours turn from RRGGBB to BBGGRR, so 1F497D becomes 0x7D491F. A "clear" pattern shows its
  // fill, a "solid" one its foreground colour, and "auto" for the one shown means no shading.
  // Border sizes are eighths of a point stored as twips, size times 20 / 8: 6 gives 15 and 4 gives
  // 10, while 99999 is held at 640. Four matching sides merge into pbAllSides, and "nil" or "none"
  // leaves no side.
  const Case cases[] = {
      {"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"1F497D\"/>", {true, 0x7D491F}},
      {"<w:shd w:val=\"solid\" w:color=\"000080\" w:fill=\"auto\"/>", {true, 0x800000}},
      {"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"auto\"/>", {}},
      {"<w:shd w:val=\"nil\"/>", {}},
      {"<w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"FF0000\"/></w:pBdr>",
       {false, 0, pbBottom, 1, 15, 0x0000FF}},
      {"<w:pBdr><w:top w:val=\"double\" w:sz=\"4\"/><w:left w:val=\"double\" w:sz=\"4\"/>"
       "<w:bottom w:val=\"double\" w:sz=\"4\"/><w:right w:val=\"double\" w:sz=\"4\"/></w:pBdr>",
       {false, 0, pbAllSides, 3, 10, 0}},
      {"<w:pBdr><w:top w:val=\"nil\"/><w:bottom w:val=\"none\" w:sz=\"4\"/></w:pBdr>", {}},
      {"<w:pBdr><w:bottom w:val=\"single\" w:sz=\"99999\"/></w:pBdr>", {false, 0, pbBottom, 1, 640, 0}},
      {"<w:pBdr><w:top w:val=\"single\" w:sz=\"8\" w:color=\"auto\"/></w:pBdr>"
       "<w:shd w:val=\"clear\" w:fill=\"FFFF00\"/>",
       {true, 0x00FFFF, pbTop, 1, 20, 0}},
  };
  for (const Case& c : cases) {
    TDocxRun run(TPackage().Body(TextPar("x", c.pPr)).Build());
    ASSERT_TRUE(run.Ok) << c.pPr;
    // The decoration is worked out from the whole format, so a stray shading or border slot fails
    // the row as well as a wrong one.
    EXPECT_EQ(ParDecoration(run.Document.ParAt(0)->Format), c.expected) << c.pPr;
  }
}

TEST_F(DocxFormatting, TabStopsAndClearedStops) {
  struct Case {
    const char* tabs;
    const char* expected;
  };
  // A stop reads as position:alignment:leader, ordered by position whatever the order in the XML:
  // the bar stop at 50 comes before the centred one at 100. Alignments run left 0, centre 1, right
  // 2, decimal 3, bar 4. "start" and "num" yield no stop, an unknown leader becomes 0, and a
  // position of -50 is raised to 15.
  const Case cases[] = {
      {"<w:tab w:val=\"left\" w:pos=\"720\"/><w:tab w:val=\"right\" w:leader=\"dot\" w:pos=\"4000\"/>", "720:0:0 4000:2:1"},
      {"<w:tab w:val=\"start\" w:pos=\"720\"/><w:tab w:val=\"num\" w:pos=\"900\"/>", ""},
      {"<w:tab w:val=\"decimal\" w:pos=\"-50\"/>", "15:3:0"},
      {"<w:tab w:val=\"center\" w:leader=\"heavy\" w:pos=\"100\"/><w:tab w:val=\"bar\" w:leader=\"x\" w:pos=\"50\"/>",
       "50:4:0 100:1:3"},
  };
  for (const Case& c : cases) {
    TDocxRun run(TPackage().Body(TextPar("x", std::string("<w:tabs>") + c.tabs + "</w:tabs>")).Build());
    ASSERT_TRUE(run.Ok) << c.tabs;
    EXPECT_EQ(TTabEnvironment::Stops(run.Document.ParAt(0)->Format[psTabs]), c.expected) << c.tabs;
  }
  // A stop of the style cleared by the paragraph is gone; the other stays.
  TDocxRun run(TPackage()
                   .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:pPr><w:tabs>"
                           "<w:tab w:val=\"left\" w:pos=\"1440\"/><w:tab w:val=\"left\" w:pos=\"2880\"/></w:tabs></w:pPr></w:style>")
                   .Body(TextPar("x", "<w:tabs><w:tab w:val=\"clear\" w:pos=\"1440\"/></w:tabs>"))
                   .Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(TTabEnvironment::Stops(run.Document.ParAt(0)->Format[psTabs]), "2880:0:0");
}

// A style's stops in a package add to (or clear) its base's; the style read holds the whole table
// it gives its paragraphs, as a style of the program does (its table replaces its base's).
TEST_F(DocxFormatting, AStyleHoldsItsBasesStopsWithItsOwn) {
  struct Case {
    const char* name;
    const char* tabs;  // the derived style's "w:tabs" children
    const char* expected;
  };
  // A derived stop at a position the base already has replaces it: the right stop at 2880 turns
  // 2880:0:0 into 2880:2:0 instead of adding a second entry there.
  const Case cases[] = {
      {"a stop added", "<w:tab w:val=\"center\" w:pos=\"4320\"/>", "1440:0:0 2880:0:0 4320:1:0"},
      {"a stop of the base cleared", "<w:tab w:val=\"clear\" w:pos=\"1440\"/>", "2880:0:0"},
      {"a stop of the base changed", "<w:tab w:val=\"right\" w:pos=\"2880\"/>", "1440:0:0 2880:2:0"},
      {"no stops of its own", "", "1440:0:0 2880:0:0"},
  };
  for (const Case& c : cases) {
    // The last case leaves out w:pPr altogether, so it tests plain inheritance rather than an
    // empty w:tabs element.
    const std::string tabs = *c.tabs != 0 ? std::string("<w:pPr><w:tabs>") + c.tabs + "</w:tabs></w:pPr>" : "";
    TDocxRun run(TPackage()
                     .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:pPr>"
                             "<w:tabs><w:tab w:val=\"left\" w:pos=\"1440\"/><w:tab w:val=\"left\" w:pos=\"2880\"/>"
                             "</w:tabs></w:pPr></w:style>"
                             "<w:style w:type=\"paragraph\" w:styleId=\"Header\"><w:name w:val=\"header\"/>"
                             "<w:basedOn w:val=\"Normal\"/>" + tabs + "</w:style>")
                     .Body(TextPar("x", "<w:pStyle w:val=\"Header\"/>"))
                     .Build());
    ASSERT_TRUE(run.Ok) << c.name;
    const TStyleList& styles = run.Document.Styles();
    // Asserted rather than expected, because the lines below index styles 0 and 1.
    ASSERT_EQ(styles.Count(), 2) << c.name;
    EXPECT_EQ(TTabEnvironment::Stops(styles[1]->ParFormat[psTabs]), c.expected) << c.name;
    EXPECT_EQ(TTabEnvironment::Stops(run.Document.ParAt(0)->Format[psTabs]), c.expected) << c.name;
    // Merging must build a new table for the derived style. If it altered the base's table in
    // place, every other paragraph in Normal would change too.
    EXPECT_EQ(TTabEnvironment::Stops(styles[0]->ParFormat[psTabs]), "1440:0:0 2880:0:0") << c.name;
  }
}

TEST_F(DocxFormatting, RunProperties) {
  struct Case {
    const char* rPr;
    int slot;
    int32_t expected;
  };
  // Raising is given in half points and halved towards zero, so -5 gives -2 and 7 gives 3, while
  // font size stays in half points. Colours are BBGGRR here as well. The qrw:hilite value 65281 is
  // 0xFF01, one off plain green's 0xFF00, so the row fails if the named colour is used instead. A
  // character scale that is no number falls back to 100 percent, and languages are stored as
  // numeric identifiers, with 1024 for noProof.
  const Case cases[] = {
      {"<w:b/>", csBold, 1},
      {"<w:i w:val=\"0\"/>", csItalic, 0},
      {"<w:caps/><w:smallCaps/>", csSmallCaps, 1},
      {"<w:imprint/>", csEngrave, 1},
      {"<w:position w:val=\"-5\"/>", csRaise, -2},
      {"<w:position w:val=\"7\"/>", csRaise, 3},
      {"<w:sz w:val=\"28\"/>", csSize, 28},
      {"<w:w w:val=\"abc\"/>", csScale, 100},
      {"<w:w w:val=\"150\"/>", csScale, 150},
      {"<w:u w:val=\"wavyDouble\" w:color=\"FF0000\"/>", csUnderline, 43},
      {"<w:u w:val=\"wavyDouble\" w:color=\"FF0000\"/>", csUnderlineColor, 0x0000FF},
      {"<w:vertAlign w:val=\"superscript\"/>", csVertPos, 1},
      {"<w:color w:val=\"00FF00\"/>", csColor, 0x00FF00},
      {"<w:highlight w:val=\"yellow\"/>", csHighlight, 0x00FFFF},
      // The exact colour rides behind the nearest name.
      {"<w:highlight w:val=\"green\"/><!-- qrw:hilite=65281 -->", csHighlight, 65281},
      // Character shading is the background behind the characters; a highlight wins over it.
      {"<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"1F497D\"/>", csHighlight, 0x7D491F},
      {"<w:shd w:val=\"solid\" w:color=\"000080\" w:fill=\"auto\"/>", csHighlight, 0x800000},
      {"<w:highlight w:val=\"yellow\"/><w:shd w:val=\"clear\" w:fill=\"1F497D\"/>", csHighlight, 0x00FFFF},
      {"<w:lang w:val=\"en-US\"/>", csLanguage, 1033},
      {"<w:noProof/>", csLanguage, 1024},
      {"<w:spacing w:val=\"-20\"/>", csSpacing, -20},
      {"<w:kerning w:val=\"24\"/>", csKerning, 24},
  };
  for (const Case& c : cases) {
    TDocxRun run(TPackage().Body(TextPar("x", {}, c.rPr)).Build());
    ASSERT_TRUE(run.Ok) << c.rPr;
    EXPECT_EQ(FirstCharFormat(run)[c.slot], c.expected) << c.rPr;
  }
  // Values out of range change nothing.
  for (const char* rPr : {"<w:sz w:val=\"1\"/>", "<w:sz w:val=\"2001\"/>", "<w:w w:val=\"0\"/>", "<w:lang w:val=\"xx-bogus\"/>"}) {
    // The same text without run properties is the yardstick. Comparing whole formats rather than
    // one slot also catches a rejected value that disturbs another property. These values are
    // dropped, not moved to the nearest limit as tab widths and border sizes are.
    TDocxRun plain(TPackage().Body(TextPar("x")).Build());
    TDocxRun run(TPackage().Body(TextPar("x", {}, rPr)).Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(FirstCharFormat(run), FirstCharFormat(plain)) << rPr;
  }
}

TEST_F(DocxFormatting, StylesResolveTheirChainsAndDuplicates) {
  // The paragraph styles land in the list in file order: Normal 0, Base 1, First 2, Second 3, Code
  // 4. The table and character styles between them take no index, which the numbers used below
  // rely on.
  const std::string styles =
      "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:name w:val=\"Base\"/><w:basedOn w:val=\"Base\"/>"
      "<w:rPr><w:b/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Dup\"><w:name w:val=\"First\"/><w:pPr><w:jc w:val=\"right\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Dup\"><w:name w:val=\"Second\"/><w:basedOn w:val=\"Base\"/>"
      "<w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Table Grid\"/></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong Text\"/><w:rPr><w:i/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Code\"><w:name w:val=\"Code\"/><w:rPr><w:noProof/></w:rPr></w:style>";
  TDocxRun run(TPackage()
                   .Styles(styles)
                   .Body(TextPar("x", "<w:pStyle w:val=\"Dup\"/>") +
                         "<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>y</w:t></w:r></w:p>")
                   .Build());
  ASSERT_TRUE(run.Ok);
  const TStyleList& list = run.Document.Styles();
  ASSERT_EQ(list.Count(), 5);  // no table or character style
  EXPECT_NE(list[4]->CharFormat[csLanguage], 1024);  // "noProof" in a style changes nothing
  EXPECT_EQ(list[1]->Name, "Base");
  EXPECT_EQ(list[1]->BasedOn, -1);  // based on itself: no base
  // A style's "b" without a value is stored as the toggle value and resolved to on.
  EXPECT_EQ(list[1]->CharFormat[csBold], 1);
  const TPar& first = *run.Document.ParAt(0);
  // Both styles sharing the id stay in the list; only the lookup by id prefers the later one. The
  // alignment confirms it, since First is right-aligned and Second centred.
  EXPECT_EQ(first.Format[psStyle], 3);  // the later of the two "Dup" styles
  EXPECT_EQ(first.Format[psAlignment], paCentre);
  TCharFormat format{};
  first.CharAttrsAt(0, format);
  // Second does not set bold itself, so the value has to travel from Base through basedOn.
  EXPECT_EQ(format[csBold], 1);  // from the base of the style
  EXPECT_EQ(format[csSize], 22);  // from the document defaults
  // A character style is applied as direct formatting.
  run.Document.ParAt(1)->CharAttrsAt(0, format);
  // The second paragraph names no paragraph style and Normal sets no italic, so the value can only
  // come from Strong.
  EXPECT_EQ(format[csItalic], 1);
}

TEST_F(DocxFormatting, NumberingLevelsAndLinks) {
  // Abstract numbering 7 carries the details under test, 8 is the single-level one, and 99, which
  // numbering 2 refers to, is left undefined.
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"7\"><w:multiLevelType w:val=\"hybridMultilevel\"/>"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"3\"/><w:numFmt w:val=\"upperRoman\"/><w:lvlText w:val=\"%3)\"/>"
      "<w:lvlJc w:val=\"center\"/><w:suff w:val=\"space\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.%2.\"/><w:isLgl/><w:lvlRestart w:val=\"0\"/></w:lvl>"
      "<w:lvl w:ilvl=\"2\"><w:lvlText w:val=\"x%\"/></w:lvl>"
      "</w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"8\"><w:multiLevelType w:val=\"singleLevel\"/></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"7\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"99\"/></w:num>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"8\"/></w:num>";
  TDocxRun run(TPackage()
                   .Numbering(numbering)
                   .Body(TextPar("a", "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>") +
                         TextPar("b", "<w:numPr><w:ilvl w:val=\"12\"/><w:numId w:val=\"1\"/></w:numPr>") +
                         TextPar("c", "<w:numPr><w:numId w:val=\"55\"/></w:numPr>"))
                   .Build());
  ASSERT_TRUE(run.Ok);
  // Lists are made per w:num, not per abstract numbering, so the one whose abstract numbering is
  // unknown still counts.
  ASSERT_EQ(run.Document.ListCount(), 3);
  const TAutoList& list = *run.Document.ListAt(0);
  EXPECT_EQ(list.Levels[0].StartValue, 3);
  EXPECT_EQ(list.Levels[0].NumberFormat, 1);
  // Level text holds each number placeholder as one character whose code is the zero-based level.
  // The length is passed explicitly because the literal begins with a NUL, which would otherwise
  // end it at once.
  EXPECT_EQ(list.Levels[0].LevelText, std::u16string(u"\u0000)", 2));  // %3 on level 0 is level 0's number
  EXPECT_EQ(list.Levels[0].Alignment, 1);
  EXPECT_EQ(list.Levels[0].Follow, 1);
  // Six characters of XML become four: %1 turns into code 0, %2 into code 1, and the two full
  // stops stay.
  EXPECT_EQ(list.Levels[1].LevelText, std::u16string(u"\u0000.\u0001.", 4));
  EXPECT_EQ(list.Levels[1].Legal, 1);
  EXPECT_EQ(list.Levels[1].NoRestart, 1);
  // A percent sign with no digit after it is no placeholder and is kept as ordinary text.
  EXPECT_EQ(list.Levels[2].LevelText, u"x%");
  EXPECT_FALSE(list.IsSingleLevel());
  // A "num" of an unknown abstract numbering has default levels; "singleLevel" is single.
  EXPECT_EQ(run.Document.ListAt(1)->Levels[0].StartValue, 1);
  EXPECT_TRUE(run.Document.ListAt(2)->IsSingleLevel());

  const TPar& a = *run.Document.ParAt(0);
  // The paragraph refers to its list by handle, not by the package's numId.
  EXPECT_EQ(a.Format[psList], static_cast<int32_t>(list.Handle));
  EXPECT_EQ(a.Format[psListLevel], 0);
  // The paragraph gives no indents of its own; 720 and the hanging 360 come from the numbering
  // level's w:pPr.
  EXPECT_EQ(a.Format[psLeftIndent], 720);  // from the level
  EXPECT_EQ(a.Format[psFirstIndent], -360);
  // Level 12 is limited to 8, the last of the nine levels counted from 0.
  EXPECT_EQ(run.Document.ParAt(1)->Format[psListLevel], 8);
  EXPECT_EQ(run.Document.ParAt(2)->Format[psList], 0);  // no such list
}

TEST_F(DocxFormatting, NumberingStyleLinksThatLoopEnd) {
  // Two lists link each other's numbering styles: each keeps what it has.
  const std::string numbering =
      "<w:abstractNum w:abstractNumId=\"1\"><w:numStyleLink w:val=\"StyleB\"/>"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"5\"/></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"2\"><w:numStyleLink w:val=\"StyleA\"/>"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"9\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"2\"/></w:num>";
  // These close the circle: list 1 links to StyleB, which names numbering 2, whose abstract
  // numbering links to StyleA, which names numbering 1 again. Following links without a stop would
  // never return.
  const std::string styles =
      "<w:style w:type=\"numbering\" w:styleId=\"StyleA\"><w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>"
      "<w:style w:type=\"numbering\" w:styleId=\"StyleB\"><w:pPr><w:numPr><w:numId w:val=\"2\"/></w:numPr></w:pPr></w:style>";
  TDocxRun run(TPackage().Numbering(numbering).Styles(styles).Body(TextPar("x")).Build());
  ASSERT_TRUE(run.Ok);
  // Reaching this line shows that the load ended; the count shows that neither list was dropped
  // because of the loop.
  ASSERT_EQ(run.Document.ListCount(), 2);
}

}  // namespace

namespace {

// Six lists of one abstract numbering, each starting where the one before ended
// (w:lvlOverride/w:startOverride), as Word writes a list that was interrupted: numbered 1 to 6,
// not "1." six times. A start override also wins over a level the override redefines.
TEST_F(DocxFormatting, StartOverridesStartTheirLists) {
  // The shared abstract numbering comes first and the loop appends its six w:num elements after
  // it, the order the format prescribes for this part.
  std::string numbering =
      "<w:abstractNum w:abstractNumId=\"4\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
      "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>";
  std::string body;
  for (int i = 1; i <= 6; ++i) {
    const std::string id = std::to_string(i);
    // Numbering i overrides its start with i. The sixth also redefines level 0 to start at 40, so
    // its item must read "6." and not "40.".
    numbering += "<w:num w:numId=\"" + id + "\"><w:abstractNumId w:val=\"4\"/><w:lvlOverride w:ilvl=\"0\">" +
                 (i == 6 ? "<w:lvl w:ilvl=\"0\"><w:start w:val=\"40\"/><w:numFmt w:val=\"decimal\"/>"
                           "<w:lvlText w:val=\"%1.\"/></w:lvl>"
                         : "") +
                 "<w:startOverride w:val=\"" + id + "\"/></w:lvlOverride></w:num>";
    body += "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + id + "\"/></w:numPr></w:pPr><w:r><w:t>item " +
            id + "</w:t></w:r></w:p>";
  }
  docxtest::TDocxRun run(docxtest::TPackage().Numbering(numbering).Body(body).Build());
  ASSERT_TRUE(run.Ok);
  for (int32_t i = 0; i < 6; ++i) {
    TPar& par = *run.Document.ParAt(i);
    // The label may end in the space or tab that separates it from the text, so trailing blanks
    // are trimmed before the comparison.
    WideString label = par.GetListNumberText();
    while (!label.empty() && (label.back() == u' ' || label.back() == u'\t')) label.pop_back();
    // Each list has a single item, so its label is simply the list's start value. The expected
    // digit comes from adding i to the character 1, which works only up to 9; more lists would
    // need real number formatting.
    EXPECT_EQ(label, WideString(u"") + static_cast<char16_t>(u'1' + i) + u".") << "paragraph " << i;
  }
}

}  // namespace
