/*
 * Builds an envelope as a section with its own page size and a return and a delivery address set
 * in two imported styles. CreateEnvelope runs the steps in order and passes the position along in
 * the document's caret, which each placed address moves on. The same two styles later identify
 * envelopes: counting, selecting and finding look for paragraphs that carry them. Adding an
 * envelope to a document goes through the edit action, whose registered routine calls
 * CreateEnvelope.
 */
#include "editing/Envelopes.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/PostActions.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "document/layout/ParLines.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingServices.h"
#include "editing/FieldMarks.h"
#include "editing/Formatting.h"
#include "editing/SectionCommands.h"
#include "editing/StyleImporting.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

// Searches the whole list by built-in id first, so a renamed style is still found, and falls back
// to the name only when no entry has the id. An id other than the delivery one falls back to the
// return style's name.
int32_t FindAddressStyle(const TStyleList& styles, int32_t builtinId) {
  for (int32_t i = 0; i < styles.Count(); ++i)
    if (styles[i]->BuiltinId == builtinId) return i;
  return styles.IndexOfName(builtinId == kEnvelopeAddressStyle ? "Envelope Address" : "Envelope Return");
}

bool ReadAddressTemplate(TDoc& scratch, const AnsiString& text) {
  if (text.empty()) return false;
  TMemory memory;
  memory.AssignBuffer(text.data(), static_cast<int32_t>(text.size()));
  // A reader that throws counts as an unreadable template, which lets ImportAddressStyles turn to
  // the built-in one instead of ending the command.
  try {
    if (!RichTextMemory().ReadRichText(scratch, memory)) return false;
  } catch (const std::exception&) {
    return false;
  }
  return FindAddressStyle(scratch.Styles(), kEnvelopeAddressStyle) >= 0 &&
         FindAddressStyle(scratch.Styles(), kEnvelopeReturnStyle) >= 0;
}

namespace {


// The caret after the last insertion.
TDocPos CaretAfterInsertion(TDoc& doc) {
  const TDocPos caret = GetPostActions(doc).Caret;
  return doc.ParAt(caret.Par) ? caret : doc.Edit.Caret;
}

// Text inserted at the position with the typing attributes, as a command inserts it; answers
// the position after it.
TDocPos InsertCommandText(TDoc& doc, const std::string& text, const TDocPos& at, int flag) {
  // The depth is noted before anything is pushed, so both exits, normal and by exception, drop
  // exactly the flags pushed here; a negative flag adds none to the first.
  const int32_t depth = doc.FlagStackDepth();
  doc.PushFlagOn(dfCommandText);
  if (flag >= 0) doc.PushFlagOn(flag);
  try {
    InsertText(doc, TEditText(text), at, 0);
  } catch (...) {
    doc.PopFlagsTo(depth);
    throw;
  }
  doc.PopFlagsTo(depth);
  const TDocPos after = CaretAfterInsertion(doc);
  doc.Edit.Caret = after;
  doc.Edit.Selection.SetRange(after.Par, after.Char, after.Par, after.Char);
  return after;
}

// Six empty header and footer containers at the start of the header and footer story, each one
// paragraph in the default format with a 1-point mark, made the section's headers and footers.
void GiveEmptyHeadersAndFooters(TDoc& doc, TSection& section) {
  TField* slots[kHeaderFooterSlots];
  TMemory content;
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
    TField* container = doc.NewField(rtHeaderFooter);
    slots[slot] = container;
    // Each slot writes a range start, the mark's size, the paragraph mark and the range end,
    // followed by the paragraph's format piece. The handle in both range records ties them to the
    // container just made. Size 2 is the 1-point mark, as sizes count half points.
    AppendControlRecord(content, rcRangeStart, static_cast<int32_t>(container->Handle));
    AppendControlRecord(content, csSize, 2);
    AppendControlRecord(content, rcSpecialChar, ccParMark);
    AppendControlRecord(content, rcRangeEnd, static_cast<int32_t>(container->Handle));
    content.AppendByte(kPieceEnd);
    content.AppendByte(kPieceFormat);
    content.Append(&DefaultParFormat, static_cast<int32_t>(sizeof(TParFormat)));
  }
  const int32_t depth = doc.FlagStackDepth();
  doc.PushFlagOn(dfInsertNoteMarks);
  try {
    InsertStream(doc, content.Data(), content.Size(), TDocPos{doc.StoryStart(stHeadersFooters), 0, 0, 0},
                 kHeaderFooterSlots, stHeadersFooters, idTrailingAttrs);
  } catch (...) {
    doc.PopFlagsTo(depth);
    throw;
  }
  doc.PopFlagsTo(depth);
  RefreshFieldPositions(doc);
  ChangeSectionHeaders(doc, section, slots);
}

// The two address styles from the "AddrFont" template, or from the built-in one (which then
// becomes the setting), imported with replacement as one style-list change.
void ImportAddressStyles(TDoc& doc) {
  // A reference to the option itself, so assigning the built-in template below also changes what
  // later envelopes read.
  AnsiString& setting = Options().Internal.Envelopes.AddrFont;
  auto scratch = std::make_unique<TDoc>(true);
  if (!ReadAddressTemplate(*scratch, setting)) {
    const std::optional<TResourceData> builtin = FindResourceData("DOCTEMPLATE", "ENVADDRFNT");
    if (!builtin) throw std::runtime_error("the envelope address template resource \"ENVADDRFNT\" is missing");
    setting.assign(reinterpret_cast<const char*>(builtin->Data), builtin->Size);
    // The failed read may have left part of a template behind, so the second attempt starts with a
    // new scratch document.
    scratch = std::make_unique<TDoc>(true);
    if (!ReadAddressTemplate(*scratch, setting))
      throw std::runtime_error("the envelope address template \"ENVADDRFNT\" lacks its address styles");
  }
  const TStyleList& source = scratch->Styles();
  TStyleImportCopy copy(doc);
  copy.Import(source,
              {FindAddressStyle(source, kEnvelopeAddressStyle),
               FindAddressStyle(source, kEnvelopeReturnStyle)},
              1, true);
  copy.Apply();
}

// Takes a share in hundredths of a percent and rounds it to the nearest unit by adding half the
// divisor: 1441 at 5000 is (7205000 + 5000) / 10000 = 721. The 64-bit product keeps large sizes
// from overflowing.
int32_t RoundedShare(int32_t size, int32_t hundredthsOfPercent) {
  return static_cast<int32_t>((static_cast<int64_t>(size) * hundredthsOfPercent + 5000) / 10000);
}

// Places one address block at the caret: trailing line breaks trimmed (the return address keeps
// exactly one), the text inserted, its paragraphs in the address style, then indented, the first
// spaced from above. Answers the block's height in twips, its space before included.
int32_t PlaceAddress(TDoc& doc, std::string text, bool isReturn, int32_t style, int32_t pageWidth, int32_t indent,
                     int32_t spaceBefore) {
  while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  // This break closes the return block, so the caret lands in a new paragraph where the delivery
  // address can start.
  if (isReturn) text += "\r\n";
  const TDocPos start = doc.Edit.Caret;
  const TDocPos end = InsertCommandText(doc, text, start, -1);
  // The paragraphs of the block: a trailing break leaves the caret in the paragraph after it.
  const int32_t last = isReturn ? std::max(end.Par - 1, start.Par) : end.Par;
  TDocRange range;
  MakeDocRange(start.Par, 0, last, std::max(doc.ParAt(last)->CharCount() - 1, 0), range);
  const TCompoundFragment none;
  if (style >= 0) ApplyStyle(doc, none, &range, nullptr, nullptr, true, style);
  int32_t height = 0;
  for (int32_t p = start.Par; p <= last; ++p) {
    TPar& par = *doc.ParAt(p);
    // Measured after the style is applied, since its font decides the line heights, and before the
    // indent is set. Line heights add up in device units and are converted to twips once per
    // paragraph.
    FormatLines(par, pageWidth);
    int32_t units = 0;
    for (const TLine* line : par.Lines) units += line->Height;
    height += doc.DevToTwips(units);
  }
  SetParagraphSlot(doc, start.Par, last, psLeftIndent, indent);
  SetParagraphSlot(doc, start.Par, start.Par, psSpaceBefore, spaceBefore);
  // Put back to the end of the inserted text after the formatting calls, because the next block
  // starts at the document's caret.
  doc.Edit.Caret = end;
  doc.Edit.Selection.SetRange(end.Par, end.Char, end.Par, end.Char);
  return height + spaceBefore;
}

}  // namespace

void CreateEnvelope(TDoc& doc, const TEnvelopeAddresses& addresses, bool reuse) {
  const TEnvelopeOptions& options = Options().Internal.Envelopes;
  // Both page sides are held between 1440 and 31680 twips, 1 to 22 inches, whatever the options
  // say.
  const int32_t width = std::clamp(options.Width, 1440, 31680);
  const int32_t height = std::clamp(options.Height, 1440, 31680);
  TDocPos caret = doc.Edit.Caret;
  const TSection* caretSection = doc.SectionOfPar(caret.Par);
  const TPar* caretPar = doc.ParAt(caret.Par);
  if (!caretSection || !caretPar) return;
  // A count of 1 is the paragraph mark alone, so the paragraph is empty. Only as the first of its
  // section can it be taken over without changing text that stands before it.
  const bool emptyFirst = caret.Par == caretSection->FirstPar && caretPar->CharCount() <= 1;

  // 1. A section of its own, without the document's headers and footers.
  if (!(emptyFirst && (reuse || doc.SectionCount() > 1))) {
    doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
    // The inserted text is a form feed, a zero byte and the break kind. Building the string from a
    // braced list keeps the zero byte inside it, where a C string would end.
    caret = InsertCommandText(doc, std::string{'\f', '\0', static_cast<char>(sbNewPage)}, caret, dfInsertBookmarkMarks);
    // The bounds are brought up to date first, because the lookup below must find the section that
    // the break has just made.
    doc.UpdateSectionBounds();
    TSection* section = doc.SectionOfPar(caret.Par);
    if (!section) return;
    GiveEmptyHeadersAndFooters(doc, *section);
    doc.Edit.Caret = caret;
    doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
    doc.SetFlag(dfTypingAttrsPending, false);
  }
  TSection* section = doc.SectionOfPar(caret.Par);
  if (!section) return;

  // 2. The envelope's page and the fixed section format.
  TDocRange sectionRange;
  MakeDocRange(section->FirstPar, 0, section->FirstPar, 0, sectionRange);
  TPageParams page;
  InitPageParams(page);
  page.Width = width, page.Height = height, page.Landscape = 1;
  page.Left = page.Right = page.Top = page.Bottom = page.HeaderDistance = page.FooterDistance = 0;
  ChangePageParams(doc, page, sectionRange);
  TSectFormat format;  // one column, no widths of its own
  format.BreakKind = 1, format.ColumnCount = 1, format.EqualWidths = 1, format.Spacing = 720, format.LineBetween = 0;
  SetSectionFormat(doc, sectionRange, format);

  // 3. The address styles.
  ImportAddressStyles(doc);
  const int32_t addressStyle = FindAddressStyle(doc.Styles(), kEnvelopeAddressStyle);
  const int32_t returnStyle = FindAddressStyle(doc.Styles(), kEnvelopeReturnStyle);

  // 4, 5, 6. The return address, then the delivery address below it.
  doc.Edit.Caret = caret;
  doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  // Stays 0 without a return address, and the delivery block then gets its full top distance as
  // space before.
  int32_t returnHeight = 0;
  if (!addresses.Return.empty())
    returnHeight = PlaceAddress(doc, addresses.Return, true, returnStyle, width, RoundedShare(width, options.RA_Left),
                                RoundedShare(height, options.RA_Top));
  // The delivery block follows the return block, so that block's height is taken off its distance
  // from the top: 3000 twips under a block of 1200 leaves 1800, and under a block of 3500 leaves
  // 0.
  PlaceAddress(doc, addresses.Delivery, false, addressStyle, width, RoundedShare(width, options.DA_Left),
               std::max(0, RoundedShare(height, options.DA_Top) - returnHeight));

  // 7.
  doc.SetFlag(dfTypingAttrsPending, false);
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
}

namespace {

// The paragraph's style is one of the two address styles.
bool InAddressStyle(const TDoc& doc, const TPar& par) {
  const int32_t style = par.Format[psStyle];
  // Unset and undefined styles are ruled out before the comparison; otherwise a style of -1 would
  // equal the -1 that FindAddressStyle answers for an absent style.
  return style >= 0 && style != kUndefined &&
         (style == FindAddressStyle(doc.Styles(), kEnvelopeAddressStyle) ||
          style == FindAddressStyle(doc.Styles(), kEnvelopeReturnStyle));
}

bool PageHoldsAddress(const TDoc& doc, const TPage& page) {
  for (const TLine* line : page.CollectLines(0))
    if (line->Par && InAddressStyle(doc, *line->Par)) return true;
  return false;
}

}  // namespace

int32_t CountEnvelopePages(TDoc& doc) {
  doc.PaginateRest();
  int32_t count = 0;
  for (int32_t page = doc.PageCount() - 1; page >= 1; --page) {
    const TPage* box = doc.PageAt(page);
    // The first page without an address ends the count: of pages 0 to 4 with addresses on 1, 3 and
    // 4, only 4 and 3 count, giving 2.
    if (!box || !PageHoldsAddress(doc, *box)) break;
    ++count;
  }
  return count;
}

bool SelectAttachedEnvelopes(TDoc& doc) {
  const int32_t count = CountEnvelopePages(doc);
  if (count <= 0) return false;
  // The counted pages are the last ones, so 5 pages with a count of 2 make index 3 the first
  // envelope.
  const TPage* first = doc.PageAt(doc.PageCount() - count);
  const TSection* section = first ? first->GetSection() : nullptr;
  if (!section) return false;
  if (doc.IsEditingHeaderFooter()) ToggleHeaderFooter(doc, -1, nullptr);
  TDocRange main;
  GetMainTextRange(doc, main);
  const TPar* last = doc.ParAt(main.End.Par);
  const int32_t end = last ? std::max(last->CharCount() - 1, 0) : 0;
  doc.Edit.Selection.SetRange(section->FirstPar, 0, main.End.Par, end);
  doc.Edit.Caret = TDocPos{main.End.Par, end, 0, 0};
  return true;
}

bool FindSelectedEnvelopes(TDoc& doc) {
  const int32_t caretPar = doc.Edit.Caret.Par;
  if (doc.StoryOfPar(caretPar) != stMain) return false;
  // A single range is decided by its own paragraphs, and the caret's page is not consulted even
  // when they hold no address. No selection, or several ranges, leads to the page test below.
  if (doc.Edit.HasSelection() && doc.Edit.Selection.Count() == 1) {
    const TDocRange& range = *doc.Edit.Selection.GetRange(0);
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p)
      if (const TPar* par = doc.ParAt(p); par && InAddressStyle(doc, *par)) return true;
    return false;
  }
  doc.PaginateRest();
  const TPar* caret = doc.ParAt(caretPar);
  for (int32_t page = 0; page < doc.PageCount(); ++page) {
    const TPage* box = doc.PageAt(page);
    if (!box) continue;
    const std::vector<TLine*> lines = box->CollectLines(0);
    if (std::any_of(lines.begin(), lines.end(), [caret](const TLine* line) { return line->Par == caret; }))
      return PageHoldsAddress(doc, *box);
  }
  return false;
}

void AddEnvelopeToDocument(TDoc& doc, const TEnvelopeAddresses& addresses, bool scratch) {
  if (doc.IsEditingHeaderFooter()) ToggleHeaderFooter(doc, -1, nullptr);
  TDocRange main;
  GetMainTextRange(doc, main);
  const TPar* last = doc.ParAt(main.End.Par);
  const int32_t end = last ? std::max(last->CharCount() - 1, 0) : 0;
  doc.Edit.Caret = TDocPos{main.End.Par, end, 0, 0};
  doc.Edit.Selection.SetRange(main.End.Par, end, main.End.Par, end);
  TCreateEnvelopeArgs args;
  // The arguments only point to the addresses, so these must outlive the command.
  args.Addresses = &addresses;
  args.Flag = scratch ? 1 : 0;
  ExecuteCommand(doc, args);
}

void AddEnvelopesToDocument(TDoc& doc, const std::vector<TEnvelopeAddresses>& envelopes, bool scratch) {
  // One past the last done step, where the first envelope's step will land; linking from here
  // leaves earlier steps separate. A single envelope needs no link.
  const int32_t first = doc.Edit.LastDoneIndex + 1;
  for (const TEnvelopeAddresses& addresses : envelopes) AddEnvelopeToDocument(doc, addresses, scratch);
  if (envelopes.size() > 1 && !scratch) LinkOperationsFrom(doc, first);
}

TEnvelopeDialog::~TEnvelopeDialog() = default;

namespace {
// Nothing here deletes the dialog, so whoever registers it must keep it alive while the command
// can run.
TEnvelopeDialog* RegisteredEnvelopeDialog = nullptr;
}  // namespace

void RegisterEnvelopeDialog(TEnvelopeDialog* dialog) { RegisteredEnvelopeDialog = dialog; }

void ShowEnvelopeDialog(TDoc* active, const std::function<TDoc*()>& newDocument) {
  if (!RegisteredEnvelopeDialog) throw std::logic_error("the envelope command needs the envelope dialog, and none is registered");
  RegisteredEnvelopeDialog->ShowEnvelopeForm(active, newDocument);
}

void RegisterEnvelopeActions() {
  // Flag carries the reuse choice as a number, which AddEnvelopeToDocument sets to 1 for a scratch
  // document; without addresses the action does nothing.
  RegisterEditAction<TCreateEnvelopeArgs>([](TDoc& doc, TCreateEnvelopeArgs& a) {
    if (a.Addresses) CreateEnvelope(doc, *a.Addresses, a.Flag != 0);
  });
}
