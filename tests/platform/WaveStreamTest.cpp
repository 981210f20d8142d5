/*
 * Builds RIFF/WAVE images from small chunk helpers and checks how the stream parses, refuses,
 * clamps, seeks and converts them. The helpers nest: a format body and a data chunk are joined and
 * wrapped in the RIFF header, and the result is handed to the stream as raw bytes. Sizes and rates
 * can be stated wrongly on purpose, which is how most refusal cases are made.
 */
#include "platform/WaveStream.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/SoundSchemeWriter.h"

namespace {

using soundscheme::LE16;
using soundscheme::LE32;

// Block align and byte rate are taken as given and not derived, so a case can make them contradict
// the other fields. The body is 16 bytes without extra.
std::string FmtChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign,
                     uint32_t avgBytes, const std::string& extra = {}) {
  const std::string body = LE16(tag) + LE16(channels) + LE32(rate) + LE32(avgBytes) + LE16(blockAlign) + LE16(bits) + extra;
  return "fmt " + LE32(uint32_t(body.size())) + body;
}
// A consistent format: 2 channels of 16 bits give a block align of 4 and, at 44100 Hz, 176400
// bytes per second.
std::string PlainFmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t align = uint16_t(channels * bits / 8);
  return FmtChunk(tag, channels, rate, bits, align, rate * align);
}
// The stated size may differ from the bytes that follow. No padding byte is added, so data of odd
// length needs one from the caller if another chunk comes after it.
std::string DataChunk(const std::string& data, uint32_t statedSize) { return "data" + LE32(statedSize) + data; }
std::string DataChunk(const std::string& data) { return DataChunk(data, uint32_t(data.size())); }
// The RIFF size counts the four letters "WAVE" and the chunks, but not the first 8 bytes.
std::string Riff(const std::string& chunks) { return "RIFF" + LE32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

TWaveStream Stream(const std::string& image) {
  return TWaveStream(reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

// The limits accepted here, 8000 and 192000 Hz and 8 channels, are the neighbours of values
// refused in the next test. For the EXTENSIBLE case the reported tag is the sub-format's 1, not
// the outer 0xFFFE.
TEST(WaveStream, PlayableFormatsAreTaken) {
  // Sub-format GUID of EXTENSIBLE: its first word is the format tag.
  const std::string extensiblePcm = LE16(22) + LE16(16) + LE32(3) + LE16(1) + std::string(14, '\x11');
  const struct {
    const char* what;
    std::string fmt;
    uint16_t tag, channels, bits;
  } cases[] = {
      {"PCM 8-bit mono", PlainFmt(1, 1, 8000, 8), 1, 1, 8},
      {"PCM 16-bit stereo", PlainFmt(1, 2, 44100, 16), 1, 2, 16},
      {"PCM 24-bit", PlainFmt(1, 2, 96000, 24), 1, 2, 24},
      {"PCM 32-bit, 8 channels, 192 kHz", PlainFmt(1, 8, 192000, 32), 1, 8, 32},
      {"float", PlainFmt(3, 1, 48000, 32), 3, 1, 32},
      {"EXTENSIBLE PCM", FmtChunk(0xFFFE, 2, 48000, 16, 4, 192000, extensiblePcm), 1, 2, 16},
  };
  for (const auto& c : cases) {
    // The leading LIST chunk has 3 bytes and a padding byte. A parser that did not round the odd
    // size up would look for the format chunk one byte too early.
    const std::string image = Riff("LIST" + LE32(3) + "abc" + std::string(1, '\0') + c.fmt + DataChunk(std::string(48, '\x40')));
    const TWaveStream wave = Stream(image);
    ASSERT_TRUE(wave.HasData()) << c.what;
    EXPECT_EQ(wave.Format().FormatTag, c.tag) << c.what;
    EXPECT_EQ(wave.Format().Channels, c.channels) << c.what;
    EXPECT_EQ(wave.Format().BitsPerSample, c.bits) << c.what;
    // Whole frames only: 8 channels of 32 bits make 32-byte frames, so 32 of the 48 bytes count.
    EXPECT_EQ(wave.DataSize(), 48u - 48u % wave.Format().BlockAlign) << c.what;
    EXPECT_EQ(image.compare(wave.DataOffset(), 4, "\x40\x40\x40\x40"), 0) << c.what;
  }
}

// Chunk order matters: a data chunk ahead of the format is refused as NoFormat although a format
// follows. The 4 GiB chunk claims more than the image holds, so the data behind it is not reached;
// adding such a size in 32 bits would wrap and land back inside the image.
TEST(WaveStream, AnythingElseIsRefusedWithItsReason) {
  const std::string data = DataChunk(std::string(16, '\x10'));
  // The refused formats mostly differ from this one in a single field. Its byte rate is 22050 * 2
  // = 44100, so 44101 is already an error.
  const std::string good = PlainFmt(1, 1, 22050, 16);
  const struct {
    const char* what;
    std::string image;
    TWaveRefusal refusal;
  } cases[] = {
      {"empty", "", TWaveRefusal::NotRiffWave},
      {"not RIFF", "RIFX" + LE32(100) + "WAVE" + good + data, TWaveRefusal::NotRiffWave},
      {"not WAVE", "RIFF" + LE32(100) + "AVI " + good + data, TWaveRefusal::NotRiffWave},
      {"no fmt before data", Riff(data + good), TWaveRefusal::NoFormat},
      {"no fmt at all", Riff("junk" + LE32(2) + "xx"), TWaveRefusal::NoFormat},
      {"no data chunk", Riff(good), TWaveRefusal::NoData},
      {"empty data", Riff(good + DataChunk("")), TWaveRefusal::NoData},
      {"ADPCM", Riff(PlainFmt(2, 1, 22050, 16) + data), TWaveRefusal::Unsupported},
      {"no channels", Riff(FmtChunk(1, 0, 22050, 16, 0, 0) + data), TWaveRefusal::Unsupported},
      {"nine channels", Riff(PlainFmt(1, 9, 22050, 16) + data), TWaveRefusal::Unsupported},
      {"7999 Hz", Riff(PlainFmt(1, 1, 7999, 16) + data), TWaveRefusal::Unsupported},
      {"192001 Hz", Riff(PlainFmt(1, 1, 192001, 16) + data), TWaveRefusal::Unsupported},
      {"12 bits", Riff(FmtChunk(1, 1, 22050, 12, 2, 44100) + data), TWaveRefusal::Unsupported},
      {"16-bit float", Riff(PlainFmt(3, 1, 22050, 16) + data), TWaveRefusal::Unsupported},
      {"block align too small", Riff(FmtChunk(1, 2, 22050, 16, 2, 44100) + data), TWaveRefusal::Unsupported},
      {"byte rate off", Riff(FmtChunk(1, 1, 22050, 16, 2, 44101) + data), TWaveRefusal::Unsupported},
      {"fmt of 65 bytes", Riff(FmtChunk(1, 1, 22050, 16, 2, 44100, std::string(49, '\0')) + std::string(1, '\0') + data),
       TWaveRefusal::Unsupported},
      {"fmt of 14 bytes", Riff("fmt " + LE32(14) + std::string(14, '\1') + data), TWaveRefusal::Unsupported},
      {"fmt past the end", Riff("fmt " + LE32(40) + LE16(1) + LE16(1)), TWaveRefusal::Unsupported},
      {"EXTENSIBLE without sub-format", Riff(FmtChunk(0xFFFE, 1, 22050, 16, 2, 44100) + data), TWaveRefusal::Unsupported},
      {"a chunk of 4 GiB", Riff(good + "LIST" + LE32(0xFFFFFFFFu) + data), TWaveRefusal::NoData},
  };
  for (const auto& c : cases) {
    const TWaveStream wave = Stream(c.image);
    EXPECT_FALSE(wave.HasData()) << c.what;
    EXPECT_EQ(wave.Refusal(), c.refusal) << c.what;
    EXPECT_EQ(wave.DataSize(), 0u) << c.what;
  }
}

TEST(WaveStream, DataIsClampedToTheImageAndToWholeFrames) {
  // The chunk claims 4000 bytes but 103 are there; cut to whole 4-byte frames that leaves 100
  // bytes, or 25 frames.
  const TWaveStream wave = Stream(Riff(PlainFmt(1, 2, 44100, 16) + DataChunk(std::string(103, '\x01'), 4000)));
  ASSERT_TRUE(wave.HasData());
  EXPECT_EQ(wave.DataSize(), 100u);
  EXPECT_EQ(wave.FrameCount(), 25u);
}

TEST(WaveStream, ReadAndSeekStayInsideTheData) {
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += char('a' + i);
  const std::string image = Riff(PlainFmt(1, 1, 8000, 8) + DataChunk(bytes) + "tail" + LE32(4) + "TTTT");
  TWaveStream wave = Stream(image);
  char buffer[32] = {};
  // The second argument is the origin: 0 the start, 1 the current position, 2 the end. 20 - 5 =
  // 15, the letter p.
  EXPECT_EQ(wave.Seek(-5, 2), 15u);
  EXPECT_EQ(wave.Read(buffer, sizeof buffer), 5u);  // never into the chunk after the data
  EXPECT_EQ(std::string(buffer, 5), "pqrst");
  EXPECT_EQ(wave.Read(buffer, sizeof buffer), 0u);
  // Targets outside the data stop at its edges, 0 and 20, and the clamped position is returned.
  EXPECT_EQ(wave.Seek(-100, 1), 0u);
  EXPECT_EQ(wave.Seek(100, 0), 20u);
  EXPECT_EQ(wave.Seek(3, 0), 3u);
  EXPECT_EQ(wave.Read(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "de");
  EXPECT_EQ(wave.Position(), 5u);
}

TEST(WaveStream, SamplesOfEveryWidthBecomeSigned16Bit) {
  const struct {
    const char* what;
    std::string fmt;
    std::string sample;
    int16_t value;
  } cases[] = {
      {"8-bit silence", PlainFmt(1, 1, 8000, 8), "\x80", 0},
      {"8-bit top", PlainFmt(1, 1, 8000, 8), "\xFF", 32512},
      {"8-bit bottom", PlainFmt(1, 1, 8000, 8), std::string(1, '\0'), -32768},
      {"16-bit", PlainFmt(1, 1, 8000, 16), LE16(uint16_t(-1234)), -1234},
      {"24-bit", PlainFmt(1, 1, 8000, 24), std::string("\xAA") + LE16(0x1234), 0x1234},
      {"32-bit", PlainFmt(1, 1, 8000, 32), LE16(0xBEEF) + LE16(uint16_t(-2)), -2},
      {"float half", PlainFmt(3, 1, 8000, 32), LE32(0x3F000000u), 16384},
      {"float beyond 1", PlainFmt(3, 1, 8000, 32), LE32(0x3FC00000u), 32767},
      {"float NaN", PlainFmt(3, 1, 8000, 32), LE32(0x7FC00000u), 0},
  };
  for (const auto& c : cases) {
    // A sample of odd length gets a zero byte to keep the chunk even. It lies after frame 0, so it
    // does not change the value checked.
    const std::string image = Riff(c.fmt + DataChunk(c.sample + std::string(c.sample.size() % 2, '\0')));
    const TWaveStream wave = Stream(image);
    ASSERT_TRUE(wave.HasData()) << c.what;
    EXPECT_EQ(wave.Sample16(0, 0), c.value) << c.what;
  }
}

}  // namespace
