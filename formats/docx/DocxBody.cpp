// The DOCX reader's walk over a story: paragraphs with their formats and ends, runs with their
// character formats, text and special characters, symbols, complex and simple fields,
// hyperlinks, page-number fields and bookmarks.
#include <algorithm>

#include "core/BuiltinNames.h"
#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/NumberWords.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "files/LoadState.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxXml.h"

using namespace docx;

namespace {

// The text of a VML text box inside a w:pict (a shape, a rectangle ...), else XmlNull().
const TXML& VmlTextBoxContent(const TXML& pict) {
  // Only direct children of the pict are tried, in order, and the first that holds text box
  // content wins.
  for (const auto& shape : pict.Children()) {
    const TXML& content = shape->FindChild("v:textbox").FindChild("w:txbxContent");
    if (!content.IsNull()) return content;
  }
  return XmlNull();
}

// On/off slots of the character format.
bool IsToggleSlot(int slot) { return (slot >= csBold && slot <= csDoubleStrike) || (slot >= csSmallCaps && slot <= csEngrave); }

// Sets SpecialCharsApart while text is converted.
class TSpecialCharsApart {
public:
  // The flag is a global, so the old value is kept and put back when the scope ends, also on an
  // exception. Copying is ruled out because a second object would restore it a second time.
  TSpecialCharsApart() : FSaved(SpecialCharsApart) { SpecialCharsApart = true; }
  ~TSpecialCharsApart() { SpecialCharsApart = FSaved; }
  TSpecialCharsApart(const TSpecialCharsApart&) = delete;
  TSpecialCharsApart& operator=(const TSpecialCharsApart&) = delete;

private:
  bool FSaved;
};

}  // namespace

// ---- helpers

bool TDocxReader::MainPartCurrent() const { return CurrentPart == MainPart; }

void TDocxReader::AppendSpecial(uint8_t kind) { Builder.Par().AppendRecord(rcSpecialChar, kind); }

// ---- the walk

void TDocxReader::ReadChildren(const TXML& element, TDocxStoryState& story) {
  // The story is passed on by reference, so table depth, field depth and formats carry over from
  // one child to the next.
  for (const auto& child : element.Children()) ReadBodyElement(*child, story);
}

void TDocxReader::ReadBodyElement(const TXML& element, TDocxStoryState& story) {
  switch (ElementOf(element)) {
    case deP: ReadParagraph(element, story); return;
    case deR: ReadRun(element, story); return;
    case deT: ReadText(element.Text, story); return;
    case deFldSimple: ReadSimpleField(element, story); return;
    case deHyperlink: ReadHyperlink(element, story); return;
    case deBookmarkStart: ReadBookmarkStart(element); return;
    case deBookmarkEnd: ReadBookmarkEnd(element); return;
    case deSectPr:
      // Only the body's own last section properties; those of paragraphs are read at their end.
      if (MainPartCurrent() && !InStory && !InParagraph && story.TableDepth == 0) ReadSectionProps(element);
      return;
    case deTbl: ReadTable(element, story); return;
    case deTr: ReadRow(element, story); return;
    case deTc: ReadCell(element, story); return;
    // Pictures are read as children of runs; property elements hold no content.
    case deDrawing: case dePict: case deObject: case dePPr: case deRPr: case deTrPr: return;
    default: break;
  }
  if (element.Name == "mc:AlternateContent") {
    // One of the alternatives only: the fallback, which every reader understands.
    ReadChildren(element.FindChild("mc:Fallback"), story);
    return;
  }
  if (element.Name == "w:ruby") {
    // The base text only: the phonetic guide set above it is no text of the line.
    ReadChildren(element.FindChild("w:rubyBase"), story);
    return;
  }
  // An element not known here is treated as a mere wrapper: its children are read as if they stood
  // in its place, so their text is kept.
  ReadChildren(element, story);
}

void TDocxReader::ReadParagraph(const TXML& element, TDocxStoryState& story) {
  // A paragraph met while another is still being read is skipped with all its content, as the
  // builder's current paragraph is already being filled.
  if (InParagraph) return;
  InParagraph = true;
  const TXML& pPr = element.FindChild("w:pPr");
  TParFormat format;
  ClearParaFormat(format);
  ReadParaProps(format, pPr, true);

  const TStyleList& styles = Doc.Styles();
  // A missing or invalid style falls back to style 0. The checked index is stored again after the
  // merges, so that the paragraph never keeps the invalid one.
  const int32_t styleIndex = styles.IsValidIndex(format[psStyle]) ? format[psStyle] : 0;
  const TStyle* style = styles.At(styleIndex);
  if (style != nullptr) {
    // The order of the merges is the order of precedence: the paragraph's own properties, its
    // style, the style's list level, the table's conditional formats and last the defaults. Each
    // fills only slots that are still unset.
    MergeParaFormat(format, style->ResolvedParFormat);
    if (const TListLevel* level = ListLevelOf(style->ParFormat)) MergeParaFormat(format, level->ParFormat);
  }
  // The paragraph's own conditional marks are merged into CnfStyle for its runs to see, and the
  // saved value is put back at the end so that they do not reach the next paragraph.
  const AnsiString savedCnf = CnfStyle;
  if (story.TableDepth == 1) {
    MergeCnfStyle(pPr);
    std::vector<const TXML*> conditional;
    ConditionalFormats(conditional);
    for (auto it = conditional.rbegin(); it != conditional.rend(); ++it) {
      // Each conditional format is read into a cleared format of its own and then merged, so that
      // it cannot overwrite what the paragraph or its style has set.
      TParFormat extra;
      ClearParaFormat(extra);
      ReadParaProps(extra, (*it)->FindChild("w:pPr"), true);
      MergeParaFormat(format, extra);
    }
  }
  MergeParaFormat(format, State.DefaultPar);
  DropClearedTabs(format);
  format[psStyle] = styleIndex;
  if (!IsDefined(format[psList])) format[psList] = 0;
  if (!IsDefined(format[psListLevel])) format[psListLevel] = 0;
  if (!IsDefined(format[psInTable])) format[psInTable] = 0;
  Builder.Par().Format = format;

  story.ParagraphBaseFormat = style != nullptr ? style->ResolvedCharFormat : State.DefaultChar;
  FillUndefinedCharSlots(story.ParagraphBaseFormat, State.DefaultChar);
  // A new paragraph's records start from the program's defaults, not from the end of the previous
  // paragraph. EmitRunAttrs then writes just the slots in which the paragraph differs from them.
  story.EmittedFormat = DefaultCharAttrs;
  story.RunFormat = story.ParagraphBaseFormat;
  EmitRunAttrs(story);

  ReadChildren(element, story);

  // This is the format of the paragraph mark. It has to be emitted before the mark or section
  // break is appended, since a record acts on what follows it. Slots left unset take the
  // paragraph's base format in EmitRunAttrs.
  ClearCharFormat(story.RunFormat);
  if (story.TableDepth == 1) ApplyConditionalRunProps(story.RunFormat, story);
  ReadRunProps(story.RunFormat, pPr.FindChild("w:rPr"));
  EmitRunAttrs(story);

  const TXML& sectPr = pPr.FindChild("w:sectPr");
  if (!sectPr.IsNull() && MainPartCurrent() && !InStory && !State.Options.SecondaryStory && story.TableDepth == 0 &&
      Doc.SectionCount() > 0) {
    // The properties go to the section that is now last, its handle goes into the break, and only
    // then is the next section added. That new section is the one the following paragraphs, and
    // finally the body's own properties, belong to. The break takes the place of the paragraph
    // mark.
    ReadSectionProps(sectPr);
    Builder.Par().AppendRecord(rcSectionBreak, static_cast<int32_t>(Doc.SectionAt(Doc.SectionCount() - 1)->Handle));
    Doc.AddSection();
  } else {
    AppendSpecial(ccParMark);
  }
  // The next paragraph is opened at once, so the builder has a current one for whatever comes
  // next.
  Builder.StartParagraph(State.DefaultPar, false);
  CnfStyle = savedCnf;
  InParagraph = false;
}

void TDocxReader::ApplyConditionalRunProps(TCharFormat& format, const TDocxStoryState& story) {
  if (story.TableDepth != 1) return;
  // Runs of table cells come by the thousand: the list is built in a buffer kept for it.
  std::vector<const TXML*>& conditional = ConditionalScratch;
  // The buffer is shared by all calls, so nothing called in the loop below may come back to this
  // method.
  ConditionalFormats(conditional);
  for (auto it = conditional.rbegin(); it != conditional.rend(); ++it) ReadRunProps(format, (*it)->FindChild("w:rPr"));
}

// ---- runs

void TDocxReader::EmitRunAttrs(TDocxStoryState& story) {
  // Works in three steps: the character style fills unset slots, the paragraph's base format fills
  // those still unset, and slots that differ from what was last written become records. The run
  // format is changed in place, so callers such as ReadText see the completed values afterwards.
  TCharFormat& run = story.RunFormat;
  const int32_t charStyle = run[csCharStyle];
  const TDocxSideStyle* style =
      charStyle >= 0 && charStyle < static_cast<int32_t>(CharStyles.size()) ? &CharStyles[static_cast<size_t>(charStyle)] : nullptr;
  if (style != nullptr) {
    const bool hyperlinkInToc = style->Name == "Hyperlink" && InsideTocField();
    for (int slot = 0; slot < kCharSlotCount; ++slot) {
      // Direct formatting wins, as only unset slots are filled. On/off slots are brought down to 0
      // or 1, and the Hyperlink style gives no underline or colour inside a table of contents.
      if (!IsDefined(run[slot]) && slot != csCharStyle && IsDefined(style->Char[slot]) &&
          !(hyperlinkInToc && (slot == csUnderline || slot == csColor)))
        run[slot] = IsToggleSlot(slot) ? (style->Char[slot] != 0 ? 1 : 0) : style->Char[slot];
    }
  }
  // The character style is the reader's own list, not the document's: it is applied above as
  // direct formatting and stored only for the note-reference styles, whose runs the load's
  // note fix-up turns into note marks and labels.
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot) {
    int32_t& value = run[slot];
    if (!IsDefined(value)) value = story.ParagraphBaseFormat[slot];
    if (slot == csCharStyle) {
      const bool noteStyle = IsDefined(value) && (value == State.NoteReferenceStyles[0] || value == State.NoteReferenceStyles[1]);
      // A style other than the two for note references counts as -1, and so does an unset emitted
      // value. With note style 5, a note run writes 5, the plain run after it writes -1, and a
      // further plain run writes nothing.
      const int32_t stored = noteStyle ? value : -1;
      const int32_t emitted = IsDefined(story.EmittedFormat[slot]) ? story.EmittedFormat[slot] : -1;
      if (stored != emitted) {
        Builder.Par().AppendRecord(static_cast<uint8_t>(slot), stored);
        story.EmittedFormat[slot] = stored;
      }
      continue;
    }
    // With bold off in force, three runs with bold 1, 1, 0 write two records: one for the first
    // run and one for the third.
    if (!IsDefined(value) || value == story.EmittedFormat[slot]) continue;
    Builder.Par().AppendRecord(static_cast<uint8_t>(slot), value);
    story.EmittedFormat[slot] = value;
  }
}

void TDocxReader::ReadRun(const TXML& element, TDocxStoryState& story) {
  // A run without properties of its own has to drop what the previous run set, so the base format
  // is emitted before any child is read.
  story.RunFormat = story.ParagraphBaseFormat;
  ApplyConditionalRunProps(story.RunFormat, story);
  EmitRunAttrs(story);
  for (const auto& child : element.Children()) {
    const TXML& item = *child;
    switch (ElementOf(item)) {
      case deRPr:
        // The format is cleared, not kept from the start of the run: with the base format's slots
        // still set, the character style would find nothing unset to fill.
        ClearCharFormat(story.RunFormat);
        ApplyConditionalRunProps(story.RunFormat, story);
        ReadRunProps(story.RunFormat, item);
        EmitRunAttrs(story);
        break;
      case deT: ReadText(item.Text, story); break;
      case deTab: case dePtab: AppendSpecial(ccTab); break;
      case deBr: {
        const int value = DocxValueIndex(WAttr(item, "type"));
        uint8_t kind = value == dvColumn ? ccColumnBreak : value == dvPage ? ccPageBreak : ccLineBreak;
        // Column and page breaks are kept only in the main text outside tables; elsewhere they
        // become line breaks, as does a break of any other type.
        if (!MainPartCurrent() || InStory || State.Options.SecondaryStory || story.TableDepth > 0) kind = ccLineBreak;
        AppendSpecial(kind);
        break;
      }
      case deNoBreakHyphen: AppendSpecial(ccNonBreakingHyphen); break;
      case deSoftHyphen: AppendSpecial(ccOptionalHyphen); break;
      case deFootnoteRef: case deEndnoteRef: AppendSpecial(ccNoteRef); break;
      case deFootnoteReference: ReadNoteReference(item, 1); break;
      case deEndnoteReference: ReadNoteReference(item, 2); break;
      case deSym: ReadSymbol(item, story); break;
      case deFldChar: ReadFieldChar(item, story); break;
      case deInstrText:
        // An instruction may be split over several runs, so the pieces are joined. The instruction
        // slots count from 0 and the depths from 1, hence the - 1; InInstruction is true only at a
        // depth of at least 1.
        if (story.IgnoredFieldDepth == 0 && InInstruction(story)) FieldInstr[story.FieldDepth - 1] += AnsiText(item.Text);
        break;
      case dePgNum: {
        TField* field = Builder.OpenField(rtField);
        field->Kind = fkPage;
        field->Text = "PAGE";
        // The digit only stands in as the field's result, so that the field is not empty.
        Builder.AppendText("1");
        Builder.CloseField(*field, false);
        break;
      }
      case deDrawing: ReadDrawing(item); break;
      case dePict: case deObject:
        // A text box drawn in VML (headers of older files hold their page furniture in one) is
        // read in place as the text boxes of drawings are.
        if (const TXML& content = VmlTextBoxContent(item); ElementOf(item) == dePict && !content.IsNull()) {
          ReadTextBox(content, story);
          break;
        }
        if (TDocPicture* picture = ReadVmlPicture(item)) AppendPicture(*picture);
        break;
      default: {
        if (item.Name == "mc:AlternateContent") {
          const TXML& content = VmlTextBoxContent(item.FindChild("mc:Fallback").FindChild("w:pict"));
          if (!content.IsNull()) {
            ReadTextBox(content, story);
            break;
          }
        }
        ReadBodyElement(item, story);
        break;
      }
    }
  }
}

void TDocxReader::ReadText(const TXmlText& stored, TDocxStoryState& story) {
  if (stored.empty()) return;
  const int32_t font = story.RunFormat[csFont];
  const std::string_view plain = stored.Bytes();
  if (std::all_of(plain.begin(), plain.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80;
      })) {
    // Printable ASCII, most text, is one run of the Western page, byte for byte.
    if (IsDefined(font)) {
      // The variant is set only for this text. The run's own font is put back below, so that the
      // next piece starts from it and not from a variant.
      story.RunFormat[csFont] = State.FontVariantOf(font, CodePageToCharset(1252));
      EmitRunAttrs(story);
    }
    Builder.Par().AppendText(plain);
    story.RunFormat[csFont] = font;
    EndPendingMark();
    return;
  }
  const WideString text = stored.Wide();
  std::string& bytes = TextBytes;
  std::vector<int>& runEnds = TextRunEnds;
  std::vector<int>& codePages = TextCodePages;
  // The conversion gives one byte for each UTF-16 unit, so the same index serves for the bytes and
  // the text. The loops below rely on that.
  bytes.resize(text.size());
  {
    // The flag is needed only during the conversion, and the inner block ends its life right after
    // it.
    TSpecialCharsApart apart;
    WideToAnsiRuns(text.data(), bytes.data(), static_cast<int>(text.size()), runEnds, codePages);
  }
  int start = 0;
  for (size_t run = 0; run < runEnds.size(); ++run) {
    // The clamp keeps each run from ending before its start or beyond the text.
    const int end = std::clamp(runEnds[run], start, static_cast<int>(text.size()));
    // A run without a code page goes character by character: kind 255 becomes a wide character
    // record, a known special kind its own record, and other kinds are dropped.
    if (codePages[run] == kUndefined) {
      for (int i = start; i < end; ++i) {
        const uint8_t kind = CharToSpecialCode(text[static_cast<size_t>(i)]);
        if (kind == 255) Builder.Par().AppendRecord(rcWideChar, text[static_cast<size_t>(i)]);
        else if (IsSpecialCharKind(kind)) AppendSpecial(kind);
      }
    } else {
      if (IsDefined(font)) {
        story.RunFormat[csFont] = State.FontVariantOf(font, CodePageToCharset(codePages[run]));
        EmitRunAttrs(story);
      }
      // Control characters are no text: a tab is a tab character, the others are dropped.
      int from = start;
      // The loop goes one step past the last character to flush the final piece. For "ab", tab,
      // "cd" it appends "ab" at 2, writes the tab, starts again at 3 and appends "cd" at 5.
      for (int i = start; i <= end; ++i) {
        if (i < end && static_cast<uint8_t>(bytes[static_cast<size_t>(i)]) >= 32) continue;
        if (i > from) Builder.Par().AppendText(std::string_view(bytes).substr(static_cast<size_t>(from), static_cast<size_t>(i - from)));
        if (i < end && text[static_cast<size_t>(i)] == u'\t') AppendSpecial(ccTab);
        from = i + 1;
      }
    }
    start = end;
  }
  story.RunFormat[csFont] = font;
  EndPendingMark();
}

void TDocxReader::EndPendingMark() {
  // Text and symbols both call this after their content, so the first of them closes the waiting
  // field around itself and later calls find nothing to do.
  if (PendingMarkField == nullptr) return;
  Builder.CloseField(*PendingMarkField, false);
  PendingMarkField = nullptr;
}

void TDocxReader::ReadSymbol(const TXML& element, TDocxStoryState& story) {
  const AnsiString font = WAttr(element, "font");
  // The font is written directly, without noting it in EmittedFormat. The font recorded there is
  // therefore written again after the symbol, which makes the record true for the text that
  // follows.
  if (!font.empty() && FontManager != nullptr)
    Builder.Par().AppendRecord(csFont, FontIndexOf(font));
  const int32_t code = HexToInt(WAttr(element, "char"));
  // The code is cut to 16 bits. Without a usable one no character is written, but the font change
  // and its return still are.
  if (code != kUndefined) Builder.Par().AppendRecord(rcWideChar, code & 0xFFFF);
  if (!font.empty() && FontManager != nullptr && IsDefined(story.EmittedFormat[csFont]))
    Builder.Par().AppendRecord(csFont, story.EmittedFormat[csFont]);
  EndPendingMark();
}

// ---- fields

bool TDocxReader::InsideTocField() const {
  // Entries are null while a field's instruction is still being read, so a table of contents
  // counts only from its separator on.
  return std::any_of(ComplexFields.begin(), ComplexFields.end(),
                     [](const TField* field) { return field != nullptr && field->Kind == fkToc; });
}

bool TDocxReader::InInstruction(const TDocxStoryState& story) const {
  // An outer field still in its instruction counts too, even when the innermost one has already
  // reached its result.
  for (int32_t depth = 1; depth <= story.FieldDepth; ++depth)
    if (InInstr[depth]) return true;
  return false;
}

void TDocxReader::EndField(TField& field, bool parStartCounts, TDocxStoryState& story) {
  const int32_t start = FindObjectRecord(Builder.Par(), rcRangeStart, field.Handle);
  // Equal counts mean that no character came after the field's start. A start not found in this
  // paragraph lies in an earlier one, and such a field is not treated as empty.
  if (start >= 0 && Builder.Par().CharIndexAtOffset(start) == Builder.Par().CharCount()) {
    // A field without a result shows a space, in the variant of the font in force that any ASCII
    // text of the package gets (so that the space reads back the same from our own package).
    const int32_t font = story.EmittedFormat[csFont];
    if (IsDefined(font)) {
      const int32_t variant = State.FontVariantOf(font, CodePageToCharset(1252));
      if (variant != font) {
        Builder.Par().AppendRecord(csFont, variant);
        // The record was written past EmitRunAttrs, so it is noted here; the next run then sees
        // the change and switches the font back where needed.
        story.EmittedFormat[csFont] = variant;
      }
    }
    Builder.AppendText(" ");
  }
  Builder.CloseField(field, parStartCounts);
}

void TDocxReader::ReadFieldChar(const TXML& element, TDocxStoryState& story) {
  const int type = DocxValueIndex(WAttr(element, "fldCharType"));
  if (type == dvBegin) {
    // Fields nested deeper than the instruction slots are read as their result text.
    if (story.FieldDepth >= kDocxMaxFieldDepth) {
      // The count lets the separator and end of an ignored field be passed over, so that they are
      // not taken for those of the field around it.
      ++story.IgnoredFieldDepth;
      return;
    }
    // A null placeholder holds the field's place until its instruction is complete, so that each
    // end mark pops its own entry.
    ComplexFields.push_back(nullptr);
    FieldInstr[story.FieldDepth].clear();
    ++story.FieldDepth;
    InInstr[story.FieldDepth] = true;
  } else if (type == dvSeparate) {
    if (story.IgnoredFieldDepth > 0 || story.FieldDepth == 0) return;
    InInstr[story.FieldDepth] = false;
    // A field is opened only when no field around it is still reading its instruction. One nested
    // in another's instruction keeps its null entry and gets no field of its own.
    if (!InInstruction(story) && !ComplexFields.empty() && ComplexFields.back() == nullptr)
      ComplexFields.back() = Builder.OpenFieldFromInstruction(FieldInstr[story.FieldDepth - 1], 255);
  } else if (type == dvEnd) {
    if (story.IgnoredFieldDepth > 0) {
      --story.IgnoredFieldDepth;
      return;
    }
    if (story.FieldDepth == 0) return;
    InInstr[story.FieldDepth] = false;
    TField* field = ComplexFields.empty() ? nullptr : ComplexFields.back();
    if (!ComplexFields.empty()) ComplexFields.pop_back();
    // Its own instruction flag is already off, so the test looks at the outer fields only. A field
    // that never had a separator is still null here and is just popped. The depth goes down last,
    // because the test needs it.
    if (field != nullptr && !InInstruction(story)) EndField(*field, false, story);
    --story.FieldDepth;
  }
}

void TDocxReader::ReadSimpleField(const TXML& element, TDocxStoryState& story) {
  TField* field = Builder.OpenFieldFromInstruction(AnsiAttr(element, "w:instr"), 255);
  ReadChildren(element, story);
  // When the instruction yields no field, the children have still been read and stay as plain
  // text.
  if (field != nullptr) EndField(*field, false, story);
}

void TDocxReader::ReadHyperlink(const TXML& element, TDocxStoryState& story) {
  std::string target;
  bool external = false;
  WideString id;
  element.GetAttr("r:id", id);
  // A link without a resolvable relationship keeps an empty target, so one that only names an
  // anchor still becomes a field.
  if (!RelationshipTarget(id, target, external)) target.clear();
  AnsiString ansiTarget;
  {
    WideString wide;
    Utf8ToWide(target, wide);
    ansiTarget = AnsiText(wide);
  }
  TField* field = Builder.OpenField(rtField);
  field->Kind = fkHyperlink;
  field->Text = BuildHyperlinkInstruction(ansiTarget, WAttr(element, "anchor"), WAttr(element, "tooltip"));
  ReadChildren(element, story);
  // Ending it this way gives a link without content a space to show.
  EndField(*field, false, story);
}

// ---- bookmarks

void TDocxReader::ReadBookmarkStart(const TXML& element) {
  if (InStory) return;
  const AnsiString name = WAttr(element, "name");
  // The first bookmark of a name wins. Both the document's bookmarks and those still open are
  // searched, and a later one of the same name is ignored along with its end.
  if (name.empty() || Doc.FindBookmark(name) != nullptr) return;
  for (const auto& open : OpenBookmarks)
    if (open.first->Text == name) return;
  TField* bookmark = Builder.OpenField(rtBookmark);
  bookmark->Text = name;
  // The end element is matched by id, so the id is kept beside the bookmark until then.
  OpenBookmarks.emplace_back(bookmark, WInt(element, "id", 0));
}

void TDocxReader::ReadBookmarkEnd(const TXML& element) {
  if (InStory || !HasWAttr(element, "id")) return;
  const int32_t id = WInt(element, "id", 0);
  // Bookmarks may overlap, so the end looks for its id anywhere in the list, latest first, and not
  // just at the last entry. An id that is not found belongs to a bookmark that was passed over, or
  // to none, and does nothing.
  for (auto it = OpenBookmarks.rbegin(); it != OpenBookmarks.rend(); ++it) {
    if (it->second != id) continue;
    TField* bookmark = it->first;
    // Erasing needs a forward iterator, and base() of the next reverse position points at the
    // element found here. The bookmark is copied out first because erasing invalidates the
    // iterator.
    OpenBookmarks.erase(std::next(it).base());
    Builder.CloseField(*bookmark, true);
    return;
  }
}
