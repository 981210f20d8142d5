#pragma once
// The user's sound settings: the sound scheme, the events kept silent and custom WAV files per
// event. Stored in the option store's settings storage below "Sounds".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TSettingsStorage;

struct TSoundOverride {
  std::string File;
  int32_t EventId = 0;
  bool operator==(const TSoundOverride&) const = default;
};

class TSoundSettings {
public:
  std::string SchemeFile;               // empty: no scheme
  std::vector<int32_t> DisabledEvents;
  std::vector<TSoundOverride> Overrides;

  bool operator==(const TSoundSettings&) const = default;

  bool IsDisabled(int32_t eventId) const;
  // The custom file of an event, or empty. 13100 is looked up as 13000, and every id from
  // 12000 to 12450 as 12000: one Keystroke sound serves every key, one Mouse click sound the
  // double click too.
  std::string GetOverride(int32_t eventId) const;
  // Replaces the event's custom file (one entry per event); an empty file removes it.
  void SetOverride(int32_t eventId, const std::string& file);

  // Reads and writes the sections "General Settings", "Disabled Events" and "Overrides" with the
  // storage's key prefix set to the sounds' key (restored afterwards).
  void Load(TSettingsStorage& storage);
  void Save(TSettingsStorage& storage) const;
};

inline constexpr const char* kSoundSettingsKeyPrefix = "\\Software\\Quillora Word Processor\\Sounds\\";
