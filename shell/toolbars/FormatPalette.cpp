/*
 * Keeps the palette's formats as the styles of a hidden document, so loading, saving and drawing
 * them reuse the document code. The text comes from the settings or the built-in resource, and
 * Customised decides whether SaveToSettings writes the formats out. Style 0 is the base, and the
 * editing and matching methods work from 1 up. Applying an item puts its formats into the copied
 * formats, then either runs commands on the selection or leaves them for the Format Brush. The one
 * program-wide palette is built on the first call of FormatPalette.
 */
#include "shell/toolbars/FormatPalette.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "core/FormatSlots.h"
#include "core/LangCompare.h"
#include "core/Memory.h"
#include "core/Resources.h"
#include "core/RichMessage.h"
#include "core/SettingsStorage.h"
#include "core/FontManager.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/ParLines.h"
#include "document/paint/LinePainter.h"
#include "document/paint/PaintContext.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Region.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/SampleLine.h"
#include "document/ParFormat.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "editing/AttributeQueries.h"
#include "editing/UndoHistory.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/documents/HiddenDocuments.h"

namespace {

constexpr const char* kPaletteValue = "FormatPalette";

std::unique_ptr<TFormatPalette> gPalette;
TSettingsStorage* gPaletteStorage = nullptr;

// The style manager keeps its default styles out while the palette's own document loads.
class TStylesSuspended {
public:
  // The earlier value is put back at the end, so a load inside a wider suspension does not end it.
  TStylesSuspended() : FWas(StyleManager && StyleManager->Suspended) {
    if (StyleManager) StyleManager->Suspended = true;
  }
  ~TStylesSuspended() {
    if (StyleManager) StyleManager->Suspended = FWas;
  }

private:
  bool FWas;
};

}  // namespace

TFormatPalette::TFormatPalette() { LoadDefault(); }

TFormatPalette::~TFormatPalette() = default;

// Leaves a document in place whatever the text holds: text that cannot be read, or that brings no
// styles, is replaced by a new document, and false tells the caller.
bool TFormatPalette::LoadFromText(const std::string& text) {
  FDoc = std::make_unique<TDoc>(true);
  bool loaded = false;
  if (!text.empty()) {
    TStylesSuspended suspended;
    loaded = LoadHiddenDocument(*FDoc, text, "FormatPalette.rtf") && FDoc->Styles().Count() > 0;
  }
  if (!loaded) {
    FDoc = std::make_unique<TDoc>(true);
    FDoc->InitNew();
  }
  return loaded;
}

void TFormatPalette::LoadDefault() {
  const std::optional<TResourceData> resource = FindResourceData("FMTPALETTE", "FMTPALETTE");
  if (!resource) throw std::runtime_error("the built-in format palette (resource FMTPALETTE) is missing");
  LoadFromText(std::string(reinterpret_cast<const char*>(resource->Data), resource->Size));
  Customised = false;
}

void TFormatPalette::LoadFromSettings(TSettingsStorage& storage) {
  const AnsiString keyPath = storage.KeyPrefix;
  // The storage is the caller's, so its key prefix is borrowed for one read and then put back.
  storage.KeyPrefix = kSettingsKeyPrefix;
  const AnsiString text = storage.ReadLongString(kPaletteValue, AnsiString());
  storage.KeyPrefix = keyPath;
  if (text.empty() || !LoadFromText(text)) {
    LoadDefault();
    return;
  }
  Customised = true;
}

std::string TFormatPalette::SaveToText() {
  TMemory out;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Format = kFormatRtf;
  GetMainTextRange(*FDoc, options.Range);
  TSaveServices services;
  if (WriteDocument(*FDoc, options, services) != srSaved) return {};
  return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
}

void TFormatPalette::SaveToSettings(TSettingsStorage& storage) {
  const AnsiString keyPath = storage.KeyPrefix;
  storage.KeyPrefix = kSettingsKeyPrefix;
  // A palette still as built in is stored as empty text, which LoadFromSettings answers with the
  // built-in set.
  storage.WriteLongString(kPaletteValue, Customised ? SaveToText() : AnsiString());
  storage.KeyPrefix = keyPath;
}

int32_t TFormatPalette::Count() const { return FDoc->Styles().Count(); }

TStyle& TFormatPalette::Format(int32_t index) const {
  TStyle* style = FDoc->Styles().At(index);
  if (!style) throw std::out_of_range("no format of that number in the format palette");
  return *style;
}

const AnsiString& TFormatPalette::Name(int32_t index) const { return Format(index).DisplayName; }

bool TFormatPalette::ItemMatchesCopiedFormats(int32_t index) const {
  const TCopiedCharFormat& copied = CopiedCharFormat();
  const TStyle* style = FDoc->Styles().At(index);
  if (!style || !copied.Present) return false;
  // Slots are compared bit for bit, so an unset slot matches only another unset one.
  if (std::memcmp(copied.Attrs.Slots, style->CharFormat.Slots, sizeof copied.Attrs.Slots) != 0) return false;
  // Both sides without the slots that tie a paragraph to its place (style, outline level, list,
  // list level, cell), which copying a paragraph format leaves out: an item with an outline level
  // or a list still matches what it put on the clipboard.
  int32_t par[kParaFormatSlotCount];
  int32_t copiedPar[kParaFormatSlotCount];
  std::copy(std::begin(style->ParFormat.Slots), std::end(style->ParFormat.Slots), par);
  std::copy(std::begin(CopiedParaFormat.Slots), std::end(CopiedParaFormat.Slots), copiedPar);
  for (const int slot : {psStyle, psOutlineLevel, psList, psListLevel, psInTable}) par[slot] = copiedPar[slot] = kUndefined;
  return std::memcmp(par, copiedPar, sizeof par) == 0;
}

int32_t TFormatPalette::IndexOfMatchingItem() const {
  for (int32_t i = 1; i < Count(); ++i)
    if (ItemMatchesCopiedFormats(i)) return i;
  return -1;
}

AnsiString TFormatPalette::GetMatchingFormatName() const {
  const int32_t index = IndexOfMatchingItem();
  return index < 0 ? AnsiString() : Name(index);
}

int32_t TFormatPalette::IndexOfHotKey(uint32_t key) const {
  if (key == 0) return -1;
  const int32_t index = FDoc->Styles().IndexOfHotKey(key);
  return index >= 1 ? index : -1;
}

int32_t TFormatPalette::AddFormat(const TCharFormat* format) {
  TStyleList& styles = FDoc->Styles();
  AnsiString name;
  // Takes the first free number, so gaps are filled: with Format 1 and Format 3 present the new
  // one is Format 2.
  for (int n = 1;; ++n) {
    name = "Format " + std::to_string(n);
    if (styles.IndexOfName(name) < 0) break;
  }
  TStyle& style = *styles.AddNew();
  style.Name = name;
  style.DisplayName = name;
  if (format) style.CharFormat = *format;
  Customised = true;
  return style.Index();
}

void TFormatPalette::DeleteFormat(int32_t index) {
  if (index < 1 || index >= Count()) return;
  FDoc->Styles().DeleteStyle(index);
  Customised = true;
}

// Builds a reordered copy of the style list and swaps it in, because styles refer to each other by
// number and those references must move too. Numbers outside 1 to count - 1 are refused, and a
// move onto itself succeeds without marking the palette customised.
bool TFormatPalette::MoveFormat(int32_t index, int32_t target) {
  const int32_t count = Count();
  if (index < 1 || index >= count || target < 1 || target >= count) return false;
  if (index == target) return true;
  std::vector<int32_t> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // Moving 1 to 3 among five: 0 1 2 3 4 becomes 0 2 3 4, then 0 2 3 1 4, so target is the format's
  // final place. newIndex is the inverse: old 1 maps to 3, old 2 to 1, old 3 to 2.
  order.erase(order.begin() + index);
  order.insert(order.begin() + target, index);
  std::vector<int32_t> newIndex(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) newIndex[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
  TStyleList& styles = FDoc->Styles();
  TStyleList moved(FDoc.get());
  for (const int32_t old : order) {
    TStyle& style = *moved.Add(std::make_unique<TStyle>(&moved, *styles[old]));
    // The copies still hold the old numbers. A reference that names no style in the old list is
    // left as it is.
    if (styles.IsValidIndex(style.BasedOn)) style.BasedOn = newIndex[static_cast<size_t>(style.BasedOn)];
    if (styles.IsValidIndex(style.NextStyle)) style.NextStyle = newIndex[static_cast<size_t>(style.NextStyle)];
  }
  for (int32_t i = 0; i < count; ++i) moved[i]->ParFormat[psStyle] = i;
  styles.Swap(moved);
  Customised = true;
  return true;
}

// Returns the message to show, empty when the name may be taken. editedIndex is left out of the
// comparison so that a format can keep its name; -1 compares with every format from 1 up.
std::string TFormatPalette::NameRefusal(const AnsiString& name, int32_t editedIndex) const {
  if (name.empty()) return "Format name cannot be blank.";
  if (name.size() > kMaxFormatNameLength)
    return "Format name cannot be longer than " + std::to_string(kMaxFormatNameLength) + " characters.";
  for (int32_t i = 1; i < Count(); ++i)
    if (i != editedIndex && LangCompareText(Name(i), name) == 0)
      return "The Format Palette already includes a format with the \"" + RichLiteral(name) +
             "\" name.\rPlease choose another name.";
  return {};
}

// Returns the width the entry needs, text plus 10, and with a null canvas stops there, so a caller
// can measure first and draw later through the same layout.
int32_t TFormatPalette::DrawFormat(int32_t index, TCanvas* canvas, const TDrawing& how, const TRect& rect) {
  const TStyle& style = Format(index);
  AnsiString text = style.DisplayName;
  if (how.ShowHotKey && style.HotKey != 0) text += " (" + THotKeyManager::HotKeyToText(style.HotKey) + ")";
  // The look: the document defaults in the default font at 11 points, then the format's own slots.
  TCharFormat chars = DefaultCharAttrs;
  const int32_t defaultFont = FontManager ? FontManager->DefaultFont() : chars[csFont];
  if (defaultFont >= 0) chars[csFont] = defaultFont;
  // Sizes are in half points: 22 is 11 points, and the clamp below keeps the name between 4 and 14
  // points.
  chars[csSize] = 22;
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (style.CharFormat[slot] != kUndefined) chars[slot] = style.CharFormat[slot];
  // A name in a symbol font (asked for with the symbol charset, or a face that turned out to be
  // one) could not be read.
  if (FontManager && defaultFont >= 0 && chars[csFont] >= 0 && chars[csFont] < FontManager->FontCount() &&
      (FontManager->Font(chars[csFont]).Charset == 2 || FontManager->CharsetOf(chars[csFont]) == 2))
    chars[csFont] = defaultFont;
  chars[csSize] = std::clamp(chars[csSize], 8, 28);

  if (FDoc->ParCount() == 0) FDoc->InitNew();
  // One line however long the name: the entry is clipped, never wrapped.
  TLine* line = LayOutSampleLine(*FDoc->ParAt(0), chars, text);
  if (!line) return 10;
  const int32_t width = SampleLineWidth(*line) + 10;
  if (!canvas) return width;

  canvas->FillRect(rect, how.Background);
  PaintSampleLine(*line, *canvas, rect);
  const auto frame = [canvas, &rect](int32_t inset, uint32_t color) {
    const TRect r{rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
    if (r.Right - r.Left < 2 || r.Bottom - r.Top < 2) return;
    canvas->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
    canvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
    canvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
    canvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
  };
  frame(1, how.Frame);
  // Later frames paint over earlier ones. The three rings at insets 0 to 2 cover the plain frame
  // at 1; the last frame then repaints ring 0 with the background when unselected, leaving two
  // rings, or draws the selection at how.Inset.
  if (how.Matching)
    for (int32_t inset = 0; inset < 3; ++inset) frame(inset, 0x0000FF);
  frame(how.Selected ? how.Inset : 0, how.Selected ? 0xFF0000 : how.Background);
  return width;
}

void TFormatPalette::LoadIntoCopiedFormats(int32_t index) const {
  const TStyle& style = Format(index);
  CopiedCharFormat().Attrs = style.CharFormat;
  // Without this flag ItemMatchesCopiedFormats would find no match for the item just loaded.
  CopiedCharFormat().Present = true;
  CopyParaFormat(style.ParFormat.Slots, style.DisplayName);
}

TFormatPalette& FormatPalette() {
  if (!gPalette) {
    gPalette = std::make_unique<TFormatPalette>();
    // The storage is looked at only on creation, so SetFormatPaletteStorage has to come before the
    // first call to affect this palette.
    if (gPaletteStorage) gPalette->LoadFromSettings(*gPaletteStorage);
  }
  return *gPalette;
}

bool FormatPaletteExists() { return gPalette != nullptr; }

// Nothing is saved here, and references from FormatPalette end with it; the next call builds a new
// palette.
void FreeFormatPalette() { gPalette.reset(); }

void SetFormatPaletteStorage(TSettingsStorage* storage) { gPaletteStorage = storage; }

void ApplyFormatPaletteItem(TFormatPalette& palette, int32_t index, IFormatPaletteHost& host) {
  if (index < 1 || index >= palette.Count()) return;
  TDoc* doc = host.ActiveDoc();
  if (doc && doc->Edit.HasSelection() && !host.FormatBrushOn()) {
    palette.LoadIntoCopiedFormats(index);
    // With LastDoneIndex at 4, first is 5. If 12040 records operation 5 and 9040 records 6, both
    // are linked; if either records nothing, there is no pair to link.
    const int32_t first = doc->Edit.LastDoneIndex + 1;
    host.ExecuteCommand(12040);
    const int32_t afterFont = doc->Edit.LastDoneIndex;
    host.ExecuteCommand(9040);
    // Both steps recorded: one Undo takes them back together.
    if (afterFont >= first && doc->Edit.LastDoneIndex > afterFont) LinkOperationsFrom(*doc, first);
  } else {
    if (!host.FormatBrushOn()) host.ExecuteCommand(702);
    // Loaded after 702, so the item's formats are the ones left in the copied formats.
    palette.LoadIntoCopiedFormats(index);
  }
  host.AfterApply();
}
