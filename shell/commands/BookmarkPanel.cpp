/*
 * Keeps a list of one document's bookmarks in step with that document and runs commands on its
 * highlighted item. Refresh reads the names, settles the highlighted item and top row from the
 * place stored for the document, and raises the generation when something changed. ExecuteCommand
 * refreshes first, so that handlers work on a current FItems and FItemIndex. Rename, delete and
 * ShowBookmark only write the bookmark they want highlighted into the place, and the next refresh
 * carries it out. Highlight, SetTop and TypeChar change both the list and the place, so a later
 * refresh agrees with them.
 */
#include "shell/commands/BookmarkPanel.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/TextRoutines.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Positions.h"
#include "editing/Bookmarks.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldCommands.h"
#include "editing/FieldRegistry.h"
#include "editing/Hyperlinks.h"
#include "editing/Operation.h"
#include "editing/UndoHistory.h"
#include "shell/CommandManager.h"
#include "shell/commands/NameChecks.h"

namespace {

constexpr int kMaxBookmarkNameLength = 40;
constexpr uint8_t kRenamedLinksQuestion = 45;

}  // namespace

TBookmarkPanel::TBookmarkPanel(TCommandDispatcher& commands, IBookmarkPanelHost& host) : FCommands(commands), FHost(host) {}

TBookmarkPanel::~TBookmarkPanel() { FCommands.UnregisterExecutor(this); }

void TBookmarkPanel::Register() {
  FCommands.RegisterExecutor(4530, 4530, this);
  FCommands.RegisterExecutor(4532, 4533, this);
  FCommands.RegisterExecutor(4536, 4536, this);
}

void TBookmarkPanel::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  if (!doc) return;
  // The list follows the document before a command acts on its highlighted item.
  Refresh(doc);
  // The list may have turned out empty, so each handler asks Selected() again and does nothing
  // without an item.
  switch (command) {
    case 4530: GoToSelected(*doc); break;
    case 4532: RenameSelected(*doc); break;
    case 4533: DeleteSelected(*doc); break;
    case 4536: HyperlinkToSelected(*doc); break;
    default: break;
  }
}

// The first access creates a place with handle 0 and ScrollIntoView set, which makes Refresh
// choose an item by the caret.
TBookmarkPanel::TPlace& TBookmarkPanel::PlaceOf(TDoc& doc) { return FPlaces[doc.SerialNumber()]; }

// Empty text matches no name, so PrefixLength gives 0 for every item while no search runs.
bool TBookmarkPanel::BeginsWith(const AnsiString& name, const AnsiString& text) const {
  return !text.empty() && name.size() >= text.size() &&
         LangStrLIComp(name.c_str(), text.c_str(), static_cast<int>(text.size())) == 0;
}

int32_t TBookmarkPanel::FirstWithPrefix(const AnsiString& text) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (BeginsWith(FItems[i].Name, text)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TBookmarkPanel::PrefixLength(int32_t item) const {
  if (item < 0 || item >= static_cast<int32_t>(FItems.size())) return 0;
  return BeginsWith(FItems[static_cast<size_t>(item)].Name, FSearch) ? static_cast<int32_t>(FSearch.size()) : 0;
}

// The pointer leads into FItems and holds only until a refresh replaces the list; callers copy
// what they need beyond that.
const TBookmarkPanel::TItem* TBookmarkPanel::Selected() const {
  if (FItemIndex < 0 || FItemIndex >= static_cast<int32_t>(FItems.size())) return nullptr;
  return &FItems[static_cast<size_t>(FItemIndex)];
}

bool TBookmarkPanel::Refresh(TDoc* doc) {
  // Stays clear until the end, because the focus calls below leave this class in the middle of a
  // refresh; DoubleClick tests it.
  FReady = false;
  bool changed = false;
  std::vector<TItem> items;
  if (doc) {
    // Another sort order: the names are read again in it.
    if (FSort != Options().Internal.BkmkSort) {
      // FSort is -1 before the first refresh, when this list has read nothing in another order
      // yet. The flag must be set before RefreshFieldIndex runs.
      if (FSort >= 0) doc->SetFlag(dfFieldIndexStale, true);
      FSort = Options().Internal.BkmkSort;
    }
    RefreshFieldIndex(*doc);
    for (const auto& [name, handle] : BookmarkNames(*doc))
      if (FieldInText(*doc, handle)) items.push_back(TItem{name, handle});
  }
  // No document and a document without bookmarks both end in the else branch, so doc is not null
  // in this one.
  if (!items.empty()) {
    TPlace& place = PlaceOf(*doc);
    const int32_t rows = std::max(FHost.VisibleRows(), 1);
    const bool listChanged = doc != FDoc || items != FItems || !FEnabled;
    int32_t item = -1;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Bookmark == place.Highlighted) item = static_cast<int32_t>(i);
    // A settled list is left alone, and this is what keeps a running search alive across
    // refreshes; the other path clears FSearch.
    const bool settled = !listChanged && item >= 0 && item == FItemIndex && !place.ScrollIntoView && item >= FTop &&
                         item < FTop + rows;
    if (!settled) {
      if (item < 0) {
        // The last bookmark of the list that does not start after the caret, else the first.
        item = 0;
        const TDocPos caret = doc->Edit.Caret;
        for (size_t i = items.size(); i-- > 0;) {
          TField* field = FieldInText(*doc, items[i].Bookmark);
          if (field && ComparePositions(field->Start, caret) <= 0) {
            item = static_cast<int32_t>(i);
            break;
          }
        }
        place.ScrollIntoView = true;
      }
      // The remembered row may lie past a list that has shrunk: row 10 with three items becomes 2.
      int32_t top = std::clamp(place.Top, 0, static_cast<int32_t>(items.size()) - 1);
      // Scrolls no further than needed: with five rows and top 0, item 7 gives top 3, so it stands
      // in the last row.
      if (place.ScrollIntoView) {
        if (item < top)
          top = item;
        else if (item >= top + rows)
          top = item - rows + 1;
        place.ScrollIntoView = false;
      }
      FSearch.clear();
      if (listChanged || item != FItemIndex || top != FTop) {
        FItems = std::move(items);
        FItemIndex = item;
        FTop = top;
        changed = true;
      }
      // Writing the choice back fixes it: an item found by the caret stays highlighted when the
      // caret moves on.
      place.Highlighted = FItems[static_cast<size_t>(FItemIndex)].Bookmark;
      place.Top = FTop;
    }
    FEnabled = true;
  } else {
    changed = !FItems.empty() || FEnabled;
    FItems.clear();
    FItemIndex = -1;
    FTop = 0;
    FSearch.clear();
    // The focus moves only on the step from a filled list to an empty one; further refreshes of an
    // empty list leave it where it is.
    if (FEnabled) {
      if (FDeleting)
        FHost.FocusBoard();
      else
        FHost.FocusDocument();
      FEnabled = false;
    }
  }
  FDoc = doc;
  FReady = true;
  if (changed) ++FGeneration;
  return changed;
}

void TBookmarkPanel::Highlight(int32_t item) {
  FSearch.clear();
  if (item < 0 || item >= static_cast<int32_t>(FItems.size())) return;
  FItemIndex = item;
  if (FDoc) PlaceOf(*FDoc).Highlighted = FItems[static_cast<size_t>(item)].Bookmark;
}

void TBookmarkPanel::ShowBookmark(TDoc& doc, uint32_t bookmark) {
  TPlace& place = PlaceOf(doc);
  place.Highlighted = bookmark;
  place.ScrollIntoView = true;
}

void TBookmarkPanel::SetTop(int32_t top) {
  // Only the lower bound is kept here. A row past the end puts the highlighted item out of view,
  // so the next refresh is not settled and clamps it.
  FTop = std::max(top, 0);
  if (FDoc) PlaceOf(*FDoc).Top = FTop;
}

bool TBookmarkPanel::TypeChar(char typed) {
  // The cast matters where char is signed: codes from 128 up would be negative and refused as
  // control characters.
  if (static_cast<uint8_t>(typed) <= 32 || FItems.empty()) return false;
  AnsiString text = FSearch + typed;
  // With "in" typed so far and no name starting with "inx", an "x" starts a new search for "x".
  if (FirstWithPrefix(text) < 0) text = AnsiString(1, typed);
  FSearch = text;
  const int32_t found = FirstWithPrefix(FSearch);
  // A highlighted item that matches is kept, so typing "ch" on "chapter2" does not jump back to
  // "chapter1".
  if (found >= 0 && PrefixLength(FItemIndex) == 0) {
    FItemIndex = found;
    if (FDoc) {
      TPlace& place = PlaceOf(*FDoc);
      place.Highlighted = FItems[static_cast<size_t>(found)].Bookmark;
      const int32_t rows = std::max(FHost.VisibleRows(), 1);
      if (found < FTop) FTop = found;
      if (found >= FTop + rows) FTop = found - rows + 1;
      place.Top = FTop;
    }
  }
  return true;
}

bool TBookmarkPanel::ClearSearch() {
  const bool had = !FSearch.empty();
  FSearch.clear();
  return had;
}

void TBookmarkPanel::DeleteKey() {
  // Every refresh while the command runs (the one that empties the list among them) knows that
  // the key deleted.
  FDeleting = true;
  try {
    FCommands.ExecuteCommand(4533);
  } catch (...) {
    // Left set, it would send the focus to the side panel when the list empties for another
    // reason.
    FDeleting = false;
    throw;
  }
  FDeleting = false;
}

void TBookmarkPanel::DoubleClick() {
  if (FReady && FDoc) GoToSelected(*FDoc);
}

bool TBookmarkPanel::ValidateName(const AnsiString& name) {
  if (name.empty()) {
    ShowInfoMsg("Please specify a name for the bookmark.");
    return false;
  }
  if (IsReservedBookmarkName(name)) return false;
  if (name[0] >= '0' && name[0] <= '9') {
    ShowInfoMsg("Sorry but bookmark names must begin with a letter.");
    return false;
  }
  const AnsiString cleaned = CleanBookmarkName(name);
  // The highlighted item is the one being renamed, so its own name does not count as taken.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (static_cast<int32_t>(i) != FItemIndex && LangCompareText(FItems[i].Name, cleaned) == 0) {
      ShowInfoMsg(FillIn("Bookmark \"%s\" already exists. Please choose another name.", cleaned));
      return false;
    }
  return true;
}

void TBookmarkPanel::GoToSelected(TDoc& doc) {
  const TItem* item = Selected();
  if (!item) return;
  GoToBookmark(doc, item->Name, false);
  FHost.FocusDocument();
}

void TBookmarkPanel::RenameSelected(TDoc& doc) {
  const TItem* item = Selected();
  if (!item) return;
  // Name and handle are copied because the list may be refreshed while the dialog is open, which
  // would invalidate item. The field is looked up again by its handle afterwards for the same
  // reason.
  const AnsiString oldName = item->Name;
  const uint32_t handle = item->Bookmark;
  AnsiString typed = oldName;
  if (!FHost.AskString("Rename bookmark", typed, kMaxBookmarkNameLength,
                       [this](const AnsiString& name) { return ValidateName(name); }) ||
      typed == oldName)
    return;
  const AnsiString newName = CleanBookmarkName(typed);
  TField* bookmark = FieldInText(doc, handle);
  if (!bookmark) return;
  TEditFieldArgs rename;
  rename.Field = bookmark;
  rename.Text = newName;
  ExecuteEditAction(doc, TEditFieldArgs::Action, okFormatBookmarks, &rename);
  TPlace& place = PlaceOf(doc);
  place.Highlighted = handle;
  place.ScrollIntoView = true;

  // The local hyperlinks that went to the old name.
  std::vector<TField*> links;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* field = doc.FieldAt(i);
    if (field->Type != rtField || field->Kind != fkHyperlink) continue;
    AnsiString target, mark, tooltip;
    ParseHyperlinkInstruction(field->Text, target, mark, tooltip);
    // An empty target marks a link within this document; a link to the same bookmark name
    // elsewhere is not touched.
    if (target.empty() && LangSameText(mark, oldName)) links.push_back(field);
  }
  if (!links.empty() &&
      ShowOptionalMessage("The bookmark that you just renamed was the target of one or several hypertext links present "
                          "in this document. As a consequence, these hyperlinks are now inoperative.\r\rWould you like "
                          "Quillora to update these hypertext links so that in the future they use the renamed bookmark "
                          "as a target?",
                          mtConfirmation, kRenamedLinksQuestion) == mrYes) {
    RunSelectionKeepingOperation(doc, okFormatHyperlinks, [&] {
      for (TField* link : links) {
        // Parsed again for the tooltip, which the new instruction carries over.
        AnsiString target, mark, tooltip;
        ParseHyperlinkInstruction(link->Text, target, mark, tooltip);
        EditField(doc, *link, BuildHyperlinkInstruction(AnsiString(), newName, tooltip));
      }
    });
  }
  // Reached after every completed rename, also when no link matched or the question was declined.
  SelectBrokenBookmarkLinks(doc);
  FCommands.Environment().UpdateCommandStates();
}

void TBookmarkPanel::DeleteSelected(TDoc& doc) {
  const TItem* item = Selected();
  if (!item) return;
  // Of A, B and C, deleting B picks C and deleting C picks B; a sole bookmark leaves 0. The handle
  // must be read before the deletion, while FItems still holds the neighbours.
  const size_t index = static_cast<size_t>(FItemIndex);
  // The item after it becomes the highlighted one (the one before it for the last).
  uint32_t next = 0;
  if (index + 1 < FItems.size())
    next = FItems[index + 1].Bookmark;
  else if (index > 0)
    next = FItems[index - 1].Bookmark;
  TDeleteBookmarkArgs remove;
  remove.Name = item->Name;
  ::ExecuteCommand(doc, remove);
  // Must be stored before the refresh below, which reads it.
  TPlace& place = PlaceOf(doc);
  place.Highlighted = next;
  place.ScrollIntoView = true;
  // The list follows at once (emptied, it sends the focus on while it knows how it was deleted).
  Refresh(&doc);
  SelectBrokenBookmarkLinks(doc);
  FCommands.Environment().UpdateCommandStates();
}

void TBookmarkPanel::HyperlinkToSelected(TDoc& doc) {
  const TItem* item = Selected();
  if (!item) return;
  if (!doc.Edit.HasSelection()) {
    ShowInfoMsg(FillIn("The \"%s\" operation can only be applied to a selection of text.\rMake a selection and try again.",
                       CommandManager().GetCommandHint(4536, false, false, false)));
    return;
  }
  const AnsiString name = item->Name;
  // Links inside the selection give way to the new one; one undo takes back both steps.
  std::vector<TField*> links;
  GetFieldsInFragment(doc, doc.Edit.Selection, rtField, links, fkHyperlink);
  bool deactivated = false;
  if (!links.empty())
    deactivated = RunSelectionKeepingOperation(doc, okFormatHyperlinks, [&] {
      // Goes from last to first, so that removing one link does not shift those still to be
      // handled.
      for (auto link = links.rbegin(); link != links.rend(); ++link)
        if (FieldInText(doc, (*link)->Handle)) DeactivateHyperlink(doc, **link);
    });
  TInsertHyperlinkArgs insert;
  insert.Instruction = BuildHyperlinkInstruction(AnsiString(), name, AnsiString());
  // Only after links were really deactivated is there an earlier step for the insertion to be
  // linked to.
  if (deactivated)
    ExecuteLinkedCommand(doc, EditAction(TInsertHyperlinkArgs::Action)->Kind, insert);
  else
    ::ExecuteCommand(doc, insert);
  FCommands.Environment().UpdateCommandStates();
}
