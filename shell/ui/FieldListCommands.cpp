#include "shell/ui/FieldListCommands.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldRegistry.h"
#include "editing/JumpHistory.h"
#include "editing/Selection.h"
#include "editing/TableOfContents.h"
#include "editing/UndoHistory.h"
#include "shell/CommandManager.h"
#include "shell/MenuObjects.h"
#include "shell/commands/EditCommandExecutor.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/FieldLists.h"

namespace {

constexpr int32_t kListCommands[][2] = {{4550, 4555}, {4640, 4645}, {4910, 4915}};
// Deactivate and Delete of the hyperlink menu; Update Entire Table, Update Page Numbers Only,
// Convert To Text and Delete of the table-of-contents menu; Convert To Text and Delete of the
// field menu.
constexpr int32_t kChangeCommands[] = {4560, 4565, 4620, 4630, 4650, 4655, 4920, 4925};
constexpr int32_t kOpenHyperlink = 4545, kBack = 4546, kForward = 4547, kConvertToUrl = 4561;
constexpr int32_t kPreviousBookmark = 4510, kNextBookmark = 4511;
constexpr int32_t kUpdateField = 4900;
constexpr int32_t kFirstNoteCommand = 5055, kLastNoteCommand = 5062;

// An edit action that takes nothing but the listed fields.
template <class TArgs>
void RunAction(TDoc& doc) {
  TArgs args;
  ::ExecuteCommand(doc, args);
}

void CaretTo(TDoc& doc, const TDocPos& pos) {
  SetCaretPos(doc, TDocPos{pos.Par, pos.Char, 0, 0}, cmDeselect);
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
}

}  // namespace

TFieldListCommands::TFieldListCommands(TCommandDispatcher& commands, THyperlinkServices& hyperlinks)
    : FCommands(commands), FHyperlinks(hyperlinks) {
  for (const auto& pair : kListCommands)
    for (const int32_t command : pair) FCommands.RegisterExecutor(command, command, this);
  for (const int32_t command : kChangeCommands) FCommands.RegisterExecutor(command, command, this);
  FCommands.RegisterExecutor(kOpenHyperlink, kOpenHyperlink, this);
  FCommands.RegisterExecutor(kBack, kForward, this);
  FCommands.RegisterExecutor(kPreviousBookmark, kNextBookmark, this);
  FCommands.RegisterExecutor(kConvertToUrl, kConvertToUrl, this);
  FCommands.RegisterExecutor(kUpdateField, kUpdateField, this);
  FCommands.RegisterExecutor(kFirstNoteCommand, kLastNoteCommand, this);
}

TFieldListCommands::~TFieldListCommands() { FCommands.UnregisterExecutor(this); }

void TFieldListCommands::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  if (doc && command == kBack) {
    JumpBack(*doc);
    return;
  }
  if (doc && command == kForward) {
    JumpForward(*doc, FHyperlinks);
    return;
  }
  if (doc && (command == kPreviousBookmark || command == kNextBookmark)) {
    // The caret goes to the bookmark before or after the selection, round the document's end.
    if (command == kPreviousBookmark ? PrevBookmark(*doc) : NextBookmark(*doc))
      if (TDocView* view = FirstView(*doc)) view->ScrollCaretIntoView(1);
    return;
  }
  auto* form = doc ? dynamic_cast<TDocForm*>(doc->Window()) : nullptr;
  if (!form) return;
  const TDocFormObjects& objects = form->Objects();
  if (command == kOpenHyperlink) {
    // The one hyperlink of the menu is followed with the checks every followed link gets.
    if (objects.Hyperlinks.size() == 1) WindowShell().FollowHyperlink(*doc, *objects.Hyperlinks.front());
    return;
  }
  if (command == kUpdateField) {
    if (!objects.Fields.empty()) UpdateField(*doc, *objects.Fields.front());
    return;
  }
  if (command >= kFirstNoteCommand && command <= kLastNoteCommand) {
    // Copies: the command changes the document, which refreshes the form's lists.
    const std::vector<TField*> references = objects.NoteRefs, notes = objects.Notes;
    RunNoteCommand(*doc, command, references, notes);
    return;
  }
  const bool hyperlinks = command >= 4550 && command <= 4565;
  const std::vector<TField*>& list = hyperlinks ? objects.Hyperlinks : command < 4900 ? objects.Tocs : objects.Fields;
  if (list.empty()) return;
  // The list is the form's: a copy outlives a refresh of the form's objects while the copy runs.
  const std::vector<TField*> fields = list;
  if (command == kConvertToUrl ||
      std::find(std::begin(kChangeCommands), std::end(kChangeCommands), command) != std::end(kChangeCommands)) {
    // The edit actions that work on the menu's fields see this list only.
    struct TNarrow {
      TDocForm& Form;
      ~TNarrow() { Form.NarrowListedFields(nullptr); }
    } narrow{*form};
    form->NarrowListedFields(&fields);
    ChangeFields(*doc, command, fields);
    return;
  }
  if (command == 4550 || command == 4640 || command == 4910)
    SelectFields(*doc, fields);
  else
    CopyFields(*doc, fields, hyperlinks);
}

void TFieldListCommands::ChangeFields(TDoc& doc, int32_t command, const std::vector<TField*>& fields) {
  switch (command) {
    case 4560:
      RunAction<TDeactivateListedHyperlinksArgs>(doc);
      return;
    case kConvertToUrl:
      RunAction<TShowHyperlinkTargetsArgs>(doc);
      return;
    case 4620: {
      // The table is built again where it stands, keeping its own instruction and formatting.
      const TDocRange range = GetFieldRange(doc, *fields.front());
      SetCaretPos(doc, TDocPos{range.End.Par, range.End.Char, 0, 0}, cmDeselect);
      TTocRequest request;
      request.Options = Options().Internal.TOC;
      request.UpdateExisting = true;
      TInsertTableOfContentsArgs toc;
      toc.Options = &request;
      ::ExecuteCommand(doc, toc);
      return;
    }
    case 4630: {
      doc.PaginateRest();
      TUpdateFieldsArgs update;
      update.Range = GetFieldRange(doc, *fields.front());
      update.FieldTypes = {fkPageRef};
      ::ExecuteCommand(doc, update);
      return;
    }
    case 4650:
      RunAction<TRemoveFieldWithLinksArgs>(doc);
      return;
    case 4655: {
      // The table loses its links first (the heading bookmarks may go with them), then its
      // paragraphs go, as one step.
      const TDocRange range = GetFieldRange(doc, *fields.front());
      const int32_t first = range.Start.Par, last = range.End.Par;
      const int32_t firstIndex = doc.Edit.LastDoneIndex + 1;
      RunAction<TRemoveFieldWithLinksArgs>(doc);
      if (last >= doc.ParCount()) return;
      TDeleteRangeArgs remove;
      remove.Start = TDocPos{first, 0, 0, 0};
      remove.End = last + 1 < doc.ParCount() ? TDocPos{last + 1, 0, 0, 0}
                                             : TDocPos{last, doc.ParAt(last)->CharCount() - 1, 0, 0};
      if (RangeHasNoteEnd(doc, TDocRange{remove.Start, remove.End})) {
        ShowInfoMsg(kNoteEndDeleteMessage);
        return;
      }
      ::ExecuteCommand(doc, remove);
      if (doc.Edit.LastDoneIndex > firstIndex) LinkOperationsFrom(doc, firstIndex);
      return;
    }
    case 4920:
      RunAction<TRemoveFieldsArgs>(doc);
      return;
    default:  // 4565, 4925
      DeleteFields(doc, fields);
      return;
  }
}

// The fields are selected and the selection deleted, unless it holds a note's last paragraph
// mark.
void TFieldListCommands::DeleteFields(TDoc& doc, const std::vector<TField*>& fields) {
  SelectFields(doc, fields);
  if (SelectionHasNoteEnd(doc)) {
    ShowInfoMsg(kNoteEndDeleteMessage);
    return;
  }
  // The deletion changes the selection it works from: it works from a copy.
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  TDeleteRangeArgs remove;
  remove.Fragment = &selection;
  ::ExecuteCommand(doc, remove);
}

void TFieldListCommands::UpdateField(TDoc& doc, const TField& field) {
  if (IsPaginatedFieldKind(field.Kind)) doc.PaginateRest();
  TUpdateFieldsArgs update;
  if (doc.Edit.HasSelection()) {
    update.Fragment = &doc.Edit.Selection;
    doc.Edit.Selection.GetBounds(update.Range);
  } else {
    update.Range = TDocRange{field.Start, field.End};
  }
  update.FieldTypes = {field.Kind};
  ::ExecuteCommand(doc, update);
}

void TFieldListCommands::RunNoteCommand(TDoc& doc, int32_t command, const std::vector<TField*>& references,
                                        const std::vector<TField*>& notes) {
  switch (command) {
    case 5055:
    case 5056:
      if (references.size() == 1 && references.front()->NoteText) CaretTo(doc, references.front()->NoteText->Start);
      return;
    case 5060:
    case 5061:
      if (notes.size() == 1 && notes.front()->Reference) CaretTo(doc, notes.front()->Reference->Start);
      return;
    case 5062: {
      // The reference marks go as one deletion; their notes go with them.
      TCompoundFragment marks;
      for (const TField* note : notes)
        if (note->Reference) marks.Insert(marks.Count(), TDocRange{note->Reference->Start, note->Reference->End});
      marks.Normalize();
      if (marks.Count() == 0) return;
      TDeleteRangeArgs remove;
      remove.Fragment = &marks;
      ::ExecuteCommand(doc, remove);
      return;
    }
    default: {
      // 5057-5059: the notes of the menu become notes of the other kind.
      const std::vector<TField*>& list = references.empty() ? notes : references;
      if (list.empty()) return;
      TConvertNotesArgs convert;
      convert.Notes = &list;
      ::ExecuteCommand(doc, convert);
      return;
    }
  }
}
