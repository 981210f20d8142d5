/*
 * Paints one language menu item at a time into a small off-screen image and reads the pixels back.
 * The drawing asks an installed sources object whether the language has a spellchecker, so
 * SetLangItemSources has to come before a drawing; once the sources are taken away, drawing throws
 * instead of leaving the picture out.
 */
#include "core/ui/LangItems.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <stdexcept>

#include "core/Messages.h"
#include "support/ScriptedLangItemSources.h"

namespace {

QImage Draw(uint32_t lcid, bool separator) {
  QImage image(200, 20, QImage::Format_RGB32);
  // The ground starts black, so the white expected later at (3, 10) has to come from the drawing
  // itself.
  image.fill(Qt::black);
  {
    // The painter lives in its own block because it must be finished before the image is returned
    // and read.
    QPainter painter(&image);
    painter.setBrush(QColor(255, 255, 255));
    painter.setPen(QColor(0, 0, 0));
    DrawLangItem(painter, lcid, QRect(0, 0, 200, 20), separator);
  }
  return image;
}

bool HasColour(const QImage& image, const QRect& area, QColor colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

// Text is drawn smoothed: any dark pixel counts.
bool HasInk(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y).lightness() < 128) return true;
  return false;
}

TEST(LangItems, TheSpellcheckPictureStandsBeforeLanguagesWithASpellchecker) {
  // English has a spellchecker.
  testsupport::TScriptedLangItemSources sources = [] {
    testsupport::TScriptedLangItemSources english;
    english.Spellcheckers = {1033};
    return english;
  }();
  SetLangItemSources(&sources);
  const QImage english = Draw(1033, false);
  EXPECT_TRUE(sources.SuppressedWhileAsked);
  EXPECT_FALSE(MessagesSuppressed);
  EXPECT_EQ(sources.AskedCommand, 800);
  // The picture starts at x 3, so this looks 8 pixels into it; the name's area begins at 22.
  EXPECT_EQ(english.pixelColor(3 + 8, 10), QColor(0, 160, 0));
  EXPECT_EQ(english.pixelColor(3, 10), QColor(255, 255, 255));  // the see-through ground
  EXPECT_FALSE(HasColour(english, QRect(0, 0, 200, 20), QColor(255, 0, 255)));
  // The name follows the picture.
  EXPECT_TRUE(HasInk(english, QRect(22, 0, 100, 20)));
  EXPECT_FALSE(HasInk(english, QRect(19, 0, 3, 20)));  // 3 pixels between picture and name

  const QImage german = Draw(1031, true);
  EXPECT_FALSE(HasColour(german, QRect(0, 0, 200, 20), QColor(0, 160, 0)));
  EXPECT_TRUE(HasInk(german, QRect(3, 2, 12, 14)));  // the name starts at 3
  // Stops at row 15, since the dark separator lines at rows 17 and 19 would count as ink.
  EXPECT_FALSE(HasInk(german, QRect(0, 0, 3, 16)));
  // The separator: two lines at the bottom.
  for (int x : {0, 100, 199}) {
    EXPECT_EQ(german.pixelColor(x, 17), QColor(0, 0, 0));
    EXPECT_EQ(german.pixelColor(x, 18), QColor(255, 255, 255));
    EXPECT_EQ(german.pixelColor(x, 19), QColor(0, 0, 0));
  }
  SetLangItemSources(nullptr);
  EXPECT_THROW(Draw(1033, false), std::logic_error);
}

}  // namespace
