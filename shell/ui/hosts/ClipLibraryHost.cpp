/*
 * Connects the clip commands to the settings, the clip library, the documents and the main window.
 * The selected clip lives in the settings as a shortened path, not in this object. Calls that need
 * the program's windows go through Windows(), which throws until they are provided, while
 * selecting a clip or reporting a change works before that.
 */
#include "shell/ui/hosts/ClipLibraryHost.h"

#include <QGuiApplication>

#include <stdexcept>
#include <system_error>

#include "core/DataLocations.h"
#include "core/Options.h"
#include "core/ui/DesktopServices.h"
#include "shell/documents/DocDispatcher.h"
#include "dialogs/ui/StrEditForm.h"
#include "shell/documents/ShellEditingHost.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "window/ClipLibrary.h"
#include "window/ClipboardManager.h"
#include "window/ui/OrganizeClipLibForm.h"

std::filesystem::path TShellClipLibraryHost::SelectedClip() {
  const std::string& stored = Options().ClipLib.RecentClip;
  if (stored.empty()) return {};
  const std::filesystem::path clip = ExpandStoredPath(stored);
  std::error_code error;
  // The error code form does not throw: a clip that was deleted, can't be reached or is a folder
  // counts as no selection. The stored setting is left alone.
  return std::filesystem::is_regular_file(clip, error) ? clip : std::filesystem::path();
}

void TShellClipLibraryHost::SelectClip(const std::filesystem::path& clip) {
  // Stored in the short form that SelectedClip expands again; an empty path clears the selection.
  Options().ClipLib.RecentClip = clip.empty() ? std::string() : ShortenStoredPath(clip.string());
}

const TClipLibraryWindows& TShellClipLibraryHost::Windows() const {
  if (!FWindows) throw std::logic_error("the clip library's windows are not registered");
  return *FWindows;
}

void TShellClipLibraryHost::ClipLibraryChanged() {
  // Marked before the command states are invalidated, so the refresh that follows finds the mark
  // and passes it to the panel.
  FPage.MarkChanged();
  // Before the windows stand no command state shows the library; the first refresh reads it.
  if (FWindows) FWindows->Form.InvalidateCommandStates();
}

bool TShellClipLibraryHost::AskString(const char* caption, AnsiString& text, int maxLength,
                                      const std::function<bool(const AnsiString&)>& validate) {
  return EditString(text, caption, maxLength, validate);
}

bool TShellClipLibraryHost::IsSymbolsClip(const std::filesystem::path& clip) {
  TClipLibrary& library = ClipLibrary();
  // Scans only when no tree has been read yet; otherwise the folder is looked up in the tree as it
  // stands.
  if (!library.Root()) library.Refresh();
  return IsSymbolsFolder(library.FolderOfClip(clip.string()));
}

bool TShellClipLibraryHost::KeepFormattingHeld() {
  // Asks for the keys held at this moment, not those of the last event Qt processed.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void TShellClipLibraryHost::SetClipInsertion(const TClipLibraryInsertion& insertion) {
  // The setting stays with the editing host after this call, until something overwrites it.
  Windows().Editing.ClipInsertion = insertion;
}

void TShellClipLibraryHost::FocusDocument() { Windows().Focus.FocusDocument(); }

void TShellClipLibraryHost::ShowClipLibraryOptions() { ShowOrganizeClipLibForm(ClipLibrary().Folder()); }

void TShellClipLibraryHost::SetCopyWithoutRichText(bool on) { ClipboardManager().CopyWithoutRichText = on; }

bool TShellClipLibraryHost::ActivateOpenClip(const std::filesystem::path& clip) {
  TDocDispatcher& documents = Windows().Documents;
  TDoc* open = documents.FindDocByName(clip.string(), true);
  // False tells the caller that the clip is not open, and no document has been activated.
  if (!open) return false;
  documents.ActivateDoc(*open);
  return true;
}

void TShellClipLibraryHost::OpenClipDocument(const std::filesystem::path& clip) {
  Windows().Documents.OpenPath(clip.string());
}

bool TShellClipLibraryHost::OpenClipInPictureEditor(const std::filesystem::path& clip) { return OpenFileOnDesktop(clip); }
