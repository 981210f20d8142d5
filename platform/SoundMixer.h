#pragma once
// TSoundMixer: the sounds heard at once. Each sound (a voice) is converted once, when it starts,
// to 48 kHz stereo 16-bit by linear resampling, and mixed into the output blocks the device
// pulls. At most six voices play at once unless a sound must always be heard; a sound marked
// not to restart is left playing when it is asked for again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AudioOut.h"

class TWaveStream;

class TSoundMixer final : public IAudioSource {
public:
  static constexpr uint32_t kRate = 48000;
  static constexpr size_t kOrdinaryVoices = 6;
  // Voices longer than this are cut: a custom file of hours is not kept converted in memory.
  static constexpr size_t kMaxVoiceFrames = size_t(kRate) * 120;

  enum class TStart : uint8_t {
    Started,         // the voice plays
    KeptPlaying,     // the no-restart event is still playing: nothing new started
    TooManyVoices,   // six voices play and the sound is not one that always starts
    Unplayable,      // the image is not a WAV the mixer takes
  };

  // Starts the sound of eventId from a WAV image (copied as it is converted). noRestartEvent: an
  // event (not 0) whose playing voice answers KeptPlaying; alwaysStart passes the voice limit.
  TStart Start(int32_t eventId, const uint8_t* image, size_t size, int32_t noRestartEvent, bool alwaysStart);
  // Drops every voice.
  void Clear() { FVoices.clear(); }

  size_t PlayingCount() const { return FVoices.size(); }
  bool IsPlaying(int32_t eventId) const;

  void Mix(int16_t* interleaved, size_t frames) override;
  bool Active() const override { return !FVoices.empty(); }

  // The frames a sound of sourceFrames at sourceRate lasts at 48 kHz.
  static size_t ConvertedFrames(size_t sourceFrames, uint32_t sourceRate);
  // The whole wave as 48 kHz stereo 16-bit (mono is doubled, more channels take the first two).
  static std::vector<int16_t> Convert(const TWaveStream& wave);

private:
  struct TVoice {
    int32_t EventId = 0;
    std::vector<int16_t> Samples;  // interleaved stereo
    size_t Frame = 0;              // next frame to mix
  };
  std::vector<TVoice> FVoices;
  std::vector<int32_t> FSum;
};
