/*
 * Checks which addresses may go to the desktop, that the primary screen has a usable work area,
 * and that key state follows the tracked key events. TrackKeyEvent is given no desktop object, so
 * the keys it records are shared state and not part of one TQtDesktopState.
 */
#include "core/ui/DesktopServices.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/ui/KeyEvents.h"

namespace {

TEST(DesktopServices, OnlyWebAndMailUrlsReachTheDesktop) {
  const struct {
    const char* Url;
    bool Accepted;
  } cases[] = {
      {"http://example.org/a?b#c", true}, {"HTTPS://example.org", true}, {"mailto:a@example.org", true},
      {"file:///etc/passwd", false},      {"javascript:alert(1)", false}, {"ftp://example.org", false},
      {"http://exa mple.org", false},     {"", false},
  };
  // An empty QUrl stands for a refusal, so one comparison covers both outcomes. A scheme in
  // capitals still passes, while a blank in the host does not.
  for (const auto& c : cases) EXPECT_EQ(!HyperlinkToQUrl(c.Url).isEmpty(), c.Accepted) << c.Url;
  EXPECT_FALSE(OpenUrlOnDesktop("javascript:alert(1)"));
}

TEST(DesktopServices, WorkAreaOfThePrimaryScreen) {
  ASSERT_NE(qGuiApp, nullptr);
  TQtDesktopState desktop;
  TScreenRect rect;
  ASSERT_TRUE(desktop.WorkArea(rect));
  EXPECT_GT(rect.Width, 0);
  EXPECT_GT(rect.Height, 0);
  EXPECT_FALSE(desktop.IsKeyDown(0x41));
  EXPECT_EQ(desktop.ShiftState(), 0);
}

TEST(DesktopServices, KeysAreDownAsTheTrackedKeyEventsTell) {
  TQtDesktopState desktop;
  TrackKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier));
  TrackKeyEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
  EXPECT_TRUE(desktop.IsKeyDown(0x76));
  EXPECT_TRUE(desktop.IsKeyDown('B'));
  TrackKeyEvent(QKeyEvent(QEvent::KeyRelease, Qt::Key_F7, Qt::NoModifier));
  EXPECT_FALSE(desktop.IsKeyDown(0x76));
  EXPECT_TRUE(desktop.IsKeyDown('B'));
  // Both presses are released again, so neither key stays down in the shared state.
  TrackKeyEvent(QKeyEvent(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
  EXPECT_FALSE(desktop.IsKeyDown('B'));
  // Codes out of range read as not down.
  EXPECT_FALSE(desktop.IsKeyDown(-1));
  EXPECT_FALSE(desktop.IsKeyDown(300));
}

}  // namespace
