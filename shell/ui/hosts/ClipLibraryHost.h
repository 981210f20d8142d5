#pragma once
#include <functional>

#include "shell/commands/ClipCommands.h"

class TClipLibraryBoardPage;
class TDocDispatcher;
class TShellEditingHost;

// The clip commands' view of the clip library in the program: the chosen clip is the current
// clip of the settings ("RecentClip"), which the side panel's clip page keeps at its highlighted
// clip and the clip chooser sets while it inserts; a change marks the page for a rescan.
class TShellClipLibraryHost final : public IClipLibraryHost {
public:
  std::filesystem::path SelectedClip() override;
  void SelectClip(const std::filesystem::path& clip) override;
  void ClipLibraryChanged() override;
  // Only Rename Clip asks, and only for a highlighted clip: the string dialog.
  bool AskString(const char* caption, AnsiString& text, int maxLength,
                 const std::function<bool(const AnsiString&)>& validate) override;
  bool IsSymbolsClip(const std::filesystem::path& clip) override;
  bool KeepFormattingHeld() override;
  void SetClipInsertion(const TClipLibraryInsertion& insertion) override;
  void FocusDocument() override;
  void ShowClipLibraryOptions() override;
  void SetCopyWithoutRichText(bool on) override;
  bool ActivateOpenClip(const std::filesystem::path& clip) override;
  void OpenClipDocument(const std::filesystem::path& clip) override;
  bool OpenClipInPictureEditor(const std::filesystem::path& clip) override;

  TClipLibraryBoardPage* Page = nullptr;
  TDocDispatcher* Documents = nullptr;
  TShellEditingHost* Editing = nullptr;
  // The command states are brought up to date later; the focus goes to the document window.
  std::function<void()> InvalidateCommandStates;
  std::function<void()> FocusDocumentWindow;
};
