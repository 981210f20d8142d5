// TIFF files this program writes are read by libtiff: through Qt's TIFF reader pixel for pixel,
// and by tiffinfo -D, which decodes every strip.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pictures/TiffImage.h"
#include "support/TestSupport.h"
#include "../PictureTestSupport.h"

using namespace picturetests;

namespace {

// Qt's image readers run under the application object of tests/core/ui/TestApplication.cpp.
class TiffWriterOracle : public ::testing::Test {};

// Runs a command; answers its exit status and what it printed.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  return pclose(pipe);
}

}  // namespace

TEST_F(TiffWriterOracle, LibtiffReadsWrittenBitmapsPixelForPixel) {
  testsupport::TempDir folder;
  for (const auto& [width, height, bits] :
       std::vector<std::tuple<int, int, int>>{{1, 1, 24}, {31, 17, 24}, {300, 200, 24}, {40, 9, 8}, {13, 13, 1}}) {
    TTiffImage image;
    static_cast<TBitmap&>(image) = RandomBitmap(width, height, bits, static_cast<uint32_t>(width + height + bits));
    const TBitmap source = image;
    Bytes file;
    image.SaveToStream(file);
    const auto path = folder / ("written-" + std::to_string(width) + ".tif");
    testsupport::WriteFileBytes(path, std::string(file.begin(), file.end()));

    const QImage read(QString::fromStdString(path.string()));
    ASSERT_FALSE(read.isNull()) << width << "x" << height;
    ASSERT_EQ(read.width(), width);
    ASSERT_EQ(read.height(), height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(read.pixel(x, y) & 0xFFFFFF, source.PixelColor(x, y)) << x << "," << y;

    std::string output;
    const int status = RunCommand("tiffinfo -D '" + path.string() + "'", output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("rror"), std::string::npos) << output;
    EXPECT_NE(output.find("LZW"), std::string::npos) << output;
  }
}
