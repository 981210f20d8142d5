#pragma once
// A loaded sound scheme (a data plugin with the scheme signature): its SOUND elements, each
// naming an event (EVENT) and carrying a zlib-compressed WAV image (WAVE) that is inflated the
// first time it is asked for and kept.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/sounds/DataPlugin.h"

class TSoundScheme;

class TSoundSample {
public:
  // Lists the SOUND element's sub-elements and reads its event name. False when they cannot be
  // read (the scheme is then not valid).
  bool Load(const TDPElement& sound);

  int32_t EventId() const { return FEventId; }
  const std::string& EventName() const { return FEventName; }
  // The inflated WAV image; nullptr when the sound has none, or when its WAVE element is damaged
  // (that is remembered: the element is not inflated again).
  const std::vector<uint8_t>* GetWave();

  // Inflating stops here: no scheme sound is longer.
  static constexpr size_t kMaxImageSize = size_t(32) << 20;

private:
  std::unique_ptr<TDPElementList> FElements;
  const TDPElement* FWave = nullptr;
  std::string FEventName;
  int32_t FEventId = -1;
  std::vector<uint8_t> FImage;
  bool FInflated = false;
  bool FDamaged = false;
};

class TSoundScheme {
public:
  // Opens the scheme file (through ResolveDataPluginPath); an empty name gives an empty, valid
  // scheme. A file that cannot be opened or read leaves the scheme not Valid.
  explicit TSoundScheme(const std::string& fileName);

  bool Valid() const { return FValid; }
  bool HasFile() const { return FPlugin != nullptr; }
  // The last sound of the file for the event (a later SOUND wins), or -1.
  int IndexOfEvent(int32_t eventId) const;
  bool HasSound(int32_t eventId) const { return IndexOfEvent(eventId) >= 0; }
  // The event's WAV image, or nullptr.
  const std::vector<uint8_t>* GetWave(int32_t eventId);
  size_t SampleCount() const { return FSamples.size(); }

private:
  std::unique_ptr<TDataPlugin> FPlugin;
  std::vector<std::unique_ptr<TSoundSample>> FSamples;
  bool FValid = false;
};
