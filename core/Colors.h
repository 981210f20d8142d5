#pragma once
// Colour schemes of the editor's own surfaces (page, margins, selection, rulers ...), the
// palettes that painting reads, and the display names of colours.
//
// A scheme keeps only the colours the user set (-1 elsewhere); an undefined element falls back to
// a fixed colour or a system colour, so it follows the desktop theme. Colours are Windows colours
// (0x00BBGGRR); painting reads the low 24 bits.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Types.h"

inline constexpr int kColorSchemeSlots = 14;

// The elements of a scheme, in slot order.
enum TColorElement : int {
  ceAutoText = 0,
  ceSelection,
  ceSpecialSymbol,
  cePageBackground,
  cePageMarginBorder,
  ceInterpageSpace,
  cePageBorderAndShadow,
  ceRulerBackground,
  ceRulerMargin,
  ceRulerCore,
  ceRulerText,
  ceRulerTabPosition,
  ceRulerGrayedTabPosition,
  ceRulerNewTabPosition,
};

constexpr int32_t RgbColor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class TColorScheme {
public:
  AnsiString Name;
  std::array<int32_t, kColorSchemeSlots> Colors;  // -1 = not defined by this scheme

  TColorScheme();  // every colour undefined
  // The built-in scheme behind the default palette (used while printing).
  static TColorScheme BuiltinDefault();

  // Copies the colours, not the name.
  void Assign(const TColorScheme& other) { Colors = other.Colors; }
  // The slot's colour, or its default (fixed or system colour) when undefined.
  int32_t GetColor(int slot) const;

  // Text form of the stored settings: 8 upper-case hex digits per slot up to the last defined
  // one ("FFFFFFFF" for an undefined slot before it); empty when none is defined.
  AnsiString SaveToText() const;
  // Reads whole 8-digit groups (either case), at most 14; a trailing partial group is ignored.
  void LoadFromText(const AnsiString& text);
};

// A palette entry. Drawing code keeps its own brush or pen per entry and remakes it when the
// entry's Version changes, so a brush is made once per colour change.
class TPaletteColor {
public:
  int32_t GetColor() const { return FColor; }
  void SetColor(int32_t color);
  uint32_t Version() const { return FVersion; }

private:
  int32_t FColor = 0;
  uint32_t FVersion = 0;
};

class TColorPalette {
public:
  std::array<TPaletteColor, kColorSchemeSlots> Colors;

  void LoadScheme(const TColorScheme& scheme);
  int32_t operator[](int slot) const { return Colors[static_cast<size_t>(slot)].GetColor(); }
};

// What follows the scheme the manager paints with: the document windows, repainted at each change.
class IColorSchemeFollower {
public:
  virtual void ColorSchemeChanged() = 0;

protected:
  ~IColorSchemeFollower() = default;
};

class TColorManager {
public:
  // The current scheme belongs to the option store, which outlives the manager; the manager only
  // reads it.
  explicit TColorManager(const TColorScheme& currentScheme);
  ~TColorManager();

  // Told by SchemeChanged, to have every document window repainted: the documents register at
  // start-up and withdraw (nullptr) before they go. With no document windows there is nothing to
  // repaint, and a change only reloads the palettes.
  void SetFollower(IColorSchemeFollower* follower) { FFollower = follower; }

  TColorPalette& GetDefaultPalette();
  TColorPalette& SchemePalette() { return *FSchemePalette; }
  // The palette every paint reads.
  TColorPalette& ActivePalette() { return *FActivePalette; }
  bool HasDefaultPalette() const { return FDefaultPalette != nullptr; }

  void UseSchemePalette() { FActivePalette = FSchemePalette.get(); }
  // Printing paints with the built-in colours so paper does not depend on the screen scheme.
  void UseDefaultPalette() { FActivePalette = &GetDefaultPalette(); }

  // Reloads the scheme palette, rebuilds the default palette and updates the document windows;
  // also run when the system colours change, which undefined elements follow.
  void SchemeChanged();

  // The active palette is the screen scheme's and the scheme sets this element itself (it is not
  // left to its fallback colour).
  bool ActiveSchemeDefines(int slot) const;

  static bool SameSchemeColors(const TColorScheme& a, const TColorScheme& b) { return a.Colors == b.Colors; }
  // "Auto", the name of one of the 40 palette colours, or "RGB r g b".
  static AnsiString GetColorName(uint32_t color);

private:
  const TColorScheme& FCurrentScheme;
  std::unique_ptr<TColorPalette> FDefaultPalette;
  std::unique_ptr<TColorPalette> FSchemePalette;
  TColorPalette* FActivePalette;
  IColorSchemeFollower* FFollower = nullptr;
};

// The 40 colours of the colour pickers, in their order (names in ColorNames of the vocabulary).
extern const std::array<int32_t, 40> PaletteColorValues;

// The process-wide colour manager: made and freed with the other global managers; nullptr
// outside that time.
extern TColorManager* ColorManager;
