// A list preview as the gallery draws it on every repaint of every visible tile: a nine-level
// outline list of the built-in gallery in a tile of 120 x 200 pixels, composed in the off-screen
// bitmap and copied to the tile's image. The target is under half a millisecond a tile.
#include <benchmark/benchmark.h>

#include <QImage>

#include "../BenchServices.h"
#include "BenchApplication.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ListPreview.h"
#include "document/Doc.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/ServiceBitmapCanvas.h"

namespace {

// The gallery of a machine whose clip library holds no bullet pictures: the built-in lists only.
class TNoBulletPictures final : public IBulletPictureFolders {
public:
  std::vector<std::filesystem::path> FolderClips(const std::string&) override { return {}; }
};

void BM_OutlineListPreviewTile(benchmark::State& state) {
  EnsureApplication();
  EnsureServices();
  RegisterServiceBitmapCanvas();
  TNoBulletPictures noPictures;
  const TListGallery gallery("", noPictures);
  const TAutoList* outline = gallery.List(2, 0);
  QImage image(120, 200, QImage::Format_ARGB32_Premultiplied);
  TQtCanvas canvas(&image);
  TListPreviewMetrics metrics;
  int32_t level = 0;
  for (auto _ : state) {
    GenerateListPreview(outline, level, gallery.Doc(), &metrics, nullptr, lpfDefaultMark, kUndefined,
                        TRect{0, 0, 120, 200}, canvas);
    level = (level + 1) % 9;
    benchmark::DoNotOptimize(metrics);
  }
}
BENCHMARK(BM_OutlineListPreviewTile)->Unit(benchmark::kMicrosecond);

}  // namespace
