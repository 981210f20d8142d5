/*
 * Holds the rules of the toolbar's drop-down boxes. Typed text becomes a TBoxEntry that tells the
 * box to run its command with a value, to warn or to do nothing, and the zoom list is made of
 * records with percentage and fit mode packed together. The preview functions choose the text
 * shown beside an open list, adding a hot key where there is one, and StylePreviewLine lays a
 * style's sample out in a throwaway document.
 */
#include "shell/toolbars/ToolbarBoxes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/NumberEditText.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/layout/ParLines.h"
#include "document/paint/LinePainter.h"
#include "document/paint/PaintContext.h"
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "editing/TextQueries.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/SampleLine.h"

namespace {

constexpr TToolbarBoxKind kBoxes[] = {{206100, true, 55, 12},  {209050, true, 110, 12}, {209150, false, 80, 12},
                                      {212100, true, 120, 12}, {212200, true, 48, 12},  {212400, false, 85, 10}};

constexpr const char* kInvalidNumber = "The specified number is invalid.";

// The first argument of FindParamKey: a font's key is looked up by name with a number of 0, a
// size's key by its half-points with an empty name.
constexpr int32_t kFontKeys = 0, kSizeKeys = 1;

AnsiString WithKey(const AnsiString& text, uint32_t key) {
  return key == 0 ? text : text + " (" + THotKeyManager::HotKeyToText(key) + ")";
}

TBoxEntry Warning(const std::string& text) { return {TBoxEntry::Warn, 0, text}; }

TBoxEntry RangeWarning(const std::string& low, const std::string& high) {
  return Warning("The number must be between " + low + " and " + high + ".");
}

}  // namespace

const TToolbarBoxKind* ToolbarBoxKind(int32_t command) {
  for (const TToolbarBoxKind& box : kBoxes)
    if (box.Command == command) return &box;
  return nullptr;
}

std::vector<TZoomBoxItem> ZoomBoxItems(int viewMode) {
  std::vector<TZoomBoxItem> items;
  for (const int32_t percent : {500, 250, 200, 150, 100, 75, 50, 25, 10})
    items.push_back({std::to_string(percent) + "%", ZoomRecord(percent, 0)});
  // A fit mode sits above the low 16 bits of the record: Text Width is ZoomRecord(0, 2), 0x20000,
  // while 100% is plain 100.
  if (viewMode == 0) {
    const char* names[] = {"Page Width", "Text Width", "Whole Pages", "Two Pages"};
    for (int fit = 1; fit <= 4; ++fit) items.push_back({names[fit - 1], ZoomRecord(0, fit)});
  } else if (viewMode == 1) {
    items.push_back({"Text Width", ZoomRecord(0, 2)});
  }
  return items;
}

TBoxEntry ZoomBoxEntry(const WideString& text) {
  WideString number = text;
  while (!number.empty() && (number.back() == u' ' || number.back() == u'%')) number.pop_back();
  const std::optional<int32_t> percent = DecimalTextToInt(number);
  if (!percent) return Warning(kInvalidNumber);
  if (*percent < 10 || *percent > 500) return RangeWarning("10%", "500%");
  // The bare percentage equals ZoomRecord(percent, 0), since 10 to 500 fits in the low 16 bits.
  return {TBoxEntry::Run, *percent, {}};
}

TBoxEntry SizeBoxEntry(const WideString& text, bool formatBrushMode, bool sizeUndefined, char16_t decimalSeparator) {
  // The Format Brush is asked first and so wins when the size is undefined as well; with neither,
  // the empty text goes on to be read as a number.
  if (text.empty()) {
    if (formatBrushMode) return {TBoxEntry::Run, kUndefined, {}};
    if (sizeUndefined) return {};
  }
  const std::optional<int32_t> tenths = DecimalTextToInt(DecimalTextToFixed(text, 1, decimalSeparator));
  if (!tenths) return Warning(kInvalidNumber);
  // A half-point is five tenths: "10.5" gives 105 tenths and 21 half-points, while 10.3 gives
  // 20.6, rounded to 21. The limits of 2 and 2000 apply to the rounded value.
  const long halfPoints = std::lround(*tenths / 5.0);
  if (halfPoints < 2 || halfPoints > 2000) return RangeWarning("1", "1000");
  return {TBoxEntry::Run, static_cast<int32_t>(halfPoints), {}};
}

AnsiString HalfPointsText(int32_t halfPoints) {
  AnsiString text = std::to_string(halfPoints / 2);
  if (halfPoints % 2 != 0) text += ".5";
  return text;
}

WideString FontPreviewText(TDoc* doc, bool formatWithoutSelection, const WideString& fontName) {
  if (!doc) return fontName;
  WideString text;
  if (doc->Edit.HasSelection()) {
    text = GetRangeTextW(*doc, *doc->Edit.Selection.FirstRange(), true);
  } else if (formatWithoutSelection) {
    TDocSpan word;
    GetWordAt(*doc, doc->Edit.Caret, word);
    const TDocPos& caret = doc->Edit.Caret;
    // Both comparisons are strict: for a word of 5 characters at position 4 the caret counts as
    // inside at 5 to 8, not at 4 or 9.
    if (word.Count > 0 && word.Pos.Par == caret.Par && caret.Char > word.Pos.Char && caret.Char < word.Pos.Char + word.Count)
      text = GetRunTextW(*doc, word, true);
  }
  return text.empty() ? fontName : text;
}

AnsiString StylePreviewText(const AnsiString& displayName, uint32_t styleKey) { return WithKey(displayName, styleKey); }

AnsiString FontPreviewName(const AnsiString& fontName, bool symbolFont, bool showHotKeys, const THotKeyManager& keys) {
  if (!showHotKeys || symbolFont) return fontName;
  return WithKey(fontName, keys.FindParamKey(kFontKeys, fontName, 0));
}

AnsiString SizePreviewText(int32_t halfPoints, bool showHotKeys, const THotKeyManager& keys) {
  const AnsiString text = HalfPointsText(halfPoints);
  return showHotKeys ? WithKey(text, keys.FindParamKey(kSizeKeys, AnsiString(), halfPoints)) : text;
}

std::pair<int32_t, int32_t> StylePreviewLine(const TStyle& style, const AnsiString& text, TCanvas* canvas, const TRect& rect,
                                             int32_t textColor) {
  TCharFormat chars;
  style.GetFormats(&chars, nullptr);
  // The colour scheme colours every preview; the style's character style is no look of its own.
  chars[csColor] = textColor;
  chars[csHighlight] = DefaultCharAttrs[csHighlight];
  chars[csCharStyle] = DefaultCharAttrs[csCharStyle];
  // A missing or non-positive size takes the default before the cap, so the limit of 72
  // half-points holds for the default too.
  if (chars[csSize] == kUndefined || chars[csSize] <= 0) chars[csSize] = DefaultCharAttrs[csSize];
  chars[csSize] = std::min(chars[csSize], 72);
  // The line lives in this local document, so it is measured and painted before returning and only
  // numbers are handed out.
  TDoc doc(true);
  doc.InitNew();
  // One line however long the text: the window grows to it, never wraps it.
  TLine* line = LayOutSampleLine(*doc.ParAt(0), chars, text);
  if (!line) return {0, 0};
  const int32_t width = SampleLineWidth(*line), height = line->ViewHeight();
  if (canvas) PaintSampleLine(*line, *canvas, rect);
  return {width, height};
}
