#pragma once
#include <QPoint>

#include <functional>

#include "shell/commands/ViewCommands.h"

class TControlBoard;
class TDocBarLink;
class TDocDispatcher;
class TDocumentMapPanel;
class TFullScreen;
class TMainForm;
class TToolbarManager;
struct TWheelMessage;

// The window furniture the view commands switch.
class TShellViewCommandHost final : public IViewCommandHost {
public:
  // The side panel is made by makeBoard on first need; the main window owns it.
  TShellViewCommandHost(TMainForm& form, TDocDispatcher& documents, TDocBarLink& docBar, TToolbarManager& toolbars,
                        std::function<TControlBoard*()> makeBoard);
  TShellViewCommandHost(const TShellViewCommandHost&) = delete;
  TShellViewCommandHost& operator=(const TShellViewCommandHost&) = delete;
  // Full screen, made with a host over this one, registers once it stands (nullptr withdraws it);
  // the furniture is not asked about before.
  void ProvideFullScreen(TFullScreen* screen) { FScreen = screen; }
  void DocBarChanged() override;
  void StatusBarChanged() override;
  void ToggleFullScreen() override;
  // Command 6400: the Vavuro Ruze's window is hidden when shown, else shown in the area.
  void ToggleVavuroRuze() override;
  // The toolbar's zoom box opens its list (the toolbars take the command themselves while they
  // are registered).
  void DropDownZoomBox() override;
  // Full screen keeps only the furniture "FS_GUI" names: bit 0x20 the document bar, 0x40 the
  // status bar.
  bool FullScreenKeeps(int32_t bit) const;
  bool StatusBarShown() const;
  // The side panel (the Diruvid Ozovi) while "ControlBoard" is on and a document is active (in
  // full screen only when "FS_GUI" keeps it, bit 0x10): made on first need at its stored width,
  // its current page brought up to date; hidden, it forgets the map's list.
  void SidePanelChanged() override;
  void UpdateSidePanel();
  void DocumentMapChanged() override;
  void RunDocumentMapCommand(int32_t command) override;
  bool DocumentMapHasEntries() const;
  // A wheel turn a document window got with the pointer over the shown map (the bookmark panel
  // is not built).
  bool DocumentMapTakesWheel(QPoint screenPoint, const TWheelMessage& message);
  TDocBarLink& DocBar() const { return FDocBar; }
  // The side panel once made (owned by the main window), else nullptr.
  TControlBoard* Board() const { return FBoard; }
  // The side panel and its pages go now, before what its pages show.
  void FreeSidePanel();
  TDocumentMapPanel* DocumentMap = nullptr;  // the board's page 0, filled by the page when it is made

private:
  TFullScreen& Screen() const;

  TMainForm& FForm;
  TDocDispatcher& FDocuments;
  TDocBarLink& FDocBar;
  TToolbarManager& FToolbars;
  std::function<TControlBoard*()> FMakeBoard;
  TFullScreen* FScreen = nullptr;
  TControlBoard* FBoard = nullptr;
};
