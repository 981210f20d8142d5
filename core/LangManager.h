#pragma once
// The languages the user picks from: every language the system knows, by display name, and the
// recently used ones, kept with the settings in section "LangHistory" ("Count" and one value per
// entry, "A" the most recent).
#include <cstdint>
#include <vector>

#include "core/StringList.h"
#include "core/Types.h"

class TSettingsStorage;
struct TLangSpecificFlags;

// What the language list needs of the option store and of the spellcheck manager; the shell
// registers an implementation. Without one the history starts from the user's language alone.
class TLangManagerServices {
public:
  virtual ~TLangManagerServices() = default;
  // The storage settings are loaded from; nullptr for none.
  virtual TSettingsStorage* LoadStorage() = 0;
  // The languages of the installed spellcheckers, in the order found, for those whose settings
  // load (loading them when not loaded yet).
  virtual std::vector<uint32_t> UsableSpellcheckerLanguages() = 0;
};
void SetLangManagerServices(TLangManagerServices* services);

class TLangManager {
public:
  static constexpr int kHistoryMax = 8;

  // Display names (UTF-8), each with its LCID as the object, sorted by name.
  TStringList Names;
  // Recently used LCIDs, most recent first.
  std::vector<uint32_t> History;

  // Fills Names from the system's languages and History from storage (nullptr: none).
  void Init(TSettingsStorage* storage, const std::vector<uint32_t>& spellcheckerLanguages);

  // "<none>" for no language (0x80000000, 1024); the name from Names; else
  // "<Another language (ID: n)>".
  AnsiString GetLangName(uint32_t lcid) const;
  void AddToHistory(uint32_t lcid);
  void SaveHistory(TSettingsStorage& storage) const;

  // The first of items[0..high] with the language and a positive count; -1 when none.
  static int IndexOfCounted(const TLangSpecificFlags* items, int high, int32_t langId);
};

// The process-wide language list, made and initialised on first use, freed with the global
// objects (made or not).
TLangManager& LangManager();
void FreeLangManager();
