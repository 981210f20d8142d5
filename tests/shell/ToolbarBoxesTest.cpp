/*
 * Checks how the toolbar's zoom, size, font and style boxes read typed text, fill their lists and
 * build their previews. Typed text becomes a TBoxEntry, which either runs with a value, warns with
 * a message or does nothing, and Check compares one such result with a table row. Sizes are
 * counted in half points throughout, so 21 stands for 10.5. The preview tests that need a document
 * or styles build them in memory, after the editing services have been set up.
 */
#include "shell/toolbars/ToolbarBoxes.h"

#include <gtest/gtest.h>

#include "document/Doc.h"
#include "document/StyleList.h"
#include "platform/Geometry.h"
#include "editing/EditingTestSupport.h"
#include "shell/HotKeyManager.h"

namespace {

constexpr const char* kInvalid = "The specified number is invalid.";

// One typed text with its expected outcome; value is compared just for entries that run, so the 0
// in warning rows is a filler.
struct TEntryCase {
  const char16_t* text;
  TBoxEntry::TAction action;
  int32_t value;
  const char* warning;
};

void Check(const TEntryCase& c, const TBoxEntry& entry) {
  // Names the text in a failure message. Each character is narrowed to one byte, which is enough
  // for the plain ASCII texts used here.
  SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
  EXPECT_EQ(entry.Action, c.action);
  if (c.action == TBoxEntry::Run) {
    EXPECT_EQ(entry.Value, c.value);
  }
  EXPECT_EQ(entry.Warning, c.warning);
}

TEST(ToolbarBoxes, ZoomBoxText) {
  // Outer blanks and trailing percent signs are ignored, but an inner blank or a fraction makes
  // the text invalid. A number that can be read but lies outside 10 to 500 gets the range message;
  // 99999999999 does not fit into 32 bits and counts as invalid instead.
  const TEntryCase cases[] = {
      {u"150 %", TBoxEntry::Run, 150, ""},
      {u"150", TBoxEntry::Run, 150, ""},
      {u"75%% ", TBoxEntry::Run, 75, ""},
      {u" 10", TBoxEntry::Run, 10, ""},
      {u"500%", TBoxEntry::Run, 500, ""},
      {u"5", TBoxEntry::Warn, 0, "The number must be between 10% and 500%."},
      {u"501 %", TBoxEntry::Warn, 0, "The number must be between 10% and 500%."},
      {u"-100", TBoxEntry::Warn, 0, "The number must be between 10% and 500%."},
      {u"abc", TBoxEntry::Warn, 0, kInvalid},
      {u"1 50", TBoxEntry::Warn, 0, kInvalid},
      {u"12.5", TBoxEntry::Warn, 0, kInvalid},
      {u"%", TBoxEntry::Warn, 0, kInvalid},
      {u"", TBoxEntry::Warn, 0, kInvalid},
      {u"99999999999", TBoxEntry::Warn, 0, kInvalid},
  };
  for (const auto& c : cases) Check(c, ZoomBoxEntry(c.text));
}

TEST(ToolbarBoxes, SizeBoxText) {
  const char* const kRange = "The number must be between 1 and 1000.";
  // Points are doubled and rounded to a whole half point: 10.3 gives 20.6 and so 21, the same as
  // 10.5. The limits are in points, so 0.5 is refused although it would make one half point.
  const TEntryCase cases[] = {
      {u"10.3", TBoxEntry::Run, 21, ""},  {u"10.5", TBoxEntry::Run, 21, ""},  {u"12", TBoxEntry::Run, 24, ""},
      {u"1000", TBoxEntry::Run, 2000, ""}, {u"1", TBoxEntry::Run, 2, ""},     {u"0.5", TBoxEntry::Warn, 0, kRange},
      {u"1000.5", TBoxEntry::Warn, 0, kRange}, {u"-3", TBoxEntry::Warn, 0, kRange}, {u"abc", TBoxEntry::Warn, 0, kInvalid},
  };
  for (const auto& c : cases) Check(c, SizeBoxEntry(c.text, false, false, u'.'));
  // The locale's decimal comma.
  EXPECT_EQ(SizeBoxEntry(u"10,3", false, false, u',').Value, 21);
  // An empty text: the Format Brush drops its size; a mixed size stays; else it is no number.
  const TBoxEntry brush = SizeBoxEntry(u"", true, false, u'.');
  EXPECT_EQ(brush.Action, TBoxEntry::Run);
  EXPECT_EQ(brush.Value, kUndefined);
  // Here an empty text is no mistake: the selection has several sizes, so the box is empty by
  // itself and leaving it must not raise a warning.
  EXPECT_EQ(SizeBoxEntry(u"", false, true, u'.').Action, TBoxEntry::Nothing);
  EXPECT_EQ(SizeBoxEntry(u"", false, false, u'.').Warning, kInvalid);
}

TEST(ToolbarBoxes, ZoomItemsFollowViewMode) {
  // Nine percentages come first in each mode, followed by four fitting choices in mode 0, one in
  // mode 1 and none in mode 2. A record holds a percentage in its low 16 bits or the number of a
  // fitting choice above them, so 1 << 16 cannot be mistaken for a percentage.
  const std::vector<TZoomBoxItem> page = ZoomBoxItems(0);
  ASSERT_EQ(page.size(), 13u);
  EXPECT_EQ(page[0].Text, "500%");
  EXPECT_EQ(page[0].Record, 500);
  EXPECT_EQ(page[8].Text, "10%");
  EXPECT_EQ(page[9].Text, "Page Width");
  EXPECT_EQ(page[9].Record, 1 << 16);
  EXPECT_EQ(page[12].Text, "Two Pages");
  EXPECT_EQ(page[12].Record, 4 << 16);
  const std::vector<TZoomBoxItem> draft = ZoomBoxItems(1);
  ASSERT_EQ(draft.size(), 10u);
  EXPECT_EQ(draft[9].Text, "Text Width");
  EXPECT_EQ(draft[9].Record, 2 << 16);
  EXPECT_EQ(ZoomBoxItems(2).size(), 9u);
  EXPECT_EQ(ZoomRecord(150, 0), 150);
}

TEST(ToolbarBoxes, BoxTable) {
  // Stops the test on a null entry, since the next lines read through the pointer.
  ASSERT_NE(ToolbarBoxKind(212400), nullptr);
  EXPECT_FALSE(ToolbarBoxKind(212400)->Editable);
  EXPECT_EQ(ToolbarBoxKind(212400)->ExtraListWidth, 10);
  EXPECT_EQ(ToolbarBoxKind(206100)->Width, 55);
  EXPECT_TRUE(IsToolbarBox(209150));
  EXPECT_FALSE(IsToolbarBox(12120));
}

}  // namespace

namespace {

// The font box previews the selection's first line; without a selection the word the caret
// stands inside when formatting without a selection is on; else the font's name.
TEST(ToolbarBoxes, FontPreviewText) {
  edittest::EnsureServices();
  auto doc = edittest::MakeDoc({"Hello world", "second line"});
  const WideString name = u"Arial";
  doc->Edit.Caret = TDocPos{1, 3, 0, 0};
  // The selection starts at "world" and runs into the second paragraph, while the preview ends
  // with the first.
  doc->Edit.Selection.SetRange(0, 6, 1, 3);
  EXPECT_EQ(FontPreviewText(doc.get(), true, name), u"world") << "the first line only";
  doc->Edit.Selection.Clear();
  // Column 8 lies inside "world", which covers 6 to 11. Both borders, tested below, count as
  // outside and give the font's name.
  doc->Edit.Caret = TDocPos{0, 8, 0, 0};
  EXPECT_EQ(FontPreviewText(doc.get(), true, name), u"world");
  EXPECT_EQ(FontPreviewText(doc.get(), false, name), name);
  doc->Edit.Caret = TDocPos{0, 6, 0, 0};
  EXPECT_EQ(FontPreviewText(doc.get(), true, name), name) << "at the word's start";
  doc->Edit.Caret = TDocPos{0, 11, 0, 0};
  EXPECT_EQ(FontPreviewText(doc.get(), true, name), name) << "at the word's end";
  // Without a document there is nothing to preview but the name itself.
  EXPECT_EQ(FontPreviewText(nullptr, true, name), name);
}

}  // namespace

namespace {

// The previews name the key that applies their item: a style's own key always; a font's and a
// size's key only while keys are shown, never a symbol font's; an item without a key stays bare.
TEST(ToolbarBoxes, PreviewTextsNameTheKeyOfTheirItem) {
  // A key has its modifiers in the low byte and its character in the next one. In the modifiers 4
  // is Ctrl, 1 is Shift and 2 is Alt, so 0x05 reads Ctrl+Shift and 0x06 Ctrl+Alt.
  constexpr uint32_t kCtrlShiftG = 0x05 | ('G' << 8), kCtrlAltOne = 0x06 | ('1' << 8), kCtrlShiftT = 0x05 | ('T' << 8);
  THotKeyManager keys;
  // The first argument separates fonts (0) from sizes (1). A size's key is stored under its half
  // points as text, "21", although the preview shows 10.5. Symbol gets a key too, so its bare name
  // below comes from the symbol flag and not from a missing key.
  keys.AddParamKey(0, "DejaVu Serif", kCtrlShiftG);
  keys.AddParamKey(0, "Symbol", kCtrlShiftG);
  keys.AddParamKey(1, "21", kCtrlShiftT);

  EXPECT_EQ(StylePreviewText("Heading 1", kCtrlAltOne), "Heading 1 (Ctrl+Alt+1)");
  EXPECT_EQ(StylePreviewText("Normal", 0), "Normal");

  struct TFontCase {
    const char* name;
    bool symbol, showKeys;
    const char* expected;
  };
  const TFontCase fonts[] = {
      {"DejaVu Serif", false, true, "DejaVu Serif (Ctrl+Shift+G)"},
      {"DejaVu Serif", false, false, "DejaVu Serif"},
      {"Symbol", true, true, "Symbol"},
      {"DejaVu Sans", false, true, "DejaVu Sans"},
  };
  for (const TFontCase& c : fonts)
    EXPECT_EQ(FontPreviewName(c.name, c.symbol, c.showKeys, keys), c.expected) << c.name << " " << c.showKeys;

  EXPECT_EQ(SizePreviewText(21, true, keys), "10.5 (Ctrl+Shift+T)");
  EXPECT_EQ(SizePreviewText(21, false, keys), "10.5");
  EXPECT_EQ(SizePreviewText(24, true, keys), "12") << "another size keeps its number alone";
}

}  // namespace

namespace {

// The style box's preview lays the name out in the style's own look: a larger, bold style makes a
// wider and taller line, a longer name a wider one; sizes above 36 points show at 36.
TEST(ToolbarBoxes, StylePreviewLineTakesTheStylesLook) {
  edittest::EnsureServices();
  auto doc = edittest::MakeDoc({"x"});
  // The returned references are used after further styles have been added, so the style list has
  // to keep its styles at fixed addresses.
  const auto style = [&](int32_t size, bool bold) -> TStyle& {
    TStyle& added = *doc->Styles().AddNew();
    added.CharFormat[csSize] = size;
    added.CharFormat[csBold] = bold ? 1 : 0;
    return added;
  };
  const TStyle &plain = style(20, false), &big = style(40, true), &at36 = style(72, false), &huge = style(400, false);
  // These calls pass a null pointer and an empty rectangle and use only the returned width and
  // height.
  const auto [plainWidth, plainHeight] = StylePreviewLine(plain, "Heading", nullptr, TRect{}, 0);
  const auto [bigWidth, bigHeight] = StylePreviewLine(big, "Heading", nullptr, TRect{}, 0);
  EXPECT_GT(plainWidth, 0);
  EXPECT_GT(plainHeight, 0);
  EXPECT_GT(bigWidth, plainWidth);
  EXPECT_GT(bigHeight, plainHeight);
  EXPECT_GT(StylePreviewLine(plain, "Heading (Ctrl+Alt+1)", nullptr, TRect{}, 0).first, plainWidth);
  // In half points 72 is 36 points and 400 is 200 points; both must measure the same because the
  // larger one is shown at 36.
  EXPECT_EQ(StylePreviewLine(huge, "Heading", nullptr, TRect{}, 0), StylePreviewLine(at36, "Heading", nullptr, TRect{}, 0));
}

}  // namespace
