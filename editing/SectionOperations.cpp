/*
 * Carries out the undoable changes to sections: page parameters, formats, header and footer
 * containers, note options, page numbering and break kinds. Most operations exchange the live
 * values with the ones they hold, so one call makes the change and the next takes it back. The
 * assign operation instead overwrites its target and keeps a copy of the old state. Afterwards
 * each operation that changed something marks what is stale and from where pages must be laid out
 * again.
 */
#include "editing/SectionOperations.h"

#include <algorithm>
#include <utility>

#include "document/Doc.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "editing/UndoHistory.h"

namespace {

// Any field not listed yields the footer distance, so the caller checks the range first.
int32_t& PageField(TPageParams& page, int32_t field) {
  switch (field) {
    case ppLeft: return page.Left;
    case ppRight: return page.Right;
    case ppTop: return page.Top;
    case ppBottom: return page.Bottom;
    case ppHeaderDistance: return page.HeaderDistance;
    default: return page.FooterDistance;
  }
}

// Page geometry changed: pages, tab tables and the zoom follow.
void PageGeometryChanged(TDoc& doc) {
  doc.InvalidatePages();
  for (TDocView* view : DocViews(doc)) view->SetZoomMode(view->ZoomMode);
  doc.SetFlag(dfSectionBoundsStale, true);
  doc.SetFlag(dfFitColumns, true);
}

}  // namespace

void TChangePageParamsOperation::Apply(bool undoing) {
  TDoc& doc = Doc;
  const std::vector<TSection*> sections = doc.SectionsInRange(Sections);
  // Read before the loop, because the swap leaves the first section's old values in Saved[0].
  uint8_t flags[2] = {Saved.empty() ? uint8_t{0} : Saved[0].MirrorMargins, Saved.empty() ? uint8_t{0} : Saved[0].DiffOddEven};
  for (size_t i = 0; i < sections.size() && i < Saved.size(); ++i) {
    TPageParams& page = sections[i]->Page;
    TPageParams& saved = Saved[i];
    if (Field >= ppLeft && Field <= ppFooterDistance) {
      std::swap(PageField(page, Field), PageField(saved, Field));
    } else if (Field == ppOrientation && !undoing) {
      // Keeps the whole record, since validation may alter more than the size; undoing therefore
      // swaps the record back instead of turning the page again.
      saved = page;
      // The sides are exchanged only when they agree with the old flag: a portrait page of 600 by
      // 800 becomes 800 by 600, while one already 800 by 600 only gets the flag.
      if ((!page.Landscape && page.Width < page.Height) || (page.Landscape && page.Height < page.Width))
        std::swap(page.Width, page.Height);
      page.Landscape = page.Landscape ? 0 : 1;
      ValidatePageParams(page);
    } else {
      std::swap(page, saved);
    }
  }
  PageGeometryChanged(doc);
  // These two flags are kept alike in the whole document, so sections outside the range get them
  // too.
  if (Field == ppWholeRecord)
    for (int32_t s = 0; s < doc.SectionCount(); ++s) {
      doc.SectionAt(s)->Page.MirrorMargins = flags[0];
      doc.SectionAt(s)->Page.DiffOddEven = flags[1];
    }
  TPostActions& post = GetPostActions(doc);
  post.Selection.Assign(doc.Edit.Selection);
  post.FirstPageToRepaginate = 0;
}

// Sections and saved formats are paired by position, so the range must still cover the same
// sections in the same order.
void TFormatSectOperation::Undo() {
  const std::vector<TSection*> sections = Doc.SectionsInRange(Sections);
  for (size_t i = 0; i < sections.size() && i < Saved.size(); ++i) std::swap(sections[i]->Format, Saved[i]);
  Doc.SetFlag(dfFitColumns, true);
  Doc.SetFlag(dfSectionBoundsStale, true);
  if (!sections.empty()) MarkRepaginateFrom(Doc, sections.front()->FirstPar);
}

// Paragraphs stay where they are; header and footer containers change hands by pointer, without
// their text being copied.
void TExchangeSectFormattingOperation::Undo() {
  std::swap(A.Format, B.Format);
  std::swap(A.Page, B.Page);
  std::swap(A.HeaderFooter, B.HeaderFooter);
  std::swap(A.PageNumberFormat, B.PageNumberFormat);
  std::swap(A.PageNumberRestart, B.PageNumberRestart);
  std::swap(A.Footnotes, B.Footnotes);
  std::swap(A.Endnotes, B.Endnotes);
  PageGeometryChanged(Doc);
  GetPostActions(Doc).FirstPageToRepaginate = 0;
}

void TFormatNotesOperation::Undo() {
  const std::vector<TSection*> sections = Doc.SectionsInRange(Sections);
  TSection* last = nullptr;
  for (size_t i = 0; i < sections.size() && i < Saved.size(); ++i) {
    TSection& section = *sections[i];
    // Skipped sections don't count as changed; if all are skipped, no repagination is asked for.
    if (section.Footnotes == Saved[i].Footnotes && section.Endnotes == Saved[i].Endnotes) continue;
    std::swap(section.Footnotes, Saved[i].Footnotes);
    std::swap(section.Endnotes, Saved[i].Endnotes);
    last = &section;
  }
  if (last) {
    MarkRepaginateFrom(Doc, kDocumentStart);
    GetPostActions(Doc).FirstPageToRepaginate = 0;
    // The endnote position holds for the whole document: if only the second of three sections
    // changed, all three take its position.
    for (int32_t s = 0; s < Doc.SectionCount(); ++s) Doc.SectionAt(s)->Endnotes.Position = last->Endnotes.Position;
  }
  // The mark formats belong to the document, so they are exchanged even when no section changed.
  for (int k = 0; k < 2; ++k)
    if (!(RefFormats[k] == Doc.NoteRefFormats[k])) std::swap(RefFormats[k], Doc.NoteRefFormats[k]);
}

void GetSectionState(const TSection& section, TSectionState& state) {
  state.Format = section.Format;
  state.Page = section.Page;
  std::copy(std::begin(section.HeaderFooter), std::end(section.HeaderFooter), std::begin(state.HeaderFooter));
  state.PageNumberFormat = section.PageNumberFormat;
  state.PageNumberRestart = section.PageNumberRestart;
  state.Footnotes = section.Footnotes;
  state.Endnotes = section.Endnotes;
}

// Must cover the same fields as GetSectionState, or an assignment would lose some on undo.
void SetSectionState(TSection& section, const TSectionState& state) {
  section.Format = state.Format;
  section.Page = state.Page;
  std::copy(std::begin(state.HeaderFooter), std::end(state.HeaderFooter), std::begin(section.HeaderFooter));
  section.PageNumberFormat = state.PageNumberFormat;
  section.PageNumberRestart = state.PageNumberRestart;
  section.Footnotes = state.Footnotes;
  section.Endnotes = state.Endnotes;
}

// Must run before Undo, as it fills Saved; the source is read anew at each call.
void TAssignSectOperation::Redo() {
  GetSectionState(Target, Saved);
  TSectionState source;
  GetSectionState(Source, source);
  SetSectionState(Target, source);
  PageGeometryChanged(Doc);
  GetPostActions(Doc).FirstPageToRepaginate = 0;
}

void TAssignSectOperation::Undo() {
  SetSectionState(Target, Saved);
  PageGeometryChanged(Doc);
  GetPostActions(Doc).FirstPageToRepaginate = 0;
}

// Copies the pointers, so the caller's array need not outlive the call.
TChangeSectHeadersOperation::TChangeSectHeadersOperation(TDoc& doc, TSection& section,
                                                         TField* const containers[kHeaderFooterSlots])
    : TSubOperation(doc), Section(section) {
  std::copy(containers, containers + kHeaderFooterSlots, Containers);
}

void TChangeSectHeadersOperation::Undo() {
  std::swap_ranges(std::begin(Containers), std::end(Containers), std::begin(Section.HeaderFooter));
  Doc.SetFlag(dfSectionBoundsStale, true);
  MarkRepaginateFrom(Doc, Section.FirstPar);
}

void TFormatPageNumberOperation::Undo() {
  const std::vector<TSection*> sections = Doc.SectionsInRange(Sections);
  for (size_t i = 0; i < sections.size() && i < Saved.size(); ++i) {
    std::swap(sections[i]->PageNumberFormat, Saved[i].Format);
    std::swap(sections[i]->PageNumberRestart, Saved[i].Start);
  }
  if (!sections.empty()) MarkRepaginateFrom(Doc, sections.front()->FirstPar);
}

// Par is the paragraph that carries the break; without one, nothing happens.
void TChangeSectBreakOperation::Undo() {
  const TPar* par = Doc.ParAt(Par);
  TSection* section = par ? par->GetSectionBreak() : nullptr;
  if (!section) return;
  const bool continuous = section->Format.BreakKind == sbContinuous || BreakKind == sbContinuous;
  std::swap(section->Format.BreakKind, BreakKind);
  Doc.SetFlag(dfSectionBoundsStale, true);
  const TSection* own = Doc.SectionOfPar(Par);
  // A continuous break, old or new, lets the section share a page with its neighbour, so layout
  // restarts at the section's start: for a break at paragraph 40 in a section from 25, at 25
  // instead of 40.
  MarkRepaginateFrom(Doc, continuous && own ? own->FirstPar : Par);
}
