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
#include "document/Services.h"
#include "document/paint/PaintContext.h"
#include "editing/CaretMoves.h"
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

// The paragraph's characters 32-255.
std::string GetParText(const TDoc& doc, int32_t par) {
  std::string text;
  const TPar* p = doc.ParAt(par);
  for (int32_t i = 0; i < p->CharCount(); ++i)
    if (p->CharCodes().Data()[i] >= 32) text.push_back(static_cast<char>(p->CharCodes().Data()[i]));
  return text;
}

// The pixels of a window's surface in the red of spelling marks.
int64_t RedPixelCount(const QImage& image) {
  int64_t count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) > 160 && qGreen(pixel) < 90 && qBlue(pixel) < 90) ++count;
    }
  return count;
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

// Table > Insert Cells: shifting down, then right; each choice is remembered for the next time.
TEST_F(WiredOptionsProgramTest, InsertCellsShiftsDownOrRightAsChosenAndRemembersIt) {
  TDoc& doc = Open("cells.rtf", kTwoByThree);
  Press(doc, Qt::Key_Home, Qt::ControlModifier);
  const std::string before = TextOf(doc);
  bool asked = false;
  WhenModal<TInsCellsForm>([&](TInsCellsForm& form) {
    asked = true;
    EXPECT_TRUE(form.RightRadBtn->isChecked()) << "shifting right is remembered from the options";
    form.DnRadBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QAction& item = MenuItem(15930);
  ASSERT_TRUE(item.isEnabled());
  item.trigger();
  ASSERT_TRUE(asked);
  EXPECT_TRUE(Options().Internal.InsCellsDown);
  const std::string down = TextOf(doc);
  EXPECT_NE(down, before) << "a cell was inserted";
  asked = false;
  WhenModal<TInsCellsForm>([&](TInsCellsForm& form) {
    asked = true;
    EXPECT_TRUE(form.DnRadBtn->isChecked());
    form.RightRadBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  MenuItem(15930).trigger();
  ASSERT_TRUE(asked);
  EXPECT_FALSE(Options().Internal.InsCellsDown);
  EXPECT_NE(TextOf(doc), down);
}

// Two rows of two cells; the first cell of the second row holds a misspelt word.
constexpr char kMisspeltInTheSecondRow[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\lang1033"
    "\\trowd\\cellx3000\\cellx6000\\pard\\plain\\intbl\\lang1033 one\\cell\\pard\\plain\\intbl\\lang1033 two\\cell\\row"
    "\\trowd\\cellx3000\\cellx6000\\pard\\plain\\intbl\\lang1033 teh\\cell\\pard\\plain\\intbl\\lang1033 three\\cell\\row"
    "\\pard\\plain\\lang1033 after the table\\par}";

// Delete Cells with the cells shifted up: the red spelling marks follow the text. Moved up, the
// misspelt word keeps its mark in its new place; a cell emptied keeps none, on its paragraph or on
// the screen.
TEST_F(WiredOptionsProgramTest, SpellingMarksFollowTheTextWhenCellsShiftUp) {
  struct TCase {
    const char* Name;
    const char* CaretIn;  // the text of the cell that is deleted
    bool MarkStays;
  };
  const TCase cases[] = {
      {"the misspelt word's own cell goes and its row's cell empties", "teh", false},
      {"the misspelt word moves up into the row above", "one", true},
  };
  int shot = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDoc& doc = Open("shift-up-" + std::to_string(shot) + ".rtf", kMisspeltInTheSecondRow);
    TDocFormWidget* widget = DocFormWidgetOf(doc);
    ASSERT_NE(widget, nullptr);
    const auto redPixels = [&] {
      widget->Surface().repaint();
      return RedPixelCount(widget->SurfaceImage());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return redPixels() > 0; }, 10000)) << "the misspelt word is underlined first";
    int32_t par = -1;
    for (int32_t p = 0; p < doc.ParCount() && par < 0; ++p)
      if (GetParText(doc, p) == c.CaretIn) par = p;
    ASSERT_GE(par, 0);
    SetCaretPos(doc, TDocPos{par, 1, 0, 0}, cmDeselect);
    bool asked = false;
    WhenModal<TDelCellsForm>([&](TDelCellsForm& form) {
      asked = true;
      form.UpRadBtn->click();
      form.DlgButtons()->Buttons[dbkOK]->Click();
    });
    MenuItem(16150).trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 5000));
    QApplication::processEvents();
    const std::string after = TextOf(doc);
    ASSERT_EQ(after.find(c.CaretIn), std::string::npos) << after;
    EXPECT_EQ(after.find("teh") != std::string::npos, c.MarkStays) << after;

    // Every mark a paragraph keeps lies on a misspelt word it holds now.
    const auto marksOnTheirWords = [&] {
      int marked = 0;
      for (int32_t p = 0; p < doc.ParCount(); ++p) {
        std::vector<TSpellMark> marks;
        LanguageTools().Misspellings(*doc.ParAt(p), marks);
        const std::string text = GetParText(doc, p);
        for (const TSpellMark& mark : marks) {
          if (mark.Last > static_cast<int32_t>(text.size()) ||
              text.substr(static_cast<size_t>(mark.First), static_cast<size_t>(mark.Last - mark.First)) != "teh")
            return -1;
          ++marked;
        }
      }
      return marked;
    };
    if (c.MarkStays) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return marksOnTheirWords() == 1 && redPixels() > 0; }, 5000))
          << "marks on their words: " << marksOnTheirWords() << ", red pixels: " << redPixels();
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return marksOnTheirWords() == 0 && redPixels() == 0; }, 5000))
          << "marks on their words: " << marksOnTheirWords() << ", red pixels: " << redPixels();
    }
    Shot(MainForm(), ("delete-cells-up-spelling-" + std::to_string(shot++) + ".png").c_str());
    doc.Modified = 0;
    Documents().CloseDocument(doc);
    QApplication::processEvents();
  }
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
