// The format palette: the built-in formats, storage, names, matching the copied formats and
// applying a format to the selection or the Format Brush.
#include "shell/toolbars/FormatPalette.h"

#include "core/FormatSlots.h"
#include "core/IniFile.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/UndoHistory.h"
#include "shell/CommandFamilyFixture.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/ParagraphCommandExecutor.h"
#include "support/DocumentsOnlyEnvironment.h"
#include "support/RecordingFormatPaletteHost.h"
#include "support/ScriptedFontCommandDialogs.h"
#include "support/ScriptedParagraphCommandDialogs.h"
#include "support/TestSupport.h"
#include "core/FontManager.h"
#include "platform/Geometry.h"
#include "platform/RecordingCanvas.h"

namespace {

// Starts at 1 because format 0 is not a listed entry, though Count() includes it.
std::vector<AnsiString> Names(const TFormatPalette& palette) {
  std::vector<AnsiString> names;
  for (int32_t i = 1; i < palette.Count(); ++i) names.push_back(palette.Name(i));
  return names;
}

// Sets the slots to undefined and not to zero, since zero is a value of its own: a copied format
// with zeros would claim to switch attributes off.
void ForgetCopiedFormats() {
  ClearCharFormat(CopiedCharFormat().Attrs);
  CopiedCharFormat().Present = false;
  FillUndefined(CopiedParaFormat.Slots, kParaFormatSlotCount);
  CopiedParaFormat.Present = false;
}

class FormatPaletteTest : public commandfamily::CommandFamilyTest {
protected:
  // The copied formats are shared by the whole process. Without this, a test that expects no
  // matching item would see what an earlier one had copied.
  void TearDown() override {
    ForgetCopiedFormats();
    CommandFamilyTest::TearDown();
  }
};

TEST_F(FormatPaletteTest, TheBuiltInPaletteListsItsFormatsEachSettingOnlyItsOwnSlots) {
  TFormatPalette palette;
  const std::vector<AnsiString> expected = {
      "Bold", "Italic", "Bold Italic", "Bold Red", "Underline", "Strikethrough", "Arial", "Verdana", "Times New Roman",
      "Font Size 8pt", "Font Size 10pt", "Font Size 12pt", "Font Size 14pt", "Condensed", "Expanded",
      "Internet Address", "Shadow", "Outline", "Shadow+Outline", "Embossed", "Engraved"};
  EXPECT_EQ(Names(palette), expected);
  EXPECT_FALSE(palette.Customised);
  struct Case {
    const char* Name;
    int Slot;
    int32_t Value;
  };
  // Sizes are in half-points, so 8 points are 16 and 14 points are 28. Colours have red in the
  // lowest byte, which makes 0x0000FF red.
  const Case cases[] = {{"Bold", csBold, 1},          {"Bold Red", csColor, 0x0000FF}, {"Font Size 8pt", csSize, 16},
                        {"Font Size 14pt", csSize, 28}, {"Condensed", csSpacing, -25},   {"Internet Address", csUnderline, 1},
                        {"Engraved", csEngrave, 1}};
  for (const Case& c : cases) {
    const int32_t index = palette.Doc().Styles().IndexOfName(c.Name);
    // Stops here for a name that is not found, before its index is used to fetch a format.
    ASSERT_GT(index, 0) << c.Name;
    const TCharFormat& chars = palette.Format(index).CharFormat;
    EXPECT_EQ(chars[c.Slot], c.Value) << c.Name;
    int set = 0;
    // Each comparison adds 0 or 1, so the sum is the number of slots the format defines. Bold Red,
    // for one, needs two: weight and colour.
    for (int slot = 0; slot < kCharSlotCount; ++slot) set += chars[slot] != kUndefined;
    EXPECT_LE(set, 2) << c.Name << ": other slots stay unset, so the text keeps its own";
  }
}

TEST_F(FormatPaletteTest, OnlyACustomisedPaletteIsStoredAndItComesBackWhole) {
  TFormatPalette palette;
  {
    TIniFile ini(home / "p.ini", TIniFile::WriteMode);
    palette.SaveToSettings(ini);
  }
  {
    TIniFile ini(home / "p.ini", TIniFile::ReadMode);
    TFormatPalette loaded;
    loaded.LoadFromSettings(ini);
    EXPECT_FALSE(loaded.Customised) << "an empty value is the built-in palette";
    EXPECT_EQ(Names(loaded), Names(palette));
  }
  TCharFormat picked;
  ClearCharFormat(picked);
  picked[csItalic] = 1;
  picked[csSize] = 40;
  // The new format goes behind the 21 built-in ones, at index 22. Deleting Bold, at index 1, moves
  // it to 21, hence added - 1 in the move that follows, which puts it first.
  const int32_t added = palette.AddFormat(&picked);
  palette.DeleteFormat(palette.Doc().Styles().IndexOfName("Bold"));
  ASSERT_TRUE(palette.MoveFormat(added - 1, 1));
  EXPECT_TRUE(palette.Customised);
  {
    TIniFile ini(home / "p.ini", TIniFile::WriteMode);
    palette.SaveToSettings(ini);
  }
  // The file is written again by the block above, whose end closes the writer before this reader
  // opens it.
  TIniFile ini(home / "p.ini", TIniFile::ReadMode);
  TFormatPalette loaded;
  loaded.LoadFromSettings(ini);
  EXPECT_TRUE(loaded.Customised);
  EXPECT_EQ(Names(loaded), Names(palette));
  ASSERT_EQ(loaded.Name(1), "Format 1");
  EXPECT_EQ(loaded.Format(1).CharFormat[csItalic], 1);
  EXPECT_EQ(loaded.Format(1).CharFormat[csSize], 40);
  // Unset slots must come back as unset. If they were stored as 0, the loaded format would switch
  // bold off in text it is applied to.
  EXPECT_EQ(loaded.Format(1).CharFormat[csBold], kUndefined);

  // A value that is no document gives the built-in palette.
  {
    TIniFile broken(home / "b.ini", TIniFile::WriteMode);
    // The value is written by hand here, so the prefix has to be set for LoadFromSettings to find
    // it under its key.
    broken.KeyPrefix = kSettingsKeyPrefix;
    broken.WriteLongString("FormatPalette", "not rich text at all");
  }
  TIniFile brokenRead(home / "b.ini", TIniFile::ReadMode);
  TFormatPalette fallback;
  // Gives the palette an extra entry to lose, so that the comparison with a fresh palette proves
  // that loading replaced the list.
  fallback.AddFormat(nullptr);
  fallback.LoadFromSettings(brokenRead);
  EXPECT_FALSE(fallback.Customised);
  EXPECT_EQ(Names(fallback), Names(TFormatPalette()));
}

TEST_F(FormatPaletteTest, NewFormatsTakeTheFirstFreeNumberAndNamesAreChecked) {
  TFormatPalette palette;
  const int32_t first = palette.AddFormat(nullptr);
  const int32_t second = palette.AddFormat(nullptr);
  const int32_t third = palette.AddFormat(nullptr);
  EXPECT_EQ(palette.Name(third), "Format 3");
  // Deleting shifts just the formats behind the deleted one: first stays valid, while third now
  // points one place too far and is not used again.
  palette.DeleteFormat(second);
  EXPECT_EQ(palette.Name(palette.AddFormat(nullptr)), "Format 2");
  // Passing nullptr to AddFormat gives a format with no character slot set.
  EXPECT_TRUE(IsCharFormatEmpty(palette.Format(first).CharFormat.Slots));

  const int32_t bold = palette.Doc().Styles().IndexOfName("Bold");
  struct Case {
    AnsiString Name;
    int32_t Edited;
    std::string Refusal;
  };
  // The second field is the format being renamed, which is left out of the clash check: "ITALIC"
  // clashes with Italic, but "bold" is Bold's own name in other letters. The two long names sit on
  // either side of the limit, 255 taken and 256 refused. An empty refusal means the name is
  // accepted.
  const Case cases[] = {
      {"", bold, "Format name cannot be blank."},
      {AnsiString(256, 'x'), bold, "Format name cannot be longer than 255 characters."},
      {AnsiString(255, 'x'), bold, ""},
      {"ITALIC", bold, "The Format Palette already includes a format with the \"ITALIC\" name.\rPlease choose another name."},
      {"bold", bold, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(palette.NameRefusal(c.Name, c.Edited), c.Refusal) << c.Name;
  EXPECT_FALSE(palette.MoveFormat(0, 2)) << "format 0 is not listed";
  // Valid places run from 1 to Count() - 1, so Count() itself is one past the end.
  EXPECT_FALSE(palette.MoveFormat(1, palette.Count()));
}

TEST_F(FormatPaletteTest, TheCopiedFormatsNameTheFormatTheyCameFrom) {
  TFormatPalette palette;
  // Holds only while nothing is copied, which the fixture's TearDown ensures between tests.
  EXPECT_EQ(palette.IndexOfMatchingItem(), -1);
  const int32_t red = palette.Doc().Styles().IndexOfName("Bold Red");
  palette.LoadIntoCopiedFormats(red);
  EXPECT_EQ(palette.IndexOfMatchingItem(), red);
  EXPECT_EQ(palette.GetMatchingFormatName(), "Bold Red");
  // One slot that differs is enough to lose the match; Bold Red itself leaves italic unset.
  CopiedCharFormat().Attrs[csItalic] = 1;
  EXPECT_EQ(palette.GetMatchingFormatName(), "");
  // The key belongs to the format and is looked up by its full value, so the same modifier with
  // another letter finds nothing.
  palette.Format(red).HotKey = 0x4000 | 'R';
  EXPECT_EQ(palette.IndexOfHotKey(0x4000 | 'R'), red);
  EXPECT_EQ(palette.IndexOfHotKey(0x4000 | 'Q'), -1);
}

// An item whose paragraph format ties it to a place (an outline level, a list and its level, a
// cell) still matches what it put on the clipboard, which leaves those slots out: its red match
// frames show in Format Brush mode.
TEST_F(FormatPaletteTest, AnItemWithAnOutlineLevelOrAListMatchesItsCopiedFormats) {
  TFormatPalette palette;
  const int32_t bold = palette.Doc().Styles().IndexOfName("Bold");
  struct Case {
    int Slot;
    int32_t Value;
  };
  for (const Case c : {Case{psOutlineLevel, 2}, Case{psList, 7}, Case{psListLevel, 3}, Case{psInTable, 1}}) {
    // A fresh palette for each case keeps the slots of earlier cases from adding up.
    TFormatPalette item;
    item.Format(bold).ParFormat[c.Slot] = c.Value;
    item.LoadIntoCopiedFormats(bold);
    EXPECT_TRUE(item.ItemMatchesCopiedFormats(bold)) << "slot " << c.Slot;
    // The search over the whole palette must find the same item, not just the direct comparison.
    EXPECT_EQ(item.IndexOfMatchingItem(), bold) << "slot " << c.Slot;
  }
  // A slot that copying keeps still tells the items apart.
  palette.LoadIntoCopiedFormats(bold);
  // The copy is changed here and the item left as it is, so the two now differ in alignment.
  CopiedParaFormat.Slots[psAlignment] = 2;
  EXPECT_FALSE(palette.ItemMatchesCopiedFormats(bold));
}

// Entries are laid out and painted by the document engine: glyph runs of the name in the item's
// look, a symbol font read in the default font, 72 points drawn at 14, frames for the selected
// and the matching entry.
TEST_F(FormatPaletteTest, EntriesAreDrawnByTheDocumentEngineInTheirOwnLook) {
  TFormatPalette palette;
  TStyleList& styles = palette.Doc().Styles();
  // Draws one entry on a recording canvas and returns its glyph runs together with all operations.
  // Both are copied into the pair because the canvas ends with the call.
  const auto runsOf = [&](int32_t index, const TFormatPalette::TDrawing& how) {
    TRecordingCanvas canvas;
    palette.DrawFormat(index, &canvas, how, TRect{0, 0, 300, 23});
    std::vector<TRecordingCanvas::TOp> runs;
    for (const auto& op : canvas.Ops())
      if (op.Kind == TRecordingCanvas::TKind::GlyphRun) runs.push_back(op);
    return std::make_pair(runs, canvas.Ops());
  };
  const TFormatPalette::TDrawing plain;
  const int32_t bigger = styles.IndexOfName("Font Size 14pt");
  const int32_t smaller = styles.IndexOfName("Font Size 8pt");
  // Without a canvas nothing is drawn, but DrawFormat still returns its measure, which grows with
  // the entry's font size.
  EXPECT_GT(palette.DrawFormat(bigger, nullptr, plain, TRect{0, 0, 300, 23}),
            palette.DrawFormat(smaller, nullptr, plain, TRect{0, 0, 300, 23}));
  const auto [bigRuns, bigOps] = runsOf(bigger, plain);
  ASSERT_FALSE(bigRuns.empty());
  const int32_t height14 = bigRuns.front().FontHeight;
  // 72 points are drawn at 14.
  const int32_t huge = palette.AddFormat(nullptr);
  // 144 half-points are 72 points. The entry must come out at the font height recorded for the
  // 14-point one.
  palette.Format(huge).CharFormat[csSize] = 144;
  EXPECT_EQ(runsOf(huge, plain).first.front().FontHeight, height14);
  // A symbol font is shown in the default font.
  const int32_t symbol = palette.AddFormat(nullptr);
  // (The test's fonts have no face of the symbol charset: the entry is marked as one while drawn.)
  const int32_t symbolFont = FontManager->GetFontIndex("Symbol", 2, false);
  palette.Format(symbol).CharFormat[csFont] = symbolFont;
  const uint8_t charset = FontManager->Font(symbolFont).Charset;
  FontManager->Font(symbolFont).Charset = 2;
  const auto symbolRuns = runsOf(symbol, plain).first;
  // Put back before the assertions: the font is shared, and a failed ASSERT would leave the
  // function with the charset still changed.
  FontManager->Font(symbolFont).Charset = charset;
  ASSERT_FALSE(symbolRuns.empty());
  // Bold sets no font of its own, so its face shows which one the default is.
  EXPECT_EQ(symbolRuns.front().FaceName, runsOf(styles.IndexOfName("Bold"), plain).first.front().FaceName);
  // Bold Red in red; the selected entry gets a blue frame, the matching one red frames.
  const int32_t red = styles.IndexOfName("Bold Red");
  EXPECT_EQ(runsOf(red, plain).first.front().Color, 0x0000FFu);
  // Counts filled rectangles of one colour. A frame is made of four, one for each side, so one
  // blue frame gives 4 and three red ones give 12. Glyph runs are of another kind and red text is
  // not counted.
  const auto framed = [&](int32_t index, const TFormatPalette::TDrawing& how, uint32_t color) {
    int count = 0;
    for (const auto& op : runsOf(index, how).second) count += op.Kind == TRecordingCanvas::TKind::FillRect && op.Color == color;
    return count;
  };
  TFormatPalette::TDrawing selected;
  selected.Selected = true;
  EXPECT_EQ(framed(red, selected, 0xFF0000), 4);
  EXPECT_EQ(framed(red, plain, 0xFF0000), 0);
  TFormatPalette::TDrawing matching;
  matching.Matching = true;
  EXPECT_GE(framed(red, matching, 0x0000FF), 12) << "three red frames besides the red text";
}

// Applies through the real paste-format commands of the font and paragraph families.
class ApplyingFormatPaletteTest : public FormatPaletteTest {
protected:
  // The base SetUp runs first, then both command families are registered, since applying a format
  // goes through the same command table as the rest of the program.
  void SetUp() override {
    FormatPaletteTest::SetUp();
    // The program's answer about the copied formats, which enables the paste-format commands.
    environment.FromEditing = true;
    font.Register(commands);
    paragraph.Register(commands);
    // Asks the dispatcher at each call, because the tests open their document after SetUp has
    // finished.
    paletteHost.Active = [this] { return dispatcher.ActiveDoc(); };
    paletteHost.Commands = &commands;
  }

  testsupport::TScriptedFontCommandDialogs fontDialogs;
  testsupport::TScriptedParagraphCommandDialogs paragraphDialogs;
  // The executors keep hold of the dialogs given here, so the dialogs must be declared before
  // them.
  TFontCommandExecutor font{fontDialogs};
  TParagraphCommandExecutor paragraph{paragraphDialogs};
  testsupport::TRecordingFormatPaletteHost paletteHost;
};

TEST_F(ApplyingFormatPaletteTest, AFormatGoesOverTheSelectionAsOneUndoStep) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(2));
  TFormatPalette palette;
  const int32_t bold = palette.Doc().Styles().IndexOfName("Bold");
  // Bold alone sets a character slot. The alignment gives the paragraph step something to change,
  // so that the undo check covers both kinds of format.
  palette.Format(bold).ParFormat[psAlignment] = 1;
  doc.Edit.Selection.SetRange(0, 0, 0, 4);
  const int32_t before = doc.Edit.LastDoneIndex;
  ApplyFormatPaletteItem(palette, bold, paletteHost);
  EXPECT_EQ(paletteHost.Ran, (std::vector<int32_t>{12040, 9040}));
  TCharFormat attrs;
  // Character 1 lies inside the selection, which covers the first four characters of paragraph 0.
  GetCharAttrsAt(doc, TDocPos{0, 1, 0, 0}, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  EXPECT_EQ(doc.ParAt(0)->Format[psAlignment], 1);
  EXPECT_EQ(paletteHost.Refreshed, 1);
  Undo(doc);
  // Had the two commands been recorded separately, one Undo would stop a step above the starting
  // index.
  EXPECT_EQ(doc.Edit.LastDoneIndex, before) << "one Undo takes both steps back";
  // Read again, because attrs still holds the values from before the Undo.
  GetCharAttrsAt(doc, TDocPos{0, 1, 0, 0}, attrs);
  EXPECT_NE(attrs[csBold], 1);
  EXPECT_NE(doc.ParAt(0)->Format[psAlignment], 1);
}

TEST_F(ApplyingFormatPaletteTest, WithoutASelectionTheFormatBrushIsLoadedWithTheFormat) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(2));
  TFormatPalette palette;
  const int32_t italic = palette.Doc().Styles().IndexOfName("Italic");
  ApplyFormatPaletteItem(palette, italic, paletteHost);
  // With nothing selected, neither paste command runs; this one switches the brush on, and the
  // format waits in the copied formats.
  EXPECT_EQ(paletteHost.Ran, (std::vector<int32_t>{702}));
  EXPECT_TRUE(paletteHost.BrushOn);
  EXPECT_EQ(palette.GetMatchingFormatName(), "Italic");
  EXPECT_EQ(doc.Edit.LastDoneIndex, -1) << "the document is untouched";
  // With the brush already on, the next format only reloads it.
  paletteHost.Ran.clear();
  // A selection is made on purpose: with the brush off it would be formatted at once, so the empty
  // list of commands shows that the brush takes precedence.
  doc.Edit.Selection.SetRange(0, 0, 0, 4);
  ApplyFormatPaletteItem(palette, palette.Doc().Styles().IndexOfName("Bold"), paletteHost);
  EXPECT_TRUE(paletteHost.Ran.empty());
  EXPECT_EQ(palette.GetMatchingFormatName(), "Bold");
}

}  // namespace
