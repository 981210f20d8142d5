/*
 * Prints documents through a QPrinter, either to a named printer or to PDF files. After a factory
 * has made the device and SetPaper has chosen the sheet, a document runs as BeginDocument, then
 * BeginSide, drawing and EndSide for each side, then EndDocument or AbortDocument. One painter
 * spans the whole document, and the canvases given out borrow it: BeginPlacement and EndPlacement
 * bracket a page placed on the side, while SideCanvas draws in the sheet's own coordinates.
 * FDocumentOpen and FPainting hold the progress, and FWritten, the PDF files finished so far,
 * decides the next file's name.
 */
#include "platform/ui/QtPrintDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include <cmath>

#include "platform/ui/QtCanvas.h"

namespace {

// A point is 20 twips: 595 points become 11900.
int32_t PointsToTwips(double points) { return static_cast<int32_t>(std::lround(points * 20)); }

}  // namespace

std::unique_ptr<TQtPrintDevice> TQtPrintDevice::ForPrinter(const std::string& name, int32_t resolution) {
  std::unique_ptr<TQtPrintDevice> device(new TQtPrintDevice);
  device->FName = name;
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
  // An unknown name still gets a QPrinter, so that methods using FPrinter have one to ask; FValid
  // stays false and BeginDocument refuses.
  device->FValid = !info.isNull();
  device->FPrinter = device->FValid ? std::make_unique<QPrinter>(info, QPrinter::HighResolution)
                                    : std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->FPrinter->setResolution(resolution);
  device->FPrinter->setCopyCount(1);
  // With the full page on, coordinates start at the paper's corner and not at the printable
  // area's.
  device->FPrinter->setFullPage(true);
  return device;
}

std::unique_ptr<TQtPrintDevice> TQtPrintDevice::ForPdfFile(const std::filesystem::path& file, int32_t resolution) {
  std::unique_ptr<TQtPrintDevice> device(new TQtPrintDevice);
  device->FName = kPrintToFileName;
  device->FPdf = true;
  device->FValid = !file.empty();
  device->FFile = file;
  device->FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->FPrinter->setOutputFormat(QPrinter::PdfFormat);
  device->FPrinter->setResolution(resolution);
  device->FPrinter->setCopyCount(1);
  device->FPrinter->setFullPage(true);
  return device;
}

// A document still open is dropped, not finished, and the painter is ended before the members go.
TQtPrintDevice::~TQtPrintDevice() { AbortDocument(); }

bool TQtPrintDevice::IsValid() const { return FValid; }

std::vector<std::string> TQtPrintDevice::PrinterNames() {
  std::vector<std::string> names;
  const QString standard = QPrinterInfo::defaultPrinterName();
  // The default printer leads the list and is skipped in the loop below, so it does not appear
  // twice.
  if (!standard.isEmpty()) names.push_back(standard.toStdString());
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    if (name != standard) names.push_back(name.toStdString());
  return names;
}

std::string TQtPrintDevice::DefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

int32_t TQtPrintDevice::Resolution() const { return FPrinter->resolution(); }

std::vector<TPaperSize> TQtPrintDevice::PaperSizes() {
  std::vector<TPaperSize> sizes;
  if (FPdf) return sizes;
  for (const QPageSize& size : QPrinterInfo(*FPrinter).supportedPageSizes()) {
    const QSizeF points = size.size(QPageSize::Point);
    // The shorter side goes first, so sizes are reported upright even if the printer lists one
    // lying down.
    sizes.push_back({PointsToTwips(std::min(points.width(), points.height())),
                     PointsToTwips(std::max(points.width(), points.height()))});
  }
  return sizes;
}

// Answers an invalid QPageSize when nothing fits, and always for PDF; SetPaper then looks for a
// standard or custom size.
QPageSize TQtPrintDevice::PrinterPageSize(const QSizeF& points) const {
  if (FPdf) return QPageSize();
  // Qt keeps sizes in whole points: within one point is the size asked.
  for (const QPageSize& size : QPrinterInfo(*FPrinter).supportedPageSizes()) {
    const QSizeF own = size.size(QPageSize::Point);
    if (std::abs(own.width() - points.width()) <= 1.0 && std::abs(own.height() - points.height()) <= 1.0) return size;
  }
  return QPageSize();
}

void TQtPrintDevice::SetPaper(int32_t width, int32_t height, bool landscape) {
  // The page size is given upright and turned by the orientation.
  const QSizeF points = landscape ? QSizeF(height / 20.0, width / 20.0) : QSizeF(width / 20.0, height / 20.0);
  QPageSize size = PrinterPageSize(points);
  if (!size.isValid()) {
    const QPageSize standard(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const QSizeF matched = standard.size(QPageSize::Point);
    // A fuzzy match may settle on a size a few points off, so it is measured again and a custom
    // size is used when either side differs by more than one point.
    size = std::abs(matched.width() - points.width()) <= 1.0 && std::abs(matched.height() - points.height()) <= 1.0
               ? standard
               : QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
  }
  const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  QPageLayout layout(size, orientation, QMarginsF(0, 0, 0, 0));
  layout.setMode(QPageLayout::FullPageMode);
  if (!FPrinter->setPageLayout(layout)) {
    // A printer with an unprintable border refuses a layout without margins: the size and the
    // orientation go on their own, and the full page still starts at the paper's corner.
    FPrinter->setPageSize(size);
    FPrinter->setPageOrientation(orientation);
    FPrinter->setFullPage(true);
  }
  // Kept for MinimumMargins, which turns the margins to match.
  FLandscape = landscape;
}

// The whole sheet in device pixels, unprintable border included, with the sides already swapped
// for landscape.
int32_t TQtPrintDevice::PhysicalWidth() const {
  return FPrinter->pageLayout().fullRectPixels(FPrinter->resolution()).width();
}

int32_t TQtPrintDevice::PhysicalHeight() const {
  return FPrinter->pageLayout().fullRectPixels(FPrinter->resolution()).height();
}

void TQtPrintDevice::SetDuplex(TDuplexMode mode) {
  switch (mode) {
    // Leaves the printer's own duplex setting untouched.
    case TDuplexMode::AsSetUp: break;
    case TDuplexMode::Simplex: FPrinter->setDuplex(QPrinter::DuplexNone); break;
    case TDuplexMode::LongEdge: FPrinter->setDuplex(QPrinter::DuplexLongSide); break;
    case TDuplexMode::ShortEdge: FPrinter->setDuplex(QPrinter::DuplexShortSide); break;
  }
}

// Gives the unprintable border in twips for the sheet as it lies. No value means that the border
// is unknown, which differs from the default margins returned for PDF.
std::optional<TPrintMargins> TQtPrintDevice::MinimumMargins() {
  if (FPdf) return TPrintMargins{};
  if (!FValid) return std::nullopt;
  const QPageLayout layout = FPrinter->pageLayout();
  if (!layout.isValid()) return std::nullopt;
  const QMarginsF m = layout.minimumMargins();
  const auto twips = [&](double value) { return static_cast<int32_t>(std::lround(value * 20)); };
  TPrintMargins upright{twips(m.left()), twips(m.top()), twips(m.right()), twips(m.bottom())};
  QMarginsF points = m;
  if (layout.units() != QPageLayout::Point) {
    // Minimum margins come in the layout's units; the conversion goes through a layout in points.
    QPageLayout inPoints = layout;
    inPoints.setUnits(QPageLayout::Point);
    points = inPoints.minimumMargins();
    upright = {twips(points.left()), twips(points.top()), twips(points.right()), twips(points.bottom())};
  }
  // Upright margins of left 100, top 200, right 300 and bottom 400 become left 200, top 300, right
  // 400 and bottom 100 in landscape.
  if (!FLandscape) return upright;
  // The upright sheet turned a quarter counter-clockwise: its top edge becomes the left one.
  return TPrintMargins{upright.Top, upright.Right, upright.Bottom, upright.Left};
}

std::filesystem::path TQtPrintDevice::DocumentFile(size_t index) const {
  if (index == 0) return FFile;
  std::filesystem::path file = FFile;
  file.replace_filename(FFile.stem().string() + "-" + std::to_string(index + 1) + FFile.extension().string());
  return file;
}

// The painter is not started here but by the first BeginSide, so a document without sides makes no
// job. A second call while a document is open is refused.
bool TQtPrintDevice::BeginDocument(const std::string& title) {
  if (!FValid || FDocumentOpen) return false;
  FPrinter->setDocName(QString::fromStdString(title));
  if (FPdf) FPrinter->setOutputFileName(QString::fromStdString(DocumentFile(FWritten.size()).string()));
  FDocumentOpen = true;
  FPainting = false;
  return true;
}

bool TQtPrintDevice::BeginSide() {
  if (!FDocumentOpen) return false;
  FSideCanvas.reset();
  if (!FPainting) {
    // Starting the painter already supplies the first page; newPage is for the sides after it. If
    // the start fails, FPainting stays false, and EndSide then answers false.
    if (!FPainter.begin(FPrinter.get())) return false;
    FPainting = true;
    return true;
  }
  return FPrinter->newPage();
}

// The canvas stays valid until EndPlacement, which must follow to match the painter's save;
// placements are not nested.
TCanvas& TQtPrintDevice::BeginPlacement(const TPagePlacement& placement) {
  FSideCanvas.reset();
  FPainter.save();
  QTransform transform;
  // Qt applies the steps to a point in reverse: scale, turn, then shift. With X 100, Y 50,
  // PageWidth 1000 and Scale 0.5, a turned page's corner (0, 0) lands at (100, 550) and its top
  // right corner (1000, 0) at (100, 50).
  transform.translate(placement.X, placement.Y);
  if (placement.TurnedLeft) {
    // A quarter counter-clockwise: the page's top edge runs up its box's left side.
    transform.translate(0, placement.PageWidth * placement.Scale);
    transform.rotate(-90);
  }
  transform.scale(placement.Scale, placement.Scale);
  FPainter.setWorldTransform(transform);
  FPageCanvas = std::make_unique<TQtCanvas>(FPainter, false);
  return *FPageCanvas;
}

void TQtPrintDevice::EndPlacement() {
  // The canvas goes before the restore, which brings back the transform and clip saved by
  // BeginPlacement.
  FPageCanvas.reset();
  FPainter.restore();
}

TCanvas& TQtPrintDevice::SideCanvas() {
  if (!FSideCanvas) {
    // Clears what transform the painter has, so call this between placements, not inside one.
    FPainter.resetTransform();
    FSideCanvas = std::make_unique<TQtCanvas>(FPainter, false);
  }
  return *FSideCanvas;
}

bool TQtPrintDevice::EndSide() {
  FSideCanvas.reset();
  return FDocumentOpen && FPainting;
}

bool TQtPrintDevice::EndDocument() {
  if (!FDocumentOpen) return false;
  FSideCanvas.reset();
  // Cleared before the painter ends, so that even a failed end leaves the device ready for another
  // BeginDocument.
  FDocumentOpen = false;
  if (!FPainting) return true;  // nothing was printed: no job
  FPainting = false;
  const bool ended = FPainter.end();
  // A file counts once it has ended well; after a failure the next document takes the same name
  // again.
  if (ended && FPdf) FWritten.push_back(DocumentFile(FWritten.size()));
  return ended;
}

void TQtPrintDevice::AbortDocument() {
  FPageCanvas.reset();
  FSideCanvas.reset();
  if (!FDocumentOpen) return;
  FDocumentOpen = false;
  if (FPainting) {
    // The abort comes before the end, since ending the painter first would complete the job.
    FPrinter->abort();
    if (FPainter.isActive()) FPainter.end();
    FPainting = false;
    if (FPdf) {
      std::error_code error;
      // Removes the unfinished PDF; files already in FWritten stay. This is reached after painting
      // has begun, so a document without sides does not delete an older file of that name. The
      // error code keeps a failed removal from throwing, as this also runs in the destructor.
      std::filesystem::remove(DocumentFile(FWritten.size()), error);
    }
  }
}
