// Settings and table commands a person reaches in the real program: the status bar as the last
// run left it, the table gridlines switched in every open window, the Delete Cells question on
// Backspace over part of a table, and the language history emptied from its drop-down.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/ui/DlgButtons.h"
#include "core/LangManager.h"
#include "core/Options.h"
#include "dialogs/ui/TableDialogForms.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/Selection.h"
#include "files/DocFormats.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MenuGrid.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarManager.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

// Two rows of three cells without borders, then a paragraph.
constexpr char kTwoByThree[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\plain\\intbl a1\\cell\\pard\\plain\\intbl b1\\cell"
    "\\pard\\plain\\intbl c1\\cell\\row"
    "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\plain\\intbl a2\\cell\\pard\\plain\\intbl b2\\cell"
    "\\pard\\plain\\intbl c2\\cell\\row"
    "\\pard\\plain after the table\\par}";

// The paragraphs' characters 32-255, a line each.
std::string TextOf(const TDoc& doc) {
  std::string text;
  for (int32_t par = 0; par < doc.ParCount(); ++par) {
    const TPar* p = doc.ParAt(par);
    for (int32_t i = 0; i < p->CharCount(); ++i)
      if (p->CharCodes().Data()[i] >= 32) text.push_back(static_cast<char>(p->CharCodes().Data()[i]));
    text += "\n";
  }
  return text;
}

class WiredOptionsProgramTest : public TProgramTest {
protected:
  WiredOptionsProgramTest() : TProgramTest(1000, 700) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  TDoc& Open(const std::string& name, const std::string& rtf) {
    const fs::path file = home / name;
    testsupport::WriteFileBytes(file, rtf);
    EXPECT_TRUE(Documents().OpenDocumentFile(file, kFormatDetect, omOrdinary));
    QApplication::processEvents();
    return *Documents().ActiveDoc();
  }
  QWidget& Surface(TDoc& doc) { return DocFormWidgetOf(doc)->Surface(); }
  void Press(TDoc& doc, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Surface(doc).setFocus();
    QTest::keyClick(&Surface(doc), key, modifiers);
    QApplication::processEvents();
  }
  // The menu item as the person finds it, its state brought up to date.
  QAction& MenuItem(int32_t command) {
    MainForm().UpdateCommandStates();
    QAction* action = MainForm().FindMenuAction(command);
    if (!action) throw std::runtime_error("no menu item " + std::to_string(command));
    return *action;
  }
  void Shot(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  bool StatusBarShown() { return MainForm().statusBar()->isVisibleTo(&MainForm()); }
};

TEST_F(WiredOptionsProgramTest, TheStatusBarStartsAsTheLastRunLeftIt) {
  RestartWithSettings();
  MainForm().show();
  QApplication::processEvents();
  ASSERT_TRUE(StatusBarShown());
  QAction& item = MenuItem(6140);
  EXPECT_TRUE(item.isEnabled());
  EXPECT_TRUE(item.isChecked());
  item.trigger();
  QApplication::processEvents();
  EXPECT_FALSE(StatusBarShown());

  // The next start reads the stored setting before the window shows.
  SetMessagePresenter(nullptr);
  Shutdown();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  MainForm().resize(1000, 700);
  MainForm().show();
  QTest::qWait(50);
  EXPECT_FALSE(StatusBarShown());
  EXPECT_FALSE(MenuItem(6140).isChecked());
  Shot(MainForm(), "status-bar-hidden-at-start.png");
  MenuItem(6140).trigger();
  QApplication::processEvents();
  EXPECT_TRUE(StatusBarShown());
}

TEST_F(WiredOptionsProgramTest, TableGridlinesAreSwitchedInEveryOpenWindow) {
  // Two windows behind the active one (whose caret blinks) show the borderless table.
  TDoc& first = Open("first.rtf", kTwoByThree);
  TDoc& second = Open("second.rtf", kTwoByThree);
  TDoc& active = Open("third.rtf", kTwoByThree);
  ASSERT_NE(&first, &second);
  ASSERT_EQ(Documents().ActiveDoc(), &active);
  QTest::qWait(50);
  const QImage firstBefore = Surface(first).grab().toImage();
  const QImage secondBefore = Surface(second).grab().toImage();
  QAction& gridlines = MenuItem(16100);
  ASSERT_TRUE(gridlines.isEnabled());
  EXPECT_TRUE(gridlines.isChecked());
  gridlines.trigger();
  QTest::qWait(50);
  EXPECT_FALSE(Options().View.TableGridLines);
  EXPECT_FALSE(MenuItem(16100).isChecked());
  // The dotted lines are gone from the windows the person is not working in too.
  EXPECT_NE(Surface(first).grab().toImage(), firstBefore);
  EXPECT_NE(Surface(second).grab().toImage(), secondBefore);
  Shot(MainForm(), "table-gridlines-off.png");
  MenuItem(16100).trigger();
  QTest::qWait(50);
  EXPECT_TRUE(Options().View.TableGridLines);
  EXPECT_EQ(Surface(first).grab().toImage(), firstBefore);
  EXPECT_EQ(Surface(second).grab().toImage(), secondBefore);
}

TEST_F(WiredOptionsProgramTest, BackspaceOverPartOfARowAsksHowToDeleteTheCells) {
  TDoc& doc = Open("cells.rtf", kTwoByThree);
  // The caret in "a1"; Shift+Right runs into "b1": two cells of three in the first row.
  Press(doc, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < 4; ++i) Press(doc, Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_TRUE(IsCellSelection(doc, doc.Edit.Selection)) << "a block of cells is selected";
  EXPECT_EQ(MenuItem(16150).text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("Delete Cells..."));

  // Cancel keeps everything.
  const std::string before = TextOf(doc);
  QString title;
  WhenModal<TDelCellsForm>([&](TDelCellsForm& form) {
    title = form.windowTitle();
    EXPECT_TRUE(form.LeftRadBtn->isChecked()) << "shifting left is the first choice";
    Shot(form, "delete-cells-question.png");
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Press(doc, Qt::Key_Backspace);
  EXPECT_EQ(title, QStringLiteral("Delete Cells"));
  EXPECT_EQ(TextOf(doc), before);

  // Shifting up: the second row's cells move into the first.
  bool asked = false;
  WhenModal<TDelCellsForm>([&](TDelCellsForm& form) {
    asked = true;
    form.UpRadBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Press(doc, Qt::Key_Backspace);
  EXPECT_TRUE(asked);
  const std::string after = TextOf(doc);
  EXPECT_EQ(after.find("a1"), std::string::npos) << after;
  EXPECT_EQ(after.find("b1"), std::string::npos) << after;
  EXPECT_NE(after.find("c1"), std::string::npos) << after;
  EXPECT_NE(after.find("after the table"), std::string::npos) << after;
  EXPECT_FALSE(Options().Internal.DelCellsLeft) << "the choice is remembered";
  Shot(MainForm(), "delete-cells-up.png");
}

TEST_F(WiredOptionsProgramTest, ClearLanguageHistoryEmptiesTheLanguageDropDown) {
  Open("language.rtf", kTwoByThree);
  const std::vector<uint32_t> saved = LangManager().History;
  LangManager().History = {1031, 1036};
  QMenu menu;
  Toolbars().DropDownPopup(menu, 12440, nullptr);
  TMenuGrid* grid = MenuGridOf(menu);
  ASSERT_NE(grid, nullptr);
  int clear = -1;
  for (int i = 0; i < grid->ItemCount(); ++i)
    if (grid->Item(i)->data().toInt() == 12600) clear = i;
  ASSERT_GE(clear, 0) << "the drop-down ends with Clear Language History";
  EXPECT_TRUE(grid->Item(clear)->text().contains(QStringLiteral("Clear Language History")));
  menu.popup(MainForm().mapToGlobal(QPoint(300, 60)));
  QApplication::processEvents();
  Shot(menu, "language-history.png");
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(clear).center());
  QApplication::processEvents();
  EXPECT_FALSE(menu.isVisible());
  EXPECT_TRUE(LangManager().History.empty());

  QMenu again;
  Toolbars().DropDownPopup(again, 12440, nullptr);
  ASSERT_EQ(again.actions().size(), 1);
  EXPECT_EQ(again.actions()[0]->text(), QStringLiteral("(Empty)"));
  EXPECT_FALSE(again.actions()[0]->isEnabled());
  LangManager().History = saved;
}

}  // namespace
