/*
 * Carries out the edit commands: typed breaks and characters, deletions, clipboard work, dates and
 * fields, selecting and paragraph operations. Register enters the command numbers with the
 * dispatcher; ExecuteCommand finds the command document and passes the number to Run, which picks
 * a method. The methods work out a range or arguments and mostly leave the change to an edit
 * action started through the global ExecuteCommand. Comparing the last operation serial before and
 * after a step tells whether it changed anything, so that related steps can be linked into one
 * undo step. Deletions that may join tables set FTableCorrection, which CorrectTables reads once
 * the command is over.
 */
#include "shell/commands/EditCommandExecutor.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/DataLocations.h"
#include "core/DateTime.h"
#include "core/DateTimeText.h"
#include "core/MessageServices.h"
#include "core/EventSounds.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/ContentStream.h"
#include "document/Line.h"
#include "document/layout/Boxes.h"
#include "document/Par.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "editing/TextConversion.h"
#include "editing/Calculator.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingServices.h"
#include "editing/FieldUpdate.h"
#include "editing/InsertFile.h"
#include "editing/Operation.h"
#include "editing/ParagraphCommands.h"
#include "editing/PasteData.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/InputScripts.h"
#include "editing/TextQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "platform/CodePage.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/CommandSounds.h"

namespace {

// The command's own keyboard-layout dialog, for the one conversion the command runs.
class TCommandLayoutsDialog final : public TKeyboardLayoutsDialog {
public:
  // The registration points at this object, so the object has to stay alive for as long as a
  // conversion may ask for the layouts. The destructor registers null, also when the conversion
  // throws.
  explicit TCommandLayoutsDialog(IEditCommandDialogs& dialogs) : FDialogs(dialogs) { RegisterKeyboardLayoutsDialog(this); }
  ~TCommandLayoutsDialog() override { RegisterKeyboardLayoutsDialog(nullptr); }
  bool ChooseKeyboardLayouts(int32_t& source, int32_t& target) override {
    return FDialogs.ChooseKeyboardLayouts(source, target);
  }

private:
  IEditCommandDialogs& FDialogs;
};

// The inserted characters of 3000 to 3027: content codes typed (indexes 0, 1, 2, 22), bytes of
// the Windows-1252 set and, for the last three, UTF-16 code points.
constexpr uint16_t kInsertedChars[28] = {13,   11,   12,   9,    0xA9, 0xAE, 0x99, 0xA0, 0x10, 0x1F,
                                         0x85, 0x97, 0x96, 0x27, 0x91, 0x92, 0x93, 0x94, 0xAB, 0xBB,
                                         0x84, 0x93, 15,   0xA7, 0xB6, 0x2003, 0x2002, 0x2005};

constexpr int32_t kSoundTypeBreak = 12400, kSoundAutoCorrect = 2200, kSoundDelete = 2300, kSoundCopy = 2320,
                  kSoundPaste = 2340, kSoundCut = 2360, kSoundDateTime = 2460, kSoundUndo = 2540,
                  kSoundRedo = 2560;

constexpr int32_t kSoundAppendToVavuroRuze = 2380, kSoundCutToVavuroRuze = 2385, kSoundEmptyVavuroRuze = 2400,
                  kSoundPasteFromVavuroRuze = 2420;

constexpr uint8_t kKindPasteAllFormatting = 14;

// The count includes the paragraph mark: an empty paragraph counts 1, and a range whose end is at
// or past the count takes the mark in. A paragraph that does not exist counts 0, so callers can
// ask about one without a check of their own.
int32_t CharCount(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  return p ? p->CharCount() : 0;
}

TDocPos Pos(int32_t par, int32_t ch) { return TDocPos{par, ch, 0, 0}; }

// The selection's single range or the caret as an empty range.
TDocRange SelectionOrCaret(TDoc& doc) {
  // Of several ranges the first is returned; callers that cannot work with more than one test the
  // selection's count themselves.
  if (doc.Edit.HasSelection()) return *doc.Edit.Selection.FirstRange();
  return TDocRange{doc.Edit.Caret, doc.Edit.Caret};
}

// SetSelection takes the end's character before its paragraph, the reverse of the order for the
// start.
void SelectRange(TDoc& doc, const TDocRange& range) {
  SetSelection(doc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
}

// Whether the last history entry was added since serial, and when it was and the entry before
// it also belongs to this command, ties them into one undo step.
bool Committed(TDoc& doc, uint32_t serialBefore) { return GetLastOperationSerial(doc) != serialBefore; }

// Index 0 is left out because no entry comes before it to be linked to. The caller has to make
// sure with Committed that the last entry is its own; otherwise an earlier command's entry would
// be tied to the one before it.
void LinkLastToPrevious(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  const int32_t index = doc.Edit.LastDoneIndex;
  if (index >= 1 && index < static_cast<int32_t>(history.Operations.size()))
    history.Operations[static_cast<size_t>(index)]->LinkedToPrevious = 1;
}

// Changes the kind of the last done entry, whoever added it, so it is called after Committed has
// shown that the step just run left an entry.
void NameLastOperation(TDoc& doc, uint8_t kind) {
  TUndoHistory& history = UndoHistory(doc);
  const int32_t index = doc.Edit.LastDoneIndex;
  if (index >= 0 && index < static_cast<int32_t>(history.Operations.size()))
    history.Operations[static_cast<size_t>(index)]->Kind = kind;
}

// Walks the range paragraph by paragraph: the first from the range's start, the last up to its
// end, those between in full. For a range from paragraph 2, character 5 to paragraph 4, character
// 3 it looks at 2 from 5 on, the whole of 3, and characters 0 to 2 of 4. An empty range counts as
// separators.
bool OnlySeparators(TDoc& doc, const TDocRange& range) {
  for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
    const int32_t from = p == range.Start.Par ? range.Start.Char : 0;
    const int32_t to = p == range.End.Par ? range.End.Char : CharCount(doc, p);
    for (int32_t c = from; c < to; ++c)
      if (IsAlphanumericAt(doc, p, c)) return false;
  }
  return true;
}

// The range that deletes the character after the position (the paragraph mark joins the next
// paragraph of the story); empty when there is none.
TDocRange CharAfter(TDoc& doc, const TDocPos& pos) {
  // With four characters and the mark the count is 5. From character 3 the range is 3 to 4; from
  // character 4, the mark, it runs to the start of the next paragraph, which joins the two. Where
  // the next position would split a surrogate pair the range is one longer, so that half a
  // character is never left behind.
  const int32_t count = CharCount(doc, pos.Par);
  if (pos.Char + 1 < count) {
    const TDocPos next = Pos(pos.Par, pos.Char + 1);
    return {pos, SplitsSurrogatePair(doc, next) ? Pos(pos.Par, pos.Char + 2) : next};
  }
  if (pos.Par < doc.StoryEnd(doc.StoryOfPar(pos.Par))) return {Pos(pos.Par, count - 1), Pos(pos.Par + 1, 0)};
  return {pos, pos};
}

// The mirror of CharAfter: at character 0 the range starts on the mark of the paragraph before,
// and at the first paragraph of a story it is empty, so a deletion never reaches into another
// story.
TDocRange CharBefore(TDoc& doc, const TDocPos& pos) {
  if (pos.Char > 0) {
    const TDocPos previous = Pos(pos.Par, pos.Char - 1);
    return {SplitsSurrogatePair(doc, previous) ? Pos(pos.Par, pos.Char - 2) : previous, pos};
  }
  if (pos.Par > doc.StoryStart(doc.StoryOfPar(pos.Par)))
    return {Pos(pos.Par - 1, std::max(CharCount(doc, pos.Par - 1) - 1, 0)), Pos(pos.Par, 0)};
  return {pos, pos};
}

// For one plain range; DeleteSelection passes a whole fragment instead. The flags differ from
// caller to caller and decide how the deletion treats paragraph marks and spacing.
void DeleteRangeWith(TDoc& doc, const TDocRange& range, uint16_t flags) {
  TDeleteRangeArgs args;
  args.Start = range.Start;
  args.End = range.End;
  args.Flags = flags;
  ::ExecuteCommand(doc, args);
}

void DeleteCells(TDoc& doc, int32_t kind) {
  TDeleteCellsArgs args;
  args.Kind = kind;
  ::ExecuteCommand(doc, args);
}

// The line that holds the position: its first character and its length; the paragraph as one
// line when it has no lines laid out.
TDocRange LineAt(TDoc& doc, const TDocPos& pos) {
  // The lines are read from the layout, so the paragraph has to be laid out first.
  doc.EnsureParagraphLaidOut(pos.Par);
  const TPar* par = doc.ParAt(pos.Par);
  if (par && !par->Lines.empty()) {
    for (const auto& line : par->Lines) {
      const bool last = line == par->Lines.back();
      if (pos.Char < line->FirstChar + line->CharCount || last)
        return {Pos(pos.Par, line->FirstChar), Pos(pos.Par, line->FirstChar + line->CharCount)};
    }
  }
  return {Pos(pos.Par, 0), Pos(pos.Par, CharCount(doc, pos.Par))};
}

// The first position of the table that holds the paragraph.
bool AtTableStart(TDoc& doc, const TDocPos& pos) {
  if (!doc.IsTablePar(pos.Par)) return false;
  const TDocRange table = doc.GetTableRange(pos.Par);
  return table.Start.Par == pos.Par && pos.Char == 0;
}

// AutoCorrect as you type runs when the option is on and the language tools carry it out.
bool AutoCorrectAsYouType() {
  // The action may be missing from the table, or be there without a routine; in both cases nothing
  // would carry the correction out.
  const TEditAction* action = EditAction(TAutoCorrectAfterTypingArgs::Action);
  return Options().Autocorrect.AsYouType && action && action->Routine;
}

void RunCommand(int32_t command) { CommandManager().Executor().ExecuteCommand(command); }

// Exceptions stop at the command: the message names what went wrong.
template <class Body>
void Guarded(Body body) {
  // Standard exceptions end here, so the caller goes on as after a finished command, and steps
  // done before the throw stay in the document. Anything not derived from std::exception passes
  // through.
  try {
    body();
  } catch (const std::exception& error) {
    ShowErrorMsg(RichLiteral(error.what()));  // it may name a file
  }
}

}  // namespace

// The default bodies serve a clipboard that does not override them. The throw ends the command
// before its sound or its deletion, and Guarded shows the text; a failing CopySelection is caught
// earlier, in CopyOrCut, which shows its own message.
bool IEditClipboard::CopySelection(TDoc&, bool) { throw std::runtime_error(kNoClipboardManager); }

void IEditClipboard::Paste(TDoc&, int32_t, int32_t) { throw std::runtime_error(kNoClipboardManager); }

bool IEditClipboard::AppendToVavuroRuze(TDoc&) { throw std::runtime_error(kNoClipboardManager); }

bool IEditClipboard::EmptyVavuroRuze() { throw std::runtime_error(kNoClipboardManager); }

void IEditClipboard::ToggleVavuroRuzeCollecting() { throw std::runtime_error(kNoClipboardManager); }

// 255 stands for a selection that is not one of cells. A selection of cells can still give tsNone,
// for which DeleteBackward asks what to delete. The kind has to be read before a deletion changes
// the selection.
uint8_t TableSelectionKindOf(TDoc& doc) {
  return IsCellSelection(doc, doc.Edit.Selection) ? static_cast<uint8_t>(GetTableSelType(doc)) : uint8_t{255};
}

// Returns false, with a message and an unchanged document, when the selection holds the end of a
// note. marksTableJoin is reset first, so the caller's flag is right on that path too.
bool DeleteSelection(TDoc& doc, bool& marksTableJoin) {
  marksTableJoin = false;
  if (SelectionHasNoteEnd(doc)) {
    ShowInfoMsg(kNoteEndDeleteMessage);
    return false;
  }
  TCompoundFragment& selection = doc.Edit.Selection;
  if (selection.Count() == 1) {
    const TDocRange range = *selection.FirstRange();
    // The two tests find text that is all there is between two tables. With tables in paragraphs 0
    // to 3 and 5 to 8 and six characters in paragraph 4, a selection from 4,0 to 4,6 starts after
    // one table and ends, mark included, before the other. Deleting it brings them together, which
    // CorrectTables then looks at.
    const bool afterTable = range.Start.Char == 0 && range.Start.Par > 0 && doc.IsTablePar(range.Start.Par - 1) &&
                            !doc.IsTablePar(range.Start.Par);
    const bool beforeTable = range.End.Char >= CharCount(doc, range.End.Par) && range.End.Par + 1 < doc.ParCount() &&
                             doc.IsTablePar(range.End.Par + 1) && !doc.IsTablePar(range.End.Par);
    if (afterTable && beforeTable &&
        doc.GetTableRange(range.Start.Par - 1).Start.Par != doc.GetTableRange(range.End.Par + 1).Start.Par)
      marksTableJoin = true;
  }
  // Smart spacing at words is asked for as soon as one range holds a letter or digit; a selection
  // of nothing but separators is deleted exactly as selected.
  uint16_t flags = idLastParMark;
  if (Options().Edit.WiseCutPaste) {
    for (int32_t k = 0; k < selection.Count(); ++k)
      if (!OnlySeparators(doc, *selection.GetRange(k))) flags |= idSmartSpacingAtWords;
  }
  // The deletion changes the selection it works from: it works from a copy.
  TCompoundFragment copy;
  copy.Assign(selection);
  TDeleteRangeArgs args;
  args.Fragment = &copy;
  args.Flags = flags;
  ::ExecuteCommand(doc, args);
  PlayCommandSound(kSoundDelete);
  return true;
}

TEditCommandExecutor::TEditCommandExecutor(IEditClipboard& clipboard, IEditCommandDialogs& dialogs)
    : FClipboard(clipboard), FDialogs(dialogs) {}

// Built on the first call and kept for the program's life. A command that Run handles but that is
// missing here is not registered by Register and so does not reach this executor through it. The
// run 3000 to 3027 has to match the 28 entries of kInsertedChars.
const std::vector<int32_t>& TEditCommandExecutor::Commands() {
  static const std::vector<int32_t> commands = [] {
    std::vector<int32_t> list;
    for (int32_t c = 3000; c <= 3027; ++c) list.push_back(c);
    for (int32_t c : {3080, 3081, 3082, 3083, 3200, 3220, 3240, 3260, 3280, 3300, 3320, 3340, 3345, 3360, 3380, 3381, 3382, 3383,
                      3384, 3400, 3420, 3440, 3445, 3460, 3480, 3485, 3486, 3500, 3510, 3511, 3520, 3540, 3560, 3570, 3571, 3580, 3600, 3605, 3620, 3630,
                      3640, 3641, 3645, 3646, 3647, 3648, 3700, 3720, 3740, 3745, 3760, 3780, 3785, 3800, 3805, 3810,
                      3820, 3840, 3860, 3880, 3900, 3920, 3925, 3930, 3931, 3935, 3936, 3940, 3960, 3980, 4000,
                      4020, 4025, 4030, 4120, 4220, 5000, 5250})
      list.push_back(c);
    for (int32_t c = 4260; c <= 4300; ++c) list.push_back(c);
    return list;
  }();
  return commands;
}

void TEditCommandExecutor::Register(TCommandDispatcher& commands) {
  // Kept for the commands that need the dispatcher's environment, 3480 and 3720; both test the
  // pointer, since it is set only here. Each command is registered as a range of one, first and
  // last being the same number.
  FCommands = &commands;
  for (const int32_t command : Commands()) commands.RegisterExecutor(command, command, this);
}

void TEditCommandExecutor::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  doc->CountEditingTime();
  // Cleared before the command so that a correction marked earlier cannot act on this one.
  // CorrectTables runs outside Guarded and so also after a command that ended with an error
  // message; it checks the caret's surroundings itself before it changes anything.
  FTableCorrection = false;
  Guarded([&] { Run(*doc, command); });
  CorrectTables(*doc);
}

void TEditCommandExecutor::Run(TDoc& doc, int32_t command) {
  if (command >= 3000 && command <= 3027) return InsertCharacter(doc, command - 3000);
  if (command >= 3080 && command <= 3083) {
    // The text has three units: the form feed, a zero and the kind from 0 to 3, so 3082 gives 12,
    // 0, 2. The braces build it unit by unit, since a string literal read up to its terminator
    // would end at the zero. At three units it is not the lone break TypeBreak puts a paragraph
    // end before.
    const char16_t kind = static_cast<char16_t>(command - 3080);
    return TypeBreak(doc, WideString{u'\x0C', u'\0', kind}, true, false);
  }
  if (command >= 4260 && command <= 4300) return InsertDateTime(doc, command);
  switch (command) {
    case 3200: return DeleteForward(doc);
    case 3220: return DeleteBackward(doc);
    case 3240:
    case 3260: return DeleteWord(doc, command == 3260);
    case 3280:
    case 3300:
    case 3320: return DeleteInLine(doc, command);
    case 3340:
    case 3345:
    case 3420: return CopyOrCut(doc, command);
    case 3360:
    case 3380:
    case 3381:
    case 3382:
    case 3383:
    case 3384:
      // The command number itself tells the clipboard which way to paste, with 0 for the format.
      // Command 3400 goes in as 3360 with the format chosen in the dialog, and a cancelled dialog
      // leaves the document alone.
      FClipboard.Paste(doc, command, 0);
      PlayCommandSound(kSoundPaste);
      return;
    case 3400: {
      int32_t format = 0;
      if (!FDialogs.ChoosePasteFormat(format)) return;
      FClipboard.Paste(doc, 3360, format);
      PlayCommandSound(kSoundPaste);
      return;
    }
    case 3440:
      if (FClipboard.AppendToVavuroRuze(doc)) PlayCommandSound(kSoundAppendToVavuroRuze);
      return;
    case 3445: return CutToVavuroRuze(doc);
    case 3460:
      if (FClipboard.EmptyVavuroRuze()) PlayCommandSound(kSoundEmptyVavuroRuze);
      return;
    case 3480: {
      if (!FCommands || !FCommands->Environment().VavuroRuzeHasClips()) return;
      // Inside the class the leading :: is needed at calls like the next one: the member
      // ExecuteCommand, which takes a number, hides the global functions that take a document and
      // arguments.
      TPasteVavuroRuzeArgs args;
      ::ExecuteCommand(doc, args);
      PlayCommandSound(kSoundPasteFromVavuroRuze);
      return;
    }
    case 3485:
      FClipboard.ToggleVavuroRuzeCollecting();
      MessageShell().InvalidateCommandStates();
      return;
    case 3486:
      Options().Edit.VavuroRuzeCollectsPlainText = !Options().Edit.VavuroRuzeCollectsPlainText;
      MessageShell().InvalidateCommandStates();
      return;
    case 3500: return Duplicate(doc);
    case 3510:
      RunCommand(9020);
      RunCommand(12020);
      return;
    case 3511: return PasteAllFormatting(doc);
    case 3520:
    case 3540:
    case 3560: return InsertDateTime(doc, command);
    case 3570:
    case 3571: {
      TInsertNewFieldArgs args;
      args.FieldType = command == 3570 ? 33 : 26;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 3580: FDialogs.ShowSymbols(doc); return;
    case 3600: CommandManager().Executor().ExecuteCommandWithText(204500, AnsiString()); return;
    case 3605: {
      std::string folder = GetDataFolder(4);
      AddBackslash(folder);
      folder += "Clip Library/Images";
      // With an error code the call does not throw, so when the folder cannot be made command
      // 204500 still runs with its path. An existing folder is no error.
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      CommandManager().Executor().ExecuteCommandWithText(204500, folder);
      return;
    }
    case 3620: return InsertFiles(doc);
    case 3630: return InsertField(doc);
    case 3640:
    case 3641:
    case 3645:
    case 3646:
    case 3647:
    case 3648: FDialogs.ShowFindReplace(doc, command == 3640 || command == 3645 || command == 3647 ? 0 : 1, command); return;
    case 3700: FDialogs.SavePictures(doc); return;
    case 5250: return AddToClipLibrary(doc);
    case 3720:
      if (FCommands) FCommands->Environment().ToggleOverwriteMode();
      MessageShell().InvalidateCommandStates();
      PlayCommandSound(2520);
      return;
    case 3740: SelectAll(doc); return;
    case 3745: SelectStory(doc); return;
    case 3760:
    case 3780:
    case 3785:
    case 3800:
    case 3805:
    case 3810: return SelectUnit(doc, command);
    case 3820: GoToLastEdit(doc); return;
    case 3840: Undo(doc); PlayCommandSound(kSoundUndo); return;
    case 3860: Redo(doc); PlayCommandSound(kSoundRedo); return;
    case 3880: UndoAll(doc); PlayCommandSound(kSoundUndo); return;
    case 3900: RedoAll(doc); PlayCommandSound(kSoundRedo); return;
    case 3920:
    case 3925:
    case 3930:
    case 3931:
    case 3935:
    case 3936: return ParagraphOperation(doc, command);
    case 3940:
    case 3960: {
      // 3960 converts between the two layouts chosen in the keyboard-layout dialog, which the
      // conversion opens with the caret language's layout and the one before it preset.
      TConvertTextArgs args;
      args.Conversion = 0;
      if (command == 3960) args.Value = 1;
      // A named object, so that the registration lasts over the conversion below and ends on
      // return or throw; a temporary would be gone before the conversion asks. It is made for 3940
      // as well, where Value keeps its default.
      const TCommandLayoutsDialog dialog(FDialogs);
      ::ExecuteCommand(doc, args);
      return;
    }
    case 3980:
    case 4000:
    case 4020:
    case 4025:
    case 4030: {
      static constexpr int32_t kConversions[] = {1, 2, 3, 4, 5};
      const int32_t index = command == 3980 ? 0 : command == 4000 ? 1 : command == 4020 ? 2 : command == 4025 ? 3 : 4;
      TConvertTextArgs args;
      args.Conversion = kConversions[index];
      args.Flags = 2;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 4120: CalculateSelection(doc); return;
    case 4220: return CentreHorizontally(doc);
    case 5000: return UpdateFields(doc);
    default: return;
  }
}

// ---- characters and breaks

void TEditCommandExecutor::InsertCharacter(TDoc& doc, int32_t index) {
  const uint16_t code = kInsertedChars[index];
  // At the very start of a table, with nothing selected, the paragraph end splits the table
  // instead of being typed into its first cell. With a selection, or from any other position, it
  // goes through TypeBreak.
  if (index == 0 && !doc.Edit.HasSelection() && AtTableStart(doc, doc.Edit.Caret)) {
    TSplitTableArgs split;
    ::ExecuteCommand(doc, split);
    return;
  }
  if (index == 0 || index == 1 || index == 2 || index == 22) {
    TypeBreak(doc, WideString(1, static_cast<char16_t>(code)), index == 2 || index == 22, index == 0);
    return;
  }
  // Read before the insertion, because pasting or typing replaces the selection and the count
  // would then say nothing about what the user had selected.
  const bool singleRange = doc.Edit.Selection.Count() == 1;
  WideString character;
  // Indexes 25 to 27 are UTF-16 units and go in unchanged; sent through the single-byte branch,
  // 0x2003 would be cut down to 0x03. Lower indexes are bytes that code page 1252 turns into
  // characters.
  if (index >= 25) {
    character = WideString(1, static_cast<char16_t>(code));
  } else {
    const char byte = static_cast<char>(code);
    character = CodePageToWide(1252, std::string_view(&byte, 1));
  }
  // The index test belongs to the condition: cast to a byte, 0x2003 becomes 0x03 and would be
  // judged as a control code.
  if (AnsiControlKind(static_cast<uint8_t>(code)) != 0 && index < 25) {
    // Tabs, hyphens, the no-break space and the dashes are special characters of the content:
    // they go in as typed text, which makes them so.
    TScopedFlag commandText(doc, dfCommandText);
    TTypeTextArgs args;
    args.Text = WideString(1, static_cast<char16_t>(code));
    ::ExecuteCommand(doc, args);
  } else {
    TPasteData data;
    data.SourceKind = psCharacter;
    data.PasteMode = 3360;
    data.CharCode = character.empty() ? code : character[0];
    TPasteArgs args;
    args.Data = &data;
    // The flag is cleared on both ways out. After a throw it would otherwise stay set on the
    // document for later commands; the exception itself goes on to Guarded.
    doc.SetFlag(dfInsertingSymbol, true);
    try {
      ::ExecuteCommand(doc, args);
    } catch (...) {
      doc.SetFlag(dfInsertingSymbol, false);
      throw;
    }
    doc.SetFlag(dfInsertingSymbol, false);
  }
  if (AutoCorrectAsYouType() && singleRange) {
    TAutoCorrectAfterTypingArgs correct;
    // The correction gets the character as converted, not the table's byte; the raw code stands in
    // when the conversion yields nothing.
    correct.Delimiter = character.empty() ? static_cast<char16_t>(code) : character[0];
    const uint32_t before = GetLastOperationSerial(doc);
    ::ExecuteCommand(doc, correct);
    if (Committed(doc, before)) PlayCommandSound(kSoundAutoCorrect);
  }
}

// Types a break in fixed order: spare the mark before a table, split the table if asked, reduce
// the selection to its first range, type, restore list formatting, autocorrect, and join split and
// typing for undo. Each step reads the selection or caret left by the one before. The text must
// not be empty, since its last unit becomes the AutoCorrect delimiter.
void TEditCommandExecutor::TypeBreak(TDoc& doc, WideString text, bool splitsTables, bool enter) {
  TCompoundFragment& selection = doc.Edit.Selection;
  // The mark before a table stays.
  if (doc.Edit.HasSelection()) {
    // The reference changes the selection itself. An end at or past the count takes in the mark,
    // so in a paragraph of six characters an end of 6 becomes 5 when a table follows.
    TDocRange& last = *selection.LastRange();
    if (last.End.Char >= CharCount(doc, last.End.Par) && last.End.Char > 0 && !doc.IsTablePar(last.End.Par) &&
        last.End.Par + 1 < doc.ParCount() && doc.IsTablePar(last.End.Par + 1))
      --last.End.Char;
  }
  bool split = false;
  const int32_t startPar = doc.Edit.HasSelection() ? selection.FirstRange()->Start.Par : doc.Edit.Caret.Par;
  if (splitsTables && doc.IsTablePar(startPar)) {
    const uint32_t before = GetLastOperationSerial(doc);
    TSplitTableArgs args;
    ::ExecuteCommand(doc, args);
    // Asking for the split is not enough: it counts only if it left an entry in the history, as
    // the undo linking further down relies on one being there.
    split = Committed(doc, before);
  }
  const bool single = selection.Count() == 1;
  if (!single) {
    // Copied by value, because SetRange replaces the ranges the pointer leads into. The other
    // ranges are dropped and keep their text; single still remembers that there were several and
    // holds back the paragraph end and AutoCorrect.
    const TDocRange first = *selection.FirstRange();
    selection.SetRange(first.Start.Par, first.Start.Char, first.End.Par, first.End.Char);
  }
  const bool pageOrColumn = text.size() == 1 && (text[0] == 12 || text[0] == 15);
  if (pageOrColumn && single) {
    const TDocPos start = doc.Edit.HasSelection() ? selection.FirstRange()->Start : doc.Edit.Caret;
    // A page or column break typed in the middle of a paragraph gets a paragraph end before it, so
    // character 12 goes in as 13, 12. At character 0 the paragraph already starts there and
    // nothing is added.
    if (start.Char != 0) text.insert(text.begin(), u'\r');
  }
  // A new list item keeps the character formatting of the item it was split from.
  bool keepListAttrs = false;
  TCharFormat listAttrs{};
  int32_t splitStyle = kUndefined;
  if (enter) {
    const int32_t par = doc.Edit.HasSelection() ? selection.LastRange()->End.Par : doc.Edit.Caret.Par;
    const TPar* p = doc.ParAt(par);
    if (p && p->Format[psList] != 0 && p->Format[psList] != kUndefined) {
      keepListAttrs = true;
      // Saved before typing, because the new paragraph can bring other current attributes. The
      // style is saved with them: the formatting is put back only if the paragraph typed into
      // being still has the style of the old one.
      listAttrs = doc.Edit.CurrentCharAttrs;
      splitStyle = p->Format[psStyle];
    }
  }
  // Taken after the table split, so it marks the border between the split's entries and those of
  // the typing; the loop at the end uses it for that.
  const uint32_t beforeTyping = GetLastOperationSerial(doc);
  {
    TScopedFlag commandText(doc, dfCommandText);
    TTypeTextArgs args;
    args.Text = text;
    ::ExecuteCommand(doc, args);
  }
  const bool typed = Committed(doc, beforeTyping);
  if (keepListAttrs && doc.Edit.CurrentParFormat[psStyle] == splitStyle) {
    const bool withoutSelection = Options().Edit.FmtWithoutSel;
    Options().Edit.FmtWithoutSel = false;
    TFormatFontArgs format;
    format.Attrs = listAttrs;
    ::ExecuteCommand(doc, format);
    Options().Edit.FmtWithoutSel = withoutSelection;
  }
  if (AutoCorrectAsYouType() && single) {
    TAutoCorrectAfterTypingArgs correct;
    correct.Delimiter = text.back();
    const uint32_t before = GetLastOperationSerial(doc);
    ::ExecuteCommand(doc, correct);
    if (Committed(doc, before)) PlayCommandSound(kSoundAutoCorrect);
  }
  if (split && typed) {
    // The split and the typing are one undo step.
    TUndoHistory& history = UndoHistory(doc);
    // Goes back from the newest entry to the first one not newer than beforeTyping. If the split
    // is 41, the typing 42 and a correction 43, then 43 and 42 are linked to their predecessors
    // and 41 ends the loop, so one undo takes back all three.
    for (int32_t i = doc.Edit.LastDoneIndex; i >= 0 && i < static_cast<int32_t>(history.Operations.size()); --i) {
      if (history.Operations[static_cast<size_t>(i)]->Serial <= beforeTyping) break;
      history.Operations[static_cast<size_t>(i)]->LinkedToPrevious = 1;
    }
  }
  PlayCommandSound(kSoundTypeBreak);
}

// ---- deleting

void TEditCommandExecutor::DeleteForward(TDoc& doc) {
  if (doc.Edit.HasSelection()) {
    DeleteSelection(doc, FTableCorrection);
    return;
  }
  const TDocPos caret = doc.Edit.Caret;
  // Looks at the one character after the caret before CharAfter widens the range, since a note's
  // end mark must not be deleted by itself.
  if (caret.Char < CharCount(doc, caret.Par) && RangeHasNoteEnd(doc, {caret, Pos(caret.Par, caret.Char + 1)})) {
    ShowInfoMsg(kNoteEndDeleteMessage);
    return;
  }
  const TDocRange range = CharAfter(doc, caret);
  if (SamePosition(range.Start, range.End)) return;
  // A range that ends in another paragraph removes a mark, and that can bring two tables together.
  // Within one paragraph no correction is due. A single deleted character plays no sound, unlike a
  // deleted selection.
  FTableCorrection = range.End.Par != range.Start.Par;
  DeleteRangeWith(doc, range, idLastParMark);
}

void TEditCommandExecutor::DeleteBackward(TDoc& doc) {
  if (doc.Edit.HasSelection()) {
    // Selected cells are deleted as cells, where DeleteForward deletes the same selection as text.
    // When the kind is tsNone the user chooses what goes, and cancelling leaves the table as it
    // is.
    if (IsCellSelection(doc, doc.Edit.Selection)) {
      int32_t kind = GetTableSelType(doc);
      if (kind == tsNone && !FDialogs.ChooseCellDeletion(kind)) return;
      DeleteCells(doc, kind);
      return;
    }
    DeleteSelection(doc, FTableCorrection);
    return;
  }
  const TDocRange range = CharBefore(doc, doc.Edit.Caret);
  if (SamePosition(range.Start, range.End)) return;
  // Looks at the first character of the range alone. When the caret is at the start of a paragraph
  // that is the mark of the paragraph before, which may be the end of a note.
  const TDocRange deleted{range.Start, Pos(range.Start.Par, range.Start.Char + 1)};
  if (RangeHasNoteEnd(doc, deleted)) {
    ShowInfoMsg(kNoteEndDeleteMessage);
    return;
  }
  FTableCorrection = range.End.Par != range.Start.Par;
  DeleteRangeWith(doc, range, idListParFormat);
}

// Starts from the selection if there is one and widens it: forward from its end, backward from its
// start. With a caret at 4 and the next word starting at 8, command 3260 deletes 4 to 8. More than
// one range is left alone.
void TEditCommandExecutor::DeleteWord(TDoc& doc, bool next) {
  TDocRange range = SelectionOrCaret(doc);
  if (doc.Edit.Selection.Count() > 1) return;
  TDocPos target;
  if (next) {
    NextWordStart(doc, range.End, target);
    range.End = target;
  } else {
    PrevWordStart(doc, range.Start, target);
    range.Start = target;
  }
  // Catches a search that found no word further on and left nothing to delete, as at the edge of
  // the text.
  if (ComparePositions(range.End, range.Start) <= 0) return;
  if (RangeHasNoteEnd(doc, range)) {
    ShowInfoMsg(kNoteEndDeleteMessage);
    return;
  }
  uint16_t flags = Options().Edit.WiseCutPaste ? idSmartSpacing : 0;
  if (next) flags |= idLastParMark;
  DeleteRangeWith(doc, range, flags);
  PlayCommandSound(kSoundDelete);
}

// Takes the line holding the caret: 3280 deletes all of it, 3300 from its start to the caret, 3320
// from the caret to its end. For a line from 10 to 25 with the caret at 14 that is 10 to 25, 10 to
// 14, and 14 to 25, or 14 to 24 if the line ends in a break.
void TEditCommandExecutor::DeleteInLine(TDoc& doc, int32_t command) {
  const TDocPos caret = doc.Edit.Caret;
  TDocRange line = LineAt(doc, caret);
  TDocRange range = line;
  if (command == 3300) range.End = caret;
  if (command == 3320) {
    range.Start = caret;
    // The line's final break, or the paragraph end of its last line, stays.
    if (line.End.Char > line.Start.Char) {
      const uint8_t last = doc.ParAt(caret.Par)->CharCodes().Data()[line.End.Char - 1];
      // A line that ends at the paragraph's count ends with its mark. One that was merely wrapped
      // ends in ordinary text, which is deleted with the rest.
      if (line.End.Char >= CharCount(doc, caret.Par) || last == ccLineBreak || last == ccPageBreak ||
          last == ccColumnBreak)
        --range.End.Char;
    }
  }
  // With the caret right before the final break the range is empty by now, and the command ends
  // without a sound or an undo step.
  if (ComparePositions(range.End, range.Start) <= 0) return;
  if (RangeHasNoteEnd(doc, range)) {
    ShowInfoMsg(kNoteEndDeleteMessage);
    return;
  }
  DeleteRangeWith(doc, range, 0);
  PlayCommandSound(kSoundDelete);
}

// ---- the clipboard

void TEditCommandExecutor::CopyOrCut(TDoc& doc, int32_t command) {
  // Handles 3340, 3345 and the cut 3420. The table kind is read first, as both the transfer and
  // the deletion after a cut need the kind the selection had at the start.
  TCommandManager& manager = CommandManager();
  const uint8_t tableKind = TableSelectionKindOf(doc);
  bool copied = false;
  {
    // Lives just for this block: the copying state has ended by the time a message is shown or the
    // cut deletes the selection.
    TSelectionTransfer transfer(cmfCopying | (command == 3345 ? cmfCopyingHtml : 0), tableKind);
    try {
      copied = FClipboard.CopySelection(doc, command == 3345);
    } catch (const std::exception&) {
      copied = false;
    }
  }
  // Cut takes the text away only once it is on the clipboard: a failed copy shows its error for
  // both commands and leaves the document as it was.
  if (!copied) {
    ShowErrorMsg(kCopyErrorMessage);
  } else if (command != 3420) {
    if (!manager.StateSource().VavuroRuzeCollects()) PlayCommandSound(kSoundCopy);
  } else {
    DeleteCutSelection(doc, tableKind);
    // A selection that is still there means the deletion was refused, for example at the end of a
    // note, so no cut sound is played although the copy is on the clipboard.
    if (!doc.Edit.HasSelection()) PlayCommandSound(kSoundCut);
  }
  MessageShell().InvalidateCommandStates();
}

// What a cut takes away: whole columns, rows or the table as cells, anything else as text.
void TEditCommandExecutor::DeleteCutSelection(TDoc& doc, uint8_t tableKind) {
  // Relies on the kinds from tsColumns to tsTable being consecutive. Any other value, such as the
  // 255 of a selection without cells, takes the text branch, which may set FTableCorrection.
  if (tableKind >= tsColumns && tableKind <= tsTable)
    DeleteCells(doc, tableKind);
  else
    DeleteSelection(doc, FTableCorrection);
}

// Append to Vavuro Ruze, then the cut's deletion with its sounds silenced.
void TEditCommandExecutor::CutToVavuroRuze(TDoc& doc) {
  const uint8_t tableKind = TableSelectionKindOf(doc);
  // When nothing was appended the text has to stay, as it would otherwise be lost; an exception
  // ends the command before the deletion just the same.
  if (!FClipboard.AppendToVavuroRuze(doc)) return;
  {
    // The block ends the muting before the command's own sound, which PlayCommandSound would
    // otherwise leave out too.
    const TMutedEventSounds muted;
    DeleteCutSelection(doc, tableKind);
  }
  if (!doc.Edit.HasSelection()) PlayCommandSound(kSoundCutToVavuroRuze);
  MessageShell().InvalidateCommandStates();
}

// The transfer has to outlast the dialog call, as it marks the selection as being saved as a
// fragment meanwhile.
void TEditCommandExecutor::AddToClipLibrary(TDoc& doc) {
  TSelectionTransfer transfer(cmfCopying | cmfSavingFragment, TableSelectionKindOf(doc));
  FDialogs.AddToClipLibrary(doc);
}

void TEditCommandExecutor::Duplicate(TDoc& doc) {
  if (SelectionHasNoteEnd(doc)) {
    ShowInfoMsg(kDuplicateNoteEndMessage);
    return;
  }
  if (SelectionOnRowEndsOnly(doc)) return;
  TCompoundFragment source;
  // Normalizing works on a copy and so does not alter the user's own selection.
  source.Assign(doc.Edit.Selection);
  NormalizeFragment(doc, source);
  TMoveOrCopyRangeArgs copy;
  copy.Flags = idSelectInserted;
  // Several ranges are copied together behind the end of the last one, without the paragraph
  // handling below.
  if (source.Count() > 1) {
    copy.Fragment = &source;
    copy.Target = source.LastRange()->End;
    ::ExecuteCommand(doc, copy);
    return;
  }
  const TDocRange range = *source.FirstRange();
  if (Options().Edit.WiseCutPaste && RangeOnWordBoundaries(doc, range)) copy.Flags |= idSmartSpacing;
  copy.Start = range.Start;
  copy.End = range.End;
  copy.Target = range.End;
  // Whole paragraphs are duplicated as paragraphs: at the end of the story, or before a table,
  // an empty paragraph takes the copy and the one left over goes afterwards.
  const int32_t endPar = range.End.Par;
  const bool atParagraphEnd = range.End.Char >= CharCount(doc, endPar) && range.End.Char > 0;
  const bool lastOfStory = endPar == doc.StoryEnd(doc.StoryOfPar(endPar));
  const bool beforeTable = !doc.IsTablePar(endPar) && endPar + 1 < doc.ParCount() && doc.IsTablePar(endPar + 1);
  bool typedEnd = false;
  if (atParagraphEnd && (lastOfStory || beforeTable)) {
    const uint32_t before = GetLastOperationSerial(doc);
    // The paragraph end is typed right before the existing mark. The old text keeps a mark, and an
    // empty paragraph appears after it that can take the copy.
    const TDocPos markPos = Pos(endPar, CharCount(doc, endPar) - 1);
    SetSelection(doc, markPos.Par, markPos.Char, 0, markPos.Char, markPos.Par);
    doc.Edit.Caret = markPos;
    TTypeTextArgs paragraphEnd;
    paragraphEnd.Text = u"\r";
    {
      TScopedFlag commandText(doc, dfCommandText);
      ::ExecuteCommand(doc, paragraphEnd);
    }
    // If typing was refused there is no extra paragraph to clean up, and the method ends after the
    // copy.
    typedEnd = Committed(doc, before);
    if (typedEnd) NameLastOperation(doc, okPaste);
  }
  // ParCount is asked again here, after the typing: what was the last paragraph may now have one
  // after it. The copy then starts at the beginning of that paragraph instead of behind the mark.
  if (atParagraphEnd && endPar + 1 < doc.ParCount()) copy.Target = Pos(endPar + 1, 0);
  // In a table the target moves to the paragraph GetMergeTopPar gives, so that the copy goes to
  // the top cell of a vertical merge.
  if (doc.IsTablePar(copy.Target.Par)) copy.Target = Pos(GetMergeTopPar(doc, copy.Target.Par), copy.Target.Char);
  const uint32_t beforeCopy = GetLastOperationSerial(doc);
  ::ExecuteCommand(doc, copy);
  const bool copied = Committed(doc, beforeCopy);
  if (!typedEnd) return;
  if (copied) LinkLastToPrevious(doc);
  // The empty paragraph that took the copy is left over after it.
  const int32_t leftover = endPar + 1 + (range.End.Par - range.Start.Par + 1);
  // A count of 1 is the mark alone. Anything else means the paragraph found there is not the empty
  // one, and it is kept.
  if (!copied || leftover >= doc.ParCount() || CharCount(doc, leftover) != 1) return;
  const uint32_t beforeDelete = GetLastOperationSerial(doc);
  // Runs from the mark of the last copied paragraph to the start of the empty one, which takes out
  // exactly one mark.
  DeleteRangeWith(doc, {Pos(leftover - 1, CharCount(doc, leftover - 1) - 1), Pos(leftover, 0)}, idLastParMark);
  if (!Committed(doc, beforeDelete)) return;
  LinkLastToPrevious(doc);
  // The source range is still valid, because the typing, the copy and the deletion took place at
  // or behind its closing mark.
  SelectRange(doc, range);
}

// Runs 9040 and 12040 and makes them look like one command. Either may change nothing: each entry
// is named only if it was made, and the two are linked only if both were, since linking the second
// alone would tie it to the user's previous edit.
void TEditCommandExecutor::PasteAllFormatting(TDoc& doc) {
  const uint32_t before = GetLastOperationSerial(doc);
  RunCommand(9040);
  const bool first = Committed(doc, before);
  if (first) NameLastOperation(doc, kKindPasteAllFormatting);
  const uint32_t middle = GetLastOperationSerial(doc);
  RunCommand(12040);
  if (Committed(doc, middle)) {
    NameLastOperation(doc, kKindPasteAllFormatting);
    if (first) LinkLastToPrevious(doc);
  }
}

// ---- dates, times, fields and files

void TEditCommandExecutor::InsertDateTime(TDoc& doc, int32_t command) {
  int32_t language = GetCaretLanguage(doc);
  int32_t chosen = -1;
  if (command == 3520 && !FDialogs.ChooseDateTimeFormat(doc, language, chosen)) return;
  TDateTimeFormatInfo& formats = Options().DateTime;
  TLangDateTimeFormatInfo& info = formats.GetLangInfo(static_cast<uint32_t>(language));
  int32_t index = 0;
  switch (command) {
    // A dialog that leaves chosen at -1 means the picture used last.
    case 3520: index = chosen >= 0 ? chosen : info.LastUsed; break;
    case 3540: index = info.DefaultDate; break;
    case 3560: index = info.DefaultTime; break;
    default: index = command - 4260; break;
  }
  // The command range is wider than a language's list may be; a number beyond it inserts nothing
  // and plays no sound.
  if (index < 0 || index >= info.PictureCount()) return;
  const AnsiString picture = info.Picture(index);
  const int32_t caseFormat = formats.LastUsedCaseFormat;
  const TCharFormat savedAttrs = doc.Edit.CurrentCharAttrs;
  // Set before the insertion so that the new text or field carries the language the picture
  // belongs to. Afterwards the language alone is put back, so other current attributes the
  // insertion changed stay.
  doc.Edit.CurrentCharAttrs[csLanguage] = language;
  // With the option on, the date goes in as a field that can be updated; otherwise the present
  // moment is written as plain text.
  if (formats.UpdDtTm) {
    static constexpr const char* kCaseSwitches[] = {"", "Upper", "Lower", "FirstCap", "Caps"};
    AnsiString expanded;
    ExpandDateTimeFormat(picture, expanded, true);
    AnsiString instruction = "\\@ \"" + EscapeFieldText(expanded) + "\"";
    // The test keeps the index within the table and adds no switch for 0, which leaves the case as
    // the picture gives it.
    if (caseFormat >= 1 && caseFormat <= 4) instruction += AnsiString(" \\* ") + kCaseSwitches[caseFormat];
    TInsertNewFieldArgs args;
    // Date pictures come first in the list and time pictures after them. With 12 date pictures,
    // index 11 gives type 31 and index 12 gives 32.
    args.FieldType = index < info.DatePictureCount() ? 31 : 32;
    args.Text = instruction;
    ::ExecuteCommand(doc, args);
  } else {
    AnsiString text = FormatDateTimeLocale(picture, static_cast<uint32_t>(language), Now());
    // 0xA0 is the no-break space of code page 1252, which the conversion below uses. The
    // replacement therefore has to come before the text is made wide.
    if (AutoCorrectRules().RulesFor(language).NonbrSpcs) std::replace(text.begin(), text.end(), ' ', '\xA0');
    // Applies the case setting to the finished text. From "monday 5 may", setting 3 changes the
    // first character and gives "Monday 5 may"; setting 4 changes the start of each word and gives
    // "Monday 5 May". Digits count as part of a word, so a letter right after a digit is not
    // raised. The casts to unsigned char are needed because the C character functions do not
    // accept negative values.
    bool wordStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
      char& c = text[i];
      const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
      if (caseFormat == 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (caseFormat == 2) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (caseFormat == 3 && i == 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (caseFormat == 4 && wordStart && letter) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      wordStart = !letter;
    }
    TTypeTextArgs args;
    args.Text = CodePageToWide(1252, text);
    args.Flags = Options().Edit.WiseCutPaste ? idSmartSpacing : 0;
    {
      TScopedFlag commandText(doc, dfCommandText);
      ::ExecuteCommand(doc, args);
    }
    // French dates: the ordinal over the inserted text ("1er") is superscripted, in the same
    // undo step as the insertion.
    const TEditAction* ordinals = EditAction(TAutoCorrectRangeArgs::Action);
    // The low ten bits of a Windows language identifier are the primary language: 0x040C and
    // 0x0C0C both give 12, so every regional French is covered.
    if ((language & 0x3FF) == 12 && !doc.Edit.HasSelection() && ordinals && ordinals->Routine) {
      const TDocPos caret = doc.Edit.Caret;
      // Noted before the correction adds its own entry, so that linking can start from the typing.
      const int32_t typingIndex = doc.Edit.LastDoneIndex;
      TAutoCorrectRangeArgs correct;
      // The typed text lies right before the caret, so its length counted back gives the start;
      // with the caret at 14 and ten characters typed that is 4. The result is not allowed below
      // 0.
      correct.Range = {TDocPos{caret.Par, std::max(0, caret.Char - static_cast<int32_t>(args.Text.size())), 0, 0}, caret};
      correct.Flag = 8;
      const uint32_t before = GetLastOperationSerial(doc);
      ::ExecuteCommand(doc, correct);
      if (Committed(doc, before) && typingIndex >= 0) LinkOperationsFrom(doc, typingIndex);
    }
  }
  doc.Edit.CurrentCharAttrs[csLanguage] = savedAttrs[csLanguage];
  PlayCommandSound(kSoundDateTime);
}

void TEditCommandExecutor::InsertField(TDoc& doc) {
  uint8_t kind = 255;
  AnsiString instruction;
  if (!FDialogs.EditField(doc, kind, instruction)) return;
  const uint32_t before = GetLastOperationSerial(doc);
  // The insertion may leave several entries. The first of them gets the index after the present
  // last one, and from there on they are all named and linked as one field insertion.
  const int32_t firstIndex = doc.Edit.LastDoneIndex + 1;
  // Dates and times are written in the caret's language.
  const bool dated = kind == fkCreateDate || kind == fkSaveDate || kind == fkPrintDate || kind == fkDate || kind == fkTime;
  // Saved for every kind of field and put back in any case; when the field is not dated this
  // changes nothing unless the insertion itself did.
  const int32_t savedLanguage = doc.Edit.CurrentCharAttrs[csLanguage];
  if (dated) doc.Edit.CurrentCharAttrs[csLanguage] = GetCaretLanguage(doc);
  TInsertNewFieldArgs args;
  args.FieldType = kind;
  args.Text = instruction;
  ::ExecuteCommand(doc, args);
  doc.Edit.CurrentCharAttrs[csLanguage] = savedLanguage;
  // Without a new entry, firstIndex would point past the last done one.
  if (!Committed(doc, before)) return;
  TUndoHistory& history = UndoHistory(doc);
  for (int32_t i = firstIndex; i <= doc.Edit.LastDoneIndex; ++i) history.Operations[static_cast<size_t>(i)]->Kind = okInsertField;
  LinkOperationsFrom(doc, firstIndex);
}

void TEditCommandExecutor::InsertFiles(TDoc& doc) {
  std::vector<std::filesystem::path> files;
  int32_t formatId = 7;
  // Set up before the dialog opens, so the previewed password is forgotten on each way out:
  // cancelled, finished or thrown.
  struct TTakeBack {
    IEditCommandDialogs& Dialogs;
    ~TTakeBack() { Dialogs.ForgetPreviewedPassword(); }
  } takeBack{FDialogs};
  if (!FDialogs.ChooseFilesToInsert(files, formatId)) return;
  // A selection of several ranges takes a single file, the first one chosen.
  if (doc.Edit.Selection.Count() > 1 && files.size() > 1) files.resize(1);
  // Files go in one after the other, each where the one before left the document's caret or
  // selection. One that InsertFile answers with false is not remembered, and the loop goes on with
  // the next.
  for (const std::filesystem::path& file : files)
    if (::InsertFile(doc, file, formatId)) RememberInsertedFile(file.string());
}

// ---- selecting

void TEditCommandExecutor::SelectUnit(TDoc& doc, int32_t command) {
  // A single selected range counts from its start; with none, or with several, the caret decides.
  TDocPos pos = doc.Edit.Selection.Count() == 1 && doc.Edit.HasSelection() ? doc.Edit.Selection.FirstRange()->Start
                                                                             : doc.Edit.Caret;
  TDocRange range{pos, pos};
  switch (command) {
    case 3760: {
      // On the mark there is no word, so the position steps back to the last character: in a
      // paragraph of three letters and a mark, 3 becomes 2.
      if (pos.Char > 0 && pos.Char >= CharCount(doc, pos.Par) - 1) --pos.Char;
      TDocSpan span{};
      GetWordAt(doc, pos, span);
      range.Start = span.Pos;
      range.End = span.Pos;
      range.End.Char += span.Count;
      // Keeps the paragraph mark out of the word, without letting the end fall before the start.
      if (range.End.Char >= CharCount(doc, pos.Par)) range.End.Char = std::max(CharCount(doc, pos.Par) - 1, range.Start.Char);
      break;
    }
    case 3785: GetSentenceRange(doc, pos, range); break;
    case 3805: {
      // From the first to the end of the last text line of the position's page.
      constexpr TStorySet kTextStories = 0x07;
      TDocPos located = pos;
      doc.LocatePosition(located, false);
      const TPage* page = doc.PageAt(located.Page);
      const TLine* first = page ? page->FirstLine(kTextStories) : nullptr;
      const TLine* last = page ? page->LastLine(kTextStories) : nullptr;
      // Leaves the selection as it is when the page has no text line or a line has no paragraph to
      // take an index from.
      if (!first || !last || !first->Par || !last->Par) return;
      range = {Pos(first->Par->Index, first->FirstChar), Pos(last->Par->Index, last->FirstChar + last->CharCount)};
      break;
    }
    case 3800: range = {Pos(pos.Par, 0), Pos(pos.Par, CharCount(doc, pos.Par))}; break;
    case 3810: {
      const TSection* section = doc.SectionOfPar(pos.Par);
      if (!section) return;
      // Widens from the paragraph in both directions while the neighbour belongs to the same
      // section, stopping at the borders of the main text.
      int32_t first = pos.Par, last = pos.Par;
      while (first > doc.StoryStart(stMain) && doc.SectionOfPar(first - 1) == section) --first;
      while (last < doc.StoryEnd(stMain) && doc.SectionOfPar(last + 1) == section) ++last;
      range = {Pos(first, 0), Pos(last, CharCount(doc, last))};
      break;
    }
    default: range = LineAt(doc, pos); break;
  }
  if (ComparePositions(range.End, range.Start) <= 0) return;
  SelectRange(doc, range);
  CollapseToSelectionStart(doc);
}

// ---- paragraph operations

bool TEditCommandExecutor::SingleRangeCheck(TDoc& doc) {
  // Ranges that normalizing would merge into one are accepted, so a high raw count alone does not
  // refuse the command.
  if (doc.Edit.Selection.Count() > 1 && NormalizedSelectionCount(doc) > 1) {
    ShowInfoMsg(kMultipleSelectionMessage);
    return false;
  }
  return true;
}

void TEditCommandExecutor::ParagraphOperation(TDoc& doc, int32_t command) {
  // Moving comes before the checks below and is therefore not refused for several ranges or in
  // notes.
  if (command == 3935 || command == 3936) {
    TMoveParagraphsArgs args;
    args.Direction = command == 3935 ? -1 : 1;
    ::ExecuteCommand(doc, args);
    return;
  }
  if (!SingleRangeCheck(doc)) return;
  // Sorting is refused when the selection starts in the footnotes or endnotes. Joining and
  // splitting pass this test.
  if ((command == 3930 || command == 3931) && doc.Edit.HasSelection()) {
    const int32_t story = doc.StoryOfPar(doc.Edit.Selection.FirstRange()->Start.Par);
    if (story == stFootnotes || story == stEndnotes) {
      ShowInfoMsg(kNotOnNotesMessage);
      return;
    }
  }
  // SingleRangeCheck has made sure that normalizing leaves one range, so the first range read next
  // stands for the whole selection.
  NormalizeFragment(doc, doc.Edit.Selection);
  const TDocRange range = SelectionOrCaret(doc);
  switch (command) {
    case 3920: {
      TJoinParagraphsArgs args;
      args.First = range.Start.Par;
      args.Last = range.End.Par;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 3925: {
      TSplitParagraphsArgs args;
      args.First = range.Start.Par;
      args.Last = range.End.Par;
      ::ExecuteCommand(doc, args);
      return;
    }
    default: {
      TSortParagraphsArgs args;
      args.First = range.Start.Par;
      args.Last = range.End.Par;
      args.Descending = command == 3931 ? 1 : 0;
      ::ExecuteCommand(doc, args);
      return;
    }
  }
}

// ---- the window

void TEditCommandExecutor::CentreHorizontally(TDoc& doc) {
  TDocView* view = FirstView(doc);
  if (!view || !view->Window()) return;
  // Scrolls by half of what does not fit: an extent of 1200 in a window 800 wide gives 200. The
  // vertical position stays.
  view->ScrollTo((view->Extent.Width - view->Window()->ClientWidth()) / 2, view->ScrollY);
}

// ---- after every command

void TEditCommandExecutor::CorrectTables(TDoc& doc) {
  if (!FTableCorrection) return;
  // Cleared before the action runs, so one marked deletion leads to at most one correction.
  FTableCorrection = false;
  if (!Options().Autocorrect.CorrectTables || doc.Edit.HasSelection()) return;
  const TDocPos caret = doc.Edit.Caret;
  // The deletion left two tables touching only if the caret is at the start of a table paragraph
  // with another table paragraph before it. The row test that follows rules out a caret in a later
  // cell, where the paragraph before belongs to the same row.
  if (caret.Char != 0 || caret.Par <= 0 || !doc.IsTablePar(caret.Par) || !doc.IsTablePar(caret.Par - 1)) return;
  if (doc.GetRowRange(caret.Par).Start.Par != caret.Par) return;
  TAlignJoinedTableArgs args;
  args.Par = caret.Par;
  ::ExecuteCommand(doc, args);
}

// Update Fields: the fields of the selection; without one those of the main text and the notes,
// or of the headers and footers while one is edited.
void TEditCommandExecutor::UpdateFields(TDoc& doc) {
  const auto storyEnd = [&doc](int32_t lastPar) {
    const TPar* par = doc.ParAt(lastPar);
    return TDocPos{lastPar, par ? par->CharCount() : 0, 0, 0};
  };
  if (doc.Edit.HasSelection() && doc.Edit.Selection.Count() > 0) {
    // The range runs from the start of the first selected range to the end of the last, so fields
    // in the text between separate ranges are updated as well.
    const TDocRange& first = *doc.Edit.Selection.GetRange(0);
    const TDocRange& last = *doc.Edit.Selection.GetRange(doc.Edit.Selection.Count() - 1);
    ExecuteUpdateFields(doc, TDocRange{first.Start, last.End});
    return;
  }
  if (doc.StoryOfPar(doc.Edit.Caret.Par) == stHeadersFooters) {
    ExecuteUpdateFields(doc, TDocRange{{doc.StoryStart(stHeadersFooters), 0, 0, 0}, storyEnd(doc.StoryEnd(stHeadersFooters))});
    return;
  }
  int32_t last = doc.StoryEnd(stMain);
  // The later story wins: with endnotes the range ends there, with footnotes alone at their end,
  // with neither at the end of the main text. This relies on the main text, footnotes and endnotes
  // following one another in the paragraph order.
  for (const TStory story : {stFootnotes, stEndnotes})
    if (doc.StoryCount(story) > 0) last = doc.StoryEnd(story);
  ExecuteUpdateFields(doc, TDocRange{{doc.StoryStart(stMain), 0, 0, 0}, storyEnd(last)});
}
