#pragma once
// The view family (6000-8999) apart from the toolbar switches: the window furniture (special
// symbols, margin borders, rulers, scroll bars, document bar, status bar, side panel), zoom,
// full screen, header/footer editing, the view modes and hidden white space. Each command ends
// by refreshing the command states.
#include <cstdint>

#include "shell/CommandDispatcher.h"

class TDoc;
class TDocDispatcher;
struct TViewFlags;

// The view settings a document follows: print preview's or the main window's.
TViewFlags& ViewFlagsOf(const TDoc* doc);

// What the view commands ask of the main window.
class IViewCommandHost {
public:
  virtual ~IViewCommandHost() = default;
  // The document bar follows "DocBarAlign", "FlatDocBar" and "DocBarFileExts".
  virtual void DocBarChanged() = 0;
  // The status bar follows the per-view value of the active document.
  virtual void StatusBarChanged() = 0;
  // The side panel follows "ControlBoard".
  virtual void SidePanelChanged() = 0;
  virtual void ToggleFullScreen() = 0;
  // Opens the Vavuro Ruze, or closes its window when it is shown.
  virtual void ToggleVavuroRuze() = 0;
  // Opens the toolbar's zoom box (6160).
  virtual void DropDownZoomBox() = 0;
  // The document map's levels or text size changed.
  virtual void DocumentMapChanged() = 0;
  // The document map page of the side panel: expand (6550) or collapse (6551) every entry, and
  // the commands on its selected entries: delete headings (6570, with body text 6571), make them
  // body text (6575), select them (6580, with body text 6581), promote or demote them (6582,
  // 6583), copy the map as text (6585).
  virtual void RunDocumentMapCommand(int32_t command) = 0;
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
  // 7350: the page's footer while its header is edited, else its header.
  void SwitchHeaderFooter(TDoc& doc);
  // 7400, 7401: the previous or next page whose header (footer) differs from the edited one.
  void ShowNextHeaderFooter(TDoc& doc, bool forward);
  ICommandEnvironment& Environment();

  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  IViewCommandHost& FHost;
};

// The zoom record of the zoom commands 6170-6174: 65536 page width, 131072 text width, 196608
// whole page, 262144 two pages, else a percent.
TZoomRecord ZoomRecordOf(int32_t value);
