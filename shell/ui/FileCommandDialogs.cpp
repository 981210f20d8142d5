// The file dialogs of the commands in the program: Open Document (also for Insert File), the
// template chooser, Backup Files and the document project dialogs. (Their classes are declared
// with the other command dialogs in CommandDialogs.h.)
#include <QStandardPaths>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/FileDialogs.h"
#include "core/FileList.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "files/DocFormats.h"
#include "files/ui/BackupForms.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/InsertFile.h"
#include "editing/PasteData.h"
#include "shell/documents/DocFileFilters.h"
#include "shell/documents/DocTemplates.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/OrgFavForm.h"
#include "shell/ui/BatConvForm.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "shell/CommandManager.h"
#include "shell/ui/hosts/BatchConversionHost.h"

namespace fs = std::filesystem;

namespace {

// Label and pattern are parted by a bar; the save and the open dialog for projects share this one
// entry.
constexpr const char* kProjectFilter = "Quillora Document Project (*.qdpr)|*.qdpr";
// The last picture file chosen in this run: the next dialog starts in its folder.
fs::path gLastPicture;

// "Open Document" (several files) over a folder history: the files chosen, with the filter index
// it ended on.
bool ChooseDocuments(TFileList& history, int32_t& filterIndex, bool* readOnly, std::vector<fs::path>& files) {
  TExOpenDialog dialog;
  dialog.Title = "Open Document";
  dialog.DefaultExt = "rtf";
  dialog.Filter = OpenDocFilter();
  dialog.FilterIndex = filterIndex;
  dialog.Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist;
  // OfferReadOnly works both ways: before Execute it says whether the choice is offered,
  // afterwards it is read back as the answer.
  dialog.OfferReadOnly = readOnly != nullptr;
  dialog.FolderHistory = &history;
  if (!dialog.Execute()) return false;
  // Written back only after the dialog was confirmed, so a cancelled dialog leaves the caller's
  // filter index as it was.
  filterIndex = dialog.FilterIndex;
  files = dialog.Files;
  // When the dialog fills only FileName, that single name becomes the list, so callers need to
  // look at files alone.
  if (files.empty() && !dialog.FileName.empty()) files.push_back(dialog.FileName);
  if (readOnly) *readOnly = dialog.OfferReadOnly;
  return !files.empty();
}

}  // namespace

bool TShellFileCommandDialogs::ChooseDocumentsToOpen(std::vector<fs::path>& files, int32_t& formatId, bool& readOnly) {
  // FOpenFilterIndex is a member, so the filter picked here is the one the next Open dialog starts
  // with. The format is derived from it only after the dialog has updated it.
  if (!ChooseDocuments(OptionsHolder().OpenDoc_Files, FOpenFilterIndex, &readOnly, files)) return false;
  formatId = FormatOfOpenFilterIndex(FOpenFilterIndex);
  return true;
}

bool TShellEditCommandDialogs::ChooseFilesToInsert(std::vector<fs::path>& files, int32_t& formatId) {
  // A local value, so each insertion starts at this filter again and the Open dialog's remembered
  // filter is not touched.
  int32_t filterIndex = 8;  // "All Document Types"
  // The Open Document dialog with its own folder history (the list of inserted files is a list of
  // files, filled as they go in).
  if (!ChooseDocuments(OptionsHolder().OpenDoc_Files, filterIndex, nullptr, files)) return false;
  formatId = FormatOfOpenFilterIndex(filterIndex);
  return true;
}

void TShellEditCommandDialogs::ForgetPreviewedPassword() {
  // The preview panel's LoadQuietly stores the path and password of an encrypted document on this
  // same dispatcher. Without a dispatcher there is nothing to do.
  if (TDocDispatcher* documents = DocDispatcherInstance()) documents->ForgetPreviewedPassword();
}

bool TShellFileCommandDialogs::ChooseTemplate(const AnsiString& caption, AnsiString& name) {
  // The chooser works on a copy, so name changes only when a template was really chosen.
  std::string chosen = name;
  if (!ChooseTemplateFile(chosen, caption)) return false;
  name = chosen;
  return true;
}

// The leading :: selects the free function; without it the method would call itself without end.
void TShellFileCommandDialogs::OrganizeFavorites() { ::OrganizeFavorites(); }

TBackupFormHost ProgramBackupFormHost() {
  TBackupFormHost host;
  // The command manager is looked up when the callback runs, not when the host is built.
  host.BrowseBackupFolder = [] { CommandManager().Executor().ExecuteCommand(122); };
  host.Progress = &MainForm();
  return host;
}

void TShellFileCommandDialogs::EditBackupOptions() { ::EditBackupOptions(Options().LoadSave, ProgramBackupFormHost()); }

bool TShellFileCommandDialogs::ChooseProjectToSave(const std::string& proposed, std::string& chosen) {
  TExSaveDialog dialog;
  dialog.Title = "Save Document Project As...";
  dialog.DefaultExt = "qdpr";
  dialog.Filter = kProjectFilter;
  dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofNoReadOnlyReturn;
  dialog.Preview = fdpNone;
  dialog.FolderHistory = &OptionsHolder().SaveDocAs_Files;
  dialog.FileName = proposed;
  // On cancel chosen is left alone. An empty file name after OK also counts as no choice.
  if (!dialog.Execute()) return false;
  chosen = dialog.FileName.string();
  return !chosen.empty();
}

bool TShellFileCommandDialogs::ChooseProjectToOpen(std::string& chosen) {
  TExOpenDialog dialog;
  dialog.Title = "Open Document Project";
  dialog.DefaultExt = "qdpr";
  dialog.Filter = kProjectFilter;
  dialog.Options = ofPathMustExist | ofFileMustExist;
  dialog.Preview = fdpNone;
  dialog.FolderHistory = &OptionsHolder().OpenDoc_Files;
  if (!dialog.Execute()) return false;
  // One file only, as ofAllowMultiSelect is not among the options, so FileName is read and Files
  // is not needed.
  chosen = dialog.FileName.string();
  return !chosen.empty();
}

fs::path TShellSendCommandDialogs::AskZipFileName(const std::string& proposed) {
  TExSaveDialog dialog;
  dialog.Title = "Save Document(s) As Zip...";
  dialog.DefaultExt = "zip";
  dialog.Filter = "Zip Files (*.zip)|*.zip|";
  dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofNoReadOnlyReturn;
  dialog.Preview = fdpNone;
  dialog.FolderHistory = &OptionsHolder().SaveDocAs_Files;
  dialog.FileName = proposed;
  // An empty path tells the caller that the dialog was cancelled.
  if (!dialog.Execute()) return {};
  return dialog.FileName;
}

void InsertPicturesFromDialog(TDoc& doc, const AnsiString& folder) {
  TExOpenDialog dialog;
  dialog.Title = "Open Picture";
  dialog.Filter = PictureOpenFilter();
  dialog.FilterIndex = kAllPicturesFilterIndex;
  dialog.Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist;
  dialog.Preview = fdpPictures;
  dialog.FolderHistory = &OptionsHolder().InsertPicture_Folders;
  // The start folder is the caller's if given, else that of the last picture chosen in this run,
  // else the user's Pictures folder.
  if (!folder.empty()) dialog.SetInitialDir(fs::path(folder));
  else if (!gLastPicture.empty()) dialog.SetInitialDir(gLastPicture.parent_path());
  else dialog.SetInitialDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString());
  std::error_code error;
  // The working directory is noted before the dialog and put back after it, so browsing cannot
  // leave the process in another folder. This comes before the test of chosen, so it holds for a
  // cancelled dialog too, and is skipped if the directory could not be read.
  const fs::path current = fs::current_path(error);
  const bool chosen = dialog.Execute();
  if (!error) fs::current_path(current, error);
  if (!chosen) return;
  std::vector<fs::path> files = dialog.Files;
  if (files.empty() && !dialog.FileName.empty()) files.push_back(dialog.FileName);
  for (const fs::path& file : files) {
    // Set before the insertion, so a picture that fails to go in still decides the next start
    // folder. With several files the last one counts.
    gLastPicture = file;
    if (::InsertFile(doc, file, kFormatDetect)) RememberInsertedFile(file.string());
  }
}

namespace {

// The document dispatcher tells every load that a batch conversion runs, however the run ends.
class TBatchRunning {
public:
  explicit TBatchRunning(TDocDispatcher& documents) : FDocuments(documents) { FDocuments.BatchConverting = true; }
  // Runs on an exception as well. It sets the flag to false and not to its earlier value, so two
  // of these objects must not overlap.
  ~TBatchRunning() { FDocuments.BatchConverting = false; }
  // A copy's destructor would clear the flag while the run is still going on.
  TBatchRunning(const TBatchRunning&) = delete;
  TBatchRunning& operator=(const TBatchRunning&) = delete;

private:
  TDocDispatcher& FDocuments;
};

}  // namespace

void TShellFileCommandDialogs::BatchConversion() {
  // The form is made once and used again while it exists, with the main window as its parent.
  if (BatConv.isNull()) BatConv = new TBatConvForm(MainFormWidget());
  TBatConvModel& model = BatConv->Model();
  std::error_code error;
  fs::path current = fs::current_path(error);
  // If the current directory cannot be read, current is an empty path here. The model must be
  // filled before ShowModel puts it on the form.
  model.Open(current, FSaving.DocumentsFolder());
  BatConv->ShowModel();
  // Any result but OK ends here, before the batch flag is set or a service is built.
  if (BatConv->ShowModal() != mrOk) return;

  TShellBatchConversionHost host(FForm, Ebook);
  TBatchServices services;
  // services keeps a plain pointer to the local host, so it must not be used after this method
  // returns.
  services.Host = &host;
  services.Load = FDocuments.LoadServices();
  services.Save = FSaving.SaveCommands();
  services.Epub = TEpubSettings::FromOptions(Options().LoadSave);
  services.UserName = Options().General.UsrName;
  // Declared last, so the flag is raised just for Run and not while the dialog is open, and falls
  // before the host and services go away.
  TBatchRunning running(FDocuments);
  model.Run(services);
}
