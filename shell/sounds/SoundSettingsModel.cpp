/*
 * Carries out the choices of the sound settings dialog directly on the manager's live settings,
 * with one copy set aside at the start for Cancel. The displayed state is worked out from those
 * settings and the loaded scheme at each call, so nothing has to be kept in step. Whatever changes
 * the scheme's name must be followed by a load, which goes through ShowScheme or LoadScheme.
 */
#include "shell/sounds/SoundSettingsModel.h"

#include <algorithm>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "shell/sounds/SoundEvents.h"
#include "shell/sounds/SoundManager.h"

// The copy is taken before the scheme is loaded, because answering No to the damaged-scheme
// question clears the live name; Cancel can then still bring it back. A bad "EVENTNAMES" resource
// throws before the manager is touched.
TSoundSettingsModel::TSoundSettingsModel(TSoundManager& manager)
    : FManager(manager), FSaved(manager.Settings), FEvents(LoadEventDisplayNames()) {
  ShowScheme();
}

void TSoundSettingsModel::ShowScheme() { FManager.LoadScheme(); }

void TSoundSettingsModel::Select(int index) {
  // An index outside the list, such as -1, keeps the present selection. SelectedEvent relies on
  // this and on the event list never being empty.
  if (index >= 0 && index < int(FEvents.size())) FSelected = index;
}

int32_t TSoundSettingsModel::SelectedEvent() const { return FEvents[size_t(FSelected)].first; }

std::string TSoundSettingsModel::SchemeName() const {
  const std::string& file = FManager.Settings.SchemeFile;
  if (file.empty()) return "(None)";
  // The colon also ends a folder part, so "C:bells" shows as "bells".
  const size_t slash = file.find_last_of("/\\:");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

bool TSoundSettingsModel::CanRemoveScheme() const { return !FManager.Settings.SchemeFile.empty(); }

void TSoundSettingsModel::SetScheme(const std::string& file) {
  // The name comes first because LoadScheme reads it from the settings. It may be empty again
  // afterwards, if the file proves damaged and the user does not keep it.
  FManager.Settings.SchemeFile = file;
  ShowScheme();
}

void TSoundSettingsModel::RemoveScheme() {
  FManager.Settings.SchemeFile.clear();
  // Loading with an empty name gives a valid scheme without sounds, so Loaded() holds and the
  // pictures can still be worked out.
  ShowScheme();
}

// Exact match, unlike GetOverride: a file set for 13000 is not shown as belonging to 13100.
std::string TSoundSettingsModel::OwnCustomFile(int32_t eventId) const {
  for (const TSoundOverride& entry : FManager.Settings.Overrides) {
    if (entry.EventId == eventId) return entry.File;
  }
  return {};
}

std::string TSoundSettingsModel::CustomFile() const { return OwnCustomFile(SelectedEvent()); }

bool TSoundSettingsModel::CanPlay() const {
  // Loaded() is asked first because HasSoundFor would otherwise load the scheme, and perhaps open
  // a question, during a mere state check.
  return !CustomFile().empty() || (FManager.Loaded() && FManager.HasSoundFor(SelectedEvent()));
}

bool TSoundSettingsModel::SelectedEnabled() const { return !FManager.Settings.IsDisabled(SelectedEvent()); }

void TSoundSettingsModel::SetCustomFile(const std::string& file) { FManager.Settings.SetOverride(SelectedEvent(), file); }

void TSoundSettingsModel::ClearCustomFile() { FManager.Settings.SetOverride(SelectedEvent(), std::string()); }

void TSoundSettingsModel::ToggleEnabled() {
  std::vector<int32_t>& disabled = FManager.Settings.DisabledEvents;
  const int32_t event = SelectedEvent();
  const auto found = std::find(disabled.begin(), disabled.end(), event);
  if (found != disabled.end()) {
    // Removing one entry is enough, as Load and this method do not list an id twice.
    disabled.erase(found);
  } else {
    disabled.push_back(event);
  }
}

void TSoundSettingsModel::EnableAll() { FManager.Settings.DisabledEvents.clear(); }

void TSoundSettingsModel::DisableAll() {
  std::vector<int32_t>& disabled = FManager.Settings.DisabledEvents;
  disabled.clear();
  for (const auto& [event, name] : FEvents) disabled.push_back(event);
}

void TSoundSettingsModel::Play() {
  const int32_t event = SelectedEvent();
  bool played = false;
  // Chosen in the same order as the manager's Play, shared files included, so the preview matches
  // what the event would use. The id 0 keeps the preview clear of the rules tied to particular
  // events.
  const std::string custom = FManager.Settings.GetOverride(event);
  if (!custom.empty()) {
    played = FManager.PlayWave(custom, 0);
  } else if (const std::vector<uint8_t>* image = FManager.Scheme().GetWave(event)) {
    played = FManager.PlayWave(image->data(), image->size(), 0);
  } else {
    // No custom file and no usable scheme image: there was nothing to try, so no message is shown.
    return;
  }
  if (!played) ShowMessageDlg("Unable to play sound.", mtWarning, mbOK);
}

// The custom file is tested before the scheme's sound, as in playback: an event with both gives 3,
// or 4 when disabled. With neither, an enabled event gives -1 and a disabled one 0.
int TSoundSettingsModel::IconOf(size_t index) const {
  if (!FManager.Loaded() || index >= FEvents.size()) return -1;
  const int32_t event = FEvents[index].first;
  const bool enabled = !FManager.Settings.IsDisabled(event);
  if (!OwnCustomFile(event).empty()) return enabled ? 3 : 4;
  if (FManager.HasSoundFor(event)) return enabled ? 1 : 2;
  return enabled ? -1 : 0;
}

void TSoundSettingsModel::Cancel() {
  // Restored before the load, which takes the scheme's name from these settings.
  FManager.Settings = FSaved;
  FManager.LoadScheme();
}

std::string TSoundSettingsModel::SchemeFolder() { return GetDataFolder(4); }
