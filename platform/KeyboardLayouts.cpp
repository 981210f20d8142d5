/*
 * Turns layout names into tables of the character each key gives, and answers lookups in both
 * directions from those tables. Names come from comma-separated layout and variant lists, either
 * passed in or read from a configuration file, and are paired by position. Each pair is compiled
 * once through xkbcommon when the keyboard object is built; afterwards only the finished tables
 * are used, and the library's objects are already released. A separate table maps layout codes to
 * Windows language ids.
 */
#include "platform/KeyboardLayouts.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

namespace {

struct TLangOfLayout {
  const char* Layout;
  uint16_t LangId;
};

// XKB layout codes and the Windows language ids of the layouts Windows offers for them.
constexpr TLangOfLayout kLayoutLanguages[] = {
    {"al", 1052},  {"am", 1067},  {"ara", 1025}, {"at", 3079},  {"az", 1068},  {"ba", 5146},
    {"bd", 1093},  {"be", 2067},  {"bg", 1026},  {"br", 1046},  {"by", 1059},  {"ca", 3084},
    {"ch", 2055},  {"cn", 2052},  {"cz", 1029},  {"de", 1031},  {"dk", 1030},  {"ee", 1061},
    {"es", 3082},  {"fi", 1035},  {"fo", 1080},  {"fr", 1036},  {"gb", 2057},  {"ge", 1079},
    {"gr", 1032},  {"hr", 1050},  {"hu", 1038},  {"ie", 6153},  {"il", 1037},  {"in", 1081},
    {"iq", 2049},  {"ir", 1065},  {"is", 1039},  {"it", 1040},  {"jp", 1041},  {"ke", 1089},
    {"kg", 1088},  {"kr", 1042},  {"kz", 1087},  {"la", 1108},  {"latam", 2058}, {"lk", 1115},
    {"lt", 1063},  {"lv", 1062},  {"ma", 6145},  {"me", 11290}, {"mk", 1071},  {"mn", 1104},
    {"mt", 1082},  {"my", 1086},  {"nl", 1043},  {"no", 1044},  {"np", 1121},  {"ph", 1124},
    {"pk", 1056},  {"pl", 1045},  {"pt", 2070},  {"ro", 1048},  {"rs", 3098},  {"ru", 1049},
    {"se", 1053},  {"si", 1060},  {"sk", 1051},  {"sy", 10241}, {"th", 1054},  {"tj", 1064},
    {"tm", 1090},  {"tr", 1055},  {"tw", 1028},  {"ua", 1058},  {"us", 1033},  {"uz", 1091},
    {"vn", 1066},  {"za", 7177},
};

// Empty parts are kept, since layouts and variants are matched by position: "," gives two empty
// parts, and an empty text gives one.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Trailing blanks and a carriage return go first, as they would hide the closing quote. Only one
// pair of matching quotes is then removed.
std::string Unquote(std::string value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\t')) value.pop_back();
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

// An empty text passes, which is right for a variant; the constructor therefore tests separately
// for an empty layout.
bool SafeName(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// These three deleters let unique_ptr give back xkbcommon's reference-counted objects on every way
// out of a function.
struct TKeymapDeleter {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct TStateDeleter {
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
struct TContextDeleter {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};

// One compiled layout: the character of every key, without and with Shift.
struct TCompiledLayout {
  TXkbLayoutName Name;
  // Keyed by key code, then Shift. KeyForChar relies on this order to meet the lowest key code
  // first. Keys that give no character have no entry.
  std::map<std::pair<uint8_t, bool>, char32_t> Chars;
};

class TXkbKeyboard : public TKeyboardSystem {
public:
  explicit TXkbKeyboard(const std::vector<TXkbLayoutName>& layouts) {
    // The flag keeps the XKB_DEFAULT_* environment variables from supplying names, so the result
    // depends on the given list alone.
    std::unique_ptr<xkb_context, TContextDeleter> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) return;
    for (const TXkbLayoutName& name : layouts) {
      // Names go into the XKB rules; anything but a plain identifier is refused.
      if (name.Layout.empty() || !SafeName(name.Layout) || !SafeName(name.Variant)) continue;
      xkb_rule_names rules{"evdev", "pc105", name.Layout.c_str(), name.Variant.c_str(), ""};
      std::unique_ptr<xkb_keymap, TKeymapDeleter> keymap(
          xkb_keymap_new_from_names(context.get(), &rules, XKB_KEYMAP_COMPILE_NO_FLAGS));
      if (!keymap) continue;
      // Indexes count the layouts that compiled, not those asked for: if the second of three
      // fails, the third gets index 1. Callers should match by LayoutName rather than by their own
      // list's position.
      FLayouts.push_back(Compile(name, keymap.get()));
    }
  }

  int LayoutCount() override { return static_cast<int>(FLayouts.size()); }
  TXkbLayoutName LayoutName(int layout) override { return Valid(layout) ? FLayouts[layout].Name : TXkbLayoutName{}; }
  int ActiveLayout() override { return 0; }

  bool KeyForChar(int layout, char32_t ch, TKeyboardLayoutKey& key) override {
    if (!Valid(layout) || ch == 0) return false;
    // The whole table is searched without Shift before any shifted key is considered, so a
    // character available both ways, such as the space, is found unshifted. key is left untouched
    // when nothing matches.
    for (bool shift : {false, true})
      for (const auto& [where, produced] : FLayouts[layout].Chars)
        if (where.second == shift && produced == ch) {
          key = {where.first, shift};
          return true;
        }
    return false;
  }

  char32_t CharForKey(int layout, TKeyboardLayoutKey key) override {
    if (!Valid(layout)) return 0;
    const auto found = FLayouts[layout].Chars.find({key.KeyCode, key.Shift});
    return found == FLayouts[layout].Chars.end() ? 0 : found->second;
  }

  bool ActivateLayout(int) override { return false; }

private:
  std::vector<TCompiledLayout> FLayouts;

  bool Valid(int layout) const { return layout >= 0 && layout < static_cast<int>(FLayouts.size()); }

  static TCompiledLayout Compile(const TXkbLayoutName& name, xkb_keymap* keymap) {
    TCompiledLayout compiled{name, {}};
    std::unique_ptr<xkb_state, TStateDeleter> state(xkb_state_new(keymap));
    // Without a state the layout still counts and keeps its name, but none of its keys gives a
    // character.
    if (!state) return compiled;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    // The library gives the modifier's index while the state wants a bit mask: index 0 becomes
    // mask 1. A keymap without Shift gets mask 0, so both passes then record the same characters.
    const xkb_mod_mask_t shiftMask = shiftIndex == XKB_MOD_INVALID ? 0 : (1u << shiftIndex);
    // XKB key codes are the Linux ones plus 8, so real keys start at 8. The upper bound of 255
    // keeps every code within the uint8_t of the table's key.
    const xkb_keycode_t first = std::max<xkb_keycode_t>(xkb_keymap_min_keycode(keymap), 8);
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
    for (bool shift : {false, true}) {
      // Sets the held modifiers outright, with none latched or locked, and selects the keymap's
      // first group, the one built from the single layout named in the rules.
      xkb_state_update_mask(state.get(), shift ? shiftMask : 0, 0, 0, 0, 0, 0);
      for (xkb_keycode_t code = first; code <= last; ++code) {
        const char32_t ch = xkb_state_key_get_utf32(state.get(), code);
        // Control characters such as those of Return and Tab are stored too; dead keys yield 0 and
        // are left out.
        if (ch != 0) compiled.Chars[{static_cast<uint8_t>(code), shift}] = ch;
      }
    }
    return compiled;
  }
};

}  // namespace

// Only the layout code counts, not the variant: "de" with "nodeadkeys" gives 1031, as plain "de"
// does.
uint16_t XkbLayoutLangId(const TXkbLayoutName& name) {
  for (const auto& entry : kLayoutLanguages)
    if (name.Layout == entry.Layout) return entry.LangId;
  return 0;
}

std::vector<TXkbLayoutName> ParseLayoutLists(const std::string& layouts, const std::string& variants) {
  std::vector<TXkbLayoutName> result;
  if (layouts.empty()) return result;
  const std::vector<std::string> names = SplitCommas(layouts);
  const std::vector<std::string> kinds = SplitCommas(variants);
  for (size_t i = 0; i < names.size(); ++i) {
    // An empty name is dropped together with its variant, while later pairs keep their match:
    // "us,,ru" with ",,phonetic" gives "us" and "ru" with "phonetic". Variants missing at the end
    // of the list count as empty.
    if (names[i].empty()) continue;
    result.push_back({names[i], i < kinds.size() ? kinds[i] : std::string()});
  }
  return result;
}

std::vector<TXkbLayoutName> ReadKeyboardConfiguration(const std::filesystem::path& file) {
  std::ifstream stream(file);
  std::string line, layouts, variants;
  // The text before "=" must match exactly, so a line commented out with "#" is passed over. When
  // a key occurs twice the later line wins. The lists are joined only after the loop, so their
  // order in the file does not matter.
  while (std::getline(stream, line)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    if (key == "XKBLAYOUT") layouts = Unquote(line.substr(equals + 1));
    if (key == "XKBVARIANT") variants = Unquote(line.substr(equals + 1));
  }
  return ParseLayoutLists(layouts, variants);
}

std::unique_ptr<TKeyboardSystem> CreateXkbKeyboardSystem(const std::vector<TXkbLayoutName>& layouts) {
  return std::make_unique<TXkbKeyboard>(layouts);
}
