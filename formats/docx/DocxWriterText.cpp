// The DOCX writer's text: stories and ranges, paragraphs with their runs, text, breaks and
// special characters, fields, bookmarks, notes, section properties, headers and footers.
#include <algorithm>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/FontManager.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/SaveContext.h"
#include "formats/docx/DocxVocabulary.h"
#include "formats/docx/DocxWriter.h"
#include "formats/docx/DocxWriterXml.h"

using namespace docxw;

namespace {

int32_t CodePageOfFont(int32_t font) {
  if (FontManager == nullptr || !IsDefined(font) || font < 0 || font >= FontManager->FontCount()) return 1252;
  const int codePage = CharsetToCodePage(FontManager->CharsetOf(font));
  return codePage > 0 ? codePage : 1252;
}

// True when a reader takes the character, written as text, back as a character of its own (no
// code page holds it and it is no special character) rather than as text of some code page.
bool ReadsBackAsWideChar(char16_t c) {
  if (c < 0x80) return false;
  const bool special = c == 0x0096 || c == 0x0097 || c == 0x00A0;  // kept apart from the pages
  if (!special && IsDefined(CodePageForChar(c, kUndefined))) return false;
  return CharToSpecialCode(c) == 255;
}

// The character of a SYMBOL field as a symbol element names it, with the face it names: a symbol
// font's code as the private-use character U+F000 + code that such fonts are read through, a
// Unicode code (above 255) as it is, another font's code as the character of its code page.
char16_t SymbolFieldChar(const TField& field, int32_t runFont, AnsiString& face) {
  const int32_t code = ParseSymbolInstruction(field.Text, face);
  const bool named = !face.empty();
  const int32_t font = FontManager == nullptr ? -1 : named ? FontManager->IndexOfFont(face) : runFont;
  const bool known = FontManager != nullptr && IsDefined(font) && font >= 0 && font < FontManager->FontCount();
  if (!named && known) face = FontManager->FontName(font);
  if (code > 0xFF) return static_cast<char16_t>(code & 0xFFFF);
  // A face the program does not know is taken for a symbol font: that is what the field is for.
  if (!known || FontManager->CharsetOf(font) == 2) return static_cast<char16_t>(0xF000 + code);
  if (code < 0x80) return static_cast<char16_t>(code);
  WideString wide;
  AnsiToWideCP(AnsiString(1, static_cast<char>(code)), CodePageOfFont(font), wide);
  return wide.size() == 1 ? wide[0] : static_cast<char16_t>(code);
}

// The last child of an element, or nullptr.
TXML* LastChild(TXML& element) { return element.Count() > 0 ? &element.Child(element.Count() - 1) : nullptr; }

// Drops the last child (the run keeps the element; it is only no longer listed).
void DropLastChild(TXML& element) {
  const int count = element.Count() - 1;
  TXML** children = element.Run()->NewChildList(static_cast<size_t>(std::max(count, 1)));
  for (int i = 0; i < count; ++i) children[i] = &element.Child(i);
  element.SetChildren(children, count);
}

// Drops the first child.
void DropFirstChild(TXML& element) {
  const int count = element.Count() - 1;
  TXML** children = element.Run()->NewChildList(static_cast<size_t>(std::max(count, 1)));
  for (int i = 0; i < count; ++i) children[i] = &element.Child(i + 1);
  element.SetChildren(children, count);
}

// The characters special-character records stand for in text.
char16_t SpecialTextChar(int32_t kind) {
  switch (kind) {
    case ccNonBreakingSpace: return 0x00A0;
    case ccEmDash: return 0x2014;
    case ccEnDash: return 0x2013;
    case ccEnSpace: return 0x2002;
    case ccEmSpace: return 0x2003;
    case ccQuarterEmSpace: return 0x2005;
    default: return 0;
  }
}

// Puts the text gathered for the run's last "t" into it.
void FlushText(TDocxParagraphState& par) {
  if (par.TextElement != nullptr) par.TextElement->Text = par.Text;
  par.TextElement = nullptr;
  par.Text.clear();
}

}  // namespace

int32_t TDocxWriter::BookmarkId(const TField& field) const {
  const auto found = FieldIds.find(&field);
  return found != FieldIds.end() ? found->second : 0;
}

// ---- stories

void TDocxWriter::WriteStory(const TDocRange& range, TXML& owner, TXML& container, bool mainText) {
  TDocxRangeState state;
  state.Range = range;
  state.TableDepth = Context.TableStructureKept ? 0 : -1;
  // A range that starts inside a cell, after the cell's start, has its table's paragraphs as
  // plain paragraphs.
  if (mainText && Doc.IsTablePar(range.Start.Par)) {
    const TDocRange cell = Doc.GetCellRange(range.Start.Par);
    if (range.Start.Par != cell.Start.Par || range.Start.Char > 0) state.TableDepth = -1;
  }
  state.Story = Doc.StoryOfPar(range.Start.Par);
  TXML* savedOwner = RelOwner;
  RelOwner = &owner;
  // A note is written while the paragraph that refers to it is open: the fields and run styles
  // of that paragraph wait outside.
  std::vector<TField*> outerFields;
  outerFields.swap(OpenFields);
  const bool footnoteRun = FootnoteRefRun;
  const bool endnoteRun = EndnoteRefRun;
  const bool fieldRun = FieldMarkRun;
  FootnoteRefRun = EndnoteRefRun = FieldMarkRun = false;

  WriteRange(state, container);

  if (mainText && !Context.Situation(ssSelectionSave)) {
    const TSection* section = Doc.SectionOfPar(range.End.Par);
    const TPar* last = Doc.ParAt(range.End.Par);
    if (section != nullptr && last != nullptr && section->LastPar == range.End.Par && range.End.Char >= last->CharCount())
      WriteSectionProps(*section, container);
  }
  OpenFields.swap(outerFields);
  FootnoteRefRun = footnoteRun;
  EndnoteRefRun = endnoteRun;
  FieldMarkRun = fieldRun;
  RelOwner = savedOwner;
}

void TDocxWriter::WriteRange(TDocxRangeState& range, TXML& container) {
  const bool mainText = range.Story == stMain;
  TDocPos& start = range.Range.Start;
  const TDocPos& end = range.Range.End;
  while (start.Par < end.Par || (start.Par == end.Par && start.Char < end.Char) ||
         (start.Par == end.Par && start.Char == 0 && end.Char == 0 && Doc.ParAt(start.Par) != nullptr &&
          Doc.ParAt(start.Par)->CharCount() == 0)) {
    if (range.TableDepth == 0 && Doc.IsTablePar(start.Par)) {
      WriteTable(range, container);
      continue;
    }
    const int32_t count = Doc.ParAt(start.Par)->CharCount();
    const bool last = start.Par == end.Par;
    WriteParagraph(start.Par, start.Char, last ? end.Char : count, container, range);
    if (mainText) Context.ReportProgress();
    if (last) break;
    ++start.Par;
    start.Char = 0;
  }
}

// ---- runs and text

TXML& TDocxWriter::CurrentRun(TDocxParagraphState& par) {
  if (par.Run != nullptr) return *par.Run;
  FlushText(par);
  // A run left empty by a mark goes.
  if (TXML* last = LastChild(*par.P); last != nullptr && last->Name == "w:r" &&
                                      (last->Count() == 0 || (last->Count() == 1 && last->Child(0).Name == "w:rPr"))) {
    if (!RunFonts.empty() && RunFonts.back().first == last) RunFonts.pop_back();
    DropLastChild(*par.P);
  }
  TXML& run = par.P->AddWChild("r");
  TCharFormat base = StyleRunBase(par.Style);
  int32_t charStyle = -1;
  if (FootnoteRefRun && FootnoteRefStyle >= 0) charStyle = FootnoteRefStyle;
  else if (EndnoteRefRun && EndnoteRefStyle >= 0) charStyle = EndnoteRefStyle;
  if (charStyle >= 0) {
    const TCharFormat& declared = Styles[charStyle]->CharFormat;
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (IsDefined(declared[slot])) base[slot] = declared[slot];
  }
  TCharFormat changes = par.Attrs;
  ClearUnchangedCharAttrs(changes, base);
  changes[csCharStyle] = charStyle >= 0 ? charStyle : kUndefined;
  if (FieldMarkRun) changes[csFont] = kUndefined;
  WritingRun = true;
  WriteRunProps(changes, run);
  WritingRun = false;
  if (IsDefined(changes[csFont])) RunFonts.emplace_back(&run, changes[csFont]);
  par.Run = &run;
  par.TextElement = nullptr;
  return run;
}

void TDocxWriter::AppendText(TDocxParagraphState& par, std::u16string_view text) {
  if (text.empty()) return;
  TXML& run = CurrentRun(par);
  if (par.TextElement == nullptr || LastChild(run) != par.TextElement) {
    if (par.TextElement != nullptr) par.TextElement->Text = par.Text;
    par.TextElement = &run.AddWChild("t");
    par.Text.clear();
  }
  par.Text += text;
}

void TDocxWriter::EndRun(TDocxParagraphState& par) {
  FlushText(par);
  par.Run = nullptr;
}

// ---- paragraphs

void TDocxWriter::WriteParagraph(int32_t index, int32_t from, int32_t to, TXML& container, TDocxRangeState& range) {
  TPar& paragraph = *Doc.ParAt(index);
  TDocxParagraphState par;
  par.Index = index;
  par.Par = &paragraph;
  par.RangeEnd = index == range.Range.End.Par && range.WholeStory;
  par.Container = &container;
  par.P = &container.AddWChild("p");
  const TParFormat& format = paragraph.Format;
  par.Style = Styles.IsValidIndex(format[psStyle]) && format[psStyle] < DocumentStyleCount ? format[psStyle] : 0;

  // Paragraph properties: what differs from the style. A list reference and the line spacing
  // go whole, since the reader takes a part of them as the whole.
  TParFormat changes = format;
  changes[psInTable] = kUndefined;
  ClearUnchangedParFormat(changes, StyleParBase(par.Style));
  if (IsDefined(changes[psList]) || IsDefined(changes[psListLevel])) {
    // A list reference brings its level's indents and tabs with it: what differs is what
    // differs from them.
    TParFormat reference = StyleParBase(par.Style);
    const TAutoList* list = format[psList] != 0 ? Doc.ListOfHandle(static_cast<uint32_t>(format[psList])) : nullptr;
    if (list != nullptr && format[psListLevel] >= 0 && format[psListLevel] < kListLevels) {
      reference = list->Levels[format[psListLevel]].ParFormat;
      DocxMergeParaFormat(reference, StyleParBase(par.Style));
    }
    changes = format;
    changes[psInTable] = kUndefined;
    ClearUnchangedParFormat(changes, reference);
    changes[psList] = format[psList];
    changes[psListLevel] = format[psListLevel];
  }
  if ((IsDefined(changes[psSpaceBefore]) || IsDefined(changes[psSpaceAfter])) && !IsDefined(changes[psLineSpacing])) {
    changes[psLineSpacing] = format[psLineSpacing];
    changes[psLineMultiple] = format[psLineMultiple];
  }
  changes[psStyle] = par.Style != 0 ? par.Style : kUndefined;
  par.PPr = WriteParaProps(changes, *par.P, par.Style);
  // Mark attributes and section properties come last in "pPr"; one is made for them when
  // needed and dropped again when not.
  const bool ownPPr = par.PPr == nullptr;
  if (ownPPr) par.PPr = &par.P->AddWChild("pPr");

  // The attributes in force at the first character written.
  par.Attrs = DefaultCharAttrs;
  std::vector<TStreamItem> items;
  {
    TStreamWalker walker(paragraph.Stream);
    TStreamItem item;
    while (walker.Next(item)) items.push_back(item);
  }
  par.CodePage = CodePageOfFont(par.Attrs[csFont]);

  for (TField* field : range.DeferredEnds) WriteFieldMark(false, *field, par, range);
  range.DeferredEnds.clear();

  const int32_t count = paragraph.CharCount();
  const bool toEnd = to >= count;
  const auto* bytes = reinterpret_cast<const char*>(paragraph.Stream.Data());
  int32_t ch = 0;
  std::u16string wide;
  for (size_t k = 0; k < items.size(); ++k) {
    const TStreamItem& item = items[k];
    if (item.Kind == TStreamItemKind::Text && par.SymbolField != nullptr) {
      ch += item.Length;
      continue;
    }
    if (item.Kind == TStreamItemKind::Text) {
      const int32_t begin = std::max(from - ch, 0);
      const int32_t end = std::min(item.Length, (toEnd ? count : to) - ch);
      if (end > begin) {
        const char* text = bytes + item.Offset + begin;
        const int32_t length = end - begin;
        wide.clear();
        bool ascii = true;
        for (int32_t i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
        if (ascii) {
          wide.assign(text, text + length);
        } else {
          AnsiToWideCP(AnsiString(text, static_cast<size_t>(length)), par.CodePage, wide);
        }
        AppendText(par, wide);
      }
      ch += item.Length;
      continue;
    }
    if (item.Kind != TStreamItemKind::Record) continue;
    const bool inSpan = ch >= from && (toEnd || ch < to);
    if (IsAttrCode(item.Code)) {
      if (par.Attrs[item.Code] != item.Value) {
        if (inSpan) {
          FlushText(par);
          EndRun(par);
        }
        par.Attrs[item.Code] = item.Value;
        if (item.Code == csFont) par.CodePage = CodePageOfFont(item.Value);
      }
      continue;
    }
    if (item.Code == rcRangeStart || item.Code == rcRangeEnd) {
      const bool start = item.Code == rcRangeStart;
      // Starts inside the span; ends there too, and those that follow its last character.
      if (!(ch >= from && (toEnd || ch < to || (!start && ch == to)))) continue;
      TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
      if (field == nullptr) continue;
      if (par.SymbolField != nullptr) {
        // Inside a SYMBOL field's result nothing else is written.
        if (!start && field == par.SymbolField) par.SymbolField = nullptr;
        continue;
      }
      if (start && field->Type == rtField && field->Kind == fkSymbol) {
        // A SYMBOL field is written as the symbol element Word makes for an inserted symbol:
        // another program that reads the field makes the character of it and shows its result
        // beside it. The element's run has the attributes of the result.
        while (k + 1 < items.size() && items[k + 1].Kind == TStreamItemKind::Record && IsAttrCode(items[k + 1].Code)) {
          ++k;
          if (par.Attrs[items[k].Code] != items[k].Value) {
            FlushText(par);
            EndRun(par);
          }
          par.Attrs[items[k].Code] = items[k].Value;
          if (items[k].Code == csFont) par.CodePage = CodePageOfFont(items[k].Value);
        }
        AnsiString face;
        const char16_t c = SymbolFieldChar(*field, par.Attrs[csFont], face);
        TXML& run = CurrentRun(par);
        FlushText(par);
        TXML& sym = run.AddWChild("sym");
        if (!face.empty()) sym.AddAttrWide("w:font", WideOfAnsi(face));
        WAttr(sym, "char", HexByte(c >> 8) + HexByte(c & 0xFF));
        par.SymbolField = field;
        continue;
      }
      if (start && field->Type == rtNoteRef) {
        // The reference run takes the attributes that follow its start.
        while (k + 1 < items.size() && items[k + 1].Kind == TStreamItemKind::Record && IsAttrCode(items[k + 1].Code)) {
          ++k;
          par.Attrs[items[k].Code] = items[k].Value;
          if (items[k].Code == csFont) par.CodePage = CodePageOfFont(items[k].Value);
        }
      }
      FlushText(par);
      WriteFieldMark(start, *field, par, range);
      continue;
    }
    // A character record.
    if (inSpan && par.SymbolField == nullptr) {
      switch (item.Code) {
        case rcSpecialChar: {
          const int32_t kind = item.Value & 0xFF;
          const auto element = [&](std::string_view name) -> TXML& {
            TXML& run = CurrentRun(par);
            FlushText(par);
            return run.AddWChild(name);
          };
          switch (kind) {
            case ccColumnBreak: WAttr(element("br"), "type", "column"); break;
            case ccLineBreak: WAttr(element("br"), "type", "textWrapping"); break;
            case ccPageBreak: WAttr(element("br"), "type", "page"); break;
            case ccTab: element("tab"); break;
            case ccNonBreakingHyphen: element("noBreakHyphen"); break;
            case ccOptionalHyphen: element("softHyphen"); break;
            case ccNoteRef:
              if (range.Story == stFootnotes) element("footnoteRef");
              else if (range.Story == stEndnotes) element("endnoteRef");
              break;
            case ccParMark:
            case ccSectionBreak:
            case ccCellEnd:
            case ccRowEnd:
              par.MarkSeen = true;
              par.MarkAttrs = par.Attrs;
              par.MarkAttrsTaken = true;
              break;
            default: {
              const char16_t c = SpecialTextChar(kind);
              if (c != 0) AppendText(par, std::u16string_view(&c, 1));
              break;
            }
          }
          break;
        }
        case rcWideChar: {
          const auto c = static_cast<char16_t>(item.Value & 0xFFFF);
          if (ReadsBackAsWideChar(c)) {
            AppendText(par, std::u16string_view(&c, 1));
            break;
          }
          // A character some code page holds (a symbol read from a package, say) would come
          // back as text of that page: as a symbol of the run's font it stays a character of
          // its own.
          TXML& run = CurrentRun(par);
          FlushText(par);
          WAttr(run.AddWChild("sym"), "char", HexByte(c >> 8) + HexByte(c & 0xFF));
          break;
        }
        case rcSectionBreak:
          par.MarkSeen = true;
          par.MarkAttrs = par.Attrs;
          par.MarkAttrsTaken = true;
          par.Section = SectionFromHandle(static_cast<uint32_t>(item.Value));
          break;
        case rcCellEnd:
        case rcRowEnd:
          par.MarkSeen = true;
          par.MarkAttrs = par.Attrs;
          par.MarkAttrsTaken = true;
          break;
        case rcPicture:
        case rcObject: {
          TDocObject* object = item.Code == rcPicture ? static_cast<TDocObject*>(PictureFromHandle(static_cast<uint32_t>(item.Value)))
                                                      : OleObjectFromHandle(static_cast<uint32_t>(item.Value));
          if (object != nullptr && object->Image != nullptr) {
            TXML& run = CurrentRun(par);
            FlushText(par);
            WriteInlinePicture(*object, run);
          }
          break;
        }
        default: break;
      }
    }
    ++ch;
  }
  FlushText(par);
  if (par.RangeEnd)
    while (!OpenFields.empty()) WriteFieldMark(false, *OpenFields.back(), par, range);
  FlushText(par);
  // A run left empty by a mark goes.
  if (TXML* last = LastChild(*par.P); last != nullptr && last->Name == "w:r" &&
                                      (last->Count() == 0 || (last->Count() == 1 && last->Child(0).Name == "w:rPr"))) {
    if (!RunFonts.empty() && RunFonts.back().first == last) RunFonts.pop_back();
    DropLastChild(*par.P);
  }

  // The paragraph mark's attributes, then the section the paragraph ends.
  TCharFormat mark = par.MarkAttrsTaken ? par.MarkAttrs : par.Attrs;
  ClearUnchangedCharAttrs(mark, StyleRunBase(par.Style));
  mark[csCharStyle] = kUndefined;
  WriteRunProps(mark, *par.PPr);
  if (par.Section != nullptr) WriteSectionProps(*par.Section, *par.PPr);
  if (ownPPr && par.PPr->Count() == 0) DropFirstChild(*par.P);
}

// ---- fields, bookmarks and notes

void TDocxWriter::WriteFieldMark(bool start, TField& field, TDocxParagraphState& par, TDocxRangeState& range) {
  if (start) {
    switch (field.Type) {
      case rtField: {
        EndRun(par);
        FieldMarkRun = true;
        TXML& run = CurrentRun(par);
        WAttr(WChild(run, "fldChar"), "fldCharType", "begin");
        WideString instruction = u" ";
        instruction += WideOfAnsi(field.Text);
        instruction += u" ";
        run.AddWChild("instrText").Text = instruction;
        WAttr(WChild(run, "fldChar"), "fldCharType", "separate");
        FieldMarkRun = false;
        EndRun(par);
        break;
      }
      case rtBookmark: {
        TXML& mark = par.P->AddWChild("bookmarkStart");
        WAttr(mark, "id", BookmarkId(field));
        mark.AddAttrWide("w:name", WideOfAnsi(field.Text));
        EndRun(par);
        break;
      }
      case rtNoteRef: WriteNote(field, par); break;
      case rtNoteLabel:
        if (range.Story == stFootnotes) FootnoteRefRun = true;
        else if (range.Story == stEndnotes) EndnoteRefRun = true;
        // A label outside the notes (text in a note reference style beside a reference) takes
        // the reference style of the notes the document has, footnotes first.
        else if (FootnoteRefStyle >= 0) FootnoteRefRun = true;
        else if (EndnoteRefStyle >= 0) EndnoteRefRun = true;
        EndRun(par);
        break;
      default: break;
    }
    OpenFields.push_back(&field);
    return;
  }
  const auto open = std::find(OpenFields.begin(), OpenFields.end(), &field);
  if (open == OpenFields.end()) return;
  if (par.MarkSeen && !par.RangeEnd) {
    // A field that ends after a paragraph's mark ends at the start of the next paragraph.
    range.DeferredEnds.push_back(&field);
    return;
  }
  switch (field.Type) {
    case rtField: {
      EndRun(par);
      FieldMarkRun = true;
      WAttr(WChild(CurrentRun(par), "fldChar"), "fldCharType", "end");
      FieldMarkRun = false;
      EndRun(par);
      break;
    }
    case rtBookmark:
      // After the paragraph's mark it ends between this paragraph and the next.
      WAttr((par.MarkSeen && par.Par->Format[psInTable] == 0 ? par.Container : par.P)->AddWChild("bookmarkEnd"), "id",
            BookmarkId(field));
      EndRun(par);
      break;
    case rtNoteRef:
    case rtNoteLabel:
      FootnoteRefRun = EndnoteRefRun = false;
      EndRun(par);
      break;
    default: break;
  }
  OpenFields.erase(std::find(OpenFields.begin(), OpenFields.end(), &field));
}

void TDocxWriter::WriteNote(TField& reference, TDocxParagraphState& par) {
  TField* body = reference.NoteText;
  const bool endnote = body != nullptr && body->Endnote != 0;
  TXML*& root = endnote ? EndnotesRoot : FootnotesRoot;
  const std::string_view kind = endnote ? "endnote" : "footnote";
  const std::string file = std::string(kind) + "s.xml";
  if (root == nullptr) {
    root = &AddRoot(endnote ? "w:endnotes" : "w:footnotes", "word/" + file);
    AddPartNamespaces(*root);
    AddOverride("/word/" + file, std::string(kDocxTypePrefix) +
                                     std::string(endnote ? docx_type::Endnotes : docx_type::Footnotes));
    AddRelationship(*DocumentRoot, endnote ? docx_relationship::Endnotes : docx_relationship::Footnotes, file, false);
    const std::string_view separators[] = {"separator", "continuationSeparator"};
    for (int id = 0; id < 2; ++id) {
      TXML& note = root->AddWChild(kind);
      WAttr(note, "type", separators[id]);
      WAttr(note, "id", id);
      TXML& p = note.AddWChild("p");
      TXML& spacing = p.AddWChild("pPr").AddWChild("spacing");
      WAttr(spacing, "after", 0);
      WAttr(spacing, "line", 240);
      WAttr(spacing, "lineRule", "auto");
      p.AddWChild("r").AddWChild(separators[id]);
    }
    (endnote ? EndnoteIds : FootnoteIds) = 2;
  }
  const int32_t id = (endnote ? EndnoteIds : FootnoteIds)++;
  TXML& note = root->AddWChild(kind);
  WAttr(note, "id", id);
  TDocRange bodyRange;
  if (body != nullptr && Context.RangeOf(*body, bodyRange)) WriteStory(bodyRange, *root, note, false);
  // A note part's note holds at least one paragraph.
  if (note.Count() == 0) note.AddWChild("p");

  EndRun(par);
  (endnote ? EndnoteRefRun : FootnoteRefRun) = true;
  TXML& mark = CurrentRun(par).AddWChild(endnote ? "endnoteReference" : "footnoteReference");
  if (!reference.Automatic) WAttr(mark, "customMarkFollows", "1");
  WAttr(mark, "id", id);
}

// ---- sections, headers and footers

void TDocxWriter::WriteSectionProps(const TSection& section, TXML& parent) {
  TXML& sectPr = parent.AddWChild("sectPr");
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) WriteHeaderFooterRef(slot, section, sectPr);
  WriteNoteProps(section.Footnotes, WChild(sectPr, "footnotePr"));
  WriteNoteProps(section.Endnotes, WChild(sectPr, "endnotePr"));
  if (section.Number > 0) {
    const TSection* before = Doc.SectionAt(section.Number - 1);
    constexpr std::string_view kinds[] = {"continuous", "nextPage", "evenPage", "oddPage"};
    if (before != nullptr && before->Format.BreakKind != sbNewPage && before->Format.BreakKind >= 0 &&
        before->Format.BreakKind <= 3)
      WVal(sectPr, "type", kinds[before->Format.BreakKind]);
  }
  const TPageParams& page = section.Page;
  TXML& size = WChild(sectPr, "pgSz");
  WAttr(size, "w", page.Width);
  WAttr(size, "h", page.Height);
  if (page.Landscape) WAttr(size, "orient", "landscape");
  TXML& margins = WChild(sectPr, "pgMar");
  WAttr(margins, "top", page.Top);
  WAttr(margins, "right", page.Right);
  WAttr(margins, "bottom", page.Bottom);
  WAttr(margins, "left", page.Left);
  WAttr(margins, "header", page.HeaderDistance);
  WAttr(margins, "footer", page.FooterDistance);
  WAttr(margins, "gutter", 0);
  {
    constexpr std::string_view formats[] = {"decimal", "lowerLetter", "upperLetter", "lowerRoman", "upperRoman"};
    TXML& numbers = WChild(sectPr, "pgNumType");
    WAttr(numbers, "fmt", formats[section.PageNumberFormat <= 4 ? section.PageNumberFormat : 0]);
    if (section.PageNumberRestart != -1) WAttr(numbers, "start", section.PageNumberRestart);
  }
  const TSectFormat& format = section.Format;
  const int32_t columns = ColumnCountOf(format);
  TXML& cols = WChild(sectPr, "cols");
  if (!format.EqualWidths) WAttr(cols, "equalWidth", "0");
  if (format.LineBetween) WAttr(cols, "sep", "1");
  WAttr(cols, "space", format.Spacing);
  if (columns > 1) {
    WAttr(cols, "num", columns);
    if (!format.EqualWidths)
      for (int32_t c = 0; c < columns; ++c) {
        TXML& col = WChild(cols, "col");
        WAttr(col, "w", format.Columns[c].Width);
        if (c + 1 < columns) WAttr(col, "space", format.Columns[c].SpaceAfter);
      }
  }
  if (page.SuppressEndnotes) WChild(sectPr, "noEndnote");
  if (page.DiffFirstPage) WChild(sectPr, "titlePg");
}

void TDocxWriter::WriteNoteProps(const TNoteOptions& options, TXML& element) {
  constexpr std::string_view positions[] = {"sectEnd", "pageBottom", "beneathText", "docEnd"};
  WVal(element, "pos", positions[options.Position >= 0 && options.Position <= 3 ? options.Position : 1]);
  std::string_view format = "decimal";
  switch (options.NumberFormat) {
    case 1: format = "upperRoman"; break;
    case 2: format = "lowerRoman"; break;
    case 3: format = "upperLetter"; break;
    case 4: format = "lowerLetter"; break;
    case 9: format = "chicago"; break;
    default: break;
  }
  WVal(element, "numFmt", format);
  WVal(element, "numStart", options.FirstNumber);
  constexpr std::string_view restarts[] = {"continuous", "eachSect", "eachPage"};
  WVal(element, "numRestart", restarts[options.Restart <= 2 ? options.Restart : 0]);
}

void TDocxWriter::WriteHeaderFooterRef(int slot, const TSection& section, TXML& sectPr) {
  TField* container = section.HeaderFooter[slot];
  if (container == nullptr) return;
  if (Context.Situation(ssClipboardCopy) && Doc.IsEditingHeaderFooter()) return;
  const TDocRange& saved = Context.Options.Range;
  if (!section.EndInRange(saved)) return;
  TDocRange range;
  if (!Context.RangeOf(*container, range)) return;
  // A container of one empty paragraph is written only with the section's start.
  const TPar* first = Doc.ParAt(range.Start.Par);
  const bool empty = range.Start.Par == range.End.Par && first != nullptr && first->CharCount() == 0;
  if (empty && saved.Start.Par >= section.FirstPar) return;

  const bool header = IsHeaderSlot(slot);
  int32_t& counter = header ? HeaderCounter : FooterCounter;
  const std::string file = std::string(header ? "header" : "footer") + Num(counter++) + ".xml";
  TXML& root = AddRoot(header ? "w:hdr" : "w:ftr", "word/" + file);
  AddPartNamespaces(root);
  AddOverride("/word/" + file,
              std::string(kDocxTypePrefix) + std::string(header ? docx_type::Header : docx_type::Footer));
  const std::string id =
      AddRelationship(*DocumentRoot, header ? docx_relationship::Header : docx_relationship::Footer, file, false);
  TXML& reference = sectPr.AddWChild(header ? "headerReference" : "footerReference");
  constexpr std::string_view types[] = {"even", "default", "even", "default", "first", "first"};
  WAttr(reference, "type", types[slot]);
  Attr(reference, "r:id", id);
  WriteStory(range, root, root, false);
  if (root.Count() == 0) root.AddWChild("p");
}
