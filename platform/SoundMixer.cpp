/*
 * Turns WAV images into 48 kHz stereo voices and adds them up block by block. Start applies the
 * no-restart rule and the voice limit before it spends time converting; each Mix then takes the
 * next frames of every voice and drops the voices that have run out. Start and Mix change the same
 * list without a lock here, so the caller must keep them from overlapping.
 */
#include "platform/SoundMixer.h"

#include <algorithm>

#include "platform/WaveStream.h"

size_t TSoundMixer::ConvertedFrames(size_t sourceFrames, uint32_t sourceRate) {
  if (sourceRate == 0) return 0;
  // Adding half the rate rounds to the nearest frame: 1000 frames at 22050 Hz last 2176.87 frames
  // and give 2177.
  return static_cast<size_t>((uint64_t(sourceFrames) * kRate + sourceRate / 2) / sourceRate);
}

std::vector<int16_t> TSoundMixer::Convert(const TWaveStream& wave) {
  const size_t sourceFrames = wave.FrameCount();
  const uint32_t rate = wave.Format().SamplesPerSec;
  const size_t frames = std::min(ConvertedFrames(sourceFrames, rate), kMaxVoiceFrames);
  std::vector<int16_t> out(frames * 2);
  if (sourceFrames == 0) return out;
  const bool mono = wave.Format().Channels == 1;
  for (size_t i = 0; i < frames; ++i) {
    // The source position of output frame i, in 1/48000ths of a source frame.
    const uint64_t scaled = uint64_t(i) * rate;
    // At 24000 Hz, output frame 3 gives 72000: source frame 1 and fraction 24000, halfway to frame
    // 2.
    const size_t at = static_cast<size_t>(scaled / kRate);
    const int64_t fraction = int64_t(scaled % kRate);
    // Past the end both positions settle on the last source frame, so the tail holds its value.
    const size_t next = std::min(at + 1, sourceFrames - 1);
    const size_t here = std::min(at, sourceFrames - 1);
    for (uint16_t c = 0; c < 2; ++c) {
      const uint16_t channel = mono ? 0 : c;
      const int64_t a = wave.Sample16(here, channel), b = wave.Sample16(next, channel);
      out[2 * i + c] = int16_t(a + (b - a) * fraction / int64_t(kRate));
    }
  }
  return out;
}

bool TSoundMixer::IsPlaying(int32_t eventId) const {
  return std::any_of(FVoices.begin(), FVoices.end(), [eventId](const TVoice& voice) { return voice.EventId == eventId; });
}

TSoundMixer::TStart TSoundMixer::Start(int32_t eventId, const uint8_t* image, size_t size, int32_t noRestartEvent,
                                       bool alwaysStart) {
  if (noRestartEvent != 0 && IsPlaying(noRestartEvent)) return TStart::KeptPlaying;
  if (FVoices.size() >= kOrdinaryVoices && !alwaysStart) return TStart::TooManyVoices;
  const TWaveStream wave(image, size);
  if (!wave.HasData()) return TStart::Unplayable;
  TVoice voice;
  voice.EventId = eventId;
  voice.Samples = Convert(wave);
  // Rounding can leave no frames at all, as for a single frame at 192000 Hz.
  if (voice.Samples.empty()) return TStart::Unplayable;
  FVoices.push_back(std::move(voice));
  return TStart::Started;
}

void TSoundMixer::Mix(int16_t* interleaved, size_t frames) {
  // Summing in 32 bits lets loud voices overlap without wrapping: 20000 + 20000 is cut to 32767
  // only on output. With no voices the block is silence.
  FSum.assign(frames * 2, 0);
  for (TVoice& voice : FVoices) {
    const size_t left = voice.Samples.size() / 2 - voice.Frame;
    const size_t take = std::min(left, frames);
    const int16_t* from = voice.Samples.data() + 2 * voice.Frame;
    for (size_t i = 0; i < 2 * take; ++i) FSum[i] += from[i];
    voice.Frame += take;
  }
  for (size_t i = 0; i < 2 * frames; ++i) interleaved[i] = int16_t(std::clamp(FSum[i], -32768, 32767));
  FVoices.erase(std::remove_if(FVoices.begin(), FVoices.end(),
                               [](const TVoice& voice) { return voice.Frame * 2 >= voice.Samples.size(); }),
                FVoices.end());
}
