#include "editing/PageNumbering.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/PostActions.h"
#include "document/Section.h"
#include "editing/EditDispatcher.h"
#include "editing/SectionOperations.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"

namespace {

// The paragraphs whose sections a page-number change concerns.
TDocRange ConcernedRange(const TDoc& doc) {
  if (doc.EditedHeaderFooter) {
    // The sections of the page being edited: the section whose headers hold the container.
    for (int32_t s = 0; s < doc.SectionCount(); ++s) {
      const TSection& section = *doc.SectionAt(s);
      if (std::find(std::begin(section.HeaderFooter), std::end(section.HeaderFooter), doc.EditedHeaderFooter) !=
          std::end(section.HeaderFooter))
        return TDocRange{TDocPos{section.FirstPar, 0, 0, 0}, TDocPos{section.FirstPar, 0, 0, 0}};
    }
  }
  if (HasSelection(doc)) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    return bounds;
  }
  return TDocRange{doc.Edit.Caret, doc.Edit.Caret};
}

}  // namespace

void SetPageNumbering(TDoc& doc, const TPageNumbering& numbering) {
  const TDocRange range = ConcernedRange(doc);
  const std::vector<TSection*> sections = doc.SectionsInRange(range);
  bool changes = false;
  std::vector<TFormatPageNumberOperation::TSaved> values;
  for (const TSection* section : sections) {
    values.push_back({numbering.Format, numbering.Start});
    if (section->PageNumberFormat != numbering.Format || section->PageNumberRestart != numbering.Start) changes = true;
  }
  if (!changes) return;
  auto record = std::make_unique<TFormatPageNumberOperation>(doc, range, std::move(values));
  record->Undo();
  AddSubOperation(doc, std::move(record));
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

void RegisterPageNumberingActions() {
  RegisterEditAction<TSetPageNumberingArgs>([](TDoc& doc, TSetPageNumberingArgs& a) {
    if (a.Numbering) SetPageNumbering(doc, *a.Numbering);
  });
}
