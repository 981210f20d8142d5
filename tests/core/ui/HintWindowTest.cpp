#include "core/ui/HintWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "core/ui/Forms.h"

namespace {

WideString Wide(const QString& text) {
  return WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

TEST(HintWindow, ALongPathBreaksIntoLinesWithinTheWidth) {
  THintWindow hint;
  const int32_t maxWidth = 200;
  // Word wrapping breaks a path at its separators ...
  QString path = QStringLiteral("/home/somebody/Documents");
  while (path.size() < 300) path += QStringLiteral("/letters");
  path.truncate(300);
  WideString text = Wide(path);
  EXPECT_LE(hint.CalcHintRect(maxWidth, text).Right - 6, maxWidth);

  // ... a name without any is broken by blanks put in, each piece within the width.
  QString name;
  while (name.size() < 300) name += QStringLiteral("Quarterly2024Report");
  name.truncate(300);
  text = Wide(name);
  EXPECT_LE(hint.CalcHintRect(maxWidth, text).Right - 6, maxWidth);
  EXPECT_GT(text.size(), 300u);
  const QFontMetrics metrics(hint.font());
  const QString broken = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  EXPECT_EQ(QString(broken).remove(QLatin1Char(' ')), name);
  for (const QString& piece : broken.split(QLatin1Char(' ')))
    EXPECT_LE(metrics.horizontalAdvance(piece), maxWidth) << piece.toStdString();
}

TEST(HintWindow, AGlyphWiderThanTheWidthEnds) {
  THintWindow hint;
  WideString text = u"WMW";
  const TEdges rect = hint.CalcHintRect(2, text);
  EXPECT_EQ(text, u"W M W");
  EXPECT_GT(rect.Right, 2);
}

TEST(HintWindow, TooltipsShowInTheHintWindowAsPlainTextAndKeysEndThem) {
  THintFilter filter;
  qApp->installEventFilter(&filter);
  QPushButton button(QStringLiteral("Save"));
  button.setToolTip(QStringLiteral("<b>Save</b> the document & close"));
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  const QPoint local(5, 5);
  QHelpEvent help(QEvent::ToolTip, local, button.mapToGlobal(local));
  QApplication::sendEvent(&button, &help);
  ASSERT_NE(filter.Hint(), nullptr);
  THintWindow& hint = *filter.Hint();
  EXPECT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Text(), u"<b>Save</b> the document & close");
  EXPECT_EQ(hint.x(), button.mapToGlobal(local).x());
  EXPECT_EQ(hint.y(), button.mapToGlobal(local).y() + 19);
  const TScreenRect screen = ActiveScreenRect();
  EXPECT_LE(hint.geometry().right() + 1, screen.Left + screen.Width - 2);
  hint.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/hint-window.png"));

  QTest::keyClick(&button, Qt::Key_A);
  EXPECT_FALSE(hint.isVisible());
  // A widget without a tooltip shows none.
  button.setToolTip(QString());
  QApplication::sendEvent(&button, &help);
  EXPECT_FALSE(hint.isVisible());
  qApp->removeEventFilter(&filter);
}

// A literal tooltip (for Qt's own tips, which read markup) shows its own text in the hint
// window; any other tooltip shows as it stands.
TEST(HintWindow, ALiteralTooltipShowsItsOwnText) {
  const QString cases[] = {QStringLiteral("Save"), QStringLiteral("<b>Bold</b> & <i>Co</i> &amp; \"quoted\""),
                           QStringLiteral("Format Brush\n(Heading 1)"), QStringLiteral("<br> &lt;br&gt;")};
  for (const QString& text : cases) {
    EXPECT_NE(LiteralToolTip(text), text);
    EXPECT_EQ(HintTextOfToolTip(LiteralToolTip(text)), text);
  }
  EXPECT_EQ(HintTextOfToolTip(LiteralToolTip(QStringLiteral("two\r\nlines\rthree"))), QStringLiteral("two\nlines\nthree"));
  EXPECT_EQ(HintTextOfToolTip(QStringLiteral("<b>Save</b> & close")), QStringLiteral("<b>Save</b> & close"));

  THintFilter filter;
  qApp->installEventFilter(&filter);
  QPushButton button(QStringLiteral("Save"));
  button.setToolTip(LiteralToolTip(QStringLiteral("Save <all> & close")));
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  const QPoint local(5, 5);
  QHelpEvent help(QEvent::ToolTip, local, button.mapToGlobal(local));
  QApplication::sendEvent(&button, &help);
  ASSERT_NE(filter.Hint(), nullptr);
  EXPECT_TRUE(filter.Hint()->isVisible());
  EXPECT_EQ(filter.Hint()->Text(), u"Save <all> & close");
  qApp->removeEventFilter(&filter);
}

TEST(HintWindow, AHintAtTheScreensCornerStaysOnIt) {
  THintWindow hint;
  const TScreenRect screen = ActiveScreenRect();
  const int32_t right = screen.Left + screen.Width, bottom = screen.Top + screen.Height;
  hint.ActivateHint({right - 50, bottom - 10, right + 150, bottom + 10}, u"Near the corner");
  EXPECT_EQ(hint.geometry().right() + 1, right - 2);
  EXPECT_LE(hint.geometry().bottom() + 1, bottom);
}

// A control that sets its own hint: the text, above itself, and the data given.
class THintingControl : public QWidget, public IHintShow {
public:
  bool Above = false;
  bool Refuse = false;
  uintptr_t Data = 0;
  int Asked = 0;
  THintInfo Last;
  bool HintShow(THintInfo& info) override {
    ++Asked;
    Last = info;
    info.Text = u"At " + Wide(QString::number(info.CursorX)) + u"," + Wide(QString::number(info.CursorY));
    info.ShowAbove = Above;
    info.Data = Data;
    return Refuse;
  }
};

TEST(HintWindow, AControlAdjustsItsHintsTextPlaceAndData) {
  THintFilter filter;
  qApp->installEventFilter(&filter);
  THintingControl control;
  control.setGeometry(200, 300, 200, 60);
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  const auto ask = [&](QPoint local) {
    QHelpEvent help(QEvent::ToolTip, local, control.mapToGlobal(local));
    QApplication::sendEvent(&control, &help);
  };
  // Asked with the pointer in its own coordinates and half the screen as the width, though it has
  // no tooltip of its own.
  ask(QPoint(10, 20));
  ASSERT_EQ(control.Asked, 1);
  EXPECT_EQ(control.Last.CursorX, 10);
  EXPECT_EQ(control.Last.CursorY, 20);
  EXPECT_EQ(control.Last.MaxWidth, ActiveScreenRect().Width / 2);
  ASSERT_NE(filter.Hint(), nullptr);
  THintWindow& hint = *filter.Hint();
  ASSERT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Text(), u"At 10,20");
  EXPECT_EQ(hint.y(), control.mapToGlobal(QPoint(10, 20)).y() + 19) << "below the cursor";

  // Above the control: its bottom 5 pixels over the client area's top.
  control.Above = true;
  ask(QPoint(30, 20));
  EXPECT_EQ(hint.Text(), u"At 30,20");
  EXPECT_EQ(hint.geometry().bottom() + 1, control.mapToGlobal(QPoint(0, 0)).y() - 5 + 4);
  EXPECT_EQ(hint.x(), control.mapToGlobal(QPoint(30, 20)).x());

  // The same data keeps the hint on show where it is; other data shows the new one.
  control.Data = 7;
  ask(QPoint(40, 20));
  const QRect first = hint.geometry();
  ask(QPoint(90, 20));
  EXPECT_EQ(hint.Text(), u"At 40,20");
  EXPECT_EQ(hint.geometry(), first);
  control.Data = 8;
  ask(QPoint(90, 20));
  EXPECT_EQ(hint.Text(), u"At 90,20");

  // None while a window holds the mouse: the hint on show goes.
  control.grabMouse();
  ASSERT_EQ(QWidget::mouseGrabber(), &control);
  control.Data = 9;
  ask(QPoint(60, 20));
  EXPECT_FALSE(hint.isVisible());
  control.releaseMouse();
  ask(QPoint(60, 20));
  EXPECT_TRUE(hint.isVisible());

  // A control that refuses shows none.
  control.Refuse = true;
  ask(QPoint(50, 20));
  EXPECT_FALSE(hint.isVisible());
  qApp->removeEventFilter(&filter);
}

}  // namespace
