/*
 * Holds the sound settings in memory and moves them to and from the settings storage. Each list is
 * stored as a "Count" followed by values named "0", "1" and so on, with the custom file names
 * under "Wav0", "Wav1". Load and Save both work under a temporary key prefix that is put back when
 * they end. Lookups are linear, and the lists keep the order in which entries were added.
 */
#include "shell/sounds/SoundSettings.h"

#include <algorithm>
#include <limits>

#include "core/SettingsStorage.h"
#include "shell/sounds/SoundEvents.h"

namespace {

constexpr int32_t kMaxSoundCount = std::numeric_limits<int32_t>::max();

// Folds related events onto the one whose custom file they share: 12115 becomes 12000 and 13100
// becomes 13000, while 12470 and 12500 lie past the keystroke range and stay themselves.
int32_t OverrideLookupId(int32_t eventId) {
  if (eventId == kSoundEventDoubleClick) return kSoundEventMouseClick;
  if (eventId >= kSoundEventKeystroke && eventId <= kSoundEventLastKeystroke) return kSoundEventKeystroke;
  return eventId;
}

// Keeps the caller's key prefix whatever happens while the sounds' sections are open.
class TSoundKeyPrefix {
public:
  // The old prefix is copied in the initializer list, before the body overwrites it.
  explicit TSoundKeyPrefix(TSettingsStorage& storage) : FStorage(storage), FKept(storage.KeyPrefix) {
    storage.KeyPrefix = kSoundSettingsKeyPrefix;
  }
  // Being a destructor, this also runs when a read or write throws.
  ~TSoundKeyPrefix() { FStorage.KeyPrefix = FKept; }
  TSoundKeyPrefix(const TSoundKeyPrefix&) = delete;
  TSoundKeyPrefix& operator=(const TSoundKeyPrefix&) = delete;

private:
  TSettingsStorage& FStorage;
  AnsiString FKept;
};

}  // namespace

// Compares the exact id, without the folding GetOverride does: with 12000 disabled, 12115 is still
// reported as enabled here.
bool TSoundSettings::IsDisabled(int32_t eventId) const {
  return std::find(DisabledEvents.begin(), DisabledEvents.end(), eventId) != DisabledEvents.end();
}

std::string TSoundSettings::GetOverride(int32_t eventId) const {
  const int32_t id = OverrideLookupId(eventId);
  for (const TSoundOverride& entry : Overrides) {
    if (entry.EventId == id) return entry.File;
  }
  return {};
}

// The entry is filed under the id as given, whereas GetOverride searches for the folded one, so a
// file meant for all keys belongs under 12000. A replaced entry moves to the end of the list,
// which counts when two settings are compared.
void TSoundSettings::SetOverride(int32_t eventId, const std::string& file) {
  Overrides.erase(std::remove_if(Overrides.begin(), Overrides.end(),
                                 [eventId](const TSoundOverride& entry) { return entry.EventId == eventId; }),
                  Overrides.end());
  if (!file.empty()) Overrides.push_back({file, eventId});
}

void TSoundSettings::Load(TSettingsStorage& storage) {
  const TSoundKeyPrefix prefix(storage);
  // Cleared first, so loading replaces what was in memory instead of adding to it.
  SchemeFile.clear();
  DisabledEvents.clear();
  Overrides.clear();
  storage.OpenKey("General Settings");
  SchemeFile = storage.ReadString("SoundScheme", "");
  storage.OpenKey("Disabled Events");
  const int32_t disabled = storage.ReadInteger("Count", 0, kMaxSoundCount, 0);
  for (int32_t i = 0; i < disabled; ++i) {
    const int32_t id = storage.ReadInteger(std::to_string(i), 0, kMaxSoundCount, -1);
    if (id < 0) break;  // a count beyond the values stored
    // Keeps each id once, so that enabling an event can remove a single entry and be done.
    if (!IsDisabled(id)) DisabledEvents.push_back(id);
  }
  storage.OpenKey("Overrides");
  const int32_t overrides = storage.ReadInteger("Count", 0, kMaxSoundCount, 0);
  for (int32_t i = 0; i < overrides; ++i) {
    const std::string index = std::to_string(i);
    const int32_t id = storage.ReadInteger(index, 0, kMaxSoundCount, -1);
    // Stops at the first missing id, so a huge "Count" does not keep the loop running.
    if (id < 0) break;
    const std::string file = storage.ReadString("Wav" + index, "");
    // An empty name is skipped because SetOverride would take it as a removal of an earlier entry
    // for this id. Among repeated ids the last file wins.
    if (!file.empty()) SetOverride(id, file);
  }
}

void TSoundSettings::Save(TSettingsStorage& storage) const {
  const TSoundKeyPrefix prefix(storage);
  storage.OpenKey("General Settings");
  storage.WriteString("SoundScheme", SchemeFile);
  storage.OpenKey("Disabled Events");
  // Nothing here deletes values left by a longer list. Load goes by "Count", so after 2 ids are
  // saved an old value "2" is not read.
  storage.WriteInteger("Count", int32_t(DisabledEvents.size()));
  for (size_t i = 0; i < DisabledEvents.size(); ++i) storage.WriteInteger(std::to_string(i), DisabledEvents[i]);
  storage.OpenKey("Overrides");
  storage.WriteInteger("Count", int32_t(Overrides.size()));
  for (size_t i = 0; i < Overrides.size(); ++i) storage.WriteInteger(std::to_string(i), Overrides[i].EventId);
  for (size_t i = 0; i < Overrides.size(); ++i) storage.WriteString("Wav" + std::to_string(i), Overrides[i].File);
}
