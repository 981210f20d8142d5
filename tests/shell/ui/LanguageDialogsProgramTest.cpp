// The language chooser and the font scaling dialog in the running program: Format ▸ Language
// puts the chosen language on the selection, Shift+Alt+S scales its font sizes (100 % changes
// nothing), and a spellcheck run's question for a language is the same chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/LangManager.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ChooseLangForm.h"
#include "dialogs/ui/ScaleFontForm.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "editing/TextQueries.h"
#include "language/ui/ThesaurusDialog.h"
#include "document/Par.h"
#include "editing/UndoHistory.h"
#include "language/SpellcheckDialog.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MenuGrid.h"
#include "shell/ui/Startup.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

using namespace programtest;

namespace {

constexpr int32_t kFrench = 1036;

class LanguageDialogsProgramTest : public TProgramTest {
protected:
  TCharFormat AttrsAt(int32_t par, int32_t ch) {
    TCharFormat attrs{};
    GetCharAttrsAt(ActiveDocument(), TDocPos{par, ch, 0, 0}, attrs);
    return attrs;
  }
  // Selects the first word of the census document.
  void SelectFirstWord() {
    ASSERT_NE(OpenCopyWithCtrlO(CensusDocument()), nullptr);
    PressInDocument(Qt::Key_Home, Qt::ControlModifier);
    PressInDocument(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(ActiveDocument().Edit.HasSelection());
  }
  // Format > Language from the menu bar; waits until the watch that answers the chooser counted it.
  static void RunFormatLanguage(const int& shown) {
    MainForm().UpdateCommandStates();
    QAction* language = MainForm().FindMenuAction(12440);
    ASSERT_NE(language, nullptr);
    language->trigger();
    for (int i = 0; i < 200 && shown == 0; ++i) QTest::qWait(20);
  }
  static void ChooseLine(TChooseLangForm& form, uint32_t language) {
    for (int row = 0; row < form.LangLstBx->count(); ++row)
      if (form.LangLstBx->item(row)->data(Qt::UserRole).toUInt() == language) {
        form.LangLstBx->setCurrentRow(row);
        return;
      }
    ADD_FAILURE() << "no line for " << language;
  }
};

TEST_F(LanguageDialogsProgramTest, FormatLanguagePutsTheChoiceOnTheSelectionAndFirstAmongTheRecentOnes) {
  SelectFirstWord();
  const int32_t before = AttrsAt(0, 0)[csLanguage];
  ASSERT_NE(before, kFrench);
  int shown = 0;
  TOnNextModal<TChooseLangForm> choose([&](TChooseLangForm& form) {
    ++shown;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Language"));
    EXPECT_EQ(form.HelpTopic(), 16000);
    EXPECT_EQ(form.Chosen(), before) << "the selection's language is chosen at first";
    ChooseLine(form, kFrench);
    form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/choose-language-program.png"));
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  RunFormatLanguage(shown);
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(AttrsAt(0, 0)[csLanguage], kFrench);
  ASSERT_FALSE(LangManager().History.empty());
  EXPECT_EQ(LangManager().History.front(), static_cast<uint32_t>(kFrench));
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(AttrsAt(0, 0)[csLanguage], before);
}

// A right click on the status bar's language panel offers the recent languages; the one chosen
// goes on the selection, in one step that Ctrl+Z takes back.
TEST_F(LanguageDialogsProgramTest, TheLanguagePanelsMenuPutsARecentLanguageOnTheSelection) {
  SelectFirstWord();
  const int32_t before = AttrsAt(0, 0)[csLanguage];
  ASSERT_NE(before, kFrench);
  LangManager().AddToHistory(kFrench);
  MainForm().UpdateCommandStates();
  auto* panel = MainForm().findChild<QLabel*>(QStringLiteral("StatusPanel5"));
  ASSERT_TRUE(panel && panel->isVisible()) << "the language panel is not shown";
  const QPoint at = panel->rect().center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, panel->mapToGlobal(at));
  QApplication::sendEvent(panel, &click);
  QApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no menu opened";
  EXPECT_EQ(menu->objectName(), QStringLiteral("StatusBarLanguageMenu"));
  // The languages stand in a grid, as the toolbar's language menu shows them.
  const TMenuGrid* grid = MenuGridOf(*menu);
  ASSERT_NE(grid, nullptr);
  QAction* french = nullptr;
  for (int i = 0; i < grid->ItemCount(); ++i)
    if (grid->Item(i)->data().toInt() == -kFrench) french = grid->Item(i);
  ASSERT_NE(french, nullptr) << "French is not offered";
  menu->hide();
  french->trigger();
  QApplication::processEvents();
  EXPECT_EQ(AttrsAt(0, 0)[csLanguage], kFrench);
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(AttrsAt(0, 0)[csLanguage], before);
}

TEST_F(LanguageDialogsProgramTest, ShiftAltSScalesTheSelectionAndAHundredPercentChangesNothing) {
  SelectFirstWord();
  const int32_t size = AttrsAt(0, 0)[csSize];
  ASSERT_GT(size, 0);
  const uint32_t serial = GetLastOperationSerial(ActiveDocument());
  struct TCase {
    const char* Typed;
    int32_t Expected;
  };
  for (const TCase& c : {TCase{"100", size}, TCase{"1001", size}, TCase{"200", size * 2}}) {
    int shown = 0;
    TOnNextModal<TScaleFontForm> scale([&](TScaleFontForm& form) {
      ++shown;
      EXPECT_EQ(form.windowTitle(), QStringLiteral("Proportional Font Scaling"));
      form.PercentageUpDnEdt->selectAll();
      QTest::keyClicks(form.PercentageUpDnEdt, QString::fromUtf8(c.Typed));
      form.DlgButtons()->Buttons[dbkOK]->Click();
      QApplication::processEvents();
      if (form.isVisible()) {
        // Refused: the dialog stays open with the range message given.
        EXPECT_EQ(presenter.Shown.back().Text, "The number must be between 1% and 1000%.");
        form.DlgButtons()->Buttons[dbkCancel]->Click();
      }
    });
    PressInDocument(Qt::Key_S, Qt::ShiftModifier | Qt::AltModifier);
    for (int i = 0; i < 200 && shown == 0; ++i) QTest::qWait(20);
    ASSERT_EQ(shown, 1) << c.Typed;
    EXPECT_EQ(AttrsAt(0, 0)[csSize], c.Expected) << c.Typed;
    if (c.Expected == size) {
      EXPECT_EQ(GetLastOperationSerial(ActiveDocument()), serial) << c.Typed << ": nothing recorded";
    }
  }
  EXPECT_EQ(Options().Internal.LastFntScaleFactor, 200);
}

TEST_F(LanguageDialogsProgramTest, ASpellcheckRunAsksForALanguageWithTheSameChooser) {
  int shown = 0;
  TOnNextModal<TChooseLangForm> choose([&](TChooseLangForm& form) {
    ++shown;
    EXPECT_EQ(form.HelpTopic(), 16000);
    ChooseLine(form, kFrench);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  int32_t language = 1033;
  EXPECT_TRUE(LanguageChooser().ChooseLanguage("Language", 16000, language));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(language, kFrench);
}

}  // namespace

namespace {

// The text of the status bar's language panel once the program has brought it up to date.
std::string LanguagePanelText() {
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  QTest::qWait(20);
  auto* panel = MainForm().findChild<QLabel*>(QStringLiteral("StatusPanel5"));
  return panel ? panel->text().toStdString() : std::string("(no language panel)");
}

}  // namespace

// The status bar names the language of the text at the caret after each step: the language
// chosen, and the one before it again after Ctrl+Z takes the choice back (and Ctrl+Y brings it).
TEST_F(LanguageDialogsProgramTest, TheStatusBarFollowsTheLanguageThroughUndoAndRedo) {
  ASSERT_NE(OpenCopyWithCtrlO(CensusDocument()), nullptr);
  PressInDocument(Qt::Key_Home, Qt::ControlModifier);
  PressInDocument(Qt::Key_Down, Qt::ShiftModifier);
  const std::string before = LanguagePanelText();
  ASSERT_EQ(before.find("French"), std::string::npos) << before;
  ASSERT_FALSE(before.empty());
  int shown = 0;
  TOnNextModal<TChooseLangForm> choose([&](TChooseLangForm& form) {
    ++shown;
    ChooseLine(form, kFrench);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  RunFormatLanguage(shown);
  ASSERT_EQ(shown, 1);
  const std::string french = LanguagePanelText();
  EXPECT_NE(french.find("French"), std::string::npos) << french;
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(LanguagePanelText(), before) << "after Undo";
  PressInDocument(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(LanguagePanelText(), french) << "after Redo";
}

// In English text, with the English thesaurus of the system installed, Tools shows Thesaurus
// (Shift+F7) enabled; chosen there, its window looks the word at the caret up, and the synonym
// chosen replaces the word.
TEST_F(LanguageDialogsProgramTest, ToolsThesaurusLooksTheWordAtTheCaretUpInEnglishText) {
  if (!std::filesystem::exists("/usr/share/mythes/th_en_US_v2.idx"))
    GTEST_SKIP() << "the English thesaurus (Debian package mythes-en-us) is not installed";
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  TypeInDocument("A happy day");
  TDoc& doc = ActiveDocument();
  ASSERT_EQ(doc.Edit.Caret.Char, 11);
  for (int i = 0; i < 6; ++i) PressInDocument(Qt::Key_Left, Qt::NoModifier);  // into "happy"
  MainForm().UpdateCommandStates();
  QAction* thesaurus = MainForm().FindMenuAction(880);
  ASSERT_NE(thesaurus, nullptr) << "no Thesaurus item in the menus";
  EXPECT_TRUE(thesaurus->isVisible()) << "the language at the caret: " << GetLanguageAt(doc, 0, 4);
  ASSERT_TRUE(thesaurus->isEnabled());
  int shown = 0;
  TOnNextModal<TThesaurusDialog> choose([&](TThesaurusDialog& dialog) {
    ++shown;
    EXPECT_EQ(dialog.WordEdit->text(), QStringLiteral("happy"));
    EXPECT_GT(dialog.Meanings->count(), 0) << "the word's meanings are listed";
    KeepPicture(dialog, "thesaurus-program.png");
    dialog.ReplaceEdit->setText(QStringLiteral("glad"));
    dialog.ReplaceButton->click();
  });
  thesaurus->trigger();
  for (int i = 0; i < 200 && shown == 0; ++i) QTest::qWait(20);
  ASSERT_EQ(shown, 1);
  QApplication::processEvents();
  const TDocRange all{TDocPos{0, 0, 0, 0}, TDocPos{0, doc.ParAt(0)->CharCount() - 1, 0, 0}};
  EXPECT_EQ(QString::fromStdU16String(GetRangeTextW(doc, all, false)).toStdString(), "A glad day");
}
