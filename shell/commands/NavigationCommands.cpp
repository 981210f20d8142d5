/*
 * Carries out the browsing, bookmark, address and note commands. ExecuteCommand first handles the
 * commands that need no document, such as storing the browse object, then passes the rest to a
 * method for the command document. BrowseObject reads the stored object later and looks for the
 * nearest match before or after the caret. The methods that move the caret finish by scrolling it
 * into view, except browsing by page, which positions the page itself. Changes to the text go
 * through the edit dispatcher as argument records, while dialogs and the side panel are reached
 * through the host.
 */
#include "shell/commands/NavigationCommands.h"

#include <algorithm>
#include <vector>

#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/StyleList.h"
#include "document/view/DocView.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/NoteCommands.h"
#include "editing/SectionCommands.h"
#include "editing/UndoHistory.h"
#include "editing/Selection.h"
#include "shell/commands/NameChecks.h"

namespace {

constexpr uint32_t kBrowsing = 0x1000000;
constexpr int kMaxBookmarkName = 40;
constexpr int32_t kPageTopGap = 10;  // the page's top below the window's top after browsing by page

void ShowCaret(TDoc& doc, int32_t mode) {
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(mode);
}

// Only paragraph and character are taken over; the page and line of the given position are
// dropped, as they may not belong to it. The selection is given up.
void CaretTo(TDoc& doc, const TDocPos& pos) { SetCaretPos(doc, TDocPos{pos.Par, pos.Char, 0, 0}, cmDeselect); }

// Selects a range with the caret at its start.
void SelectRange(TDoc& doc, const TDocPos& start, const TDocPos& end) {
  CaretTo(doc, start);
  // The end goes in as character, then paragraph, the reverse of the start's order.
  SetSelection(doc, start.Par, start.Char, 0, end.Char, end.Par);
  CollapseToSelectionStart(doc);
}

// An index outside the document or a paragraph without a known style counts as no heading, so
// callers may probe freely.
bool IsHeadingPar(const TDoc& doc, int32_t index) {
  const TPar* par = doc.ParAt(index);
  if (!par) return false;
  const TStyle* style = doc.Styles().At(par->Format[psStyle]);
  return style && style->IsHeading();
}

// The range objects that the browse object stops at.
bool Matches(const TField& field, int32_t object) {
  switch (object) {
    // Hyperlinks have a browse object of their own and symbols are not stopped at, so both are
    // left out of the plain fields.
    case boField: return field.Type == rtField && field.Kind != fkSymbol && field.Kind != fkHyperlink;
    case boHyperlink: return field.Type == rtField && field.Kind == fkHyperlink;
    case boBookmark: return field.Type == rtBookmark;
    case boFootnote:
    case boEndnote:
      // Two truth values are compared: a reference with Endnote set gives true for boEndnote and
      // false for boFootnote. References without a note text are passed over.
      return field.Type == rtNoteRef && field.NoteText && (field.NoteText->Endnote != 0) == (object == boEndnote);
    default: return false;
  }
}

// The first line of the text stories on the page; nullptr for a page without one.
const TLine* FirstTextLine(const TDoc& doc, int32_t page) {
  constexpr TStorySet kTextStories = 0x07;
  const TPage* box = doc.PageAt(page);
  const TLine* line = box ? box->FirstLine(kTextStories) : nullptr;
  // A line without a paragraph is treated as none, because the caller reads the paragraph's index
  // from it.
  return line && line->Par ? line : nullptr;
}

bool IsGraphicAt(const TPar& par, int32_t index) {
  const uint8_t code = par.CharCodes().Data()[index];
  return code == ccPicture || code == ccObject;
}

// The nearest picture or object from the caret in the direction, up to the end of the note
// stories; one that is the selection already is passed.
bool FindGraphic(TDoc& doc, bool forward, int32_t lastPar, TDocPos& found) {
  const TDocPos caret = doc.Edit.Caret;
  TDocRange selected{caret, caret};
  if (doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(selected);
  const auto isSelected = [&](int32_t par, int32_t index) {
    // An object is one character long, so it counts as selected only when the selection covers
    // exactly that character.
    return doc.Edit.HasSelection() && selected.Start.Par == par && selected.Start.Char == index &&
           selected.End.Par == par && selected.End.Char == index + 1;
  };
  if (forward) {
    for (int32_t p = caret.Par; p <= lastPar; ++p) {
      const TPar* par = doc.ParAt(p);
      if (!par) break;
      // The search begins with the character right after the caret. With the picture at 4 selected
      // and the caret at its start, 4 is passed as selected and the scan goes on at 5.
      for (int32_t i = p == caret.Par ? caret.Char : 0; i < par->CharCount(); ++i)
        if (IsGraphicAt(*par, i) && !isSelected(p, i)) {
          found = TDocPos{p, i, 0, 0};
          return true;
        }
    }
    return false;
  }
  // A caret beyond the note stories starts from their last paragraph instead.
  for (int32_t p = std::min(caret.Par, lastPar); p >= 0; --p) {
    const TPar* par = doc.ParAt(p);
    if (!par) continue;
    // Going back starts one character before the caret: at caret 4 the first index tried is 3. An
    // empty paragraph starts at -1 and is skipped.
    for (int32_t i = (p == caret.Par ? std::min(caret.Char, par->CharCount()) : par->CharCount()) - 1; i >= 0; --i)
      if (IsGraphicAt(*par, i) && !isSelected(p, i)) {
        found = TDocPos{p, i, 0, 0};
        return true;
      }
  }
  return false;
}

}  // namespace

TNavigationCommandExecutor::TNavigationCommandExecutor(TCommandDispatcher& commands, INavigationHost& host)
    : FCommands(commands), FHost(host) {}

TNavigationCommandExecutor::~TNavigationCommandExecutor() { FCommands.UnregisterExecutor(this); }

void TNavigationCommandExecutor::Register() {
  FCommands.RegisterExecutor(4225, 4226, this);
  FCommands.RegisterExecutor(4500, 4500, this);
  FCommands.RegisterExecutor(4230, 4241, this);
  FCommands.RegisterExecutor(4531, 4531, this);
  FCommands.RegisterExecutor(4534, 4535, this);
  FCommands.RegisterExecutor(5050, 5052, this);
  FCommands.RegisterExecutor(5065, 5070, this);
  FCommands.RegisterExecutor(5100, 5100, this);
  FCommands.RegisterExecutor(5105, 5105, this);
}

// The commands above the document test only change options or call the host or environment, so
// they work with no document open. Those below it do nothing without one.
void TNavigationCommandExecutor::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  if (command >= 4230 && command <= 4241) {
    // Commands 4230 to 4241 store the browse objects 0 to 11, which BrowseObject reads when 4225
    // or 4226 is run.
    Options().Internal.NavObjType = command - 4230;
    return;
  }
  if (command == 4534 || command == 4535) {
    Options().Internal.BkmkSort = command - 4534;
    FHost.BookmarksChanged();
    FCommands.Environment().UpdateCommandStates();
    return;
  }
  if (command == 5105) {
    FHost.ManageAddressBooks();
    return;
  }
  if (command == 4500) {
    FCommands.Environment().ShowGoTo(-1);
    return;
  }
  if (!doc) return;
  if (command == 5100) {
    InsertAddresses(*doc);
    return;
  }
  if (command == 4225 || command == 4226) {
    // The flag marks the whole browse step and must come off on both ways out; left set after an
    // exception, it would make later commands look like browsing.
    CommandManager().Flags |= kBrowsing;
    try {
      BrowseObject(*doc, command);
    } catch (...) {
      CommandManager().Flags &= ~kBrowsing;
      throw;
    }
    CommandManager().Flags &= ~kBrowsing;
  } else if (command == 4531) {
    NewBookmark(*doc);
  } else if (command == 5050) {
    NoteOptions(*doc);
  } else if (command == 5051 || command == 5052) {
    InsertNote(*doc, command == 5051 ? stFootnotes : stEndnotes);
  } else {
    GoToNote(*doc, command);
  }
}

// Suggests a name for the selection or caret, lets the dialog validate what is typed, and creates
// the bookmark only once a name was accepted.
void TNavigationCommandExecutor::NewBookmark(TDoc& doc) {
  TDocRange selection{doc.Edit.Caret, doc.Edit.Caret};
  if (doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(selection);
  AnsiString name = UniqueBookmarkName(doc, selection);
  // A name taken already shows its bookmark in the side panel's list before the refusal.
  const auto showExisting = [this, &doc](const TField& existing) {
    FHost.ShowBookmark(doc, existing.Handle);
    FCommands.Environment().UpdateCommandStates();
  };
  if (!FHost.AskString("New bookmark", name, kMaxBookmarkName,
                       [&doc, &showExisting](const AnsiString& typed) { return ValidateBookmarkName(doc, typed, showExisting); }))
    return;
  TInsertBookmarkArgs args;
  // The validation looked up the name with its blanks replaced, so the same conversion is needed
  // here to create exactly the name that was checked.
  args.Name = BookmarkNameOf(name);
  ::ExecuteCommand(doc, args);
  FHost.BookmarksChanged();
  FCommands.Environment().UpdateCommandStates();
}

void TNavigationCommandExecutor::InsertAddresses(TDoc& doc) {
  if (!FHost.EnsureAddressBooks()) return;
  std::vector<WideString> addresses;
  if (!FHost.ChooseAddresses(addresses) || addresses.empty()) return;
  // One typed text: each address ends its paragraph, and an empty paragraph stands between two
  // (the text has paragraph breaks only, no line feeds).
  const WideString pair = u"\r";
  TTypeTextArgs typing;
  for (size_t i = 0; i < addresses.size(); ++i) {
    // Two addresses A and B give "A\r\rB\r": the extra break before B makes the empty paragraph,
    // and none follows the last address.
    if (i > 0) typing.Text += pair;
    typing.Text += addresses[i] + pair;
  }
  // The flag is held until the end of the method and so covers the typing below.
  TScopedFlag commandText(doc, dfCommandText);
  ::ExecuteCommand(doc, typing);
}

// Moves to the next (4226) or previous (4225) object of the stored kind. Find and the
// overused-word kinds are left to the host; the others are located here from the caret, and when
// nothing is found the caret stays, except for sections.
void TNavigationCommandExecutor::BrowseObject(TDoc& doc, int32_t command) {
  const bool forward = command == 4226;
  const int32_t object = Options().Internal.NavObjType;
  if (object == boFind) {
    FHost.BrowseFind(forward);
    return;
  }
  if (object == boRepetition || object == boOverlongSentence) {
    FHost.BrowseOverusedWords(object == boRepetition, forward);
    return;
  }
  // This runs before the caret is read, so that the search starts from where command 7200 leaves
  // it.
  if (doc.IsEditingHeaderFooter()) FCommands.ExecuteCommand(7200);
  const TDocPos caret = doc.Edit.Caret;
  const int32_t caretStory = doc.StoryOfPar(caret.Par);
  // The main text and the note stories.
  const int32_t lastPar = doc.StoryEnd(stEndnotes);
  bool moved = false;
  if ((object == boFootnote && caretStory == stFootnotes) || (object == boEndnote && caretStory == stEndnotes)) {
    // Within the note story: from note to note.
    const std::vector<TField*> notes = GetNotes(doc, caretStory);
    for (size_t i = 0; i < notes.size(); ++i) {
      // Both ends of a note count as inside it. The loop stops at the note holding the caret, and
      // at the first or last note there is nowhere further to go.
      if (ComparePositions(caret, notes[i]->Start) < 0 || ComparePositions(notes[i]->End, caret) < 0) continue;
      if (!forward && i > 0) {
        CaretTo(doc, notes[i - 1]->End);
        moved = true;
      } else if (forward && i + 1 < notes.size()) {
        CaretTo(doc, notes[i + 1]->Start);
        moved = true;
      }
      break;
    }
  } else if (object == boHeading) {
    // Starting at the neighbouring paragraph keeps a heading that holds the caret from being found
    // again.
    for (int32_t par = forward ? caret.Par + 1 : caret.Par - 1; par >= 0 && par <= lastPar; par += forward ? 1 : -1)
      if (IsHeadingPar(doc, par)) {
        CaretTo(doc, TDocPos{par, 0, 0, 0});
        moved = true;
        break;
      }
  } else if (object == boSection) {
    // The bounds have to be current before the section's number and first paragraph are used.
    doc.UpdateSectionBounds();
    const TSection* section = doc.SectionOfPar(caret.Par);
    const int32_t index = section ? section->Number : 0;
    const int32_t target = forward ? index + 1 : index - 1;
    // Past the first or last section, or outside the main text, the caret goes to the start of its
    // own paragraph instead, which still counts as a move.
    if (caretStory == stMain && target >= 0 && target < doc.SectionCount()) {
      CaretTo(doc, TDocPos{doc.SectionAt(target)->FirstPar, 0, 0, 0});
    } else {
      CaretTo(doc, TDocPos{caret.Par, 0, 0, 0});
    }
    moved = true;
  } else if (object == boPage) {
    if (doc.ViewMode() != 0) return;
    // The page count is the limit for the steps below, so the rest of the document is paginated
    // first.
    doc.PaginateRest();
    if (doc.PageCount() <= 0) return;
    TDocPos located = caret;
    doc.LocatePosition(located, false);
    const int32_t step = forward ? 1 : -1;
    const int32_t last = doc.PageCount() - 1;
    // On the last of 10 pages (index 9), a forward step gives 10 and is held at 9.
    int32_t page = std::clamp(located.Page + step, 0, last);
    const TLine* first = FirstTextLine(doc, page);
    // A page without text lines is passed one further.
    if (!first) {
      page = std::clamp(page + step, 0, last);
      first = FirstTextLine(doc, page);
    }
    if (!first) return;
    if (!doc.IsEditingHeaderFooter()) {
      // On that line, not at the end of the line before it.
      const TDocPos target{first->Par->Index, first->FirstChar, page, first->Index};
      // With Shift held the move is made as a key movement instead of one that drops the
      // selection.
      if (FHost.ShiftHeld())
        MoveCaretByKey(doc, target, 0, 0);
      else
        SetCaretPos(doc, target, cmDeselect);
    }
    // The page's top just below the window's top.
    if (TDocView* view = FirstView(doc)) {
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      view->GetPageRect(page, left, top, right, bottom);
      view->ScrollToY(top - kPageTopGap);
    }
    // Returning here avoids the common scroll to the caret, which could undo the page's placement.
    return;
  } else if (object == boGraphic) {
    TDocPos found{};
    if (FindGraphic(doc, forward, lastPar, found)) {
      SelectRange(doc, found, TDocPos{found.Par, found.Char + 1, 0, 0});
      moved = true;
    }
  } else {
    // The nearest matching range object in the direction, skipping the one already selected.
    TDocRange selected{caret, caret};
    if (doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(selected);
    const TField* best = nullptr;
    // All fields are looked at, since the nearest is chosen by comparing starts and not by their
    // order in the list: the smallest start going forward, the largest going back.
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      const TField* field = doc.FieldAt(i);
      if (!Matches(*field, object) || field->Start.Par > lastPar) continue;
      const TDocPos& start = field->Start;
      // The object already selected (its start is the selection's) is passed.
      if (doc.Edit.HasSelection() && ComparePositions(start, selected.Start) == 0) continue;
      if (forward ? ComparePositions(start, caret) < 0 : ComparePositions(start, caret) > 0) continue;
      if (!best || (forward ? ComparePositions(start, best->Start) < 0 : ComparePositions(start, best->Start) > 0))
        best = field;
    }
    if (best) {
      if (object == boBookmark)
        CaretTo(doc, best->Start);
      else
        SelectRange(doc, best->Start, best->End);
      moved = true;
    }
  }
  // The scroll mode depends on the outcome: 6 after a forward move, 5 after a backward one, 2 when
  // nothing was found.
  ShowCaret(doc, moved ? (forward ? 6 : 5) : 2);
}

// Commands 5065 and 5066 switch between a note and its reference mark; 5067 and 5069 go to the
// previous note, 5068 and 5070 to the next. 5065, 5067 and 5068 concern footnotes, the others
// endnotes. Inside the note story the steps go between note texts, outside it between reference
// marks.
void TNavigationCommandExecutor::GoToNote(TDoc& doc, int32_t command) {
  const int32_t story = command == 5065 || command == 5067 || command == 5068 ? stFootnotes : stEndnotes;
  const std::vector<TField*> notes = GetNotes(doc, story);
  if (notes.empty()) return;
  const bool goTo = command == 5065 || command == 5066;
  const bool previous = command == 5067 || command == 5069;
  const TDocPos caret = doc.Edit.Caret;
  const int last = static_cast<int>(notes.size()) - 1;
  if (doc.StoryOfPar(caret.Par) == story) {
    // A caret that no note contains is treated as being in the first one.
    int current = 0;
    for (int i = 0; i <= last; ++i)
      if (ComparePositions(notes[i]->Start, caret) <= 0 && ComparePositions(caret, notes[i]->End) <= 0) current = i;
    if (goTo) {
      if (const TField* reference = notes[current]->Reference) CaretTo(doc, reference->Start);
    } else {
      // Clamping keeps the caret in the first or last note when there is none beyond it.
      CaretTo(doc, notes[std::clamp(current + (previous ? -1 : 1), 0, last)]->Start);
    }
    ShowCaret(doc, 1);
    return;
  }
  // Outside the note story: the note whose reference starts at or after the caret.
  int current = last + 1;
  bool atCaret = false;
  for (int i = 0; i <= last; ++i) {
    const TField* reference = notes[i]->Reference;
    if (!reference) continue;
    const int order = ComparePositions(reference->Start, caret);
    // Only the switch to the note accepts a caret directly behind the mark, where it stands after
    // the mark was passed.
    const bool endsAtCaret = goTo && ComparePositions(reference->End, caret) == 0;
    if (order >= 0 || endsAtCaret) {
      current = i;
      atCaret = order == 0 || endsAtCaret;
      break;
    }
  }
  if (goTo) {
    CaretTo(doc, notes[std::min(current, last)]->Start);
    ShowCaret(doc, 1);
    return;
  }
  // A note after the caret is itself the next one; the one at the caret is passed.
  const int target = std::clamp(previous ? current - 1 : (atCaret ? current + 1 : current), 0, last);
  if (const TField* reference = notes[target]->Reference) CaretTo(doc, reference->Start);
  ShowCaret(doc, 1);
}

void TNavigationCommandExecutor::InsertNote(TDoc& doc, int32_t story) {
  // Inside a note the caret goes back to that note's reference mark instead.
  const int32_t inside = GetSelectionStory(doc);
  if (inside == stFootnotes || inside == stEndnotes) {
    const TDocPos caret = doc.Edit.Caret;
    for (const TField* note : GetNotes(doc, inside))
      if (ComparePositions(note->Start, caret) <= 0 && ComparePositions(caret, note->End) <= 0 && note->Reference) {
        CaretTo(doc, note->Reference->Start);
        ShowCaret(doc, 1);
        return;
      }
    // In a note story no note is ever inserted, even when no reference was found to return to.
    return;
  }
  TNoteOptionsRecord note;
  note.Story = static_cast<uint8_t>(story);
  TInsertNoteArgs insert;
  // The arguments only point to the record, so it must live until the command has run.
  insert.Options = &note;
  ::ExecuteCommand(doc, insert);
}

// Fills the dialog from the section and document, applies the changed options, and on result 0
// inserts a note as well. Result 2 applies without inserting; other results change nothing.
void TNavigationCommandExecutor::NoteOptions(TDoc& doc) {
  // The options of the section at the selection's start (or the caret).
  TDocPos at = doc.Edit.Caret;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    at = bounds.Start;
  }
  TSectionChange change;
  change.Mode = scNoteOptions;
  if (const TSection* section = doc.SectionOfPar(at.Par)) {
    change.Footnotes = section->Footnotes;
    change.Endnotes = section->Endnotes;
  }
  change.NoteMarks[0] = doc.NoteRefFormats[0];
  change.NoteMarks[1] = doc.NoteRefFormats[1];
  TNoteOptionsRecord note;
  // The remembered kind is 2 for endnotes; other values are taken as 1, footnotes.
  note.Story = static_cast<uint8_t>(Options().Internal.NoteKind == 2 ? 2 : 1);
  int32_t applyTo = atWholeDocument;
  const int result = FHost.EditFootnoteOptions(doc, note, change, applyTo);
  if (result != 0 && result != 2) return;
  Options().Internal.NoteKind = note.Story == 2 ? 2 : 1;
  // This is the index the next recorded operation will get, so it has to be read before the
  // options are applied.
  const int32_t first = doc.Edit.LastDoneIndex + 1;
  const bool applied = ApplyToSections(doc, applyTo, nullptr, change);
  if (result != 0) return;
  TInsertNoteArgs insert;
  insert.Options = &note;
  ::ExecuteCommand(doc, insert);
  // If the options were recorded as operation 5 and the note as 6, 6 is greater than 5 and both
  // are linked from 5 on. When the insertion recorded nothing there is nothing to link.
  if (applied && doc.Edit.LastDoneIndex > first) LinkOperationsFrom(doc, first);
}
