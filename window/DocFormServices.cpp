/*
 * Keeps one process-wide pointer for each service the document window calls on and hands out a
 * reference at each request. Without a registered object, the editing operations and the typing
 * helpers fall back to a function-local static, while the shell has no fallback and throws.
 * Registration stores just the raw pointer, so a provider has to stay alive until another one or
 * nullptr replaces it.
 */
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
  // Built on the first call even when a provider is registered. The pointer is read again at each
  // call, so a later registration takes effect at once.
  static TDocFormEditing operations;
  return gEditing ? *gEditing : operations;
}

void RegisterWindowShell(TWindowShell* shell) { gShell = shell; }

TWindowShell& WindowShell() {
  if (!gShell) throw std::logic_error("no command manager is registered for the document window");
  return *gShell;
}

// Leaves the finding untouched, so a caller has to test the result before reading it.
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
bool TTypingHelpers::ClipChooserKey(TDoc&, TDocRange&) const { return false; }
void TTypingHelpers::AcceptPopupEntry(TDoc&) {}
void TTypingHelpers::PopupListKey(TDoc&, uint8_t) {}

void RegisterTypingHelpers(TTypingHelpers* helpers) { gHelpers = helpers; }

TTypingHelpers& TypingHelpers() {
  static TTypingHelpers builtIn;
  return gHelpers ? *gHelpers : builtIn;
}
