// Control words of the RTF reader that shape the document rather than its characters: sections
// and page parameters, note options, table rows and cells with their borders, the document's
// options and the reader state that destinations use (dates, objects, lists).
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReaderState.h"

namespace {

// low must not be above high, or std::clamp has no defined result.
int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::clamp(value, low, high); }

// Border styles by word, in the order of the border-type codes they give.
struct TBorderWord {
  int Word;
  int32_t Style;
};
// One list serves paragraph borders and table borders. Both lookups compare every word, so the
// order does not matter to the code. kNoBorder is stored as it is for tables but becomes 0 for a
// paragraph.
constexpr TBorderWord kBorderWords[] = {
    {rw_brdrs, 1},         {rw_brdrth, 2},         {rw_brdrdb, 3},          {rw_brdrhair, 5},
    {rw_brdrdot, 6},       {rw_brdrdash, 7},       {rw_brdrdashd, 8},       {rw_brdrdashdd, 9},
    {rw_brdrtriple, 10},   {rw_brdrtnthsg, 11},    {rw_brdrthtnsg, 12},     {rw_brdrtnthtnsg, 13},
    {rw_brdrtnthmg, 14},   {rw_brdrthtnmg, 15},    {rw_brdrtnthtnmg, 16},   {rw_brdrtnthlg, 17},
    {rw_brdrthtnlg, 18},   {rw_brdrtnthtnlg, 19},  {rw_brdrwavy, 20},       {rw_brdrwavydb, 21},
    {rw_brdrdashsm, 22},   {rw_brdrdashdotstr, 23}, {rw_brdremboss, 24},    {rw_brdrengrave, 25},
    {rw_brdroutset, 26},   {rw_brdrinset, 27},     {rw_brdrnone, kNoBorder},
};

// Note numbering formats by the last letters of their words: ar, ruc, rlc, auc, alc, chi.
int32_t NoteNumbering(int index) {
  // Footnote and endnote words share one set of codes, each in its document form and its section
  // form.
  switch (index) {
    case rw_ftnnar: case rw_sftnnar: case rw_aftnnar: case rw_saftnnar: return 0;
    case rw_ftnnruc: case rw_sftnnruc: case rw_aftnnruc: case rw_saftnnruc: return 1;
    case rw_ftnnrlc: case rw_sftnnrlc: case rw_aftnnrlc: case rw_saftnnrlc: return 2;
    case rw_ftnnauc: case rw_sftnnauc: case rw_aftnnauc: case rw_saftnnauc: return 3;
    case rw_ftnnalc: case rw_sftnnalc: case rw_aftnnalc: case rw_saftnnalc: return 4;
    // The callers pass only numbering words, so what ends up here are the four that end in chi.
    default: return 9;
  }
}

}  // namespace

// Text is added at the end of the document, so the last section is the one being read. Null while
// there is none.
TSection* TRtfReader::CurrentSection() const {
  return Doc->SectionCount() > 0 ? Doc->SectionAt(Doc->SectionCount() - 1) : nullptr;
}

TSection* TRtfReader::FirstSection() const { return Doc->SectionAt(0); }

// Style, width and colour have a pointer each because the words for them use up their target one
// at a time, in any order. Null switches all three off. The call also ends paragraph border mode,
// so that the next \brdrw goes to the table.
void TRtfReader::SetBorderTargets(TTableBorder* border) {
  ParBorderWords = false;
  BorderStyleTarget = border;
  BorderWidthTarget = border;
  BorderColorTarget = border;
}

namespace {

// A pattern colour laid over a background at percent hundredths of a percent, channel by channel.
uint32_t MixColors(uint32_t back, uint32_t fore, int32_t percent) {
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int64_t b = (back >> shift) & 0xFF;
    const int64_t f = (fore >> shift) & 0xFF;
    // Adding 5000 before the division rounds to the nearest value. Black at 2500 over white gives
    // (255 * 7500 + 5000) / 10000 = 191 in each channel. percent has to lie within 0 and 10000, or
    // a channel would leave its byte.
    result |= static_cast<uint32_t>((b * (10000 - percent) + f * percent + 5000) / 10000) << shift;
  }
  return result;
}

// Zero means that the word names no side, which is how ApplyParDecorationWord recognises the
// others.
uint32_t SideOfWord(int index) {
  switch (index) {
    case rw_brdrt: return pbTop;
    case rw_brdrl: return pbLeft;
    case rw_brdrb: return pbBottom;
    case rw_brdrr: return pbRight;
    case rw_box: return pbAllSides;
    default: return 0;
  }
}

}  // namespace

// Returns true when the word has been used up here. Style, width and colour words count as the
// paragraph's only while ParBorderWords is set by a side word; otherwise they are left to the
// table code. What has been read stays in ParBorder and ParShade, so words also add up when there
// is no target.
bool TRtfReader::ApplyParDecorationWord(int index, TParFormat* target) {
  const int32_t n = Param();
  if (const uint32_t side = SideOfWord(index); side != 0) {
    // This must come before ParBorderWords is set below, because it clears that flag along with
    // the table targets.
    SetBorderTargets(nullptr);
    // A side word after a paragraph without a border starts a new one; side words in a row
    // (\brdrt\brdrb\brdrs) share the style that follows them.
    if (!ParBorderPending && (target == nullptr || ParDecoration(*target).Sides == 0)) ParBorder = {};
    // All sides share one style, width and colour. With \brdrt\brdrb\brdrs the first word starts
    // the border, the second adds its side and the style then holds for both.
    ParBorder.Sides |= side;
    ParBorderWords = ParBorderPending = true;
  } else if (index == rw_cbpat || index == rw_cfpat || index == rw_shading) {
    const int32_t value = index == rw_shading ? std::clamp(n, 0, 10000) : ColorAt(n);
    (index == rw_cbpat ? ParShade.Back : index == rw_cfpat ? ParShade.Fore : ParShade.Percent) = value;
    if (target == nullptr) return true;
    // Both -1 and the automatic colour count as not given. The background then falls back to white
    // and the pattern to black.
    const auto given = [](int32_t colour) { return colour != -1 && colour != static_cast<int32_t>(kAutoColor); };
    const uint32_t back = given(ParShade.Back) ? static_cast<uint32_t>(ParShade.Back) : 0xFFFFFFu;
    const uint32_t fore = given(ParShade.Fore) ? static_cast<uint32_t>(ParShade.Fore) : 0u;
    const int32_t percent = std::max(ParShade.Percent, 0);
    // The result is worked out again from all three values at each word, so they may come in any
    // order. \cbpat alone gives the plain background at 0 percent, and \shading2500 alone gives a
    // grey of 191.
    SetParShading(*target, given(ParShade.Back) || percent > 0, MixColors(back, fore, percent));
    return true;
  } else if (ParBorderWords && index == rw_brdrw) {
    ParBorder.Width = Param();
  } else if (ParBorderWords && index == rw_brdrcf) {
    const int32_t colour = ColorAt(n);
    // A paragraph border stores the automatic colour as 0, whereas table borders keep it as it is.
    ParBorder.Color = colour == static_cast<int32_t>(kAutoColor) ? 0u : static_cast<uint32_t>(colour);
  } else {
    const TBorderWord* word = nullptr;
    for (const TBorderWord& candidate : kBorderWords)
      if (candidate.Word == index) word = &candidate;
    // A style word without a side word before it belongs to a row or cell and goes back to the
    // caller, as does any word that is no border style.
    if (word == nullptr || !ParBorderWords) return false;
    ParBorder.Style = word->Style == kNoBorder ? 0 : word->Style;
    // The style ends the run of side words, so a later side word may start a new border.
    ParBorderPending = false;
  }
  // The whole border is written each time, so a width or colour that comes after the style still
  // reaches the paragraph.
  if (target != nullptr) SetParBorder(*target, ParBorder.Sides, ParBorder.Style, ParBorder.Width, ParBorder.Color);
  return true;
}

void TRtfReader::StartRowDefinition() {
  // Nothing of the row before carries over. Colours start as automatic, pattern and shading as
  // undefined, and the cell under definition is reset too, because its words come before the first
  // \cellx.
  RowDef = TTableRowFormat{};
  for (TTableBorder& border : RowDef.Borders) border.Color = static_cast<int32_t>(kAutoColor);
  RowDef.Background = static_cast<int32_t>(kAutoColor);
  RowDef.PatternColor = kUndefined;
  RowDef.Shading = kUndefined;
  CellDef.InitForReader();
  SetBorderTargets(nullptr);
}

// Words are tried in four passes: reader state, row and cell definition, document options and last
// the section. The first two write only to the reader's own members and the lists it is reading,
// so they also work before there is a section. A word that no pass knows has no effect.
void TRtfReader::ApplyDocumentWord(int index) {
  const int32_t n = Param();
  const int32_t n1 = ParamOrOne();
  TSection* section = CurrentSection();
  TSection* first = FirstSection();

  // Words of the reader's own state first: they need no document.
  switch (index) {
    case rw_ftnalt: Flags |= rfEndnote; return;
    // The order year, month, day, hour, minute, second is the one ReadDateGroup passes to the date
    // functions.
    case rw_yr: DateParts[0] = n; return;
    case rw_mo: DateParts[1] = n; return;
    case rw_dy: DateParts[2] = n; return;
    case rw_hr: DateParts[3] = n; return;
    case rw_min: DateParts[4] = n; return;
    case rw_sec: DateParts[5] = n; return;
    case rw_objw:
      if (Object != nullptr) Object->Width = n;
      return;
    case rw_objh:
      if (Object != nullptr) Object->Height = n;
      return;
    case rw_listid:
      // The same word names a list in the list table and the list that an override points to; the
      // flag tells them apart.
      if (Flags & rfInOverride) OverrideListId = n;
      else if (!ListsRead.empty()) ListsRead.back().Id = n;
      return;
    case rw_listsimple:
      if (!ListsRead.empty()) ListsRead.back().List->Type = n1 != 0 ? ltSingleLevel : ltMultiLevel;
      return;
    case rw_listhybrid:
      if (!ListsRead.empty()) ListsRead.back().List->Type = ltMultiLevel;
      return;
    case rw_listoverridestartat: Flags |= rfOverrideStart; return;
    case rw_levelstartat:
      if (Flags & rfInOverride) OverrideLevels[OverrideLevelIndex].StartValue = n;
      return;
    default: break;
  }

  // Borders go to the row and cell under definition, which exist without a document too.
  for (const TBorderWord& word : kBorderWords) {
    if (word.Word != index) continue;
    // The target is cleared after one use, so a second style word cannot change the same border.
    // The word ends here even when no border is waiting for it.
    if (BorderStyleTarget != nullptr) BorderStyleTarget->Style = word.Style;
    BorderStyleTarget = nullptr;
    return;
  }
  switch (index) {
    // Borders are stored as left, top, right, bottom, and for rows also the inner horizontal and
    // vertical lines. Margins use the same first four places.
    case rw_clbrdrl: SetBorderTargets(&CellDef.Borders[0]); return;
    case rw_clbrdrt: SetBorderTargets(&CellDef.Borders[1]); return;
    case rw_clbrdrr: SetBorderTargets(&CellDef.Borders[2]); return;
    case rw_clbrdrb: SetBorderTargets(&CellDef.Borders[3]); return;
    case rw_trbrdrl: SetBorderTargets(&RowDef.Borders[0]); return;
    case rw_trbrdrt: SetBorderTargets(&RowDef.Borders[1]); return;
    case rw_trbrdrr: SetBorderTargets(&RowDef.Borders[2]); return;
    case rw_trbrdrb: SetBorderTargets(&RowDef.Borders[3]); return;
    case rw_trbrdrh: SetBorderTargets(&RowDef.Borders[4]); return;
    case rw_trbrdrv: SetBorderTargets(&RowDef.Borders[5]); return;
    case rw_brdrw:
      if (BorderWidthTarget != nullptr) BorderWidthTarget->Width = n;
      BorderWidthTarget = nullptr;
      return;
    case rw_brdrcf:
      if (BorderColorTarget != nullptr) BorderColorTarget->Color = ColorAt(n);
      BorderColorTarget = nullptr;
      return;

    case rw_cellx:
      // \cellx comes after the words that describe its cell: it gives the right edge, stores the
      // finished cell and clears CellDef for the next one. Cells past kMaxTableCells are dropped,
      // and flattened tables store none, so CellCount stays within the array.
      if (!FlattenTables && RowDef.CellCount < kMaxTableCells) {
        CellDef.RightBoundary = n;
        RowDef.Cells[RowDef.CellCount++] = CellDef;
        CellDef.InitForReader();
      }
      // CellDef now stands for the next cell, so a late border word must not land in it.
      SetBorderTargets(nullptr);
      return;
    case rw_clcbpat: CellDef.Background = ColorAt(n); return;
    case rw_clcfpat: CellDef.PatternColor = ColorAt(n); return;
    case rw_clshdng:
      // Out of range shading is ignored here, while paragraph shading is clamped.
      if (n >= 0 && n <= 10000) CellDef.Shading = n;
      return;
    case rw_clvertalt: CellDef.VerticalAlignment = 0; return;
    case rw_clvertalc: CellDef.VerticalAlignment = 1; return;
    case rw_clvertalb: CellDef.VerticalAlignment = 2; return;
    case rw_clvmgf:
      // The first cell of a vertical merge carries both marks, the cells below it only Merged.
      CellDef.MergeStart = 1;
      CellDef.Merged = 1;
      return;
    case rw_clvmrg: CellDef.Merged = 1; return;
    case rw_clpadl: CellDef.Margins[0] = n; return;
    case rw_clpadt: CellDef.Margins[1] = n; return;
    case rw_clpadr: CellDef.Margins[2] = n; return;
    case rw_clpadb: CellDef.Margins[3] = n; return;
    case rw_clrltvwdth: CellDef.RelativeWidth = 1; return;
    case rw_trowd: StartRowDefinition(); return;
    case rw_trql: RowDef.Alignment = 0; return;
    case rw_trqc: RowDef.Alignment = 1; return;
    case rw_trqr: RowDef.Alignment = 2; return;
    case rw_trkeep: RowDef.CantSplit = 1; return;
    case rw_trhdr: RowDef.HeaderRow = 1; return;
    case rw_trleft: RowDef.LeftEdge = n; return;
    case rw_trrh: RowDef.RowHeight = n; return;
    case rw_trgaph:
      // One number sets the left and right margins together; a later \trpaddl or \trpaddr can
      // still change one of them.
      RowDef.CellMargins[0] = n;
      RowDef.CellMargins[2] = RowDef.CellMargins[0];
      return;
    case rw_trpaddl: RowDef.CellMargins[0] = n; return;
    case rw_trpaddt: RowDef.CellMargins[1] = n; return;
    case rw_trpaddr: RowDef.CellMargins[2] = n; return;
    case rw_trpaddb: RowDef.CellMargins[3] = n; return;
    case rw_trcbpat: RowDef.Background = ColorAt(n); return;
    case rw_trcfpat: RowDef.PatternColor = ColorAt(n); return;
    case rw_trshdng:
      if (n >= 0 && n <= 10000) RowDef.Shading = n;
      return;
    case rw_trftswidth: RowDef.WidthKind = n; return;
    // The width counts only for kind 2 and is 0 otherwise, so \trftsWidth has to come before it.
    case rw_trwwidth: RowDef.PreferredWidth = RowDef.WidthKind == 2 ? n : 0; return;
    default: break;
  }

  switch (index) {
    // ---- the document's options
    case rw_tblseltype: State.Options.TableSelectionType = n >= 0 && n <= 3 ? n : 255; return;
    // Anything below 1 falls back to 720 twips, half an inch.
    case rw_deftab: Doc->DefaultTabWidth = n < 1 ? 720 : n; return;
    case rw_hyphauto: Doc->AutoHyphenation = static_cast<uint8_t>(n1 != 0); return;
    case rw_hyphcaps: Doc->HyphenateCaps = static_cast<uint8_t>(n1 != 0); return;
    case rw_hyphconsec: Doc->ConsecutiveHyphens = n; return;
    case rw_hyphhotz: Doc->HyphenationZone = n; return;
    case rw_viewscale: Doc->SavedView.Scale = n; return;
    case rw_viewzk:
      if (n >= 0 && n <= 3) Doc->SavedView.Fit = n == 0 ? zmFixed : n == 1 ? zmWholePage : n == 2 ? zmPageWidth : zmTextWidth;
      return;
    default: break;
  }
  // Everything from here on writes to a section.
  if (section == nullptr || first == nullptr) return;
  TPageParams& page = section->Page;
  // \colno counts from 1 and the array from 0: \colno2 makes \colw write Columns[1]. Before any
  // \colno CurrentColumn is 0, and the clamp then gives the first column.
  const int column = std::clamp(CurrentColumn - 1, 0, kMaxColumns - 1);
  switch (index) {
    // ---- page
    case rw_paperw: case rw_pgwsxn: page.Width = n; break;
    // The document word and the section word both write to the section being read. Ahead of the
    // text that is the first section, which thus holds the document's page size and margins for
    // \sectd to copy.
    case rw_paperh: case rw_pghsxn: page.Height = n; break;
    case rw_margl: case rw_marglsxn: page.Left = n; break;
    case rw_margr: case rw_margrsxn: page.Right = n; break;
    case rw_margt: case rw_margtsxn: page.Top = n; break;
    case rw_margb: case rw_margbsxn: page.Bottom = n; break;
    case rw_headery: page.HeaderDistance = n; break;
    case rw_footery: page.FooterDistance = n; break;
    case rw_landscape: case rw_lndscpsxn: page.Landscape = 1; break;
    // Mirrored margins and facing pages hold for the whole document, so they go to the first
    // section wherever the word stands.
    case rw_margmirror: first->Page.MirrorMargins = 1; break;
    case rw_facingp: first->Page.DiffOddEven = 1; break;
    case rw_titlepg: page.DiffFirstPage = 1; break;
    case rw_sectfullsaved: page.FullSetup = 1; break;
    case rw_endnhere: page.SuppressEndnotes = 0; break;

    // ---- columns and breaks
    case rw_cols: section->Format.ColumnCount = n; break;
    case rw_colsx: section->Format.Spacing = n; break;
    // The upper bound comes from the column count, so \cols has to be read before \colno.
    case rw_colno: CurrentColumn = Clamp(n, 1, ColumnCountOf(section->Format)); break;
    case rw_colw:
      // A width of its own for one column ends the equal division; \colsr does the same.
      section->Format.Columns[column].Width = n;
      section->Format.EqualWidths = 0;
      break;
    case rw_colsr:
      section->Format.Columns[column].SpaceAfter = n;
      section->Format.EqualWidths = 0;
      break;
    case rw_linebetcol: section->Format.LineBetween = 1; break;
    case rw_sbknone: case rw_sbkpage: case rw_sbkeven: case rw_sbkodd:
      // The kind of break that ended the section before: the first section has none.
      if (Doc->SectionCount() >= 2)
        Doc->SectionAt(Doc->SectionCount() - 2)->Format.BreakKind =
            index == rw_sbknone ? sbContinuous : index == rw_sbkpage ? sbNewPage : index == rw_sbkeven ? sbEvenPage : sbOddPage;
      break;

    // ---- page numbers
    case rw_pgndec: section->PageNumberFormat = pnDecimal; break;
    case rw_pgnlcltr: section->PageNumberFormat = pnLowerLetters; break;
    case rw_pgnucltr: section->PageNumberFormat = pnUpperLetters; break;
    case rw_pgnlcrm: section->PageNumberFormat = pnLowerRoman; break;
    case rw_pgnucrm: section->PageNumberFormat = pnUpperRoman; break;
    case rw_pgncont: section->PageNumberRestart = -1; break;
    // The last word wins, so \pgnrestart\pgnstarts5 starts at 5. -1 above means that numbering
    // goes on from the section before.
    case rw_pgnrestart: section->PageNumberRestart = 1; break;
    case rw_pgnstarts: section->PageNumberRestart = n; break;

    // ---- notes
    case rw_ftnbj: case rw_sftnbj: section->Footnotes.Position = 1; break;
    case rw_ftntj: case rw_sftntj: section->Footnotes.Position = 2; break;
    case rw_ftnnar: case rw_ftnnruc: case rw_ftnnrlc: case rw_ftnnauc: case rw_ftnnalc: case rw_ftnnchi:
    case rw_sftnnar: case rw_sftnnruc: case rw_sftnnrlc: case rw_sftnnauc: case rw_sftnnalc: case rw_sftnnchi:
      section->Footnotes.NumberFormat = NoteNumbering(index);
      break;
    case rw_ftnstart: case rw_sftnstart: section->Footnotes.FirstNumber = n; break;
    // 0 numbers on through the document, 1 starts again in each section and 2 on each page.
    case rw_ftnrstcont: case rw_sftnrstcont: section->Footnotes.Restart = 0; break;
    case rw_ftnrestart: case rw_sftnrestart: section->Footnotes.Restart = 1; break;
    case rw_ftnrstpg: case rw_sftnrstpg: section->Footnotes.Restart = 2; break;
    case rw_aenddoc: section->Endnotes.Position = 3; break;
    case rw_aendnotes: section->Endnotes.Position = 0; break;
    case rw_aftnnar: case rw_aftnnruc: case rw_aftnnrlc: case rw_aftnnauc: case rw_aftnnalc: case rw_aftnnchi:
    case rw_saftnnar: case rw_saftnnruc: case rw_saftnnrlc: case rw_saftnnauc: case rw_saftnnalc: case rw_saftnnchi:
      section->Endnotes.NumberFormat = NoteNumbering(index);
      break;
    case rw_aftnstart: case rw_saftnstart: section->Endnotes.FirstNumber = n; break;
    case rw_aftnrstcont: case rw_saftnrstcont: section->Endnotes.Restart = 0; break;
    case rw_aftnrestart: case rw_saftnrestart: section->Endnotes.Restart = 1; break;

    case rw_sectd: {
      // A section's own defaults; the first section keeps what the document words gave it, and
      // headers, footers and endnotes never reset the section they stand in.
      if (Doc->SectionCount() < 2 || (Flags & (rfNoBookmarks | rfEndnote))) break;
      // InitDefaults wipes the section, so what \sectd must not lose is saved first and put back
      // after it: mirroring, facing pages, note options and FullSetup.
      const uint8_t mirror = page.MirrorMargins;
      const uint8_t facing = page.DiffOddEven;
      const TNoteOptions footnotes = section->Footnotes;
      const TNoteOptions endnotes = section->Endnotes;
      const uint8_t fullSetup = page.FullSetup;
      section->InitDefaults();
      page.FullSetup = fullSetup;
      // Endnotes stand at the end of the document unless the section says "\endnhere", as in
      // the first section.
      page.SuppressEndnotes = 1;
      page.MirrorMargins = mirror;
      page.DiffOddEven = facing;
      section->Footnotes = footnotes;
      section->Endnotes = endnotes;
      // Size and margins start from the first section: after \paperw12240 at the head of the file,
      // a later section is 12240 wide until its own \pgwsxn.
      page.Width = first->Page.Width;
      page.Height = first->Page.Height;
      page.Left = first->Page.Left;
      page.Right = first->Page.Right;
      page.Top = first->Page.Top;
      page.Bottom = first->Page.Bottom;
      break;
    }
    default: break;
  }
}

// ---- ends of cells, rows and sections

void TRtfReader::EndCell() {
  // A flattened table, or a row that is already full, gets a paragraph mark in place of the cell
  // end. Such an end is not counted, so CellsEnded never passes kMaxTableCells.
  if (FlattenTables || CellsEnded >= kMaxTableCells) {
    Builder.AppendSpecial(ccParMark);
    return;
  }
  Builder.EndCell();
  ++CellsEnded;
}

void TRtfReader::EndRow() {
  // Text after the last cell end is a cell of its own: a row end stands alone in its paragraph.
  if (Builder.Par().CharCount() > 0) {
    EndCell();
    // The row end needs an empty paragraph of its own, so a new one is started after each cell end
    // made here.
    StartNextParagraph();
  }
  // Cells the row defines but the text did not end stand empty.
  while (CellsEnded < RowDef.CellCount) {
    // Each pass counts one more cell, and CellCount is at most kMaxTableCells, so the loop ends.
    // With flattened tables \cellx stores no cells and there is nothing to fill.
    EndCell();
    StartNextParagraph();
  }
  // Cells the text ended but the row did not define get a default width.
  while (RowDef.CellCount < CellsEnded && RowDef.CellCount < kMaxTableCells) {
    TTableCell cell;
    cell.InitForReader();
    // The new cell starts at the right edge of the one before it, or at the row's left edge when
    // it is the first, and is 720 twips wide. After an edge at 2880 it ends at 3600; with no cells
    // and no left edge it ends at 720.
    const int32_t left = RowDef.CellCount == 0 ? RowDef.LeftEdge : RowDef.Cells[RowDef.CellCount - 1].RightBoundary;
    cell.RightBoundary = (left == kUndefined ? 0 : left) + 720;
    RowDef.Cells[RowDef.CellCount++] = cell;
  }
  Builder.EndRow(RowDef);
  // Only the count of ended cells is reset. RowDef stays, so a following row without \trowd uses
  // the same definition.
  CellsEnded = 0;
}

void TRtfReader::EndSection() {
  TSection* section = CurrentSection();
  // A section can end only in the main text outside tables. In a note, a header or a cell the word
  // just ends the paragraph.
  if (section == nullptr || SecondaryStory || Builder.InStory() || Builder.Par().Format[psInTable] != 0) {
    Builder.AppendSpecial(ccParMark);
    return;
  }
  Builder.EndSection();
  // The section that has just begun is now the last one. Its FullSetup stays off until
  // \sectfullsaved sets it.
  if (TSection* next = CurrentSection()) next->Page.FullSetup = 0;
  CurrentColumn = 0;
}
