/*
 * Describes the keyboard layouts of the session and converts characters typed under one layout to
 * what the same keys give under another. LoadLayouts fills Layouts with a byte-to-key table per
 * layout, which TranslateChar, IndexOfLang and GetActiveLayout rely on, so it has to run before
 * them. The keyboard system behind it is either passed in or created on first use.
 */
#include "core/KeyboardLayouts.h"

#include <cstdlib>

#include "core/LangManager.h"
#include "platform/CodePage.h"
#include "platform/KeyboardLayouts.h"
#include "platform/Locale.h"

TKeyboardLayouts* KeyboardLayouts = nullptr;

namespace {

// Key tables have one entry per byte, so UTF-8, multi-byte and unknown code pages are replaced by
// 1252.
int CodePageOfLanguage(uint32_t langId) {
  const int codePage = LcidAnsiCodePage(langId);
  return codePage > 0 && codePage != kCodePageUtf8 && !IsMultiByteCodePage(codePage) ? codePage : 1252;
}

// The layout's index goes in the high word and the language in the low one: index 1 with 0x0407
// gives 0x00010407. Two layouts of one language thus keep distinct handles.
uint32_t HandleOf(int systemIndex, uint16_t langId) {
  return (static_cast<uint32_t>(systemIndex) << 16) | langId;
}

}  // namespace

TKeyboardLayouts::TKeyboardLayouts(TKeyboardSystem* system) : FSystem(system) {}
TKeyboardLayouts::~TKeyboardLayouts() = default;

namespace {

// The session's own choice first (the variables xkbcommon itself reads), then the system's, US
// English when neither names one.
std::vector<TXkbLayoutName> ConfiguredLayouts() {
  const char* layouts = std::getenv("XKB_DEFAULT_LAYOUT");
  const char* variants = std::getenv("XKB_DEFAULT_VARIANT");
  std::vector<TXkbLayoutName> names;
  if (layouts && *layouts) names = ParseLayoutLists(layouts, variants ? variants : "");
  if (names.empty()) names = ReadKeyboardConfiguration("/etc/default/keyboard");
  if (names.empty()) names.push_back({"us", ""});
  return names;
}

}  // namespace

TKeyboardSystem& TKeyboardLayouts::System() {
  // A system passed to the constructor takes precedence and is not owned here.
  if (FSystem) return *FSystem;
  if (!FOwnSystem) FOwnSystem = CreateXkbKeyboardSystem(ConfiguredLayouts());
  return *FOwnSystem;
}

// Answers from the configuration alone, without creating a keyboard system. The result is kept, so
// later changes to the configuration are not noticed.
bool TKeyboardLayouts::OnlyTheUsLayout() {
  if (FSystem) return false;
  if (!FOnlyUs) {
    const std::vector<TXkbLayoutName> names = ConfiguredLayouts();
    FOnlyUs = names.size() == 1 && names[0].Layout == "us" && names[0].Variant.empty();
  }
  return *FOnlyUs;
}

char32_t TKeyboardLayouts::ActiveCharOfKey(uint8_t keyCode) {
  TKeyboardSystem& system = System();
  return system.CharForKey(system.ActiveLayout(), {keyCode, false});
}

void TKeyboardLayouts::LoadLayouts() {
  TKeyboardSystem& system = System();
  Layouts.clear();
  const int count = system.LayoutCount();
  const int active = system.ActiveLayout();
  for (int i = 0; i < count; ++i) {
    TKeyboardLayout layout;
    uint16_t langId = XkbLayoutLangId(system.LayoutName(i));
    // A layout without a known language takes that of the user's locale.
    if (langId == 0) langId = static_cast<uint16_t>(UserDefaultLcid());
    layout.SystemIndex = i;
    layout.Hkl = HandleOf(i, langId);
    layout.Name = LangManager().GetLangName(langId);
    layout.CodePage = CodePageOfLanguage(langId);
    const int charset = CodePageCharset(layout.CodePage);
    layout.Charset = charset < 0 ? 0 : charset;
    for (int byte = 0; byte < 256; ++byte) {
      const char raw = static_cast<char>(byte);
      const std::u16string wide = CodePageToWide(layout.CodePage, std::string_view(&raw, 1));
      TKeyboardLayoutKey key;
      // Bytes that decode to no single character, or that no key of this layout types, are marked
      // kNoKey.
      const bool typed = wide.size() == 1 && wide[0] != 0xFFFD && system.KeyForChar(i, wide[0], key);
      layout.KeyTable[byte] = typed ? static_cast<uint16_t>(key.KeyCode | (key.Shift ? kKeyShift : 0)) : kNoKey;
    }
    Layouts.push_back(std::move(layout));
  }
  for (int i = 0; i < count; ++i)
    if (i == active) ActiveIndex = i;
}

int TKeyboardLayouts::IndexOfLang(uint32_t langId) const {
  // Searches from the end, so the last of several layouts with the same language wins; without a
  // match the active index is returned.
  for (int i = static_cast<int>(Layouts.size()) - 1; i >= 0; --i)
    if ((Layouts[i].Hkl & 0xFFFF) == langId) return i;
  return ActiveIndex;
}

// Finds the key and shift state that type ch under one layout, then asks what they give under the
// other: "z" from German to US becomes "y". Whenever a step has no usable result, ch comes back
// unchanged.
uint8_t TKeyboardLayouts::TranslateChar(uint8_t ch, const TKeyboardLayout& from, const TKeyboardLayout& to) const {
  const uint16_t entry = from.KeyTable[ch];
  if (entry == kNoKey) return ch;
  const TKeyboardLayoutKey key{static_cast<uint8_t>(entry & 0xFF), (entry & kKeyShift) != 0};
  TKeyboardSystem& system = const_cast<TKeyboardLayouts*>(this)->System();
  const char32_t produced = system.CharForKey(to.SystemIndex, key);
  if (produced == 0 || produced > 0xFFFF) return ch;
  bool missing = false;
  const std::string bytes = WideToCodePage(to.CodePage, std::u16string(1, static_cast<char16_t>(produced)), '?', &missing);
  if (missing || bytes.size() != 1) return ch;
  const uint8_t result = static_cast<uint8_t>(bytes[0]);
  // Control characters are replaced by a space.
  return result < 32 ? 32 : result;
}

uint32_t TKeyboardLayouts::GetActiveLayout() const {
  // System() may create the keyboard system on first use, which a const method can only do through
  // this cast.
  TKeyboardSystem& system = const_cast<TKeyboardLayouts*>(this)->System();
  // Asks the system each time, as the user may have switched layouts since LoadLayouts;
  // ActiveIndex is not consulted.
  const int active = system.ActiveLayout();
  for (const TKeyboardLayout& layout : Layouts)
    if (layout.SystemIndex == active) return layout.Hkl;
  return Layouts.empty() ? 0 : Layouts.front().Hkl;
}

bool TKeyboardLayouts::ActivateLayout(const TKeyboardLayout& layout) { return System().ActivateLayout(layout.SystemIndex); }
