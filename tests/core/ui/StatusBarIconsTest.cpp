#include "core/ui/StatusBarIcons.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/GlobalObjects.h"
#include "core/ui/ResourceImages.h"

namespace {

TEST(StatusBarIcons, PicturesLoadOnceAndAreDrawnTransparently) {
  RegisterStatusBarIconsStep();
  CreateGlobalManagers();
  TStatusBarIcons& icons = StatusBarIcons();
  EXPECT_EQ(&icons, &StatusBarIcons());
  for (int n = 0; n < 3; ++n) {
    const QImage& icon = icons.GetIcon(n);
    ASSERT_FALSE(icon.isNull()) << n;
    EXPECT_LE(icon.width(), 15) << "status icons stand 15 pixels apart";
    EXPECT_EQ(&icon, &icons.GetIcon(n));
    const QImage shown = TransparentByBottomLeft(icon);
    EXPECT_EQ(qAlpha(shown.pixel(0, shown.height() - 1)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255) << n;
  }
  // One frame per spelling state, the checking state animated over six.
  const QImage& spelling = icons.GetSpellcheckIcon();
  EXPECT_EQ(spelling.width(), 11 * TStatusBarIcons::kSpellcheckFrameWidth);
  EXPECT_EQ(spelling.height(), 16);
  // The frames differ from each other.
  for (int frame = 1; frame < 11; ++frame)
    EXPECT_NE(spelling.copy(frame * 21, 0, 21, 16), spelling.copy((frame - 1) * 21, 0, 21, 16)) << frame;
  EXPECT_THROW(icons.GetIcon(3), std::out_of_range);
  EXPECT_THROW(icons.GetIcon(-1), std::out_of_range);
  // Freed with the process-wide objects; a new set makes new pictures.
  FreeGlobalManagers();
  CreateGlobalManagers();
  EXPECT_FALSE(StatusBarIcons().GetIcon(0).isNull());
  FreeGlobalManagers();
  RegisterGlobalObjectStep("StatusBarIcons", nullptr, nullptr);
}

}  // namespace
