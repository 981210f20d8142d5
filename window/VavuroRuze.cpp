#include "window/VavuroRuze.h"

#include <filesystem>
#include <set>

#include "core/CodePages.h"
#include "core/Memory.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Paste.h"
#include "editing/PasteData.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/UndoHistory.h"
#include "editing/EditingHost.h"
#include "editing/Deleting.h"
#include "editing/DocumentSettingsCommands.h"
#include "editing/FormatOperations.h"
#include "editing/Operation.h"
#include "editing/SectionCommands.h"
#include "editing/TextToStream.h"
#include "document/AutoList.h"
#include "document/StyleList.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/SaveCommands.h"
#include "files/SavingOptions.h"
#include "platform/FileService.h"
#include "window/ClipboardManager.h"

namespace {

constexpr const char* kVavuroRuzeTemplate = "Vavuro Ruze.rtf";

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
TDocRange ContentRangeOf(TDoc& doc) {
  const int32_t last = doc.StoryEnd(stMain);
  const TPar* par = doc.ParAt(last);
  // A table that closes the text keeps its last row's end.
  const bool rowEnd = doc.IsTablePar(last) && doc.IsRowEndPar(last);
  TDocRange range;
  MakeDocRange(doc.StoryStart(stMain), 0, last, par ? std::max(0, par->CharCount() - (rowEnd ? 0 : 1)) : 0, range);
  return range;
}

// The Vavuro Ruze's document: a document with its view and a window of its own showing it (made
// by the window factory, not among the open documents, hidden until shown), so that what is
// loaded into it is a whole document, its last paragraph closed, and not content waiting to be
// inserted elsewhere.
std::unique_ptr<TDoc> MakeHeldDocument() {
  auto doc = std::make_unique<TDoc>(false);
  doc->SetFlag(dfFreeWindowWithDoc, true);
  doc->SetFlag(dfScratchCopy, true);
  OpenDocWindow(*doc);
  // The view mode of new documents.
  if (TDocView* view = FirstView(*doc))
    view->SetViewMode(Options().NewDocViewMode);
  else
    doc->StoreViewMode(Options().NewDocViewMode);
  return doc;
}

// Reads rich text (from memory) or a document file into a fresh document; false when it cannot
// be read. The file is not kept open.
bool LoadInto(TDoc& doc, const TMemory* text, const std::filesystem::path& file) {
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.FileName = file.string();
  if (text) {
    options.Source = kSourceMemory;
    options.Format = kFormatRtf;
    options.Buffer = text->Data();
    options.BufferSize = text->Size();
  }
  if (!LoadDocument(target, options, services)) return false;
  doc.File.reset();
  return true;
}

// Whole columns of one table: the table is read into the fresh scratch document and the cells
// outside the selected columns are deleted, so that the copy is a table of exactly those
// columns. False (the scratch untouched) when the selection is not whole columns.
bool AddSelectedColumns(TDoc& source, TDoc& scratch) {
  if (GetTableSelType(source) != tsColumns) return false;
  const std::vector<int32_t> selected = SelectedCells(source);
  if (selected.empty()) return false;
  const TTableMap map(source, selected.front());
  if (!map.Valid()) return false;
  std::set<std::pair<int32_t, int32_t>> keep;
  for (int32_t par : selected) {
    const int32_t row = map.RowOf(par);
    keep.insert({row, map.CellOf(row, par)});
  }
  TMemory text;
  TCompoundFragment table;
  table.SetRange(map.Range.Start.Par, 0, map.Range.End.Par + 1, 0);
  if (!RichTextMemory().WriteRichText(source, table, sfNoParAfterRow, text)) return false;
  if (!LoadInto(scratch, &text, "columns.rtf")) return false;
  const TTableMap copy(scratch, scratch.StoryStart(stMain));
  if (!copy.Valid()) return true;
  TCompoundFragment others;
  for (int32_t row = 0; row < copy.RowCount(); ++row)
    for (int32_t cell = 0; cell < copy.Rows[static_cast<size_t>(row)].CellCount(); ++cell)
      if (!keep.count({row, cell})) others.Insert(others.Count(), copy.CellRange(row, cell));
  if (others.Count() == 0) return true;
  scratch.Edit.Selection.Assign(others);
  scratch.Edit.Caret = others.GetRange(0)->Start;
  TDeleteCellsArgs remove;
  remove.Kind = tsColumns;
  ExecuteCommand(scratch, remove);
  scratch.Edit.Selection.Clear();
  return true;
}


// The emptied Vavuro Ruze takes its template's first section format and page, its style list
// (with the lists its styles use) and its first paragraph's format and character attributes.
void TakeTemplateFormats(TDoc& doc) {
  EditingHost().UseTemplate(doc, kVavuroRuzeTemplate, [&](const TDoc& templ) {
    const TSection* first = templ.SectionAt(0);
    const TPar* firstPar = templ.ParAt(templ.StoryStart(stMain));
    if (!first || !firstPar) return;
    TDocRange whole;
    MakeDocRange(doc.StoryStart(stMain), 0, doc.StoryEnd(stMain), 0, whole);
    TSetSectionFormatArgs section;
    section.Range = whole;
    section.Format = first->Format;
    ExecuteCommand(doc, section);
    TChangePageParamsArgs page;
    page.Page = first->Page;
    page.Sections = whole;
    ExecuteCommand(doc, page);
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->Styles = std::make_unique<TStyleList>(&doc);
    info->Styles->Assign(templ.Styles());
    for (int32_t i = 0; i < info->Styles->Count(); ++i) {
      TStyle& style = *(*info->Styles)[i];
      const int32_t handle = style.ParFormat[psList];
      if (handle == kUndefined || handle == 0) continue;
      const TAutoList* list = const_cast<TDoc&>(templ).ListOfHandle(static_cast<uint32_t>(handle));
      if (!list) {
        style.ParFormat[psList] = 0;
        continue;
      }
      TAutoList& copy = *doc.NewList();
      copy.AssignForDoc(*list, doc);
      style.ParFormat[psList] = static_cast<int32_t>(copy.Handle);
    }
    TFormatStyleListArgs styles;
    styles.NewStyleList = true;
    styles.Info = info.release();  // the action takes it over
    ExecuteCommand(doc, styles);
    // The style index stands only where both lists give it the same name.
    TParFormat format = firstPar->Format;
    const int32_t style = format[psStyle];
    const TStyle* ours = doc.Styles().IsValidIndex(style) ? doc.Styles().At(style) : nullptr;
    const TStyle* theirs = templ.Styles().IsValidIndex(style) ? templ.Styles().At(style) : nullptr;
    format[psStyle] = ours && theirs && ours->Name == theirs->Name ? style : 0;
    TDocRange par;
    MakeDocRange(doc.StoryStart(stMain), 0, doc.StoryStart(stMain), 0, par);
    TFormatParagraphsArgs paragraph;
    paragraph.Range = &par;
    paragraph.Format = format;
    ExecuteCommand(doc, paragraph);
    TFormatFontArgs font;
    font.Range = &par;
    firstPar->CharAttrsAt(0, font.Attrs);
    // A language the Vavuro Ruze was given of its own stands over the template's.
    if (const int32_t language = DocumentDefaultLanguage(doc); language != 0) font.Attrs[csLanguage] = language;
    ExecuteCommand(doc, font);
  });
}

// Headers, footers and notes go: the first section's six slots are emptied and every paragraph
// after the main text's one is deleted.
void ClearOtherStories(TDoc& doc) {
  if (doc.ParCount() <= 1) return;
  TSection* section = doc.SectionAt(0);
  if (!section) return;
  auto operation = std::make_unique<TOperation>(doc, okDeleteText);
  BeginOperation(doc, operation.get());
  try {
    TField* none[kHeaderFooterSlots] = {};
    ChangeSectionHeaders(doc, *section, none);
    const int32_t last = doc.ParCount() - 1;
    DeleteRange(doc, nullptr, TDocPos{1, 0, 0, 0}, TDocPos{last, doc.ParAt(last)->CharCount(), 0, 0},
                static_cast<uint16_t>(idKeepNoteTexts | idLastParMark));
  } catch (...) {
    EndOperation(doc);
    throw;
  }
  EndOperation(doc);
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  CommitOperation(doc, std::move(operation));
}

}  // namespace

TVavuroRuze::TVavuroRuze(TDoc* source)
    : FSource(source), FDoc(source ? std::make_unique<TDoc>(false) : MakeHeldDocument()) {
  TDoc& doc = *FDoc;
  doc.SetFlag(dfScratchCopy, true);
  if (!source) {
    // The Vavuro Ruze starts as its template: its content, styles and page.
    TMemory text;
    EditingHost().UseTemplate(doc, kVavuroRuzeTemplate, [&](const TDoc& templ) {
      // The whole main text, its last paragraph mark included.
      TDoc& source = const_cast<TDoc&>(templ);
      TCompoundFragment all;
      const TDocRange range = ContentRangeOf(source);
      const TPar* last = templ.ParAt(range.End.Par);
      all.SetRange(range.Start.Par, range.Start.Char, range.End.Par, last ? last->CharCount() : range.End.Char);
      // A copy's write leaves the template as it is.
      RichTextMemory().WriteRichText(source, all, sfCopy, text);
    });
    if (text.Size() > 0 && LoadInto(doc, &text, kVavuroRuzeTemplate)) {
      doc.FileName = VavuroRuzeFileName();
      doc.FormatId = kFormatRtf;
      return;
    }
  }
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
  // The ranges are assembled in a document of their own, one after another, each on a new line
  // unless the selection is one range (whole columns: the table of those columns).
  auto assembly = std::make_unique<TDoc>(false);
  assembly->SetFlag(dfScratchCopy, true);
  if (!AddSelectedColumns(source, *assembly)) {
    assembly = std::make_unique<TDoc>(false);
    TDoc& scratch = *assembly;
    scratch.SetFlag(dfScratchCopy, true);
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
  }
  if (FSource && IsEmpty()) {
    // A scratch copy is the assembly itself, on the page of the source.
    assembly->SectionAt(0)->Page = FDoc->SectionAt(0)->Page;
    assembly->UpdatePageTextWidths();
    FDoc = std::move(assembly);
    return;
  }
  // Into the Vavuro Ruze the assembly goes as one paste.
  TMemory assembled;
  TCompoundFragment content;
  const TDocRange all = ContentRangeOf(*assembly);
  content.SetRange(all.Start.Par, all.Start.Char, all.End.Par, all.End.Char);
  if (!RichTextMemory().WriteRichText(*assembly, content, sfNoParAfterRow, assembled) || assembled.Size() == 0) return;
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
  TDoc& doc = *FDoc;
  const int32_t firstStep = doc.Edit.LastDoneIndex + 1;
  const TDocRange range = ContentRange();
  TCompoundFragment everything;
  everything.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
  TDeleteRangeArgs args;
  args.Fragment = &everything;
  ExecuteCommand(doc, args);
  // No bookmark stays behind at the emptied text; the deletions are one step with the text's.
  std::vector<AnsiString> bookmarks;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (const TField* field = doc.FieldAt(i); field && field->Type == rtBookmark) bookmarks.push_back(field->Text);
  for (const AnsiString& name : bookmarks) {
    TDeleteBookmarkArgs remove;
    remove.Name = name;
    ExecuteCommand(doc, remove);
  }
  TakeTemplateFormats(doc);
  ClearOtherStories(doc);
  LinkOperationsFrom(doc, firstStep);
  // The text properties start afresh; an author set becomes the user.
  const bool author = !doc.Properties.Author.empty();
  doc.Properties = TDocProperties{};
  if (author) doc.Properties.Author = UserAnsiToWide(Options().General.UsrName);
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

std::unique_ptr<TVavuroRuze> LoadVavuroRuze() {
  auto vavuroRuze = std::make_unique<TVavuroRuze>(nullptr);
  const std::filesystem::path file = VavuroRuzeFileName();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return vavuroRuze;
  // What was collected before: the saved file replaces the template's content.
  std::unique_ptr<TDoc> saved = MakeHeldDocument();
  if (!LoadInto(*saved, nullptr, file)) return vavuroRuze;
  saved->FileName = file;
  saved->FormatId = kFormatRtf;
  saved->Modified = 0;
  vavuroRuze->FDoc = std::move(saved);
  return vavuroRuze;
}

void RegisterVavuroRuzeAction() {
  RegisterEditAction<TPasteVavuroRuzeArgs>([](TDoc& doc, TPasteVavuroRuzeArgs&) {
    PasteVavuroRuzeInto(doc, ClipboardManager().GetVavuroRuze());
  });
}
