// The wheel, tool tips and drops in a document window of the real program: Qt's wheel events
// scroll by the system's lines, a tool tip over a hyperlink names its target, and text dropped
// from another program is pasted at the drop point once the drop has returned.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <QPainter>
#include <QWheelEvent>

#include "DocWindowFixture.h"
#include "support/ShownHint.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "editing/FieldRegistry.h"
#include "editing/UndoHistory.h"
#include "window/MouseTestSupport.h"

namespace {

class DocWindowWheelDropTest : public DocWindowTest {
protected:
  QWidget& Surface() { return Widget().Surface(); }
  TDocForm& Form() { return *Widget().Form(); }
  void Wheel(int delta, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPointF at(100, 100);
    QWheelEvent event(at, Surface().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Surface(), &event);
  }
  // The text of a paragraph (marks and objects as they stand).
  std::string ParText(int32_t par) {
    TPar* p = Doc->ParAt(par);
    p->BuildUnicodeText();
    const char16_t* chars = p->UnicodeChars();
    return std::string(chars, chars + p->CharCount());
  }
};

TEST_F(DocWindowWheelDropTest, TheWheelScrollsTheSystemsLinesAndSmallDeltasAddUp) {
  Open("lists.rtf");
  TDocView& view = Form().View();
  view.ScrollTo(0, 0);
  const int lines = QGuiApplication::styleHints()->wheelScrollLines();
  ASSERT_GT(lines, 0);
  Wheel(-120);
  EXPECT_EQ(view.ScrollY, std::min(lines * kScrollLineStep, view.Extent.Height - Form().TextArea().Height()));
  const int32_t after = view.ScrollY;
  Wheel(40);
  Wheel(40);
  EXPECT_EQ(view.ScrollY, after);
  Wheel(40);
  EXPECT_EQ(view.ScrollY, 0);
}

TEST_F(DocWindowWheelDropTest, TextDroppedFromAnotherProgramIsPastedAtTheDropPoint) {
  Open("lists.rtf");
  Surface().setFocus();
  QApplication::processEvents();
  const TPoint point = mousetest::CharBoundaryPoint(Form(), *Doc, 0, 0);
  const QPoint at(point.X + 1, point.Y);
  const std::string before = ParText(0);
  auto* data = new QMimeData;
  data->setText(QStringLiteral("Dropped words "));
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Surface(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Surface(), &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Surface(), &drop);
  // Another program's data stays with it: the drop reports a copy.
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  delete data;
  // The paste runs once the event has returned, on the copy of the data.
  EXPECT_EQ(ParText(0), before);
  QApplication::processEvents();
  EXPECT_EQ(ParText(0).rfind("Dropped words", 0), 0u) << ParText(0);
  Widget().FlushPaint();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-dropped-text.png")));
  Undo(*Doc);
  EXPECT_EQ(ParText(0), before);
}

TEST_F(DocWindowWheelDropTest, AToolTipOverAHyperlinkNamesItsTarget) {
  Open("hyperlink.rtf");
  // The first hyperlink of the document and a point over its text.
  RefreshFieldIndex(*Doc);
  TField* link = nullptr;
  for (int32_t i = 0; i < Doc->FieldCount() && !link; ++i)
    if (Doc->FieldAt(i)->Type == rtField && Doc->FieldAt(i)->Kind == fkHyperlink) link = Doc->FieldAt(i);
  ASSERT_NE(link, nullptr);
  const TDocRange range = GetFieldRange(*Doc, *link);
  const TPoint point = mousetest::CharBoundaryPoint(Form(), *Doc, range.Start.Par, range.Start.Char + 1, 2);
  const QPoint at(point.X, point.Y);
  // No hint shows while a button is down. A double click that QTest sent in an earlier test of
  // this process leaves the application's button state pressed (no release reaches it), as no
  // real double click does: the pointer's release comes first here.
  if (QApplication::mouseButtons() != Qt::NoButton) QTest::mouseRelease(&Surface(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(QApplication::mouseButtons(), Qt::NoButton);
  QHelpEvent help(QEvent::ToolTip, at, Surface().mapToGlobal(at));
  QApplication::sendEvent(&Surface(), &help);
  // In the program's hint window, the lines as the hint breaks them.
  const THintWindow* hint = testsupport::ShownHintWindow();
  ASSERT_NE(hint, nullptr);
  const QString text = testsupport::ShownHintText();
  EXPECT_TRUE(text.contains(QStringLiteral("\n\nUse Ctrl+Click to follow hyperlink"))) << text.toStdString();
  // Further along the same link the hint stays where it stands.
  const QRect shown = hint->geometry();
  const TPoint further = mousetest::CharBoundaryPoint(Form(), *Doc, range.Start.Par, range.Start.Char + 3, 2);
  ASSERT_NE(further.X, point.X);
  QHelpEvent again(QEvent::ToolTip, QPoint(further.X, further.Y), Surface().mapToGlobal(QPoint(further.X, further.Y)));
  QApplication::sendEvent(&Surface(), &again);
  ASSERT_EQ(testsupport::ShownHintWindow(), hint);
  EXPECT_EQ(hint->geometry(), shown);
  QImage shot = MainForm().grab().toImage();
  QPainter painter(&shot);
  painter.drawPixmap(hint->pos() - MainForm().mapToGlobal(QPoint(0, 0)), const_cast<THintWindow*>(hint)->grab());
  painter.end();
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-link-hint.png")));
  QTest::keyClick(&Surface(), Qt::Key_Shift);
  EXPECT_EQ(testsupport::ShownHintWindow(), nullptr) << "a key ends the hint";
}

}  // namespace
