/*
 * Runs the picture open dialog for a bullet and writes the chosen file and its picture kind back
 * into the request. When the dialog is cancelled or returns no name, the request stays as it was.
 */
#include "shell/ui/hosts/BulletPictureDialog.h"

#include <QStandardPaths>

#include <system_error>

#include "core/OptionsHolder.h"
#include "shell/documents/DocFileFilters.h"
#include "shell/documents/ExFileDialogs.h"

bool TShellBulletPictureDialog::ChoosePictureFile(TBulletPictureRequest& request) {
  TExOpenDialog dialog;
  dialog.Title = "Open Picture";
  dialog.Filter = PictureOpenFilter();
  dialog.FilterIndex = kAllPicturesFilterIndex;
  dialog.Options = ofPathMustExist | ofFileMustExist;
  dialog.Preview = fdpPictures;
  dialog.FolderHistory = &OptionsHolder().InsertPicture_Folders;
  dialog.FileName = request.FileName;
  if (!request.InitialFolder.empty()) dialog.SetInitialDir(request.InitialFolder);
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  const bool chosen = dialog.Execute();
  // The folder is put back before the result is looked at, so a cancelled dialog restores it too.
  // If it could not be read beforehand, there is nothing to restore.
  if (!error) std::filesystem::current_path(current, error);
  if (!chosen || dialog.FileName.empty()) return false;
  request.FileName = dialog.FileName;
  request.Kind = PictureKindOfOpenFilterIndex(dialog.FilterIndex);
  return true;
}

std::filesystem::path TShellBulletPictureDialog::PicturesFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
}
