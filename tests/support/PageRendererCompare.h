#pragma once
// Comparing a picture the program draws of a one-line document with what the page renderer
// (tools/render_page) draws of the same document: the document written as rich text, rendered
// as a page, its margin guides taken out, and the ink of both cut out for a pixel comparison.
// Tests that use it define QUILLORA_RENDER_PAGE (the renderer's path) and build render_page.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"

namespace pagerender {

// The smallest rectangle holding every pixel that is not white, cut out (a null image when none).
inline QImage Ink(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int left = rgb.width(), top = rgb.height(), right = -1, bottom = -1;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      if ((rgb.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return rgb.copy(left, top, right - left + 1, bottom - top + 1);
}

// The renderer's dotted margin guides run to the page's edges through the margins, where no text
// stands: whitened, they leave the text alone.
inline QImage WithoutGuides(const QImage& page) {
  QImage image = page.convertToFormat(QImage::Format_RGB32);
  const auto ink = [&image](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; };
  std::vector<int> rows, columns;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < 60; ++x)
      if (ink(x, y)) {
        rows.push_back(y);
        break;
      }
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < 60; ++y)
      if (ink(x, y)) {
        columns.push_back(x);
        break;
      }
  for (const int y : rows)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xFFFFFFFF);
  for (const int x : columns)
    for (int y = 0; y < image.height(); ++y) image.setPixel(x, y, 0xFFFFFFFF);
  return image;
}

// The ink of the first page the renderer draws of the document (a null image on failure, with
// the test failed).
inline QImage RenderedInk(TDoc& doc) {
  TMemory out;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Format = kFormatRtf;
  GetMainTextRange(doc, options.Range);
  if (WriteDocument(doc, options, TSaveServices()) != srSaved) {
    ADD_FAILURE() << "the document was not written";
    return {};
  }
  QTemporaryDir folder;
  const QString rtf = folder.filePath(QStringLiteral("sample.rtf")), png = folder.filePath(QStringLiteral("sample.png"));
  {
    QFile file(rtf);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(reinterpret_cast<const char*>(out.Data()), out.Size());
  }
  QProcess renderer;
  renderer.start(QStringLiteral(QUILLORA_RENDER_PAGE), {rtf, QStringLiteral("--out"), png});
  if (!renderer.waitForFinished(60000) || renderer.exitCode() != 0) {
    ADD_FAILURE() << "render_page: " << renderer.readAllStandardError().toStdString();
    return {};
  }
  return Ink(WithoutGuides(QImage(png)));
}

}  // namespace pagerender
