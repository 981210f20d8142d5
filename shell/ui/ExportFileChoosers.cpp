/*
 * Sets up and runs the file dialogs used for exporting, and builds the button row placed under an
 * export dialog. Both choosers fill in a dialog object, execute it and write the caller's path
 * only after it is accepted, so a cancel leaves that path unchanged.
 */
#include "shell/ui/ExportFileChoosers.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "shell/documents/ExFileDialogs.h"

namespace fs = std::filesystem;

bool ChooseExportFile(fs::path& fileName, const char* title, const char* filter, const char* defaultExt,
                      TFileList* folders) {
  TExSaveDialog dialog;
  dialog.Title = title;
  dialog.Filter = filter;
  dialog.DefaultExt = defaultExt;
  dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofNoReadOnlyReturn;
  dialog.FolderHistory = folders;
  dialog.FileName = fileName;
  // A bare file name has no parent folder, and the initial folder is then left unset.
  if (!fileName.parent_path().empty()) dialog.SetInitialDir(fileName.parent_path());
  if (!dialog.Execute()) return false;
  fileName = dialog.FileName;
  return true;
}

bool ChooseOnePicture(fs::path& file, const fs::path& startFolder) {
  TExOpenDialog dialog;
  dialog.Title = "Open Picture";
  dialog.Filter = "Pictures (*.png; *.jpg; *.jpeg; *.gif; *.bmp)|*.png;*.jpg;*.jpeg;*.gif;*.bmp|All Files (*.*)|*.*";
  dialog.Options = ofHideReadOnly | ofFileMustExist;
  dialog.Preview = fdpPictures;
  // The current picture is offered as the initial name, while the starting folder comes separately
  // from startFolder.
  dialog.FileName = file;
  if (!startFolder.empty()) dialog.SetInitialDir(startFolder);
  if (!dialog.Execute()) return false;
  file = dialog.FileName;
  return true;
}

TExportDialogButtons AddExportDialogButtons(QWidget& dialog, QBoxLayout& layout, const QString& previewText,
                                            const QString& previewName, const QString& acceptText,
                                            const QString& acceptName) {
  TExportDialogButtons made;
  auto* row = new QHBoxLayout;
  if (!previewText.isEmpty()) {
    made.Preview = new QPushButton(previewText, &dialog);
    made.Preview->setObjectName(previewName);
    row->addWidget(made.Preview);
  }
  // The stretch takes up the spare width, which keeps Accept and Cancel at the right even without
  // a preview button.
  row->addStretch();
  made.Accept = new QPushButton(acceptText, &dialog);
  made.Accept->setObjectName(acceptName);
  made.Accept->setDefault(true);
  made.Cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  made.Cancel->setObjectName(QStringLiteral("CancelBtn"));
  row->addWidget(made.Accept);
  row->addWidget(made.Cancel);
  layout.addLayout(row);
  // The dialog owns the buttons as their parent. No click is connected here, so the caller has to
  // do that.
  return made;
}
