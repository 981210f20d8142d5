#include "platform/ui/QtCanvas.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QHash>
#include <QCoreApplication>
#include <QFontDatabase>
#include <cmath>
#include <QRawFont>
#include <QVector>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FontSystem.h"

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The pixels of a one-pixel GDI line from a to b, b itself excluded.
void AppendLinePixels(TPoint a, TPoint b, QVector<QPoint>& out) {
  const int64_t dx = std::llabs(static_cast<int64_t>(b.X) - a.X);
  const int64_t dy = std::llabs(static_cast<int64_t>(b.Y) - a.Y);
  const int sx = a.X < b.X ? 1 : -1;
  const int sy = a.Y < b.Y ? 1 : -1;
  int64_t err = dx - dy;
  int32_t x = a.X;
  int32_t y = a.Y;
  while (x != b.X || y != b.Y) {
    out.append(QPoint(x, y));
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// Loaded font files by name; other pixel sizes are cheap copies of the loaded one. The cache is
// never destroyed: raw fonts must not outlive the application object, and static destruction
// comes after it. Fonts loaded under an application object that has gone are never used again
// (their engines belong to it): a new application object starts a new cache and the old one is
// set aside untouched.
QRawFont RawFontFor(const TFontOutlineSource& source) {
  static QHash<QString, QRawFont>* loaded = new QHash<QString, QRawFont>;
  static const QCoreApplication* loadedUnder = nullptr;
  static std::vector<QHash<QString, QRawFont>*>& retired = *new std::vector<QHash<QString, QRawFont>*>;
  if (loadedUnder != QCoreApplication::instance()) {
    if (!loaded->isEmpty()) {
      retired.push_back(loaded);
      loaded = new QHash<QString, QRawFont>;
    }
    loadedUnder = QCoreApplication::instance();
  }
  const QString name = QString::fromStdString(source.FileName);
  auto it = loaded->find(name);
  if (it == loaded->end()) {
    QRawFont font;
    font.loadFromFile(name, source.PixelSize, QFont::PreferNoHinting);
    if (loaded->size() > 64) loaded->clear();
    it = loaded->insert(name, font);
  }
  QRawFont font = it.value();
  if (font.isValid()) font.setPixelSize(source.PixelSize);
  return font;
}

// On paper the glyphs go out as text of an embedded font (PDF files keep their words searchable
// and printers get outlines): the font file's face through the font database, when the database
// gives that very face; otherwise the file's own raw font, drawn as shapes.
QRawFont FindPrinterRawFont(const TFontOutlineSource& source) {
  static QHash<QString, QFont>* faces = new QHash<QString, QFont>;
  static const QCoreApplication* facesUnder = nullptr;
  if (facesUnder != QCoreApplication::instance()) {
    faces->clear();
    facesUnder = QCoreApplication::instance();
  }
  const QRawFont file = RawFontFor(source);
  if (!file.isValid()) return file;
  const QString name = QString::fromStdString(source.FileName);
  auto it = faces->find(name);
  if (it == faces->end()) {
    QFont face;
    if (QFontDatabase::addApplicationFont(name) >= 0) {
      face = QFont(file.familyName());
      face.setStyleName(file.styleName());
      face.setHintingPreference(QFont::PreferNoHinting);
    }
    it = faces->insert(name, face);
  }
  if (it.value().family().isEmpty()) return file;
  QFont face = it.value();
  face.setPixelSize(std::max(1, static_cast<int>(std::lround(source.PixelSize))));
  QRawFont embedded = QRawFont::fromFont(face);
  if (!embedded.isValid() || embedded.familyName() != file.familyName() || embedded.styleName() != file.styleName() ||
      embedded.glyphIndexesForString("Ag") != file.glyphIndexesForString("Ag"))
    return file;
  if (embedded.pixelSize() != source.PixelSize) embedded.setPixelSize(source.PixelSize);
  return embedded;
}

// A printer's font of a file at a size, and which of its glyphs draw nothing (spaces): found once
// per file and size instead of once per run, since finding the face costs more than the run.
struct TPrinterFont {
  QRawFont Font;
  // By glyph: 1 blank, 0 not, -1 not yet known; filled as glyphs are met, one list per file.
  std::shared_ptr<std::vector<int8_t>> Blank;
};

TPrinterFont& PrinterFontFor(const TFontOutlineSource& source) {
  using TSized = std::map<std::pair<std::string, double>, TPrinterFont>;
  // Kept like the raw fonts above: a map made under an application object that has gone is set
  // aside untouched.
  static TSized* sized = new TSized;
  static const QCoreApplication* sizedUnder = nullptr;
  static std::vector<TSized*>& retired = *new std::vector<TSized*>;
  if (sizedUnder != QCoreApplication::instance()) {
    if (!sized->empty()) {
      retired.push_back(sized);
      sized = new TSized;
    }
    sizedUnder = QCoreApplication::instance();
  }
  const std::pair<std::string, double> key(source.FileName, source.PixelSize);
  auto it = sized->find(key);
  if (it == sized->end()) {
    if (sized->size() > 256) sized->clear();
    std::shared_ptr<std::vector<int8_t>> blank;
    for (const auto& [other, font] : *sized)
      if (other.first == source.FileName) blank = font.Blank;
    if (!blank) blank = std::make_shared<std::vector<int8_t>>();
    it = sized->emplace(key, TPrinterFont{FindPrinterRawFont(source), std::move(blank)}).first;
  }
  return it->second;
}

// True when the glyph has no outline: it moves the pen and draws nothing.
bool IsBlankGlyph(TPrinterFont& font, quint32 glyph) {
  std::vector<int8_t>& blank = *font.Blank;
  if (glyph > 0xFFFF) return false;
  if (glyph >= blank.size()) blank.resize(glyph + 1, -1);
  if (blank[glyph] < 0) blank[glyph] = font.Font.pathForGlyph(glyph).isEmpty() ? 1 : 0;
  return blank[glyph] == 1;
}

}  // namespace

QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

TQtCanvas::TQtCanvas(QImage* image) : TQtCanvas(static_cast<QPaintDevice*>(image), true) {}

TQtCanvas::TQtCanvas(QPaintDevice* device, bool supportsRasterOps)
    : FOwnPainter(device), FPainter(FOwnPainter), FSupportsRasterOps(supportsRasterOps) {
  FPainter.setRenderHint(QPainter::Antialiasing, false);
}

TQtCanvas::TQtCanvas(QPainter& painter, bool supportsRasterOps)
    : FPainter(painter), FSupportsRasterOps(supportsRasterOps) {
  FPainter.setRenderHint(QPainter::Antialiasing, false);
}

TQtCanvas::~TQtCanvas() {
  if (FOwnPainter.isActive()) FOwnPainter.end();
}

void TQtCanvas::ClearClipRegion() noexcept {
  FHasClip = false;
  FClip.Clear();
  FPainter.setClipping(false);
}

void TQtCanvas::SetClipRegion(const TRegion* region) {
  if (!region) {
    ClearClipRegion();
    return;
  }
  FHasClip = true;
  FClip = *region;
  QRegion clip;
  for (const TRect& r : region->Rects()) clip += ToQRect(r);
  FPainter.setClipRegion(clip);
}

bool TQtCanvas::GetClipRegion(TRegion& region) const {
  if (!FHasClip) return false;
  region = FClip;
  return true;
}

void TQtCanvas::SetOp(TRasterOp op) {
  switch (op) {
    case TRasterOp::Copy: FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case TRasterOp::Xor: FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case TRasterOp::Not: FPainter.setCompositionMode(QPainter::RasterOp_NotDestination); break;
  }
}

void TQtCanvas::FillRect(const TRect& rect, TColor color, TRasterOp op) {
  if (rect.IsEmpty()) return;
  const TRasterOp used = FSupportsRasterOps ? op : TRasterOp::Copy;
  SetOp(used);
  FPainter.fillRect(ToQRect(rect), used == TRasterOp::Not ? QColor(Qt::white) : ToQColor(color));
  SetOp(TRasterOp::Copy);
}

void TQtCanvas::SetPixel(int32_t x, int32_t y, TColor color) {
  FPainter.fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TQtCanvas::Polyline(const TPoint* points, int32_t count, const TPen& pen) {
  if (count < 2) return;
  const TRasterOp used = FSupportsRasterOps ? pen.Op : TRasterOp::Copy;
  SetOp(used);
  const QColor color = used == TRasterOp::Not ? QColor(Qt::white) : ToQColor(pen.Color);
  if (pen.Width <= 1) {
    QVector<QPoint> pixels;
    for (int32_t i = 1; i < count; ++i) AppendLinePixels(points[i - 1], points[i], pixels);
    FPainter.setPen(QPen(color, 1));
    FPainter.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
  } else {
    QVector<QPoint> path;
    for (int32_t i = 0; i < count; ++i) path.append(QPoint(points[i].X, points[i].Y));
    FPainter.setPen(QPen(color, pen.Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    FPainter.drawPolyline(path.constData(), static_cast<int>(path.size()));
  }
  FPainter.setPen(Qt::NoPen);
  SetOp(TRasterOp::Copy);
}

void TQtCanvas::DrawGlyphRun(const TGlyphRun& run) {
  if (!run.Font || run.Count <= 0) return;
  const TFontOutlineSource& source = run.Font->OutlineSource();
  if (source.FileName.empty() || source.PixelSize <= 0) return;
  // On paper glyphs that draw nothing (spaces) are left out: each costs the printer's or the
  // PDF file's text as much as a letter, and the page looks the same without them.
  TPrinterFont* printerFont = FSupportsRasterOps ? nullptr : &PrinterFontFor(source);
  const QRawFont font = printerFont ? printerFont->Font : RawFontFor(source);
  if (!font.isValid()) return;
  const auto drawn = [&](int32_t i) { return !printerFont || !IsBlankGlyph(*printerFont, run.Glyphs[i]); };
  FPainter.save();
  FPainter.setPen(ToQColor(run.Color));
  const int passes = source.Embolden ? 2 : 1;
  const bool transformed = source.StretchX != 1 || source.Oblique || run.Escapement != 0;
  QGlyphRun glyphs;
  glyphs.setRawFont(font);
  if (!transformed) {
    QVector<quint32> indexes;
    QVector<QPointF> positions;
    indexes.reserve(run.Count);
    positions.reserve(run.Count);
    for (int32_t i = 0; i < run.Count; ++i) {
      if (!drawn(i)) continue;
      indexes.append(run.Glyphs[i]);
      positions.append(QPointF(run.Positions[i].X, run.Positions[i].Y));
    }
    if (!indexes.isEmpty()) {
      glyphs.setGlyphIndexes(indexes);
      glyphs.setPositions(positions);
      for (int pass = 0; pass < passes; ++pass) FPainter.drawGlyphRun(QPointF(pass, 0), glyphs);
    }
  } else {
    // Each glyph is scaled, slanted and turned about its own origin, so positions stay as
    // measured.
    const QTransform base = FPainter.transform();
    const qreal shear = source.Oblique ? -0.2 : 0;
    QTransform turn;
    turn.rotate(-run.Escapement / 10.0);
    for (int32_t i = 0; i < run.Count; ++i) {
      if (!drawn(i)) continue;
      glyphs.setGlyphIndexes({run.Glyphs[i]});
      glyphs.setPositions({QPointF(0, 0)});
      for (int pass = 0; pass < passes; ++pass) {
        FPainter.setTransform(QTransform(source.StretchX, 0, shear, 1, 0, 0) * turn *
                              QTransform::fromTranslate(run.Positions[i].X + pass, run.Positions[i].Y) * base);
        FPainter.drawGlyphRun(QPointF(0, 0), glyphs);
      }
    }
    FPainter.setTransform(base);
  }
  FPainter.restore();
}

void TQtCanvas::DrawImage(const TRect& dest, const TImageView& image) {
  if (!image.Pixels || image.Width <= 0 || image.Height <= 0 || dest.IsEmpty()) return;
  const QImage view(image.Pixels, image.Width, image.Height, image.Stride, QImage::Format_RGB32);
  // Stretched pictures are averaged (halftone), not sampled.
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  FPainter.drawImage(ToQRect(dest), view);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}
