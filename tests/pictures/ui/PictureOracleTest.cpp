// Every picture of the corpus decodes to the pixels an independent decoder gives, under this
// program's colour rules: Qt's image readers where they read the file, else PNG twins made once
// with ImageMagick (tests/data/pictures/<folder>/<name>.png). A file that cannot agree is on the
// reviewed list of its folder with the rule that makes it differ.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pictures/PictureFormats.h"
#include "pictures/PngImage.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks the program's picture decoders, folder by folder, against a second reading of the same
// files. CompareFolder decodes each file, fetches the oracle image, turns each oracle pixel into
// the expected 0xRRGGBB through a Rule built from that file's bytes, and collects an Outcome for
// every file that does not match. ExpectReviewed then holds those outcomes against the test's
// reviewed list in both directions: an unlisted mismatch fails, and so does a listed file that
// produced none. The tests share no data and differ in folder, tolerance, page choice, colour rule
// and list.
struct Expectation {
  // Refused means that loading threw EPictureAbort. Differs stands for any other mismatch, so a
  // file that moves from one kind to the other fails the test even though it is still listed.
  enum Kind { Refused, Differs } What;
  // Only text for the failure message: nothing compares it with the reason the decoder gave, so it
  // has to be kept true by hand.
  const char* Rule;
};

// Qt's image readers run under the application object of tests/core/ui/TestApplication.cpp.
// They warn about the quirks of some corpus files (an ICC profile too short to use, an sRGB
// profile libpng knows to be wrong); as the oracle they only have to read them, so those
// warnings stay out of the log while these tests run.
class PictureOracle : public ::testing::Test {
protected:
  // setFilterRules replaces the filter of the whole process, not just of this class. It is
  // therefore set once before the first test of the suite and set again after the last, so that
  // tests of other suites in the same run do not inherit the silence.
  static void SetUpTestSuite() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.icc.warning=false\nqt.gui.imageio.warning=false"));
  }
  static void TearDownTestSuite() { QLoggingCategory::setFilterRules(QString()); }
};

// The file arrives as a string of char, which may be signed. Copying it to uint8_t makes a byte
// such as 0xFF count as 255, which the shifts and comparisons of the header readers below depend
// on.
std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = testsupport::ReadFileBytes(file);
  return {text.begin(), text.end()};
}

// What the PNG rules need to know of a file: colour type, depth, tRNS and gAMA.
struct PngFacts {
  // Stays -1 when no usable IHDR was found; PngRule then takes the picture as having no alpha.
  int ColorType = -1;
  bool Trns = false;
  // The gAMA number as it stands in the file. Zero means that there is no gamma correction,
  // whether the chunk is absent or holds zero.
  uint32_t Gamma = 0;
};

// Walks the chunk list without decompressing anything. A damaged or cut file ends the walk early
// and gives the facts gathered so far, so callers need no error path.
PngFacts ReadPngFacts(const std::vector<uint8_t>& png) {
  PngFacts facts;
  // The first chunk follows the 8-byte PNG signature.
  size_t at = 8;
  // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. With 12 bytes
  // left, the reads of length and type stay inside the file.
  while (at + 12 <= png.size()) {
    // PNG numbers are big-endian. The top byte is made unsigned before the shift, because a byte
    // of 0x80 or more moved up 24 places does not fit a signed int.
    const uint32_t length = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    const char* type = reinterpret_cast<const char*>(&png[at + 4]);
    // The sum is made in 64 bits, so a huge length cannot wrap round and pass. Past this check the
    // whole chunk lies in the buffer, and the reads below only need the chunk itself to be long
    // enough.
    if (at + 12 + uint64_t(length) > png.size()) break;
    // The data starts at offset 8 of the chunk. IHDR has width and height (4 bytes each), then
    // depth, then colour type, so the colour type is data byte 9: offset 17, and at least 10 bytes
    // of data.
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 10) facts.ColorType = png[at + 17];
    if (std::memcmp(type, "tRNS", 4) == 0) facts.Trns = true;
    if (std::memcmp(type, "gAMA", 4) == 0 && length >= 4)
      facts.Gamma = uint32_t(png[at + 8]) << 24 | png[at + 9] << 16 | png[at + 10] << 8 | png[at + 11];
    at += 12 + length;
  }
  return facts;
}

// Blends one component over white in whole numbers, dropping the fraction. Alpha 0 gives 255 and
// alpha 255 gives c back; c = 100 with a = 128 gives (12800 + 32385) / 255 = 177. With both
// arguments in 0..255 the result fits a byte.
uint8_t OverWhite(int c, int a) { return static_cast<uint8_t>((a * c + 255 * (255 - a)) / 255); }

// The colour the rules give a pixel the oracle read, as 0xRRGGBB.
using Rule = std::function<uint32_t(const QRgba64&)>;

// Keeps the colour and ignores alpha. QRgba64 holds 16 bits a component, and an 8-bit value
// widened by Qt has the same byte twice (0xAB becomes 0xABAB), so the high byte gives the 8-bit
// value back exactly.
Rule PlainColour() {
  return [](const QRgba64& p) { return uint32_t(p.red() >> 8) << 16 | uint32_t(p.green() >> 8) << 8 | (p.blue() >> 8); };
}

// Reduces colour and alpha to 8 bits before blending, so the division in OverWhite works on bytes.
// A fully transparent pixel becomes white whatever colour the oracle kept for it.
Rule OverWhiteColour() {
  return [](const QRgba64& p) {
    const int a = p.alpha() >> 8;
    return uint32_t(OverWhite(p.red() >> 8, a)) << 16 | uint32_t(OverWhite(p.green() >> 8, a)) << 8 |
           OverWhite(p.blue() >> 8, a);
  };
}

// Builds the rule from the file's own header, since two PNG files of the same folder can need
// different treatment. The chunks are read and the gamma table is made once here; the returned
// function holds copies and does not depend on the byte vector afterwards.
Rule PngRule(const std::vector<uint8_t>& png) {
  const PngFacts facts = ReadPngFacts(png);
  // Only RGB with alpha (type 6) and palettes with tRNS (type 3) are blended over white. Grey with
  // alpha (type 4) and tRNS on grey or RGB pictures keep their plain colour.
  const bool alpha = facts.ColorType == 6 || (facts.ColorType == 3 && facts.Trns);
  std::optional<std::array<uint8_t, 256>> gamma;
  if (facts.Gamma) gamma = GammaTable(facts.Gamma);
  return [alpha, gamma](const QRgba64& p) {
    int r = p.red() >> 8, g = p.green() >> 8, b = p.blue() >> 8;
    // Gamma comes before the blend. The other way round, the white background would be mixed in
    // first and the blended value corrected instead of the picture's own colour.
    if (gamma) r = (*gamma)[r], g = (*gamma)[g], b = (*gamma)[b];
    if (alpha) {
      const int a = p.alpha() >> 8;
      r = OverWhite(r, a), g = OverWhite(g, a), b = OverWhite(b, a);
    }
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  };
}

// What the TIFF rules need of the last directory: bits, samples, photometric interpretation.
struct TiffFacts {
  // Starting values for tags the file does not have. Photometric 2 (RGB) keeps a file without that
  // tag out of the 4-bit grey case of TiffRule.
  uint32_t Bits = 1, Samples = 1, Photometric = 2;
};

// Follows the chain of directories and lets each one overwrite what the one before it set, so the
// values of the last directory win. That fits the TIFF test, which compares last pages.
TiffFacts ReadTiffFacts(const std::vector<uint8_t>& f) {
  TiffFacts facts;
  if (f.size() < 8) return facts;
  // A TIFF file starts with "II" for little-endian or "MM" for big-endian numbers; the first
  // letter is enough to choose.
  const bool big = f[0] == 'M';
  // Both readers check their own bounds and answer 0 past the end, so offsets taken from a damaged
  // file can be followed without further tests.
  auto u16 = [&](size_t at) { return at + 2 <= f.size() ? (big ? f[at] << 8 | f[at + 1] : f[at] | f[at + 1] << 8) : 0; };
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > f.size()) return 0;
    return big ? uint32_t(f[at]) << 24 | f[at + 1] << 16 | f[at + 2] << 8 | f[at + 3]
               : uint32_t(f[at]) | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t(f[at + 3]) << 24;
  };
  uint32_t ifd = u32(4);
  // An offset of 0 ends the chain. The guard stops a chain that loops through several directories,
  // which would otherwise never end; the check further down catches one that points to itself.
  for (int guard = 0; guard < 1000 && ifd && ifd + 2 <= f.size(); ++guard) {
    const uint32_t count = u16(ifd);
    for (uint32_t k = 0; k < count; ++k) {
      // A directory is a 2-byte count followed by 12-byte entries: tag, type, number of values,
      // then the value or its offset.
      const size_t e = ifd + 2 + k * 12;
      const uint32_t tag = u16(e), type = u16(e + 2), n = u32(e + 4);
      // A SHORT (type 3) sits in the first two bytes of the 4-byte field. In a big-endian file the
      // value 4 is stored as 00 04 00 00, which read as 32 bits would be 262144.
      const uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
      // BitsPerSample has one SHORT per sample. Up to two fit in the entry; for RGB, three take 6
      // bytes, so the field holds an offset and the first sample's depth is read from there.
      if (tag == 258) facts.Bits = n * 2 <= 4 ? value : u16(u32(e + 8));
      if (tag == 277) facts.Samples = value;
      if (tag == 262) facts.Photometric = value;
    }
    // The offset of the next directory stands right after the last entry.
    const uint32_t next = u32(ifd + 2 + count * 12);
    if (next == ifd) break;
    ifd = next;
  }
  return facts;
}

// TIFF: 4-bit grey is scaled by 16, not 17.
Rule TiffRule(const std::vector<uint8_t>& tiff) {
  const TiffFacts facts = ReadTiffFacts(tiff);
  // Photometric 0 and 1 are the two grey interpretations, white-is-zero and black-is-zero. A 4-bit
  // palette picture has 3 and is left alone.
  const bool grey4 = facts.Bits == 4 && facts.Samples == 1 && facts.Photometric <= 1;
  return [grey4](const QRgba64& p) {
    // The oracle spreads 4-bit grey over the full range in steps of 17. Dividing by 17 recovers
    // the sample and multiplying by 16 gives the program's value: 170 is sample 10 and becomes
    // 160, 255 is sample 15 and becomes 240.
    auto c = [&](int v) { return grey4 ? v / 17 * 16 : v; };
    return uint32_t(c(p.red() >> 8)) << 16 | uint32_t(c(p.green() >> 8)) << 8 | uint32_t(c(p.blue() >> 8));
  };
}

// Targa: palettes keep 6 bits of each component; 5-bit components are multiplied by 8.
Rule TargaRule(const std::vector<uint8_t>& tga) {
  // Header bytes: 2 is the image type, 7 the size of a palette entry in bits, 16 the bits per
  // pixel. A file too short for one of them counts as 0 there.
  const int type = tga.size() > 2 ? tga[2] : 0, mapBits = tga.size() > 7 ? tga[7] : 0;
  const int depth = tga.size() > 16 ? tga[16] : 0;
  // Every 8-bit picture counts as mapped, grey ones included; types 3 and 11 (grey, raw and
  // run-length) are then told apart by greyRamp.
  const bool mapped = depth == 8;
  const bool fiveBits = depth == 16 || (mapped && (mapBits == 15 || mapBits == 16) && type != 3 && type != 11);
  const bool greyRamp = mapped && (type == 3 || type == 11);
  return [=](const QRgba64& p) {
    // The order of the tests matters: a picture with a 15- or 16-bit palette is both fiveBits and
    // mapped, and has to lose three bits, not two. Depths of 24 and 32 fall through unchanged.
    auto c = [&](int v) {
      // Drops the low three bits that the oracle filled in when widening: 255 becomes 248 and 132
      // becomes 128.
      if (fiveBits) return v >> 3 << 3;
      // Grey goes through a palette of 6-bit components. The division has to come before the
      // multiplication by 4: 128 gives 8064 / 255 = 31, then 124, and 255 gives 63, then 252.
      if (greyRamp) return v * 63 / 255 * 4;
      if (mapped) return v >> 2 << 2;
      return v;
    };
    return uint32_t(c(p.red() >> 8)) << 16 | uint32_t(c(p.green() >> 8)) << 8 | uint32_t(c(p.blue() >> 8));
  };
}

// Reads the oracle picture: the twin when there is one (made where Qt's reader cannot be
// trusted), else Qt's reader.
std::optional<QImage> ReadOracle(const fs::path& file, const std::string& folder, bool lastPage) {
  // The twin's name keeps the original extension, as in la.tga.png, so files that differ only in
  // extension have separate twins.
  const fs::path twin = testsupport::SourceDir() / "tests/data/pictures" / folder / (file.filename().string() + ".png");
  if (fs::exists(twin)) {
    // A twin that exists but cannot be loaded does not end the search; Qt's reader is tried on the
    // original instead.
    QImage made(QString::fromStdString(twin.string()));
    if (!made.isNull()) return made;
  }
  QImageReader reader(QString::fromStdString(file.string()));
  // Pixels are compared as stored. An orientation applied by Qt would turn or mirror the oracle,
  // so positions or even the size would no longer correspond.
  reader.setAutoTransform(false);
  // Applies to Qt's reader only: a twin is a single picture and must already show the page the
  // program decodes.
  if (lastPage && reader.imageCount() > 1) reader.jumpToImage(reader.imageCount() - 1);
  QImage image = reader.read();
  if (!image.isNull()) return image;
  return std::nullopt;
}

struct Outcome {
  // The file name without its folder; it is the key looked up in the reviewed list.
  std::string Name;
  // ExpectReviewed looks at the start of this text, so "refused" at its beginning is more than
  // wording.
  std::string What;  // "refused: reason", "differs: ...", "no oracle"
};

// Decodes every file of a corpus folder and compares it with the oracle; answers the files that
// did not match, with what happened.
std::vector<Outcome> CompareFolder(const std::string& folder, int tolerance, bool lastPage,
                                   const std::function<Rule(const std::vector<uint8_t>&)>& rule) {
  std::vector<Outcome> outcomes;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder)) files.push_back(entry.path());
  // The directory iterator gives no fixed order; sorting keeps the failures in the same order from
  // run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const std::vector<uint8_t> bytes = ReadBytes(file);
    // The decoder is chosen by extension alone, with the dot cut off. Each file in the folder
    // needs an extension, since substr(1) throws on an empty string.
    std::unique_ptr<TBitmap> picture = CreatePictureOfExtension(file.extension().string().substr(1));
    if (!picture) {
      outcomes.push_back({name, "no reader"});
      continue;
    }
    try {
      // Loading comes before the oracle is read, so a refused file is reported as refused even
      // when Qt cannot read it either. Only EPictureAbort counts as a refusal; another exception
      // leaves the function and fails the test.
      picture->LoadFromStream({bytes.data(), bytes.size()});
    } catch (const EPictureAbort& abort) {
      outcomes.push_back({name, std::string("refused: ") + abort.what()});
      continue;
    }
    const std::optional<QImage> oracle = ReadOracle(file, folder, lastPage);
    if (!oracle) {
      outcomes.push_back({name, "no oracle"});
      continue;
    }
    // The size has to agree before the pixel loop, which runs over the oracle's width and height
    // and asks the picture for the same positions.
    if (oracle->width() != picture->Width() || oracle->height() != picture->Height()) {
      outcomes.push_back({name, "differs: size " + std::to_string(picture->Width()) + "x" +
                                    std::to_string(picture->Height()) + " against " + std::to_string(oracle->width()) +
                                    "x" + std::to_string(oracle->height())});
      continue;
    }
    // Made once per file, so the header is parsed here and not again for each pixel.
    const Rule colour = rule(bytes);
    int64_t different = 0;
    std::string first;
    for (int y = 0; y < oracle->height(); ++y) {
      for (int x = 0; x < oracle->width(); ++x) {
        // pixelColor works whatever the format of the QImage and gives colour not multiplied by
        // alpha, which is what the blending rules expect.
        const uint32_t expected = colour(oracle->pixelColor(x, y).rgba64());
        const uint32_t actual = picture->PixelColor(x, y);
        bool same = true;
        // Each component is compared by itself, so with a tolerance of 2, 0x102030 matches
        // 0x122030 but not 0x132030. The casts to int come before the subtraction, because an
        // unsigned difference below zero would wrap to a huge number.
        for (int shift : {0, 8, 16})
          same = same && std::abs(int((expected >> shift) & 0xFF) - int((actual >> shift) & 0xFF)) <= tolerance;
        // The counter goes up for every wrong pixel, but only the first one is described, which
        // keeps the report to one line per file.
        if (!same && different++ == 0) {
          char text[80];
          std::snprintf(text, sizeof text, " first at (%d,%d): %06X against %06X", x, y, actual, expected);
          first = text;
        }
      }
    }
    if (different) outcomes.push_back({name, "differs: " + std::to_string(different) + " pixels," + first});
  }
  return outcomes;
}

// Uses non-fatal checks throughout, so one run reports every file that needs attention instead of
// stopping at the first.
void ExpectReviewed(const std::vector<Outcome>& outcomes, const std::map<std::string, Expectation>& reviewed) {
  std::map<std::string, std::string> seen;
  for (const Outcome& o : outcomes) {
    // Remembers every file with an outcome, listed or not, for the reverse check after the loop.
    seen[o.Name] = o.What;
    const auto it = reviewed.find(o.Name);
    if (it == reviewed.end()) {
      ADD_FAILURE() << o.Name << ": " << o.What;
      continue;
    }
    // Only the two kinds are compared. Whatever does not start with "refused" counts as Differs, a
    // wrong size, "no oracle" and "no reader" included.
    const bool refused = o.What.rfind("refused", 0) == 0;
    EXPECT_EQ(refused, it->second.What == Expectation::Refused) << o.Name << ": " << o.What;
  }
  // Keeps the list from going stale: an entry whose file now matches fails until it is removed. An
  // entry whose file is gone from the folder, or whose name is misspelt, fails the same way.
  for (const auto& [name, expectation] : reviewed)
    EXPECT_TRUE(seen.count(name)) << name << " is on the reviewed list (" << expectation.Rule << ") but matches";
}

}  // namespace

TEST_F(PictureOracle, PngFilesMatchQt) {
  // Stands before any use of the folder, as in the other tests: the directory iterator in
  // CompareFolder throws when the folder does not exist.
  QUILLORA_NEEDS_CORPUS();
  const std::map<std::string, Expectation> reviewed = {
      // tRNS of grey and RGB pictures is ignored: the colour stays; Qt keeps no colour under alpha 0.
      {"l_trns.png", {Expectation::Differs, "grey tRNS ignored"}},
      {"tbbn0g04.png", {Expectation::Differs, "grey tRNS ignored"}},
      {"tbbn2c16.png", {Expectation::Differs, "RGB tRNS ignored"}},
      {"tbgn2c16.png", {Expectation::Differs, "RGB tRNS ignored"}},
  };
  // PngRule is passed as a function and not as a finished rule, because CompareFolder calls it
  // with the bytes of each file. PNG is lossless, so the tolerance is 0.
  ExpectReviewed(CompareFolder("png", 0, false, PngRule), reviewed);
}

TEST_F(PictureOracle, JpegFilesMatchQtWithinTwo) {
  QUILLORA_NEEDS_CORPUS();
  const std::map<std::string, Expectation> reviewed = {
      // libjpeg's corrupt-data warnings refuse the picture; Qt shows what it could read.
      {"hopper_bad_exif.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"jpeg_ff00_header.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"photoshop-200dpi-broken.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"testOCR_encode.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"ultrahdr.jpg", {Expectation::Refused, "premature end warning"}},
  };
  // JPEG decoders may round the inverse transform and the colour conversion differently, hence a
  // tolerance of 2 per component. The colour rule is the same for every file, so the lambda
  // ignores the bytes.
  ExpectReviewed(CompareFolder("jpeg", 2, false, [](const std::vector<uint8_t>&) { return PlainColour(); }), reviewed);
}

TEST_F(PictureOracle, GifFirstFramesMatchQtOnWhite) {
  QUILLORA_NEEDS_CORPUS();
  const std::map<std::string, Expectation> reviewed = {
      // The first frame stands on a white screen; Qt fills what it leaves with the background colour.
      {"border_touching_layers.gif", {Expectation::Differs, "white logical screen"}},
      {"issue_1455_undersized.gif", {Expectation::Differs, "white logical screen"}},
      // Frame data that ends before the last row is refused (giflib's read failure).
      {"issue_2811.gif", {Expectation::Refused, "frame data cut short"}},
      // No global or local colour map: nothing says what the indexes are.
      {"no_palette.gif", {Expectation::Refused, "no colour map"}},
  };
  // Transparent pixels are expected white through OverWhiteColour. With lastPage false, Qt's
  // reader stays on the first frame of an animation.
  ExpectReviewed(CompareFolder("gif", 0, false, [](const std::vector<uint8_t>&) { return OverWhiteColour(); }), reviewed);
}

TEST_F(PictureOracle, TiffLastPagesMatchQt) {
  QUILLORA_NEEDS_CORPUS();
  // Each with the rule of the TIFF reader that refuses it or makes it differ.
  const std::map<std::string, Expectation> reviewed = {
      {"10ct_32bit_128.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"12bit.cropped.rgb.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"12bit.cropped.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"16bit.r.tif", {Expectation::Differs, "FillOrder applies to the CCITT decoders only"}},
      {"BigTIFF.tif", {Expectation::Refused, "BigTIFF is refused"}},
      {"BigTIFFMotorola.tif", {Expectation::Refused, "BigTIFF is refused"}},
      {"cmyk-3c-16b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"cmyk-3c-32b-float.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"cmyk-4c-8b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"cramps-tile.tif", {Expectation::Refused, "a tiled image without TileOffsets fails"}},
      {"extra_bits_gray_8b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-minisblack-02.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-minisblack-10.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-minisblack-12.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-minisblack-24.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-minisblack-32.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-palette-16.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-contig-02.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-contig-04.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-contig-10.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-contig-12.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-contig-14.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-contig-24.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-planar-02.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-planar-04.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-planar-14.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-rgb-planar-16.tif", {Expectation::Refused, "separate planes only for 8-bit RGB"}},
      {"flower-rgb-planar-32.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"flower-separated-planar-08.tif", {Expectation::Refused, "separate planes only for 8-bit RGB"}},
      {"flower-separated-planar-16.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"gradient-1c-32b-float.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"gradient-1c-32b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"gradient-1c-64b-float.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"gradient-1c-64b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"gradient-3c-32b-float.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"gradient-3c-32b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"gradient-3c-64b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"hopper2I.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"hopper_bigtiff.tif", {Expectation::Refused, "BigTIFF is refused"}},
      {"hopper_lzma.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"hpredict-1c-12b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"hpredict.tiff", {Expectation::Differs, "a fourth RGB sample is skipped (associated alpha not undone)"}},
      {"hpredict_packbits.tiff", {Expectation::Differs, "a fourth RGB sample is skipped (associated alpha not undone)"}},
      {"image-tiff-fax4.tiff", {Expectation::Differs, "CCITT rows are white-is-one whatever the photometric interpretation"}},
      {"int16_zstd.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"issue_69_packbits.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"lab-green.tif", {Expectation::Differs, "CIELab converted without white-point scaling"}},
      {"lab.tif", {Expectation::Differs, "CIELab converted without white-point scaling"}},
      {"ladoga.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"minisblack-1c-3b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"minisblack-1c-5b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"minisblack-1c-7b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"miniswhite-1c-12b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"off_luv24.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"off_luv32.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"old-style-jpeg-compression.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"pil168.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"quad-jpeg.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"quad-lzw-compat.tiff", {Expectation::Refused, "only most-significant-bit-first LZW is decoded"}},
      {"quad-tile.jpg.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"random-fp16-pred2.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"random-fp16-pred3.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"rdf.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"rgb32f_color.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"separate_planar_extra_samples.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"seq-1c-12b-47c39b31.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"seq-1c-12b-miniswhite-47c39b31.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"seq-1c-16b-deflate-68f373a0.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"seq-1c-64f-afa8560e.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"seq-1c-8b-deflate-20f3db0c.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"seq-3c-10b-planar-c82e8ab6.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"seq-3c-14b-planar-4dde706b.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"seq-3c-16b-bigtiff-1b40ca6e.tiff", {Expectation::Refused, "BigTIFF is refused"}},
      {"seq-3c-64f-9fff098a.tiff", {Expectation::Refused, "floating-point samples are refused"}},
      {"seq-3c-i8-d7550ce4.tiff", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"seq-4c-8b-rgba-unassoc-50969cda.tiff", {Expectation::Differs, "a fourth RGB sample is skipped; Qt keeps no colour under alpha 0"}},
      {"single-black-fp16.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"subsubifds.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"testTIFF_multipage.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"tiff_16bit_RGB.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"tiff_adobe_deflate.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"tiff_strip_cmyk_jpeg.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"tiff_strip_planar_16bit_RGB.tiff", {Expectation::Refused, "separate planes only for 8-bit RGB"}},
      {"tiff_tiled_planar_16bit_RGBa.tiff", {Expectation::Refused, "tiles with separate planes are refused"}},
      {"tiled-jpeg-rgb-u8.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"tiled-jpeg-ycbcr.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"white-fp16-pred3.tiff", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
      {"ycbcr-cat.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"ycbcr_lzw_bt709.tif", {Expectation::Refused, "a sample layout outside the conversion table is refused"}},
      {"zackthecat.tif", {Expectation::Refused, "compressions other than none, CCITT, LZW and PackBits are refused"}},
  };
  // The only call with lastPage set: of a file with several pages the last one is compared, which
  // is also the directory whose facts TiffRule uses.
  ExpectReviewed(CompareFolder("tiff", 0, true, TiffRule), reviewed);
}

TEST_F(PictureOracle, TargaFilesMatchTheirTwins) {
  // A file without a twin still goes to Qt's reader, so a new corpus file is compared with Qt
  // until a twin is made for it.
  QUILLORA_NEEDS_CORPUS();
  const std::map<std::string, Expectation> reviewed = {
      // Depth 16 is read as 5-5-5 colour: grey with alpha comes out as colours.
      {"200x32_la_bl_raw.tga", {Expectation::Differs, "16-bit pixels are 5-5-5 colour"}},
      {"200x32_la_bl_rle.tga", {Expectation::Differs, "16-bit pixels are 5-5-5 colour"}},
      {"200x32_la_tl_rle.tga", {Expectation::Differs, "16-bit pixels are 5-5-5 colour"}},
      {"la.tga", {Expectation::Differs, "16-bit pixels are 5-5-5 colour"}},
      // Every row starts with a new packet: runs written across rows lose their pixels, and the
      // data then ends before the last row.
      {"cross_scan_line.tga", {Expectation::Differs, "every row starts with a new packet"}},
      {"bottom_left.tga", {Expectation::Refused, "every row starts with a new packet"}},
      {"top_left.tga", {Expectation::Refused, "every row starts with a new packet"}},
      {"top_right.tga", {Expectation::Refused, "every row starts with a new packet"}},
  };
  // TargaRule brings the oracle's 8-bit components down to the precision the program keeps, which
  // is why the tolerance can be 0 even for 16-bit and palette pictures.
  ExpectReviewed(CompareFolder("tga", 0, false, TargaRule), reviewed);
}

TEST_F(PictureOracle, PcxFilesMatchTheirTwins) {
  QUILLORA_NEEDS_CORPUS();
  const std::map<std::string, Expectation> reviewed = {
      // A monochrome file shows the first two colours of its header palette (here white, black).
      {"pil184.pcx", {Expectation::Differs, "monochrome through the header palette"}},
  };
  // The oracle's colours are taken as they are, with no blending and no tolerance, so a difference
  // of 1 in one component is reported.
  ExpectReviewed(CompareFolder("pcx", 0, false, [](const std::vector<uint8_t>&) { return PlainColour(); }), reviewed);
}
