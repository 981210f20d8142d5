#include "window/DocPreviewer.h"

#include <algorithm>
#include <system_error>

#include "core/MeasureUnits.h"
#include "core/SuppressedMessages.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/Section.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "document/view/DocView.h"
#include "document/view/ViewPainting.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "platform/ServiceBitmap.h"

namespace {

constexpr int32_t kPreviewResolution = 96;

// The preview's loader: no questions (a locked file is copied), and what a person would be
// asked about (a password, a template) fails instead.
class TPreviewLoadDispatcher final : public TPlainLoadDispatcher {
public:
  bool OpenReadOnly() const override { return true; }
  bool CopyLockedWithoutAsking() const override { return true; }
};

}  // namespace

TDocPreviewer::TDocPreviewer() = default;

TDocPreviewer::~TDocPreviewer() { Unload(); }

void TDocPreviewer::Unload() {
  FView.reset();
  FWindow.reset();
  FDoc.reset();
}

bool TDocPreviewer::LoadFile(const std::filesystem::path& file, int32_t format) {
  Unload();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  auto doc = std::make_unique<TDoc>(true);
  TDocLoadTarget target(*doc);
  target.SetState(static_cast<TDocLoadState>(dlsPreview | dlsPreviewNoCaret | dlsWindowless | dlsCopyLockedWithoutAsking),
                  true);
  TDocOpeningOptions options;
  options.FileName = file;
  options.Format = format;
  TSilentLoadUi ui;
  TPreviewLoadDispatcher dispatcher;
  TLoadServices services;
  services.Ui = &ui;
  services.Dispatcher = &dispatcher;
  services.Settings.DownloadWebPictures = false;
  // Whatever a reader would tell or ask (a picture it cannot decode, a question) stays untold:
  // a preview has no one to answer, and a question answered Cancel fails the load.
  const TSuppressedMessages quiet;
  try {
    if (!LoadDocument(target, options, services)) return false;
  } catch (...) {
    // A reader's failure is the preview's failure; the open documents never saw this one.
    return false;
  }
  doc->CloseFile();
  doc->StoreViewMode(vmPageLayout);
  FDoc = std::move(doc);
  return true;
}

int32_t TDocPreviewer::PageWidth() const {
  if (!FDoc) return 0;
  const TSection* section = FDoc->PageSectionOfPar(0);
  return TwipsToPixels96(section ? section->Page.Width : TPageParams{}.Width);
}

int32_t TDocPreviewer::PageHeight() const {
  if (!FDoc) return 0;
  const TSection* section = FDoc->PageSectionOfPar(0);
  return TwipsToPixels96(section ? section->Page.Height : TPageParams{}.Height);
}

bool TDocPreviewer::RenderToBitmap(std::unique_ptr<TServiceBitmap>& bitmap) {
  if (!FDoc) return false;
  const int32_t width = BitmapExtent(TServiceBitmap::LargestScreenWidth(), PageWidth());
  const int32_t height = BitmapExtent(TServiceBitmap::LargestScreenHeight(), PageHeight());
  if (!bitmap || bitmap->MaxWidth() < width || bitmap->MaxHeight() < height)
    bitmap = std::make_unique<TServiceBitmap>(width, height);
  bitmap->SetSize(width, height);
  TCanvas* canvas = bitmap->Canvas();
  if (!canvas) return false;

  // A bare view over the whole bitmap: fixed zoom at 100 %, the pages arranged, no caret.
  TDoc& doc = *FDoc;
  FWindow = std::make_unique<TFixedDocView>(width, height, kPreviewResolution);
  FView = std::make_unique<TDocView>(doc, kPreviewResolution);
  FView->SetWindow(FWindow.get());
  FView->UpdateDeviceMetrics();
  FView->ZoomMode = zmFixed;
  FView->SetZoom(100);
  doc.Paginate(0, TDoc::kPaginateAll);
  FView->ArrangePages();
  // The first page's top left at the bitmap's.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  FView->GetPageRect(0, left, top, right, bottom);
  FView->ScrollX = left;
  FView->ScrollY = top;

  const TSuppressedMessages quiet;
  bitmap->FillRect(TRect{0, 0, width, height}, 0xFFFFFF);
  const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(doc, FView->Metrics);
  TPaintContext context;
  context.Canvas = canvas;
  context.Host = host.get();
  context.Zoom = FView->ZoomPercent;
  context.Metrics = FView->Metrics;
  context.LoadActiveColorsAndOptions();
  // The page as it prints: none of the editing view's marks.
  context.SpecialSymbols = false;
  context.MarginBorders = false;
  context.ScrollX = FView->ScrollX;
  context.ScrollY = FView->ScrollY;
  PaintDocumentView(*FView, context, TRect{0, 0, width, height});
  return true;
}
