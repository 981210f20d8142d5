/*
 * Feeds WAVE images built in memory to the mixer and compares the samples it writes with sums
 * worked out by hand. A test starts voices, then pulls blocks of interleaved 16-bit stereo at 48
 * kHz; pulling is what moves the voices on and ends them, so the number of frames mixed decides
 * what is still playing. Covered are length, mixing, clipping, resampling, the voice limit and
 * refused images.
 */
#include "platform/SoundMixer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WaveStream.h"
#include "support/LevelWav.h"
#include "tools/SoundSchemeWriter.h"

namespace {

// frames of one constant sample value, 16-bit mono at the rate.
using testsupport::LevelWav;

// Several callers pass a temporary string, which is gone before the first block is mixed, so the
// expected samples depend on the mixer not needing these bytes after Start.
TSoundMixer::TStart StartWav(TSoundMixer& mixer, int32_t event, const std::string& wav, int32_t noRestart = 0,
                             bool always = false) {
  return mixer.Start(event, reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), noRestart, always);
}

std::vector<int16_t> MixFrames(TSoundMixer& mixer, size_t frames) {
  // Filled with a value no test expects, so that a frame the mixer leaves unwritten shows up
  // instead of passing for silence.
  std::vector<int16_t> out(frames * 2, 12345);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(SoundMixer, AVoiceLastsExactlyItsLengthAndMixesWithOthers) {
  TSoundMixer mixer;
  ASSERT_EQ(StartWav(mixer, 1, LevelWav(1000, 700)), TSoundMixer::TStart::Started);
  ASSERT_EQ(StartWav(mixer, 2, LevelWav(-300, 200)), TSoundMixer::TStart::Started);
  const std::vector<int16_t> block = MixFrames(mixer, 480);
  // Both voices sound for 200 frames, 1000 - 300 = 700, and then the longer one is alone. The mono
  // value must appear on both channels.
  for (size_t frame = 0; frame < 480; ++frame) {
    const int16_t expected = frame < 200 ? 700 : 1000;
    ASSERT_EQ(block[2 * frame], expected) << frame;
    ASSERT_EQ(block[2 * frame + 1], expected) << frame;
  }
  EXPECT_EQ(mixer.PlayingCount(), 1u);  // the shorter voice ended inside the block
  const std::vector<int16_t> next = MixFrames(mixer, 480);
  // 700 - 480 = 220 frames of the first voice are left for this block; the rest must be written as
  // zeros.
  for (size_t frame = 0; frame < 480; ++frame) ASSERT_EQ(next[2 * frame], frame < 220 ? 1000 : 0) << frame;
  EXPECT_FALSE(mixer.Active());
}

TEST(SoundMixer, LoudVoicesAreClippedNotWrapped) {
  TSoundMixer mixer;
  StartWav(mixer, 1, LevelWav(30000, 10));
  StartWav(mixer, 2, LevelWav(30000, 10));
  StartWav(mixer, 3, LevelWav(-32768, 20));
  const std::vector<int16_t> block = MixFrames(mixer, 20);
  // 30000 + 30000 - 32768 = 27232. Clipping after the first two voices would give 32767 - 32768 =
  // -1, so the sum has to stay wide until all are added.
  EXPECT_EQ(block[0], 27232);
  // The 20 frames above ended the earlier voices; this one sounds alone and its lowest sample
  // value must come through unchanged.
  StartWav(mixer, 4, LevelWav(-32768, 10));
  EXPECT_EQ(MixFrames(mixer, 1)[0], -32768);
}

// A 22.05 kHz 8-bit sound of 2206 frames lasts 4802 frames at 48 kHz, and its silence (128) is 0 there.
TEST(SoundMixer, An8BitVoiceAt22kHzIsResampledToItsLengthAndItsSilenceBecomesZero) {
  std::string data(2206, char(200));
  for (size_t i = 1000; i < 1100; ++i) data[i] = char(128);
  const std::string wav = soundscheme::WavImage(1, 1, 22050, 8, data);
  TSoundMixer mixer;
  ASSERT_EQ(StartWav(mixer, 1, wav), TSoundMixer::TStart::Started);
  const std::vector<int16_t> out = MixFrames(mixer, 6000);
  // 2206 * 48000 / 22050 is 4802.18, and the fraction is dropped.
  const size_t expectedFrames = TSoundMixer::ConvertedFrames(2206, 22050);
  EXPECT_EQ(expectedFrames, 4802u);
  EXPECT_EQ(out[0], (200 - 128) << 8);
  // Output frame 2200 lies at source frame 2200 * 22050 / 48000, about 1010.6; frame 1000 lies at
  // about 459.4, before the silent run.
  EXPECT_EQ(out[2 * 2200], 0);  // inside the run of 128 (source frames 1000 to 1099)
  EXPECT_EQ(out[2 * 1000], (200 - 128) << 8);
  EXPECT_EQ(out[2 * (expectedFrames - 1)], (200 - 128) << 8);  // the last frame still sounds
  // Nothing after the sound's length: zeros, not the 8-bit middle value.
  for (size_t frame = expectedFrames; frame < 6000; ++frame) ASSERT_EQ(out[2 * frame], 0) << frame;
  EXPECT_FALSE(mixer.Active());
}

TEST(SoundMixer, LinearResamplingInterpolatesBetweenSourceFrames) {
  // Two frames at 24 kHz: 0 then 1000; output frame 1 lies half way.
  const std::string wav = soundscheme::WavImage(1, 2, 24000, 16,
                                                soundscheme::LE32(0) + soundscheme::LE16(1000) + soundscheme::LE16(uint16_t(-1000)));
  TSoundMixer mixer;
  ASSERT_EQ(StartWav(mixer, 1, wav), TSoundMixer::TStart::Started);
  const std::vector<int16_t> out = MixFrames(mixer, 4);
  // Output frame 3 lies at source position 1.5, past the last source frame, so that frame's value
  // is held instead of fading towards zero. The opposite signs show that the channels stay apart.
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 8), (std::vector<int16_t>{0, 0, 500, -500, 1000, -1000, 1000, -1000}));
}

TEST(SoundMixer, SixVoicesAtMostUnlessASoundMustAlwaysStart) {
  TSoundMixer mixer;
  const std::string wav = LevelWav(10, 4800);
  for (int32_t event = 1; event <= 6; ++event) ASSERT_EQ(StartWav(mixer, event, wav), TSoundMixer::TStart::Started);
  EXPECT_EQ(StartWav(mixer, 7, wav), TSoundMixer::TStart::TooManyVoices);
  // The last argument lifts the limit of six, giving a seventh voice.
  EXPECT_EQ(StartWav(mixer, 2200, wav, 0, true), TSoundMixer::TStart::Started);
  EXPECT_EQ(mixer.PlayingCount(), 7u);
  // The no-restart event still playing: nothing new, whatever the count.
  EXPECT_EQ(StartWav(mixer, 3, wav, 3), TSoundMixer::TStart::KeptPlaying);
  EXPECT_EQ(mixer.PlayingCount(), 7u);
  // Nothing was mixed so far, so one block of the voices' full length ends all seven together.
  MixFrames(mixer, 4800);
  EXPECT_EQ(mixer.PlayingCount(), 0u);
  EXPECT_EQ(StartWav(mixer, 3, wav, 3), TSoundMixer::TStart::Started);  // finished: starts again
}

TEST(SoundMixer, ARefusedImageStartsNothingAndLaterSoundsPlay) {
  TSoundMixer mixer;
  const std::string noData = soundscheme::WavImage(1, 1, 48000, 16, "");
  EXPECT_EQ(StartWav(mixer, 1, noData), TSoundMixer::TStart::Unplayable);
  EXPECT_EQ(StartWav(mixer, 1, "RIFF"), TSoundMixer::TStart::Unplayable);
  EXPECT_EQ(mixer.PlayingCount(), 0u);
  EXPECT_EQ(StartWav(mixer, 2, LevelWav(5, 10)), TSoundMixer::TStart::Started);
  EXPECT_EQ(MixFrames(mixer, 1)[0], 5);
}

}  // namespace
