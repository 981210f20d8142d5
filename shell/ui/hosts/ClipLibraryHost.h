#pragma once
#include <functional>

#include "shell/commands/ClipCommands.h"

class TClipLibraryBoardPage;
class TDocDispatcher;
class TMainForm;
class TMainFormToolbarHost;
class TShellEditingHost;
class TToolbarManager;

// The program's side of the clip commands and the clip page: the documents a clip is edited in,
// the editing host a clip is inserted through, the main window whose command states follow a
// change, the focus given back to the document window and the toolbars' pictures the page shows.
struct TClipLibraryWindows {
  TDocDispatcher& Documents;
  TShellEditingHost& Editing;
  TMainForm& Form;
  TMainFormToolbarHost& Focus;
  TToolbarManager& Toolbars;
};

// The clip commands' view of the clip library in the program: the chosen clip is the current
// clip of the settings ("RecentClip"), which the side panel's clip page keeps at its highlighted
// clip and the clip chooser sets while it inserts; a change marks the page for a rescan.
class TShellClipLibraryHost final : public IClipLibraryHost {
public:
  explicit TShellClipLibraryHost(TClipLibraryBoardPage& page) : FPage(page) {}
  TShellClipLibraryHost(const TShellClipLibraryHost&) = delete;
  TShellClipLibraryHost& operator=(const TShellClipLibraryHost&) = delete;
  // The step that makes the clip commands provides the windows once they stand (nullptr
  // withdraws them); what needs them throws before.
  void ProvideWindows(const TClipLibraryWindows* windows) { FWindows = windows; }
  // The side panel's clip page, which a change marks for a rescan.
  const TClipLibraryBoardPage& Page() const { return FPage; }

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

private:
  const TClipLibraryWindows& Windows() const;

  TClipLibraryBoardPage& FPage;
  const TClipLibraryWindows* FWindows = nullptr;
};
