/*
 * Reads a scheme file into one sample per SOUND element and finds samples by event id. Opening
 * reads only names and element lists; a sound is inflated at its first GetWave and then served
 * from memory. An unreadable SOUND element makes the whole scheme invalid, while a damaged WAVE
 * silences just its own sample.
 */
#include "shell/sounds/SoundScheme.h"

#include <zlib.h>

#include <cstring>

#include "shell/sounds/SoundEvents.h"

bool TSoundSample::Load(const TDPElement& sound) {
  try {
    FElements = std::make_unique<TDPElementList>(sound);
    FEventName = FElements->ReadString("EVENT", "");
    FEventId = EventIdByName(FEventName);
    if (FEventId >= 0) {
      FWave = FElements->Find("WAVE");
      // Without data the sample gives up its event, so an earlier SOUND for the same event can
      // still be found. An unknown event name likewise leaves -1 but does not fail the load.
      if (!FWave) FEventId = -1;
    }
    return true;
  } catch (const EDataPluginError&) {
    // FWave was found in this list, so both are dropped together.
    FElements.reset();
    FWave = nullptr;
    FEventId = -1;
    return false;
  } catch (const std::bad_alloc&) {
    FElements.reset();
    FWave = nullptr;
    FEventId = -1;
    return false;
  }
}

const std::vector<uint8_t>* TSoundSample::GetWave() {
  if (!FWave || FDamaged) return nullptr;
  if (FInflated) return &FImage;
  z_stream zs{};
  // 15 selects the zlib format with the largest window, 32 KB. A failure here is not recorded as
  // damage, so the next call tries again.
  if (inflateInit2(&zs, 15) != Z_OK) return nullptr;
  std::vector<uint8_t> image;
  uint8_t input[16384];
  uint8_t output[16384];
  int64_t offset = 0;
  bool ended = false, failed = false;
  try {
    while (!ended && !failed) {
      // One input chunk may fill the output buffer many times, so more is read only when zlib has
      // consumed the last.
      if (zs.avail_in == 0) {
        const size_t got = FWave->ReadChunk(offset, input, sizeof input);
        // Leaves ended false, so a stream cut short is rejected below.
        if (got == 0) break;  // the element's data is used up
        offset += int64_t(got);
        zs.next_in = input;
        zs.avail_in = uInt(got);
      }
      zs.next_out = output;
      zs.avail_out = sizeof output;
      const int result = inflate(&zs, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) failed = true;
      const size_t produced = sizeof output - zs.avail_out;
      // Checked before the bytes are appended, so the image never grows past 32 MiB.
      if (image.size() + produced > kMaxImageSize) failed = true;
      if (!failed) image.insert(image.end(), output, output + produced);
      ended = result == Z_STREAM_END;
    }
  } catch (const EDataPluginError&) {
    failed = true;
  }
  // Placed after the catch so that a failed element read releases zlib's state too.
  inflateEnd(&zs);
  // The image must be a whole RIFF WAVE file.
  if (failed || !ended || image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
      std::memcmp(image.data() + 8, "WAVE", 4) != 0) {
    FDamaged = true;
    return nullptr;
  }
  FImage = std::move(image);
  FInflated = true;
  return &FImage;
}

TSoundScheme::TSoundScheme(const std::string& fileName) {
  if (fileName.empty()) {
    FValid = true;
    return;
  }
  FPlugin = std::make_unique<TDataPlugin>();
  if (!FPlugin->Open(ResolveDataPluginPath(fileName), kSoundSchemeSignature)) return;
  for (const TDPElement& element : FPlugin->Elements()->Items()) {
    if (element.Name != "SOUND") continue;
    auto sample = std::make_unique<TSoundSample>();
    const bool loaded = sample->Load(element);
    FSamples.push_back(std::move(sample));
    if (!loaded) return;
  }
  FValid = true;
}

int TSoundScheme::IndexOfEvent(int32_t eventId) const {
  if (!FPlugin) return -1;
  // Walks backwards so the later duplicate wins: for ids 2320, 1001, 2320 a search for 2320 gives
  // 2. The decrement sits in the condition because an unsigned index cannot go below 0.
  for (size_t i = FSamples.size(); i-- > 0;) {
    if (FSamples[i]->EventId() == eventId) return int(i);
  }
  return -1;
}

// A damaged winner gives nullptr even though HasSound is true; an earlier duplicate is not tried.
const std::vector<uint8_t>* TSoundScheme::GetWave(int32_t eventId) {
  const int index = IndexOfEvent(eventId);
  return index < 0 ? nullptr : FSamples[size_t(index)]->GetWave();
}
