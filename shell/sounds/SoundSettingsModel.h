#pragma once
// What the Sounds dialog does, without its widgets: it edits the sound manager's live settings
// (every change is heard at once), keeps a copy of them from when it opened, and puts that copy
// back on Cancel (also on Escape and the close box).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/sounds/SoundSettings.h"

class TSoundManager;

class TSoundSettingsModel {
public:
  // Copies the settings and shows the scheme's name, which loads the scheme (a damaged one asks
  // its questions before the dialog shows).
  explicit TSoundSettingsModel(TSoundManager& manager);

  // The configurable events and their display names, in id order.
  const std::vector<std::pair<int32_t, std::string>>& Events() const { return FEvents; }
  int Selected() const { return FSelected; }
  void Select(int index);
  int32_t SelectedEvent() const;

  // The scheme's file name without its folder, or "(None)".
  std::string SchemeName() const;
  bool CanRemoveScheme() const;
  // A scheme chosen in the open dialog becomes the manager's and is loaded; Remove drops it.
  void SetScheme(const std::string& file);
  void RemoveScheme();

  // The selected event's custom file (empty: none), whether it can be cleared and played.
  std::string CustomFile() const;
  bool CanPlay() const;
  bool SelectedEnabled() const;
  // A chosen WAV file replaces the event's custom file; Clear removes it.
  void SetCustomFile(const std::string& file);
  void ClearCustomFile();

  void ToggleEnabled();
  void EnableAll();
  // Every listed event is disabled; events without a display name stay as they are.
  void DisableAll();

  // Plays the selected event's custom file or scheme sound as a preview (mute, disabled state and
  // the shut-down switch do not count). "Unable to play sound." when the output refuses it.
  void Play();

  // The picture beside an event: -1 none, 0 disabled without a sound, 1 scheme sound, 2 scheme
  // sound disabled, 3 custom file, 4 custom file disabled. -1 until the scheme is loaded.
  int IconOf(size_t index) const;

  // Cancel: the settings as they were when the dialog opened, the scheme loaded again.
  void Cancel();

  // Where the scheme open dialog starts: the documents data folder.
  static std::string SchemeFolder();

private:
  void ShowScheme();
  std::string OwnCustomFile(int32_t eventId) const;

  TSoundManager& FManager;
  TSoundSettings FSaved;
  std::vector<std::pair<int32_t, std::string>> FEvents;
  int FSelected = 0;
};
