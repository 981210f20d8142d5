// The edit and font commands in the real program: keys, toolbar buttons and menu items reach
// their executors and change the document's model.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <fstream>

#include "document/Doc.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/UndoHistory.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"

namespace {

constexpr const char* kTwoParagraphs =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard first line\\par"
    "\\pard plain text\\par}";

class FormatCommandsProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::UseAsHome(home);
    TDocFormWidget::SetCaretBlinking(false);
    ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));
    MainForm().resize(900, 600);
    QApplication::processEvents();
  }
  void TearDown() override { Shutdown(); }

  TDoc& Open(const std::string& rtf) {
    const std::filesystem::path path = home / "two.rtf";
    std::ofstream(path, std::ios::binary) << rtf;
    EXPECT_TRUE(MainForm().OpenPath && MainForm().OpenPath(path.string()));
    QApplication::processEvents();
    auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
    if (!widget) widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().subWindowList().value(0));
    EXPECT_NE(widget, nullptr);
    Surface = &widget->Surface();
    Surface->setFocus();
    return *widget->Form()->Document();
  }
  void Keys(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int i = 0; i < times; ++i) QTest::keyClick(Surface, key, modifiers);
    QApplication::processEvents();
  }
  static int32_t BoldOf(TDoc& doc, int32_t from, int32_t to) {
    TCharFormat attrs{};
    GetCommonCharAttrs(doc, TDocRange{{1, from, 0, 0}, {1, to, 0, 0}}, attrs);
    return attrs[csBold];
  }

  testsupport::TempDir home;
  QWidget* Surface = nullptr;
};

TEST_F(FormatCommandsProgramTest, CtrlBAndTheBoldButtonBoldTheSelectionAndCtrlZTakesItBack) {
  TDoc& doc = Open(kTwoParagraphs);
  Keys(Qt::Key_Down);
  Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  ASSERT_EQ(BoldOf(doc, 0, 5), 0);

  Keys(Qt::Key_B, 1, Qt::ControlModifier);
  EXPECT_EQ(BoldOf(doc, 0, 5), 1) << "Ctrl+B bolds the selection";
  EXPECT_EQ(BoldOf(doc, 5, 10), 0) << "and nothing else";
  Keys(Qt::Key_Z, 1, Qt::ControlModifier);
  EXPECT_EQ(BoldOf(doc, 0, 5), 0) << "Ctrl+Z takes it back";
  EXPECT_FALSE(CanUndo(doc));

  MainForm().UpdateCommandStates();
  auto* bold = qobject_cast<TToolbarButton*>(Toolbars().FindControl(12120));
  ASSERT_NE(bold, nullptr);
  ASSERT_TRUE(bold->isEnabled());
  QTest::mouseClick(bold, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(BoldOf(doc, 0, 5), 1) << "the Bold button bolds it";
  MainForm().UpdateCommandStates();
  EXPECT_TRUE(bold->Pressed());
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/format-commands-bold.png")));
}

TEST_F(FormatCommandsProgramTest, TheUppercaseMenuItemUppercasesTheSelection) {
  TDoc& doc = Open(kTwoParagraphs);
  Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
  MainForm().UpdateCommandStates();
  QAction* uppercase = MainForm().FindMenuAction(3980);
  ASSERT_NE(uppercase, nullptr);
  ASSERT_TRUE(uppercase->isEnabled());
  uppercase->trigger();
  QApplication::processEvents();
  const TPar* par = doc.ParAt(0);
  const std::string text(reinterpret_cast<const char*>(par->CharCodes.Data()), 10);
  EXPECT_EQ(text, "FIRST line");
}

}  // namespace
