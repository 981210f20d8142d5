// Making the program one's own in the real main window: Tools > Hot Keys... gives a command a key
// that works at once and after a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QCheckBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramTestSupport.h"
#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/HotKey.h"
#include "shell/CommandDispatcher.h"
#include "shell/HotKeyManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/AssignedHotKeysForm.h"
#include "shell/ui/FontSizesForm.h"
#include "shell/BrowseList.h"
#include "shell/CommandManager.h"
#include "shell/MenuEditorModel.h"
#include "shell/NewCommands.h"
#include "shell/ui/BrowseStrListForm.h"
#include "shell/ui/CustomizeMenuForm.h"
#include "shell/ui/NewCommandsForm.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/OptionsEditorForm.h"
#include "core/ui/ValidationEdit.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "shell/ui/HotKeyForm.h"
#include "shell/ui/HotKeysForm.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "editing/TextQueries.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/toolbars/FormatPalManagerModel.h"
#include "shell/ui/FormatPalManager.h"

namespace customisationprogramtest {

using namespace programtest;

constexpr uint32_t kCtrlShiftQ = 5 | ('Q' << 8);
constexpr int32_t kWordCount = 600, kHotKeysCommand = 642;

class CustomisationProgramTest : public TProgramTest {
protected:
  void TearDown() override {
    // The bindings belong to the process: the next test starts from the defaults.
    HotKeyManager().RestoreAllKeys();
    TProgramTest::TearDown();
  }
  // The item of a command in the main window's menu bar.
  static QAction* MenuBarItem(int32_t command) {
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu())
        if (QAction* found = MenuActionOf(*menu, command)) return found;
    return nullptr;
  }
  // The statistics messages shown so far.
  int StatisticsShown() const {
    int count = 0;
    for (const TMessageRequest& request : presenter.Shown) count += request.Text.find("Words") != std::string::npos;
    return count;
  }
  void PressCtrlShiftQ() {
    PressInDocument(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
  }
};

TEST_F(CustomisationProgramTest, HotKeysGivesWordCountCtrlShiftQWhichOpensTheCountNowAndAfterARestart) {
  RestartWithSettings();
  MainForm().show();
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  const int32_t formerHolder = HotKeyManager().CommandOfKey(kCtrlShiftQ);
  ASSERT_NE(formerHolder, kWordCount);

  bool shown = false;
  std::string question;
  WhenModal<THotKeysFrm>([&](THotKeysFrm& form) {
    shown = true;
    QListWidget& categories = *form.CatLstBx;
    const auto all = categories.findItems(QStringLiteral("All Commands"), Qt::MatchExactly);
    ASSERT_EQ(all.size(), 1);
    categories.setCurrentItem(all.front());
    const auto& items = form.Model().Items();
    int row = -1;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Object == kWordCount) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    form.CmdLstBx->setCurrentRow(row);
    EXPECT_FALSE(form.AssignBtn->isEnabled()) << "no key yet";
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.HotKey->HotKey(), kCtrlShiftQ);
    EXPECT_EQ(form.HotKey->text(), QStringLiteral("Ctrl+Shift+Q"));
    ASSERT_TRUE(form.AssignBtn->isEnabled());
    presenter.Click(mbkYes);  // the key belongs to another command: reassign it
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    if (!presenter.Shown.empty()) question = presenter.Shown.back().Text;
    EXPECT_EQ(form.AssignedLstBx->item(form.AssignedLstBx->count() - 1)->text(), QStringLiteral("Ctrl+Shift+Q"));
    EXPECT_EQ(form.HotKey->HotKey(), 0u) << "the capture control starts again";
    EXPECT_FALSE(form.AssignBtn->isEnabled());
    QTest::keyClick(form.HotKey, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(form.AssignBtn->isEnabled()) << "the command has that key already";
    EXPECT_TRUE(form.RestoreBtn->isEnabled());
    KeepPicture(form, "hot-keys-dialog.png");

    // The list of every binding shows the new one in bold and copies itself as text.
    bool listed = false;
    WhenModal<TAssignedHotKeysForm>([&](TAssignedHotKeysForm& list) {
      listed = true;
      const auto rows = list.LstBx->findItems(QStringLiteral("Ctrl+Shift+Q\tWord count"), Qt::MatchExactly);
      EXPECT_EQ(rows.size(), 1);
      EXPECT_TRUE(list.LstBx->findItems(QStringLiteral("Ctrl+Shift+Q\t"), Qt::MatchStartsWith).size() == 1)
          << "the key has one holder";
      KeepPicture(list, "assigned-hot-keys.png");
      QTest::mouseClick(list.CopyBtn, Qt::LeftButton);
      const QString copied = QApplication::clipboard()->text();
      EXPECT_TRUE(copied.contains(QStringLiteral("\r\nCtrl+Shift+Q\tWord count\r\n"))) << copied.left(200).toStdString();
      EXPECT_EQ(copied.count(QStringLiteral("\r\n")), list.LstBx->count());
      QTest::mouseClick(list.CloseBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form.ShowAllBtn, Qt::LeftButton);
    EXPECT_TRUE(listed);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QAction* item = MenuBarItem(kHotKeysCommand);
  ASSERT_NE(item, nullptr) << "Tools > Hot Keys...";
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(shown);
  EXPECT_NE(question.find("\"Ctrl+Shift+Q\" hot key is already assigned"), std::string::npos) << question;
  EXPECT_EQ(HotKeyManager().CommandOfKey(kCtrlShiftQ), kWordCount);

  const int before = StatisticsShown();
  PressCtrlShiftQ();
  EXPECT_EQ(StatisticsShown(), before + 1) << "the key opens the count";
  EXPECT_NE(MenuBarItem(kWordCount)->text().indexOf(QStringLiteral("Ctrl+Shift+Q")), -1) << "the menu shows the key";

  // The next run reads the key from the settings, not from this run's memory.
  SetMessagePresenter(nullptr);
  Shutdown();
  HotKeyManager().RestoreAllKeys();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  MainForm().show();
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  ASSERT_EQ(HotKeyManager().CommandOfKey(kCtrlShiftQ), kWordCount);
  const int afterRestart = StatisticsShown();
  PressCtrlShiftQ();
  EXPECT_EQ(StatisticsShown(), afterRestart + 1);
}

// Cancel gives every binding back, the key taken from another command too.
TEST_F(CustomisationProgramTest, HotKeysCancelKeepsTheBindings) {
  DocDispatcherInstance()->NewDocumentQuietly();
  const int32_t formerHolder = HotKeyManager().CommandOfKey(kCtrlShiftQ);
  bool shown = false;
  WhenModal<THotKeysFrm>([&](THotKeysFrm& form) {
    shown = true;
    form.CatLstBx->setCurrentRow(6);  // Tools
    const auto& items = form.Model().Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Object == kWordCount) form.CmdLstBx->setCurrentRow(static_cast<int>(i));
    ASSERT_EQ(form.Model().Items()[form.Model().Selected()].Object, kWordCount);
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    presenter.Click(mbkYes);
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    EXPECT_EQ(HotKeyManager().CommandOfKey(kCtrlShiftQ), kWordCount) << "the dialog works on the bindings";
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  CommandDispatcher().ExecuteCommand(kHotKeysCommand);
  ASSERT_TRUE(shown);
  EXPECT_EQ(HotKeyManager().CommandOfKey(kCtrlShiftQ), formerHolder);
}

// The symbol window's "Change..." gives Omega Ctrl+Alt+F9 through the "Hot Key" dialog, where a
// reserved key is refused and keeps the dialog open; the key then types the symbol.
TEST_F(CustomisationProgramTest, TheSymbolWindowGivesASymbolAKeyThatTypesIt) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  TDoc& doc = ActiveDocument();
  constexpr uint32_t kCtrlAltF9 = 6 | (120 << 8);
  ASSERT_EQ(HotKeyManager().CommandOfKey(kCtrlAltF9), -1);
  QAction* insertSymbol = MainForm().FindMenuAction(3580);
  ASSERT_NE(insertSymbol, nullptr);
  insertSymbol->trigger();
  QApplication::processEvents();
  TInsertSymbolForm* window = InsertSymbolFormIfAny();
  ASSERT_NE(window, nullptr);
  const int font = window->FontCmbBx->findText(QStringLiteral("DejaVu Sans"));
  ASSERT_GE(font, 0);
  window->FontCmbBx->setCurrentIndex(font);
  window->CodeEdt->setText(QStringLiteral("937"));
  QApplication::processEvents();
  ASSERT_TRUE(window->HotKeyBtn->isEnabled());
  EXPECT_EQ(window->HotKeyEdt->text(), QStringLiteral("(None)"));

  bool shown = false, stayedOpen = false;
  WhenModal<THotKeyForm>([&](THotKeyForm& form) {
    shown = true;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hot Key"));
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_Home);
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
    QApplication::processEvents();
    stayedOpen = form.isVisible();
    QTest::keyClick(form.HotKey, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(form.HotKey->HotKey(), kCtrlAltF9);
    KeepPicture(form, "hot-key-dialog.png");
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  });
  QTest::mouseClick(window->HotKeyBtn, Qt::LeftButton);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(stayedOpen) << "Home is reserved";
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_NE(presenter.Shown.front().Text.find("hot key is reserved"), std::string::npos);
  EXPECT_EQ(window->HotKeyEdt->text(), QStringLiteral("Ctrl+Alt+F9"));
  EXPECT_EQ(HotKeyManager().FindSymbolHotKey(937, "DejaVu Sans"), kCtrlAltF9);
  window->close();
  QApplication::processEvents();
  PressInDocument(Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(GetParagraphTextW(doc, 0), u"\u03A9") << "the key types the symbol";
  HotKeyManager().SymbolLines().clear();
}

// The format palette's "Hot Key..." gives the highlighted format a key through the same dialog.
TEST_F(CustomisationProgramTest, TheFormatPalettesHotKeyCommandGivesTheFormatAKey) {
  DocDispatcherInstance()->NewDocumentQuietly();
  TFormatPalManager& page = FormatPalettePageWidget();
  page.show();
  page.Model().Select(0);
  QApplication::processEvents();
  constexpr uint32_t kCtrlAltF11 = 6 | (122 << 8);
  ASSERT_EQ(HotKeyManager().CommandOfKey(kCtrlAltF11), -1);
  const int32_t style = FormatPalette().Doc().Styles().IndexOfName("Bold");
  ASSERT_GT(style, 0);
  const uint32_t before = FormatPalette().Format(style).HotKey;
  bool shown = false;
  WhenModal<THotKeyForm>([&](THotKeyForm& form) {
    shown = true;
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  });
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(15814));
  CommandDispatcher().ExecuteCommand(15814);
  ASSERT_TRUE(shown);
  EXPECT_EQ(FormatPalette().Format(style).HotKey, kCtrlAltF11);
  EXPECT_TRUE(FormatPalette().Customised);
  FormatPalette().Format(style).HotKey = before;
}

// Tools > Options... > "Font Si&zes..." edits the sizes; the largest the dialog takes, 2000
// points, is still there after a restart.
TEST_F(CustomisationProgramTest, FontSizesAddsTwoThousandPointsWhichLastAcrossARestart) {
  RestartWithSettings();
  MainForm().show();
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  Options().General.FontSizes = kBuiltinFontSizes;
  bool options = false, sizes = false;
  std::vector<std::string> refusals;
  WhenModal<TFontSizesForm>([&](TFontSizesForm& form) {
    sizes = true;
    // Checks stop early on a failure; the dialog closes in any case.
    [&] {
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Font Sizes"));
      ASSERT_EQ(form.LstBx->count(), 16);
      EXPECT_EQ(form.LstBx->currentRow(), 0);
      EXPECT_EQ(form.UpDnEdt->text(), QStringLiteral("10"));
      EXPECT_FALSE(form.RestoreBtn->isEnabled()) << "the built-in sizes";
      form.UpDnEdt->setText(QStringLiteral("1.5"));
      QTest::mouseClick(form.AddBtn, Qt::LeftButton);
      for (const TMessageRequest& request : presenter.Shown) refusals.push_back(request.Text);
      EXPECT_EQ(form.LstBx->count(), 16) << "1.5 is below the range";
      form.UpDnEdt->setText(QStringLiteral("2000"));
      QTest::mouseClick(form.AddBtn, Qt::LeftButton);
      ASSERT_EQ(form.LstBx->count(), 17);
      EXPECT_EQ(form.LstBx->currentItem()->text(), QStringLiteral("2000"));
      EXPECT_EQ(form.LstBx->currentRow(), 16);
      EXPECT_TRUE(form.RestoreBtn->isEnabled());
      KeepPicture(form, "font-sizes-dialog.png");
    }();
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    options = true;
    form.PageCtrl->setCurrentIndex(opGeneral);
    EXPECT_TRUE(form.FontSizesBtn->isEnabled());
    if (form.FontSizesBtn->isEnabled()) QTest::mouseClick(form.FontSizesBtn, Qt::LeftButton);
    EXPECT_EQ(Options().General.FontSizes.back(), 4000) << "the sizes take effect on the sizes dialog's OK";
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(640);
  ASSERT_TRUE(options);
  ASSERT_TRUE(sizes);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("The number must be between 2 and 2000."), std::string::npos) << refusals[0];
  ASSERT_EQ(Options().General.FontSizes.size(), 17u);
  EXPECT_EQ(Options().General.FontSizes.back(), 4000);

  // The next run reads the sizes from the settings.
  SetMessagePresenter(nullptr);
  Shutdown();
  Options().General.FontSizes = kBuiltinFontSizes;
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  ASSERT_EQ(Options().General.FontSizes.size(), 17u);
  EXPECT_EQ(Options().General.FontSizes.back(), 4000);
}

// Cancel of the options gives back the sizes that the sizes dialog's OK set.
TEST_F(CustomisationProgramTest, FontSizesChangedAndThenOptionsCancelledKeepTheFormerSizes) {
  Options().General.FontSizes = {16, 20, 24};
  bool sizes = false;
  WhenModal<TFontSizesForm>([&](TFontSizesForm& form) {
    sizes = true;
    [&] {
      ASSERT_EQ(form.LstBx->count(), 3);
      form.LstBx->setCurrentRow(1);
      QTest::mouseClick(form.DelBtn, Qt::LeftButton);
      EXPECT_EQ(form.LstBx->currentItem()->text(), QStringLiteral("12")) << "the item at the same index";
      QTest::mouseClick(form.DelBtn, Qt::LeftButton);
      QTest::mouseClick(form.DelBtn, Qt::LeftButton);
      EXPECT_EQ(form.LstBx->count(), 1);
    }();
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    form.PageCtrl->setCurrentIndex(opGeneral);
    if (form.FontSizesBtn->isEnabled()) QTest::mouseClick(form.FontSizesBtn, Qt::LeftButton);
    EXPECT_EQ(Options().General.FontSizes, std::vector<int32_t>{16});
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  CommandDispatcher().ExecuteCommand(640);
  ASSERT_TRUE(sizes);
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown.back().Text, "Font sizes must include at least one item.");
  EXPECT_EQ(Options().General.FontSizes, (std::vector<int32_t>{16, 20, 24}));
  Options().General.FontSizes = kBuiltinFontSizes;
}

// A right click on the caret-position panel of a document with bookmarks lists them; Enter goes
// to the one selected. The list opens where it was left.
TEST_F(CustomisationProgramTest, ARightClickOnThePositionPanelListsTheBookmarksAndEnterGoesToOne) {
  const std::filesystem::path source = home / "source";
  std::filesystem::create_directories(source);
  {
    std::ofstream rtf(source / "bookmarks.rtf", std::ios::binary);
    rtf << "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 "
           "{\\*\\bkmkstart Alpha}One{\\*\\bkmkend Alpha}\\par Two\\par "
           "{\\*\\bkmkstart Bravo}Three{\\*\\bkmkend Bravo}\\par "
           "{\\*\\bkmkstart Charlie}Four{\\*\\bkmkend Charlie}\\par}";
  }
  TDoc* doc = OpenCopyWithCtrlO(source / "bookmarks.rtf");
  ASSERT_NE(doc, nullptr);
  BrowseListMemory() = {};
  QApplication::processEvents();
  auto* bar = MainForm().findChild<QStatusBar*>();
  ASSERT_NE(bar, nullptr);
  auto* panel = bar->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  const auto rightClick = [&] {
    const QPoint at = panel->mapTo(bar, panel->rect().center());
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    QApplication::processEvents();
    return qobject_cast<TBrowseStrListForm*>(QApplication::activePopupWidget());
  };
  TBrowseStrListForm* list = rightClick();
  ASSERT_NE(list, nullptr) << "the bookmark list, not a menu";
  EXPECT_EQ(list->Model().Strings(), (std::vector<AnsiString>{"Alpha", "Bravo", "Charlie"}));
  EXPECT_FALSE(list->Model().HasArrows());
  EXPECT_EQ(list->Model().Selected(), 0);
  KeepPicture(*list, "bookmark-browse-list.png");
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->Model().Selected(), 2);
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list closed";
  EXPECT_EQ(doc->Edit.Caret.Par, 3) << "at Charlie";

  // Again: the list stands where it was; typing "b" selects Bravo, a letter no name begins with
  // after it beeps and clears what was typed.
  list = rightClick();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Model().Selected(), 2);
  QTest::keyClick(list, Qt::Key_B);
  EXPECT_EQ(list->Model().Selected(), 1);
  QTest::keyClick(list, Qt::Key_Z);
  EXPECT_EQ(list->Model().Typed(), "");
  // A click on an item goes there too.
  const TRect first = list->Model().ItemRect(0);
  const QPoint onFirst((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
  QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, onFirst);
  QApplication::processEvents();
  EXPECT_EQ(doc->Edit.Caret.Par, 0) << "at Alpha";

  // Another panel keeps its menu.
  auto* insert = bar->findChild<QLabel*>(QStringLiteral("StatusPanel3"));
  if (insert && insert->isVisible()) {
    const QPoint at = insert->mapTo(bar, insert->rect().center());
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    QApplication::processEvents();
    EXPECT_EQ(qobject_cast<TBrowseStrListForm*>(QApplication::activePopupWidget()), nullptr);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  }
}

// The New Commands notice lists the new commands from the last found to the first, with their
// categories; a command with a toolbar picture shows it in a raised box, one without shows its
// text only, and the notice frames none in red.
TEST_F(CustomisationProgramTest, TheNewCommandsNoticeListsTheLastFirstAndPicturesOnlyWhereThereAreSome) {
  const TToolbarButtonImages& images = Toolbars().GetButtonImages();
  constexpr int32_t kCopy = 3340;
  ASSERT_GE(images.ImageIndexOf(kCopy), 0);
  int32_t plain = 0;
  for (int32_t command : {642, 644, 650, 640, 600})
    if (plain == 0 && images.ImageIndexOf(command) < 0 && !CommandManager().GetCommandHint(command, false, true, false).empty())
      plain = command;
  ASSERT_NE(plain, 0) << "a command without a picture";
  const std::vector<int32_t> found = {kCopy, plain, kWordCount};  // A, B, C
  bool shown = false;
  WhenModal<TNewCmdFrm>([&](TNewCmdFrm& form) {
    shown = true;
    [&] {
      EXPECT_EQ(form.windowTitle(), QStringLiteral("New Commands"));
      ASSERT_EQ(form.LstBx->count(), 3);
      EXPECT_EQ(form.LstBx->item(0)->data(Qt::UserRole).toInt(), kWordCount);
      EXPECT_EQ(form.LstBx->item(1)->data(Qt::UserRole).toInt(), plain);
      EXPECT_EQ(form.LstBx->item(2)->data(Qt::UserRole).toInt(), kCopy);
      EXPECT_EQ(form.LstBx->item(2)->text(), QStringLiteral("Copy (Category: Edit)"));
      EXPECT_EQ(form.LstBx->currentRow(), 0);
      form.LstBx->setCurrentRow(-1);
      QApplication::processEvents();
      const QImage rows = form.LstBx->viewport()->grab().toImage();
      const QColor face = form.LstBx->palette().color(QPalette::Button);
      // The picture box of a row starts 2 pixels in and 1 down: a raised frame where there is a
      // picture, the plain face where there is none.
      auto corner = [&](int row) { return rows.pixelColor(2, row * 24 + 1); };
      auto middle = [&](int row) { return rows.pixelColor(13, row * 24 + 12); };
      EXPECT_NE(corner(2), face) << "Copy's picture box";
      EXPECT_EQ(corner(1), face) << "no picture, no frame";
      EXPECT_EQ(middle(1), face);
      for (int row = 0; row < 3; ++row) EXPECT_NE(corner(row), QColor(Qt::red)) << "no new-command frame here";
      // The advice below the list is read whole: it starts under the list and its wrapped
      // lines fit its label.
      EXPECT_GE(form.InfoLbl->geometry().top(), form.LstBx->geometry().bottom());
      EXPECT_LE(form.InfoLbl->heightForWidth(form.InfoLbl->width()), form.InfoLbl->height());
      EXPECT_LE(form.InfoLbl->geometry().bottom(), form.CloseBtn->geometry().top());
      EXPECT_NE(form.InfoLbl->text().indexOf(QStringLiteral("\"Hot Keys...\"")), -1);
      KeepPicture(form, "new-commands.png");
    }();
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
  });
  ShowNewCommands(found, &images);
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The top-level menu of the main window's menu bar whose caption (without "&") is name.
static QMenu* TopMenu(const QString& name) {
  for (QAction* top : MainForm().menuBar()->actions())
    if (QMenu* menu = top->menu(); menu && top->text().remove(QLatin1Char('&')) == name) return menu;
  return nullptr;
}
// Whether the Edit menu of the menu bar offers Word count.
static bool EditMenuCountsWords() {
  QMenu* edit = TopMenu(QStringLiteral("Edit"));
  return edit && MenuActionOf(*edit, kWordCount) != nullptr;
}

// Tools > Menus... adds Word count to the Edit menu: the menu bar shows it after OK and after a
// restart. "&Restore Default" then Cancel keeps the customised menu; then OK drops it for good.
TEST_F(CustomisationProgramTest, MenusAddsWordCountToTheEditMenuWhichLastsAcrossARestart) {
  constexpr int32_t kMenusCommand = 635;
  RestartWithSettings();
  MainForm().show();
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  ASSERT_FALSE(EditMenuCountsWords());
  bool shown = false;
  WhenModal<TCustomizeMenuFrm>([&](TCustomizeMenuFrm& form) {
    shown = true;
    // Checks stop early on a failure; the dialog closes in any case.
    [&] {
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Menus"));
      const TMenuEditorModel& model = form.Model();
      size_t edit = model.Menu().size();
      for (size_t i = 0; i < model.Menu().size(); ++i)
        if (model.Menu()[i].Caption == "&Edit") edit = i;
      ASSERT_LT(edit, model.Menu().size());
      // A click on the Edit menu's first item in the picture makes it current.
      const QRect first = form.PaintBx->ItemRect({edit, 0});
      ASSERT_FALSE(first.isEmpty());
      form.ScrlBx->ensureVisible(first.center().x(), first.center().y());
      QTest::mouseClick(form.PaintBx, Qt::LeftButton, Qt::NoModifier, first.center());
      ASSERT_EQ(model.Current(), (TMenuPath{edit, 0}));
      form.CmdCmbBx->setCurrentIndex(9);  // All Commands
      ASSERT_EQ(form.CmdLstBx->item(0)->text(), QStringLiteral("Separator"));
      for (int row = 0; row < form.CmdLstBx->count(); ++row)
        if (form.CmdLstBx->item(row)->data(Qt::UserRole).toInt() == kWordCount) form.CmdLstBx->setCurrentRow(row);
      ASSERT_EQ(form.CmdLstBx->currentItem()->data(Qt::UserRole).toInt(), kWordCount);
      ASSERT_TRUE(form.AddBtn->isEnabled());
      QTest::mouseClick(form.AddBtn, Qt::LeftButton);
      ASSERT_EQ(model.Current(), (TMenuPath{edit, 1}));
      EXPECT_EQ(model.Item({edit, 1})->Tag, kWordCount);
      EXPECT_TRUE(form.RenBtn->isEnabled());
      QApplication::processEvents();
      KeepPicture(form, "menus-dialog.png");
    }();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  QAction* item = MenuBarItem(kMenusCommand);
  ASSERT_NE(item, nullptr) << "Tools > Menus...";
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(EditMenuCountsWords()) << "the real menu bar";
  EXPECT_FALSE(Options().Internal.MainMenu.empty());

  // The next run builds its menu from the settings.
  SetMessagePresenter(nullptr);
  Shutdown();
  Options().Internal.MainMenu.clear();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  MainForm().show();
  QApplication::processEvents();
  EXPECT_TRUE(EditMenuCountsWords()) << "after a restart";

  // "&Restore Default" and Cancel: the customised menu stays.
  bool restored = false;
  WhenModal<TCustomizeMenuFrm>([&](TCustomizeMenuFrm& form) {
    presenter.Click(mbkYes);
    QTest::mouseClick(form.RestoreBtn, Qt::LeftButton);
    restored = form.Model().DefaultRestored();
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(kMenusCommand);
  EXPECT_TRUE(restored);
  EXPECT_FALSE(Options().Internal.MainMenu.empty()) << "Cancel keeps the stored menu";
  EXPECT_TRUE(EditMenuCountsWords());
  // With OK the default menu is back, for this run and the next.
  WhenModal<TCustomizeMenuFrm>([&](TCustomizeMenuFrm& form) {
    presenter.Click(mbkYes);
    QTest::mouseClick(form.RestoreBtn, Qt::LeftButton);
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(kMenusCommand);
  EXPECT_TRUE(Options().Internal.MainMenu.empty());
  EXPECT_FALSE(EditMenuCountsWords());
  SetMessagePresenter(nullptr);
  Shutdown();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  EXPECT_TRUE(Options().Internal.MainMenu.empty()) << "the stored menu was dropped";
  EXPECT_FALSE(EditMenuCountsWords());
}

}  // namespace customisationprogramtest
