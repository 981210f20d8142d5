#include "window/DocFormServices.h"

#include "window/DocFormEditing.h"

#include <stdexcept>

#include "document/Doc.h"

namespace {

TWindowEditing* gEditing = nullptr;
TWindowShell* gShell = nullptr;
TTypingHelpers* gHelpers = nullptr;

}  // namespace

TWindowEditing::~TWindowEditing() = default;
TWindowShell::~TWindowShell() = default;
TTypingHelpers::~TTypingHelpers() = default;

void RegisterWindowEditing(TWindowEditing* editing) { gEditing = editing; }

TWindowEditing& WindowEditing() {
  static TDocFormEditing operations;
  return gEditing ? *gEditing : operations;
}

void RegisterWindowShell(TWindowShell* shell) { gShell = shell; }

TWindowShell& WindowShell() {
  if (!gShell) throw std::logic_error("no command manager is registered for the document window");
  return *gShell;
}

bool TWindowShell::IsVavuroRuzeDoc(TDoc&) const { return false; }

int32_t TWindowShell::SaveDocument(TDoc& doc) {
  ExecuteCommand(180);
  return doc.Modified ? 2 : 0;
}

void TWindowShell::CloseDocument(TDoc&) {
  throw std::logic_error("no document dispatcher is registered to close the document window");
}

void TWindowShell::FollowAddress(const AnsiString&) {
  throw std::logic_error("no command dispatcher is registered to follow an address from the document window");
}

void TWindowShell::FollowHyperlink(TDoc&, TField&) {
  throw std::logic_error("no hyperlink services are registered to follow a hyperlink from the document window");
}

void TWindowShell::DropFiles(TDoc&, const std::vector<std::string>&, int) {
  throw std::logic_error("no document dispatcher is registered to take files dropped into the document window");
}

void TWindowShell::ZoomAtPoint(bool, TPoint, int32_t, TPoint, int32_t) {
  throw std::logic_error("no command dispatcher is registered to zoom the document window");
}

int32_t TWindowShell::StatusMode() const {
  throw std::logic_error("no main window is registered for the document window's status bar");
}

void TWindowShell::ShowStatusMessage(const AnsiString&) {
  throw std::logic_error("no main window is registered for the document window's status bar");
}

void TWindowShell::EndStatusMessage() {
  throw std::logic_error("no main window is registered for the document window's status bar");
}

AnsiString TWindowShell::MenuItemCaption(int32_t) {
  throw std::logic_error("no command manager is registered to caption the document window's menu items");
}

void TWindowShell::ExecuteCommandWithNumber(int32_t, int32_t) {
  throw std::logic_error("no command manager is registered to run the document window's command with its number");
}

void TWindowShell::HoverActivateDocTab() {
  throw std::logic_error("no main window is registered to activate the document tab under the mouse");
}

void TWindowShell::OpenSymbolDialog(TDoc&, const AnsiString&, int32_t) {
  throw std::logic_error("no Insert Symbol dialog is registered to edit the symbol field");
}

void TWindowShell::ShowBulletToolbar(bool) {
  throw std::logic_error("no main window is registered to show the bullets toolbar");
}

void TWindowShell::CloseBulletToolbar() {
  throw std::logic_error("no main window is registered to close the bullets toolbar");
}

void TWindowShell::AddFormatToPalette(const TCharFormat&) {
  throw std::logic_error("no format palette is registered to take the format picked from the document");
}

bool TTypingHelpers::MisspelledAtCaret(TDoc&, TSpellingFinding&) { return false; }

void TTypingHelpers::SpellingChoice(TDoc&, const TSpellingFinding&, const TSpellingChoice&) {
  throw std::logic_error("no spellchecker is registered for the document window's spelling menu");
}

bool TTypingHelpers::TypingSoundsEnabled() const { return false; }
bool TTypingHelpers::EventHasSound(int32_t) const { return false; }
void TTypingHelpers::PlayEvent(int32_t, bool) {}
void TTypingHelpers::CharacterTyping(TDoc&, char32_t) {}
void TTypingHelpers::CharacterTyped(TDoc&, char32_t) {}
bool TTypingHelpers::ClosePopups(TDoc&) { return false; }
bool TTypingHelpers::PopupShown(TDoc&) const { return false; }
bool TWindowShell::SidePanelTakesWheel(TDoc&, const TWheelMessage&) { return false; }
bool TTypingHelpers::ClipChooserKey(TDoc&, TDocRange&) const { return false; }
void TTypingHelpers::AcceptPopupEntry(TDoc&) {}
void TTypingHelpers::PopupListKey(TDoc&, uint8_t) {}

void RegisterTypingHelpers(TTypingHelpers* helpers) { gHelpers = helpers; }

TTypingHelpers& TypingHelpers() {
  static TTypingHelpers builtIn;
  return gHelpers ? *gHelpers : builtIn;
}
