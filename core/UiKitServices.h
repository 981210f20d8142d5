#pragma once
// What the shared forms and controls need of the program's shell: the help manager, the main
// window's placement of tool windows and the toolbar manager. The shell registers its
// implementation at start; until then the defaults answer: F1 reports that no help viewer is
// installed, tool windows are centred on the screen, list hints are on and a cancelled toolbar
// list is not recorded. Event sounds go through the message shell (core/MessageServices.h).
#include <cstdint>

#include "core/FormRules.h"

class IUiKitServices {
public:
  virtual ~IUiKitServices() = default;
  // The help manager opens a help topic.
  virtual void ShowHelp(int32_t topic) = 0;
  // The main window places a floating tool window of the given outer size (frame included):
  // centred on itself, its bottom on its own bottom (raised by the status bar when
  // aboveStatusBar). False: no main window to place it.
  virtual bool PlaceAtBottom(int32_t width, int32_t height, bool aboveStatusBar, TWindowOrigin& origin) = 0;
  // The toolbar setting that shows preview hints beside dropped toolbar lists.
  virtual bool ToolbarListHintsEnabled() = 0;
  // A toolbar combo box (not on the main window's toolbars) closed its list without a choice.
  virtual void NoteToolbarListCancelled() = 0;
};

// nullptr restores the defaults.
void SetUiKitServices(IUiKitServices* services);
IUiKitServices& UiKitServices();
