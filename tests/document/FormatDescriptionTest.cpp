/*
 * Checks the text that describes a character and paragraph format, and the descriptions of styles
 * built on such formats. The fixture sets up the global managers over two fake font faces and
 * clears one format of each kind; a test then fills single slots and compares the resulting string
 * exactly. Slots left undefined add nothing, so each expected text shows only what the test set.
 * Locale, measurement unit, font system and hot-key callback are process-wide, so whatever a test
 * changes has to be put back.
 */
#include "document/FormatDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Colors.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Options.h"
#include "core/TabTables.h"
#include "core/Vocabulary.h"
#include "document/AutoList.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "platform/FontSystem.h"
#include "platform/Locale.h"
#include "platform/ServiceBitmap.h"
#include "support/FixedAdvanceFonts.h"

namespace {

// Both formats start cleared, and they persist within one test: a case that needs a slot on its
// own must clear the format first.
class FormatDescription : public ::testing::Test {
protected:
  // The fonts are installed before the managers and the document model are created, and TearDown
  // dismantles these in the opposite order. The US locale and the inch unit fix the decimal point
  // and the inch mark in the expected texts.
  void SetUp() override {
    SavedLcid = UserDefaultLcid();
    SetUserDefaultLcid(kLcidEnglishUS);
    Options().General.Measurements = 1;  // inches: 360 twips read 0.25"
    Fonts.AddFace("Times New Roman");
    Fonts.AddFace("Arial");
    SetProcessFontSystem(&Fonts);
    TServiceBitmap::SetLargestScreenSize(64, 64);
    CreateGlobalManagers();
    InitDocumentModel(0x0409);
    ClearCharFormat(C);
    ClearParaFormat(P);
  }
  void TearDown() override {
    DoneDocumentModel();
    FreeGlobalManagers();
    SetProcessFontSystem(nullptr);
    TServiceBitmap::SetLargestScreenSize(1920, 1080);
    Options().General.Measurements = SavedUnit;
    SetUserDefaultLcid(SavedLcid);
  }
  std::string Describe(bool withDefaults = false) { return DescribeFormat(C, P, "; ", withDefaults); }

  testsupport::TFixedAdvanceFontSystem Fonts;
  uint32_t SavedLcid = 0;
  // Read when the fixture is constructed, which is before SetUp overwrites the unit, so TearDown
  // restores the earlier value.
  int32_t SavedUnit = Options().General.Measurements;
  TCharFormat C;
  TParFormat P;
};

TEST_F(FormatDescription, NothingSetDescribesNothing) {
  EXPECT_EQ(Describe(), "");
  C[csCharStyle] = 3;
  C[csLanguage] = 0x0407;
  P[psStyle] = 4;
  P[psListLevel] = 2;
  P[psInTable] = 1;
  EXPECT_EQ(Describe(), "");  // slots that are never described
}

// Size counts half points, so 21 reads 10.5 pt. Asking for defaults fills in an undefined font or
// size but never replaces a set one, and it adds no other slots.
TEST_F(FormatDescription, SizeAloneAndWithTheDefaultFont) {
  C[csSize] = 21;
  EXPECT_EQ(Describe(), "font size: 10.5 pt");
  EXPECT_EQ(Describe(true), "font: Times New Roman; font size: 10.5 pt");
  ClearCharFormat(C);
  EXPECT_EQ(DescribeFormat(C, P, ", ", true), "font: Times New Roman, font size: 12 pt");
}

TEST_F(FormatDescription, EveryCharacterSlot) {
  const int32_t paletteColor = PaletteColorValues[5];
  const std::string paletteName = [&] {
    // The palette's names are expected in lower case. The cast to unsigned char matters because
    // std::tolower is undefined for negative char values.
    std::string name(ColorNames[5]);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
  }();
  // Units differ by slot: spacing is in twips (15 / 20 = 0.75, shown as 0.8 pt), raise in whole
  // points, and kerning in half points cut to whole ones (25 gives 12). A colour keeps red in its
  // low byte, so 0x030201 reads rgb 1 2 3. An empty text marks a value that is skipped.
  struct Case {
    int slot;
    int32_t value;
    std::string text;
  } cases[] = {
      {csBold, 1, "bold"}, {csBold, 0, "not bold"}, {csItalic, 5, "italic"}, {csItalic, 0, "not italic"},
      {csUnderline, 0, "not underline"}, {csUnderline, 9, "dash-dot underline"},
      {csUnderline, 55, "thick long dash underline"}, {csUnderline, 5, ""},
      {csUnderlineColor, static_cast<int32_t>(kAutoColor), "underline color: auto"},
      {csUnderlineColor, 0x030201, "underline color: rgb 1 2 3"},
      {csSmallCaps, 0x100, ""}, {csSmallCaps, 1, "small caps"}, {csAllCaps, 1, "all caps"},
      {csShadow, 1, "shadow"}, {csShadow, 0, "no shadow"}, {csOutline, 0, "no outline"},
      {csEmboss, 1, "emboss"}, {csEngrave, 0, "no engrave"},
      {csColor, paletteColor, "font color: " + paletteName},
      {csHighlight, static_cast<int32_t>(0xFE000000u), "highlight color: (Any)"},
      {csHighlight, static_cast<int32_t>(0xFF000000u), "highlight color: (None)"},
      {csHighlight, paletteColor, "highlight color: " + paletteName},
      {csVertPos, 0, "no scripts"}, {csVertPos, 1, "superscript"}, {csVertPos, 2, "subscript"},
      {csScale, 100, "no character scaling"}, {csScale, 150, "character scale: 150%"},
      {csSpacing, 0, "normal character spacing"}, {csSpacing, 15, "character spacing: 0.8 pt"},
      {csSpacing, -30, "character spacing: -1.5 pt"},
      {csRaise, 0, "no vertical offset"}, {csRaise, 3, "vertical offset up: 3 pt"},
      {csRaise, -4, "vertical offset down: 4 pt"},
      {csKerning, 0, "no kerning"}, {csKerning, 25, "kerning: 12 pt and greater"},
  };
  for (const Case& c : cases) {
    ClearCharFormat(C);
    C[c.slot] = c.value;
    EXPECT_EQ(Describe(), c.text) << c.slot << " " << c.value;
  }
  // The kerning of the last case is still set here, so the result also shows that the font comes
  // first.
  C[csFont] = FontManager->DefaultFont();
  EXPECT_EQ(Describe(), "font: Arial; kerning: 12 pt and greater");
}

TEST_F(FormatDescription, FontsAreNamedByTheirInstalledFace) {
  // An entry bound to an installed family is described by the family's name; a font that is not
  // installed keeps the name the document gave it.
  struct Case {
    std::string asked;
    int32_t charset;
    std::string described;
  } cases[] = {
      {"arial", 238, "font: Arial"},
      {"Arial Bold", 204, "font: Arial"},
      {"Helvetica", 0, "font: Helvetica"},
  };
  for (const Case& c : cases) {
    ClearCharFormat(C);
    // A charset of its own makes a new entry that keeps the name as asked for.
    C[csFont] = FontManager->GetFontIndex(c.asked, c.charset, true);
    // Makes sure the entry still holds the name as asked for, so that a different name in the text
    // can only come from the description.
    ASSERT_EQ(FontManager->Font(C[csFont]).Name, c.asked);
    EXPECT_EQ(Describe(), c.described) << c.asked;
  }
}

TEST_F(FormatDescription, StrikeAndCapsDependOnTheirPartners) {
  struct Case {
    // The same pair of values is tried as strike with double strike, then as all caps with small
    // caps. A zero is silent beside a partner that is on, two zeros give one shared negative, and
    // a zero beside an undefined partner gives nothing.
    int32_t first, second;
    const char* strike;
    const char* caps;  // first = all caps, second = small caps
  } cases[] = {
      {0, 1, "double strike", "small caps"},
      {0, 0, "not strike", "no caps"},
      {1, 0, "strike", "all caps"},
      {1, 1, "strike; double strike", "small caps; all caps"},
      {0, kUndefined, "", ""},
  };
  for (const Case& c : cases) {
    ClearCharFormat(C);
    C[csStrike] = c.first;
    C[csDoubleStrike] = c.second;
    EXPECT_EQ(Describe(), c.strike) << c.first << " " << c.second;
    ClearCharFormat(C);
    C[csAllCaps] = c.first;
    C[csSmallCaps] = c.second;
    EXPECT_EQ(Describe(), c.caps) << c.first << " " << c.second;
  }
}

TEST_F(FormatDescription, IndentsAndLineSpacing) {
  P[psFirstIndent] = -360;
  P[psLeftIndent] = 720;
  // A negative first-line indent is taken off the left indent shown: 720 - 360 = 360 twips, or
  // 0.25". A positive one leaves it alone, as the next check shows with the left indent still at
  // 720.
  EXPECT_EQ(Describe(), "first line outdent: 0.25\"; left indent: 0.25\"");
  P[psFirstIndent] = 720;
  P[psRightIndent] = -1440;
  EXPECT_EQ(Describe(), "first line indent: 0.5\"; left indent: 0.5\"; right indent: -1\"");

  // Nothing is described unless both slots are defined. With multiple 1 the spacing is in 240ths
  // of a line, so 300 reads 1.25; with multiple 0 it is in twips, where zero or less means exactly
  // (-280 is 14 pt) and more means at least (250 is 12.5 pt).
  struct Case {
    int32_t spacing, multiple;
    const char* text;
  } cases[] = {
      {240, kUndefined, ""},     {kUndefined, 1, ""},
      {240, 1, "single line spacing"}, {360, 1, "1.5 lines spacing"}, {480, 1, "double line spacing"},
      {300, 1, "single line spacing multiple: 1.25"}, {-280, 0, "line spacing exactly: 14 pt"},
      {0, 0, "line spacing exactly: 0 pt"},           {250, 0, "line spacing at least: 12.5 pt"},
  };
  for (const Case& c : cases) {
    ClearParaFormat(P);
    P[psLineSpacing] = c.spacing;
    P[psLineMultiple] = c.multiple;
    EXPECT_EQ(Describe(), c.text) << c.spacing << " " << c.multiple;
  }
}

// Outline levels are stored from zero, so 0 reads as level 1, while 9 stands for body text. A
// spacing of -20 is the automatic one; others are twips, 240 being 12 pt.
TEST_F(FormatDescription, ParagraphSwitchesSpacingAndOutline) {
  struct Case {
    int slot;
    int32_t value;
    const char* text;
  } cases[] = {
      {psAlignment, 0, "left alignment"}, {psAlignment, 3, "justified alignment"},
      {psKeepNext, 1, "keep with next paragraph"}, {psKeepNext, 0, "do not keep with next paragraph"},
      {psKeepTogether, 1, "keep paragraph lines together"}, {psPageBreakBefore, 0, "no page break before"},
      {psWidowControl, 1, "widow/orphan control"}, {psWidowControl, 0, "no widow/orphan control"},
      {psNoHyphenation, 1, "do not hyphenate"}, {psNoHyphenation, 0, ""},
      {psSpaceBefore, -20, "spacing before: Auto"}, {psSpaceAfter, 240, "spacing after: 12 pt"},
      {psNoSpaceSameStyle, 1, "don't add space between paragraphs of the same style"},
      {psNoSpaceSameStyle, 0, "reset \"don't add space between paragraphs of the same style\""},
      {psOutlineLevel, 9, "outline level: body text"}, {psOutlineLevel, 0, "outline level: 1"},
      {psTabs, -1, ""},
  };
  for (const Case& c : cases) {
    ClearParaFormat(P);
    P[c.slot] = c.value;
    EXPECT_EQ(Describe(), c.text) << c.slot << " " << c.value;
  }
}

TEST_F(FormatDescription, TabStopsOfTheSharedTable) {
  TTabTable table;
  table.AddTab(PackTabStop(360, tkLeft, tlNone));
  table.AddTab(PackTabStop(720, tkCenter, tlDots));
  table.AddTab(PackTabStop(1440, tkRight, tlNone));
  table.AddTab(PackTabStop(1800, tkDecimal, tlNone));
  table.AddTab(PackTabStop(2160, tkBar, tlNone));
  // The paragraph slot holds what the shared table manager returns for the stops, not the stops
  // themselves. Left alignment gets no word, and the dotted leader of the second stop does not
  // show.
  P[psTabs] = TabManager->FindOrAdd(table);
  EXPECT_EQ(Describe(), "tabs: 0.25\", 0.5\" centered, 1\" right, 1.25\" decimal, 1.5\" bar");
}

// A single-level list is named by the number format of its first level. The list left at its
// defaults counts as an outline, and only there does the level appear, stored from zero: 2 reads
// as level 3.
TEST_F(FormatDescription, ListsBySingleOrManyLevels) {
  TAutoList bullets;
  bullets.Type = ltSingleLevel;
  bullets.Levels[0].NumberFormat = nfBullet;
  TAutoList numbers;
  numbers.Type = ltSingleLevel;
  numbers.Levels[0].NumberFormat = nfUpperRoman;
  TAutoList outline;
  struct Case {
    TAutoList* list;
    const char* text;
  } cases[] = {{&bullets, "simple bulleted list"}, {&numbers, "simple numbered list"},
               {&outline, "outline list (level 3)"}};
  for (const Case& c : cases) {
    const uint32_t handle = ObjectHandles().Register(THandleKind::List, c.list);
    ClearParaFormat(P);
    P[psList] = static_cast<int32_t>(handle);
    P[psListLevel] = 2;
    EXPECT_EQ(Describe(), c.text);
    // The lists are locals, so each handle is released before they go out of scope.
    ObjectHandles().Release(handle);
  }
  // Zero means no list; the list level is still 2 and adds nothing by itself.
  P[psList] = 0;
  EXPECT_EQ(Describe(), "");
}

// Uses only the low byte as the character: 0x0431 gives 0x31, which is "1". The prefix is fixed,
// whatever the upper bits say.
AnsiString CtrlKeyText(uint32_t hotKey) { return "Ctrl+" + std::string(1, static_cast<char>(hotKey & 0xFF)); }

// With true, a style that has a base is described as the base's name plus its own differences, or
// by the name alone if it has none. With false, the base's name and the hot key are left out.
TEST_F(FormatDescription, StyleDescriptionsNameTheBaseAndTheHotKey) {
  TStyleList sheet;
  sheet.Assign(StyleManager->DefaultStyles());
  EXPECT_EQ(sheet[0]->GetDescription(true), "font: Arial; font size: 10 pt");
  EXPECT_EQ(sheet[0]->GetDescription(false), "font: Arial; font size: 10 pt");
  EXPECT_EQ(sheet[1]->GetDescription(true), "Normal + outline level: 1");
  EXPECT_EQ(sheet[1]->GetDescription(false), "outline level: 1");
  EXPECT_EQ(sheet[10]->GetDescription(true), "Normal");
  EXPECT_EQ(sheet[12]->GetDescription(true),
            "font: Times New Roman; font size: 12 pt; bold; centered alignment; keep with next paragraph; "
            "spacing before: 6 pt");

  sheet[10]->HotKey = 0x0431;
  sheet[0]->HotKey = 0x0432;
  EXPECT_EQ(sheet[10]->GetDescription(true), "Normal");  // no hot-key texts registered
  RegisterHotKeyText(CtrlKeyText);
  EXPECT_EQ(sheet[10]->GetDescription(true), "Normal\r\nHot key: Ctrl+1");
  EXPECT_EQ(sheet[0]->GetDescription(true), "font: Arial; font size: 10 pt\r\nHot key: Ctrl+2");
  EXPECT_EQ(sheet[0]->GetDescription(false), "font: Arial; font size: 10 pt");
  // The callback is global, so it is withdrawn before the next test can see it.
  RegisterHotKeyText(nullptr);

  // A style based on itself is described as a root.
  sheet[3]->BasedOn = 3;
  // No base name appears, and the default font and size are filled in as for any root style.
  EXPECT_EQ(sheet[3]->GetDescription(true), "font: Times New Roman; font size: 12 pt; outline level: 3");
}

}  // namespace
