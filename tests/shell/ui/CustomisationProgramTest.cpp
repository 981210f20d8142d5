// Making the program one's own in the real main window: Tools > Hot Keys... gives a command a key
// that works at once and after a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QCheckBox>
#include <QToolButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramTestSupport.h"
#include "core/Messages.h"
#include "core/ui/AdvComboBox.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/HotKey.h"
#include "shell/CommandDispatcher.h"
#include "shell/HotKeyManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/AssignedHotKeysForm.h"
#include "shell/ui/ChooseHotKeyForm.h"
#include "shell/ui/FontSizesForm.h"
#include "shell/BrowseList.h"
#include "shell/CommandManager.h"
#include "shell/MenuEditorModel.h"
#include "shell/NewCommands.h"
#include "shell/ui/BrowseStrListForm.h"
#include "shell/ui/CustomizeMenuForm.h"
#include "shell/ui/CustomizeToolbarForm.h"
#include "shell/ui/AdditionalCommandsForm.h"
#include "shell/ui/ToolbarControls.h"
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
#include "dialogs/ui/StrEditForm.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "editing/TextQueries.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/toolbars/FormatPalManagerModel.h"
#include "shell/ui/FormatPalManager.h"
#include "window/ui/DocFormWidget.h"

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
  QAction* item = MainMenuItem(kHotKeysCommand);
  ASSERT_NE(item, nullptr) << "Tools > Hot Keys...";
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(shown);
  EXPECT_NE(question.find("\"Ctrl+Shift+Q\" hot key is already assigned"), std::string::npos) << question;
  EXPECT_EQ(HotKeyManager().CommandOfKey(kCtrlShiftQ), kWordCount);

  const int before = StatisticsShown();
  PressCtrlShiftQ();
  EXPECT_EQ(StatisticsShown(), before + 1) << "the key opens the count";
  EXPECT_NE(MainMenuItem(kWordCount)->text().indexOf(QStringLiteral("Ctrl+Shift+Q")), -1) << "the menu shows the key";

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

// The "..." button of Tools > Hot Keys... offers the keys that nothing uses, two-stroke keys
// among them; a double click takes one into the key box, and once assigned it runs the command.
TEST_F(CustomisationProgramTest, TheThreeDotsOfferTheFreeKeysAndTheChosenOneRunsTheCommand) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  constexpr uint32_t kF4 = 115 << 8;
  ASSERT_EQ(HotKeyManager().CommandOfKey(kF4), -1) << "F4 is free by default";
  bool shown = false, offered = false;
  WhenModal<THotKeysFrm>([&](THotKeysFrm& form) {
    shown = true;
    form.CatLstBx->setCurrentRow(6);  // Tools
    const auto& items = form.Model().Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Object == kWordCount) form.CmdLstBx->setCurrentRow(static_cast<int>(i));
    ASSERT_EQ(form.Model().Items()[form.Model().Selected()].Object, kWordCount);
    WhenModal<TChooseHotKeyFrm>([&](TChooseHotKeyFrm& choose) {
      offered = true;
      const std::vector<uint32_t> free = HotKeyManager().GetFreeKeys(true);
      ASSERT_EQ(choose.LstBx->count(), static_cast<int>(free.size()));
      EXPECT_EQ(choose.LstBx->currentRow(), 0) << "the first line is selected";
      bool chords = false;
      QListWidgetItem* f4 = nullptr;
      for (int row = 0; row < choose.LstBx->count(); ++row) {
        const QString text = choose.LstBx->item(row)->text();
        EXPECT_GT(text.size(), 1) << "no plain letter: " << text.toStdString();
        chords = chords || text.startsWith(QStringLiteral("Ctrl+K, "));
        if (text == QStringLiteral("F4")) f4 = choose.LstBx->item(row);
        EXPECT_EQ(HotKeyManager().CommandOfKey(free[static_cast<size_t>(row)]), -1) << text.toStdString();
      }
      EXPECT_TRUE(chords) << "the Hot Keys dialog offers two-stroke keys";
      ASSERT_NE(f4, nullptr);
      KeepPicture(choose, "choose-hot-key.png");
      choose.LstBx->setCurrentItem(f4);
      emit choose.LstBx->itemDoubleClicked(f4);  // a double click chooses
    });
    QTest::mouseClick(form.ChooseBtn, Qt::LeftButton);
    EXPECT_EQ(form.HotKey->HotKey(), kF4) << "the chosen key stands in the key box";
    ASSERT_TRUE(form.AssignBtn->isEnabled());
    const size_t questions = presenter.Shown.size();
    QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    EXPECT_EQ(presenter.Shown.size(), questions) << "a free key is assigned without a question";
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(kHotKeysCommand);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(offered);
  EXPECT_EQ(HotKeyManager().CommandOfKey(kF4), kWordCount);
  const int before = StatisticsShown();
  PressInDocument(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(StatisticsShown(), before + 1) << "F4 opens the count";
}

// The view and step buttons of a document window word their hints as the toolbars do (keys
// shown), and a key given in Tools > Hot Keys... shows in the open window's hint after OK.
TEST_F(CustomisationProgramTest, DocumentWindowButtonHintsShowKeysAndTakeANewKeyAfterHotKeysOK) {
  constexpr int32_t kDraftView = 8100, kPreviousObject = 4225;
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  const auto button = [](int32_t command) -> QToolButton* {
    for (QToolButton* found : DocFormWidgetOf(ActiveDocument())->findChildren<QToolButton*>())
      if (found->property("Command").toInt() == command) return found;
    return nullptr;
  };
  QToolButton* draft = button(kDraftView);
  QToolButton* previous = button(kPreviousObject);
  ASSERT_NE(draft, nullptr);
  ASSERT_NE(previous, nullptr);
  EXPECT_TRUE(draft->toolTip().contains(QStringLiteral("Draft View"))) << draft->toolTip().toStdString();
  EXPECT_FALSE(draft->toolTip().contains(QStringLiteral("Ctrl+"))) << "the command has no key";
  EXPECT_TRUE(previous->toolTip().contains(QStringLiteral("(Ctrl+PgUp)"))) << previous->toolTip().toStdString();

  bool shown = false;
  WhenModal<THotKeysFrm>([&](THotKeysFrm& form) {
    shown = true;
    [&] {
      form.CatLstBx->setCurrentRow(2);  // View
      const auto& items = form.Model().Items();
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Object == kDraftView) form.CmdLstBx->setCurrentRow(static_cast<int>(i));
      ASSERT_EQ(form.Model().Items()[form.Model().Selected()].Object, kDraftView);
      form.HotKey->setFocus();
      QTest::keyClick(form.HotKey, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
      presenter.Click(mbkYes);  // the key belongs to another command: reassign it
      QTest::mouseClick(form.AssignBtn, Qt::LeftButton);
    }();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  QAction* item = MainMenuItem(kHotKeysCommand);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(shown);
  ASSERT_EQ(HotKeyManager().CommandOfKey(kCtrlShiftQ), kDraftView);
  EXPECT_TRUE(draft->toolTip().contains(QStringLiteral("Draft View (Ctrl+Shift+Q)"))) << draft->toolTip().toStdString();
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

// The format palette's "Hot Key" dialog: "Clear" empties the key box, and its "..." offers one-stroke
// keys only (no plain, Shift or Ctrl+Alt letter either); the key chosen there is the format's.
TEST_F(CustomisationProgramTest, TheHotKeyDialogClearsItsBoxAndOffersOneStrokeKeysOnly) {
  DocDispatcherInstance()->NewDocumentQuietly();
  TFormatPalManager& page = FormatPalettePageWidget();
  page.show();
  page.Model().Select(0);
  QApplication::processEvents();
  constexpr uint32_t kF4 = 115 << 8;
  ASSERT_EQ(HotKeyManager().CommandOfKey(kF4), -1);
  const int32_t style = FormatPalette().Doc().Styles().IndexOfName("Bold");
  ASSERT_GT(style, 0);
  const uint32_t before = FormatPalette().Format(style).HotKey;
  bool shown = false, offered = false;
  WhenModal<THotKeyForm>([&](THotKeyForm& form) {
    shown = true;
    form.HotKey->setFocus();
    QTest::keyClick(form.HotKey, Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_NE(form.HotKey->HotKey(), 0u);
    QTest::mouseClick(form.ClearBtn, Qt::LeftButton);
    EXPECT_EQ(form.HotKey->HotKey(), 0u) << "Clear empties the box";
    EXPECT_EQ(form.HotKey->text(), QStringLiteral("(None)"));
    WhenModal<TChooseHotKeyFrm>([&](TChooseHotKeyFrm& choose) {
      offered = true;
      EXPECT_EQ(choose.LstBx->count(), static_cast<int>(HotKeyManager().GetFreeKeys(false).size()));
      QListWidgetItem* f4 = nullptr;
      for (int row = 0; row < choose.LstBx->count(); ++row) {
        const QString text = choose.LstBx->item(row)->text();
        EXPECT_FALSE(text.contains(QStringLiteral(", "))) << "no two-stroke key: " << text.toStdString();
        for (const char* prefix : {"", "Shift+", "Ctrl+Alt+"})
          for (char letter = 'A'; letter <= 'Z'; ++letter)
            EXPECT_NE(text, QString::fromLatin1(prefix) + QLatin1Char(letter)) << text.toStdString();
        if (text == QStringLiteral("F4")) f4 = choose.LstBx->item(row);
      }
      ASSERT_NE(f4, nullptr);
      choose.LstBx->setCurrentItem(f4);
      choose.DlgButtons()->Buttons[dbkOK]->Click();
    });
    QTest::mouseClick(form.ChooseBtn, Qt::LeftButton);
    EXPECT_EQ(form.HotKey->HotKey(), kF4);
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(15814);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(offered);
  EXPECT_EQ(FormatPalette().Format(style).HotKey, kF4);
  FormatPalette().Format(style).HotKey = before;
}

// Tools > Hot Keys...: "Remove" takes Ctrl+Insert from Copy; "Restore All..." asks and gives every
// command its original keys back.
TEST_F(CustomisationProgramTest, HotKeysRemoveTakesAKeyAndRestoreAllGivesTheOriginalsBack) {
  DocDispatcherInstance()->NewDocumentQuietly();
  constexpr int32_t kCopy = 3340;
  constexpr uint32_t kCtrlC = 4 | ('C' << 8), kCtrlInsert = 4 | (45 << 8);
  ASSERT_EQ(HotKeyManager().GetKeysOfCommand(kCopy), (std::vector<uint32_t>{kCtrlC, kCtrlInsert}));
  bool shown = false;
  std::string question;
  WhenModal<THotKeysFrm>([&](THotKeysFrm& form) {
    shown = true;
    form.CatLstBx->setCurrentRow(1);  // Edit
    const auto& items = form.Model().Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Object == kCopy) form.CmdLstBx->setCurrentRow(static_cast<int>(i));
    ASSERT_EQ(form.AssignedLstBx->count(), 2);
    EXPECT_FALSE(form.RestoreBtn->isEnabled()) << "the original keys";
    const auto insert = form.AssignedLstBx->findItems(QStringLiteral("Ctrl+Ins"), Qt::MatchStartsWith);
    ASSERT_EQ(insert.size(), 1);
    form.AssignedLstBx->setCurrentItem(insert.front());
    ASSERT_TRUE(form.RmvBtn->isEnabled());
    QTest::mouseClick(form.RmvBtn, Qt::LeftButton);
    EXPECT_EQ(HotKeyManager().GetKeysOfCommand(kCopy), std::vector<uint32_t>{kCtrlC});
    EXPECT_EQ(form.AssignedLstBx->count(), 1);
    EXPECT_TRUE(form.RestoreBtn->isEnabled()) << "the keys differ from the original ones";
    presenter.Click(mbkYes);
    QTest::mouseClick(form.RestoreAllBtn, Qt::LeftButton);
    if (!presenter.Shown.empty()) question = presenter.Shown.back().Text;
    EXPECT_EQ(form.AssignedLstBx->count(), 2);
    EXPECT_FALSE(form.RestoreBtn->isEnabled());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(kHotKeysCommand);
  ASSERT_TRUE(shown);
  EXPECT_EQ(question, "Do you want to restore the original hot keys of Quillora?");
  EXPECT_EQ(HotKeyManager().GetKeysOfCommand(kCopy), (std::vector<uint32_t>{kCtrlC, kCtrlInsert}));
  EXPECT_EQ(HotKeyManager().CommandOfKey(kCtrlInsert), kCopy);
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

// "Restore &Default" brings the sixteen built-in sizes back and greys itself; 10.3 is added as the
// nearest half point, 10.5, which a second add only selects; after the Options dialog's OK the
// toolbar's size box offers 10.5.
TEST_F(CustomisationProgramTest, FontSizesRestoreDefaultAndAHalfPointSizeReachTheToolbarsSizeBox) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  Options().General.FontSizes = {16, 20, 24};
  bool sizes = false;
  WhenModal<TFontSizesForm>([&](TFontSizesForm& form) {
    sizes = true;
    [&] {
      ASSERT_EQ(form.LstBx->count(), 3);
      ASSERT_TRUE(form.RestoreBtn->isEnabled());
      QTest::mouseClick(form.RestoreBtn, Qt::LeftButton);
      ASSERT_EQ(form.LstBx->count(), 16);
      EXPECT_EQ(form.LstBx->item(0)->text(), QStringLiteral("8"));
      EXPECT_EQ(form.LstBx->item(15)->text(), QStringLiteral("72"));
      EXPECT_EQ(form.LstBx->currentRow(), 0);
      EXPECT_FALSE(form.RestoreBtn->isEnabled()) << "the built-in sizes";
      form.UpDnEdt->setText(QStringLiteral("10.3"));
      QTest::mouseClick(form.AddBtn, Qt::LeftButton);
      ASSERT_EQ(form.LstBx->count(), 17);
      EXPECT_EQ(form.LstBx->currentRow(), 3);
      EXPECT_EQ(form.LstBx->currentItem()->text(), QStringLiteral("10.5"));
      EXPECT_TRUE(form.RestoreBtn->isEnabled());
      form.LstBx->setCurrentRow(0);
      form.UpDnEdt->setText(QStringLiteral("10.5"));
      QTest::mouseClick(form.AddBtn, Qt::LeftButton);
      EXPECT_EQ(form.LstBx->count(), 17) << "listed already";
      EXPECT_EQ(form.LstBx->currentRow(), 3);
    }();
    QTest::mouseClick(form.DlgButtons()->Buttons[dbkOK], Qt::LeftButton);
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    form.PageCtrl->setCurrentIndex(opGeneral);
    if (form.FontSizesBtn->isEnabled()) QTest::mouseClick(form.FontSizesBtn, Qt::LeftButton);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  CommandDispatcher().ExecuteCommand(640);
  ASSERT_TRUE(sizes);
  ASSERT_EQ(Options().General.FontSizes.size(), 17u);
  EXPECT_EQ(Options().General.FontSizes[3], 21);
  QApplication::processEvents();
  auto* box = qobject_cast<TToolbarBoxPanel*>(Toolbars().FindControl(212200));
  ASSERT_NE(box, nullptr) << "the size box is on the toolbars";
  EXPECT_GE(box->Box->findText(QStringLiteral("10.5")), 0) << "the toolbars were built again with the new sizes";
  Options().General.FontSizes = kBuiltinFontSizes;
}

// A right click on the status bar's position panel; the bookmark list it drops down, nullptr when
// none came (or the panel is missing).
static TBrowseStrListForm* RightClickPositionPanel() {
  auto* bar = MainForm().findChild<QStatusBar*>();
  auto* panel = bar ? bar->findChild<QLabel*>(QStringLiteral("StatusPanel0")) : nullptr;
  if (!panel) return nullptr;
  const QPoint at = panel->mapTo(bar, panel->rect().center());
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
  QApplication::sendEvent(bar, &event);
  QApplication::processEvents();
  return qobject_cast<TBrowseStrListForm*>(QApplication::activePopupWidget());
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
  const auto rightClick = [] { return RightClickPositionPanel(); };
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

// A hundred bookmarks do not fit the screen: the list gets its scroll buttons. A short click on
// the line-down button scrolls one line on release, holding it scrolls on; the 40th bookmark
// chosen by typing its name is where the list stands next time, and a list whose names moved
// (a bookmark added before them) starts at its top.
TEST_F(CustomisationProgramTest, TheBookmarkListScrollsByItsButtonsAndStandsWhereItWasNextTime) {
  const std::filesystem::path source = home / "source";
  std::filesystem::create_directories(source);
  const auto write = [&](const char* name, bool extra) {
    std::ofstream rtf(source / name, std::ios::binary);
    rtf << "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ";
    if (extra) rtf << "{\\*\\bkmkstart A000}Start{\\*\\bkmkend A000}\\par ";
    for (int i = 0; i < 100; ++i) {
      char mark[8];
      std::snprintf(mark, sizeof mark, "B%03d", i);
      rtf << "{\\*\\bkmkstart " << mark << "}Line " << i << "{\\*\\bkmkend " << mark << "}\\par ";
    }
    rtf << "}";
  };
  write("hundred.rtf", false);
  write("moved.rtf", true);
  TDoc* doc = OpenCopyWithCtrlO(source / "hundred.rtf");
  ASSERT_NE(doc, nullptr);
  BrowseListMemory() = {};
  QApplication::processEvents();
  auto* bar = MainForm().findChild<QStatusBar*>();
  ASSERT_NE(bar, nullptr);
  const auto open = [] { return RightClickPositionPanel(); };
  TBrowseStrListForm* list = open();
  ASSERT_NE(list, nullptr);
  const TBrowseListModel& model = list->Model();
  ASSERT_EQ(model.Count(), 100);
  ASSERT_TRUE(model.HasArrows()) << "a hundred items are more than the screen holds";
  EXPECT_EQ(model.Top(), 0);
  EXPECT_FALSE(model.ButtonEnabled(TBrowseListModel::kLineUp));
  const TRect down = model.Button(TBrowseListModel::kLineDown);
  const QPoint onDown((down.Left + down.Right) / 2, (down.Top + down.Bottom) / 2);
  QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, onDown);
  EXPECT_EQ(model.Top(), 1) << "a short click scrolls one line";
  EXPECT_EQ(model.Selected(), 0);
  // Held down with the pointer on it: the button repeats.
  QCursor::setPos(list->mapToGlobal(onDown));
  QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, onDown);
  QTest::qWait(TBrowseStrListForm::kRepeatMs * 8);
  const int held = model.Top();
  QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, onDown);
  EXPECT_GT(held, 2) << "held down, it scrolled on";
  EXPECT_EQ(model.Top(), held) << "no extra line on release after repeating";

  // "B040" typed selects the 40th; Enter goes there.
  QTest::keyClicks(list, QStringLiteral("b040"));
  EXPECT_EQ(model.Selected(), 40);
  const int top = model.Top();
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(doc->Edit.Caret.Par, 40);
  list = open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Model().Selected(), 40) << "where it was";
  EXPECT_EQ(list->Model().Top(), top);
  QTest::keyClick(list, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // The same names one place further down: the list starts at its top.
  ASSERT_NE(OpenCopyWithCtrlO(source / "moved.rtf"), nullptr);
  list = open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Model().Count(), 101);
  EXPECT_EQ(list->Model().Top(), 0);
  EXPECT_EQ(list->Model().Selected(), 0);
  QTest::keyClick(list, Qt::Key_Escape);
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
// The index of the Menus dialog's top-level menu with the caption; the menu count when none has it.
static size_t EditorTopMenu(const TMenuEditorModel& model, const AnsiString& caption) {
  for (size_t i = 0; i < model.Menu().size(); ++i)
    if (model.Menu()[i].Caption == caption) return i;
  return model.Menu().size();
}
// Whether the Edit menu of the menu bar offers Word count.
static bool EditMenuCountsWords() {
  QMenu* edit = TopMenu(QStringLiteral("Edit"));
  return edit && MenuActionOf(*edit, kWordCount) != nullptr;
}

// Tools > Menus...: the arrows move Undo below Redo and back, and "New &Submenu..." puts a submenu
// named in the "New Sub Menu" dialog into the Edit menu, whose "(Empty)" mark gives way to Word count;
// the real menu bar shows the submenu after OK.
TEST_F(CustomisationProgramTest, MenusArrowsMoveAnItemAndANewSubmenuTakesACommand) {
  constexpr int32_t kMenusCommand = 635, kUndo = 3840, kRedo = 3860;
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  const std::vector<uint8_t> keptMenu = Options().Internal.MainMenu;
  bool shown = false, named = false;
  WhenModal<TCustomizeMenuFrm>([&](TCustomizeMenuFrm& form) {
    shown = true;
    [&] {
      const TMenuEditorModel& model = form.Model();
      const size_t edit = EditorTopMenu(model, "&Edit");
      ASSERT_LT(edit, model.Menu().size());
      ASSERT_EQ(model.Item({edit, 0})->Tag, kUndo);
      ASSERT_EQ(model.Item({edit, 1})->Tag, kRedo);
      const QRect first = form.PaintBx->ItemRect({edit, 0});
      form.ScrlBx->ensureVisible(first.center().x(), first.center().y());
      QTest::mouseClick(form.PaintBx, Qt::LeftButton, Qt::NoModifier, first.center());
      ASSERT_EQ(model.Current(), (TMenuPath{edit, 0}));
      EXPECT_FALSE(form.UpBtn->isEnabled()) << "the first item cannot move up";
      ASSERT_TRUE(form.DownBtn->isEnabled());
      QTest::mouseClick(form.DownBtn, Qt::LeftButton);
      EXPECT_EQ(model.Item({edit, 0})->Tag, kRedo);
      EXPECT_EQ(model.Item({edit, 1})->Tag, kUndo);
      EXPECT_EQ(model.Current(), (TMenuPath{edit, 1}));
      ASSERT_TRUE(form.UpBtn->isEnabled());
      QTest::mouseClick(form.UpBtn, Qt::LeftButton);
      EXPECT_EQ(model.Item({edit, 0})->Tag, kUndo);

      // A new submenu after Undo, then Word count into it.
      WhenModal<TStrEditForm>([&](TStrEditForm& name) {
        named = true;
        EXPECT_EQ(name.windowTitle(), QStringLiteral("New Sub Menu"));
        name.StrEdt->setText(QStringLiteral("E&xtras"));
        name.DlgButtons()->Buttons[dbkOK]->Click();
      });
      ASSERT_TRUE(form.NewSubMenuBtn->isEnabled());
      QTest::mouseClick(form.NewSubMenuBtn, Qt::LeftButton);
      ASSERT_TRUE(named);
      ASSERT_EQ(model.Current(), (TMenuPath{edit, 1, 0})) << "the new submenu's (Empty) mark is current";
      EXPECT_EQ(model.Item({edit, 1})->Caption, "E&xtras");
      EXPECT_TRUE(model.IsEmptyMark({edit, 1, 0}));
      form.CmdCmbBx->setCurrentIndex(6);  // Tools
      for (int row = 0; row < form.CmdLstBx->count(); ++row)
        if (form.CmdLstBx->item(row)->data(Qt::UserRole).toInt() == kWordCount) form.CmdLstBx->setCurrentRow(row);
      ASSERT_TRUE(form.AddBtn->isEnabled());
      QTest::mouseClick(form.AddBtn, Qt::LeftButton);
      ASSERT_EQ(model.Item({edit, 1})->Items.size(), 1u) << "the (Empty) mark went";
      EXPECT_EQ(model.Item({edit, 1, 0})->Tag, kWordCount);
      KeepPicture(form, "menus-new-submenu.png");
    }();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(kMenusCommand);
  ASSERT_TRUE(shown);
  QMenu* edit = TopMenu(QStringLiteral("Edit"));
  ASSERT_NE(edit, nullptr);
  QMenu* extras = nullptr;
  for (QAction* action : edit->actions())
    if (action->menu() && action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Extras"))) extras = action->menu();
  ASSERT_NE(extras, nullptr) << "the Edit menu holds the new submenu";
  EXPECT_NE(MenuActionOf(*extras, kWordCount), nullptr);
  EXPECT_EQ(edit->actions().front()->data().toInt(), kUndo) << "Undo stays first";
  Options().Internal.MainMenu = keptMenu;
}

// A mouse event on the menu picture of the Menus dialog, at a point of the picture.
static void MenuPictureMouse(TCustomizeMenuFrm& form, QEvent::Type type, QPoint at, Qt::MouseButton button,
                             Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(form.PaintBx->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(form.PaintBx, &event);
}

// Drags an item of the menu picture from one point to another with the left button.
static void DragInMenuPicture(TCustomizeMenuFrm& form, QPoint from, QPoint to) {
  MenuPictureMouse(form, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  MenuPictureMouse(form, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  MenuPictureMouse(form, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Tools > Menus...: "Re&name..." refuses an empty caption and keeps the key text of a new one; a
// double-click renames too; ">>" deletes; an item dragged below another moves there, one dragged
// out of the picture goes unless Esc ended the drag; a press that scrolls the picture to its item starts no drag; the keys
// walk the items and the hot-key box hides the key texts. OK gives the real menu bar the result.
TEST_F(CustomisationProgramTest, MenusRenameDeleteDragsKeysAndTheHotKeyBox) {
  constexpr int32_t kMenusCommand = 635, kUndo = 3840, kRedo = 3860;
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  const std::vector<uint8_t> keptMenu = Options().Internal.MainMenu;
  const bool keptShowKeys = Options().Internal.ShowHotKeys;
  bool shown = false;
  std::vector<QString> renameTitles;
  WhenModal<TCustomizeMenuFrm>([&](TCustomizeMenuFrm& form) {
    shown = true;
    [&] {
      const TMenuEditorModel& model = form.Model();
      const size_t edit = EditorTopMenu(model, "&Edit");
      ASSERT_LT(edit, model.Menu().size());
      ASSERT_GE(model.Item({edit})->Items.size(), 4u);
      const auto center = [&](const TMenuPath& path) { return form.PaintBx->ItemRect(path).center(); };
      const auto keyText = [&](const TMenuPath& path) {
        const AnsiString& caption = model.Item(path)->Caption;
        const size_t tab = caption.find('\t');
        return tab == AnsiString::npos ? AnsiString() : caption.substr(tab);
      };
      form.ScrlBx->ensureVisible(center({edit, 0}).x(), center({edit, 0}).y(), 200, 100);
      QTest::mouseClick(form.PaintBx, Qt::LeftButton, Qt::NoModifier, center({edit, 0}));
      ASSERT_EQ(model.Current(), (TMenuPath{edit, 0}));
      ASSERT_EQ(model.Item({edit, 0})->Tag, kUndo);
      const AnsiString undoKey = keyText({edit, 0});
      ASSERT_FALSE(undoKey.empty()) << "Undo shows its key";

      // "Re&name...": an empty caption is refused with its message, then a new one keeps the key text.
      ASSERT_TRUE(form.RenBtn->isEnabled());
      WhenModal<TStrEditForm>([&](TStrEditForm& name) {
        renameTitles.push_back(name.windowTitle());
        name.StrEdt->clear();
        name.DlgButtons()->Buttons[dbkOK]->Click();
      });
      QTest::mouseClick(form.RenBtn, Qt::LeftButton);
      ASSERT_FALSE(presenter.Shown.empty());
      EXPECT_EQ(presenter.Shown.back().Text, "Please specify a nonempty menu item caption.");
      WhenModal<TStrEditForm>([&](TStrEditForm& name) {
        renameTitles.push_back(name.windowTitle());
        EXPECT_EQ(name.StrEdt->text().toStdString(), model.CaptionToEdit()) << "offered without the key text";
        name.StrEdt->setText(QStringLiteral("Take &back"));
        name.DlgButtons()->Buttons[dbkOK]->Click();
      });
      QTest::mouseClick(form.RenBtn, Qt::LeftButton);
      EXPECT_EQ(model.CaptionToEdit(), "Take &back");
      EXPECT_EQ(keyText({edit, 0}), undoKey);
      // A double-click on Redo asks for its name too; Cancel keeps it.
      const AnsiString redoCaption = model.Item({edit, 1})->Caption;
      WhenModal<TStrEditForm>([&](TStrEditForm& name) {
        renameTitles.push_back(name.windowTitle());
        name.DlgButtons()->Buttons[dbkCancel]->Click();
      });
      QTest::mouseDClick(form.PaintBx, Qt::LeftButton, Qt::NoModifier, center({edit, 1}));
      EXPECT_EQ(model.Current(), (TMenuPath{edit, 1}));
      EXPECT_EQ(model.Item({edit, 1})->Caption, redoCaption);
      EXPECT_EQ(renameTitles, (std::vector<QString>(3, QStringLiteral("Rename Menu Item"))));

      // Undo dragged below the middle of the third item lands after it.
      const int32_t third = model.Item({edit, 2})->Tag;
      DragInMenuPicture(form, center({edit, 0}), center({edit, 2}) + QPoint(0, 2));
      EXPECT_EQ(model.Item({edit, 0})->Tag, kRedo);
      EXPECT_EQ(model.Item({edit, 1})->Tag, third);
      EXPECT_EQ(model.Item({edit, 2})->Tag, kUndo);
      EXPECT_TRUE(model.Modified());

      // ">>" deletes the current item; the one after it becomes current.
      QTest::mouseClick(form.PaintBx, Qt::LeftButton, Qt::NoModifier, center({edit, 1}));
      const size_t count = model.Item({edit})->Items.size();
      ASSERT_TRUE(form.DelBtn->isEnabled());
      QTest::mouseClick(form.DelBtn, Qt::LeftButton);
      EXPECT_EQ(model.Item({edit})->Items.size(), count - 1);
      EXPECT_EQ(model.Item({edit, 1})->Tag, kUndo);
      EXPECT_EQ(model.Current(), (TMenuPath{edit, 1}));

      // Redo dragged out of the picture and let go after Esc stays; without Esc it goes.
      const QPoint redo = center({edit, 0});
      MenuPictureMouse(form, QEvent::MouseButtonPress, redo, Qt::LeftButton, Qt::LeftButton);
      MenuPictureMouse(form, QEvent::MouseMove, QPoint(-30, redo.y()), Qt::NoButton, Qt::LeftButton);
      QTest::keyClick(form.PaintBx, Qt::Key_Escape);
      MenuPictureMouse(form, QEvent::MouseButtonRelease, QPoint(-30, redo.y()), Qt::LeftButton, Qt::NoButton);
      EXPECT_EQ(model.Item({edit})->Items.size(), count - 1) << "Esc ended the drag";
      EXPECT_TRUE(form.isVisible()) << "Esc went to the drag, not to the dialog";
      DragInMenuPicture(form, redo, QPoint(-30, redo.y()));
      EXPECT_EQ(model.Item({edit})->Items.size(), count - 2);
      EXPECT_EQ(model.Item({edit, 0})->Tag, kUndo);

      // The keys: Down, then End and Home within the submenu.
      form.PaintBx->setFocus();
      QTest::keyClick(form.PaintBx, Qt::Key_Home);
      EXPECT_EQ(model.Current(), (TMenuPath{edit, 0}));
      QTest::keyClick(form.PaintBx, Qt::Key_Down);
      EXPECT_EQ(model.Current(), (TMenuPath{edit, 1}));
      QTest::keyClick(form.PaintBx, Qt::Key_End);
      EXPECT_EQ(model.Current(), (TMenuPath{edit, count - 3}));

      // A press on an item cut off at the picture's right edge scrolls it into view: the item is
      // no longer under the pointer, and moving on to another item and letting go moves nothing.
      const size_t last = model.Menu().size() - 1;
      ASSERT_GE(model.Item({last})->Items.size(), 3u);
      const QRect cut = form.PaintBx->ItemRect({last, 0});
      const int viewport = form.ScrlBx->viewport()->width();
      ASSERT_GT(cut.right(), viewport) << "the picture is wider than its box";
      form.ScrlBx->horizontalScrollBar()->setValue(cut.right() - viewport - 5);
      QApplication::processEvents();
      const int32_t lastFirst = model.Item({last, 0})->Tag;
      DragInMenuPicture(form, QPoint(cut.left() + 5, cut.center().y()), center({last, 2}) + QPoint(0, 2));
      EXPECT_EQ(model.Current(), (TMenuPath{last, 0}));
      EXPECT_EQ(model.Item({last, 0})->Tag, lastFirst) << "no drag started";

      // The hot-key box takes the key texts away and brings them back; the edits stay.
      ASSERT_TRUE(form.ShowHotKeyChkBx->isChecked());
      QTest::mouseClick(form.ShowHotKeyChkBx, Qt::LeftButton);
      EXPECT_FALSE(model.ShowHotKeys());
      EXPECT_EQ(keyText({edit, 0}), "");
      QTest::mouseClick(form.ShowHotKeyChkBx, Qt::LeftButton);
      EXPECT_EQ(keyText({edit, 0}), undoKey);
      EXPECT_EQ(model.Item({edit, 0})->Caption.substr(0, 10), "Take &back");
    }();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  Options().Internal.ShowHotKeys = true;
  CommandDispatcher().ExecuteCommand(kMenusCommand);
  ASSERT_TRUE(shown);
  QMenu* editMenu = TopMenu(QStringLiteral("Edit"));
  ASSERT_NE(editMenu, nullptr);
  EXPECT_NE(MenuActionOf(*editMenu, kUndo), nullptr);
  EXPECT_EQ(MenuActionOf(*editMenu, kRedo), nullptr) << "dragged out of the menu";
  // Undo's menu item names what it would undo; the stored menu keeps the new caption.
  const std::vector<uint8_t>& stored = Options().Internal.MainMenu;
  const std::string caption = "Take &back";
  EXPECT_NE(std::search(stored.begin(), stored.end(), caption.begin(), caption.end()), stored.end());
  Options().Internal.MainMenu = keptMenu;
  Options().Internal.ShowHotKeys = keptShowKeys;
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
      const size_t edit = EditorTopMenu(model, "&Edit");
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
  QAction* item = MainMenuItem(kMenusCommand);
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


// ---- Customize Toolbars

// The row of the command in the dialog's list, -1 when it is not listed.
static int ListRowOf(const QListWidget& list, int32_t command) {
  for (int row = 0; row < list.count(); ++row)
    if (list.item(row)->data(Qt::UserRole).toInt() == command) return row;
  return -1;
}

// A Tools command that no toolbar holds at first.
constexpr int32_t kHotKeysButton = kHotKeysCommand;

// Puts Hot Keys... first on the dialog's selected toolbar with ">>".
static void AddHotKeysFirst(TCustomizeToolbarForm& form) {
  form.CmdCatCmbBx->setCurrentIndex(6);  // Tools
  const int row = ListRowOf(*form.AvailCmdLstBx, kHotKeysButton);
  ASSERT_GT(row, 0);
  form.AvailCmdLstBx->setCurrentRow(row);
  form.PanelCmdLstBx->setCurrentRow(0);
  ASSERT_TRUE(form.AddCmdBtn->isEnabled());
  QTest::mouseClick(form.AddCmdBtn, Qt::LeftButton);
  ASSERT_EQ(ListRowOf(*form.PanelCmdLstBx, kHotKeysButton), 0);
  EXPECT_EQ(form.PanelCmdLstBx->currentRow(), 0);
  EXPECT_EQ(ListRowOf(*form.AvailCmdLstBx, kHotKeysButton), -1);
}

// Customize Toolbars: the arrows move the selected button of the Standard toolbar, "&Restore
// Default" brings the built-in toolbars back at once, and "Double &Ctrl switches toolbars" cleared
// with OK lets two Ctrl presses leave the toolbars as they are.
TEST_F(CustomisationProgramTest, CustomizeToolbarsArrowsRestoreDefaultAndTheDoubleCtrlBox) {
  constexpr int32_t kCustomizeToolbars = 6220, kOpen = 120, kNew = 100;
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  ASSERT_TRUE(Toolbars().Settings.DblCtrl);
  // Ctrl pressed and released twice in the document window, as the desktop reports it: each event
  // carries the modifiers from before it (Qt then reports Ctrl with the press, none with the release).
  const auto ctrlTwice = [] {
    QWidget& surface = DocFormWidgetOf(ActiveDocument())->Surface();
    surface.setFocus();
    for (int i = 0; i < 2; ++i) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
      QApplication::sendEvent(&surface, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
      QApplication::sendEvent(&surface, &release);
    }
    QApplication::processEvents();
  };
  const bool alternative = Toolbars().AlternativeShown;
  ctrlTwice();
  ASSERT_NE(Toolbars().AlternativeShown, alternative) << "with the box ticked two Ctrl presses switch the toolbars";
  ctrlTwice();
  ASSERT_EQ(Toolbars().AlternativeShown, alternative);
  bool shown = false;
  WhenModal<TCustomizeToolbarForm>([&](TCustomizeToolbarForm& form) {
    shown = true;
    [&] {
      ASSERT_EQ(form.PanelCmbBx->currentText(), QStringLiteral("Standard"));
      ASSERT_EQ(ListRowOf(*form.PanelCmdLstBx, kNew), 0);
      ASSERT_EQ(ListRowOf(*form.PanelCmdLstBx, kOpen), 1);
      form.PanelCmdLstBx->setCurrentRow(1);
      EXPECT_TRUE(form.UpBtn->isEnabled());
      QTest::mouseClick(form.UpBtn, Qt::LeftButton);
      EXPECT_EQ(ListRowOf(*form.PanelCmdLstBx, kOpen), 0);
      EXPECT_EQ(form.PanelCmdLstBx->currentRow(), 0) << "the moved button stays selected";
      EXPECT_FALSE(form.UpBtn->isEnabled()) << "the first cannot move up";
      QTest::mouseClick(form.DownBtn, Qt::LeftButton);
      QTest::mouseClick(form.DownBtn, Qt::LeftButton);
      EXPECT_EQ(ListRowOf(*form.PanelCmdLstBx, kOpen), 2);
      QTest::mouseClick(form.ApplyBtn, Qt::LeftButton);
      QApplication::processEvents();
      const QWidget* open = Toolbars().FindControl(kOpen);
      const QWidget* fresh = Toolbars().FindControl(kNew);
      ASSERT_NE(open, nullptr);
      ASSERT_NE(fresh, nullptr);
      EXPECT_GT(open->x(), fresh->x()) << "applied: Open stands after New and Save";
      QTest::mouseClick(form.ResetBtn, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(ListRowOf(*form.PanelCmdLstBx, kOpen), 1) << "the built-in order";
      EXPECT_EQ(Toolbars().Settings.Toolbars[0].Commands[1], kOpen) << "restored at once";
      ASSERT_TRUE(form.DoubleCtrlChkBx->isChecked());
      form.DoubleCtrlChkBx->click();
    }();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(kCustomizeToolbars);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(Toolbars().Settings.DblCtrl);
  ctrlTwice();
  EXPECT_EQ(Toolbars().AlternativeShown, alternative) << "two Ctrl presses switch nothing now";
  Toolbars().Settings.DblCtrl = true;
}

// View > Toolbars > Customize Toolbars...: a button added and applied shows on the real toolbar at
// once, and Cancel takes it away again. Added with OK (and the hot keys taken out of the hints) it
// stays, also after a restart.
TEST_F(CustomisationProgramTest, CustomizeToolbarsAppliesThenCancelsAndOkLastsAcrossARestart) {
  constexpr int32_t kCustomizeToolbars = 6220, kPreviousObject = 4225;
  RestartWithSettings();
  MainForm().show();
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  ASSERT_EQ(Toolbars().FindControl(kHotKeysButton), nullptr);
  QMenu* view = TopMenu(QStringLiteral("View"));
  ASSERT_NE(view, nullptr);
  QAction* item = MenuActionOf(*view, kCustomizeToolbars);
  ASSERT_NE(item, nullptr) << "View > Toolbars > Customize Toolbars...";
  ASSERT_TRUE(item->isEnabled());

  bool shown = false;
  WhenModal<TCustomizeToolbarForm>([&](TCustomizeToolbarForm& form) {
    shown = true;
    [&] {
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Toolbars"));
      EXPECT_EQ(form.PanelCmbBx->currentText(), QStringLiteral("Standard"));
      EXPECT_EQ(form.CmdSetPgCtrl->currentIndex(), 0);
      EXPECT_TRUE(Toolbars().Customizing);
      AddHotKeysFirst(form);
      EXPECT_EQ(Toolbars().FindControl(kHotKeysButton), nullptr) << "the toolbars change on Apply";
      QTest::mouseClick(form.ApplyBtn, Qt::LeftButton);
      QApplication::processEvents();
      QWidget* button = Toolbars().FindControl(kHotKeysButton);
      ASSERT_NE(button, nullptr) << "applied";
      EXPECT_TRUE(button->isVisible());
      EXPECT_EQ(ListRowOf(*form.PanelCmdLstBx, kHotKeysButton), 0) << "the lists show the applied toolbar";
      KeepPicture(form, "toolbars-dialog.png");
      KeepPicture(MainForm(), "toolbars-applied.png");
    }();
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  item->trigger();
  ASSERT_TRUE(shown);
  QApplication::processEvents();
  EXPECT_EQ(Toolbars().FindControl(kHotKeysButton), nullptr) << "Cancel after Apply";
  EXPECT_FALSE(Toolbars().Customizing);

  // With OK, and without keys in the hints.
  TDocFormWidget* window = DocFormWidgetOf(ActiveDocument());
  QToolButton* previous = nullptr;
  for (QToolButton* found : window->findChildren<QToolButton*>())
    if (found->property("Command").toInt() == kPreviousObject) previous = found;
  ASSERT_NE(previous, nullptr);
  ASSERT_TRUE(previous->toolTip().contains(QStringLiteral("(Ctrl+PgUp)")));
  shown = false;
  WhenModal<TCustomizeToolbarForm>([&](TCustomizeToolbarForm& form) {
    shown = true;
    AddHotKeysFirst(form);
    ASSERT_TRUE(form.ShowHotKeyChkBx->isChecked());
    form.ShowHotKeyChkBx->click();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  item->trigger();
  ASSERT_TRUE(shown);
  QApplication::processEvents();
  EXPECT_NE(Toolbars().FindControl(kHotKeysButton), nullptr);
  EXPECT_FALSE(Toolbars().Settings.ShowHotKeys);
  EXPECT_FALSE(previous->toolTip().contains(QStringLiteral("Ctrl+"))) << previous->toolTip().toStdString();
  EXPECT_TRUE(previous->toolTip().contains(QStringLiteral("Previous"))) << previous->toolTip().toStdString();

  SetMessagePresenter(nullptr);
  Shutdown();
  ASSERT_TRUE(Startup({}));
  SetMessagePresenter(&presenter);
  MainForm().show();
  QApplication::processEvents();
  EXPECT_NE(Toolbars().FindControl(kHotKeysButton), nullptr) << "after a restart";
  EXPECT_EQ(Toolbars().Settings.Toolbars[0].Commands.front(), kHotKeysButton);
  EXPECT_FALSE(Toolbars().Settings.ShowHotKeys);
}

// The toolbars' context menu opens the dialog on the Standard toolbar; the customise button of
// the Extended toolbar's overflow pop-up opens it on the Extended toolbar, where removing every
// command and OK hides that toolbar.
TEST_F(CustomisationProgramTest, CustomizeToolbarsFromTheContextMenuAndFromAnOverflowPopup) {
  constexpr int32_t kCustomizeToolbars = 6220;
  MainForm().resize(520, 600);
  QApplication::processEvents();
  TToolbarRowWidget* row = Toolbars().Row(0, 0);
  ASSERT_NE(row, nullptr);
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4), row->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(row, &rightClick);
  QApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the toolbars' context menu";
  QAction* customize = MenuActionOf(*menu, kCustomizeToolbars);
  ASSERT_NE(customize, nullptr);
  ASSERT_TRUE(customize->isEnabled());
  int toolbar = -1;
  WhenModal<TCustomizeToolbarForm>([&](TCustomizeToolbarForm& form) {
    toolbar = form.PanelCmbBx->currentIndex();
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(customize).center());
  for (int i = 0; i < 200 && toolbar < 0; ++i) QTest::qWait(20);
  EXPECT_EQ(toolbar, 0);

  // The Extended toolbar does not fit: its pop-up's customise button.
  ASSERT_GT(Toolbars().RowCount(2), 1);
  TToolbarEndPanel* more = nullptr;
  for (QObject* child : Toolbars().Row(2, 0)->children())
    if (auto* panel = qobject_cast<TToolbarEndPanel*>(child); panel && panel->Button) more = panel;
  ASSERT_NE(more, nullptr);
  more->Button->click();
  TAdditionalCommandsForm* popup = Toolbars().Popup(2);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->isVisible());
  toolbar = -1;
  size_t emptied = 1;
  WhenModal<TCustomizeToolbarForm>([&](TCustomizeToolbarForm& form) {
    toolbar = form.PanelCmbBx->currentIndex();
    for (int i = 0; i < 100 && form.RmvCmdBtn->isEnabled(); ++i) QTest::mouseClick(form.RmvCmdBtn, Qt::LeftButton);
    emptied = form.PanelCmdLstBx->count();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  QTest::mouseClick(&popup->CustomizeButton(), Qt::LeftButton);
  for (int i = 0; i < 200 && toolbar < 0; ++i) QTest::qWait(20);
  EXPECT_EQ(toolbar, 2);
  EXPECT_EQ(emptied, 0u);
  EXPECT_EQ(Toolbars().ShownToolbars(), (std::set<int>{0, 1})) << "an empty toolbar is hidden";
  EXPECT_EQ(Toolbars().CustomizeToolbarIndex, 2);
}

// The Toolbars dialog's lists show the highlight and font colour commands with the colour bar of
// their toolbar buttons: the last colour chosen, and no bar while no highlight colour is set.
TEST_F(CustomisationProgramTest, CustomizeToolbarsListsShowTheColourBarsOfTheColourCommands) {
  constexpr int32_t kCustomizeToolbars = 6220, kHighlight = 704, kFontColor = 705;
  const TOptions kept = Options();
  Options().Internal.FontCol = 0x00C000;                                  // green
  Options().Internal.HiliteCol = static_cast<int32_t>(0x80000000u);       // none
  bool shown = false;
  WhenModal<TCustomizeToolbarForm>([&](TCustomizeToolbarForm& form) {
    shown = true;
    [&] {
      form.PanelCmbBx->setCurrentIndex(1);  // Formatting
      QApplication::processEvents();
      const int fontRow = ListRowOf(*form.PanelCmdLstBx, kFontColor);
      const int highlightRow = ListRowOf(*form.PanelCmdLstBx, kHighlight);
      ASSERT_GE(fontRow, 0);
      ASSERT_GE(highlightRow, 0);
      form.PanelCmdLstBx->setCurrentRow(-1);
      form.PanelCmdLstBx->scrollToItem(form.PanelCmdLstBx->item(fontRow), QAbstractItemView::PositionAtCenter);
      QApplication::processEvents();
      const QImage rows = form.PanelCmdLstBx->viewport()->grab().toImage();
      // The picture box is 23 x 22 pixels at (2, 1) of a row; the bar lies at 2/3 of its height.
      const auto barPixel = [&](int row) {
        const QRect item = form.PanelCmdLstBx->visualItemRect(form.PanelCmdLstBx->item(row));
        return rows.pixelColor(item.left() + 2 + 11, item.top() + 1 + 2 * 22 / 3 + 2);
      };
      EXPECT_EQ(barPixel(fontRow), QColor(0, 0xC0, 0)) << "the font colour's bar in the last font colour";
      const QColor under = barPixel(highlightRow);
      EXPECT_NE(under, QColor(0, 0xC0, 0));
      // Without a highlight colour the picture's own pixels show there, as in the button.
      Options().Internal.HiliteCol = 0x0000FF;  // red
      form.PanelCmdLstBx->viewport()->repaint();
      const QImage redRows = form.PanelCmdLstBx->viewport()->grab().toImage();
      const QRect item = form.PanelCmdLstBx->visualItemRect(form.PanelCmdLstBx->item(highlightRow));
      EXPECT_EQ(redRows.pixelColor(item.left() + 2 + 11, item.top() + 1 + 2 * 22 / 3 + 2), QColor(0xFF, 0, 0));
      EXPECT_NE(under, QColor(0xFF, 0, 0)) << "no bar while the highlight colour is none";
    }();
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  CommandDispatcher().ExecuteCommand(kCustomizeToolbars);
  EXPECT_TRUE(shown);
  Options() = kept;
}

}  // namespace customisationprogramtest
