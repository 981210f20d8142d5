// What the shared forms ask of the program, in the real main window: the Find window's first
// showing sits centred at the main window's bottom (F1 in a dialog: HelpProgramTest).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/ui/Forms.h"
#include "dialogs/ui/FindReplaceForm.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

class UiKitServicesProgramTest : public programtest::TProgramTest {
protected:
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
  ASSERT_LT(MainForm().frameGeometry().bottom() + 100, MainForm().screen()->availableGeometry().bottom());
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_F, Qt::ControlModifier);
  QTest::qWait(20);
  TFindReplaceForm* find = nullptr;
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

}  // namespace
