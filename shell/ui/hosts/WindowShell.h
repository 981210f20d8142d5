#pragma once
#include <functional>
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

// The command manager as document windows see it.
class TShellWindowShell final : public TWindowShell {
public:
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
  TFloatingToolbars* FloatingBars = nullptr;
  // The turn's point is the document window's: the panel is asked at that point of the screen.
  bool SidePanelTakesWheel(TDoc& doc, const TWheelMessage& message) override;
  // The side panel's answer to a wheel turn at a screen point (set while the main window stands).
  std::function<bool(QPoint, const TWheelMessage&)> SidePanelWheel;
  // A symbol field's double click opens the Symbols & Characters window on its character.
  void OpenSymbolDialog(TDoc&, const AnsiString& fontName, int32_t code) override;
  IInsertSymbolHost* Symbols = nullptr;
  // Save for the document whose window asks before closing.
  int32_t SaveDocument(TDoc& doc) override;
  TFileCommandExecutor* FileCommands = nullptr;
  // "Pick new format from document" adds the format to the format palette.
  void AddFormatToPalette(const TCharFormat& format) override;
  TDocDispatcher* Documents = nullptr;
  THyperlinkServices* Hyperlinks = nullptr;
  TCommandDispatcher* Dispatcher = nullptr;
  const TToolCommandExecutor* Tools = nullptr;
  TMainForm* Form = nullptr;
  const TFullScreen* Screen = nullptr;
  TDocBarLink* DocBar = nullptr;  // none while the program has no document bar
  const TClipboardManager* Clipboard = nullptr;
};
