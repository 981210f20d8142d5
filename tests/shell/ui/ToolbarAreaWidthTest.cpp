// The width the toolbar rows are filled for: a main window asked to show maximised gets the work
// area from the window system only after it shows, so the rows are filled, when it shows, for the
// width they will have then (and once only); other windows' rows, and those of a shown window
// made narrower, take the area's own width.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/ui/ToolbarManager.h"
#include "support/TestSupport.h"

namespace {

// The width ShownAreaWidth gives when the area first shows.
class TWidthAtShow : public QObject {
public:
  int Width = -1;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && Width < 0) Width = ShownAreaWidth(*static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
  }
};

TEST(ToolbarAreaWidthTest, RowsAreFilledForTheWidthTheAreaFirstPaintsAt) {
  QApplication app(testsupport::gArgc, testsupport::gArgv);
  for (const bool maximised : {true, false}) {
    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(7, 0, 5, 0);
    auto* area = new QWidget(&window);
    layout->addWidget(area);
    layout->addStretch();
    TWidthAtShow atShow;
    area->installEventFilter(&atShow);
    if (maximised) window.setWindowState(Qt::WindowMaximized);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    EXPECT_EQ(window.isMaximized(), maximised);
    if (maximised) {
      EXPECT_GT(area->width(), 400);
    }
    EXPECT_EQ(atShow.Width, area->width()) << (maximised ? "maximised" : "normal");
    EXPECT_EQ(ShownAreaWidth(*area), area->width());
    // Once shown, a maximised window made narrower keeps rows of its own width.
    window.resize(300, 200);
    QTest::qWait(20);
    EXPECT_EQ(ShownAreaWidth(*area), area->width());
  }
}

}  // namespace
