/*
 * Builds the list of languages the system can name and keeps a short history of those used.
 * LangManager creates the single object on first use and fills it through Init, taking the storage
 * and the spellchecker languages from the registered services. Init reads the history that
 * SaveHistory wrote, and AddToHistory keeps it free of duplicates and within kHistoryMax.
 */
#include "core/LangManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>

#include "core/SettingsStorage.h"
#include "core/Vocabulary.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

// Not owned here. It is read when the manager is created, so it must be registered before the
// first LangManager call.
TLangManagerServices* gLangManagerServices = nullptr;
std::unique_ptr<TLangManager> gLangManager;

constexpr const char* kHistorySection = "LangHistory";

// The number itself is carried in the pointer, which must never be dereferenced; ObjectLcid turns
// it back.
void* LcidObject(uint32_t lcid) { return reinterpret_cast<void*>(static_cast<uintptr_t>(lcid)); }
uint32_t ObjectLcid(void* object) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)); }

AnsiString SystemLanguageName(uint32_t lcid) {
  std::u16string name;
  if (!GetLocaleInfoText(lcid, kLocaleSLanguage, name)) return {};
  return WideToCodePage(kCodePageUtf8, name);
}

AnsiString LanguageEntryName(int index) { return AnsiString(1, static_cast<char>('A' + index)); }

}  // namespace

void SetLangManagerServices(TLangManagerServices* services) { gLangManagerServices = services; }

void TLangManager::Init(TSettingsStorage* storage, const std::vector<uint32_t>& spellcheckerLanguages) {
  Names.Clear();
  std::set<AnsiString> listed;
  for (uint32_t primary = 1; primary <= 97; ++primary) {
    // A language's sublanguages end at the first one without a name, from the second on.
    for (uint32_t sub = 1; sub < 64; ++sub) {
      // The primary language fills the low 10 bits and the sublanguage those above: sub 1 with
      // primary 9 gives 1033.
      const uint32_t lcid = sub * 1024 + primary;
      // The locale library answers an unknown sublanguage with its language's locale: such an
      // identifier is no language of its own (else "Afrikaans" stood in the list 63 times).
      const bool ownLocale = IcuLocaleToLcid(LcidToIcuLocale(lcid)) == lcid;
      const AnsiString name = ownLocale ? SystemLanguageName(lcid) : AnsiString();
      if (name.empty()) {
        if (sub >= 2) break;
        continue;
      }
      // Two identifiers of one locale name (an old and a new code of a country) list it once.
      if (!listed.insert(name).second) continue;
      Names.Add(name, LcidObject(lcid));
    }
  }
  Names.Sort();

  History.clear();
  TSettingsStorage empty;
  TSettingsStorage& settings = storage ? *storage : empty;
  settings.OpenKey(kHistorySection);
  // The default -1 lies outside the range of real counts, which tells a missing history from one
  // saved empty.
  const int32_t count = settings.ReadInteger("Count", 0, kHistoryMax, -1);
  const uint32_t userLanguage = UserDefaultLcid();
  if (count < 0) {
    // The first run: the user's language, followed by those of the usable spellcheckers.
    History.push_back(userLanguage);
    for (uint32_t lang : spellcheckerLanguages)
      if (History.size() < kHistoryMax && std::find(History.begin(), History.end(), lang) == History.end())
        History.push_back(lang);
    return;
  }
  // Read from oldest to newest because AddToHistory inserts at the front: with a count of 3 the
  // order is C, B, A, and A ends up first.
  for (int i = count - 1; i >= 0; --i)
    AddToHistory(static_cast<uint32_t>(
        settings.ReadInteger(LanguageEntryName(i), INT32_MIN, INT32_MAX, static_cast<int32_t>(userLanguage))));
}

AnsiString TLangManager::GetLangName(uint32_t lcid) const {
  if (lcid == 0x80000000u || lcid == 1024) return "<none>";
  for (int i = 0; i < Names.Count(); ++i)
    if (ObjectLcid(Names.Object(i)) == lcid) return Names[i];
  // The ID is printed as a signed number: 0x80000001 appears as -2147483647.
  return "<Another language (ID: " + std::to_string(static_cast<int32_t>(lcid)) + ")>";
}

// Erasing first turns a repeated language into a move to the front: 1, 2, 3 with 3 added becomes
// 3, 1, 2. lcid is passed by value, so an element of History can be handed in.
void TLangManager::AddToHistory(uint32_t lcid) {
  History.erase(std::remove(History.begin(), History.end(), lcid), History.end());
  History.insert(History.begin(), lcid);
  if (History.size() > kHistoryMax) History.resize(kHistoryMax);
}

void TLangManager::SaveHistory(TSettingsStorage& storage) const {
  storage.OpenKey(kHistorySection);
  for (int i = static_cast<int>(History.size()) - 1; i >= 0; --i)
    storage.WriteInteger(LanguageEntryName(i), static_cast<int32_t>(History[i]));
  storage.WriteInteger("Count", static_cast<int32_t>(History.size()));
}

// high is the last index, not a count; -1 stands for an empty list.
int TLangManager::IndexOfCounted(const TLangSpecificFlags* items, int high, int32_t langId) {
  for (int i = 0; i <= high; ++i)
    if (items[i].LangId == langId && items[i].Count > 0) return i;
  return -1;
}

TLangManager& LangManager() {
  if (!gLangManager) {
    // The object is stored before the services are asked, so a LangManager call made from inside
    // them gets this one, still unfilled, instead of starting another.
    gLangManager = std::make_unique<TLangManager>();
    TSettingsStorage* storage = gLangManagerServices ? gLangManagerServices->LoadStorage() : nullptr;
    gLangManager->Init(storage, gLangManagerServices ? gLangManagerServices->UsableSpellcheckerLanguages() : std::vector<uint32_t>{});
  }
  return *gLangManager;
}

// References obtained from LangManager dangle after this; a later call builds a new object.
void FreeLangManager() { gLangManager.reset(); }
