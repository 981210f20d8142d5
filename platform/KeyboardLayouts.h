#pragma once
// Installed keyboard layouts on xkbcommon: which layouts the user has, which character each key
// gives in a layout (with and without Shift), and which key gives a character.
//
// Linux has no system call that lists a session's layouts for every desktop. The list comes from
// X11's XKB names where a caller has them, else from the system's keyboard configuration
// ("/etc/default/keyboard"), or from a setting. Switching the active layout is left to the
// desktop: ActivateLayout answers false where the desktop does not let a program do it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One layout as XKB names it: "us", "de" with variant "nodeadkeys", "ru" ...
struct TXkbLayoutName {
  std::string Layout;
  std::string Variant;
};

// The Windows language id that a layout is for (1033 for "us", 1049 for "ru" ...); 0 when unknown.
uint16_t XkbLayoutLangId(const TXkbLayoutName& name);

// The layouts of XKBLAYOUT and XKBVARIANT (comma-separated lists) of a keyboard configuration
// file in the form of "/etc/default/keyboard"; empty when the file cannot be read or names none.
std::vector<TXkbLayoutName> ReadKeyboardConfiguration(const std::filesystem::path& file);
// The same lists given as texts ("us,ru" and ",").
std::vector<TXkbLayoutName> ParseLayoutLists(const std::string& layouts, const std::string& variants);

// A key of a layout: the XKB key code and whether Shift is held.
struct TKeyboardLayoutKey {
  uint8_t KeyCode = 0;
  bool Shift = false;
};

class TKeyboardSystem {
public:
  virtual ~TKeyboardSystem() = default;
  virtual int LayoutCount() = 0;
  virtual TXkbLayoutName LayoutName(int layout) = 0;
  // The layout that is active now; 0 when nothing tells.
  virtual int ActiveLayout() = 0;
  // The first key (by key code, unshifted before shifted) that gives ch; false when none does.
  virtual bool KeyForChar(int layout, char32_t ch, TKeyboardLayoutKey& key) = 0;
  // The character the key gives; 0 when it gives none.
  virtual char32_t CharForKey(int layout, TKeyboardLayoutKey key) = 0;
  virtual bool ActivateLayout(int layout) = 0;
};

// Layouts compiled by xkbcommon from the system's XKB data. Layouts that cannot be compiled are
// left out of the list.
std::unique_ptr<TKeyboardSystem> CreateXkbKeyboardSystem(const std::vector<TXkbLayoutName>& layouts);
