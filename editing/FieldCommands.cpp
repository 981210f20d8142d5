/*
 * Carries out the commands that remove, retext, insert and change fields. Deleting and editing
 * share one pattern: an operation object is built, its Undo is run to make the change, and the
 * object is then added to the history. The registered actions wrap these functions, and two of
 * them have a second routine that issues linked commands once the first is done. For removals, a
 * list of bookmark names passes from the first routine to the second.
 */
#include "editing/FieldCommands.h"

#include <algorithm>
#include <memory>

#include "core/BuiltinNames.h"
#include "core/Messages.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/FieldMarks.h"
#include "editing/FieldOperations.h"
#include "editing/FieldRegistry.h"
#include "editing/FieldUpdate.h"
#include "editing/RecordedChanges.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

// The bookmarks of the table of contents, collected before it goes; the user decides whether
// they go too (each its own step, linked to the removal).
std::vector<AnsiString> PendingTocBookmarks;

}  // namespace

void DeleteField(TDoc& doc, TField& field) {
  RefreshFieldIndex(doc);
  auto removal = TInsDelFieldOperation::ForRemoval(doc, field, TInsDelFieldOperation::fmBoth);
  // Running Undo on the new operation is what takes the field out; only then is the object handed
  // to the history, which owns it from there on.
  removal->Undo();
  AddSubOperation(doc, std::move(removal));
  KeepCaretAndSelection(doc);
}

void RemoveFieldWithLinks(TDoc& doc, TField& field) {
  // Read before the deletion, since the links are matched against this span once the field itself
  // is gone. Links starting at either end of it count as inside.
  const TDocRange range = GetFieldRange(doc, field);
  DeleteField(doc, field);
  std::vector<TField*> links;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* other = doc.FieldAt(i);
    if (other->Type != rtField || (other->Kind != fkHyperlink && other->Kind != fkPageRef)) continue;
    if (ComparePositions(other->Start, range.Start) >= 0 && ComparePositions(other->Start, range.End) <= 0)
      links.push_back(other);
  }
  // Deleted in a second pass, so the walk by index above never runs over a list that a deletion is
  // changing.
  for (TField* link : links) DeleteField(doc, *link);
}

void EditField(TDoc& doc, TField& field, const AnsiString& text) {
  auto edit = std::make_unique<TEditFieldOperation>(doc, field, text);
  edit->Undo();
  AddSubOperation(doc, std::move(edit));
  KeepCaretAndSelection(doc);
}

TField* InsertNewField(TDoc& doc, uint8_t kind, const AnsiString& argument) {
  const TDocPos caret = doc.Edit.Caret;
  doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  // One placeholder character is typed to give the field marks something to enclose. The resulting
  // caret is its end and one character back its start, so a caret at 5 puts the marks around 4 to
  // 5.
  TypeText(doc, kind == 27 ? "a" : "?", 0);
  const TDocPos after = GetPostActions(doc).Caret;
  TDocPos before = after;
  before.Char = std::max(after.Char - 1, 0);
  TField* field = doc.NewField(rtField);
  field->Kind = kind;
  // The instruction is the keyword, then a space and the argument if there is one; a kind beyond
  // the name table gets a question mark as keyword.
  field->Text = AnsiString(kind < FieldKindNames.size() ? FieldKindNames[kind] : "?");
  if (!argument.empty()) field->Text += " " + argument;
  InsertFieldMarks(doc, field, before, after);
  TPostActions& post = GetPostActions(doc);
  post.Caret = after;
  post.Selection.SetRange(after.Par, after.Char, after.Par, after.Char);
  return field;
}

void ChangeFieldProperties(TDoc& doc, const TFieldPropertiesChange& change) {
  const AnsiString keyword(change.Kind < FieldKindNames.size() ? FieldKindNames[change.Kind] : "?");
  TFieldKindSet kinds;
  if (change.Kind < kinds.size()) kinds.set(change.Kind);
  // Goes from the last entry to the first. The test comes before the decrement, so three fields
  // give k = 2, 1, 0 and an empty list gives no pass.
  for (size_t k = change.Fields.size(); k-- > 0;) {
    TField* field = change.Fields[k];
    if (!field || !FieldInText(doc, field->Handle)) continue;
    const AnsiString argument = k < change.Arguments.size() ? change.Arguments[k] : AnsiString();
    ChangeFieldProperties(doc, *field, change.Kind, argument.empty() ? keyword : keyword + " " + argument);
    UpdateFields(doc, nullptr, GetFieldRange(doc, *field), kinds);
  }
}

std::vector<TField*> ListedFields(TDoc& doc) { return EditingHost().ListedFields(doc); }

std::vector<AnsiString> TocBookmarkNames(TDoc& doc, TField& toc) {
  const TDocRange range = GetFieldRange(doc, toc);
  std::vector<AnsiString> names;
  // Keeps names in the order found and drops empty ones and duplicates.
  auto add = [&](const AnsiString& name) {
    if (name.empty()) return;
    for (const AnsiString& n : names)
      if (n == name) return;
    names.push_back(name);
  };
  // Names come from two places: hyperlinks within the table that have a bookmark but no target,
  // and bookmarks that start exactly where the table starts.
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field->Type == rtField && field->Kind == fkHyperlink && ComparePositions(field->Start, range.Start) >= 0 &&
        ComparePositions(field->Start, range.End) < 0) {
      AnsiString target, bookmark, tooltip;
      ParseHyperlinkInstruction(field->Text, target, bookmark, tooltip);
      if (target.empty()) add(bookmark);
    } else if (field->Type == rtBookmark && SamePosition(field->Start, range.Start)) {
      add(field->Text);
    }
  }
  return names;
}

void RegisterFieldCommands() {
  RegisterEditAction<TEditFieldArgs>([](TDoc& doc, TEditFieldArgs& a) {
    if (a.Field) EditField(doc, *a.Field, a.Text);
  });
  RegisterEditAction<TRemoveFieldWithLinksArgs>(
      [](TDoc& doc, TRemoveFieldWithLinksArgs&) {
        // Names left from an earlier removal must not be offered with this one.
        PendingTocBookmarks.clear();
        for (TField* field : ListedFields(doc)) {
          // Removing one field can take other listed fields with it, so each is checked again
          // before it is used.
          if (!FieldInText(doc, field->Handle)) continue;
          if (field->Type == rtField && field->Kind == fkToc)
            for (const AnsiString& name : TocBookmarkNames(doc, *field)) PendingTocBookmarks.push_back(name);
          RemoveFieldWithLinks(doc, *field);
        }
      },
      [](TDoc& doc, TRemoveFieldWithLinksArgs&) {
        // The shared list is emptied before any linked command runs, leaving the names in a local
        // copy that those commands cannot change.
        const std::vector<AnsiString> names = std::move(PendingTocBookmarks);
        PendingTocBookmarks.clear();
        if (names.empty()) return;
        if (ShowOptionalMessage("Quillora is removing a Table of Contents.\r\rWould you like the corresponding "
                                "bookmarks to be removed too?",
                                mtConfirmation, 16) != mrYes)
          return;
        for (const AnsiString& name : names) {
          TDeleteBookmarkArgs remove;
          remove.Name = name;
          ExecuteLinkedCommand(doc, 48, remove);
        }
      });
  RegisterEditAction<TChangeFieldPropertiesArgs>([](TDoc& doc, TChangeFieldPropertiesArgs& a) {
    if (a.Change) ChangeFieldProperties(doc, *a.Change);
  });
  RegisterEditAction<TInsertNewFieldArgs>(
      [](TDoc& doc, TInsertNewFieldArgs& a) { a.Field = InsertNewField(doc, a.FieldType, a.Text); },
      [](TDoc& doc, TInsertNewFieldArgs& a) {
        if (!a.Field || !FieldInText(doc, a.Field->Handle)) return;
        const TDocRange range = GetFieldRange(doc, *a.Field);
        // The update runs only when its action has a routine, and is limited to the new field's
        // range and kind.
        if (EditAction(TUpdateFieldsArgs::Action)->Routine) {
          TUpdateFieldsArgs update;
          update.Range = range;
          update.FieldTypes = {a.Field->Kind};
          ExecuteLinkedCommand(doc, 47, update);
        }
        // Read again, because the update can change the length of the field's result and so move
        // its end.
        const TDocRange after = GetFieldRange(doc, *a.Field);
        doc.Edit.Caret = after.End;
        doc.Edit.Selection.SetRange(after.End.Par, after.End.Char, after.End.Par, after.End.Char);
        TUndoHistory& history = UndoHistory(doc);
        // The caret stored with the last done step is moved behind the updated field too, provided
        // the index lies within the history.
        if (doc.Edit.LastDoneIndex >= 0 && static_cast<size_t>(doc.Edit.LastDoneIndex) < history.Operations.size())
          history.Operations[static_cast<size_t>(doc.Edit.LastDoneIndex)]->CaretAfter = after.End;
      });
  RegisterEditAction<TRemoveFieldsArgs>([](TDoc& doc, TRemoveFieldsArgs&) {
    for (TField* field : ListedFields(doc))
      if (FieldInText(doc, field->Handle)) DeleteField(doc, *field);
  });
}
