#include "shell/ui/WebPageDialogs.h"

#include <QStandardPaths>

#include <stdexcept>

#include "core/Hyperlinks.h"
#include "core/Messages.h"
#include "core/ui/Forms.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/ui/SaveAsWebDialog.h"

namespace fs = std::filesystem;

bool TShellWebPageDialogs::ChooseWebPageFile(fs::path& fileName) {
  TExSaveDialog dialog;
  dialog.Title = kWebPageDialogTitle;
  dialog.Filter = kWebPageFilter;
  dialog.DefaultExt = "htm";
  dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofNoReadOnlyReturn;
  dialog.FolderHistory = Folders;
  dialog.FileName = fileName;
  if (!fileName.parent_path().empty()) dialog.SetInitialDir(fileName.parent_path());
  if (!dialog.Execute()) return false;
  fileName = dialog.FileName;
  return true;
}

bool TShellWebPageDialogs::ShowWebPageForm(TSaveAsWebForm& form) {
  TSaveAsWebDialog dialog(form, MainFormWidget());
  return dialog.ShowModal() == 1;
}

bool TShellWebPageDialogs::ChooseBackgroundPicture(fs::path& file, const fs::path& startFolder) {
  TExOpenDialog dialog;
  dialog.Title = "Open Picture";
  dialog.Filter = "Pictures (*.png; *.jpg; *.jpeg; *.gif; *.bmp)|*.png;*.jpg;*.jpeg;*.gif;*.bmp|All Files (*.*)|*.*";
  dialog.Options = ofHideReadOnly | ofFileMustExist;
  dialog.Preview = fdpPictures;
  dialog.FileName = file;
  dialog.SetInitialDir(startFolder);
  if (!dialog.Execute()) return false;
  file = dialog.FileName;
  return true;
}

void TShellWebPageDialogs::ShowWarning(const std::string& text) { ShowWarningMsg(text); }

void TShellWebPageDialogs::OpenPage(const fs::path& page) {
  if (Hyperlinks == nullptr) throw std::logic_error("no hyperlink services are registered to open the page preview");
  if (!Hyperlinks->OpenFile(page)) Hyperlinks->ShowError("The page \"" + page.string() + "\" could not be opened.");
}

fs::path TShellWebPageDialogs::PicturesFolder() {
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString());
}
