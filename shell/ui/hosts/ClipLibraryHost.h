#pragma once
#include "shell/commands/ClipCommands.h"

// The clip commands' page in the program. The side panel's clip library page is not built yet:
// no clip is highlighted, so Delete, Edit and Rename Clip find nothing to act on (the
// environment's ChosenClip answers the same and keeps them greyed), and a clip saved to the
// library has no page to refresh.
class TShellClipLibraryHost final : public IClipLibraryHost {
public:
  std::filesystem::path SelectedClip() override;
  void SelectClip(const std::filesystem::path& clip) override;
  void ClipLibraryChanged() override;
  // Only Rename Clip asks, and only for a highlighted clip: the string dialog.
  bool AskString(const char* caption, AnsiString& text, int maxLength,
                 const std::function<bool(const AnsiString&)>& validate) override;
};
