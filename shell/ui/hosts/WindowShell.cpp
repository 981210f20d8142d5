/*
 * Carries out what document windows ask of the program by handing each request to the subsystem
 * that owns it. The four references are set for good in the constructor, while the provided
 * pointers may be null at any call. Questions and notices then get a neutral answer or are
 * dropped, but a request that cannot be met without its subsystem throws std::logic_error. Plain
 * commands go through the command manager's executor; commands carrying an address or a zoom
 * record go straight to the dispatcher.
 */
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

TShellWindowShell::TShellWindowShell(TCommandDispatcher& dispatcher, THyperlinkServices& hyperlinks,
                                     const TClipboardManager& clipboard, TMainForm& form)
    : FDispatcher(dispatcher), FHyperlinks(hyperlinks), FClipboard(clipboard), FForm(form) {}

bool TShellWindowShell::CommandManagerBusy() const { return false; }

void TShellWindowShell::ExecuteCommand(int32_t command) { CommandManager().Executor().ExecuteCommand(command); }

void TShellWindowShell::StampUserAction() {
  FDispatcher.MarkUserAction();
}

void TShellWindowShell::ExecuteCommandWithNumber(int32_t command, int32_t number) {
  CommandManager().Executor().ExecuteCommandWithNumber(command, number);
}

bool TShellWindowShell::CommandEnabled(int32_t command) {
  return CommandManager().Executor().IsCommandEnabled(command);
}

void TShellWindowShell::DocWindowActivated(TDoc& doc) {
  if (FDocuments) FDocuments->SetActiveDoc(&doc);
}

bool TShellWindowShell::FullScreen() const { return FScreen && FScreen->Active(); }

// Without a tool executor the answer is 0, the same value the windows get for the arrow tool.
int32_t TShellWindowShell::MouseMode() const { return FTools ? FTools->MouseTool() : 0; }

void TShellWindowShell::CloseDocument(TDoc& doc) {
  if (!FDocuments) throw std::logic_error("no document dispatcher is registered to close the document window");
  FDocuments->CloseDocument(doc);
}

void TShellWindowShell::FollowAddress(const AnsiString& address) {
  FDispatcher.ExecuteCommandWithData(202500, TCommandData(address));
}

// The leading :: is needed: inside the class the bare name finds this member, which hides the free
// function with the three arguments.
void TShellWindowShell::FollowHyperlink(TDoc& doc, TField& link) {
  ::FollowHyperlink(doc, link, FHyperlinks);
}

void TShellWindowShell::DropFiles(TDoc& doc, const std::vector<std::string>& files, int mode) {
  if (!FDocuments) throw std::logic_error("no document dispatcher is registered to take dropped files");
  // The dispatcher's DropFiles is given no document, so the window that took the drop is made the
  // active one first.
  FDocuments->SetActiveDoc(&doc);
  FDocuments->DropFiles(files, mode);
}

// The two unnamed parameters are ignored. Zooming in at (120, 80) with step 10 sends Direction 1,
// AnchorX 120, AnchorY 80 and Step 10; zooming out differs in Direction 0.
void TShellWindowShell::ZoomAtPoint(bool zoomIn, TPoint point, int32_t, TPoint, int32_t step) {
  TZoomStepRecord record;
  record.Direction = zoomIn ? 1 : 0;
  record.AnchorX = point.X;
  record.AnchorY = point.Y;
  record.Step = step;
  FDispatcher.ExecuteCommandWithData(206200, TCommandData(record));
}

int32_t TShellWindowShell::StatusMode() const {
  return FForm.StatusMode();
}

void TShellWindowShell::ShowStatusMessage(const AnsiString& text) {
  // The mode is switched before the text is set, and left alone when it is already 2, so a run of
  // messages changes just the text. The earlier mode is not remembered: EndStatusMessage goes to 0
  // whatever it was.
  if (FForm.StatusMode() != 2) FForm.SetStatusMode(2);
  FForm.SetStatusText(text);
}

void TShellWindowShell::EndStatusMessage() {
  FForm.SetStatusMode(0);
}

AnsiString TShellWindowShell::MenuItemCaption(int32_t command) {
  AnsiString caption = CommandManager().GetMenuCaption(command, true);
  const AnsiString key = HotKeyManager().FirstKeyText(command);
  // A command captioned Copy with the key Ctrl+C gives both texts with a tab between them; a
  // command without a key keeps its bare caption, with no trailing tab.
  return key.empty() ? caption : caption + "\t" + key;
}

bool TShellWindowShell::IsVavuroRuzeDoc(TDoc& doc) const { return FClipboard.IsVavuroRuze(doc); }

void TShellWindowShell::HoverActivateDocTab() {
  if (FDocBar) FDocBar->Bar().FollowPointerHover();
}

void TShellWindowShell::ShowBulletToolbar(bool place) {
  if (!FFloatingBars) throw std::logic_error("no floating toolbars are registered to show the bullets toolbar");
  ShowBulletModeToolbar(*FFloatingBars, place);
}

void TShellWindowShell::CloseBulletToolbar() {
  if (FFloatingBars) CloseBulletModeToolbar(*FFloatingBars);
}

bool TShellWindowShell::SidePanelTakesWheel(TDoc& doc, const TWheelMessage& message) {
  TDocFormWidget* window = DocFormWidgetOf(doc);
  // A document without a window widget has no surface to map the point from, so the turn is
  // reported as not taken, just as when no panel callback is provided.
  if (!FSidePanelWheel || !window) return false;
  return FSidePanelWheel(window->Surface().mapToGlobal(QPoint(message.Point.X, message.Point.Y)), message);
}

void TShellWindowShell::OpenSymbolDialog(TDoc&, const AnsiString& fontName, int32_t code) {
  if (!FSymbols) throw std::logic_error("no Insert Symbol dialog is registered to edit the symbol field");
  ShowInsertSymbolForm(&FForm, *FSymbols).SelectSymbol(fontName, static_cast<char16_t>(code));
}

int32_t TShellWindowShell::SaveDocument(TDoc& doc) {
  if (!FFileCommands) throw std::logic_error("no file commands are registered to save the document");
  return FFileCommands->Save(doc);
}

void TShellWindowShell::AddFormatToPalette(const TCharFormat& format) {
  // Through the palette page when it is made, so that its list shows the new format highlighted.
  if (TFormatPalManagerModel* page = FormatPalettePage()) {
    page->AddFormat(&format);
    // The page's listener is optional, hence the test before the call. It runs after the format is
    // in the list, so it sees the new entry.
    if (page->OnChanged) page->OnChanged();
  } else {
    FormatPalette().AddFormat(&format);
  }
  // Reached from both branches, so the command states are worked out afresh whether the page or
  // the palette itself took the format.
  FForm.InvalidateCommandStates();
}
