#include "shell/ui/FieldListCommands.h"

#include <vector>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/JumpHistory.h"
#include "editing/Selection.h"
#include "shell/CommandManager.h"
#include "shell/MenuObjects.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/FieldLists.h"

namespace {

constexpr int32_t kListCommands[][2] = {{4550, 4555}, {4640, 4645}, {4910, 4915}};
constexpr int32_t kOpenHyperlink = 4545, kBack = 4546, kForward = 4547, kConvertToUrl = 4561;
constexpr int32_t kUpdateField = 4900;
constexpr int32_t kFirstNoteCommand = 5055, kLastNoteCommand = 5062;

void CaretTo(TDoc& doc, const TDocPos& pos) {
  SetCaretPos(doc, TDocPos{pos.Par, pos.Char, 0, 0}, cmDeselect);
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
}

}  // namespace

TFieldListCommands::TFieldListCommands(TCommandDispatcher& commands, THyperlinkServices& hyperlinks)
    : FCommands(commands), FHyperlinks(hyperlinks) {
  for (const auto& pair : kListCommands)
    for (const int32_t command : pair) FCommands.RegisterExecutor(command, command, this);
  FCommands.RegisterExecutor(kOpenHyperlink, kOpenHyperlink, this);
  FCommands.RegisterExecutor(kBack, kForward, this);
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
  if (doc && command == kConvertToUrl) {
    TShowHyperlinkTargetsArgs show;
    ::ExecuteCommand(*doc, show);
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
  const bool hyperlinks = command == 4550 || command == 4555;
  const std::vector<TField*>& list = hyperlinks ? objects.Hyperlinks : command < 4900 ? objects.Tocs : objects.Fields;
  if (list.empty()) return;
  // The list is the form's: a copy outlives a refresh of the form's objects while the copy runs.
  const std::vector<TField*> fields = list;
  if (command == 4550 || command == 4640 || command == 4910)
    SelectFields(*doc, fields);
  else
    CopyFields(*doc, fields, hyperlinks);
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
