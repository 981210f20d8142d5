// The OpenDocument body: paragraphs with their style and list, character runs written only where
// the format changes, text in code-page runs, spaces, tabs, line breaks, frames and text boxes,
// and tables read as plain paragraphs.
#include <algorithm>
#include <array>
#include <string_view>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/LoadState.h"
#include "formats/odt/OdtReader.h"

namespace {

// How the body walk handles an element.
enum class TElementKind : uint8_t {
  // Skip elements are still offered to ReadFieldElement before their content is dropped. Special
  // elements are offered first and walked only when it declines them. ReadInPlace walks the
  // children as if the element itself were not there.
  Skip, Text, Paragraph, Span, Spaces, Tab, LineBreak, Frame, Table, List, ListItem, ListHeader, Section, Special,
  ReadInPlace,
};

// One row of the lookup table. Name views a string literal, so a row owns nothing and stays valid
// for the whole run.
struct TElementName {
  std::string_view Name;
  TElementKind Kind;
};

// Sorted by name (byte-wise) for a search by halving. Fields show their stored result and indexes
// their stored body (the index's source and templates are skipped), so variable and expression
// fields and every kind of index read in place like the table of contents.
constexpr std::array kElements = std::to_array<TElementName>({
    {"content:qrw", TElementKind::Text},
    {"dc:creator", TElementKind::Special},
    {"dc:date", TElementKind::Special},
    {"dc:description", TElementKind::Special},
    {"dc:subject", TElementKind::Special},
    {"dc:title", TElementKind::Special},
    {"draw:a", TElementKind::Special},
    {"draw:frame", TElementKind::Frame},
    {"draw:g", TElementKind::ReadInPlace},
    {"meta:creation-date", TElementKind::Special},
    {"meta:initial-creator", TElementKind::Special},
    {"meta:keyword", TElementKind::Special},
    {"meta:print-date", TElementKind::Special},
    {"table:table", TElementKind::Table},
    {"table:table-cell", TElementKind::Table},
    {"table:table-column", TElementKind::Table},
    {"table:table-header-rows", TElementKind::Table},
    {"table:table-row", TElementKind::Table},
    {"text:a", TElementKind::Special},
    {"text:alphabetical-index", TElementKind::ReadInPlace},
    {"text:author-initials", TElementKind::ReadInPlace},
    {"text:author-name", TElementKind::ReadInPlace},
    {"text:bibliography", TElementKind::ReadInPlace},
    {"text:bibliography-mark", TElementKind::ReadInPlace},
    {"text:bookmark", TElementKind::Special},
    {"text:bookmark-end", TElementKind::Special},
    {"text:bookmark-ref", TElementKind::ReadInPlace},
    {"text:bookmark-start", TElementKind::Special},
    {"text:conditional-text", TElementKind::ReadInPlace},
    {"text:drop-down", TElementKind::ReadInPlace},
    {"text:editing-cycles", TElementKind::ReadInPlace},
    {"text:editing-duration", TElementKind::ReadInPlace},
    {"text:expression", TElementKind::ReadInPlace},
    {"text:h", TElementKind::Paragraph},
    {"text:illustration-index", TElementKind::ReadInPlace},
    {"text:image-count", TElementKind::ReadInPlace},
    {"text:index-body", TElementKind::ReadInPlace},
    {"text:index-title", TElementKind::ReadInPlace},
    {"text:line-break", TElementKind::LineBreak},
    {"text:list", TElementKind::List},
    {"text:list-header", TElementKind::ListHeader},
    {"text:list-item", TElementKind::ListItem},
    {"text:note-ref", TElementKind::ReadInPlace},
    {"text:numbered-paragraph", TElementKind::ReadInPlace},
    {"text:object-count", TElementKind::ReadInPlace},
    {"text:object-index", TElementKind::ReadInPlace},
    {"text:p", TElementKind::Paragraph},
    {"text:page-continuation", TElementKind::ReadInPlace},
    {"text:paragraph-count", TElementKind::ReadInPlace},
    {"text:printed-by", TElementKind::ReadInPlace},
    {"text:reference-ref", TElementKind::ReadInPlace},
    {"text:s", TElementKind::Spaces},
    {"text:section", TElementKind::Section},
    {"text:sender-city", TElementKind::ReadInPlace},
    {"text:sender-company", TElementKind::ReadInPlace},
    {"text:sender-country", TElementKind::ReadInPlace},
    {"text:sender-email", TElementKind::ReadInPlace},
    {"text:sender-fax", TElementKind::ReadInPlace},
    {"text:sender-firstname", TElementKind::ReadInPlace},
    {"text:sender-initials", TElementKind::ReadInPlace},
    {"text:sender-lastname", TElementKind::ReadInPlace},
    {"text:sender-phone-private", TElementKind::ReadInPlace},
    {"text:sender-phone-work", TElementKind::ReadInPlace},
    {"text:sender-position", TElementKind::ReadInPlace},
    {"text:sender-postal-code", TElementKind::ReadInPlace},
    {"text:sender-state-or-province", TElementKind::ReadInPlace},
    {"text:sender-street", TElementKind::ReadInPlace},
    {"text:sender-title", TElementKind::ReadInPlace},
    {"text:sequence", TElementKind::ReadInPlace},
    {"text:sequence-ref", TElementKind::ReadInPlace},
    {"text:span", TElementKind::Span},
    {"text:tab", TElementKind::Tab},
    {"text:table-count", TElementKind::ReadInPlace},
    {"text:table-index", TElementKind::ReadInPlace},
    {"text:template-name", TElementKind::ReadInPlace},
    {"text:text-input", TElementKind::ReadInPlace},
    {"text:user-defined", TElementKind::ReadInPlace},
    {"text:user-field-get", TElementKind::ReadInPlace},
    {"text:user-field-input", TElementKind::ReadInPlace},
    {"text:user-index", TElementKind::ReadInPlace},
    {"text:variable-get", TElementKind::ReadInPlace},
    {"text:variable-input", TElementKind::ReadInPlace},
    {"text:variable-set", TElementKind::ReadInPlace},
});

// KindOf halves the table and would miss names in an unsorted one, so a row added out of place
// stops the build.
static_assert(std::is_sorted(kElements.begin(), kElements.end(),
                             [](const TElementName& a, const TElementName& b) { return a.Name < b.Name; }));

// The search yields the first name not below the key, which need not be the key, hence the
// comparison afterwards. For "text:soft-page-break" it lands on "text:span", the names differ, and
// the result is Skip.
TElementKind KindOf(std::string_view name) {
  const auto found = std::lower_bound(kElements.begin(), kElements.end(), name,
                                      [](const TElementName& entry, std::string_view key) { return entry.Name < key; });
  return found != kElements.end() && found->Name == name ? found->Kind : TElementKind::Skip;
}

// The walk goes no deeper than the XML reader builds; this guards the stack all the same.
constexpr int32_t kMaxWalkDepth = 1200;

// Toggles reduced to 0 or 1 when taken from a character style.
bool IsToggleSlot(int slot) {
  return slot == csBold || slot == csItalic || slot == csStrike || slot == csDoubleStrike || slot == csSmallCaps ||
         slot == csAllCaps || slot == csShadow || slot == csOutline || slot == csEmboss || slot == csEngrave;
}

}  // namespace

// The centre of the walk: each child goes to a handler in document order, and most handlers call
// back here for their own children. Text reaches the document from "content:qrw" children, not
// from the element passed in.
void OdtReader::ReadElements(const TXML& element) {
  ++WalkerDepth;
  // Past the limit the element's children are dropped. The counter is put back first, so siblings
  // further up are still read at their true depth.
  if (WalkerDepth > kMaxWalkDepth && WalkerDepth > 0) {
    --WalkerDepth;
    return;
  }
  // Only the outermost call drives the progress bar, counting its direct children. Nested calls
  // have a depth of 2 or more and leave it alone.
  const bool progress = WalkerDepth == 1 && State.ProgressShown && element.Count() > 0;
  if (progress) State.Ui.StartProgress(element.Count(), State.StatusText);
  int32_t index = 0;
  for (const auto& childPointer : element.Children()) {
    const TXML& child = *childPointer;
    switch (KindOf(child.Name)) {
      case TElementKind::Text: InsertText(child.Text); break;
      case TElementKind::Paragraph: ReadParagraph(child); break;
      case TElementKind::Span: ReadSpan(child); break;
      case TElementKind::Spaces: {
        int32_t count = 1;
        // Without text:c the element is one space. "3" gives three, zero or a negative number
        // gives none, and larger counts stop at 65535.
        if (child.HasAttr("text:c")) count = std::clamp(ParseInt(child.Attr("text:c"), 0), 0, 65535);
        if (count > 0) InsertText(WideString(static_cast<size_t>(count), u' '));
        break;
      }
      case TElementKind::Tab: AppendSpecial(ccTab); break;
      case TElementKind::LineBreak: ReadLineBreak(); break;
      case TElementKind::Frame: ReadFrame(child); break;
      case TElementKind::Table:
        // Columns, rows and cells share this kind, so the rule is applied to them as well as to
        // the table. Walking the children then turns the cells' paragraphs into ordinary ones.
        TablePageBreakRule(child);
        ReadElements(child);
        break;
      case TElementKind::List: ReadList(child); break;
      case TElementKind::ListItem: ReadListItem(child, false); break;
      case TElementKind::ListHeader: ReadListItem(child, true); break;
      case TElementKind::Section: ReadTextSection(child); break;
      case TElementKind::Special:
        // ReadFieldElement returns true once it has dealt with the element, and then the children
        // must not be walked again or their text would appear twice.
        if (!ReadFieldElement(child)) ReadElements(child);
        break;
      case TElementKind::ReadInPlace: ReadElements(child); break;
      // This is how page numbers, dates, tables of contents and notes are reached, as their names
      // are not in kElements. The result is ignored, so an element unknown there too leaves no
      // text.
      case TElementKind::Skip: ReadFieldElement(child); break;
    }
    ++index;
    if (progress) State.Ui.SetProgress(index);
  }
  if (progress) State.Ui.EndProgress(true);
  --WalkerDepth;
}

// Formats are settled first, then written as records, then the content is read, then the paragraph
// is closed. The open paragraph made by the previous NewParagraph is the one being filled.
void OdtReader::ReadParagraph(const TXML& element) {
  // A paragraph met inside another, as in a text box, cannot be written in the middle of it, so it
  // waits for ReadDeferred. Only its address is kept: the XML tree has to outlive the queue.
  if (InParagraph) {
    Deferred.push_back(&element);
    NumberedItem = false;
    return;
  }
  TParFormat format;
  ClearParaFormat(format);
  CurrentPar().Format = format;
  const bool heading = element.Name == "text:h";
  // Outline levels are 0 to 8 for headings and 9 for body text. The attribute counts from 1, so
  // "3" becomes 2, "0" is held at 0 and "12" at 9. A heading without the attribute is at the top
  // level.
  int32_t outline = heading ? 0 : 9;
  if (element.HasAttr("text:outline-level"))
    outline = std::clamp(ParseInt(element.Attr("text:outline-level"), 10) - 1, 0, 9);
  WideString name = element.Attr("text:style-name");
  // A heading that names no style gets the one for its level: outline 2 looks for "Heading 3".
  if (name.empty() && heading && outline < 9) name = u"Heading " + WideString(1, static_cast<char16_t>(u'1' + outline));

  TStyleList& documentStyles = Doc.Styles();
  const TStyle* style = nullptr;
  // Document styles win over automatic ones of the same name. An unknown name falls back on the
  // first document style, and State's defaults serve only a document with no styles.
  if (const int32_t index = FindStyle(documentStyles, false, name); index >= 0) style = documentStyles[index];
  else if (const int32_t automatic = FindStyle(AutoParStyles, true, name); automatic >= 0) style = AutoParStyles[automatic];
  else if (documentStyles.Count() > 0) style = documentStyles[0];
  if (style != nullptr) {
    format = style->ResolvedParFormat;
    ParChar = style->ResolvedCharFormat;
  } else {
    format = State.DefaultPar;
    ParChar = State.DefaultChar;
  }
  // EmitRunFormat falls back on ParChar for whatever a span leaves open, so gaps in the style are
  // filled here before any run is written.
  FillUndefinedParSlots(format, DefaultParFormat);
  FillUndefinedCharSlots(ParChar, DefaultCharAttrs);
  // Set after the style was copied, so the element's own level replaces the style's. A text:p
  // without the attribute becomes body text even if its style has a heading level.
  format[psOutlineLevel] = outline;
  if (format[psList] == kUndefined) format[psList] = 0;
  // A heading numbered by the outline takes the level it names over its style's.
  if (heading && outline < 9 && OutlineList != nullptr && format[psList] == static_cast<int32_t>(OutlineList->Handle))
    format[psListLevel] = outline;
  // BindParagraphToList needs a reference even when no style was found. Being static, this empty
  // style is built once.
  static const TStyle kNoStyle(nullptr);
  BindParagraphToList(format, style != nullptr ? *style : kNoStyle);
  // Binding changed only the local copy, so the format is stored again. The first-indent test
  // further down reads the stored one.
  CurrentPar().Format = format;

  // Records in a paragraph count from the defaults, not from where the last paragraph ended. With
  // a default size of 24 and a paragraph size of 28, the call below writes one csSize record;
  // slots equal to the default write nothing.
  LastWritten = DefaultCharAttrs;
  SpanChar = ParChar;
  EmitRunFormat();

  // ReadNote leaves a note's label here. It goes after the format records just written and before
  // the text, and is cleared so that only the first paragraph of the note gets it.
  if (PendingContent.Size() > 0) {
    CurrentPar().InsertStream(CurrentPar().Stream.Size(), PendingContent.Data(), PendingContent.Size());
    if (CurrentPar().Format[psFirstIndent] != 0) AppendSpecial(ccTab);
    PendingContent.Clear();
  }
  if (style != nullptr) StartSectionForParagraph(*style);

  // While this is set, nested paragraphs and lists are queued instead of written. It must be off
  // again before ReadDeferred, which otherwise returns at once.
  InParagraph = true;
  ReadElements(element);
  InParagraph = false;

  // The mark ends this paragraph and NewParagraph opens the next, so queued text-box paragraphs
  // land after their host and an empty paragraph is left open at the end.
  AppendSpecial(ccParMark);
  NewParagraph();
  ReadDeferred();
}

// Writes the paragraphs and lists queued while a paragraph was open. ReadParagraph calls this at
// its end too, so WorkingDeferred turns those inner calls away and the loop here picks up what
// they would have handled.
void OdtReader::ReadDeferred() {
  if (Deferred.empty() || WorkingDeferred || InParagraph) return;
  WorkingDeferred = true;
  TAutoList* list = CurrentList;
  std::vector<const TXML*> work;
  // Swapping empties Deferred, so whatever appears in it during the loop is new. The loop goes by
  // index because work grows as it runs, which would invalidate iterators.
  work.swap(Deferred);
  for (size_t i = 0; i < work.size(); ++i) {
    const TXML& element = *work[i];
    if (element.Name == "text:list") ReadList(element);
    else ReadParagraph(element);
    // Text boxes inside the deferred paragraphs follow them in turn.
    for (const TXML* more : Deferred) work.push_back(more);
    Deferred.clear();
    // A ceiling on the work: once the list has grown past 100000 entries, the remaining ones are
    // not read.
    if (work.size() > 100000) break;
  }
  CurrentList = list;
  WorkingDeferred = false;
}

// Automatic styles are looked up before common ones. With no style found, the content is read in
// the format already in force.
void OdtReader::ReadSpan(const TXML& element) {
  const WideString name = element.Attr("text:style-name");
  const TStyle* style = nullptr;
  if (const int32_t automatic = FindStyle(AutoTextStyles, true, name); automatic >= 0) style = AutoTextStyles[automatic];
  else if (const int32_t common = FindStyle(CommonTextStyles, false, name); common >= 0) style = CommonTextStyles[common];
  if (style == nullptr) {
    ReadElements(element);
    return;
  }
  // Spans nest, so both formats are kept and put back, and the second EmitRunFormat writes the way
  // back. A bold span in plain text gives a csBold record before its text and another after it.
  const TCharFormat savedParagraph = ParChar;
  const TCharFormat savedSpan = SpanChar;
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (style->CharFormat[slot] != kUndefined) SpanChar[slot] = style->CharFormat[slot];
  // A relative size is taken of the size in force.
  if (SpanChar[csSize] < 0) SpanChar[csSize] = MulDiv(-SpanChar[csSize], savedSpan[csSize], 100);
  EmitRunFormat();
  ReadElements(element);
  ParChar = savedParagraph;
  SpanChar = savedSpan;
  EmitRunFormat();
}

// Writes a record for each slot whose wanted value differs from LastWritten. The value comes from
// the span, else from its character style, else from the paragraph. Slot numbers double as record
// codes.
void OdtReader::EmitRunFormat() {
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot) {
    int32_t value = SpanChar[slot];
    // The style index is checked against the list before use. A value found this way is not stored
    // in SpanChar, unlike the paragraph's value below, so it is looked up afresh next time.
    if (value == kUndefined && SpanChar[csCharStyle] != kUndefined && SpanChar[csCharStyle] >= 0 &&
        slot != csCharStyle && SpanChar[csCharStyle] < CommonTextStyles.Count()) {
      value = CommonTextStyles[SpanChar[csCharStyle]]->CharFormat[slot];
      if (value != kUndefined && IsToggleSlot(slot)) value = value != 0 ? 1 : 0;
    }
    if (value == kUndefined) {
      value = ParChar[slot];
      SpanChar[slot] = value;
    }
    if (value != LastWritten[slot]) {
      AppendRecord(static_cast<uint8_t>(slot), value);
      LastWritten[slot] = value;
    }
  }
}

// Text is split into runs that share a code page and written as bytes. Characters that fit no code
// page go out one by one as special codes or wide-character records.
void OdtReader::InsertText(const WideString& text) {
  if (text.empty()) return;
  // The length is capped at 16777216 units. The buffer has one byte for each UTF-16 unit, so the
  // same index serves text and bytes in the loops below.
  const int len = static_cast<int>(std::min<size_t>(text.size(), 1u << 24));
  std::string bytes(static_cast<size_t>(len), '\0');
  std::vector<int> runEnds;
  std::vector<int> codePages;
  WideToAnsiRuns(text.data(), bytes.data(), len, runEnds, codePages);
  const int32_t font = SpanChar[csFont];
  int start = 0;
  for (size_t run = 0; run < runEnds.size(); ++run) {
    const int end = std::min(runEnds[run], len);
    if (codePages[run] == kUndefined) {
      for (int i = start; i < end; ++i) {
        // 255 means that the character has no special code.
        const uint8_t special = CharToSpecialCode(text[static_cast<size_t>(i)]);
        if (special != 255) AppendSpecial(special);
        else AppendRecord(rcWideChar, text[static_cast<size_t>(i)]);
      }
    } else {
      int32_t variant = font;
      // The service is optional, and a negative answer keeps the current font.
      if (State.Services.FontCharsetVariant != nullptr)
        variant = State.Services.FontCharsetVariant(font, CodePageToCharset(codePages[run]));
      if (variant < 0) variant = font;
      // LastWritten is left alone because the font is put back after the run. Without that second
      // record EmitRunFormat would compare against a font no longer in force.
      if (variant != font) AppendRecord(csFont, variant);
      // Plain bytes between the soft hyphens, which become optional hyphens.
      int from = start;
      // The loop runs one step past the last byte to flush the final piece. Bytes below 32 split
      // the text and are dropped: "ab", 0xAD, "cd" gives "ab", an optional hyphen and "cd".
      for (int i = start; i <= end; ++i) {
        // char may be signed, so the byte is cast before it is compared with 0xAD.
        const bool softHyphen = i < end && static_cast<uint8_t>(bytes[static_cast<size_t>(i)]) == 0xAD;
        if (i < end && !softHyphen && static_cast<uint8_t>(bytes[static_cast<size_t>(i)]) >= 32) continue;
        AppendBytes(std::string_view(bytes).substr(static_cast<size_t>(from), static_cast<size_t>(i - from)));
        if (softHyphen) AppendSpecial(ccOptionalHyphen);
        from = i + 1;
      }
      if (variant != font) AppendRecord(csFont, font);
    }
    start = end;
  }
}

// A justified paragraph with psTabs at -1 gets a tab before the break unless it already holds one,
// so a second break in the same paragraph adds no further tab.
void OdtReader::ReadLineBreak() {
  if (CurrentPar().Format[psAlignment] == paJustify && CurrentPar().Format[psTabs] == -1) {
    bool hasTab = false;
    for (int32_t i = 0; i < CurrentPar().CharCount(); ++i) hasTab = hasTab || CurrentPar().CharCodes().Data()[i] == ccTab;
    if (!hasTab) AppendSpecial(ccTab);
  }
  AppendSpecial(ccLineBreak);
}

// A picture needs both frame sizes and a link, and one that fails to load writes nothing.
void OdtReader::ReadFrame(const TXML& element) {
  const TXML& image = element.FindChild("draw:image");
  if (element.HasAttr("svg:width") && element.HasAttr("svg:height") && image.HasAttr("xlink:href")) {
    if (TDocPicture* picture = LoadPicture(image.Attr("xlink:href"))) {
      const int32_t width = LengthToTwips(element.Attr("svg:width"));
      const int32_t height = LengthToTwips(element.Attr("svg:height"));
      // Scales are percentages of the picture's own size: a frame 1440 twips wide around a picture
      // of 2880 gives 50. The check avoids dividing by zero, and the result is kept within 1 to
      // 1000.
      if (picture->Width > 0) picture->HScale = std::clamp(MulDiv(width, 100, picture->Width), 1, 1000);
      if (picture->Height > 0) picture->VScale = std::clamp(MulDiv(height, 100, picture->Height), 1, 1000);
      AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
    }
  }
  // Inside a paragraph the box's paragraphs are queued and follow it; elsewhere they are written
  // at once.
  for (const auto& child : element.Children())
    if (child->Name == "draw:text-box") ReadElements(*child);
}
