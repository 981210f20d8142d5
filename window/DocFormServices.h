#pragma once
// What the document window asks of the subsystems around it: the editing operations that typing
// and the navigation keys end in, the command manager, event sounds and the typing helpers
// (AutoCorrect, spelling as you type, the clip chooser and the Zidad Uvud list).
//
// Each provider registers its implementation at start-up. The editing operations and the
// command manager have no built-in answer: a window that needs them without a provider raises
// an error that names the missing provider. Sounds and the typing helpers stand by doing
// nothing until their providers come. Registered services are not owned.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/DocViewLink.h"
#include "document/Positions.h"
#include "platform/Geometry.h"

class TCompoundFragment;
struct TCharFormat;
class TDoc;
class TField;
struct TInsertionHandle;
struct TWheelMessage;

// The editing operations of a document.
class TWindowEditing {
public:
  virtual ~TWindowEditing();
  // Edit action 13: one typed character at the caret (replacing the selection), in UTF-16 (a
  // character beyond the first plane as its pair of surrogates).
  virtual void TypeCharacter(TDoc& doc, const WideString& character) = 0;
  // Edit action 16 on a key typed for a pop-up (the clip chooser's), joined to the typing before
  // it so that it makes no step of its own to undo.
  virtual void RemoveTypedKey(TDoc& doc, const TDocRange& key) = 0;
  // Edit action 44: a character given by its code in a font (kind 0 OEM, 1 code page, 2 UTF-16).
  virtual void InsertSymbol(TDoc& doc, int32_t code, const AnsiString& fontName, uint8_t kind) = 0;
  // A font that has the UTF-16 character; false when no font has it.
  virtual bool FindFontForChar(TDoc& doc, int32_t code, AnsiString& fontName) = 0;
  // The name of the typing font.
  virtual AnsiString TypingFontName(TDoc& doc) = 0;
  // The caret moves to the position by a key: mode 0 extends the selection from the anchor, 1
  // collapses it onto the caret, 2 keeps a block of table cells; the view scrolls to the caret,
  // repaints and places its caret as far as the caller asks.
  virtual void MoveCaretByKey(TDoc& doc, const TDocPos& pos, int32_t mode, uint8_t key, const TViewFollow& follow) = 0;
  // The start of the word before / after the position (Ctrl+Left, Ctrl+Right).
  virtual TDocPos PrevWordStart(TDoc& doc, const TDocPos& pos) = 0;
  virtual TDocPos NextWordStart(TDoc& doc, const TDocPos& pos) = 0;
  // The caret stands at the position without touching the selection; the view follows as the
  // caller asks.
  virtual void SetCaretPos(TDoc& doc, const TDocPos& pos, const TViewFollow& follow) = 0;
  // The fixed end of the selection that keys extend.
  virtual TDocPos SelectionAnchor(TDoc& doc) = 0;
  // Every selected range covers whole cells of one table.
  virtual bool IsCellSelection(TDoc& doc) = 0;
  // The cells become the selection (widened to whole cells) with the anchor kept; the current
  // formats, the window and the command states follow.
  virtual void SelectCells(TDoc& doc, const TCompoundFragment& cells) = 0;
  // Editing moves to the header or footer container as the page shows it; the caret goes to
  // its start.
  virtual void EnterHeaderFooter(TDoc& doc, TField* container, int32_t page) = 0;
  // Every selected range (or the caret) lies in one table.
  virtual bool SelectionWithinOneTable(TDoc& doc) = 0;
  // Edit action 60: the caret goes to the next cell (a new row after the table's last cell) or,
  // backward, to the previous one.
  virtual void NextCell(TDoc& doc, bool backward) = 0;
  // Edit action 68 with the row-insert request of a row's end mark: a new row below its row.
  virtual void InsertRowBelow(TDoc& doc, int32_t rowEndPar) = 0;
  // Edit action 68 at an insertion marker of a table (its table paragraph filled): a row above the
  // marker's row, or below the last row, or a column at its boundary when the table takes one
  // more.
  virtual void InsertAtMarker(TDoc& doc, const TInsertionHandle& marker) = 0;
  // Edit action 50 on the caret's paragraph when its list is not the style's (the person is
  // asked about the style's list then).
  virtual void RemoveListFormat(TDoc& doc) = 0;
};
// nullptr puts the editing subsystem's operations back (tests register their own).
void RegisterWindowEditing(TWindowEditing* editing);
TWindowEditing& WindowEditing();

// The command manager and the rest of the shell as the window sees them.
class TWindowShell {
public:
  virtual ~TWindowShell();
  // Commands run while the manager works are refused; key messages are dropped meanwhile.
  virtual bool CommandManagerBusy() const = 0;
  virtual void ExecuteCommand(int32_t command) = 0;
  virtual bool CommandEnabled(int32_t command) = 0;
  // A command that takes a number (the Tabs dialog's stop to select first).
  virtual void ExecuteCommandWithNumber(int32_t command, int32_t number) = 0;
  // The user moved the view (a scroll bar, a hand-scroll drag): the work that waits for the user
  // to pause measures its pause from now.
  virtual void StampUserAction() = 0;
  // The window became the active document window.
  virtual void DocWindowActivated(TDoc& doc) = 0;
  virtual bool FullScreen() const = 0;
  // The mouse mode of the main window (0 none; others: format brush, bullet picking ...).
  virtual int32_t MouseMode() const = 0;
  // The document collecting the clipboard history, which closes without a question.
  virtual bool IsVavuroRuzeDoc(TDoc& doc) const = 0;
  // Saves the document: 0 saved, otherwise the save did not happen.
  virtual int32_t SaveDocument(TDoc& doc) = 0;
  // Closes the document and its window through the document dispatcher.
  virtual void CloseDocument(TDoc& doc) = 0;
  // Follows an address written in the text (command 202500 with its text), which opens known schemes only.
  virtual void FollowAddress(const AnsiString& address) = 0;
  // Follows a HYPERLINK field of the document through the hyperlink rules.
  virtual void FollowHyperlink(TDoc& doc, TField& link) = 0;
  // Files dropped into the document's window: mode 1 inserts each, 2 a hyperlink to each.
  virtual void DropFiles(TDoc& doc, const std::vector<std::string>& files, int mode) = 0;
  // Command 206200: the view zooms in or out by the step (percent) keeping the point (relative to the text
  // area) in place; the page under it (-1 none) and the point relative to that page (view pixels) come along.
  virtual void ZoomAtPoint(bool zoomIn, TPoint point, int32_t page, TPoint pagePoint, int32_t step) = 0;
  // The status bar's mode (0 panels, 1 progress, 2 a message) and a message shown in it (UTF-8).
  virtual int32_t StatusMode() const = 0;
  virtual void ShowStatusMessage(const AnsiString& text) = 0;
  // The status bar shows its panels again.
  virtual void EndStatusMessage() = 0;
  // The menu caption of a command with its "&" letter, a tab and its first hot key when it has one (UTF-8).
  virtual AnsiString MenuItemCaption(int32_t command) = 0;
  // The Diruvid Ozovi's document map or bookmark panel, shown and under the pointer (the wheel message's
  // point is the document window's), takes the wheel turn: true when it did.
  virtual bool SidePanelTakesWheel(TDoc& doc, const TWheelMessage& message) = 0;
  // While the mouse button stays down, a document tab the pointer rests on is activated.
  virtual void HoverActivateDocTab() = 0;
  // The Insert Symbol dialog on a font and a character (UTF-16 code, symbol fonts in the private area) for
  // the selected SYMBOL field.
  virtual void OpenSymbolDialog(TDoc& doc, const AnsiString& fontName, int32_t code) = 0;
  // "Pick new format from document": the character format picked becomes a new format of the format palette.
  virtual void AddFormatToPalette(const TCharFormat& format) = 0;
  // Bullet mode's toolbar: shown beside the caret paragraph's label (placed again when it was hidden or when
  // place is set) with its buttons brought up to date; or closed.
  virtual void ShowBulletToolbar(bool place) = 0;
  virtual void CloseBulletToolbar() = 0;
};
void RegisterWindowShell(TWindowShell* shell);
TWindowShell& WindowShell();

// What the spellchecker found at the caret, for the spelling pop-up menu.
enum TSpellingProblem : uint8_t { spNone = 0, spMisspelt = 1, spDoubled = 2, spNoSpellchecker = 3 };
struct TSpellingFinding {
  TSpellingProblem Problem = spNone;
  // The word (both words of a doubled word).
  TDocRange Word;
  int32_t Language = 0;
  // The suggestions, already in UTF-16.
  std::vector<WideString> Suggestions;
  // The user dictionaries of the word's spellchecker: file names without folder and extension.
  std::vector<WideString> Dictionaries;
};

// What a click in the spelling pop-up menu does.
enum TSpellingChoiceKind : uint8_t {
  sckNone = 0,          // a separator or a sub-menu
  sckCommand,           // Value: the command
  sckReplace,           // Value: the suggestion's index; the word is selected first
  sckAutoCorrect,       // Value: the suggestion's index; the rule word -> suggestion, then as sckReplace
  sckLanguage,          // Value: the language
  sckAddToDictionary,   // Value: the dictionary's index
  sckEditDictionary,    // Value: the dictionary's index
};
struct TSpellingChoice {
  TSpellingChoiceKind Kind = sckNone;
  int32_t Value = 0;
};

// Sounds and the helpers that follow typing. Built-in: nothing plays and nothing is offered.
class TTypingHelpers {
public:
  virtual ~TTypingHelpers();
  virtual bool TypingSoundsEnabled() const;
  // The event is enabled and has a sound.
  virtual bool EventHasSound(int32_t event) const;
  // keepPlaying: a sound of that event still playing is not started again.
  virtual void PlayEvent(int32_t event, bool keepPlaying);
  // Before a typed character goes in at the caret (spelling as you type keeps the word being
  // typed unmarked meanwhile).
  virtual void CharacterTyping(TDoc& doc, char32_t character);
  // After a character went in: AutoCorrect on a word delimiter, the typed word for spelling,
  // the clip chooser and the Zidad Uvud list.
  virtual void CharacterTyped(TDoc& doc, char32_t character);
  // Closes the clip chooser and the Zidad Uvud list; true when one was shown (Esc).
  virtual bool ClosePopups(TDoc& doc);
  // The spellchecker reports a misspelled or doubled word, or a word whose language has no
  // spellchecker, at the caret of the document (which becomes the active one). Built-in: never.
  virtual bool MisspelledAtCaret(TDoc& doc, TSpellingFinding& finding);
  // A suggestion, an AutoCorrect rule or a dictionary chosen in the spelling pop-up menu for the
  // finding (a replaced word is selected). Built-in: an error that names the missing spellchecker.
  virtual void SpellingChoice(TDoc& doc, const TSpellingFinding& finding, const TSpellingChoice& choice);
  // The clip chooser or the Zidad Uvud list is shown at the caret.
  virtual bool PopupShown(TDoc& doc) const;
  // The clip chooser is shown for a clip key typed before the caret: the key's range, from its
  // first asterisk to the caret. Built-in: never (no clip library provider).
  virtual bool ClipChooserKey(TDoc& doc, TDocRange& key) const;
  // Enter in a shown list: the highlighted clip or completion goes in for the typed key.
  virtual void AcceptPopupEntry(TDoc& doc);
  // Page Up/Down, Home, End, Up or Down (no modifier) in a shown list: the highlight moves.
  virtual void PopupListKey(TDoc& doc, uint8_t key);
};
void RegisterTypingHelpers(TTypingHelpers* helpers);
TTypingHelpers& TypingHelpers();
