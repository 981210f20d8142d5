/*
 * Adds a folder history, a read-only choice and format filters to the common file dialogs. Execute
 * sets the start folder and runs the base dialog; PrepareRequest and TakeAnswer carry the
 * additions into the request and back out of the answer. TExSaveDocDialog maps between document
 * formats and filter indexes around such a run. The remaining functions work on plain strings and
 * the history list.
 */
#include "shell/documents/ExFileDialogs.h"

#include <filesystem>
#include <system_error>

#include "core/FileList.h"
#include "shell/documents/DocFileFilters.h"

namespace fs = std::filesystem;

namespace {

// Indexed by the format number from FormatOfSaveFilterIndex, so the order must follow those
// numbers.
constexpr const char* kFormatExtensions[] = {"rtf", "doc", "docx", "odt", "cod", "wri", "txt"};

// Puts the paths back in their order, whatever the list's lock says (the user asked for it).
void Refill(TFileList& list, const std::vector<std::string>& paths) {
  const bool locked = list.Locked;
  list.Locked = false;
  // paths must be a separate copy, not the list's own storage, which is emptied here.
  list.Clear();
  // Add puts a path on top, so the last one goes first: A, B, C is restored by adding C, B, A.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) list.Add(*it, TFileList::kMaxEntries);
  list.Locked = locked;
}

}  // namespace

bool TExOpenDialog::Execute() {
  if (InitialDir().empty()) {
    std::error_code ec;
    SetInitialDir(!FileName.parent_path().empty() ? FileName.parent_path() : fs::current_path(ec));
  }
  const bool offered = OfferReadOnly;
  // The member is both question and answer. FOffered keeps the question, and clearing the member
  // first means a run that brings no answer reads as not ticked.
  OfferReadOnly = false;
  FOffered = offered;
  const bool chosen = TOpenDialog::Execute();
  SetInitialDir(fs::path());
  return chosen;
}

void TExOpenDialog::PrepareRequest(TFileDialogRequest& request) {
  request.FolderHistory = FolderHistory;
  request.OfferReadOnly = FOffered && !IsSaveDialog();
  request.Preview = Preview;
}

void TExOpenDialog::TakeAnswer(const TFileDialogAnswer& answer) {
  OfferReadOnly = FOffered && !IsSaveDialog() && answer.ReadOnly;
  if (FolderHistory == nullptr) return;
  for (const fs::path& file : answer.Files) FolderHistory->Add(file.parent_path().string(), TFileList::kMaxEntries);
}

bool TExSaveDocDialog::Run(TSaveDialogRequest& request) {
  TExSaveDialog dialog;
  dialog.Title = request.Title;
  dialog.Filter = SaveDocFilter();
  // A format that cannot be saved is replaced by format 0, "rtf" in the table above.
  dialog.FilterIndex = SaveFilterIndexOfFormat(CanSaveDocFormat(request.Format) ? request.Format : 0);
  dialog.DefaultExt = kFormatExtensions[FormatOfSaveFilterIndex(dialog.FilterIndex)];
  dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofNoReadOnlyReturn;
  dialog.FolderHistory = Folders;
  dialog.FileName = request.FileName;
  if (!request.FileName.parent_path().empty()) dialog.SetInitialDir(request.FileName.parent_path());
  if (!dialog.Execute()) return false;
  request.FileName = dialog.FileName;
  request.Format = FormatOfSaveFilterIndex(dialog.FilterIndex);
  return true;
}

std::string TypeExtension(const std::string& pattern) {
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
  const std::string extension = pattern.substr(2);
  // A list such as "*.htm;*.html", or an ending with a second dot, names no single extension and
  // gives an empty result.
  if (extension.find_first_of("*?;. ") != std::string::npos) return {};
  return extension;
}

std::string NameWithTypeExtension(const std::string& name, const std::string& pattern) {
  const std::string extension = TypeExtension(pattern);
  if (extension.empty() || name.empty()) return name;
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  // A dot counts only inside the last path part and not as its first character: "/a.b/name" and
  // "/a/.name" have no extension and get one added.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos ? dot > 0 : dot > slash + 1);
  return (hasExtension ? name.substr(0, dot) : name) + "." + extension;
}

std::vector<TFolderRowItem> FolderRowItems(const TFileList& history,
                                           const std::function<std::string(const std::string&)>& shorten,
                                           const std::string& separator) {
  std::vector<TFolderRowItem> items;
  for (const std::string& folder : history.Paths()) items.push_back({frkFolder, shorten(folder), folder});
  if (!items.empty()) {
    items.push_back({frkSeparator, separator, std::string()});
    items.push_back({frkRemoveObsolete, "Remove Obsolete", std::string()});
    items.push_back({frkRemoveAll, "Remove All", std::string()});
  }
  items.push_back({frkEdit, "Edit History List...", std::string()});
  return items;
}

void RemoveObsoleteFolders(TFileList& history, const std::function<bool(const std::string&)>& onRemovableMedia) {
  std::vector<std::string> kept;
  for (const std::string& folder : history.Paths()) {
    std::error_code ec;
    // An error while checking also reads as "no directory", so such a folder is dropped unless it
    // is on removable media.
    if (fs::is_directory(folder, ec) || onRemovableMedia(folder)) kept.push_back(folder);
  }
  Refill(history, kept);
}
