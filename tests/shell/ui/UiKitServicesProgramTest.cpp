// What the shared forms ask of the program, in the real main window: the Find window's first
// showing sits centred at the main window's bottom (F1 in a dialog: HelpProgramTest).
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/Colors.h"
#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "core/ui/Forms.h"
#include "dialogs/ui/FindReplaceForm.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Drives the running program through its main window and checks results on screen: where the Find
// window lands, which colours the page is painted in, the resolution read at start-up, and a list
// dropped by an accelerator. Tests that need a document call Open and then work on the surface of
// that document's window, sending it keys or counting its pixels. The application palette and
// ScreenLogPixelsY are shared by the whole process, so the order in which a test changes and reads
// them matters.
class UiKitServicesProgramTest : public programtest::TProgramTest {
protected:
  // Writes a one-paragraph RTF file into the test's home and opens it; the reference is to
  // whichever document is active once pending events have run.
  TDoc& Open() {
    testsupport::WriteFileBytes(home / "text.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain words\\par}");
    EXPECT_TRUE(DocDispatcherInstance()->OpenPath((home / "text.rtf").string()));
    QApplication::processEvents();
    return *DocDispatcherInstance()->ActiveDoc();
  }
};

TEST_F(UiKitServicesProgramTest, TheFindWindowFirstShowsCentredAtTheMainWindowsBottom) {
  TDoc& doc = Open();
  // The main window whole on the screen, its bottom well above the screen's.
  MainForm().move(40, 30);
  MainForm().resize(700, 560);
  QApplication::processEvents();
  // Keeps the two possible bottoms apart: without a frame the main window ends at 30 + 560 - 1 =
  // 589, so the work area must reach below 689. On a shorter screen, sitting at the screen's
  // bottom could pass for sitting at the window's.
  ASSERT_LT(MainForm().frameGeometry().bottom() + 100, MainForm().screen()->availableGeometry().bottom());
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_F, Qt::ControlModifier);
  QTest::qWait(20);
  TFindReplaceForm* find = nullptr;
  // The form is a top-level window, so it is looked for among those; a hidden instance does not
  // count.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TFindReplaceForm*>(widget); form && form->isVisible()) find = form;
  ASSERT_NE(find, nullptr) << "Ctrl+F shows the Find window";
  // (Within the few pixels of the window frames.)
  const QRect main = MainForm().frameGeometry();
  const QRect window = find->frameGeometry();
  EXPECT_NEAR(window.center().x(), main.center().x(), 4) << "centred on the main window";
  EXPECT_NEAR(window.bottom(), main.bottom(), 4) << "its bottom on the main window's bottom";
  EXPECT_GT(window.top(), main.center().y()) << "in the lower half, not centred on the screen";
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/find-window-at-bottom.png")));
  find->close();
}

// Pixels of the document window's surface in exactly this colour.
int PixelsOf(QWidget& surface, const QColor& color) {
  // In this format each pixel reads back with full alpha, as QColor::rgb() gives it, so the
  // comparison rests on colour alone. Blended edge pixels of text are not counted.
  const QImage image = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == color.rgb();
  return count;
}

TEST_F(UiKitServicesProgramTest, UndefinedSchemeColoursFollowTheDesktopWhenItsColoursChange) {
  TDoc& doc = Open();
  ASSERT_TRUE(ColorManager);
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  const QPalette before = QApplication::palette();
  const QColor dark(40, 44, 52);
  // A baseline of zero means that pixels counted later come from the palette change.
  ASSERT_EQ(PixelsOf(surface, dark), 0);
  TColorScheme current;
  current.LoadFromText(Options().Colors.Colors2);
  // Precondition: -1 marks a colour the scheme leaves undefined. With a page colour of its own,
  // the scheme would have no reason to follow the palette.
  ASSERT_EQ(current.Colors[cePageBackground], -1) << "the page colour is left to the desktop";

  QPalette changed = before;
  changed.setColor(QPalette::Base, dark);
  changed.setColor(QPalette::Text, QColor(230, 230, 230));
  QApplication::setPalette(changed);
  QApplication::processEvents();
  EXPECT_EQ(ColorManager->SchemePalette()[cePageBackground], RgbColor(40, 44, 52));
  EXPECT_EQ(ColorManager->SchemePalette()[ceAutoText], RgbColor(230, 230, 230));
  // The page is painted again at once, in the new colour.
  const int painted = PixelsOf(surface, dark);
  // The page need not fill the surface, so a tenth is enough: at 600 by 400, more than 24000
  // pixels.
  EXPECT_GT(painted, surface.width() * surface.height() / 10) << "the page shows the new window colour";
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/desktop-colours-changed.png")));

  // Only EXPECT checks stand between the change and this line, so a failed one still gets the old
  // palette restored.
  QApplication::setPalette(before);
  QApplication::processEvents();
  EXPECT_EQ(ColorManager->SchemePalette()[cePageBackground], RgbColor(before.color(QPalette::Base).red(),
                                                                   before.color(QPalette::Base).green(),
                                                                   before.color(QPalette::Base).blue()));
  EXPECT_EQ(PixelsOf(surface, dark), 0) << "and back again";
}

TEST_F(UiKitServicesProgramTest, StartUpReadsTheScreensResolutionForSizesDesignedAt96Dpi) {
  const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
  SetMessagePresenter(nullptr);
  Shutdown();
  // Has to be set between Shutdown and Startup: if start-up left the value alone, 72 would remain
  // and the comparison with the screen's resolution would fail.
  ScreenLogPixelsY = 72;  // not what the screen has
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  SetMessagePresenter(&presenter);
  EXPECT_EQ(ScreenLogPixelsY, dpi);
  // At 96 dpi 48 stays 48; at 120 dpi it becomes 60.
  EXPECT_EQ(ScaleToScreenDpi(48), 48 * dpi / 96);
}

TEST_F(UiKitServicesProgramTest, ALabelsAcceleratorDropsTheListOfTheComboBoxItFocuses) {
  TDoc& doc = Open();
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_F, Qt::ControlModifier);
  QTest::qWait(20);
  TFindReplaceForm* find = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TFindReplaceForm*>(widget); form && form->isVisible()) find = form;
  ASSERT_NE(find, nullptr);
  // The combo box can be hidden when the form opens, and the button is clicked only then.
  if (!find->DirectionCmbBx->isVisible()) find->MoreLessSpdBtn->click();
  QApplication::processEvents();
  QComboBox& direction = *find->DirectionCmbBx;
  ASSERT_TRUE(direction.isVisible());
  const int chosen = direction.currentIndex();
  // "Search &direction:"
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
  // Waits up to 25 × 20 ms, half a second, and stops as soon as the list shows.
  for (int i = 0; i < 25 && !direction.view()->isVisible(); ++i) QTest::qWait(20);
  EXPECT_TRUE(direction.view()->isVisible()) << "the list is dropped";
  EXPECT_TRUE(direction.view()->hasFocus()) << "and has the keyboard";
  EXPECT_EQ(direction.currentIndex(), chosen) << "nothing is chosen by dropping it";
  EXPECT_TRUE(find->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/label-accelerator-drops-list.png")));
  direction.hidePopup();
  find->close();
}

}  // namespace
