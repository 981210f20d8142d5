// Developer tool: renders one page of a document as a PNG through the painting code the
// document window uses (box tree, line painter, Qt canvas over a raster image).
//
//   render_page [file | --sample] [--page N] [--zoom PERCENT] [--out page.png] [--check]
//               [--check-pictures]
//
// Without a file a built-in sample is rendered: paragraphs in mixed fonts, a table with
// borders, a header with the page number and a footnote. With --check the written PNG is read
// back and compared with what the layout says is there (size, page background, a table border,
// the note separator, header text); the exit code tells whether they agree. With
// --check-pictures every picture painted on the page must show in the PNG as its decoded pixels
// scaled to its rectangle (ScalePicture), and at least one picture must be painted.
// Run it with QT_QPA_PLATFORM=offscreen and FONTCONFIG_FILE pointing at the project's fonts.conf.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <fstream>
#include <sstream>
#include <string>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/PictureServices.h"
#include "document/layout/Boxes.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/Pagination.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "document/view/DocView.h"
#include "editing/FieldUpdate.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"
#include "document/Services.h"
#include "language/LanguageServices.h"
#include "files/rtf/RtfReader.h"
#include "platform/Region.h"
#include "platform/ui/QtCanvas.h"

namespace {

const char kSample[] = R"({\rtf1\ansi\ansicpg1252\deff0
{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}{\f2\fmodern Courier New;}}
{\colortbl;\red0\green0\blue0;\red192\green0\blue0;\red0\green0\blue160;}
\paperw11906\paperh16838\margl1440\margr1440\margt1440\margb1440\headery708\footery708
\sectd
{\header\pard\plain\qr\f1\fs18 Quillora sample \endash  page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}
\pard\plain\f1\fs36\b Page renderer sample\par
\pard\plain\f0\fs24\sa120 This page is painted by the same code the document window uses. It mixes {\b bold}, {\i italic}, {\ul underlined}, {\cf2 red}, {\f1 Arial}, {\f2 Courier New} and {\fs32 larger} text, and it refers to a note.{\super\chftn{\footnote\pard\plain\f0\fs20{\super\chftn} The footnote stands below the separator at the bottom of the page.}}\par
\pard\plain\f0\fs24\sa120\qj A justified paragraph follows, long enough to wrap over several lines so that the spaces share the slack of every line but the last one, which keeps its natural spacing.\par
\trowd\trgaph108\trleft0
\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15\cellx3000
\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15\cellx6000
\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15\cellx9000
\pard\plain\intbl\f1\fs20\b Fonts\cell Sizes\cell Colours\cell\row
\trowd\trgaph108\trleft0
\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15\cellx3000
\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15\cellx6000
\clbrdrt\brdrs\brdrw15\clbrdrl\brdrs\brdrw15\clbrdrb\brdrs\brdrw15\clbrdrr\brdrs\brdrw15\cellx9000
\pard\plain\intbl\f0\fs20 Times New Roman\cell 10 points\cell {\cf3 blue}\cell\row
\pard\plain\f2\fs20 Courier New after the table.\par
})";

// The sample is RTF in memory; a file is opened as the program opens it, its format detected.
bool LoadInput(TDoc& doc, const std::string& bytes, const std::string& file) {
  if (!file.empty()) return ReadDocumentFile(doc, file);
  return LoadRichTextFromMemory(doc, bytes.data(), bytes.size(), "sample.rtf");
}

// The first box of the tree (depth first) that the test accepts, and its offset on the page.
template <typename Test>
TBox* FindBox(TBox& box, Test test) {
  if (test(box)) return &box;
  for (auto& child : box.Children)
    if (TBox* found = FindBox(*child, test)) return found;
  return nullptr;
}

// Passes everything on to the page canvas and keeps a copy of every picture drawn.
class TPictureRecordingCanvas final : public TCanvas {
public:
  explicit TPictureRecordingCanvas(TCanvas& inner) : FInner(inner) {}
  struct TDrawn {
    TRect Dest;
    TDecodedPicture Picture;
  };
  std::vector<TDrawn> Drawn;

  void SetClipRegion(const TRegion* region) override { FInner.SetClipRegion(region); }
  void ClearClipRegion() noexcept override { FInner.ClearClipRegion(); }
  bool GetClipRegion(TRegion& region) const override { return FInner.GetClipRegion(region); }
  void FillRect(const TRect& rect, TColor color, TRasterOp op = TRasterOp::Copy) override {
    FInner.FillRect(rect, color, op);
  }
  void SetPixel(int32_t x, int32_t y, TColor color) override { FInner.SetPixel(x, y, color); }
  void Polyline(const TPoint* points, int32_t count, const TPen& pen) override { FInner.Polyline(points, count, pen); }
  void DrawGlyphRun(const TGlyphRun& run) override { FInner.DrawGlyphRun(run); }
  void DrawImage(const TRect& dest, const TImageView& image) override {
    TDrawn drawn{dest, TDecodedPicture(image.Width, image.Height)};
    for (int32_t y = 0; y < image.Height; ++y)
      std::memcpy(drawn.Picture.Pixels.data() + static_cast<size_t>(y) * image.Width * 4,
                  image.Pixels + static_cast<size_t>(y) * image.Stride, static_cast<size_t>(image.Width) * 4);
    Drawn.push_back(std::move(drawn));
    FInner.DrawImage(dest, image);
  }
  bool SupportsRasterOps() const override { return FInner.SupportsRasterOps(); }

private:
  TCanvas& FInner;
};

// Each drawn picture's rectangle in the page image must hold the picture as ScalePicture sizes
// it: the mean difference of the channels stays small (the two scalers may pick neighbouring
// source pixels at a few edges).
bool CheckPictures(const QImage& page, const std::vector<TPictureRecordingCanvas::TDrawn>& drawn) {
  if (drawn.empty()) {
    std::fprintf(stderr, "check: no picture was painted\n");
    return false;
  }
  bool ok = true;
  for (const auto& [dest, picture] : drawn) {
    const std::unique_ptr<TDecodedPicture> scaled = ScalePicture(picture, dest.Width(), dest.Height());
    if (!scaled) continue;
    int64_t difference = 0, count = 0;
    for (int32_t y = std::max(0, dest.Top); y < std::min(page.height(), dest.Bottom); ++y) {
      for (int32_t x = std::max(0, dest.Left); x < std::min(page.width(), dest.Right); ++x) {
        const uint8_t* p = scaled->Pixels.data() + (static_cast<size_t>(y - dest.Top) * scaled->Width + (x - dest.Left)) * 4;
        const QRgb shown = page.pixel(x, y);
        difference += std::abs(qBlue(shown) - p[0]) + std::abs(qGreen(shown) - p[1]) + std::abs(qRed(shown) - p[2]);
        ++count;
      }
    }
    const double mean = count ? static_cast<double>(difference) / (3.0 * count) : 255.0;
    std::printf("picture %dx%d at (%d,%d) %dx%d: mean channel difference %.2f\n", picture.Width, picture.Height,
                dest.Left, dest.Top, dest.Width(), dest.Height(), mean);
    if (mean > 6.0) {
      std::fprintf(stderr, "check: the picture at (%d,%d) does not show its pixels\n", dest.Left, dest.Top);
      ok = false;
    }
  }
  return ok;
}

bool IsDark(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 96; }

// Compares the PNG with the layout of the page; prints what disagrees.
bool CheckImage(const std::string& file, const TDocView& view, TPage& page, const TPaintContext& context) {
  QImage image;
  if (!image.load(QString::fromStdString(file))) {
    std::fprintf(stderr, "check: %s cannot be read back\n", file.c_str());
    return false;
  }
  bool ok = true;
  const auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "check: %s\n", what.c_str());
    ok = false;
  };
  const int32_t width = view.TwipsToDevX(page.Width()), height = view.TwipsToDevY(page.Height());
  if (image.width() != width || image.height() != height)
    fail("size " + std::to_string(image.width()) + "x" + std::to_string(image.height()) + ", layout " +
         std::to_string(width) + "x" + std::to_string(height));
  const QRgb background = QColor(RedOf(context.PageBackground), GreenOf(context.PageBackground),
                                 BlueOf(context.PageBackground)).rgb();
  if (image.pixel(2, 2) != background) fail("the page's corner is not the page background");
  // A table border: the middle of the first cell's left edge.
  TBox* cell = FindBox(page, [](TBox& b) { return b.IsOrdinaryCell(); });
  if (!cell) {
    fail("the layout has no table cell");
  } else {
    int32_t x = 0, y = 0;
    cell->OffsetToRoot(x, y);
    x -= cell->ViewRect.Left;
    y -= cell->ViewRect.Top;
    x += cell->ViewRect.Left;
    y += cell->ViewRect.Top + cell->ViewRect.Height() / 2;
    if (!IsDark(image.pixel(x, y))) fail("no border at the first cell's left edge");
  }
  // The note separator: in the footnote region's top inset, at its left inset.
  TBox* notes = FindBox(page, [](TBox& b) { return b.Story == 1 && b.Insets.Top > 0 && b.Parent && b.Parent->IsColumn(); });
  if (!notes) {
    fail("the layout has no footnote region");
  } else {
    int32_t x = 0, y = 0;
    notes->OffsetToRoot(x, y);
    x += view.TwipsToDevX(notes->Insets.Left) + 5;
    const int32_t bar = std::max(1, view.TwipsToDevY(16));
    y += (view.TwipsToDevY(notes->Insets.Top) - bar) / 2;
    if (image.pixel(x, y) == background) fail("no note separator");
  }
  // Text in the header box (dimmed while the main text is edited).
  if (!page.HeaderBox) {
    fail("the page has no header");
  } else {
    int32_t x0 = 0, y0 = 0;
    page.HeaderBox->OffsetToRoot(x0, y0);
    bool text = false;
    for (int32_t y = y0; y < y0 + page.HeaderBox->ViewRect.Height() && !text; ++y)
      for (int32_t x = 0; x < image.width() && !text; ++x) text = IsDark(image.pixel(x, y)) || qGray(image.pixel(x, y)) < 200;
    if (!text) fail("the header shows no text");
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, out = "page.png";
  int32_t pageIndex = 0, zoom = 100;
  bool check = false, checkPictures = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--page" && i + 1 < argc) pageIndex = std::atoi(argv[++i]);
    else if (arg == "--zoom" && i + 1 < argc) zoom = std::atoi(argv[++i]);
    else if (arg == "--out" && i + 1 < argc) out = argv[++i];
    else if (arg == "--check") check = true;
    else if (arg == "--check-pictures") checkPictures = true;
    else if (arg == "--sample") input.clear();
    else if (!arg.empty() && arg[0] != '-') input = arg;
    else {
      std::fprintf(stderr, "usage: render_page [file | --sample] [--page N] [--zoom PERCENT] [--out file.png] [--check] [--check-pictures]\n");
      return 2;
    }
  }
  QGuiApplication app(argc, argv);
  TDocumentServices documentServices;
  // Automatic hyphenation breaks words as in the program.
  RegisterHyphenation(&ManagedHyphenation());
  int result = 0;
  {
    TDoc doc(true);
    std::string bytes = kSample;
    if (!input.empty()) {
      std::ifstream file(input, std::ios::binary);
      std::stringstream data;
      data << file.rdbuf();
      bytes = data.str();
      if (!file) {
        std::fprintf(stderr, "render_page: cannot read %s\n", input.c_str());
        return 1;
      }
    }
    if (!LoadInput(doc, bytes, input)) {
      std::fprintf(stderr, "render_page: the document cannot be read\n");
      return 1;
    }
    TDocView view(doc);
    view.SetZoom(zoom);
    // The whole document first: headers and footers show the page count of the finished layout.
    doc.PaginateRest();
    RefreshPaginationFields(doc);
    TPage* page = doc.PageAt(pageIndex);
    if (!page) {
      std::fprintf(stderr, "render_page: the document has %d pages\n", static_cast<int>(doc.PageCount()));
      return 1;
    }
    page->ViewRect = {0, 0, 0, 0};
    CalcViewRects(*page, view.Metrics);
    QImage image(page->ViewRect.Width(), page->ViewRect.Height(), QImage::Format_RGB32);
    TPaintContext context;
    context.LoadActiveColorsAndOptions();
    context.Zoom = view.ZoomPercent;
    context.Metrics = view.Metrics;
    const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(doc, view.Metrics);
    context.Host = host.get();
    std::vector<TPictureRecordingCanvas::TDrawn> pictures;
    {
      TQtCanvas qtCanvas(&image);
      TPictureRecordingCanvas canvas(qtCanvas);
      context.Canvas = &canvas;
      canvas.FillRect({0, 0, image.width(), image.height()}, context.PageBackground);
      PaintBox(*page, context, 0, 0);
      pictures = std::move(canvas.Drawn);
    }
    if (!image.save(QString::fromStdString(out), "PNG")) {
      std::fprintf(stderr, "render_page: cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("%s: page %d of %d, %dx%d at %d%%\n", out.c_str(), static_cast<int>(pageIndex + 1),
                static_cast<int>(doc.PageCount()), image.width(), image.height(), static_cast<int>(view.ZoomPercent));
    if (check && !CheckImage(out, view, *page, context)) result = 1;
    if (checkPictures && !CheckPictures(image, pictures)) result = 1;
  }
  return result;
}
