// A format palette entry as the palette draws it (its name laid out in the entry's look by the
// document engine) is, pixel for pixel, what the page renderer draws of the palette's document.
#include <gtest/gtest.h>

#include <QImage>

#include "document/StyleList.h"
#include "platform/Geometry.h"
#include "platform/ui/QtCanvas.h"
#include "services/DocumentServices.h"
#include "shell/toolbars/FormatPalette.h"
#include "support/PageRendererCompare.h"

namespace {

TEST(FormatPaletteDrawing, AnEntryIsTheLineThePageRendererDrawsOfThePalettesDocument) {
  TDocumentServices services;
  for (const char* name : {"Bold Red", "Internet Address", "Font Size 14pt"}) {
    TFormatPalette palette;
    const int32_t index = palette.Doc().Styles().IndexOfName(name);
    ASSERT_GT(index, 0) << name;
    // Taller than a list row (23 pixels, which clips a 14-point descender) so that all shows.
    QImage entry(240, 40, QImage::Format_RGB32);
    entry.fill(Qt::white);
    TFormatPalette::TDrawing how;
    how.Frame = 0xFFFFFF;  // frames in the ground's colour: only the name shows
    {
      TQtCanvas canvas(&entry);
      palette.DrawFormat(index, &canvas, how, TRect{0, 0, entry.width(), entry.height()});
    }
    const QImage entryInk = pagerender::Ink(entry);
    ASSERT_FALSE(entryInk.isNull()) << name;
    // The palette's document holds the entry's line as its first paragraph.
    const QImage pageInk = pagerender::RenderedInk(palette.Doc());
    ASSERT_FALSE(pageInk.isNull()) << name;
    EXPECT_EQ(entryInk.size(), pageInk.size()) << name;
    EXPECT_TRUE(entryInk == pageInk) << name;
  }
}

}  // namespace
