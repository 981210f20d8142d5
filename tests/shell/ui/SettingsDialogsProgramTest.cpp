// The settings dialogs of the Tools menu in the real program, reached from their menu items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <filesystem>
#include <string>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/OptionalMessageTable.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/StrEditForm.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/settings/BuiltinColorSchemes.h"
#include "shell/ui/AssociateForm.h"
#include "shell/ui/OptionalMsgForm.h"
#include "shell/ui/OptionsEditorForm.h"
#include "shell/ui/OrgFavForm.h"
#include "shell/MenuUpdate.h"
#include "shell/CommandDispatcher.h"
#include "window/ui/RulerWidget.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

class SettingsDialogsProgramTest : public TProgramTest {
protected:
  // The main menu's item of the command, enabled; nullptr (and a failure) when it is missing.
  static QAction* MainMenuItem(int32_t command) {
    MainForm().UpdateCommandStates();
    for (QAction* top : MainForm().menuBar()->actions()) {
      if (!top->menu()) continue;
      emit top->menu()->aboutToShow();
      if (QAction* found = MenuActionOf(*top->menu(), command)) {
        EXPECT_TRUE(found->isEnabled()) << "command " << command << " is greyed";
        return found;
      }
    }
    ADD_FAILURE() << "no menu item runs command " << command;
    return nullptr;
  }
  // Chooses the menu item; the dialog it opens is answered by a watch armed before.
  static void Choose(int32_t command) {
    QAction* item = MainMenuItem(command);
    if (item) item->trigger();
    QApplication::processEvents();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : presenter.Shown) texts.push_back(request.Text);
    return texts;
  }
};

TEST_F(SettingsDialogsProgramTest, FileAssociationsAssociatesATypedExtensionAndDissociatesIt) {
  const fs::path mimeapps = home / ".config" / "mimeapps.list";
  const std::string rtfDefault = "application/rtf=" + std::string(kDesktopEntryName);
  presenter.Click(mbkYes);  // associate
  presenter.Click(mbkOK);
  presenter.Click(mbkYes);  // dissociate
  presenter.Click(mbkOK);
  bool shown = false;
  WhenModal<TAssociateForm>([&](TAssociateForm& form) {
    shown = true;
    EXPECT_EQ(form.LstBx->count(), 0);
    EXPECT_FALSE(form.UnAssocBtn->isEnabled());
    EXPECT_EQ(form.CmbBx->findText(QStringLiteral("ini")), -1);
    EXPECT_NE(form.CmbBx->findText(QStringLiteral("rtf")), -1);
    form.CmbBx->setEditText(QStringLiteral(".rtf"));
    form.AssocBtn->click();
    EXPECT_NE(testsupport::ReadFileBytes(mimeapps).find(rtfDefault), std::string::npos);
    ASSERT_EQ(form.LstBx->count(), 1);
    EXPECT_EQ(form.LstBx->item(0)->text(), QStringLiteral("rtf"));
    EXPECT_TRUE(form.UnAssocBtn->isEnabled());
    EXPECT_EQ(form.CmbBx->findText(QStringLiteral("rtf")), -1) << "an associated extension is no longer offered";
    EXPECT_TRUE(form.CmbBx->currentText().isEmpty());
    KeepPicture(form, "file-associations-rtf.png");
    form.LstBx->setFocus();
    form.UnAssocBtn->click();
    EXPECT_EQ(testsupport::ReadFileBytes(mimeapps).find(rtfDefault), std::string::npos);
    EXPECT_EQ(form.LstBx->count(), 0);
    form.CloseBtn->click();
  });
  Choose(650);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Are you sure that you want Quillora to be the default application for files with the \"rtf\" extension?",
                         "File association complete. Quillora is now the default application for files with \"rtf\" extension.",
                         "Are you sure that you want Quillora to dissociate itself from files with \"rtf\" extension?",
                         "Operation complete. Quillora is no longer associated with \"rtf\" files."}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SettingsDialogsProgramTest, OptionsOkInPointsShowsTheRulerInPointsAndEveryPageIsPictured) {
  ASSERT_TRUE(DocDispatcherInstance()->NewDocumentQuietly());
  QApplication::processEvents();
  Options().General.Measurements = 0;
  OptionsEditorMemory().Page = opGeneral;
  bool shown = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    shown = true;
    EXPECT_EQ(form.PageCtrl->count(), 6);
    EXPECT_EQ(form.PageCtrl->currentIndex(), opGeneral) << "the page shown last";
    EXPECT_EQ(form.MeasureCmbBx->currentText(), QStringLiteral("Centimeters"));
    EXPECT_TRUE(form.OptMsgsBtn->isEnabled());
    EXPECT_FALSE(form.AddrBooksBtn->isEnabled());
    form.MeasureCmbBx->setCurrentIndex(2);
    const char* names[] = {"general", "view", "edit", "load-save", "colors", "spellcheck"};
    for (int page = 0; page < form.PageCtrl->count(); ++page) {
      form.PageCtrl->setCurrentIndex(page);
      QApplication::processEvents();
      KeepPicture(form, (std::string("options-") + names[page] + ".png").c_str());
    }
    form.PageCtrl->setCurrentIndex(opView);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(shown);
  EXPECT_EQ(Options().General.Measurements, 2);
  EXPECT_EQ(MeasurementUnit(), 2);
  EXPECT_EQ(OptionsEditorMemory().Page, opView);
  QApplication::processEvents();
  TRulerWidget* ruler = nullptr;
  for (QWidget* child : MainForm().findChildren<QWidget*>())
    if (auto* widget = dynamic_cast<TRulerWidget*>(child); widget && widget->isVisible() && !widget->Ruler().Vertical())
      ruler = widget;
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->Ruler().Snapshot().Unit, 2) << "the ruler measures in points";
  KeepPicture(*ruler, "options-ruler-in-points.png");

  // "&More Options..." of the spellcheck panel's menu opens on the spellcheck page.
  QMenu* panelMenu = MainForm().StatusBarMenu(6);
  ASSERT_NE(panelMenu, nullptr);
  emit panelMenu->aboutToShow();
  QAction* more = MenuActionOf(*panelMenu, 831);
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->isEnabled());
  bool spelling = false;
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    spelling = true;
    EXPECT_EQ(form.PageCtrl->currentIndex(), opSpellcheck);
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  more->trigger();
  EXPECT_TRUE(spelling);
  EXPECT_EQ(Options().General.Measurements, 2);
}

TEST_F(SettingsDialogsProgramTest, OptionsCancelAfterApplyPutsTheColoursBackAndSchemeNamesAreChecked) {
  const AnsiString before = Options().Colors.Colors2;
  const std::vector<TUserColorScheme> schemes = Options().Colors.UserSchemes;
  presenter.Click(mbkOK);  // the refusal of a built-in name
  bool applied = false;
  WhenModal<TStrEditForm>([](TStrEditForm& edit) {
    EXPECT_EQ(edit.StrEdt->text(), QStringLiteral("Color Scheme 1"));
    edit.StrEdt->setText(QStringLiteral("Deep Blue"));
    edit.DlgButtons()->Buttons[dbkOK]->Click();
    // Refused: the dialog stays for another name.
    EXPECT_TRUE(edit.isVisible());
    edit.StrEdt->setText(QStringLiteral("Evening"));
    edit.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    form.PageCtrl->setCurrentIndex(opColors);
    form.SchemeCmbBx->setCurrentIndex(1);
    emit form.SchemeCmbBx->activated(1);
    EXPECT_EQ(form.SchemeCmbBx->currentText(), QStringLiteral("Deep Blue"));
    form.ItemLstBx->setCurrentRow(ceSelection);
    form.ColorCmbBx->setCurrentIndex(3);
    emit form.ColorCmbBx->activated(3);
    EXPECT_EQ(form.SchemeCmbBx->currentIndex(), -1) << "no scheme has these colours";
    form.ApplyBtn->click();
    applied = true;
    TColorScheme current;
    current.LoadFromText(Options().Colors.Colors2);
    EXPECT_EQ(current.Colors[ceAutoText], 0x00FFFF00) << "applied at once";
    QApplication::processEvents();
    KeepPicture(MainForm(), "options-colors-applied.png");
    form.SaveSchemeBtn->click();
    EXPECT_EQ(form.SchemeCmbBx->currentText(), QStringLiteral("Evening"));
    KeepPicture(form, "options-colors-saved-scheme.png");
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  ASSERT_TRUE(applied);
  EXPECT_EQ(Options().Colors.Colors2, before);
  EXPECT_EQ(Options().Colors.UserSchemes.size(), schemes.size()) << "the saved scheme went with Cancel";
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "\"Deep Blue\" is the name of a built-in color scheme of Quillora.\rYou cannot modify built-in color schemes.");
}

// The list row of an optional message in the dialog.
int OptionalMessageRow(const TOptionalMsgForm& form, uint8_t index) {
  const auto& items = form.Model().Items();
  for (size_t row = 0; row < items.size(); ++row)
    if (items[row].Index == index) return static_cast<int>(row);
  ADD_FAILURE() << "message " << int(index) << " is not listed";
  return 0;
}

TEST_F(SettingsDialogsProgramTest, OptionalMessagesStopAQuestionWhichIsThenAnsweredAsChosenAndCancelGivesItBack) {
  constexpr uint8_t kSafeCopies = 4, kSaveChanges = 6;
  Options().Internal.OptMsgs.assign(kOptionalMessageCount, 0);
  bool chosen = false;
  WhenModal<TOptionalMsgForm>([&](TOptionalMsgForm& form) {
    chosen = true;
    EXPECT_FALSE(form.AnswerCmbBx->isVisible()) << "the first message is asked";
    const int row = OptionalMessageRow(form, kSafeCopies);
    QListWidgetItem* item = form.ChkLstBx->item(row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Quillora has found Safe Copies (#). Restore documents?"));
    item->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form.ChkLstBx->currentRow(), row);
    ASSERT_TRUE(form.AnswerCmbBx->isVisible());
    ASSERT_EQ(form.AnswerCmbBx->count(), 2);
    EXPECT_EQ(form.AnswerCmbBx->itemText(0), QStringLiteral("Yes"));
    EXPECT_EQ(form.AnswerCmbBx->currentText(), QStringLiteral("Yes"));
    form.AnswerCmbBx->setCurrentIndex(1);
    emit form.AnswerCmbBx->activated(1);
    // A cut message: its tooltip is the whole text.
    const int cutRow = OptionalMessageRow(form, 5);
    EXPECT_TRUE(form.ChkLstBx->item(cutRow)->text().endsWith(QStringLiteral("...")));
    KeepPicture(form, "optional-messages.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    ASSERT_TRUE(form.OptMsgsBtn->isEnabled());
    form.OptMsgsBtn->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  Choose(640);
  ASSERT_TRUE(chosen);
  ASSERT_GT(Options().Internal.OptMsgs.size(), kSafeCopies);
  EXPECT_EQ(Options().Internal.OptMsgs[kSafeCopies], 128 + mbkNo);
  // The question is no longer shown: the chosen answer comes back at once.
  EXPECT_EQ(ShowOptionalMessage("Quillora has found Safe Copies (2). Restore documents?", mtConfirmation, kSafeCopies),
            mrNo);
  EXPECT_TRUE(presenter.Shown.empty()) << presenter.Shown.front().Text;

  // Cancel of the options dialog gives back the answers its Optional Messages changed.
  bool cancelled = false;
  WhenModal<TOptionalMsgForm>([&](TOptionalMsgForm& form) {
    form.ChkLstBx->item(OptionalMessageRow(form, kSaveChanges))->setCheckState(Qt::Unchecked);
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  WhenModal<TOptionsEditorForm>([&](TOptionsEditorForm& form) {
    form.OptMsgsBtn->click();
    EXPECT_EQ(Options().Internal.OptMsgs[kSaveChanges], 128 + mbkYes);
    cancelled = true;
    form.DlgButtons()->Buttons[dbkCancel]->Click();
  });
  Choose(640);
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(Options().Internal.OptMsgs[kSaveChanges], 0);
  EXPECT_EQ(Options().Internal.OptMsgs[kSafeCopies], 128 + mbkNo);
}

TEST_F(SettingsDialogsProgramTest, OrganizeFavoritesRemovesDeadLinksAndAddsChosenDocuments) {
  const fs::path favorites = CommandDispatcher().Environment().FavoritesFolder();
  ASSERT_FALSE(favorites.empty());
  fs::create_directories(favorites);
  const fs::path letter = home / "letter.rtf";
  testsupport::WriteFileBytes(letter, "{\\rtf1\\ansi Dear reader\\par}");
  const fs::path dead = favorites / "gone.rtf.lnk";
  fs::create_symlink(home / "gone.rtf", dead);
  struct TRemoveLinks {
    fs::path Favorites;
    ~TRemoveLinks() {
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(Favorites, ignored)) fs::remove_all(entry.path(), ignored);
    }
  } removeLinks{favorites};
  bool chosen = false;
  QString title;
  WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    chosen = true;
    title = dialog.windowTitle();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(letter.string()));
    QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
  });
  bool shown = false;
  WhenModal<TOrgFavForm>([&](TOrgFavForm& form) {
    shown = true;
    EXPECT_EQ(form.FldrEdt->text().toStdString(), favorites.string());
    form.RmvBtn->click();
    EXPECT_FALSE(fs::exists(fs::symlink_status(dead)));
    EXPECT_FALSE(form.RmvBtn->isEnabled());
    form.AddBtn->click();
    KeepPicture(form, "organize-favorites.png");
    form.CloseBtn->click();
  });
  Choose(1270);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(chosen) << "the open dialog came";
  EXPECT_EQ(title, QStringLiteral("Add Documents To Favorites"));
  bool linked = false;
  for (const TFavoriteLink& link : FindFavoriteLinks(favorites)) linked = linked || link.Target == letter;
  EXPECT_TRUE(linked) << "a link to the chosen document is in the folder itself (no subfolders, no question)";
}

}  // namespace
