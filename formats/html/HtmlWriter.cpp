/*
 * Writes a range of the document as an HTML page, either to a file or for the clipboard. WriteHtml
 * settles where pictures go and runs THtmlWriter, whose Write first lays out the document and then
 * finds the commonest paragraph and character formats. These become one style rule for paragraphs
 * in the head, and the body then states just the differences from it. WriteContent walks a
 * paragraph's stream, keeps the attributes in force and collects escaped text, which FlushRun puts
 * out inside its markup. Whatever is put out directly must therefore follow a FlushRun, or it
 * would overtake text still waiting.
 */
#include "formats/html/HtmlWriter.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <system_error>

#include "core/CodePages.h"
#include "core/DataLocations.h"
#include "core/Drawing.h"
#include "core/GlobalObjects.h"
#include "core/FontManager.h"
#include "core/MeasureUnits.h"
#include "core/Url.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/ParLines.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"
#include "formats/html/HtmlText.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAlignNames[4] = {"left", "center", "right", "justify"};

// A frequency list that keeps its best record: the best moves only to a record whose count
// rises strictly above the best's, so of equal counts the first to get there stays.
template <typename TRecord>
class TFrequencyList {
public:
  // With A at 5, adding B by 3 and then by 2 leaves A the best, as 5 is not above 5; one more B
  // makes 6 and B takes over. When the best itself is added again, its count must be refreshed
  // too, or later comparisons would use a stale one.
  void Add(const TRecord& record, int64_t count) {
    if (count <= 0) return;
    const int64_t total = FCounts[record] += count;
    if (!FHasBest || record == FBest || total > FBestCount) {
      FBest = record;
      FBestCount = total;
      FHasBest = true;
    }
  }
  bool HasBest() const { return FHasBest; }
  const TRecord& Best() const { return FBest; }

private:
  // Orders records slot by slot, so two formats share a count only when all their slots are equal.
  struct TLess {
    bool operator()(const TRecord& a, const TRecord& b) const {
      return std::lexicographical_compare(std::begin(a.Slots), std::end(a.Slots), std::begin(b.Slots), std::end(b.Slots));
    }
  };
  std::map<TRecord, int64_t, TLess> FCounts;
  TRecord FBest{};
  int64_t FBestCount = 0;
  bool FHasBest = false;
};

// Face names go into style attributes and the style element: only characters that cannot end
// either are kept.
std::string CssFaceName(int32_t font) {
  // An empty result, for a missing font manager or an index out of range, makes the caller leave
  // out the font-family declaration.
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return {};
  std::string out;
  for (char c : FontManager->FontName(font)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' || c == ';' || c == '{' || c == '}' ||
        c == '\\' || c == ':')
      continue;
    out += c;
  }
  return HtmlAttrTextAnsi(out);
}

void AddDeclaration(std::string& list, const std::string& declaration) { list += declaration + ";"; }

// Lists end without a semicolon so that callers can join them: ChooseDefaults puts its own between
// the paragraph part and the character part.
void DropLastSemicolon(std::string& list) {
  if (!list.empty() && list.back() == ';') list.pop_back();
}
}  // namespace

// --- Style declarations ------------------------------------------------------------------

std::string HtmlParagraphCss(const TParFormat& f) {
  std::string list;
  const auto set = [&](int slot) { return f[slot] != kUndefined; };
  if (set(psFirstIndent)) AddDeclaration(list, "text-indent:" + TwipsToCssPt(f[psFirstIndent]));
  if (set(psLeftIndent)) AddDeclaration(list, "margin-left:" + TwipsToCssPt(f[psLeftIndent]));
  if (set(psLineSpacing)) {
    const int32_t value = f[psLineSpacing];
    // Three cases: a multiple counts in 240ths of a line, so 360 gives 1.5; a negative value is a
    // fixed height, so -240 gives 12 points; any other value gives a plain line height of 1,
    // without its amount. An undefined multiple slot counts as not set.
    if (f[psLineMultiple] != 0 && f[psLineMultiple] != kUndefined)
      AddDeclaration(list, "line-height:" + CssNumber(value / 240.0));
    else if (value < 0)
      AddDeclaration(list, "line-height:" + TwipsToCssPt(-value));
    else
      AddDeclaration(list, "line-height:1");
  }
  if (set(psRightIndent)) AddDeclaration(list, "margin-right:" + TwipsToCssPt(f[psRightIndent]));
  // The clamp keeps a stray value inside the four names: 7 is written as "justify".
  if (set(psAlignment)) AddDeclaration(list, std::string("text-align:") + kAlignNames[std::clamp(f[psAlignment], 0, 3)]);
  if (set(psPageBreakBefore))
    AddDeclaration(list, f[psPageBreakBefore] ? "page-break-before: always" : "page-break-before: auto");
  // Negative spacing is written as 0, since CSS would accept a negative margin and pull the
  // paragraphs over each other.
  if (set(psSpaceBefore)) AddDeclaration(list, "margin-top:" + TwipsToCssPt(std::max(f[psSpaceBefore], 0)));
  if (set(psSpaceAfter)) AddDeclaration(list, "margin-bottom:" + TwipsToCssPt(std::max(f[psSpaceAfter], 0)));
  DropLastSemicolon(list);
  return list;
}

// In rule mode the result is a bare declaration list, and close is not touched. Otherwise the
// result is the opening markup and close receives its counterpart. Attributes that are switched on
// become elements such as b and i where HTML has one, but switching one off needs a declaration,
// because no element can undo what the style rule for paragraphs sets.
std::string HtmlCharacterMarkup(const TCharFormat& given, bool ruleMode, int32_t defaultSize, std::string* close) {
  TCharFormat a = given;
  // Shadow is shown as bold. If the defaults have shadow, the style rule is bold although the bold
  // slot itself is 0; a run without shadow then arrives with bold undefined, because it equals
  // that default, and needs an explicit 0 to get back to normal weight.
  if (a[csShadow] == 1) a[csBold] = 1;
  if (a[csShadow] == 0 && a[csBold] == kUndefined) a[csBold] = 0;
  // The automatic colour is skipped further down, so embossed and engraved text gets no colour
  // declaration.
  if (a[csEmboss] == 1 || a[csEngrave] == 1) a[csColor] = static_cast<int32_t>(kAutoColor);
  const auto set = [&](int slot) { return a[slot] != kUndefined; };
  std::string list;
  if (set(csFont)) {
    const std::string face = CssFaceName(a[csFont]);
    if (!face.empty()) AddDeclaration(list, "font-family:" + face);
  }
  // Sizes are stored in half points: 21 is written as 10.5pt.
  if (set(csSize)) AddDeclaration(list, "font-size:" + CssNumber(a[csSize] / 2.0) + "pt");
  if (set(csBold) && (a[csBold] == 0 || ruleMode)) AddDeclaration(list, a[csBold] ? "font-weight:bold" : "font-weight:normal");
  if (set(csItalic) && (a[csItalic] == 0 || ruleMode))
    AddDeclaration(list, a[csItalic] ? "font-style:italic" : "font-style:normal");
  if (set(csSmallCaps)) AddDeclaration(list, a[csSmallCaps] ? "font-variant:small-caps" : "font-variant:normal");
  if (set(csAllCaps)) AddDeclaration(list, a[csAllCaps] ? "text-transform:uppercase" : "text-transform:none");
  if (set(csColor) && a[csColor] != static_cast<int32_t>(kAutoColor))
    AddDeclaration(list, "color:" + HtmlColorText(a[csColor]));
  if (set(csHighlight))
    AddDeclaration(list, a[csHighlight] == static_cast<int32_t>(kAutoColor) ? std::string("background:transparent")
                                                                             : "background:" + HtmlColorText(a[csHighlight]));
  if (set(csVertPos) && (ruleMode || a[csVertPos] == 0))
    AddDeclaration(list, std::string("vertical-align:") + (a[csVertPos] == 0 ? "baseline" : a[csVertPos] == 1 ? "super" : "sub"));
  if (set(csSpacing)) AddDeclaration(list, "letter-spacing:" + TwipsToCssPt(a[csSpacing]));
  // The amount survives only in rule mode, where a raise of 3 becomes 60 twips, or 3pt. Inline, a
  // raise other than 0 becomes a plain sup or sub element, chosen by its sign.
  if (set(csRaise)) {
    if (a[csRaise] == 0)
      AddDeclaration(list, "vertical-align:baseline");
    else if (ruleMode)
      AddDeclaration(list, "vertical-align:" + TwipsToCssPt(a[csRaise] * 20));
  }
  DropLastSemicolon(list);
  if (ruleMode) return list;

  std::string open;
  std::string closing;
  if (!list.empty()) {
    open += "<span style=\"" + list + "\">";
    closing.insert(0, "</span>");
  }
  // Each closing tag goes in front of the earlier ones, so elements close in the reverse of the
  // order in which they opened.
  const auto tag = [&](const char* name) {
    open += std::string("<") + name + ">";
    closing.insert(0, std::string("</") + name + ">");
  };
  const auto nonZero = [&](int slot) { return set(slot) && a[slot] != 0; };
  if (nonZero(csBold)) tag("b");
  if (nonZero(csItalic)) tag("i");
  if (nonZero(csStrike) || nonZero(csDoubleStrike)) tag("s");
  if (nonZero(csUnderline)) tag("u");
  if (nonZero(csVertPos)) {
    tag(a[csVertPos] == 1 ? "sup" : "sub");
    // Superscript and subscript text is set to 80 percent of its size: 24 half points give 9.6pt.
    // Callers leave the size undefined when it equals the default, which is why the default must
    // be passed in.
    const int32_t size = set(csSize) ? a[csSize] : defaultSize;
    open += "<span style=\"font-size:" + CssNumber(size * 0.8 / 2) + "pt;\">";
    closing.insert(0, "</span>");
  }
  if (nonZero(csRaise)) tag(a[csRaise] > 0 ? "sup" : "sub");
  if (close != nullptr) *close = closing;
  return open;
}

// --- The writer ----------------------------------------------------------------------------

struct THtmlWriter::TParState {
  // The attributes in force at the current place in the stream, with an automatic colour already
  // resolved.
  TCharFormat Cur{};
  // Escaped text that has not yet received the markup of Cur. It has to be flushed before Cur
  // changes, or it would take on the new look.
  std::string Pending;
  // The field whose link element is open, or null. It also keeps a second link from opening inside
  // the first, and tells an end mark whether the link is its own to close.
  const TField* OpenLink = nullptr;
  const TField* SymbolField = nullptr;
  std::string SymbolFace;
  // Set when a table of contents field starts and held to the end of the paragraph; links opened
  // meanwhile count as having the export's own link colour and underline.
  bool InToc = false;
  bool InNoteMark = false;  // inside a note reference's or label's mark
  bool AtLineStart = true;  // leading spaces are written as no-break spaces
  const TPar* Par = nullptr;
};

THtmlWriter::THtmlWriter(TSaveContext& context, THtmlExport& exportSettings)
    : FContext(context), FDoc(context.Doc), FExport(exportSettings) {}

THtmlWriter::~THtmlWriter() = default;

void THtmlWriter::Put(std::string_view text) { FContext.Out.Put(text); }

// Returns 0 on success and 2 when an exception ends the writing. Settings already supplied by
// CurrentHtmlExport are used as they are, with their folders and picture names; otherwise a local
// set is filled in, which has to outlive the writer because the writer refers to it.
uint8_t WriteHtml(TSaveContext& context) {
  THtmlExport* given = CurrentHtmlExport();
  THtmlExport own;
  if (given == nullptr) {
    own.Tick = HtmlTickCount();
    own.Clipboard = context.Situation(ssClipboardCopy);
    if (own.Clipboard) {
      own.PageFolder = PrepareHtmlClipFolder();
    } else if (!context.ToMemory()) {
      // A page in memory has no folder: its pictures are not written anywhere.
      const fs::path page = context.Options.FileName.empty() ? context.Doc.FileName : context.Options.FileName;
      own.PageFolder = page.parent_path();
    }
    own.DocumentFolder = context.Doc.FileName.parent_path();
  }
  THtmlExport& exportSettings = given != nullptr ? *given : own;
  try {
    THtmlWriter writer(context, exportSettings);
    writer.Write();
    // Flushing within the try block lets an exception thrown by the last write to the file also
    // end in the result 2.
    if (!context.ToMemory()) context.Out.Flush();
    return 0;
  } catch (const std::exception&) {
    return 2;
  }
}

void THtmlWriter::Write() {
  // Tab widths, spacing and list numbers come from the laid-out document.
  FDoc.PaginateRest();
  const TDocRange& range = FContext.Options.Range;
  // Notes are written out only when the range runs from the very first character of the main text
  // to its last paragraph, so this flag has to be settled before ChooseDefaults and WriteBody read
  // it.
  FWholeDocument = FDoc.StoryOfPar(range.Start.Par) == stMain && range.Start.Par == 0 && range.Start.Char == 0 &&
                   range.End.Par >= FDoc.StoryEnd(stMain);
  // Names and index that the settings already hold are kept; only an export with neither gets its
  // pictures named here.
  if (FExport.PictureNames.empty() && FExport.PictureIndex.empty())
    NameWebPictures(FExport, FDoc, range.Start.Par, FWholeDocument ? FDoc.StoryEnd(stMain) : range.End.Par);
  // Pictures that WritePicture has to name later carry on from here: after 3 names the counter
  // starts at 4.
  FPictureCounter = static_cast<int32_t>(FExport.PictureNames.size()) + 1;
  // This has to come before the head, which prints the style rule chosen here, and before the
  // body, which is compared with the same defaults and uses the note numbers.
  ChooseDefaults();
  Put("<html>\r\n\r\n");
  WriteHead();
  Put("<body");
  if (!FExport.Clipboard && FExport.BackgroundColor != kNoWebBackground)
    Put(" bgcolor=" + HtmlColorText(FExport.BackgroundColor));
  WriteBackgroundPicture();
  Put(">\r\n");
  // Programs that paste HTML take what lies between these two marks, so a clipboard page wraps its
  // body in them and a saved page goes without.
  if (FExport.Clipboard) Put("<!--StartFragment-->\r\n\r\n");
  WriteBody();
  if (FExport.Clipboard) Put("\r\n<!--EndFragment-->\r\n");
  Put("</body>\r\n\r\n</html>");
}

// --- Defaults -------------------------------------------------------------------------------

void THtmlWriter::ChooseDefaults() {
  // The numbers become the ids that note links jump to, so both ends of a link must take them from
  // this one table. Counting from 1 leaves 0 for a field that is not there.
  for (int32_t i = 0; i < FDoc.FieldCount(); ++i) FFieldNumbers[FDoc.FieldAt(i)] = i + 1;
  TFrequencyList<TParFormat> parFormats;
  TFrequencyList<TCharFormat> charFormats;
  int32_t noteCounters[2] = {0, 0};
  // Paragraph formats weigh 1 per paragraph and character formats weigh by their length, so one
  // paragraph of 500 characters in one look outweighs 40 headings of 10 characters in another. The
  // same pass numbers the automatic notes in the order their references appear, footnotes and
  // endnotes apart, starting at 1 within the written range.
  const auto countRange = [&](int32_t first, int32_t last) {
    for (int32_t p = first; p <= last && p < FDoc.ParCount(); ++p) {
      TPar& par = *FDoc.ParAt(p);
      TParFormat format = par.Format;
      // The paragraph's own spacing members replace the slots of its format. WriteParagraph does
      // the same, so both sides of the later comparison hold the same kind of value.
      format[psSpaceBefore] = par.SpaceBefore;
      format[psSpaceAfter] = par.SpaceAfter;
      parFormats.Add(format, 1);
      TCharFormat attrs = DefaultCharAttrs;
      // Colours are counted as resolved, since FlushRun compares resolved colours with the
      // default; an unresolved one would never match there.
      attrs[csColor] = AutoColor(attrs[csColor]);
      TStreamWalker walker(par.Stream);
      TStreamItem item;
      while (walker.Next(item)) {
        if (item.Kind == TStreamItemKind::Text) {
          charFormats.Add(attrs, item.Length);
        } else if (item.Kind == TStreamItemKind::Record) {
          if (IsAttrCode(item.Code)) {
            attrs[item.Code] = item.Code == csColor ? AutoColor(item.Value) : item.Value;
          } else if (item.Code == rcRangeStart) {
            const TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
            if (field != nullptr && field->Type == rtNoteRef && field->Automatic && FNoteNumbers.count(field) == 0) {
              const bool endnote = field->NoteText != nullptr && field->NoteText->Endnote;
              FNoteNumbers[field] = ++noteCounters[endnote ? 1 : 0];
            }
          }
        }
      }
    }
  };
  const TDocRange& range = FContext.Options.Range;
  countRange(range.Start.Par, range.End.Par);
  if (FWholeDocument)
    for (int story : {stFootnotes, stEndnotes})
      if (FDoc.StoryCount(story) > 0) countRange(FDoc.StoryStart(story), FDoc.StoryEnd(story));

  FDefaultPar = parFormats.HasBest() ? parFormats.Best() : DefaultParFormat;
  if (FDefaultPar[psSpaceBefore] == -20) FDefaultPar[psSpaceBefore] = 0;
  if (FDefaultPar[psSpaceAfter] == -20) FDefaultPar[psSpaceAfter] = 0;
  TParFormat parRule = FDefaultPar;
  ClearUnchangedParFormat(parRule, DefaultParFormat);
  // Spacing goes into the rule even when it equals the program's default, because browsers give
  // paragraphs margins of their own.
  parRule[psSpaceBefore] = FDefaultPar[psSpaceBefore];
  parRule[psSpaceAfter] = FDefaultPar[psSpaceAfter];

  FDefaultChars = charFormats.HasBest() ? charFormats.Best() : DefaultCharAttrs;
  // Underline, strike and highlight stay out of the defaults even if most of the text has them.
  // The first two are written as elements, which a style rule cannot hold, and a highlight on the
  // paragraph would colour its whole block rather than the text. With these slots reset, each run
  // that has them differs from the defaults and gets its own markup.
  if (FDefaultChars[csUnderline] != 0 || FDefaultChars[csStrike] != 0 || FDefaultChars[csDoubleStrike] != 0 ||
      FDefaultChars[csHighlight] != static_cast<int32_t>(kAutoColor)) {
    FDefaultChars[csUnderline] = 0;
    FDefaultChars[csStrike] = 0;
    FDefaultChars[csDoubleStrike] = 0;
    FDefaultChars[csHighlight] = static_cast<int32_t>(kAutoColor);
  }
  TCharFormat charRule = FDefaultChars;
  TCharFormat reference = DefaultCharAttrs;
  reference[csColor] = AutoColor(reference[csColor]);
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (charRule[slot] == reference[slot]) charRule[slot] = kUndefined;
  // Font and size are always stated, as the browser's own defaults need not be the program's.
  charRule[csFont] = FDefaultChars[csFont];
  charRule[csSize] = FDefaultChars[csSize];
  // On a page with its own background colour the text colour is stated as well, even where it
  // equals the reference.
  if (FExport.SmartColors && !FExport.Clipboard && FExport.BackgroundColor != kNoWebBackground)
    charRule[csColor] = FDefaultChars[csColor];
  const std::string parCss = HtmlParagraphCss(parRule);
  const std::string charCss = HtmlCharacterMarkup(charRule, true, FDefaultChars[csSize], nullptr);
  FPRule = parCss;
  if (!parCss.empty() && !charCss.empty()) FPRule += ";";
  FPRule += charCss;
}

void THtmlWriter::WriteHead() {
  Put("<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
      "<meta name=Generator content=\"Quillora Word Processor 2.0.1.0\">\r\n");
  if (!FExport.Title.empty()) {
    WideString title;
    AnsiToWideCP(FExport.Title, UserAnsiCodePage, title);
    // The title is element content and goes through EscapeHtmlText, while author and keywords
    // stand in quoted attributes. Both ways yield UTF-8, as the charset above declares.
    Put("<title>" + EscapeHtmlText(title) + "</title>\r\n");
  }
  if (!FExport.Author.empty()) Put("<meta name=\"Author\" content=\"" + HtmlAttrTextAnsi(FExport.Author) + "\">\r\n");
  if (!FExport.Keywords.empty())
    Put("<meta name=\"keywords\" content=\"" + HtmlAttrTextAnsi(FExport.Keywords) + "\">\r\n");
  if (!FPRule.empty()) Put("<style>p{" + FPRule + "}</style>\r\n");
  Put("</head>\r\n\r\n");
}

// --- Body ---------------------------------------------------------------------------------

void THtmlWriter::WriteBody() {
  const TDocRange& range = FContext.Options.Range;
  WriteStory(range.Start.Par, range.End.Par);
  // A partial range ends here without its notes' texts. For a whole document each note story
  // follows under a short rule, in the order in which ChooseDefaults counted them.
  if (!FWholeDocument) return;
  for (int story : {stFootnotes, stEndnotes}) {
    if (FDoc.StoryCount(story) == 0) continue;
    Put("<p>&nbsp;</p>\r\n<hr align=left size=1 width=\"33%\">\r\n");
    WriteStory(FDoc.StoryStart(story), FDoc.StoryEnd(story));
  }
}

void THtmlWriter::WriteStory(int32_t first, int32_t last) {
  const TDocRange& range = FContext.Options.Range;
  int32_t p = first;
  while (p <= last) {
    TPar& par = *FDoc.ParAt(p);
    if (FContext.TableStructureKept && (par.Format[psInTable] != 0 || RowEndHandle(par) != 0)) {
      // The result of WriteTable is taken as the last paragraph it consumed, so the walk resumes
      // with the one after it.
      p = WriteTable(p, last) + 1;
      continue;
    }
    // Only the range's first and last paragraphs are cut; those between run from 0 to their full
    // length.
    const int32_t from = p == range.Start.Par ? range.Start.Char : 0;
    const int32_t to = p == range.End.Par ? range.End.Char : par.CharCount();
    WriteParagraph(p, from, to);
    ++p;
    FContext.ReportProgress();
  }
}

// Resolves the automatic colour against what lies behind the text: a cell's background first, then
// the page's, and black when neither is set. A negative FCellBackground means there is none. Other
// colours pass through unchanged, so resolving twice does no harm.
int32_t THtmlWriter::AutoColor(int32_t color) const {
  if (color != static_cast<int32_t>(kAutoColor)) return color;
  if (FCellBackground >= 0) return static_cast<int32_t>(AdaptColorToBackground(0, static_cast<TColor>(FCellBackground)));
  if (!FExport.Clipboard && FExport.BackgroundColor != kNoWebBackground)
    return static_cast<int32_t>(AdaptColorToBackground(0, static_cast<TColor>(FExport.BackgroundColor)));
  return 0;
}

// Writes one paragraph from character from up to, but not including, character to. A paragraph
// whose format matches FDefaultPar gets no style attribute, and the state for runs and links is
// created anew here, so nothing of it passes from one paragraph to the next.
void THtmlWriter::WriteParagraph(int32_t index, int32_t from, int32_t to) {
  TPar& par = *FDoc.ParAt(index);
  TParFormat format = par.Format;
  format[psSpaceBefore] = par.SpaceBefore;
  format[psSpaceAfter] = par.SpaceAfter;
  ClearUnchangedParFormat(format, FDefaultPar);
  format[psInTable] = kUndefined;
  const std::string css = HtmlParagraphCss(format);
  Put(css.empty() ? std::string("<p>") : "<p style=\"" + css + "\">");

  TParState state;
  state.Par = &par;
  const bool listed = par.Format[psList] != 0 && FDoc.ListOfHandle(static_cast<uint32_t>(par.Format[psList])) != nullptr;
  // The label is written only if the range takes the paragraph from its first character; a copy
  // that starts in the middle gets none.
  TPar* label = listed && from == 0 ? par.ListLabel() : nullptr;
  if (label != nullptr && label->CharCount() > 0) {
    state.Cur = DefaultCharAttrs;
    state.Cur[csColor] = AutoColor(state.Cur[csColor]);
    WriteContent(*label, state, 0, label->CharCount(), true);
    // The label's text must leave before Cur is reset for the paragraph, or it would be written
    // with the paragraph's attributes.
    FlushRun(state);
    state.AtLineStart = false;
  }
  // The stream records changes from DefaultCharAttrs, not from the commonest look in
  // FDefaultChars, so the walk has to start from the former.
  state.Cur = DefaultCharAttrs;
  state.Cur[csColor] = AutoColor(state.Cur[csColor]);
  WriteContent(par, state, from, to, false);
  FlushRun(state);
  // A link that goes on past the paragraph is closed here, since its element has to end inside the
  // paragraph's.
  if (state.OpenLink != nullptr) Put("</a>");

  // Browsers collapse a paragraph without content to no height. One that holds at most its mark
  // therefore gets a no-break space in the mark's font and size, which keeps the blank line as
  // tall as it should be. A listed paragraph is left out.
  const bool onlyMark = par.CharCount() <= 1 && !listed;
  if (onlyMark) {
    TCharFormat end;
    par.CharAttrsAt(std::max(par.CharCount() - 1, 0), end);
    end[csColor] = AutoColor(end[csColor]);
    end[csUnderline] = 0;
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (end[slot] == FDefaultChars[slot]) end[slot] = kUndefined;
    std::string close;
    const std::string open = HtmlCharacterMarkup(end, false, FDefaultChars[csSize], &close);
    Put(open + "&nbsp;" + close);
  }
  Put("</p>\r\n");
}

// Writes the waiting text with just the attributes that differ from FDefaultChars. With nothing
// waiting it returns at once, so several attribute changes in a row leave no empty elements
// behind.
void THtmlWriter::FlushRun(TParState& state) {
  if (state.Pending.empty()) return;
  TCharFormat run = state.Cur;
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (run[slot] == FDefaultChars[slot]) run[slot] = kUndefined;
  // Inside a link the link element already gives its colour and underline, so a run that agrees
  // with them does not repeat them.
  if (state.OpenLink != nullptr) {
    if (run[csColor] == FExport.LinkColor) run[csColor] = kUndefined;
    if (run[csUnderline] == FExport.LinkUnderline) run[csUnderline] = kUndefined;
  }
  std::string close;
  const std::string open = HtmlCharacterMarkup(run, false, FDefaultChars[csSize], &close);
  Put(open);
  Put(state.Pending);
  Put(close);
  state.Pending.clear();
}

// Walks the whole stream, even for a partial range, because attributes set before from still hold
// inside it. Here ch counts characters: text adds its length, attribute and marker records add
// nothing, and other records add one. The label flag marks a list label, whose field marks are
// skipped and whose tabs become two spaces.
void THtmlWriter::WriteContent(TPar& par, TParState& state, int32_t from, int32_t to, bool label) {
  const std::vector<TStreamItem> items = StreamItems(par.Stream);
  par.BuildUnicodeText();
  const char16_t* chars = par.UnicodeChars();
  const int32_t count = par.CharCount();
  int32_t ch = 0;
  const auto inRange = [&](int32_t c) { return c >= from && c < to; };
  for (size_t k = 0; k < items.size(); ++k) {
    const TStreamItem& item = items[k];
    if (item.Kind == TStreamItemKind::Text) {
      // Clips the item to the range: text at 10 to 30 with a range of 15 to 25 yields 15 to 25.
      const int32_t begin = std::max(ch, from);
      const int32_t end = std::min(ch + item.Length, to);
      if (begin < end) {
        const bool symbol = WritesAsSymbol(state);
        if (symbol) {
          for (int32_t c = begin; c < end; ++c) {
            // The raw byte is taken from the stream instead of the converted text, because symbol
            // fonts keep their characters at 0xF000 plus the byte: 0xB7 becomes 0xF0B7.
            const auto byte = static_cast<uint8_t>(par.Stream.Data()[item.Offset + (c - ch)]);
            WriteSymbol(state, 0xF000 + byte);
          }
        } else {
          std::u16string text(chars + begin, chars + end);
          // Browsers drop plain spaces at the start of a line, and EscapeHtmlText would leave the
          // last one plain, so leading spaces are written apart. Text of nothing but spaces leaves
          // AtLineStart set, and the next item continues the indent.
          if (state.AtLineStart) {
            size_t lead = 0;
            while (lead < text.size() && text[lead] == u' ') ++lead;
            for (size_t i = 0; i < lead; ++i) state.Pending += "&nbsp;";
            text.erase(0, lead);
          }
          std::string escaped = EscapeHtmlText(text);
          if (state.SymbolField != nullptr && !state.SymbolFace.empty())
            escaped = "<span style=\"font-family:" + state.SymbolFace + "\">" + escaped + "</span>";
          state.Pending += escaped;
          if (!text.empty()) state.AtLineStart = false;
        }
      }
      ch += item.Length;
      continue;
    }
    if (item.Kind != TStreamItemKind::Record) continue;
    if (IsAttrCode(item.Code)) {
      FlushRun(state);
      state.Cur[item.Code] = item.Code == csColor ? AutoColor(item.Value) : item.Value;
      continue;
    }
    if (IsMarkerCode(item.Code)) {
      // The attributes that follow the run of marks hold for what the marks write.
      size_t end = k;
      while (end < items.size() && items[end].Kind == TStreamItemKind::Record &&
             (IsMarkerCode(items[end].Code) || IsAttrCode(items[end].Code)))
        ++end;
      // The order matters: first the waiting text leaves with the old attributes, then all the
      // attributes of the group take effect, and only then do the marks write their links and
      // anchors.
      FlushRun(state);
      for (size_t r = k; r < end; ++r)
        if (IsAttrCode(items[r].Code))
          state.Cur[items[r].Code] = items[r].Code == csColor ? AutoColor(items[r].Value) : items[r].Value;
      for (size_t r = k; r < end; ++r) {
        if (!IsMarkerCode(items[r].Code)) continue;
        // Marks at to itself still count, unlike characters, so that a field ending exactly at the
        // range's end can close its link.
        if (ch < from || ch > to || label) continue;
        if (TField* field = FieldFromHandle(static_cast<uint32_t>(items[r].Value)))
          FieldMark(state, items[r].Code == rcRangeStart, *field);
      }
      // The loop's own increment then moves on to the first item after the group.
      k = end - 1;
      continue;
    }
    // The character is counted before the range is tested, so skipped ones still keep ch in step
    // with the stream.
    const int32_t at = ch++;
    if (!inRange(at)) continue;
    switch (item.Code) {
      case rcSpecialChar: {
        const int32_t kind = item.Value & 0xFF;
        switch (kind) {
          case ccLineBreak:
          case ccColumnBreak:
          case ccPageBreak: {
            state.Pending += "<br>";
            const uint8_t next = at + 1 < count ? par.CharCodeAt(at + 1) : 0;
            // Without a no-break space between them, the blank line between two breaks could lose
            // its height.
            if (next == ccLineBreak || next == ccColumnBreak || next == ccPageBreak) state.Pending += "&nbsp;";
            state.AtLineStart = true;
            break;
          }
          case ccTab:
            if (label) {
              state.Pending += "&nbsp;&nbsp;";
            } else {
              WriteTab(state, par, at);
            }
            break;
          case ccNonBreakingSpace: state.Pending += "&nbsp;"; break;
          case ccNonBreakingHyphen: state.Pending += "-"; break;
          case ccEmDash: state.Pending += "&mdash;"; break;
          case ccEnDash: state.Pending += "&ndash;"; break;
          case ccOptionalHyphen: state.Pending += "&shy;"; break;
          case ccEnSpace:
          case ccEmSpace:
          case ccQuarterEmSpace: state.Pending += " "; break;
          case ccNoteRef:
            // A note's own number in its text, without a label around it: the link back.
            if (!label && !state.InNoteMark && state.OpenLink == nullptr && FNoteText != nullptr &&
                FNoteText->Reference != nullptr) {
              // The waiting text has to stand before the link. WriteNoteNumber flushes by itself,
              // so the number ends up inside it.
              FlushRun(state);
              Put("<a href=\"#_" + std::to_string(FFieldNumbers[FNoteText->Reference]) + "\">");
              WriteNoteNumber(state, *FNoteText->Reference);
              Put("</a>");
            }
            break;
          default: break;
        }
        if (kind != ccLineBreak && kind != ccColumnBreak && kind != ccPageBreak && kind != ccParMark)
          state.AtLineStart = false;
        break;
      }
      case rcWideChar: {
        const char16_t unit = static_cast<char16_t>(item.Value & 0xFFFF);
        if (WritesAsSymbol(state)) {
          WriteSymbol(state, unit);
        } else {
          // A surrogate pair stands in two records: the units are escaped together.
          std::u16string units(1, unit);
          if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < items.size() && items[k + 1].Kind == TStreamItemKind::Record &&
              items[k + 1].Code == rcWideChar) {
            const char16_t next = static_cast<char16_t>(items[k + 1].Value & 0xFFFF);
            if (next >= 0xDC00 && next <= 0xDFFF) {
              units += next;
              // The second half has its own record and counts as a character, so both counters
              // step over it.
              ++k;
              ++ch;
            }
          }
          state.Pending += EscapeHtmlText(units);
        }
        state.AtLineStart = false;
        break;
      }
      case rcPicture:
        if (const TDocPicture* picture = PictureFromHandle(static_cast<uint32_t>(item.Value)))
          WritePicture(state, *picture, label, par);
        state.AtLineStart = false;
        break;
      default: break;
    }
  }
}

// Characters of a symbol font go one by one; inside a SYMBOL field only those of a font drawn
// through its table of characters (the field's own font name is left to the browser else).
bool THtmlWriter::WritesAsSymbol(const TParState& state) {
  const int32_t font = state.Cur[csFont];
  if (!IsSymbolFont(font)) return false;
  if (state.SymbolField == nullptr) return true;
  // Whether a font is drawn through its table is found out once per font and remembered, as this
  // is asked for each piece of text.
  const auto known = FMappedFonts.find(font);
  if (known != FMappedFonts.end()) return known->second;
  return FMappedFonts[font] = DrawsThroughSymbolMap(font, FDoc.FontHeight(20));
}

bool THtmlWriter::IsSymbolFont(int32_t font) {
  const auto known = FSymbolFonts.find(font);
  if (known != FSymbolFonts.end()) return known->second;
  return FSymbolFonts[font] = IsSymbolFontIndex(font, FDoc.FontHeight(20));
}

// --- Tabs, notes and links ----------------------------------------------------------------

void THtmlWriter::WriteTab(TParState& state, TPar& par, int32_t charIndex) {
  int32_t leaderKind = 0;
  int32_t width = 0;
  for (TLine* line : par.Lines) {
    if (charIndex < line->FirstChar || charIndex >= line->FirstChar + line->CharCount) continue;
    const std::vector<int32_t> positions = LinePositions(*line);
    const size_t i = static_cast<size_t>(charIndex - line->FirstChar);
    // A character's width is the distance to the next position, so the last position of a line has
    // none.
    if (i + 1 < positions.size()) width = positions[i + 1] - positions[i];
    if (const uint8_t* codes = line->TabCodes()) {
      // The tab codes of a line keep each tab's kind and leader, one per tab in order.
      int32_t tabNumber = 0;
      // The codes are stored per tab, not per character, so the tabs before this one in the line
      // give its index.
      for (int32_t c = line->FirstChar; c < charIndex; ++c)
        if (par.CharCodeAt(c) == ccTab) ++tabNumber;
      // The leader is in the upper four bits: a code of 0x30 gives 3, an underscore.
      leaderKind = (codes[tabNumber] >> 4) & 0x0F;
    }
    break;
  }
  const char leader = leaderKind == 1 ? '.' : leaderKind == 2 ? '-' : leaderKind == 3 ? '_' : ' ';
  int32_t leaderWidth = 0;
  if (FontManager != nullptr && width > 0) {
    const int32_t size = state.Cur[csSize] != kUndefined ? state.Cur[csSize] : 20;
    const int32_t height = FDoc.FontHeight(size);
    const TSharedFont& font = FontManager->SelectFont(TFontFormat::FromSlots(state.Cur.Slots, height), height);
    // Positions are in layout units, font widths in device pixels.
    const int32_t perInchLayout = FDoc.TwipsToLayoutUnits(1440);
    const int32_t perInchDevice = std::max(FDoc.TwipsToDev(1440), 1);
    // With 600 layout units and 96 pixels to the inch, a leader 5 pixels wide measures 5 * 600 /
    // 96 = 31 units, so a gap of 310 takes 10 of them. The product is formed in 64 bits so that it
    // cannot overflow.
    leaderWidth = static_cast<int32_t>(static_cast<int64_t>(font.Widths()[static_cast<uint8_t>(leader)]) * perInchLayout /
                                       perInchDevice);
  }
  const int32_t n = leaderWidth > 0 ? std::clamp(width / leaderWidth, 1, 400) : 1;
  for (int32_t i = 0; i < n; ++i) state.Pending += leader == ' ' ? std::string("&nbsp;") : std::string(1, leader);
  state.AtLineStart = false;
}

// Prefers the number counted by ChooseDefaults and falls back on the one stored in the reference.
// The number format comes from the document's first section for all notes. The closing flush lets
// the caller close its link right after the number.
void THtmlWriter::WriteNoteNumber(TParState& state, const TField& reference) {
  const auto it = FNoteNumbers.find(&reference);
  const int32_t number = it != FNoteNumbers.end() ? it->second : reference.Number;
  const bool endnote = reference.NoteText != nullptr && reference.NoteText->Endnote;
  int32_t format = endnote ? 2 : 0;
  if (FDoc.SectionCount() > 0) {
    const TSection& first = *FDoc.SectionAt(0);
    format = endnote ? first.Endnotes.NumberFormat : first.Footnotes.NumberFormat;
  }
  const AnsiString text = FormatNoteNumber(number, format);
  state.Pending += EscapeHtmlText(WideString(text.begin(), text.end()));
  FlushRun(state);
}

// A relative target is resolved from the document's folder and then expressed from the page's.
// With the document in /docs and the page in /docs/web, "a.pdf" becomes "../a.pdf". This works on
// the path text alone, so the target need not exist. If no relative path can be formed, the full
// path is returned.
std::string THtmlWriter::FileLink(const std::string& target) const {
  fs::path path(target);
  std::error_code error;
  if (path.is_relative() && !FExport.DocumentFolder.empty()) path = FExport.DocumentFolder / path;
  path = path.lexically_normal();
  // A page in memory (a copy) is read where the document is.
  const fs::path pageFolder = FExport.PageFolder.empty() ? FExport.DocumentFolder : FExport.PageFolder;
  // A pasted page has no place of its own to be relative to, so the clipboard gets the full path.
  if (FExport.Clipboard || pageFolder.empty()) return "file://" + path.generic_string();
  const fs::path relative = path.lexically_relative(pageFolder.lexically_normal());
  return relative.empty() ? path.generic_string() : relative.generic_string();
}

// Finds where a field's link leads; an empty result means that no link is written.
std::string THtmlWriter::LinkTarget(const TField& field, TParState& state) {
  std::string target;
  if (field.Kind == fkHyperlink) {
    AnsiString address;
    AnsiString bookmark;
    AnsiString tooltip;
    ParseHyperlinkInstruction(field.Text, address, bookmark, tooltip);
    if (address.size() >= 4 && (address[0] | 0x20) == 'w' && (address[1] | 0x20) == 'w' && (address[2] | 0x20) == 'w' &&
        address[3] == '.')
      address = "http://" + address;
    // The address is tested as given, because FileLink could put folders in front of it and so
    // hide its scheme from the test in FieldMark.
    if (!address.empty() && !IsSafeHtmlLink(address)) return {};
    if (!address.empty()) {
      if (address[0] == '#' || HasUrlScheme(address) || IsUrl(address))
        target = HasUrlScheme(address) || address[0] == '#' ? std::string(address) : std::string(AddHttpPrefix(address));
      else
        target = FileLink(address);
    }
    // A bookmark follows the address as its fragment, or stands alone as "#name", which matches
    // the id written for a bookmark inside this page.
    if (!bookmark.empty()) target += "#" + bookmark;
  } else if (field.Kind == fkPageRef) {
    bool hyperlink = false;
    bool relative = false;
    AnsiString bookmark;
    ParsePageRefInstruction(field.Text, hyperlink, relative, bookmark);
    if (!bookmark.empty()) target = "#" + bookmark;
  } else if (field.Kind == fkNoteRef) {
    if (const TField* note = field.FindRefTarget(FDoc)) {
      const TField* text = note->Type == rtNoteText ? note : note->NoteText;
      if (text == nullptr && note->Type == rtNoteLabel) text = FDoc.FindNoteRangeAt(note->Start, rtNoteText);
      if (text != nullptr) target = "#_" + std::to_string(FFieldNumbers[text]);
    }
  }
  (void)state;
  return target;
}

// Handles one end of a field, bookmark or note mark and puts its tags straight out, relying on
// WriteContent to have flushed the waiting text and applied the attributes that go with the mark.
void THtmlWriter::FieldMark(TParState& state, bool start, TField& field) {
  const auto number = [&](const TField* f) { return f != nullptr ? std::to_string(FFieldNumbers[f]) : std::string("0"); };
  switch (field.Type) {
    case rtField: {
      if (!start) {
        // A field whose link was refused, or that lies inside another link, opened nothing and so
        // closes nothing.
        if (state.OpenLink == &field) {
          Put("</a>");
          state.OpenLink = nullptr;
        }
        if (state.SymbolField == &field) state.SymbolField = nullptr;
        return;
      }
      if (field.Kind == fkToc) state.InToc = true;
      if (field.Kind == fkSymbol) {
        state.SymbolField = &field;
        AnsiString face;
        ParseSymbolInstruction(field.Text, face);
        state.SymbolFace.clear();
        // The name goes into a style attribute, so the characters that could end the value or the
        // attribute are dropped, as in CssFaceName.
        for (char c : face)
          if (static_cast<unsigned char>(c) >= 0x20 && std::string_view("<>&\"';{}\\:").find(c) == std::string_view::npos)
            state.SymbolFace += c;
        state.SymbolFace = HtmlAttrTextAnsi(state.SymbolFace);
        return;
      }
      const bool link = field.Kind == fkHyperlink || (field.Kind == fkPageRef && field.HasHyperlinkSwitch()) ||
                        (field.Kind == fkNoteRef && field.HasHyperlinkSwitch());
      // HTML does not allow a link within a link, so the outer one stays and the inner field's
      // text is written as part of it.
      if (!link || state.OpenLink != nullptr) return;
      const std::string target = LinkTarget(field, state);
      if (target.empty() || !IsSafeHtmlLink(target)) return;
      std::string tag = "<a href=\"" + HtmlAttrTextAnsi(HtmlUrlPath(target)) + "\"";
      if (field.Kind == fkHyperlink) {
        AnsiString address;
        AnsiString bookmark;
        AnsiString tooltip;
        ParseHyperlinkInstruction(field.Text, address, bookmark, tooltip);
        if (!tooltip.empty()) tag += " title=\"" + HtmlAttrTextAnsi(tooltip) + "\"";
      }
      const TCharFormat& a = state.Cur;
      const int32_t linkColor = state.InToc ? FExport.LinkColor : a[csColor];
      const int32_t underline = state.InToc ? FExport.LinkUnderline : (a[csUnderline] != 0 ? 1 : 0);
      const bool strike = a[csStrike] == 1 || a[csDoubleStrike] == 1;
      const bool colorDiffers = linkColor != FExport.LinkColor;
      // A style is written only where the text's look differs from the export's usual link look:
      // with LinkUnderline at 1, a link without underline or strike gets "text-decoration:none".
      const bool decorationDiffers = underline != FExport.LinkUnderline || strike;
      if (colorDiffers || decorationDiffers) {
        std::string style;
        if (colorDiffers) style += "color:" + HtmlColorText(linkColor) + ";";
        if (decorationDiffers) {
          const char* value = !underline && !strike ? "none" : !underline ? "line-through" : !strike ? "underline"
                                                                                                   : "underline line-through";
          style += std::string("text-decoration:") + value;
        }
        tag += " style=\"" + style + "\"";
      }
      Put(tag + ">");
      state.OpenLink = &field;
      if (field.Kind == fkNoteRef) {
        if (const TField* note = field.FindRefTarget(FDoc)) {
          const TField* reference = note->Type == rtNoteText ? note->Reference : note->Type == rtNoteRef ? note : nullptr;
          if (reference != nullptr && reference->Automatic) WriteNoteNumber(state, *reference);
        }
      }
      return;
    }
    case rtBookmark: {
      if (!start) return;
      const std::string id = HtmlAttrTextAnsi(field.Text);
      // Inside an open link the anchor has to be a span, because an a element cannot stand within
      // another. It is empty, so the bookmark's end mark writes nothing.
      Put(state.OpenLink != nullptr ? "<span id=\"" + id + "\"></span>" : "<a id=\"" + id + "\"></a>");
      return;
    }
    case rtNoteText: {
      // Kept in the writer and not in the paragraph's state, because a note's text can run over
      // several paragraphs; the label and the number inside it find their way back through it.
      FNoteText = start ? &field : nullptr;
      if (!start) return;
      const std::string id = "_" + number(&field);
      Put(state.OpenLink != nullptr ? "<span id=\"" + id + "\"></span>" : "<a id=\"" + id + "\"></a>");
      return;
    }
    case rtNoteRef:
    case rtNoteLabel: {
      const TField* reference = &field;
      if (field.Type == rtNoteLabel) {
        const TField* text = FNoteText != nullptr ? FNoteText : FDoc.FindNoteRangeAt(field.Start, rtNoteText);
        reference = text != nullptr ? text->Reference : nullptr;
        if (reference == nullptr) return;
      }
      // While this is set, a note number character within the mark writes nothing, so the number
      // does not appear twice.
      state.InNoteMark = start;
      if (!start) {
        if (state.OpenLink == &field) {
          Put("</a>");
          state.OpenLink = nullptr;
        }
        return;
      }
      if (state.OpenLink != nullptr) {
        if (field.Type == rtNoteRef) Put("<span id=\"_" + number(&field) + "\"></span>");
        return;
      }
      if (field.Type == rtNoteRef)
        Put("<a id=\"_" + number(&field) + "\"></a><a href=\"#_" + number(field.NoteText) + "\">");
      else
        Put("<a href=\"#_" + number(reference) + "\">");
      // An automatic number is written at once and its link closed. A custom mark is ordinary text
      // that follows in the stream, so its link stays open until the field's end mark.
      if (reference->Automatic) {
        WriteNoteNumber(state, *reference);
        Put("</a>");
      } else {
        state.OpenLink = &field;
      }
      return;
    }
    default: return;
  }
}

// --- Pictures -------------------------------------------------------------------------------

std::string THtmlWriter::PictureSource(const std::string& name) const {
  if (FExport.Clipboard) return HtmlUrlPath("file://" + (FExport.PageFolder / name).generic_string());
  return HtmlUrlPath(name);
}

void THtmlWriter::WriteBackgroundPicture() {
  if (FExport.Clipboard || FExport.BackgroundPicture.empty() || FExport.PictureNames.empty()) return;
  std::error_code error;
  // With an error code passed in, a missing or unreadable file does not throw: the page simply
  // goes without a background picture.
  if (!fs::is_regular_file(FExport.BackgroundPicture, error)) return;
  // The first name in the list serves the background picture.
  const std::string& name = FExport.PictureNames.front();
  CreateFolderTree((FExport.PageFolder / FExport.PicturesFolder).string());
  fs::copy_file(FExport.BackgroundPicture, FExport.PageFolder / name, fs::copy_options::overwrite_existing, error);
  Put(" background=\"" + HtmlAttrText(HtmlUrlPath(name)) + "\"");
}

void THtmlWriter::WritePicture(TParState& state, const TDocObject& picture, bool inLabel, const TPar& par) {
  if (!picture.Image) return;
  // Pictures are looked up by their object's address, so one that is met again refers to the same
  // file.
  auto found = FExport.PictureIndex.find(&picture);
  if (found == FExport.PictureIndex.end()) {
    NextWebPictureName(FExport, FPictureCounter, picture.Image->Kind == pkJpeg ? ".jpg" : ".png");
    found = FExport.PictureIndex.emplace(&picture, FExport.PictureNames.size() - 1).first;
  }
  const std::string& name = FExport.PictureNames[found->second];
  if (!FExport.PageFolder.empty()) {
    CreateFolderTree((FExport.PageFolder / FExport.PicturesFolder).string());
    const fs::path path = FExport.PageFolder / name;
    std::error_code error;
    // The link itself is examined, not what it points to, so even a dangling symbolic link counts
    // as present. A file already there is kept and not written again.
    if (!fs::exists(fs::symlink_status(path, error))) {
      TDocObjectImage& image = *picture.Image;
      if (image.Kind == pkMetafile) {
        // Browsers do not show metafiles, so these are saved as PNG; other kinds are written with
        // their own data.
        const std::vector<uint8_t>& png = image.BuildPNGCache();
        if (!png.empty()) WriteWholeFile(path, png.data(), png.size(), TWholeFileOpen::New, 0644);
      } else {
        std::vector<uint8_t> data;
        if (image.ReadData(data)) WriteWholeFile(path, data.data(), data.size(), TWholeFileOpen::New, 0644);
      }
    }
  }
  FlushRun(state);
  std::string tag = "<img border=\"0\" src=\"" + HtmlAttrText(PictureSource(name)) + "\"";
  // In a table cell a fitted picture follows the cell's width, so no pixel size is given.
  if (picture.FitToPage && par.Format[psInTable] != 0) {
    tag += " style=\"width:100%;max-height:100%\">";
  } else {
    int32_t hScale = 100;
    int32_t vScale = 100;
    picture.GetScale(hScale, vScale);
    // A picture used as a bullet takes its scale from the label's paragraph instead of its own.
    if (inLabel) {
      hScale = par.PictureBulletScaleX();
      vScale = par.PictureBulletScaleY();
    }
    const int32_t width = TwipsToPixels96(PercentOf(picture.Width, hScale));
    const int32_t height = TwipsToPixels96(PercentOf(picture.Height, vScale));
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">";
  }
  Put(tag);
}

// Tries three ways in turn: ordinary characters that stand for the symbol, then a small picture of
// the glyph, and last the bare character.
void THtmlWriter::WriteSymbol(TParState& state, char32_t code) {
  const std::u16string mapped = MappedSymbolText(state.Cur[csFont], code, FDoc.FontHeight(20));
  if (!mapped.empty()) {
    state.Pending += EscapeHtmlText(mapped);
    state.AtLineStart = false;
    return;
  }
  const TCharFormat key = SymbolGlyphKey(state.Cur);
  const TSymbolGlyph* glyph = FGlyphs.Find(key, code);
  // A glyph already drawn with the same key and code is reused. Without a page folder there is
  // nowhere to store a picture, so drawing is skipped.
  if (glyph == nullptr && !FExport.PageFolder.empty()) {
    std::vector<uint8_t> png;
    if (RenderSymbolGlyphPng(key, code, png)) {
      // The number is the export's tick plus the count of glyphs so far plus one: a tick of 1000
      // gives symbol1001.png, then symbol1002.png. Only a file that was written is added to the
      // list, so a failed one leaves its number free.
      const std::string name =
          FExport.PicturesFolder + "symbol" + std::to_string(FExport.Tick + static_cast<uint64_t>(FGlyphs.Count() + 1)) + ".png";
      CreateFolderTree((FExport.PageFolder / FExport.PicturesFolder).string());
      if (WriteWholeFile(FExport.PageFolder / name, png.data(), png.size(), TWholeFileOpen::Replace, 0644))
        glyph = &FGlyphs.Add(key, code, name);
    }
  }
  if (glyph == nullptr) {
    // Not drawn: the character itself, which a reader with the font still shows.
    const char16_t unit = static_cast<char16_t>(code);
    state.Pending += EscapeHtmlText(std::u16string_view(&unit, 1));
    return;
  }
  // The picture's tag is put out directly, so the text before it has to go first.
  FlushRun(state);
  const std::string source =
      FExport.Clipboard ? "file://" + (FExport.PageFolder / glyph->FileName).generic_string() : glyph->FileName;
  Put("<img border=\"0\" src=\"" + HtmlAttrText(source) + "\">");
}
