// Making the program one's own in the real main window: Tools > Hot Keys... gives a command a key
// that works at once and after a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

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

}  // namespace customisationprogramtest
