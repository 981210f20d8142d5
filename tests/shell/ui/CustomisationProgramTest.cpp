// Making the program one's own in the real main window: Tools > Hot Keys... gives a command a key
// that works at once and after a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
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
#include "shell/ui/HotKeysForm.h"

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

}  // namespace customisationprogramtest
