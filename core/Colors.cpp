/*
 * Resolves the colours of the document window and ruler and gives names to colours. A TColorScheme
 * holds one value per slot, with -1 for undefined, and GetColor replaces undefined slots by fixed
 * or system colours. LoadScheme copies the resolved values into a palette, so a later change of a
 * scheme or a system colour shows up only after SchemeChanged loads them again. TColorManager
 * keeps a palette for the current scheme and builds a second one, for the built-in default, on
 * demand.
 */
#include "core/Colors.h"

#include <algorithm>
#include <cstdio>

#include "core/HexDigits.h"
#include "core/Vocabulary.h"
#include "platform/SystemColors.h"

namespace {

// Default of each slot: a high byte other than 0 marks a fixed colour in the low 24 bits, else
// the value is a system-colour index.
constexpr int32_t Fixed(int r, int g, int b) { return static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(RgbColor(r, g, b))); }

// Indexed by slot, so the order must follow the slot constants. The marker byte from Fixed is
// needed because a plain black would read as system-colour index 0.
constexpr std::array<int32_t, kColorSchemeSlots> kSlotDefaults = {
    SysColor::WindowText,  // Auto Text
    Fixed(168, 205, 241),  // Selection
    SysColor::WindowText,  // Special Symbol
    SysColor::Window,      // Page Background
    Fixed(176, 176, 176),  // Page Margin Border
    SysColor::BtnShadow,   // Interpage Space
    SysColor::WindowText,  // Page Border and Shadow
    SysColor::BtnFace,     // Ruler Background
    SysColor::BtnShadow,   // Ruler Left/Right Margin
    SysColor::Window,      // Ruler Core
    SysColor::WindowText,  // Ruler Text
    SysColor::WindowText,  // Ruler Tab Position
    SysColor::BtnFace,     // Ruler Grayed Tab Position
    Fixed(255, 0, 0),      // Ruler New Tab Position
};

}  // namespace

TColorManager* ColorManager = nullptr;

// GetColorName uses the index of a match here to pick from ColorNames, so both tables must keep
// the same order.
const std::array<int32_t, 40> PaletteColorValues = {
    RgbColor(0, 0, 0),       RgbColor(153, 51, 0),    RgbColor(51, 51, 0),     RgbColor(0, 51, 0),
    RgbColor(0, 51, 102),    RgbColor(0, 0, 128),     RgbColor(51, 51, 153),   RgbColor(51, 51, 51),
    RgbColor(128, 0, 0),     RgbColor(255, 102, 0),   RgbColor(128, 128, 0),   RgbColor(0, 128, 0),
    RgbColor(0, 128, 128),   RgbColor(0, 0, 255),     RgbColor(102, 102, 153), RgbColor(128, 128, 128),
    RgbColor(255, 0, 0),     RgbColor(255, 153, 0),   RgbColor(153, 204, 0),   RgbColor(51, 153, 102),
    RgbColor(51, 204, 204),  RgbColor(51, 102, 255),  RgbColor(128, 0, 128),   RgbColor(153, 153, 153),
    RgbColor(255, 0, 255),   RgbColor(255, 204, 0),   RgbColor(255, 255, 0),   RgbColor(0, 255, 0),
    RgbColor(0, 255, 255),   RgbColor(0, 204, 255),   RgbColor(153, 51, 102),  RgbColor(192, 192, 192),
    RgbColor(255, 153, 204), RgbColor(255, 204, 153), RgbColor(255, 255, 153), RgbColor(204, 255, 204),
    RgbColor(204, 255, 255), RgbColor(153, 204, 255), RgbColor(204, 153, 255), RgbColor(255, 255, 255),
};

// --- TColorScheme ---

TColorScheme::TColorScheme() { Colors.fill(-1); }

// Slots not set here stay at -1, so GetColor still takes them from kSlotDefaults and they can
// follow the system colours.
TColorScheme TColorScheme::BuiltinDefault() {
  TColorScheme scheme;
  scheme.Colors[ceAutoText] = RgbColor(0, 0, 0);
  scheme.Colors[ceSelection] = static_cast<int32_t>(0xFFF1CDA8u);
  scheme.Colors[ceSpecialSymbol] = RgbColor(0, 0, 0);
  scheme.Colors[cePageBackground] = RgbColor(255, 255, 255);
  scheme.Colors[cePageMarginBorder] = RgbColor(176, 176, 176);
  scheme.Colors[ceInterpageSpace] = RgbColor(128, 128, 128);
  scheme.Colors[cePageBorderAndShadow] = RgbColor(0, 0, 0);
  return scheme;
}

int32_t TColorScheme::GetColor(int slot) const {
  const int32_t value = Colors[static_cast<size_t>(slot)];
  // A defined value is returned unchanged, high byte included; only a fixed default has its marker
  // byte removed below.
  if (value != -1) return value;
  const int32_t fallback = kSlotDefaults[static_cast<size_t>(slot)];
  if ((static_cast<uint32_t>(fallback) >> 24) != 0) return fallback & 0xFFFFFF;
  return static_cast<int32_t>(GetSysColor(fallback));
}

AnsiString TColorScheme::SaveToText() const {
  // Undefined slots at the end are left out, but those before the last defined slot must be
  // written to keep positions right. With only slot 1 set to 255 the text is FFFFFFFF000000FF, and
  // a scheme with nothing defined gives empty text.
  int last = kColorSchemeSlots - 1;
  while (last >= 0 && Colors[static_cast<size_t>(last)] == -1) --last;
  AnsiString text;
  static const char kDigits[] = "0123456789ABCDEF";
  for (int slot = 0; slot <= last; ++slot) {
    const uint32_t value = static_cast<uint32_t>(Colors[static_cast<size_t>(slot)]);
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 15];
  }
  return text;
}

void TColorScheme::LoadFromText(const AnsiString& text) {
  Colors.fill(-1);
  // An incomplete last group and groups beyond the last slot are ignored: 20 characters fill two
  // slots. Slots without a group keep the -1 from above, which matches the shortening in
  // SaveToText.
  const size_t count = std::min<size_t>(text.size() / 8, kColorSchemeSlots);
  for (size_t slot = 0; slot < count; ++slot) {
    uint32_t value = 0;
    bool valid = true;
    for (size_t i = 0; i < 8; ++i) {
      const int digit = HexDigitOf(text[slot * 8 + i]);
      if (digit < 0) valid = false;
      value = (value << 4) | static_cast<uint32_t>(digit < 0 ? 0 : digit);
    }
    // A group with a character that is not a digit leaves its slot undefined.
    if (valid) Colors[slot] = static_cast<int32_t>(value);
  }
}

// --- palettes ---

void TPaletteColor::SetColor(int32_t color) {
  FColor = color;
  // Counts every assignment, even one of the same colour, so a changed version does not prove a
  // changed colour.
  ++FVersion;
}

void TColorPalette::LoadScheme(const TColorScheme& scheme) {
  for (int slot = 0; slot < kColorSchemeSlots; ++slot) Colors[static_cast<size_t>(slot)].SetColor(scheme.GetColor(slot));
}

// --- TColorManager ---

TColorManager::TColorManager(const TColorScheme& currentScheme)
    : FCurrentScheme(currentScheme), FSchemePalette(std::make_unique<TColorPalette>()) {
  // The palette is filled before it becomes active. SchemeChanged later refills this same object,
  // so FActivePalette stays valid.
  FSchemePalette->LoadScheme(FCurrentScheme);
  FActivePalette = FSchemePalette.get();
}

TColorManager::~TColorManager() = default;

TColorPalette& TColorManager::GetDefaultPalette() {
  // Built on first use; later calls return the same object, so references to it survive a scheme
  // change.
  if (!FDefaultPalette) {
    FDefaultPalette = std::make_unique<TColorPalette>();
    FDefaultPalette->LoadScheme(TColorScheme::BuiltinDefault());
  }
  return *FDefaultPalette;
}

bool TColorManager::ActiveSchemeDefines(int slot) const {
  // While another palette is active, the current scheme has no say, so the answer is false for
  // every slot. The range check guards the array access below.
  if (FActivePalette != FSchemePalette.get() || slot < 0 || slot >= kColorSchemeSlots) return false;
  return FCurrentScheme.Colors[static_cast<size_t>(slot)] != -1;
}

void TColorManager::SchemeChanged() {
  // Both palettes are reloaded before the follower is told, so that it finds the new colours when
  // it reads them.
  FSchemePalette->LoadScheme(FCurrentScheme);
  // Rebuilt in place: a print job may have the default palette active right now.
  if (FDefaultPalette) FDefaultPalette->LoadScheme(TColorScheme::BuiltinDefault());
  if (FFollower) FFollower->ColorSchemeChanged();
}

AnsiString TColorManager::GetColorName(uint32_t color) {
  if (color == kAutoColor) return "Auto";
  for (size_t i = 0; i < PaletteColorValues.size(); ++i) {
    // The whole value must match, so a colour with a nonzero high byte finds no palette name.
    if (color == static_cast<uint32_t>(PaletteColorValues[i])) return AnsiString(ColorNames[i]);
  }
  char text[40];
  // Red is the lowest byte: 0x000A141E becomes "RGB 30 20 10". The high byte is not shown.
  std::snprintf(text, sizeof text, "RGB %u %u %u", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}
