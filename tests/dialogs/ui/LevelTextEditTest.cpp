// The level text editor on the screen: a number placeholder is drawn on its level's colour, kept
// apart from the window colour and from the text colour, so that in a dark colour scheme the
// light number still reads on it.
#include "dialogs/ui/LevelTextEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

namespace {

// The colour of the pixel at the top left of the first item's cell (x 3, the cell's top).
QColor FirstCellColour(TLevelTextEdit& editor) {
  const QImage image = editor.grab().toImage();
  const int top = (editor.height() - editor.fontMetrics().height()) / 2;
  return image.pixelColor(3, top);
}

TEST(LevelTextEdit, APlaceholdersColourStandsApartFromTheWindowColour) {
  struct TCase {
    QColor Window;
    QColor Placeholder;
  };
  const TCase cases[] = {
      {QColor(255, 255, 255), QColor(255, 224, 160)},  // light scheme: the colour as it is
      {QColor(0, 0, 0), QColor(255, 224, 160)},        // dark scheme: a pale colour is darkened
      {QColor(30, 30, 30), QColor(192, 192, 255)},     // a pale blue one on a dark grey window
  };
  for (const TCase& c : cases) {
    TLevelTextEdit editor(nullptr, [&c](int32_t, QColor& color, QString& text) {
      color = c.Placeholder;
      text = QStringLiteral("1");
    });
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, c.Window);
    palette.setColor(QPalette::Text, c.Window.lightness() < 128 ? Qt::white : Qt::black);
    editor.setPalette(palette);
    editor.resize(150, 22);
    editor.SetText(WideString(1, char16_t(0)) + u".", 2);
    const QColor cell = FirstCellColour(editor);
    SCOPED_TRACE(c.Window.name().toStdString() + " " + c.Placeholder.name().toStdString());
    const auto apart = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_GT(apart(cell, c.Window), 90) << "the cell shows against the window " << cell.name().toStdString();
    EXPECT_GT(apart(cell, palette.color(QPalette::Text)), 240) << "the number reads on the cell " << cell.name().toStdString();
    if (c.Window == QColor(255, 255, 255)) {
      EXPECT_EQ(cell, c.Placeholder) << "a light scheme keeps the level colour";
    }
  }
}

}  // namespace
