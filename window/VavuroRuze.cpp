#include "window/VavuroRuze.h"

#include "core/Memory.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Paste.h"
#include "editing/PasteData.h"
#include "editing/Selection.h"
#include "files/SavingOptions.h"
#include "window/ClipboardManager.h"

namespace {


// The main text of the document less its final paragraph mark.
void ContentFragment(const TDoc& doc, TCompoundFragment& fragment) {
  const int32_t first = doc.StoryStart(stMain);
  const int32_t last = doc.StoryEnd(stMain) - 1;
  const TPar* par = doc.ParAt(last);
  fragment.SetRange(first, 0, last, par ? std::max(0, par->CharCount() - 1) : 0);
}

bool RangeOnRowEndMark(TDoc& doc, const TDocRange& range) {
  return range.Start.Par == range.End.Par && doc.IsTablePar(range.Start.Par) && doc.IsRowEndPar(range.Start.Par);
}

void PasteBuffer(TDoc& doc, const TMemory& text) {
  TPasteData data;
  data.SourceKind = psRichTextBuffer;
  data.Buffer = &text;
  Paste(doc, data);
}

}  // namespace

TVavuroRuze::TVavuroRuze(TDoc* source) : FSource(source), FDoc(std::make_unique<TDoc>(true)) {
  TDoc& doc = *FDoc;
  doc.InitNew();
  if (source) {
    const TCompoundFragment& selection = source->Edit.Selection;
    const int32_t firstPar = selection.Count() > 0 ? selection.GetRange(0)->Start.Par : source->Edit.Caret.Par;
    if (const TSection* section = source->SectionOfPar(firstPar)) {
      doc.SectionAt(0)->Page = section->Page;
      doc.UpdatePageTextWidths();
    }
  }
}

TVavuroRuze::~TVavuroRuze() = default;

bool TVavuroRuze::IsEmpty() const {
  const TDoc& doc = *FDoc;
  const int32_t first = doc.StoryStart(stMain);
  const TPar* par = doc.ParAt(first);
  return doc.StoryEnd(stMain) - first == 1 && par && par->CharCount() <= 1;
}

bool TVavuroRuze::HasClips() const {
  if (!IsEmpty()) return true;
  const TPar* par = FDoc->ParAt(FDoc->StoryStart(stMain));
  return par && par->HasListNumber();
}

void TVavuroRuze::AddSelection(TDoc& source) {
  TDoc& doc = *FDoc;
  const TCompoundFragment& selection = source.Edit.Selection;
  const bool oneRange = HasSingleSelection(source);
  TPasteArgs paste;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TDocRange range = *selection.GetRange(i);
    if (RangeOnRowEndMark(source, range)) continue;
    if (!oneRange && doc.Edit.Caret.Char != 0) {
      TTypeTextArgs lineBreak;
      lineBreak.Text = u"\r\n";
      ExecuteCommand(doc, lineBreak);
    }
    TMemory text;
    TCompoundFragment part;
    part.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
    if (!RichTextMemory().WriteRichText(source, part, sfNoParAfterRow, text)) continue;
    TPasteData data;
    data.SourceKind = psRichTextBuffer;
    data.Buffer = &text;
    paste.Data = &data;
    ExecuteCommand(doc, paste);
  }
}

bool TVavuroRuze::WriteContent(TMemory& out, uint32_t flags) const {
  TCompoundFragment content;
  ContentFragment(*FDoc, content);
  return RichTextMemory().WriteRichText(*FDoc, content, flags, out) && out.Size() > 0;
}

void TVavuroRuze::Clear() {
  if (!HasClips()) return;
  TDoc& doc = *FDoc;
  const int32_t first = doc.StoryStart(stMain);
  const int32_t last = doc.StoryEnd(stMain) - 1;
  TCompoundFragment everything;
  everything.SetRange(first, 0, last, std::max(0, doc.ParAt(last)->CharCount() - 1));
  TDeleteRangeArgs args;
  args.Fragment = &everything;
  ExecuteCommand(doc, args);
}

void PasteVavuroRuzeInto(TDoc& doc, const TVavuroRuze& vavuroRuze) {
  TMemory text;
  if (!vavuroRuze.WriteContent(text, 0)) return;
  TCompoundFragment ranges;
  ranges.Assign(doc.Edit.Selection);
  if (ranges.Count() <= 1) {
    PasteBuffer(doc, text);
    return;
  }
  // Each range takes the content, the last first so that earlier positions stay.
  for (int32_t i = ranges.Count() - 1; i >= 0; --i) {
    const TDocRange range = *ranges.GetRange(i);
    doc.Edit.Selection.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
    doc.Edit.Caret = range.End;
    PasteBuffer(doc, text);
  }
}

bool TVavuroRuzeScratchCopy::WriteSelection(TDoc& doc, uint32_t flags, TMemory& out) {
  TVavuroRuze scratch(&doc);
  // The copy keeps its spacing as it stands.
  const bool wise = Options().Edit.WiseCutPaste;
  Options().Edit.WiseCutPaste = false;
  try {
    scratch.AddSelection(doc);
  } catch (...) {
    Options().Edit.WiseCutPaste = wise;
    throw;
  }
  Options().Edit.WiseCutPaste = wise;
  return scratch.WriteContent(out, flags);
}

void RegisterVavuroRuzeAction() {
  RegisterEditAction<TPasteVavuroRuzeArgs>([](TDoc& doc, TPasteVavuroRuzeArgs&) {
    PasteVavuroRuzeInto(doc, ClipboardManager().GetVavuroRuze());
  });
}
