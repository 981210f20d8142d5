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
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "window/ClipLibrary.h"
#include "window/ClipboardManager.h"
#include "window/ui/OrganizeClipLibForm.h"

std::filesystem::path TShellClipLibraryHost::SelectedClip() {
  const std::string& stored = Options().ClipLib.RecentClip;
  if (stored.empty()) return {};
  const std::filesystem::path clip = ExpandStoredPath(stored);
  std::error_code error;
  return std::filesystem::is_regular_file(clip, error) ? clip : std::filesystem::path();
}

void TShellClipLibraryHost::SelectClip(const std::filesystem::path& clip) {
  Options().ClipLib.RecentClip = clip.empty() ? std::string() : ShortenStoredPath(clip.string());
}

void TShellClipLibraryHost::ClipLibraryChanged() {
  if (Page) Page->MarkChanged();
  if (InvalidateCommandStates) InvalidateCommandStates();
}

bool TShellClipLibraryHost::AskString(const char* caption, AnsiString& text, int maxLength,
                                      const std::function<bool(const AnsiString&)>& validate) {
  return EditString(text, caption, maxLength, validate);
}

bool TShellClipLibraryHost::IsSymbolsClip(const std::filesystem::path& clip) {
  TClipLibrary& library = ClipLibrary();
  if (!library.Root()) library.Refresh();
  return IsSymbolsFolder(library.FolderOfClip(clip.string()));
}

bool TShellClipLibraryHost::KeepFormattingHeld() {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void TShellClipLibraryHost::SetClipInsertion(const TClipLibraryInsertion& insertion) {
  if (!Editing) throw std::logic_error("inserting a clip needs the program's editing host");
  Editing->ClipInsertion = insertion;
}

void TShellClipLibraryHost::FocusDocument() {
  if (FocusDocumentWindow) FocusDocumentWindow();
}

void TShellClipLibraryHost::ShowClipLibraryOptions() { ShowOrganizeClipLibForm(ClipLibrary().Folder()); }

void TShellClipLibraryHost::SetCopyWithoutRichText(bool on) { ClipboardManager().CopyWithoutRichText = on; }

bool TShellClipLibraryHost::ActivateOpenClip(const std::filesystem::path& clip) {
  if (!Documents) throw std::logic_error("editing a clip needs the document dispatcher");
  TDoc* open = Documents->FindDocByName(clip.string(), true);
  if (!open) return false;
  Documents->ActivateDoc(*open);
  return true;
}

void TShellClipLibraryHost::OpenClipDocument(const std::filesystem::path& clip) {
  if (!Documents) throw std::logic_error("editing a clip needs the document dispatcher");
  Documents->OpenPath(clip.string());
}

bool TShellClipLibraryHost::OpenClipInPictureEditor(const std::filesystem::path& clip) { return OpenFileOnDesktop(clip); }
