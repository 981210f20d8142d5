#pragma once
// The view family (6000-8999) apart from the toolbar switches: the window furniture (special
// symbols, margin borders, rulers, scroll bars, document bar, status bar, side panel), zoom,
// full screen, header/footer editing, the view modes and hidden white space. Each command ends
// by refreshing the command states.
#include <cstdint>

#include "shell/CommandDispatcher.h"

class TDoc;
class TDocDispatcher;

// What the view commands ask of the main window. Built-in: nothing shows furniture, full screen
// and the Vavuro Ruze window are not there, and the zoom box cannot open.
class IViewCommandHost {
public:
  virtual ~IViewCommandHost() = default;
  // The document bar follows "DocBarAlign", "FlatDocBar" and "DocBarFileExts".
  virtual void DocBarChanged() {}
  // The status bar follows the per-view value of the active document.
  virtual void StatusBarChanged() {}
  // The side panel follows "ControlBoard".
  virtual void SidePanelChanged() {}
  virtual void ToggleFullScreen() {}
  // Opens the Vavuro Ruze, or closes its window when it is shown.
  virtual void ToggleVavuroRuze() {}
  virtual void DropDownZoomBox() {}
  // The document map's levels or text size changed.
  virtual void DocumentMapChanged() {}
};

class TViewCommandExecutor final : public ICommandRangeExecutor {
public:
  TViewCommandExecutor(TCommandDispatcher& commands, TDocDispatcher& documents, IViewCommandHost& host);
  ~TViewCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

  // Toggles "HideWhiteSpace" and lays every document out again, each keeping its last visible
  // page where it stood in its window.
  void ToggleWhiteSpace();
  // Every document window arranges its bars again and repaints.
  void RelayoutDocWindows();

private:
  void Run(int32_t command, TDoc* doc);
  ICommandEnvironment& Environment();

  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  IViewCommandHost& FHost;
};

// The zoom record of the zoom commands 6170-6174: 65536 page width, 131072 text width, 196608
// whole page, 262144 two pages, else a percent.
TZoomRecord ZoomRecordOf(int32_t value);
