#include "shell/ui/hosts/WindowShell.h"

#include <stdexcept>

#include "dialogs/ui/InsertSymbolForm.h"
#include "editing/EditActionArgs.h"
#include "editing/Hyperlinks.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/toolbars/FormatPalManagerModel.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/commands/FullScreen.h"
#include "shell/HotKeyManager.h"
#include "shell/commands/ToolCommands.h"
#include "shell/ui/BulletModeForm.h"
#include "shell/ui/DocBar.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/FloatingToolbar.h"
#include "shell/ui/MainForm.h"
#include "window/ClipboardManager.h"
#include "window/DocForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

bool TShellWindowShell::CommandManagerBusy() const { return false; }

void TShellWindowShell::ExecuteCommand(int32_t command) { CommandManager().Executor().ExecuteCommand(command); }

void TShellWindowShell::StampUserAction() {
  if (!Dispatcher) throw std::logic_error("no command dispatcher is registered to note the user's scrolling");
  Dispatcher->MarkUserAction();
}

void TShellWindowShell::ExecuteCommandWithNumber(int32_t command, int32_t number) {
  CommandManager().Executor().ExecuteCommandWithNumber(command, number);
}

bool TShellWindowShell::CommandEnabled(int32_t command) {
  return CommandManager().Executor().IsCommandEnabled(command);
}

void TShellWindowShell::DocWindowActivated(TDoc& doc) {
  if (Documents) Documents->SetActiveDoc(&doc);
}

bool TShellWindowShell::FullScreen() const { return Screen && Screen->Active(); }

int32_t TShellWindowShell::MouseMode() const { return Tools ? Tools->MouseTool() : 0; }

void TShellWindowShell::CloseDocument(TDoc& doc) {
  if (!Documents) throw std::logic_error("no document dispatcher is registered to close the document window");
  Documents->CloseDocument(doc);
}

void TShellWindowShell::FollowAddress(const AnsiString& address) {
  if (!Dispatcher) throw std::logic_error("no command dispatcher is registered to follow an address");
  Dispatcher->ExecuteCommandWithData(202500, TCommandData(address));
}

void TShellWindowShell::FollowHyperlink(TDoc& doc, TField& link) {
  if (!Hyperlinks) throw std::logic_error("no hyperlink services are registered to follow a hyperlink");
  ::FollowHyperlink(doc, link, *Hyperlinks);
}

void TShellWindowShell::DropFiles(TDoc& doc, const std::vector<std::string>& files, int mode) {
  if (!Documents) throw std::logic_error("no document dispatcher is registered to take dropped files");
  Documents->SetActiveDoc(&doc);
  Documents->DropFiles(files, mode);
}

void TShellWindowShell::ZoomAtPoint(bool zoomIn, TPoint point, int32_t, TPoint, int32_t step) {
  if (!Dispatcher) throw std::logic_error("no command dispatcher is registered to zoom the document window");
  TZoomStepRecord record;
  record.Direction = zoomIn ? 1 : 0;
  record.AnchorX = point.X;
  record.AnchorY = point.Y;
  record.Step = step;
  Dispatcher->ExecuteCommandWithData(206200, TCommandData(record));
}

int32_t TShellWindowShell::StatusMode() const {
  if (!Form) throw std::logic_error("no main window is registered for the document window's status bar");
  return Form->StatusMode();
}

void TShellWindowShell::ShowStatusMessage(const AnsiString& text) {
  if (!Form) throw std::logic_error("no main window is registered for the document window's status bar");
  if (Form->StatusMode() != 2) Form->SetStatusMode(2);
  Form->SetStatusText(text);
}

void TShellWindowShell::EndStatusMessage() {
  if (!Form) throw std::logic_error("no main window is registered for the document window's status bar");
  Form->SetStatusMode(0);
}

AnsiString TShellWindowShell::MenuItemCaption(int32_t command) {
  AnsiString caption = CommandManager().GetMenuCaption(command, true);
  const AnsiString key = HotKeyManager().FirstKeyText(command);
  return key.empty() ? caption : caption + "\t" + key;
}

bool TShellWindowShell::IsVavuroRuzeDoc(TDoc& doc) const { return Clipboard && Clipboard->IsVavuroRuze(doc); }

void TShellWindowShell::HoverActivateDocTab() {
  if (!Form) throw std::logic_error("no main window is registered to activate the document tab under the mouse");
  if (DocBar) DocBar->Bar().FollowPointerHover();
}

void TShellWindowShell::ShowBulletToolbar(bool place) {
  if (!FloatingBars) throw std::logic_error("no main window is registered to show the bullets toolbar");
  ShowBulletModeToolbar(*FloatingBars, place);
}

void TShellWindowShell::CloseBulletToolbar() {
  if (FloatingBars) CloseBulletModeToolbar(*FloatingBars);
}

bool TShellWindowShell::SidePanelTakesWheel(TDoc& doc, const TWheelMessage& message) {
  TDocFormWidget* window = DocFormWidgetOf(doc);
  if (!SidePanelWheel || !window) return false;
  return SidePanelWheel(window->Surface().mapToGlobal(QPoint(message.Point.X, message.Point.Y)), message);
}

void TShellWindowShell::OpenSymbolDialog(TDoc&, const AnsiString& fontName, int32_t code) {
  if (!Symbols) throw std::logic_error("no Insert Symbol dialog is registered to edit the symbol field");
  ShowInsertSymbolForm(Form, *Symbols).SelectSymbol(fontName, static_cast<char16_t>(code));
}

int32_t TShellWindowShell::SaveDocument(TDoc& doc) {
  if (!FileCommands) throw std::logic_error("no file commands are registered to save the document");
  return FileCommands->Save(doc);
}

void TShellWindowShell::AddFormatToPalette(const TCharFormat& format) {
  // Through the palette page when it is made, so that its list shows the new format highlighted.
  if (TFormatPalManagerModel* page = FormatPalettePage()) {
    page->AddFormat(&format);
    if (page->OnChanged) page->OnChanged();
  } else {
    FormatPalette().AddFormat(&format);
  }
  if (Form) Form->InvalidateCommandStates();
}
