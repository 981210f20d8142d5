// Print preview shows a page as the printer will print it: the page paints only inside the area
// the printer can print, whose margins the program's printer answer gives; without an answer (no
// program around the document) the page paints whole, and the window's own views are never
// clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "document/paint/PrinterMargins.h"
#include "document/view/DocView.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"
#include "support/FixedPrinterMinMargins.h"

namespace {

class PreviewClipTest : public ::testing::Test {
protected:
  void SetUp() override {
    doc = std::make_unique<TDoc>(true);
    const auto file = testsupport::SourceDir() / "tests" / "data" / "printing" / "narrow-margins.rtf";
    ASSERT_TRUE(ReadDocumentFile(*doc, file)) << file;
    view = std::make_unique<TDocView>(*doc);
    view->SetZoom(100);
    doc->PaginateRest();
  }
  void TearDown() override { RegisterPrinterMinMargins(nullptr); }

  // Paints page 0 and answers the box around every clip the glyph runs were drawn under (the
  // union), and how many glyph runs were drawn.
  TRect GlyphClip(bool preview, int32_t& runs) {
    TPage* page = doc->PageAt(0);
    page->ViewRect = {0, 0, 0, 0};
    CalcViewRects(*page, view->Metrics);
    TRecordingCanvas canvas;
    TPaintContext context;
    context.LoadActiveColorsAndOptions();
    context.PrintPreview = preview;
    context.Zoom = view->ZoomPercent;
    context.Metrics = view->Metrics;
    const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(*doc, view->Metrics);
    context.Host = host.get();
    context.Canvas = &canvas;
    PaintBox(*page, context, 0, 0);
    TRect clip{0, 0, 0, 0};
    runs = 0;
    for (const TRecordingCanvas::TOp& op : canvas.Ops()) {
      if (op.Kind != TRecordingCanvas::TKind::GlyphRun || !op.Clip) continue;
      const TRect bounds = op.Clip->Bounds();
      clip = runs++ == 0 ? bounds : TRect{std::min(clip.Left, bounds.Left), std::min(clip.Top, bounds.Top),
                                          std::max(clip.Right, bounds.Right), std::max(clip.Bottom, bounds.Bottom)};
    }
    return clip;
  }

  TDocumentServices services;
  std::unique_ptr<TDoc> doc;
  std::unique_ptr<TDocView> view;
};

TEST_F(PreviewClipTest, APreviewPagePaintsOnlyWhereThePrinterPrints) {
  const TPage* page = doc->PageAt(0);
  ASSERT_NE(page, nullptr);
  const TDeviceMetrics& m = view->Metrics;
  const int32_t width = m.TwipsToDevX(11906), height = m.TwipsToDevY(16838);

  // No printer answer: the whole page; the text reaches into the printer's border.
  const int32_t borderX = m.TwipsToDevX(360), borderY = m.TwipsToDevY(720);
  int32_t runs = 0;
  TRect clip = GlyphClip(true, runs);
  ASSERT_GT(runs, 0);
  EXPECT_LT(clip.Left, borderX);
  EXPECT_LT(clip.Top, borderY);

  // The printer's border: the text of the 0.1 inch margins is cut at it.
  testsupport::TFixedPrinterMinMargins printer;
  RegisterPrinterMinMargins(&printer);
  clip = GlyphClip(true, runs);
  ASSERT_GT(runs, 0);
  EXPECT_EQ(clip.Left, borderX);
  EXPECT_EQ(clip.Top, borderY);
  EXPECT_EQ(clip.Right, width - borderX);
  EXPECT_LE(clip.Bottom, height - borderY);
  ASSERT_FALSE(printer.Asked.empty());
  EXPECT_EQ(printer.Asked.front(), 11906);

  // The document window outside preview is never cut.
  printer.Asked.clear();
  clip = GlyphClip(false, runs);
  EXPECT_LT(clip.Left, borderX);
  EXPECT_LT(clip.Top, borderY);
  EXPECT_TRUE(printer.Asked.empty());
}

}  // namespace
