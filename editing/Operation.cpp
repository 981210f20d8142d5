/*
 * Builds, replays and frees the operations that undo and redo work with. The constructor captures
 * the selection, the caret and, in a header or footer, the field results; Replay later puts those
 * results back, applies the sub-operations in the right direction and hands the saved selection
 * and caret to the post actions. When two operations are linked, replaying one also replays the
 * other in its own document, guarded by a flag in the undo histories so that it happens once.
 */
#include "editing/Operation.h"

#include "document/Doc.h"
#include "document/Field.h"
#include "editing/EditingHost.h"
#include "editing/FieldUpdate.h"
#include "editing/UndoHistory.h"

namespace {

// The position in this table is the operation kind, so the order must match TOperationKind:
// okTextInput is 15 and finds "text input". A missing entry would shift the names after it and
// leave a null pointer at the end.
const char* const kOperationNames[kOperationKindCount] = {
    "operation",
    "change page settings",
    "save selection to file",
    "save picture to file",
    "shrink page count",
    "format paragraph",
    "format tabs",
    "apply style",
    "format document style list",
    "font format",
    "format brush",
    "highlight",
    "font color",
    "paste",
    "paste all formatting",
    "text input",
    "insert symbol",
    "insert picture",
    "insert file",
    "insert function",
    "delete text",
    "Drag & Drop",
    "replace text",
    "Find/Replace",
    "join paragraphs",
    "split paragraphs",
    "sort paragraphs",
    "update style",
    "convert between keyboard layouts",
    "upper case",
    "lower case",
    "invert case",
    "change case (sentence)",
    "change case (heading)",
    "change font character set",
    "calculate expression",
    "format picture",
    "apply document template",
    "spellcheck",
    "change language",
    "change default language",
    "AutoCorrect",
    "format sections",
    "format bookmarks",
    "format hyperlinks",
    "deactivate hyperlinks",
    "Table Of Contents",
    "insert field",
    "remove fields",
    "update fields",
    "change section break",
    "Header and Footer",
    "Same as Previous",
    "Page Numbers",
    "Envelope",
    "Add to Clip Library",
    "Insert Clip",
    "Hyphenation",
    "Lists",
    "move paragraphs",
    "footnotes/endnotes",
    "thesaurus",
    "format table",
};

// One counter serves the operations of all documents. It is raised before it is read, so
// NextOperationSerial can foretell the next value without taking it.
uint32_t gOperationSerial = 0;

}  // namespace

TSubOperation::~TSubOperation() = default;

const char* OperationName(int kind) {
  return kind >= 0 && kind < kOperationKindCount ? kOperationNames[kind] : kOperationNames[0];
}

uint32_t NextOperationSerial() { return gOperationSerial + 1; }

TOperation::TOperation(TDoc& doc, uint8_t kind) : Doc(doc), Kind(kind) {
  Serial = ++gOperationSerial;
  SelectionBefore.Assign(doc.Edit.Selection);
  CaretBefore = doc.Edit.Caret;
  if (doc.IsEditingHeaderFooter()) {
    StartContainer = doc.EditedHeaderFooter;
    InitialFieldResults = std::make_unique<TFieldResults>(
        CollectFieldResults(doc, TDocRange{StartContainer->Start, StartContainer->End}));
  }
}

TOperation::~TOperation() {
  // The partner may outlive this operation, so its pointer is cleared here; otherwise its next
  // replay would follow a dangling one.
  if (Linked && Linked->Linked == this) Linked->Linked = nullptr;
  // Last applied, first freed: a record may refer to what an earlier one holds.
  while (!SubOperations.empty()) SubOperations.pop_back();
}

void TOperation::LinkWith(TOperation& other) {
  Linked = &other;
  other.Linked = this;
}

void TOperation::SaveFinalFieldResults() {
  if (!Doc.IsEditingHeaderFooter()) return;
  EndContainer = Doc.EditedHeaderFooter;
  FinalFieldResults =
      std::make_unique<TFieldResults>(CollectFieldResults(Doc, TDocRange{EndContainer->Start, EndContainer->End}));
}

void TOperation::DocumentGoing() {
  for (auto& sub : SubOperations) sub->DocumentGoing = true;
}

int64_t TOperation::MemoryUsed() const {
  int64_t bytes = static_cast<int64_t>(sizeof(*this)) + SelectionBefore.Size() + SelectionAfter.Size();
  // Each record counts with the size of the base class; what a derived record holds beyond that
  // shows up just as far as its StoredBytes reports it.
  for (const auto& sub : SubOperations) bytes += static_cast<int64_t>(sizeof(TSubOperation)) + sub->StoredBytes();
  return bytes;
}

void TOperation::Undo() { Replay(true); }
void TOperation::Redo() { Replay(false); }

void TOperation::Replay(bool undo) {
  TEditingHost& host = EditingHost();
  // The records were made against the field results the header or footer showed when the
  // operation ended (began, for redo); pages laid out since may show others, of another length.
  // Those results go back first, so that every record finds its text where it left it.
  if (const TFieldResults* results = undo ? FinalFieldResults.get() : InitialFieldResults.get()) {
    // Restoring the field results is preparation and not part of the replay, so the caret is put
    // back afterwards.
    const TDocPos caret = Doc.Edit.Caret;
    RestoreFieldResults(Doc, *results);
    Doc.Edit.Caret = caret;
  }
  // From 50 sub-operations on a progress is shown, unless the host already shows one, which is
  // then left alone.
  const bool progress = IsLong() && !host.ShowingProgress();
  const int32_t total = static_cast<int32_t>(SubOperations.size());
  if (progress) host.ShowProgress(FormatProgressText(undo ? "Undoing %s ..." : "Redoing %s ...", Name()), total);
  for (int32_t done = 0; done < total; ++done) {
    // With three sub-operations undo takes indexes 2, 1, 0 and redo 0, 1, 2, so each record meets
    // the document in the state it was made for.
    TSubOperation& sub = *SubOperations[static_cast<size_t>(undo ? total - 1 - done : done)];
    // Cleared before each record, so that no scroll target of an earlier record outlasts the last
    // one applied.
    GetPostActions(Doc).ScrollTarget = TScrollTarget{};
    if (undo)
      sub.Undo();
    else
      sub.Redo();
    if (progress) host.StepProgress(done + 1);
  }
  if (progress) host.EndProgress();
  // Set after the loop, so that the operation's own selection and caret replace whatever the
  // records left there.
  TPostActions& post = GetPostActions(Doc);
  post.Selection.Assign(undo ? SelectionBefore : SelectionAfter);
  post.Caret = undo ? CaretBefore : CaretAfter;

  if (!Linked) return;
  TDoc& other = Linked->Doc;
  TUndoHistory& history = UndoHistory(other);
  // Either side of a linked pair replays the other once: a document that is itself being
  // replayed for its partner does not bounce back.
  if (history.ReplayingLinked || UndoHistory(Doc).ReplayingLinked) return;
  // The partner is replayed just when it is next in line in its own history: the last done
  // operation for undo, the one after it for redo. If the other document has been edited since,
  // the partner stays as it is.
  const int32_t index = other.Edit.LastDoneIndex + (undo ? 0 : 1);
  if (index < 0 || index >= static_cast<int32_t>(history.Operations.size()) ||
      history.Operations[static_cast<size_t>(index)].get() != Linked)
    return;
  TDoc* activate = undo ? ActivateAfterUndo : ActivateAfterRedo;
  // The partner's Replay finds this flag on its own document and returns before replaying this
  // operation again. It is cleared on an exception too, or later linked replays would be skipped.
  history.ReplayingLinked = true;
  try {
    if (undo)
      ::Undo(other, true);
    else
      ::Redo(other);
  } catch (...) {
    history.ReplayingLinked = false;
    throw;
  }
  history.ReplayingLinked = false;
  if (activate) host.ActivateDocument(*activate);
}
