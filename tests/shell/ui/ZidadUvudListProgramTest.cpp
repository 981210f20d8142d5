// The Zidad Uvud word list in the real program: Tools > Zidad Uvud shows the words typed before
// with the options above them, OK keeps an edit (also across a restart), Cancel puts the options
// back; Add to Zidad Uvud (on a key of the user's) puts the selected text into the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/ui/StringListEditForm.h"
#include "language/ui/ZidadUvudOptionsPanel.h"
#include "shell/CommandDispatcher.h"
#include "shell/HotKeyManager.h"
#include "shell/commands/ToolCommands.h"
#include "shell/documents/DocDispatcher.h"
#include "support/RecordingBrowser.h"
#include "window/ui/DocFormWidget.h"

namespace {

class ZidadUvudListProgramTest : public programtest::TProgramTest {
protected:
  // The options these tests switch are the process's: the next test finds them as they were.
  void SetUp() override {
    FOptionsBefore = std::make_unique<TOptions>(Options());
    programtest::TProgramTest::SetUp();
  }
  void TearDown() override {
    programtest::TProgramTest::TearDown();
    Options() = *FOptionsBefore;
  }
  // The English spellchecker with its word cache read (it loads beside the program).
  static TSpellchecker& English() {
    TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(1033, true);
    EXPECT_NE(spellchecker, nullptr);
    spellchecker->WaitForZidadUvudLoad();
    return *spellchecker;
  }
  static bool InList(const char* text) {
    const TWordList& words = English().ZidadUvudWords;
    return std::any_of(words.Items.begin(), words.Items.end(), [&](const TWordList::TItem& item) { return item.Text == text; });
  }
  static std::vector<std::string> Shown(const QListWidget& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
    return items;
  }
  static bool Contains(const std::vector<std::string>& items, const char* text) {
    return std::find(items.begin(), items.end(), text) != items.end();
  }
  // Tools > Zidad Uvud with the dialog handled by act (which closes it); false when no dialog came.
  bool RunListDialog(const std::function<void(TStringListEditForm&, TZidadUvudOptionsPanel&)>& act) {
    QAction* item = MainForm().FindMenuAction(863);
    EXPECT_NE(item, nullptr);
    if (!item) return false;
    MainForm().UpdateCommandStates();
    EXPECT_TRUE(item->isEnabled());
    bool shown = false;
    programtest::TOnNextModal<TStringListEditForm> watch([&](TStringListEditForm& form) {
      shown = true;
      if (auto* panel = form.findChild<TZidadUvudOptionsPanel*>()) {
        act(form, *panel);
      } else {
        ADD_FAILURE() << "the options are not above the list";
      }
      if (form.isVisible()) form.reject();
    });
    item->trigger();
    QApplication::processEvents();
    return shown;
  }
  // A click on the box itself (the widget reaches across the dialog, beyond its text).
  static void Click(QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    QApplication::processEvents();
  }
  static QPushButton* DialogButton(TStringListEditForm& form, QDialogButtonBox::StandardButton which) {
    auto* box = form.findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
  }

private:
  std::unique_ptr<TOptions> FOptionsBefore;
};

TEST_F(ZidadUvudListProgramTest, TheToolsMenuShowsTheTypedWordsAndOkKeepsAnEditAcrossARestart) {
  RestartWithSettings();
  Options().Edit.ZidadUvud_SuggAddedLength = 2;
  TypeInDocument("in");
  English();
  TypeInDocument("comprehensible words ");

  bool listed = false;
  ASSERT_TRUE(RunListDialog([&](TStringListEditForm& form, TZidadUvudOptionsPanel& panel) {
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Zidad Uvud - "))) << form.windowTitle().toStdString();
    EXPECT_EQ(form.MainLabel->text(), QStringLiteral("Typed &words and phrases:"));
    EXPECT_EQ(form.HelpTopic(), 20010);
    EXPECT_EQ(form.EntryEdit->maxLength(), 63);
    listed = Contains(Shown(*form.ItemList), "incomprehensible");
    EXPECT_TRUE(panel.EnableBox->isChecked());
    EXPECT_TRUE(panel.CollectBox->isEnabled());
    EXPECT_EQ(panel.LengthEdit->value(), 2);

    form.EntryEdit->setFocus();
    QTest::keyClicks(form.EntryEdit, QStringLiteral("quintessential"));
    EXPECT_TRUE(form.AddButton->isEnabled());
    QTest::mouseClick(form.AddButton, Qt::LeftButton);
    panel.LengthEdit->setFocus();
    panel.LengthEdit->selectAll();
    QTest::keyClicks(panel.LengthEdit, QStringLiteral("4"));
    QApplication::processEvents();
    KeepPicture(form, "zidad-uvud-word-list.png");
    QPushButton* ok = DialogButton(form, QDialogButtonBox::Ok);
    EXPECT_NE(ok, nullptr);
    if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
  }));
  EXPECT_TRUE(listed) << "the typed word is in the list";
  EXPECT_TRUE(InList("quintessential"));
  EXPECT_TRUE(InList("incomprehensible"));
  EXPECT_EQ(Options().Edit.ZidadUvud_SuggAddedLength, 4);

  // The next run has the word and the option from what this one wrote.
  DocDispatcherInstance()->ActiveDoc()->SetModified(false);
  RestartWithSettings();
  EXPECT_TRUE(InList("quintessential"));
  EXPECT_EQ(Options().Edit.ZidadUvud_SuggAddedLength, 4);
}

TEST_F(ZidadUvudListProgramTest, CancelLeavesTheListAndPutsTheOptionsBack) {
  Options().Edit.ZidadUvud = true;
  Options().Edit.ZidadUvud_SuggAddedLength = 2;
  TypeInDocument("in");
  English().ZidadUvudCollectsWords = true;
  TypeInDocument("comprehensible ");
  ASSERT_TRUE(InList("incomprehensible"));

  ASSERT_TRUE(RunListDialog([&](TStringListEditForm& form, TZidadUvudOptionsPanel& panel) {
    // Collecting and the length follow the Enable box at once.
    Click(*panel.EnableBox);
    EXPECT_FALSE(Options().Edit.ZidadUvud);
    EXPECT_FALSE(panel.CollectBox->isEnabled());
    EXPECT_FALSE(panel.ExcludeBox->isEnabled());
    EXPECT_FALSE(panel.LengthEdit->isEnabled());
    Click(*panel.EnableBox);
    EXPECT_TRUE(panel.LengthEdit->isEnabled());
    Click(*panel.CollectBox);
    EXPECT_FALSE(English().ZidadUvudCollectsWords);
    EXPECT_FALSE(panel.ExcludeBox->isEnabled());
    panel.LengthEdit->setFocus();
    panel.LengthEdit->selectAll();
    QTest::keyClicks(panel.LengthEdit, QStringLiteral("9"));
    EXPECT_EQ(Options().Edit.ZidadUvud_SuggAddedLength, 9);
    Click(*panel.EnableBox);
    EXPECT_FALSE(Options().Edit.ZidadUvud);
    // The typed word deleted from the list.
    const QList<QListWidgetItem*> found = form.ItemList->findItems(QStringLiteral("incomprehensible"), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1);
    if (!found.isEmpty()) QTest::mouseClick(form.ItemList->viewport(), Qt::LeftButton, Qt::NoModifier,
                                            form.ItemList->visualItemRect(found.front()).center());
    EXPECT_TRUE(form.DeleteButton->isEnabled());
    QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
    EXPECT_FALSE(Contains(Shown(*form.ItemList), "incomprehensible"));
    KeepPicture(form, "zidad-uvud-word-list-cancel.png");
    QPushButton* cancel = DialogButton(form, QDialogButtonBox::Cancel);
    EXPECT_NE(cancel, nullptr);
    if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
  }));
  EXPECT_TRUE(Options().Edit.ZidadUvud);
  EXPECT_TRUE(English().ZidadUvudCollectsWords);
  EXPECT_EQ(Options().Edit.ZidadUvud_SuggAddedLength, 2);
  EXPECT_TRUE(InList("incomprehensible"));
}

TEST_F(ZidadUvudListProgramTest, SwitchingOnWithoutSpellingAsYouTypeAsksAndABadNumberKeepsTheDialogOpen) {
  Options().SpellFlags2 &= ~kSpellAsYouType;
  Options().Edit.ZidadUvud = false;
  Options().Edit.ZidadUvud_SuggAddedLength = 2;
  DocumentSurface();
  testsupport::TRecordingBrowser browser;
  bool stayedOpen = false;
  ASSERT_TRUE(RunListDialog([&](TStringListEditForm& form, TZidadUvudOptionsPanel& panel) {
    EXPECT_FALSE(panel.EnableBox->isChecked());
    EXPECT_FALSE(panel.CollectBox->isEnabled());
    EXPECT_FALSE(panel.LengthEdit->isEnabled());
    // No: the box is unticked again and nothing changes.
    presenter.Click(mbkNo);
    Click(*panel.EnableBox);
    EXPECT_FALSE(panel.EnableBox->isChecked());
    EXPECT_FALSE(panel.CollectBox->isEnabled());
    EXPECT_FALSE(Options().Edit.ZidadUvud);
    EXPECT_FALSE(Options().SpellFlags2 & kSpellAsYouType);
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(presenter.Shown[0].Text,
              "The Quillora Zidad Uvud feature needs Spellcheck-As-You-Type (Tools | Options > Spellcheck) to be "
              "active.\r\rDo you want to enable Spellcheck-As-You-Type?");
    // Yes: both go on.
    presenter.Click(mbkYes);
    Click(*panel.EnableBox);
    EXPECT_TRUE(panel.EnableBox->isChecked());
    EXPECT_TRUE(panel.LengthEdit->isEnabled());
    EXPECT_TRUE(Options().Edit.ZidadUvud);
    EXPECT_TRUE(Options().SpellFlags2 & kSpellAsYouType);

    // An emptied number field: OK says why and the dialog stays with the focus in the field.
    panel.LengthEdit->setFocus();
    panel.LengthEdit->selectAll();
    QTest::keyClick(panel.LengthEdit, Qt::Key_Delete);
    QPushButton* ok = DialogButton(form, QDialogButtonBox::Ok);
    if (!ok) return;
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    stayedOpen = form.isVisible();
    EXPECT_EQ(presenter.Shown.back().Text, "Please enter a whole number from 1 to 20.");
    EXPECT_TRUE(panel.LengthEdit->hasFocus() || panel.LengthEdit->isAncestorOf(QApplication::focusWidget()));
    // F1 opens the page of the list.
    QTest::keyClick(&form, Qt::Key_F1);
    QApplication::processEvents();
    QTest::keyClicks(panel.LengthEdit, QStringLiteral("3"));
    QTest::mouseClick(ok, Qt::LeftButton);
  }));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Options().Edit.ZidadUvud_SuggAddedLength, 3);
  EXPECT_TRUE(Options().Edit.ZidadUvud);
  ASSERT_EQ(browser.Opened.size(), 1u);
  EXPECT_EQ(browser.PageTitle().toStdString(), "Zidad Uvud - Quillora Help");
}

TEST_F(ZidadUvudListProgramTest, AddToZidadUvudPutsTheSelectedTextIntoTheList) {
  // Typing alone puts nothing in: the spellchecker does not collect here.
  English().ZidadUvudCollectsWords = false;
  TypeInDocument("Quintessential notions");
  ASSERT_FALSE(InList("quintessential"));
  // The first word selected with the keys.
  PressInDocument(Qt::Key_Home, Qt::NoModifier);
  for (int i = 0; i < 14; ++i) PressInDocument(Qt::Key_Right, Qt::ShiftModifier);
  // No menu holds the command: a person gives it a key (as Tools > Hot Keys stores it) or a
  // toolbar button. Ctrl+Shift+F8 here.
  constexpr uint32_t kCtrlShiftF8 = 0x04 | 0x01 | (uint32_t(0x77) << 8);
  ASSERT_LT(HotKeyManager().CommandOfKey(kCtrlShiftF8), 0) << "the key is free";
  HotKeyManager().AddKey(864, kCtrlShiftF8);
  struct TKeyBack {
    ~TKeyBack() { HotKeyManager().RemoveKey(864, kCtrlShiftF8); }
  } keyBack;
  MainForm().UpdateCommandStates();
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(864));
  PressInDocument(Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
  // Right in lower case, so it goes in without the capital it has at the sentence start.
  EXPECT_TRUE(InList("quintessential"));
  EXPECT_FALSE(InList("Quintessential"));
  EXPECT_TRUE(presenter.Shown.empty()) << presenter.Shown.front().Text;

  // The list shows it.
  ASSERT_TRUE(RunListDialog([&](TStringListEditForm& form, TZidadUvudOptionsPanel&) {
    EXPECT_TRUE(Contains(Shown(*form.ItemList), "quintessential"));
    form.reject();
  }));
}

}  // namespace
