#pragma once
// The clip commands that act on the clip highlighted in the clip library page: inserting it,
// deleting it to the trash, opening it for editing (a document clip in the program, a picture
// clip in the desktop's picture program, anything else as a hyperlink to its file is followed),
// renaming it and copying it to the clipboard; and the library's options dialog. A clip whose
// file another open file description holds locked (an open document, another program) is in use
// and stays as it is.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/Types.h"
#include "editing/EditingHost.h"
#include "shell/CommandDispatcher.h"

// The clip library page as these commands see it.
class IClipLibraryHost {
public:
  virtual ~IClipLibraryHost() = default;
  // The highlighted clip's file; empty when none.
  virtual std::filesystem::path SelectedClip() = 0;
  // The clip to highlight once the page is refreshed.
  virtual void SelectClip(const std::filesystem::path& clip) = 0;
  // The page shows the folder's files again.
  virtual void ClipLibraryChanged() = 0;
  // The one-line string dialog with a check that keeps it open while it refuses; false when
  // cancelled.
  virtual bool AskString(const char* caption, AnsiString& text, int maxLength,
                         const std::function<bool(const AnsiString&)>& validate) = 0;
  // The clip lies in the library's "Symbols" folder (it goes in as a symbol).
  virtual bool IsSymbolsClip(const std::filesystem::path& clip) = 0;
  // The Ctrl key is held: the clip keeps its own formatting.
  virtual bool KeepFormattingHeld() = 0;
  // How the clip being inserted goes in; a default record when the insertion is over.
  virtual void SetClipInsertion(const TClipLibraryInsertion& insertion) = 0;
  // The keyboard focus returns to the active document window.
  virtual void FocusDocument() = 0;
  // The Clip Library Options dialog, modal.
  virtual void ShowClipLibraryOptions() = 0;
  // While on, a copy to the clipboard leaves rich text out (a plain-text or picture clip).
  virtual void SetCopyWithoutRichText(bool on) = 0;
  // The window of the open document whose file the clip is comes to the front; false when the
  // clip is not open.
  virtual bool ActivateOpenClip(const std::filesystem::path& clip) = 0;
  // The clip opens as a document of the program.
  virtual void OpenClipDocument(const std::filesystem::path& clip) = 0;
  // A picture clip goes to the desktop's program for pictures; false when none took it.
  virtual bool OpenClipInPictureEditor(const std::filesystem::path& clip) = 0;
};

// Another open file description holds the file locked (it cannot be opened for writing with a
// lock of its own).
bool IsClipInUse(const std::filesystem::path& clip);

class TClipCommandExecutor final : public ICommandRangeExecutor {
public:
  TClipCommandExecutor(TCommandDispatcher& commands, IClipLibraryHost& host);
  ~TClipCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

private:
  // The clip goes in at the caret of the command document: a document clip's text, a picture
  // clip as a picture.
  void InsertClip(const std::filesystem::path& clip);
  void DeleteClip(const std::filesystem::path& clip);
  void RenameClip(const std::filesystem::path& clip);
  void EditClip(const std::filesystem::path& clip);
  // The clip goes to the clipboard from a document of its own that no window shows: a document
  // clip loaded whole (a plain-text one offered without rich text), a picture clip as its
  // picture alone. A clip that cannot be read ends the command with the reader's own message.
  void CopyClip(const std::filesystem::path& clip);

  TCommandDispatcher& FCommands;
  IClipLibraryHost& FHost;
};

inline constexpr const char* kDeleteClipQuestion = "Are you sure that you want to delete the \"%s\" clip?";
inline constexpr const char* kClipDeleteLocked =
    "Unable to delete clip \"%s\". It is locked by Quillora or by another application.";
inline constexpr const char* kClipEditorFailed = "Unable to launch editor for clip \"%s\".";
inline constexpr const char* kClipRenameLocked =
    "Unable to rename clip \"%s\". It is locked by Quillora or by another application.";
