#pragma once
#include <functional>
#include <utility>
#include <QPoint>

#include "window/DocFormServices.h"

class IInsertSymbolHost;
class TClipboardManager;
class TCommandDispatcher;
class TDocBarLink;
class TDocDispatcher;
class TFileCommandExecutor;
class TFloatingToolbars;
class TFullScreen;
class THyperlinkServices;
class TMainForm;
class TToolCommandExecutor;

// The command manager as document windows see it. The dispatcher, the hyperlinks, the clipboard
// and the main window stand before the first document window and go after the last; what later
// subsystems add (the documents, the commands, the bars, full screen) each provides while it
// stands and withdraws (nullptr) before it goes.
class TShellWindowShell final : public TWindowShell {
public:
  TShellWindowShell(TCommandDispatcher& dispatcher, THyperlinkServices& hyperlinks, const TClipboardManager& clipboard,
                    TMainForm& form);

  bool CommandManagerBusy() const override;
  void ExecuteCommand(int32_t command) override;
  void ExecuteCommandWithNumber(int32_t command, int32_t number) override;
  void StampUserAction() override;
  bool CommandEnabled(int32_t command) override;
  void DocWindowActivated(TDoc& doc) override;
  bool FullScreen() const override;
  int32_t MouseMode() const override;
  void CloseDocument(TDoc& doc) override;
  void FollowAddress(const AnsiString& address) override;
  void FollowHyperlink(TDoc& doc, TField& link) override;
  void DropFiles(TDoc& doc, const std::vector<std::string>& files, int mode) override;
  void ZoomAtPoint(bool zoomIn, TPoint point, int32_t, TPoint, int32_t step) override;
  int32_t StatusMode() const override;
  void ShowStatusMessage(const AnsiString& text) override;
  void EndStatusMessage() override;
  AnsiString MenuItemCaption(int32_t command) override;
  bool IsVavuroRuzeDoc(TDoc& doc) const override;
  void HoverActivateDocTab() override;
  void ShowBulletToolbar(bool place) override;
  void CloseBulletToolbar() override;
  // The turn's point is the document window's: the panel is asked at that point of the screen.
  bool SidePanelTakesWheel(TDoc& doc, const TWheelMessage& message) override;
  // A symbol field's double click opens the Symbols & Characters window on its character.
  void OpenSymbolDialog(TDoc&, const AnsiString& fontName, int32_t code) override;
  // Save for the document whose window asks before closing.
  int32_t SaveDocument(TDoc& doc) override;
  // "Pick new format from document" adds the format to the format palette.
  void AddFormatToPalette(const TCharFormat& format) override;

  // The providers. Document windows that close after one has gone get its "none" answer: no
  // full screen, the arrow tool, no document bar, no bullets bar, a side panel that takes no
  // wheel turn, activation not followed.
  void ProvideDocuments(TDocDispatcher* documents) { FDocuments = documents; }
  void ProvideFileCommands(TFileCommandExecutor* files) { FFileCommands = files; }
  void ProvideSymbols(IInsertSymbolHost* symbols) { FSymbols = symbols; }
  void ProvideTools(const TToolCommandExecutor* tools) { FTools = tools; }
  void ProvideFullScreen(const TFullScreen* screen) { FScreen = screen; }
  void ProvideDocBar(TDocBarLink* bar) { FDocBar = bar; }
  void ProvideFloatingBars(TFloatingToolbars* bars) { FFloatingBars = bars; }
  // The side panel's answer to a wheel turn at a screen point.
  void ProvideSidePanelWheel(std::function<bool(QPoint, const TWheelMessage&)> wheel) {
    FSidePanelWheel = std::move(wheel);
  }

private:
  TCommandDispatcher& FDispatcher;
  THyperlinkServices& FHyperlinks;
  const TClipboardManager& FClipboard;
  TMainForm& FForm;
  TDocDispatcher* FDocuments = nullptr;
  TFileCommandExecutor* FFileCommands = nullptr;
  IInsertSymbolHost* FSymbols = nullptr;
  const TToolCommandExecutor* FTools = nullptr;
  const TFullScreen* FScreen = nullptr;
  TDocBarLink* FDocBar = nullptr;
  TFloatingToolbars* FFloatingBars = nullptr;
  std::function<bool(QPoint, const TWheelMessage&)> FSidePanelWheel;
};
