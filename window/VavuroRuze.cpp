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

bool RangeOnRowEndMark(TDoc& doc, const TDocRange& range) {
  return range.Start.Par == range.End.Par && doc.IsTablePar(range.Start.Par) && doc.IsRowEndPar(range.Start.Par);
}

void PasteBuffer(TDoc& doc, const TMemory& text) {
  TPasteData data;
  data.SourceKind = psRichTextBuffer;
  data.Buffer = &text;
  Paste(doc, data);
}

void PasteBufferAsOperation(TDoc& doc, const TMemory& text) {
  TPasteData data;
  data.SourceKind = psRichTextBuffer;
  data.Buffer = &text;
  TPasteArgs paste;
  paste.Data = &data;
  ExecuteCommand(doc, paste);
}

// The main text less its final paragraph mark. (StoryEnd is the story's last paragraph.)
TDocRange ContentRangeOf(const TDoc& doc) {
  const int32_t last = doc.StoryEnd(stMain);
  const TPar* par = doc.ParAt(last);
  TDocRange range;
  MakeDocRange(doc.StoryStart(stMain), 0, last, par ? std::max(0, par->CharCount() - 1) : 0, range);
  return range;
}

}  // namespace

TVavuroRuze::TVavuroRuze(TDoc* source) : FSource(source), FDoc(std::make_unique<TDoc>(false)) {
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

TDocRange TVavuroRuze::ContentRange() const { return ContentRangeOf(*FDoc); }

bool TVavuroRuze::IsEmpty() const {
  const TDoc& doc = *FDoc;
  const int32_t first = doc.StoryStart(stMain);
  const TPar* par = doc.ParAt(first);
  return doc.StoryEnd(stMain) == first && par && par->CharCount() <= 1;
}

bool TVavuroRuze::HasClips() const {
  if (!IsEmpty()) return true;
  const TPar* par = FDoc->ParAt(FDoc->StoryStart(stMain));
  return par && par->HasListNumber();
}

void TVavuroRuze::AddSelection(TDoc& source) {
  // The ranges are assembled in a scratch document of their own, one after another, each on a
  // new line unless the selection is one range; the assembly goes in as one paste.
  TDoc scratch(false);
  scratch.InitNew();
  const TCompoundFragment& selection = source.Edit.Selection;
  const bool oneRange = HasSingleSelection(source);
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TDocRange range = *selection.GetRange(i);
    if (RangeOnRowEndMark(source, range)) continue;
    if (!oneRange && scratch.Edit.Caret.Char != 0) {
      TTypeTextArgs lineBreak;
      lineBreak.Text = u"\r\n";
      ExecuteCommand(scratch, lineBreak);
    }
    TMemory text;
    TCompoundFragment part;
    part.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
    if (!RichTextMemory().WriteRichText(source, part, sfNoParAfterRow, text)) continue;
    PasteBufferAsOperation(scratch, text);
  }
  TMemory assembled;
  TCompoundFragment content;
  const TDocRange all = ContentRangeOf(scratch);
  content.SetRange(all.Start.Par, all.Start.Char, all.End.Par, all.End.Char);
  if (!RichTextMemory().WriteRichText(scratch, content, sfNoParAfterRow, assembled) || assembled.Size() == 0) return;
  PasteBufferAsOperation(*FDoc, assembled);
}

bool TVavuroRuze::WriteContent(TMemory& out, uint32_t flags) const {
  const TDocRange range = ContentRange();
  TCompoundFragment content;
  content.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  return RichTextMemory().WriteRichText(*FDoc, content, flags, out) && out.Size() > 0;
}

void TVavuroRuze::Clear() {
  if (!HasClips()) return;
  const TDocRange range = ContentRange();
  TCompoundFragment everything;
  everything.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  TDeleteRangeArgs args;
  args.Fragment = &everything;
  ExecuteCommand(*FDoc, args);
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

void TVavuroRuze::AddSelectionAsItStands(TDoc& source) {
  const bool wise = Options().Edit.WiseCutPaste;
  Options().Edit.WiseCutPaste = false;
  try {
    AddSelection(source);
  } catch (...) {
    Options().Edit.WiseCutPaste = wise;
    throw;
  }
  Options().Edit.WiseCutPaste = wise;
}

bool TVavuroRuzeScratchCopy::WriteSelection(TDoc& doc, uint32_t flags, TMemory& out) {
  TVavuroRuze scratch(&doc);
  scratch.AddSelectionAsItStands(doc);
  return scratch.WriteContent(out, flags);
}

void RegisterVavuroRuzeAction() {
  RegisterEditAction<TPasteVavuroRuzeArgs>([](TDoc& doc, TPasteVavuroRuzeArgs&) {
    PasteVavuroRuzeInto(doc, ClipboardManager().GetVavuroRuze());
  });
}
