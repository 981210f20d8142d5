// Every picture of the corpus decodes to the pixels an independent decoder gives, under this
// program's colour rules: Qt's image readers where they read the file, else PNG twins made once
// with ImageMagick (tests/data/pictures/<folder>/<name>.png). A file that cannot agree is on the
// reviewed list of its folder with the rule that makes it differ.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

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
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Expectation {
  enum Kind { Refused, Differs } What;
  const char* Rule;
};

class PictureOracle : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (!qGuiApp) new QGuiApplication(argc, argv);
  }
};

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = testsupport::ReadFileBytes(file);
  return {text.begin(), text.end()};
}

// What the PNG rules need to know of a file: colour type, depth, tRNS and gAMA.
struct PngFacts {
  int ColorType = -1;
  bool Trns = false;
  uint32_t Gamma = 0;
};

PngFacts ReadPngFacts(const std::vector<uint8_t>& png) {
  PngFacts facts;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t length = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    const char* type = reinterpret_cast<const char*>(&png[at + 4]);
    if (at + 12 + uint64_t(length) > png.size()) break;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 10) facts.ColorType = png[at + 17];
    if (std::memcmp(type, "tRNS", 4) == 0) facts.Trns = true;
    if (std::memcmp(type, "gAMA", 4) == 0 && length >= 4)
      facts.Gamma = uint32_t(png[at + 8]) << 24 | png[at + 9] << 16 | png[at + 10] << 8 | png[at + 11];
    at += 12 + length;
  }
  return facts;
}

uint8_t OverWhite(int c, int a) { return static_cast<uint8_t>((a * c + 255 * (255 - a)) / 255); }

// The colour the rules give a pixel the oracle read, as 0xRRGGBB.
using Rule = std::function<uint32_t(const QRgba64&)>;

Rule PlainColour() {
  return [](const QRgba64& p) { return uint32_t(p.red() >> 8) << 16 | uint32_t(p.green() >> 8) << 8 | (p.blue() >> 8); };
}

Rule OverWhiteColour() {
  return [](const QRgba64& p) {
    const int a = p.alpha() >> 8;
    return uint32_t(OverWhite(p.red() >> 8, a)) << 16 | uint32_t(OverWhite(p.green() >> 8, a)) << 8 |
           OverWhite(p.blue() >> 8, a);
  };
}

Rule PngRule(const std::vector<uint8_t>& png) {
  const PngFacts facts = ReadPngFacts(png);
  const bool alpha = facts.ColorType == 6 || (facts.ColorType == 3 && facts.Trns);
  std::optional<std::array<uint8_t, 256>> gamma;
  if (facts.Gamma) gamma = GammaTable(facts.Gamma);
  return [alpha, gamma](const QRgba64& p) {
    int r = p.red() >> 8, g = p.green() >> 8, b = p.blue() >> 8;
    if (gamma) r = (*gamma)[r], g = (*gamma)[g], b = (*gamma)[b];
    if (alpha) {
      const int a = p.alpha() >> 8;
      r = OverWhite(r, a), g = OverWhite(g, a), b = OverWhite(b, a);
    }
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  };
}

// Reads the oracle picture: Qt's reader, or the twin.
std::optional<QImage> ReadOracle(const fs::path& file, const std::string& folder, bool lastPage) {
  QImageReader reader(QString::fromStdString(file.string()));
  reader.setAutoTransform(false);
  if (lastPage && reader.imageCount() > 1) reader.jumpToImage(reader.imageCount() - 1);
  QImage image = reader.read();
  if (!image.isNull()) return image;
  const fs::path twin = testsupport::SourceDir() / "tests/data/pictures" / folder / (file.filename().string() + ".png");
  if (fs::exists(twin)) {
    QImage made(QString::fromStdString(twin.string()));
    if (!made.isNull()) return made;
  }
  return std::nullopt;
}

struct Outcome {
  std::string Name;
  std::string What;  // "refused: reason", "differs: ...", "no oracle"
};

// Decodes every file of a corpus folder and compares it with the oracle; answers the files that
// did not match, with what happened.
std::vector<Outcome> CompareFolder(const std::string& folder, int tolerance, bool lastPage,
                                   const std::function<Rule(const std::vector<uint8_t>&)>& rule) {
  std::vector<Outcome> outcomes;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const std::vector<uint8_t> bytes = ReadBytes(file);
    std::unique_ptr<TBitmap> picture = CreatePictureOfExtension(file.extension().string().substr(1));
    if (!picture) {
      outcomes.push_back({name, "no reader"});
      continue;
    }
    try {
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
    if (oracle->width() != picture->Width() || oracle->height() != picture->Height()) {
      outcomes.push_back({name, "differs: size " + std::to_string(picture->Width()) + "x" +
                                    std::to_string(picture->Height()) + " against " + std::to_string(oracle->width()) +
                                    "x" + std::to_string(oracle->height())});
      continue;
    }
    const Rule colour = rule(bytes);
    int64_t different = 0;
    std::string first;
    for (int y = 0; y < oracle->height(); ++y) {
      for (int x = 0; x < oracle->width(); ++x) {
        const uint32_t expected = colour(oracle->pixelColor(x, y).rgba64());
        const uint32_t actual = picture->PixelColor(x, y);
        bool same = true;
        for (int shift : {0, 8, 16})
          same = same && std::abs(int((expected >> shift) & 0xFF) - int((actual >> shift) & 0xFF)) <= tolerance;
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

void ExpectReviewed(const std::vector<Outcome>& outcomes, const std::map<std::string, Expectation>& reviewed) {
  std::map<std::string, std::string> seen;
  for (const Outcome& o : outcomes) {
    seen[o.Name] = o.What;
    const auto it = reviewed.find(o.Name);
    if (it == reviewed.end()) {
      ADD_FAILURE() << o.Name << ": " << o.What;
      continue;
    }
    const bool refused = o.What.rfind("refused", 0) == 0;
    EXPECT_EQ(refused, it->second.What == Expectation::Refused) << o.Name << ": " << o.What;
  }
  for (const auto& [name, expectation] : reviewed)
    EXPECT_TRUE(seen.count(name)) << name << " is on the reviewed list (" << expectation.Rule << ") but matches";
}

}  // namespace

TEST_F(PictureOracle, PngFilesMatchQt) {
  const std::map<std::string, Expectation> reviewed = {
      // tRNS of grey and RGB pictures is ignored: the colour stays; Qt keeps no colour under alpha 0.
      {"l_trns.png", {Expectation::Differs, "grey tRNS ignored"}},
      {"tbbn0g04.png", {Expectation::Differs, "grey tRNS ignored"}},
      {"tbbn2c16.png", {Expectation::Differs, "RGB tRNS ignored"}},
      {"tbgn2c16.png", {Expectation::Differs, "RGB tRNS ignored"}},
  };
  ExpectReviewed(CompareFolder("png", 0, false, PngRule), reviewed);
}

TEST_F(PictureOracle, JpegFilesMatchQtWithinTwo) {
  const std::map<std::string, Expectation> reviewed = {
      // libjpeg's corrupt-data warnings refuse the picture; Qt shows what it could read.
      {"hopper_bad_exif.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"jpeg_ff00_header.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"photoshop-200dpi-broken.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"testOCR_encode.jpg", {Expectation::Refused, "corrupt-data warning"}},
      {"ultrahdr.jpg", {Expectation::Refused, "premature end warning"}},
  };
  ExpectReviewed(CompareFolder("jpeg", 2, false, [](const std::vector<uint8_t>&) { return PlainColour(); }), reviewed);
}

TEST_F(PictureOracle, GifFirstFramesMatchQtOnWhite) {
  const std::map<std::string, Expectation> reviewed = {
      // The first frame stands on a white screen; Qt fills what it leaves with the background colour.
      {"border_touching_layers.gif", {Expectation::Differs, "white logical screen"}},
      {"issue_1455_undersized.gif", {Expectation::Differs, "white logical screen"}},
      // Frame data that ends before the last row is refused (giflib's read failure).
      {"issue_2811.gif", {Expectation::Refused, "frame data cut short"}},
      // No global or local colour map: nothing says what the indexes are.
      {"no_palette.gif", {Expectation::Refused, "no colour map"}},
  };
  ExpectReviewed(CompareFolder("gif", 0, false, [](const std::vector<uint8_t>&) { return OverWhiteColour(); }), reviewed);
}
