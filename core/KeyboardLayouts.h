#pragma once
// The installed keyboard layouts, so that text typed with the wrong layout can be turned into
// what the same keys give in another layout.
//
// Characters are bytes in the code page of the layout's language: a key table maps each byte of
// that page to the key that types it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Types.h"

class TKeyboardSystem;

struct TKeyboardLayout {
  uint32_t Hkl = 0;  // the low 16 bits are the layout's language id
  AnsiString Name;   // the language's display name
  // Per byte 0-255: the key code in the low byte, 0x100 when Shift is held; 0xFFFF: no key.
  std::array<uint16_t, 256> KeyTable{};
  int32_t Charset = 0;     // the font charset of the language
  int32_t CodePage = 1252; // the page the key table's bytes are in
  int SystemIndex = 0;     // the layout's number in the keyboard system
};

inline constexpr uint16_t kNoKey = 0xFFFF;
inline constexpr uint16_t kKeyShift = 0x100;

class TKeyboardLayouts {
public:
  // system: where layouts come from; nullptr means xkbcommon with the layouts of the system's
  // keyboard configuration (US English when it names none), made when first loaded.
  explicit TKeyboardLayouts(TKeyboardSystem* system = nullptr);
  ~TKeyboardLayouts();
  TKeyboardLayouts(const TKeyboardLayouts&) = delete;
  TKeyboardLayouts& operator=(const TKeyboardLayouts&) = delete;

  std::vector<TKeyboardLayout> Layouts;
  int ActiveIndex = 0;

  // Rebuilds Layouts in the system's order; ActiveIndex becomes the last layout whose handle is
  // the active one (it stays as it was when none is).
  void LoadLayouts();
  // The last layout for a language id, ActiveIndex when there is none.
  int IndexOfLang(uint32_t langId) const;
  // The character that the key typing ch in from types in to; ch when from has no key for it or
  // to's key gives nothing (or nothing its code page holds); a control character becomes a blank.
  uint8_t TranslateChar(uint8_t ch, const TKeyboardLayout& from, const TKeyboardLayout& to) const;
  // The handle of the layout active now.
  uint32_t GetActiveLayout() const;
  // Asks the desktop to make a layout active; false where it does not allow that.
  bool ActivateLayout(const TKeyboardLayout& layout);
  // The character the system's active layout gives an unshifted XKB key code; 0 for none.
  char32_t ActiveCharOfKey(uint8_t keyCode);
  // True when the layouts are the system's and they are the US layout alone: what its keys give is
  // known without compiling it.
  bool OnlyTheUsLayout();

private:
  TKeyboardSystem* FSystem;
  std::unique_ptr<TKeyboardSystem> FOwnSystem;
  std::optional<bool> FOnlyUs;
  TKeyboardSystem& System();
};

// The process-wide keyboard layouts, made empty with the other global objects; their owner loads
// them before use.
extern TKeyboardLayouts* KeyboardLayouts;
