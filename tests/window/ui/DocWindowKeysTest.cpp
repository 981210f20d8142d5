// Keys reaching a document window of the real program through Qt: typed text and input-method
// text go in through typing, whatever their script, a surrogate pair as one character; held keys
// count their repeats, Tab stays in the window, and the caret is drawn over the surface.
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QTest>

#include <string>
#include <vector>

#include "DocWindowFixture.h"
#include "support/RecordingWindowEditing.h"
#include "window/DocFormServices.h"

namespace {

class DocWindowKeysTest : public DocWindowTest {
protected:
  void SetUp() override {
    DocWindowTest::SetUp();
    RegisterWindowEditing(&Editing);
    Open("headings.rtf");
    Surface().setFocus();
  }
  void TearDown() override {
    RegisterWindowEditing(nullptr);
    DocWindowTest::TearDown();
  }
  QWidget& Surface() { return Widget().Surface(); }
  testsupport::TRecordingWindowEditing Editing;  // records what the window hands to the editing operations
};

TEST_F(DocWindowKeysTest, TypedTextOfAnyScriptGoesInThroughTyping) {
  QTest::keyClicks(&Surface(), QStringLiteral("Hello world"));
  EXPECT_EQ(Editing.Typed, "Hello world");
  // A character of the code page (é) and one beyond it (ω) are both typed, not inserted by code.
  for (const QString& text : {QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xCF\x89")}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&Surface(), &press);
  }
  EXPECT_EQ(Editing.Typed, "Hello world\xE9");
  ASSERT_EQ(Editing.Characters.size(), 13u);
  EXPECT_EQ(Editing.Characters.back(), WideString(1, u'\x3C9'));
  EXPECT_TRUE(Editing.Symbols.empty());
}

TEST_F(DocWindowKeysTest, NavigationKeysReachTheWindowAndTabStaysInIt) {
  // (Left at the document's start has nowhere to go.)
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
    QTest::keyClick(&Surface(), key);
  EXPECT_EQ(Editing.MovedKeys(), (std::vector<uint8_t>{vkRight, vkHome, vkEnd, vkNext}));
  // Tab does not move the focus to the next control.
  QTest::keyClick(&Surface(), Qt::Key_Tab);
  EXPECT_TRUE(Surface().hasFocus());
}

TEST_F(DocWindowKeysTest, HeldKeysCountTheirRepeatsAndOnlyTheLastReleaseEndsThem) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(&Surface(), &press);
  QApplication::sendEvent(&Surface(), &repeatRelease);
  QApplication::sendEvent(&Surface(), &repeat);
  EXPECT_EQ(Widget().Form()->RepeatCount(), 2);
  QApplication::sendEvent(&Surface(), &release);
  EXPECT_EQ(Widget().Form()->RepeatCount(), 0);
  EXPECT_EQ(Editing.Typed, "aa");
}

TEST_F(DocWindowKeysTest, InputMethodTextIsTypedAndAPairIsOneCharacter) {
  QInputMethodEvent event;
  event.setCommitString(QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80"));  // é and a character beyond the first plane
  QApplication::sendEvent(&Surface(), &event);
  EXPECT_EQ(Editing.Characters, (std::vector<WideString>{WideString(1, u'\xE9'), WideString(u"\U0001F600")}));
  EXPECT_EQ(Editing.Typed, "\xE9");
  EXPECT_TRUE(Editing.Symbols.empty());
}

TEST_F(DocWindowKeysTest, TheCaretIsDrawnOverTheSurfaceAndFocusOutTakesItAway) {
  QApplication::processEvents();  // the queued caret show
  ASSERT_TRUE(Widget().CaretVisibleNow());
  const QRect caret = Widget().CaretRect();
  ASSERT_FALSE(caret.isEmpty());
  // The window shows the caret inverted over the surface's pixels.
  const QImage shown = Surface().grab().toImage();
  const QPoint inside = caret.center();
  const qreal ratio = shown.devicePixelRatio();
  const QRgb onScreen = shown.pixel(QPoint(inside.x() * ratio, inside.y() * ratio));
  const QRgb onSurface = Widget().SurfaceImage().pixel(QPoint(inside.x() * ratio, inside.y() * ratio));
  EXPECT_EQ(onScreen & 0xFFFFFF, ~onSurface & 0xFFFFFF);
  Surface().clearFocus();
  EXPECT_FALSE(Widget().CaretVisibleNow());
}

}  // namespace
