// Bullet mode in the program: a click on a list paragraph's label picks the paragraph and shows
// the bullets toolbar beside the label; a key pressed in the toolbar closes it and ends bullet
// mode; a click in the text ends bullet mode and closes the toolbar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QTest>

#include <filesystem>

#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/view/DocView.h"
#include "shell/ui/FloatingToolbar.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"

namespace {

class BulletModeProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::UseAsHome(home);
    TDocFormWidget::SetCaretBlinking(false);
    ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));
    MainForm().resize(780, 560);
    MainForm().show();
  }
  void TearDown() override { Shutdown(); }
  testsupport::TempDir home;
};

// A window point on the first line of the paragraph, dx pixels from its text's start.
QPoint LinePoint(TDocFormWidget& widget, TPar& par, int32_t dx) {
  TDocView& view = widget.Form()->View();
  TLine& line = *par.Lines[0];
  if (line.Box->Page) view.PlacePage(*line.Box->Page);
  int32_t x = 0, y = 0;
  line.Box->PointToDoc(x, y);
  x += view.TwipsToDevX(line.Box->Insets.Left) + LineCharViewX(line, 0, view.ZoomPercent) + dx;
  y += view.TwipsToDevY(line.Box->Insets.Top) + view.TwipsToDevY(line.Top) + line.ViewHeight() / 2;
  const TPoint point = widget.Form()->DocToWindowPoint({x, y});
  return {point.X, point.Y};
}

TEST_F(BulletModeProgramTest, ALabelClickShowsTheBulletsBarBesideItAndClosingItEndsBulletMode) {
  const std::filesystem::path copy = home / "list.rtf";
  std::filesystem::copy_file(testsupport::DataDir() / "rtf" / "lists.rtf", copy);
  ASSERT_TRUE(MainForm().OpenPath(copy.string()));
  QApplication::processEvents();
  ASSERT_EQ(MainForm().MdiArea().subWindowList().size(), 1);
  auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().subWindowList().front());
  ASSERT_NE(widget, nullptr);
  TDocForm& form = *widget->Form();
  TDoc& doc = *form.Document();
  QWidget& surface = widget->Surface();
  surface.setFocus();
  QApplication::processEvents();
  // The first list paragraph whose first line shows.
  TPar* item = nullptr;
  for (int32_t index = doc.StoryStart(stMain); index <= doc.StoryEnd(stMain) && !item; ++index) {
    TPar* par = doc.ParAt(index);
    if (par && par->Format[psList] != 0 && par->Format[psList] != kUndefined && !par->Lines.empty() &&
        par->Lines[0]->Box && par->Lines[0]->HasListLabel())
      item = par;
  }
  ASSERT_NE(item, nullptr);

  const QPoint label = LinePoint(*widget, *item, -6);
  QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier, label);
  QApplication::processEvents();
  ASSERT_TRUE(form.BulletPicking());
  EXPECT_EQ(form.PickedParagraphs(), (std::vector<int32_t>{item->Index}));
  TFloatingToolbar* bar = FloatingToolbars().Existing(ftkBullets);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  // Beside the label: left of it, or above its line when there is no room on the left.
  TPoint start;
  int32_t viewLeft = 0;
  ASSERT_TRUE(form.BulletLabelAnchor(start, viewLeft));
  const QPoint labelStart = surface.mapToGlobal(QPoint(start.X, start.Y));
  const QRect placed = bar->frameGeometry();
  EXPECT_TRUE(placed.right() < labelStart.x() - 9 || placed.bottom() < labelStart.y() - 9)
      << placed.x() << "," << placed.y() << " label " << labelStart.x() << "," << labelStart.y();
  QImage shot = MainForm().grab().toImage();
  {
    QPainter painter(&shot);
    painter.drawPixmap(MainForm().mapFromGlobal(placed.topLeft()), bar->grab());
  }
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-bullet-mode.png")));

  // A key in the bar closes it, and bullet mode ends with it.
  QTest::keyClick(bar, Qt::Key_A);
  QApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(form.BulletPicking());
  EXPECT_FALSE(doc.Edit.HasSelection());

  // Picked again; a click in the text ends bullet mode and closes the bar.
  QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier, label, 1000);
  QApplication::processEvents();
  ASSERT_TRUE(form.BulletPicking());
  EXPECT_TRUE(bar->isVisible());
  QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier, LinePoint(*widget, *item, 12), 1000);
  QApplication::processEvents();
  EXPECT_FALSE(form.BulletPicking());
  EXPECT_FALSE(bar->isVisible());
}

}  // namespace
