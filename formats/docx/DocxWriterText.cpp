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

}  // namespace

int32_t TDocxWriter::BookmarkId(const TField& field) const {
  const auto found = FieldIds.find(&field);
  return found != FieldIds.end() ? found->second : 0;
}

TDocxParagraphState& TDocxWriter::TakeParagraphState() {
  if (ParagraphsOpen == ParagraphStates.size()) ParagraphStates.push_back(std::make_unique<TDocxParagraphState>());
  TDocxParagraphState& par = *ParagraphStates[ParagraphsOpen++];
  par.Reset();
  return par;
}

void TDocxWriter::GiveBackParagraphState() { --ParagraphsOpen; }

// ---- stories

void TDocxWriter::WriteStory(const TDocRange& range, const TDocxPart& owner, TXmlStreamWriter& container, bool mainText) {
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
  const TDocxPart* savedOwner = RelOwner;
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

void TDocxWriter::WriteRange(TDocxRangeState& range, TXmlStreamWriter& container) {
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

void TDocxWriter::CurrentRun(TDocxParagraphState& par) {
  if (par.RunOpen) return;
  FlushText(par);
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
  par.RunMark = par.Body.Mark();
  par.Body.WStart("r");
  WritingRun = true;
  par.RunHasProps = WriteRunProps(changes, par.Body);
  WritingRun = false;
  // A run's properties are left open: the end of their last child is where a charset its text
  // leaves to say goes.
  par.RunPropsEnd = std::string::npos;
  if (par.RunHasProps) {
    if (par.Body.Children() > 0) par.RunPropsEnd = par.Body.Size();
    par.Body.End();
  }
  par.RunFont = IsDefined(changes[csFont]) ? changes[csFont] : -1;
  par.RunOrder = RunCounter++;
  par.RunAsciiText = par.RunOtherText = false;
  par.TextOpen = false;
  par.RunOpen = true;
}

void TDocxWriter::AppendText(TDocxParagraphState& par, std::u16string_view text) {
  if (text.empty()) return;
  CurrentRun(par);
  if (!par.TextOpen) par.TextAscii = true;
  par.TextOpen = true;
  par.TextAscii = par.TextAscii && std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
  par.Text += text;
}

void TDocxWriter::AppendAscii(TDocxParagraphState& par, std::string_view text) {
  if (text.empty()) return;
  CurrentRun(par);
  if (!par.TextOpen) par.TextAscii = true;
  par.TextOpen = true;
  const size_t at = par.Text.size();
  par.Text.resize(at + text.size());
  for (size_t i = 0; i < text.size(); ++i) par.Text[at + i] = static_cast<unsigned char>(text[i]);
}

void TDocxWriter::FlushText(TDocxParagraphState& par) {
  if (!par.TextOpen) return;
  par.TextOpen = false;
  (par.TextAscii ? par.RunAsciiText : par.RunOtherText) = true;
  par.Body.WStart("t");
  par.Body.Text(par.Text);
  par.Body.End();
  par.Text.clear();
}

void TDocxWriter::EndRun(TDocxParagraphState& par) {
  FlushText(par);
  if (!par.RunOpen) return;
  par.RunOpen = false;
  // A run left empty goes.
  if (par.Body.Children() == (par.RunHasProps ? 1 : 0)) {
    par.Body.Rewind(par.RunMark);
    return;
  }
  if (par.RunFont >= 0) {
    const int text = par.RunOtherText ? 2 : par.RunAsciiText ? 1 : 0;
    NoteRunFont(par.RunFont, par.RunOrder, text);
    // A run without text (a tab, a break) gets its font's charset from the font table.
    if (text == 0 && par.RunPropsEnd != std::string::npos && NotePlainFont(par.RunFont, false)) {
      Scratch.Reset();
      Private(Scratch, docx_private::Charset, Num(FontManager->Font(par.RunFont).Charset));
      par.Body.Insert(par.RunPropsEnd, Scratch.Text());
    }
  }
  par.Body.End();
}

// ---- paragraphs

void TDocxWriter::WriteParagraph(int32_t index, int32_t from, int32_t to, TXmlStreamWriter& container,
                                 TDocxRangeState& range) {
  TPar& paragraph = *Doc.ParAt(index);
  TDocxParagraphState& par = TakeParagraphState();
  par.Index = index;
  par.Par = &paragraph;
  par.RangeEnd = index == range.Range.End.Par && range.WholeStory;
  par.Container = &container;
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
  // Mark attributes and section properties come last in "pPr"; one is made for them when
  // needed and dropped again when not.
  par.OwnPPr = !WriteParaProps(changes, par.PPr, par.Style, true);
  if (par.OwnPPr) par.PPr.WStart("pPr");

  // The attributes in force at the first character written.
  par.Attrs = DefaultCharAttrs;
  const std::vector<TStreamItem> items = StreamItems(paragraph.Stream);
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
        bool ascii = true;
        for (int32_t i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
        if (ascii) {
          AppendAscii(par, std::string_view(text, static_cast<size_t>(length)));
        } else {
          wide.clear();
          AnsiToWideCP(AnsiString(text, static_cast<size_t>(length)), par.CodePage, wide);
          AppendText(par, wide);
        }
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
        CurrentRun(par);
        FlushText(par);
        par.Body.WStart("sym");
        if (!face.empty()) par.Body.AttrWide("w:font", WideOfAnsi(face));
        par.Body.WAttr("char", HexByte(c >> 8) + HexByte(c & 0xFF));
        par.Body.End();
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
          // An element of the run, with the one attribute given.
          const auto element = [&](std::string_view name, std::string_view type = {}) {
            CurrentRun(par);
            FlushText(par);
            par.Body.WStart(name);
            if (!type.empty()) par.Body.WAttr("type", type);
            par.Body.End();
          };
          switch (kind) {
            case ccColumnBreak: element("br", "column"); break;
            case ccLineBreak: element("br", "textWrapping"); break;
            case ccPageBreak: element("br", "page"); break;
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
          CurrentRun(par);
          FlushText(par);
          par.Body.WStart("sym");
          par.Body.WAttr("char", HexByte(c >> 8) + HexByte(c & 0xFF));
          par.Body.End();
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
            CurrentRun(par);
            FlushText(par);
            WriteInlinePicture(*object, par.Body);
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
  EndRun(par);

  // The paragraph mark's attributes, then the section the paragraph ends.
  TCharFormat mark = par.MarkAttrsTaken ? par.MarkAttrs : par.Attrs;
  ClearUnchangedCharAttrs(mark, StyleRunBase(par.Style));
  mark[csCharStyle] = kUndefined;
  WriteRunProps(mark, par.PPr);
  if (par.Section != nullptr) WriteSectionProps(*par.Section, par.PPr);
  const bool withPPr = !par.OwnPPr || par.PPr.Children() > 0;
  par.PPr.End();
  container.WStart("p");
  if (withPPr) container.Raw(par.PPr.Text());
  container.Raw(par.Body.Text());
  container.End();
  container.Raw(par.After.Text());
  GiveBackParagraphState();
}

// ---- fields, bookmarks and notes

void TDocxWriter::WriteFieldMark(bool start, TField& field, TDocxParagraphState& par, TDocxRangeState& range) {
  if (start) {
    switch (field.Type) {
      case rtField: {
        EndRun(par);
        FieldMarkRun = true;
        CurrentRun(par);
        TXmlStreamWriter& run = par.Body;
        run.WStart("fldChar");
        run.WAttr("fldCharType", "begin");
        run.End();
        WideString instruction = u" ";
        instruction += WideOfAnsi(field.Text);
        instruction += u" ";
        run.WStart("instrText");
        run.Text(instruction);
        run.End();
        run.WStart("fldChar");
        run.WAttr("fldCharType", "separate");
        run.End();
        FieldMarkRun = false;
        EndRun(par);
        break;
      }
      case rtBookmark: {
        // After the run being made, which ends here.
        EndRun(par);
        par.Body.WStart("bookmarkStart");
        par.Body.WAttr("id", BookmarkId(field));
        par.Body.AttrWide("w:name", WideOfAnsi(field.Text));
        par.Body.End();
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
      CurrentRun(par);
      par.Body.WStart("fldChar");
      par.Body.WAttr("fldCharType", "end");
      par.Body.End();
      FieldMarkRun = false;
      EndRun(par);
      break;
    }
    case rtBookmark: {
      // After the run being made, which ends here; after the paragraph's mark it ends between
      // this paragraph and the next.
      EndRun(par);
      TXmlStreamWriter& out = par.MarkSeen && par.Par->Format[psInTable] == 0 ? par.After : par.Body;
      out.WStart("bookmarkEnd");
      out.WAttr("id", BookmarkId(field));
      out.End();
      break;
    }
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
  TNotePart& notes = endnote ? Endnotes : Footnotes;
  const std::string_view kind = endnote ? "endnote" : "footnote";
  const std::string file = std::string(kind) + "s.xml";
  if (notes.Part == nullptr) {
    notes.Out = std::make_unique<TXmlStreamWriter>();
    notes.Part = &AddStreamedPart("word/" + file, *notes.Out);
    TXmlStreamWriter& out = *notes.Out;
    StartPart(out, endnote ? "w:endnotes" : "w:footnotes");
    AddPartNamespaces(out);
    AddOverride("/word/" + file, std::string(kDocxTypePrefix) +
                                     std::string(endnote ? docx_type::Endnotes : docx_type::Footnotes));
    AddRelationship(*DocumentPart, endnote ? docx_relationship::Endnotes : docx_relationship::Footnotes, file, false);
    const std::string_view separators[] = {"separator", "continuationSeparator"};
    for (int id = 0; id < 2; ++id) {
      out.WStart(kind);
      out.WAttr("type", separators[id]);
      out.WAttr("id", id);
      out.WStart("p");
      out.WStart("pPr");
      out.WStart("spacing");
      out.WAttr("after", 0);
      out.WAttr("line", 240);
      out.WAttr("lineRule", "auto");
      out.End();
      out.End();
      out.WStart("r");
      WEmpty(out, separators[id]);
      out.End();
      out.End();
      out.End();
    }
    (endnote ? EndnoteIds : FootnoteIds) = 2;
  }
  const int32_t id = (endnote ? EndnoteIds : FootnoteIds)++;
  // A note met while another of the part is being written (a reference inside a note) is
  // written apart and follows that one.
  const bool nested = notes.Out->Depth() > 1;
  TXmlStreamWriter apart;
  TXmlStreamWriter& out = nested ? apart : *notes.Out;
  out.MarkPreserveSpace = true;
  out.WStart(kind);
  out.WAttr("id", id);
  TDocRange bodyRange;
  if (body != nullptr && Context.RangeOf(*body, bodyRange)) WriteStory(bodyRange, *notes.Part, out, false);
  // A note part's note holds at least one paragraph.
  if (out.Children() == 0) WEmpty(out, "p");
  out.End();
  if (nested) {
    notes.Waiting.push_back(apart.Take());
  } else {
    for (const std::string& waiting : notes.Waiting) out.Raw(waiting);
    notes.Waiting.clear();
  }

  EndRun(par);
  (endnote ? EndnoteRefRun : FootnoteRefRun) = true;
  CurrentRun(par);
  par.Body.WStart(endnote ? "endnoteReference" : "footnoteReference");
  if (!reference.Automatic) par.Body.WAttr("customMarkFollows", "1");
  par.Body.WAttr("id", id);
  par.Body.End();
}

// ---- sections, headers and footers

void TDocxWriter::WriteSectionProps(const TSection& section, TXmlStreamWriter& out) {
  out.WStart("sectPr");
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) WriteHeaderFooterRef(slot, section, out);
  out.WStart("footnotePr");
  WriteNoteProps(section.Footnotes, out);
  out.End();
  out.WStart("endnotePr");
  WriteNoteProps(section.Endnotes, out);
  out.End();
  if (section.Number > 0) {
    const TSection* before = Doc.SectionAt(section.Number - 1);
    constexpr std::string_view kinds[] = {"continuous", "nextPage", "evenPage", "oddPage"};
    if (before != nullptr && before->Format.BreakKind != sbNewPage && before->Format.BreakKind >= 0 &&
        before->Format.BreakKind <= 3)
      WVal(out, "type", kinds[before->Format.BreakKind]);
  }
  const TPageParams& page = section.Page;
  out.WStart("pgSz");
  out.WAttr("w", page.Width);
  out.WAttr("h", page.Height);
  if (page.Landscape) out.WAttr("orient", "landscape");
  out.End();
  out.WStart("pgMar");
  out.WAttr("top", page.Top);
  out.WAttr("right", page.Right);
  out.WAttr("bottom", page.Bottom);
  out.WAttr("left", page.Left);
  out.WAttr("header", page.HeaderDistance);
  out.WAttr("footer", page.FooterDistance);
  out.WAttr("gutter", 0);
  out.End();
  {
    constexpr std::string_view formats[] = {"decimal", "lowerLetter", "upperLetter", "lowerRoman", "upperRoman"};
    out.WStart("pgNumType");
    out.WAttr("fmt", formats[section.PageNumberFormat <= 4 ? section.PageNumberFormat : 0]);
    if (section.PageNumberRestart != -1) out.WAttr("start", section.PageNumberRestart);
    out.End();
  }
  const TSectFormat& format = section.Format;
  const int32_t columns = ColumnCountOf(format);
  out.WStart("cols");
  if (!format.EqualWidths) out.WAttr("equalWidth", "0");
  if (format.LineBetween) out.WAttr("sep", "1");
  out.WAttr("space", format.Spacing);
  if (columns > 1) {
    out.WAttr("num", columns);
    if (!format.EqualWidths)
      for (int32_t c = 0; c < columns; ++c) {
        out.WStart("col");
        out.WAttr("w", format.Columns[c].Width);
        if (c + 1 < columns) out.WAttr("space", format.Columns[c].SpaceAfter);
        out.End();
      }
  }
  out.End();
  if (page.SuppressEndnotes) WEmpty(out, "noEndnote");
  if (page.DiffFirstPage) WEmpty(out, "titlePg");
  out.End();
}

void TDocxWriter::WriteNoteProps(const TNoteOptions& options, TXmlStreamWriter& out) {
  constexpr std::string_view positions[] = {"sectEnd", "pageBottom", "beneathText", "docEnd"};
  WVal(out, "pos", positions[options.Position >= 0 && options.Position <= 3 ? options.Position : 1]);
  std::string_view format = "decimal";
  switch (options.NumberFormat) {
    case 1: format = "upperRoman"; break;
    case 2: format = "lowerRoman"; break;
    case 3: format = "upperLetter"; break;
    case 4: format = "lowerLetter"; break;
    case 9: format = "chicago"; break;
    default: break;
  }
  WVal(out, "numFmt", format);
  WVal(out, "numStart", options.FirstNumber);
  constexpr std::string_view restarts[] = {"continuous", "eachSect", "eachPage"};
  WVal(out, "numRestart", restarts[options.Restart <= 2 ? options.Restart : 0]);
}

void TDocxWriter::WriteHeaderFooterRef(int slot, const TSection& section, TXmlStreamWriter& sectPr) {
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
  TDocxPart& part = AddPart("word/" + file);
  TXmlStreamWriter out;
  StartPart(out, header ? "w:hdr" : "w:ftr");
  AddPartNamespaces(out);
  AddOverride("/word/" + file,
              std::string(kDocxTypePrefix) + std::string(header ? docx_type::Header : docx_type::Footer));
  const std::string id =
      AddRelationship(*DocumentPart, header ? docx_relationship::Header : docx_relationship::Footer, file, false);
  constexpr std::string_view types[] = {"even", "default", "even", "default", "first", "first"};
  sectPr.WStart(header ? "headerReference" : "footerReference");
  sectPr.WAttr("type", types[slot]);
  sectPr.Attr("r:id", id);
  sectPr.End();
  WriteStory(range, part, out, false);
  if (out.Children() == 0) WEmpty(out, "p");
  FinishPart(part, out);
}
