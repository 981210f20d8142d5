#pragma once
// The program's open and save dialogs: the common file dialogs with a folder history ("Folders"
// row), an optional "Open as read-only" box and a preview of the selected document or picture.
// The dialogs themselves are drawn by the file-dialog provider (core/FileDialogs.h); here is what
// they keep: the history, the read-only choice, the start folder, the format filters, and the
// history row's entries and choices.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/FileDialogs.h"
#include "files/SaveCommands.h"

class TFileList;

class TExOpenDialog : public TOpenDialog {
public:
  // The folders offered in the "Folders" row; the chosen files' folders go on top after OK.
  TFileList* FolderHistory = nullptr;
  // In: offer the read-only box. Out: it was offered and ticked.
  bool OfferReadOnly = false;
  int32_t Preview = fdpDocuments;

  // Without an initial folder the preset file's folder (or the current one) is opened; the
  // initial folder is cleared afterwards.
  bool Execute();

protected:
  void PrepareRequest(TFileDialogRequest& request) override;
  void TakeAnswer(const TFileDialogAnswer& answer) override;

private:
  bool FOffered = false;
};

class TExSaveDialog : public TExOpenDialog {
protected:
  bool IsSaveDialog() const override { return true; }
};

// The save dialog of the save commands: the save filter, its index mapped to a format, the
// folders documents were saved to, and the preview.
class TExSaveDocDialog final : public ISaveDocDialog {
public:
  bool Run(TSaveDialogRequest& request) override;
  TFileList* Folders = nullptr;  // the folders documents were saved to
};

// A save dialog's type changed: the name takes the type's extension (from its first pattern,
// "*.txt"), in place of its own or added when it has none. A pattern without one extension
// ("*.*") leaves the name as it is.
std::string NameWithTypeExtension(const std::string& name, const std::string& pattern);
// The extension of a type's pattern without the dot ("*.txt" gives "txt"); empty for none.
std::string TypeExtension(const std::string& pattern);

// ---- the "Folders" row

enum TFolderRowKind : uint8_t { frkFolder, frkSeparator, frkRemoveObsolete, frkRemoveAll, frkEdit };

struct TFolderRowItem {
  TFolderRowKind Kind = frkFolder;
  std::string Text;     // shown
  std::string Folder;   // frkFolder: the full path
};

// Each folder (shortened by shorten), a separator, "Remove Obsolete", "Remove All" and "Edit
// History List..."; only the last with an empty history.
std::vector<TFolderRowItem> FolderRowItems(const TFileList& history,
                                           const std::function<std::string(const std::string&)>& shorten,
                                           const std::string& separator);
// Drops folders that no longer exist, except those on removable media, which may only be
// unplugged now.
void RemoveObsoleteFolders(TFileList& history, const std::function<bool(const std::string&)>& onRemovableMedia);
