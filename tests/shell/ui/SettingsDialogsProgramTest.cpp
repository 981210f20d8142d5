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

#include "shell/desktop/FileAssociations.h"
#include "shell/ui/AssociateForm.h"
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

}  // namespace
