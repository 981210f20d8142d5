#include "editing/ImportDocument.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/StyleImport.h"
#include "document/StyleList.h"
#include "document/AutoList.h"
#include "document/TableRow.h"
#include "document/Section.h"
#include "editing/AttributeQueries.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/FormatOperations.h"
#include "editing/SectionCommands.h"
#include "editing/Formatting.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "platform/CodePage.h"

namespace {

// The stream of a paragraph without its ending character (the last character record that
// ends a paragraph), which a partial piece must not carry.
void AppendWithoutEnd(const TPar& par, TMemory& out) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  int32_t endOffset = -1;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && IsCharRecordCode(item.Code) &&
        IsParEndCharCode(static_cast<uint8_t>(CharCodeOfRecord(item.Code, item.Value))))
      endOffset = item.Offset;
  if (endOffset < 0) {
    out.AppendMemory(par.Stream);
    return;
  }
  out.Append(par.Stream.Data(), endOffset);
  out.Append(par.Stream.Data() + endOffset + kRecordSize, par.Stream.Size() - endOffset - kRecordSize);
}

// The character a special character came from in 8-bit text.
char16_t PlainFormOfSpecial(uint8_t kind) {
  switch (kind) {
    case ccPageBreak: return 12;
    case ccColumnBreak: return 15;
    case ccLineBreak: return 11;
    case ccTab: return 9;
    case ccNonBreakingSpace: return 160;
    case ccNonBreakingHyphen: return 16;
    case ccEmDash: return 0x2014;
    case ccEnDash: return 0x2013;
    case ccOptionalHyphen: return 31;
    case ccEnSpace: case ccEmSpace: case ccQuarterEmSpace: return 32;
    default: return 0;
  }
}

// Text before any font record is in the user's code page.
int CodePageOfFont(int32_t font) {
  if (!FontManager || font < 0 || font >= FontManager->FontCount()) return UserAnsiCodePage;
  return CharsetToCodePage(FontManager->CharsetOf(font));
}

void AppendPlainChars(const TPar& par, std::u16string& out) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  int32_t font = -1;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      const std::string bytes(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, item.Length);
      out += CodePageToWide(CodePageOfFont(font), bytes);
    } else if (item.Kind == TStreamItemKind::Record) {
      if (item.Code == csFont) font = item.Value;
      if (item.Code == rcWideChar) out += static_cast<char16_t>(item.Value & 0xFFFF);
      if (item.Code == rcSpecialChar)
        if (const char16_t plain = PlainFormOfSpecial(static_cast<uint8_t>(item.Value))) out += plain;
    }
  }
}

}  // namespace

void AppendStoredParagraphs(const TDoc& source, int32_t first, int32_t count, bool partialLast, TMemory& out) {
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(out, static_cast<uint8_t>(slot), source.DefaultAttrs[slot]);
  TParFormat last;
  ClearParaFormat(last);
  for (int32_t p = first; p < first + count; ++p) {
    const TPar* par = source.ParAt(p);
    if (!par) break;
    out.AppendMemory(par->Stream);
    out.AppendByte(kPieceEnd);
    if (!(par->Format == last)) {
      out.AppendByte(kPieceFormat);
      AppendParFormat(out, par->Format);
      last = par->Format;
    }
  }
  if (partialLast)
    if (const TPar* par = source.ParAt(first + count)) AppendWithoutEnd(*par, out);
}

TEditText PlainTextOfDocument(const TDoc& source, int32_t n) {
  std::u16string text;
  const int32_t mainCount = source.StoryCount(stMain);
  n = std::min(n, mainCount);
  for (int32_t p = 0; p < n; ++p) {
    AppendPlainChars(*source.ParAt(p), text);
    text += u"\r\n";
  }
  if (n < mainCount) AppendPlainChars(*source.ParAt(n), text);
  return WideEditText(text);
}

namespace {

// Rewrites the object records of content made from another document so that they name copies
// registered in this one. A section break names a copy of the source's section made here, placed
// before the given section (the one at the insertion point); without one it becomes a paragraph
// mark.
class THandleRemap {
public:
  THandleRemap(TDoc& doc, TDoc& source, TSection* before = nullptr) : FDoc(doc), FSource(source), FBefore(before) {}

  // The sections made here for the source's section breaks, each with the source's section.
  const std::vector<std::pair<TSection*, const TSection*>>& Sections() const { return FSections; }
  // The copy made here of a range object of the source; nullptr when none was made.
  TField* CopyMade(const TField* field) const {
    for (const auto& [from, to] : FFields)
      if (from == field) return to;
    return nullptr;
  }

  void Copy(const TMemory& in, TMemory& out) {
    TStreamWalker walker(in.Data(), in.Size(), 0, TStreamWalker::wmStoredContent);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record) {
        out.Append(in.Data() + item.Offset, item.Length);
        continue;
      }
      switch (item.Code) {
        case rcSectionBreak: {
          const auto* section = static_cast<const TSection*>(Resolve(item.Value, THandleKind::Section));
          if (!FBefore || !section) {
            AppendControlRecord(out, rcSpecialChar, ccParMark);
            break;
          }
          TSection* copy = FDoc.AddSection(FBefore->Number + static_cast<int32_t>(FSections.size()), section);
          FSections.push_back({copy, section});
          AppendControlRecord(out, rcSectionBreak, static_cast<int32_t>(copy->Handle));
          break;
        }
        case rcRowEnd:
          if (const auto* row = static_cast<const TTableRow*>(Resolve(item.Value, THandleKind::TableRow))) {
            TTableRow* copy = FDoc.NewTableRow();
            copy->AssignFormat(*row);
            AppendControlRecord(out, rcRowEnd, static_cast<int32_t>(copy->Handle));
          }
          break;
        case rcPicture:
        case rcObject:
          if (auto* object = static_cast<TDocObject*>(
                  Resolve(item.Value, item.Code == rcPicture ? THandleKind::Picture : THandleKind::OleObject)))
            if (TDocObject* copy = FDoc.CloneDocObject(*object))
              AppendControlRecord(out, item.Code, static_cast<int32_t>(copy->Handle));
          break;
        case rcRangeStart:
        case rcRangeEnd:
          if (TField* field = CopyOfField(item.Value)) AppendControlRecord(out, item.Code, static_cast<int32_t>(field->Handle));
          break;
        default: out.Append(in.Data() + item.Offset, item.Length); break;
      }
    }
  }

private:
  void* Resolve(int32_t value, THandleKind kind) const {
    return ObjectHandles().Resolve(static_cast<uint32_t>(value), kind, &FSource);
  }
  // Fields, bookmarks, header and footer containers and the range objects of notes get one copy
  // each, a note's reference and text linked again.
  TField* CopyOfField(int32_t value) {
    const auto* field = static_cast<const TField*>(Resolve(value, THandleKind::Field));
    if (!field || (field->Type != rtField && field->Type != rtBookmark && field->Type != rtHeaderFooter &&
                   !IsNoteRangeType(field->Type)))
      return nullptr;
    return CopyOf(field);
  }
  TField* CopyOf(const TField* field) {
    if (!field) return nullptr;
    for (const auto& [from, to] : FFields)
      if (from == field) return to;
    TField* copy = FDoc.NewField(field->Type);
    FFields.push_back({field, copy});
    copy->Kind = field->Kind;
    copy->Text = field->Text;
    copy->Endnote = field->Endnote;
    copy->Number = field->Number;
    copy->Automatic = field->Automatic;
    copy->Mark = field->Mark;
    if (field->Type == rtNoteRef) copy->NoteText = CopyOf(field->NoteText);
    if (field->Type == rtNoteText) copy->Reference = CopyOf(field->Reference);
    return copy;
  }

  TDoc& FDoc;
  TDoc& FSource;
  TSection* FBefore;
  std::vector<std::pair<const TField*, TField*>> FFields;
  std::vector<std::pair<TSection*, const TSection*>> FSections;
};

// Content inserted at the start of one of this document's stories (notes, headers and footers)
// while something else is being imported: the caret, the selection and the current attributes
// stay where they were.
void InsertAtStoryStart(TDoc& doc, const TMemory& content, int32_t breaks, int32_t story) {
  const TDocPos caret = doc.Edit.Caret;
  const TCharFormat current = doc.Edit.CurrentCharAttrs;
  const int32_t at = doc.StoryStart(story);
  {
    TScopedFlag marks(doc, dfInsertNoteMarks);
    TScopedFlag unsorted(doc, dfInsertingNoteOrPageField);
    InsertStream(doc, content.Data(), content.Size(), TDocPos{at, 0, 0, 0}, breaks, story, idTrailingAttrs);
  }
  // Positions after the insertion point moved by its paragraphs.
  doc.Edit.Caret = caret;
  if (caret.Par >= at) doc.Edit.Caret.Par += breaks;
  for (int32_t k = 0; k < doc.Edit.Selection.Count(); ++k) {
    TDocRange& range = *doc.Edit.Selection.GetRange(k);
    if (range.Start.Par >= at) range.Start.Par += breaks;
    if (range.End.Par >= at) range.End.Par += breaks;
  }
  doc.Edit.CurrentCharAttrs = current;
  GetPostActions(doc).Caret = doc.Edit.Caret;
}

// The main text holds one paragraph with nothing but its mark, and no header or footer is
// being edited.
bool IsEmptyTarget(const TDoc& doc) {
  if (doc.IsEditingHeaderFooter() || doc.StoryCount(stMain) != 1) return false;
  const TPar* par = doc.ParAt(doc.StoryStart(stMain));
  return par && par->CharCount() <= 1;
}

// The header and footer containers of the source's sections, their paragraphs put at the start
// of this document's header and footer story; each section here then shows the copies of its
// source section's containers (an empty slot stays empty).
void ImportHeadersAndFooters(TDoc& doc, TDoc& source, THandleRemap& remap,
                             const std::vector<std::pair<TSection*, const TSection*>>& sections) {
  std::vector<const TField*> containers;
  for (const auto& [here, from] : sections)
    for (const TField* container : from->HeaderFooter)
      if (container && container->Type == rtHeaderFooter && container->Start.Par <= container->End.Par &&
          std::find(containers.begin(), containers.end(), container) == containers.end())
        containers.push_back(container);
  if (containers.empty()) return;
  std::sort(containers.begin(), containers.end(),
            [](const TField* a, const TField* b) { return a->Start.Par < b->Start.Par; });
  TMemory raw, content;
  int32_t breaks = 0;
  for (const TField* container : containers) {
    const int32_t first = std::max(container->Start.Par, source.StoryStart(stHeadersFooters));
    const int32_t last = std::min(container->End.Par, source.ParCount() - 1);
    if (first > last) continue;
    AppendStoredParagraphs(source, first, last - first + 1, false, raw);
    breaks += last - first + 1;
  }
  if (breaks == 0) return;
  remap.Copy(raw, content);
  InsertAtStoryStart(doc, content, breaks, stHeadersFooters);
  for (const auto& [here, from] : sections) {
    TField* slots[kHeaderFooterSlots] = {};
    bool any = false;
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
      slots[slot] = from->HeaderFooter[slot] ? remap.CopyMade(from->HeaderFooter[slot]) : nullptr;
      any = any || slots[slot];
      if (!slots[slot]) slots[slot] = here->HeaderFooter[slot];
    }
    if (any) ChangeSectionHeaders(doc, *here, slots);
  }
}

}  // namespace

namespace {

// The paragraph formats of a source in this document's terms: the styles its paragraphs use,
// matched by name and display name here, the missing ones imported (with their bases and next
// styles) as a recorded change of the style list; a paragraph whose style carries a list takes
// that list, any other list the source uses is moved into this document's lists.
class TSourceFormats {
public:
  TSourceFormats(TDoc& doc, TDoc& source) : FDoc(doc), FSource(source) {}

  void Convert(const std::vector<int32_t>& pars) {
    std::vector<int32_t> used;
    for (int32_t p : pars) {
      const int32_t index = FSource.ParAt(p)->Format[psStyle];
      if (FSource.Styles().IsValidIndex(index) && std::find(used.begin(), used.end(), index) == used.end())
        used.push_back(index);
    }
    ImportMissingStyles(used);
    for (int32_t p : pars) {
      TPar& par = *FSource.ParAt(p);
      TParFormat format = par.Format;
      const TStyle* style = FSource.Styles().At(format[psStyle]);
      const int32_t index = style ? std::max(StyleHere(*style), 0) : 0;
      format[psStyle] = index;
      const TStyle* here = FDoc.Styles().At(index);
      if (here && here->HasList()) {
        format[psList] = here->ParFormat[psList];
      } else if (format[psList] != 0 && format[psList] != kUndefined) {
        format[psList] = static_cast<int32_t>(ListHere(static_cast<uint32_t>(format[psList])));
        if (format[psList] == 0) format[psListLevel] = 0;
      }
      par.Format = format;
    }
  }

private:
  int32_t StyleHere(const TStyle& style) const {
    const int32_t index = FDoc.Styles().IndexOfName(style.Name);
    return index >= 0 ? index : FDoc.Styles().IndexOfDisplayName(style.DisplayName);
  }

  void ImportMissingStyles(const std::vector<int32_t>& used) {
    TImportStylesInfo import(FSource.Styles());
    import.ReplaceMode = 1;
    for (int32_t index : used)
      if (StyleHere(*FSource.Styles()[index]) < 0) import.Requested.push_back(index);
    if (import.Requested.empty()) return;
    auto info = std::make_unique<TFormatStyleListInfo>();
    info->Styles = std::make_unique<TStyleList>(&FDoc);
    info->Styles->Assign(FDoc.Styles());
    if (!info->Styles->ImportStyles(import, false) || (import.Added.empty() && import.Replaced.empty())) return;
    for (const std::vector<int32_t>* changed : {&import.Added, &import.Replaced})
      for (int32_t index : *changed) {
        TStyle& style = *(*info->Styles)[index];
        if (style.HasList()) style.ParFormat[psList] = static_cast<int32_t>(ListHere(static_cast<uint32_t>(style.ParFormat[psList])));
      }
    FormatStyleList(FDoc, TCompoundFragment(), nullptr, std::move(info));
  }

  // The handle here of a list of the source: a list this document has, or a copy of the
  // source's registered here once; 0 when the source has no such list.
  uint32_t ListHere(uint32_t handle) {
    if (FDoc.ListOfHandle(handle)) return handle;
    const auto known = FLists.find(handle);
    if (known != FLists.end()) return known->second;
    const TAutoList* list = FSource.ListOfHandle(handle);
    uint32_t here = 0;
    if (list) {
      TAutoList& added = *FDoc.NewList();
      added.AssignForDoc(*list, FDoc);
      here = added.Handle;
    }
    FLists[handle] = here;
    return here;
  }

  TDoc& FDoc;
  TDoc& FSource;
  std::map<uint32_t, uint32_t> FLists;
};

}  // namespace

void ImportDocumentContent(TDoc& doc, TDoc& source, int32_t n, TMemory& out, bool& isText) {
  out.Clear();
  isText = false;
  const int32_t mainCount = source.StoryCount(stMain);
  n = std::clamp(n, 0, mainCount);
  if (n == 0 && (mainCount == 0 || source.ParAt(0)->CharCount() <= 1)) return;
  if (source.FormatId == 6) {
    const TEditText text = PlainTextOfDocument(source, n);
    out.Append(text.data(), static_cast<int32_t>(text.size()));
    isText = true;
    return;
  }
  // The paragraphs that come: the main text's first n (and the start of the next), and the
  // texts of the notes whose references come with them.
  const int32_t last = std::min(n, mainCount - 1);
  std::vector<const TField*> notes[2];
  for (int32_t i = 0; i < source.FieldCount(); ++i) {
    const TField* field = source.FieldAt(i);
    if (field->Type == rtNoteText && field->Reference && field->Reference->Start.Par <= last &&
        source.StoryOfPar(field->Reference->Start.Par) == stMain && field->Start.Par <= field->End.Par)
      notes[field->Endnote ? 1 : 0].push_back(field);
  }
  std::vector<int32_t> pars;
  for (int32_t p = 0; p <= last; ++p) pars.push_back(p);
  for (const auto& kind : notes)
    for (const TField* note : kind)
      for (int32_t p = note->Start.Par; p <= note->End.Par && p < source.ParCount(); ++p) pars.push_back(p);
  // Paragraph formats in this document's terms: its styles (the missing ones imported) and
  // lists it knows (the source's moved over).
  TSourceFormats(doc, source).Convert(pars);
  // Section breaks of the main text bring copies of their sections, placed before the section
  // at the insertion point.
  const bool emptyTarget = IsEmptyTarget(doc);
  const TDocPos insertion = doc.Edit.Selection.Count() > 0 && doc.Edit.HasSelection() ? doc.Edit.Selection.FirstRange()->Start
                                                                                     : doc.Edit.Caret;
  TSection* before = doc.IsEditingHeaderFooter() || doc.StoryOfPar(insertion.Par) != stMain ? nullptr
                                                                                              : doc.SectionOfPar(insertion.Par);
  THandleRemap remap(doc, source, before);
  TMemory raw;
  AppendStoredParagraphs(source, 0, n, n < mainCount, raw);
  remap.Copy(raw, out);
  // The note texts at the start of this document's note stories; the notes are put in the
  // order of their references once these are in.
  for (int kind = 0; kind < 2; ++kind) {
    if (notes[kind].empty()) continue;
    TMemory noteRaw, noteContent;
    int32_t breaks = 0;
    for (const TField* note : notes[kind]) {
      const int32_t count = note->End.Par - note->Start.Par + 1;
      AppendStoredParagraphs(source, note->Start.Par, count, false, noteRaw);
      breaks += count;
    }
    remap.Copy(noteRaw, noteContent);
    InsertAtStoryStart(doc, noteContent, breaks, kind ? stEndnotes : stFootnotes);
  }
  // The headers and footers of the sections that came; an empty document takes those of the
  // source's last section with its page settings, section format and note options.
  std::vector<std::pair<TSection*, const TSection*>> sections = remap.Sections();
  const TSection* sourceLast = source.SectionCount() > 0 ? source.SectionAt(source.SectionCount() - 1) : nullptr;
  // A fragment of a section (no full setup) leaves the empty document its own page setup.
  if (sourceLast && !sourceLast->Page.FullSetup) sourceLast = nullptr;
  TSection* only = emptyTarget && EditingHost().MayTakeSourceSections() ? doc.SectionOfPar(doc.StoryStart(stMain)) : nullptr;
  if (only && sourceLast) sections.push_back({only, sourceLast});
  ImportHeadersAndFooters(doc, source, remap, sections);
  if (only && sourceLast) {
    const TDocRange whole{TDocPos{doc.StoryStart(stMain), 0, 0, 0}, TDocPos{doc.StoryEnd(stMain), 0, 0, 0}};
    ChangePageParams(doc, sourceLast->Page, whole);
    SetSectionFormat(doc, whole, sourceLast->Format);
    // Font numbers are the program's font table's, the same in both documents.
    const TCharFormat marks[2] = {source.NoteRefFormats[0], source.NoteRefFormats[1]};
    FormatNotes(doc, whole, sourceLast->Footnotes, sourceLast->Endnotes, marks);
  }
}

void PasteRichTextThroughImport(TDoc& doc, const TMemory& text, int32_t pasteMode) {
  TDoc source(true);
  if (!RichTextMemory().ReadRichText(source, text)) return;
  InsertImportedDocument(doc, source, pasteMode == 1 ? idSmartSpacing : 0);
}

int32_t WholeParagraphsOf(TDoc& source) {
  const int32_t count = source.StoryCount(stMain);
  return source.IsTablePar(source.StoryEnd(stMain)) ? count : count - 1;
}

bool InsertImportedDocument(TDoc& doc, TDoc& source, uint16_t flags) {
  const int32_t n = WholeParagraphsOf(source);
  TMemory content;
  bool isText = false;
  ImportDocumentContent(doc, source, n, content, isText);
  if (content.Size() == 0) return false;
  if (isText) {
    TEditText wide(reinterpret_cast<const char*>(content.Data()), static_cast<size_t>(content.Size()));
    TypeText(doc, wide, static_cast<uint16_t>(flags | idWide));
    return true;
  }
  InsertStreamAtSelection(doc, content, n, flags);
  return true;
}

void InsertSymbolText(TDoc& doc, const AnsiString& fontName, const WideString& text) {
  UpdateTypingAttrs(doc, doc.Edit.Caret, false);
  TCharFormat attrs = doc.Edit.TypingAttrs;
  if (FontManager && !fontName.empty()) attrs[csFont] = FontManager->GetFontIndex(fontName, kUndefined, false);
  TMemory stream;
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(stream, static_cast<uint8_t>(slot), attrs[slot]);
  std::u16string units = text;
  SanitizeWideText(units);
  int32_t chars = 0;
  for (char16_t unit : units) {
    // Symbol fonts put their glyphs at U+F020 to U+F0FF: their byte codes.
    const char16_t code = unit >= 0xF020 && unit <= 0xF0FF ? static_cast<char16_t>(unit - 0xF000) : unit;
    if (code >= 32 && code < 256) {
      stream.AppendByte(static_cast<uint8_t>(code));
      ++chars;
    } else if (code >= 256) {
      AppendControlRecord(stream, rcWideChar, code);
      ++chars;
    }
  }
  if (chars == 0) return;
  InsertStreamAtSelection(doc, stream, 0, 0);
}

void ImportParagraphs(TDoc& doc, TDoc& source, int32_t first, int32_t count, bool partialLast, TMemory& out) {
  out.Clear();
  const int32_t mainEnd = source.StoryEnd(stMain);
  first = std::clamp(first, source.StoryStart(stMain), mainEnd);
  count = std::clamp(count, 0, mainEnd + 1 - first);
  if (first + count > mainEnd) partialLast = false;
  // The source keeps its own formats, so that its paragraphs can be imported again.
  std::vector<int32_t> pars;
  std::vector<TParFormat> kept;
  for (int32_t p = first; p <= first + count - (partialLast ? 0 : 1); ++p) {
    pars.push_back(p);
    kept.push_back(source.ParAt(p)->Format);
  }
  TSourceFormats(doc, source).Convert(pars);
  TMemory raw;
  AppendStoredParagraphs(source, first, count, partialLast, raw);
  for (size_t k = 0; k < pars.size(); ++k) source.ParAt(pars[k])->Format = kept[k];
  THandleRemap(doc, source).Copy(raw, out);
}
