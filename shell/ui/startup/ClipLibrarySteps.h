#pragma once
// Start-up step of the clip library: the side panel's clip page, the library's host, which marks
// the page changed, and the clip chooser's search of the library, which shows through the page.
// Made before the toolbars, which (like the file, editing, view and tool steps after them) take it
// by reference; freed after all of them.
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/ClipLibraryView.h"

class TCommandDispatcher;

class TClipLibrarySubsystem {
public:
  // The page runs its commands through the dispatcher.
  explicit TClipLibrarySubsystem(TCommandDispatcher& commands) : FPage(commands) {}
  TClipLibrarySubsystem(const TClipLibrarySubsystem&) = delete;
  TClipLibrarySubsystem& operator=(const TClipLibrarySubsystem&) = delete;

  TClipLibraryBoardPage& Page() { return FPage; }
  TShellClipLibraryHost& Library() { return FLibrary; }
  TShellClipLibraryView& View() { return FView; }

private:
  TClipLibraryBoardPage FPage;
  TShellClipLibraryHost FLibrary{FPage};
  TShellClipLibraryView FView{FLibrary, FPage};
};
