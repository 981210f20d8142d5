// The keyboard side of the document window: key-downs and key-ups, typed characters, input
// method characters and characters typed by their code.
#include <cstdio>
#include <string>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "editing/CapsLockState.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"
#include "platform/CodePage.h"
#include "window/CaretPopups.h"
#include "window/DocFormCursors.h"
#include "window/CharByCode.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace {

constexpr int32_t kSoundCapsLock = 12420;
constexpr int32_t kSoundNumLock = 12430;
constexpr int32_t kSoundLockTyping = 12470;
constexpr int32_t kSoundKeystroke = 12000;
constexpr int32_t kSoundLineEnd = 12500;
// How near the right end of its line the caret counts as near the end (device units).
constexpr int32_t kLineEndZone = 200;

bool IsModifier(uint8_t key) { return key == vkShift || key == vkControl || key == vkMenu; }

// The code page of the characters keys type.
constexpr int kWindowCodePage = 1252;

char32_t CodePointOf(const WideString& character) {
  if (character.size() == 2 && character[0] >= 0xD800 && character[0] <= 0xDBFF)
    return 0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) + (character[1] - 0xDC00);
  return character[0];
}

// A typed character or space went in as one new operation: the window marks it so that undo
// takes back the run of typed characters as "GroupUndo" groups it.
void MarkTypedKey(TDoc& doc, int32_t doneBefore, bool space) {
  if (doc.Edit.LastDoneIndex != doneBefore + 1) return;
  TUndoHistory& history = UndoHistory(doc);
  if (history.Operations.size() != static_cast<size_t>(doc.Edit.LastDoneIndex) + 1) return;
  TOperation& newest = *history.Operations.back();
  (space ? newest.TypedSpace : newest.TypedChar) = 1;
}

// A navigation key without a modifier while a pop-up list shows at the caret moves the list's
// highlight; the caret stays.
bool MovesPopupHighlight(TDoc& doc, uint8_t key, uint8_t shift) {
  return !(shift & (ksShift | ksCtrl | ksAlt)) && IsPopupListKey(key) && TypingHelpers().PopupShown(doc);
}

}  // namespace

int32_t TypingSoundEvent(uint8_t key) {
  if (key == 32) return 12300;
  if (key >= 48 && key <= 57) return key + 12152;
  if (key >= 65 && key <= 90) return key + 12035;
  if (key >= 97 && key <= 122) return key + 12003;
  return 0;
}

void TDocForm::KeyDownAhead(uint8_t key) {
  FKeyCountedAhead = false;
  if (WindowShell().CommandManagerBusy() || !IsLive()) return;
  if (!IsModifier(key)) ++FRepeatCount;
  FKeyCountedAhead = true;
}

bool TDocForm::KeyDown(const TKeyMessage& message) {
  const bool countedAhead = FKeyCountedAhead;
  FKeyCountedAhead = false;
  if (WindowShell().CommandManagerBusy() || !IsLive()) return false;
  const uint8_t key = message.Key;
  // Ctrl during a drag of the selection: the drop copies, and the cursor and prompt say so.
  if (key == vkControl && FDraggingSelection && FDropCaretShown && !FOleDragOver) SetDragCopies(true);
  if (!IsModifier(key) && !countedAhead) ++FRepeatCount;
  FDoc->Edit.ResetSearchStart();
  FLastKey = key;
  NoteKeyDown(key, (message.Shift & ksShift) != 0);
  if (key == vkEscape) {
    EscapeKey();
    return true;
  }
  if (MovesPopupHighlight(*FDoc, key, message.Shift)) {
    TypingHelpers().PopupListKey(*FDoc, key);
    return true;
  }
  int32_t command = 0;
  if (const TOwnKey own = OwnKeyOf(key, message.Shift, command); own != TOwnKey::None) {
    RunOwnKey(own, command);
    return true;
  }
  if (key == vkCapital || key == vkNumLock) {
    if (!message.AutoRepeat && FRepeatCount <= 1) {
      TTypingHelpers& helpers = TypingHelpers();
      if (helpers.TypingSoundsEnabled()) helpers.PlayEvent(key == vkCapital ? kSoundCapsLock : kSoundNumLock, false);
    }
    (key == vkCapital ? FCapsLockDown : FNumLockDown) = true;
    return false;
  }
  NavigationKey(key, message.Shift);
  return key >= vkPrior && key <= vkDown && !(message.Shift & ksAlt);
}

void TDocForm::KeyUp(const TKeyMessage& message) {
  FRepeatCount = 0;
  FKeyCountedAhead = false;
  if (message.Key == vkControl && FDraggingSelection && !FOleDragOver && !FMouse.NotYetMoved) SetDragCopies(false);
}

void TDocForm::SetDragCopies(bool copies) {
  FMouse.DragCopies = copies;
  SetCursor(copies ? crDupText : crDragText);
  ShowDragPrompt(copies);
}

bool TDocForm::TakesKeyFirst(uint8_t key, uint8_t shift) const {
  if (WindowShell().CommandManagerBusy() || !IsLive()) return false;
  int32_t command = 0;
  return MovesPopupHighlight(*FDoc, key, shift) || OwnKeyOf(key, shift, command) != TOwnKey::None;
}

TDocForm::TOwnKey TDocForm::OwnKeyOf(uint8_t key, uint8_t shift, int32_t& command) const {
  if (key != vkReturn && key != vkTab && key != vkBack) return TOwnKey::None;
  TDoc& doc = *FDoc;
  const bool selected = doc.Edit.HasSelection();
  const int32_t caretPar = doc.Edit.Caret.Par;
  const bool plain = !(shift & (ksCtrl | ksAlt));
  if (key == vkReturn) {
    if (TypingHelpers().PopupShown(doc)) return TOwnKey::AcceptPopupEntry;
    if (!selected && doc.IsRowEndPar(caretPar) && WindowEditing().SelectionWithinOneTable(doc)) return TOwnKey::InsertRow;
    return TOwnKey::None;
  }
  if (key == vkTab && plain && doc.IsTablePar(caretPar)) return (shift & ksShift) ? TOwnKey::PrevCell : TOwnKey::NextCell;
  if (!plain || selected || doc.Edit.Caret.Char != 0) return TOwnKey::None;
  // At the start of a paragraph Tab and Backspace change the list level when the setting asks;
  // Shift+Tab takes back what Tab did.
  if ((shift & ksShift) && key == vkTab) {
    if (Options().Edit.TabLstLvl && WindowShell().CommandEnabled(9340)) {
      command = 9340;
      return TOwnKey::ListLevel;
    }
    return TOwnKey::None;
  }
  if (shift & ksShift) return TOwnKey::None;
  if (Options().Edit.TabLstLvl) {
    TWindowShell& shell = WindowShell();
    if (key == vkBack && shell.CommandEnabled(9340)) command = 9340;
    if (key == vkTab && (shell.CommandEnabled(9340) || shell.CommandEnabled(9341))) command = 9341;
    if (command) return TOwnKey::ListLevel;
  }
  const TPar* par = doc.ParAt(caretPar);
  if (key == vkBack && par && par->Format[psList] != 0 && par->Format[psList] != kUndefined) return TOwnKey::RemoveList;
  return TOwnKey::None;
}

void TDocForm::RunOwnKey(TOwnKey kind, int32_t command) {
  TDoc& doc = *FDoc;
  switch (kind) {
    case TOwnKey::AcceptPopupEntry: TypingHelpers().AcceptPopupEntry(doc); break;
    case TOwnKey::InsertRow: WindowEditing().InsertRowBelow(doc, doc.Edit.Caret.Par); break;
    case TOwnKey::NextCell: WindowEditing().NextCell(doc, false); break;
    case TOwnKey::PrevCell: WindowEditing().NextCell(doc, true); break;
    case TOwnKey::ListLevel: WindowShell().ExecuteCommand(command); break;
    case TOwnKey::RemoveList: WindowEditing().RemoveListFormat(doc); break;
    case TOwnKey::None: break;
  }
}

void TDocForm::EscapeKey() {
  TTypingHelpers& helpers = TypingHelpers();
  // The clip chooser's typed key goes with it, joined to the typing before it: no step of its
  // own to undo.
  TDocRange key;
  if (helpers.ClipChooserKey(*FDoc, key)) WindowEditing().RemoveTypedKey(*FDoc, key);
  if (!helpers.ClosePopups(*FDoc)) {
    TWindowShell& shell = WindowShell();
    if (FAutoScrollTimer || FDraggingSelection || FThumbDragging || FHost->HasCapture())
      CancelMode();
    else if (shell.MouseMode() != 0)
      shell.ExecuteCommand(700);
    else if (shell.FullScreen())
      shell.ExecuteCommand(7000);
    else if (FDoc->PrintPreview)
      shell.ExecuteCommand(290);
  }
  if (IsLive()) ScheduleShowCaret();
}

bool TDocForm::CaretNearLineEnd() const {
  const TPar* par = FDoc->ParAt(FDoc->Edit.Caret.Par);
  if (!par || (par->Format[psAlignment] != paLeft && par->Format[psAlignment] != paJustify)) return false;
  const TLine* line = FView->CaretLine();
  if (!line || !line->Box) return false;
  if (line->Box->Page) FView->PlacePage(*line->Box->Page);
  int32_t x = 0, y = 0;
  line->Box->PointToDoc(x, y);
  const int32_t right = x + line->Box->ViewRect.Width() - FView->TwipsToDevX(line->Box->Insets.Right);
  return right - FView->CaretX <= kLineEndZone;
}

bool TDocForm::Char(uint8_t character) {
  if (character < 32 || WindowShell().CommandManagerBusy() || !IsLive()) return false;
  const char byte = static_cast<char>(character);
  return TypeCharacter(CodePageToWide(kWindowCodePage, std::string_view(&byte, 1)), character);
}

bool TDocForm::TypeCharacter(const WideString& character, uint8_t byte) {
  if (character.empty() || WindowShell().CommandManagerBusy() || !IsLive()) return false;
  if (FLastKey < 32) FLastKey = byte;
  const uint8_t key = FLastKey;
  TTypingHelpers& helpers = TypingHelpers();
  // The lock keys give this character a sound of their own, and so does a character typed near
  // the end of a line; its keystroke sound is left out then.
  bool ownSound = false;
  if ((FCapsLockDown || (FNumLockDown && byte >= '0' && byte <= '9')) && helpers.EventHasSound(kSoundLockTyping)) {
    helpers.PlayEvent(kSoundLockTyping, false);
    ownSound = true;
  } else if (!FDoc->Edit.HasSelection() && helpers.EventHasSound(kSoundLineEnd) && CaretNearLineEnd()) {
    helpers.PlayEvent(kSoundLineEnd, false);
    ownSound = true;
  }
  FCapsLockDown = FNumLockDown = false;

  const char32_t code = CodePointOf(character);
  NoteTypedCharacter(character.size() == 1 ? character[0] : char16_t(0));
  helpers.CharacterTyping(*FDoc, code);
  const int32_t doneBefore = FDoc->Edit.LastDoneIndex;
  WindowEditing().TypeCharacter(*FDoc, character);
  MarkTypedKey(*FDoc, doneBefore, code == U' ');
  FDoc->CountEditingTime();
  ++FDoc->TypedChars;

  // The keystroke sound goes by the key, not by the character: a and A sound alike.
  int32_t event = TypingSoundEvent(key);
  if (event == 0 || !helpers.EventHasSound(event)) event = helpers.TypingSoundsEnabled() ? kSoundKeystroke : 0;
  if (event != 0 && !ownSound) helpers.PlayEvent(event, FRepeatCount > 1 && key == FLastSoundKey);
  FLastSoundKey = key;

  if (IsLive()) helpers.CharacterTyped(*FDoc, code);
  FLastKey = 0;
  return true;
}

void TDocForm::InputMethodChar(uint32_t code) {
  if (!IsLive()) return;
  // A character beyond the first plane comes as two surrogates: it goes in as one character.
  if (code >= 0xD800 && code <= 0xDBFF) {
    FPendingSurrogate = static_cast<uint16_t>(code);
    return;
  }
  WideString character;
  if (code >= 0xDC00 && code <= 0xDFFF) {
    if (!FPendingSurrogate) return;
    character = {static_cast<char16_t>(FPendingSurrogate), static_cast<char16_t>(code)};
  } else {
    character = WideString(1, static_cast<char16_t>(code));
  }
  FPendingSurrogate = 0;
  if (code < 32 || code == 127) return;
  // A character of the window's code page keeps its byte (its key sound, the lock keys).
  const std::string bytes = WideToCodePage(kWindowCodePage, character, '\0');
  TypeCharacter(character, bytes.size() == 1 ? static_cast<uint8_t>(bytes[0]) : 0);
}

void TDocForm::InsertCharByCode(const AnsiString& text) {
  if (!IsLive()) return;
  const std::optional<TCharByCode> parsed = ParseCharByCode(text);
  if (!parsed) return;
  TWindowEditing& editing = WindowEditing();
  AnsiString font;
  bool found = true;
  if (parsed->Kind == ckCodePage || parsed->Code == 160 || parsed->Code == 16)
    font = editing.TypingFontName(*FDoc);
  else
    found = editing.FindFontForChar(*FDoc, parsed->Code, font);
  if (!found) {
    ShowErrorMsg(FillInValues("Sorry but no font on your system has a character with code %s.", {text}));
    return;
  }
  editing.InsertSymbol(*FDoc, parsed->Code, font, parsed->Kind);
}
