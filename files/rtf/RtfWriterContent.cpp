// Paragraph content of the RTF writer: paragraph and character properties, text, special
// characters, fields, bookmarks, note references and table rows.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/TableRow.h"
#include "files/rtf/RtfWords.h"
#include "files/rtf/RtfWriter.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"

namespace {

// An unlisted kind, 5 for instance, comes out as rw_ulthldash rather than as no underline. Only
// kind 0 gives the word that ends underlining.
int UnderlineWord(int32_t kind) {
  switch (kind) {
    case 0: return rw_ulnone;
    case 1: return rw_ul;
    case 2: return rw_ulw;
    case 3: return rw_uldb;
    case 4: return rw_uld;
    case 6: return rw_ulth;
    case 7: return rw_uldash;
    case 9: return rw_uldashd;
    case 10: return rw_uldashdd;
    case 11: return rw_ulwave;
    case 20: return rw_ulthd;
    case 23: return rw_ulthdash;
    case 25: return rw_ulthdashd;
    case 26: return rw_ulthdashdd;
    case 27: return rw_ulhwave;
    case 39: return rw_ulldash;
    case 43: return rw_ululdbwave;
    default: return rw_ulthldash;
  }
}

// Shared by paragraph borders and table cells. Styles without a case, such as 0, 1 or 4, become a
// plain single line; 255 is the style that says there is no border.
int BorderWord(int32_t style) {
  switch (style) {
    case 2: return rw_brdrth;
    case 3: return rw_brdrdb;
    case 5: return rw_brdrhair;
    case 6: return rw_brdrdot;
    case 7: return rw_brdrdash;
    case 8: return rw_brdrdashd;
    case 9: return rw_brdrdashdd;
    case 10: return rw_brdrtriple;
    case 11: return rw_brdrtnthsg;
    case 12: return rw_brdrthtnsg;
    case 13: return rw_brdrtnthtnsg;
    case 14: return rw_brdrtnthmg;
    case 15: return rw_brdrthtnmg;
    case 16: return rw_brdrtnthtnmg;
    case 17: return rw_brdrtnthlg;
    case 18: return rw_brdrthtnlg;
    case 19: return rw_brdrtnthtnlg;
    case 20: return rw_brdrwavy;
    case 21: return rw_brdrwavydb;
    case 22: return rw_brdrdashsm;
    case 23: return rw_brdrdashdotstr;
    case 24: return rw_brdremboss;
    case 25: return rw_brdrengrave;
    case 26: return rw_brdroutset;
    case 27: return rw_brdrinset;
    case 255: return rw_brdrnone;
    default: return rw_brdrs;
  }
}

// Table structure found from the paragraphs themselves (the document's table index covers only
// what layout has seen): a row is the run of table paragraphs up to its row-end paragraph.
bool InTable(const TDoc& doc, int32_t index) {
  // An index outside the document counts as not in a table, so callers may probe the neighbours of
  // the first and last paragraph.
  return index >= 0 && index < doc.ParCount() && doc.ParAt(index)->Format[psInTable] != 0;
}

// The row-end paragraph of the row holding index, -1 when there is none in its story.
int32_t RowEndPar(const TDoc& doc, int32_t index) {
  // The row-end paragraph itself may have lost the table slot (a container's last paragraph).
  const int32_t storyEnd = doc.StoryEnd(doc.StoryOfPar(index));
  for (int32_t p = index; p <= storyEnd; ++p) {
    if (RowEndHandle(*doc.ParAt(p)) != 0) return p;
    if (!InTable(doc, p)) break;
  }
  return -1;
}

// Walks back until the paragraph before is outside the table or ends a row. If 4 and 7 are row
// ends and 5 and 6 hold cells, then 5, 6 and 7 all give 5: a row-end paragraph belongs to the row
// it closes.
int32_t RowStartPar(const TDoc& doc, int32_t index) {
  const int32_t storyStart = doc.StoryStart(doc.StoryOfPar(index));
  int32_t p = index;
  while (p > storyStart && InTable(doc, p - 1) && RowEndHandle(*doc.ParAt(p - 1)) == 0) --p;
  return p;
}

// The zero-based cell, found by counting the cell ends between the row's start and index. Several
// paragraphs of one cell share a number. The row-end paragraph of a three-cell row gives 3, one
// past the last cell, so RowDefinition clamps the result.
int32_t CellOfPar(const TDoc& doc, int32_t index) {
  int32_t cell = 0;
  for (int32_t p = RowStartPar(doc, index); p < index; ++p) {
    const TPar& par = *doc.ParAt(p);
    if (par.LastCharCode() == ccCellEnd) ++cell;
  }
  return cell;
}

// The cells a row has by its paragraphs, from its first paragraph on: each one that ends in a
// cell end, up to the row end or the end of the run of table paragraphs.
int32_t CellEndsOfRow(const TDoc& doc, int32_t first) {
  const int32_t storyEnd = doc.StoryEnd(doc.StoryOfPar(first));
  int32_t cells = 0;
  for (int32_t p = first; p <= storyEnd && InTable(doc, p); ++p) {
    const TPar& par = *doc.ParAt(p);
    // Tested before the cell end is counted, so the row-end paragraph never adds a cell.
    if (RowEndHandle(par) != 0) break;
    if (par.LastCharCode() == ccCellEnd) ++cells;
  }
  return cells;
}

// The field kinds for which FieldStart repeats a changed language inside the field instruction.
bool IsDateKind(uint8_t kind) {
  return kind == fkCreateDate || kind == fkSaveDate || kind == fkPrintDate || kind == fkDate || kind == fkTime;
}

}  // namespace

// --- Character and paragraph properties ------------------------------------------------------

void TRtfWriter::CharProp(int slot, int32_t v) {
  // Writes the words for one slot and leaves LastChar alone. Callers compare with LastChar and
  // sort out kUndefined beforehand, and record the new value afterwards.
  switch (slot) {
    case csFont: WordN(rw_f, v); break;
    case csSize: WordN(rw_fs, v); break;
    case csBold: Toggle(rw_b, v != 0); break;
    case csItalic: Toggle(rw_i, v != 0); break;
    case csStrike: Toggle(rw_strike, v != 0); break;
    case csDoubleStrike: WordN(rw_striked, v); break;
    case csUnderline: Word(UnderlineWord(v)); break;
    case csUnderlineColor: WordN(rw_ulc, Context.ColorNumber(v)); break;
    // Writes nothing, yet CharDiffs still records the slot as written. The \cs words for notes
    // come from Marker.
    case csCharStyle: break;
    case csSmallCaps: Toggle(rw_scaps, v != 0); break;
    case csAllCaps: Toggle(rw_caps, v != 0); break;
    case csShadow: Toggle(rw_shad, v != 0); break;
    case csOutline: Toggle(rw_outl, v != 0); break;
    case csEmboss: Toggle(rw_embo, v != 0); break;
    case csEngrave: Toggle(rw_impr, v != 0); break;
    case csColor: WordN(rw_cf, Context.ColorNumber(v)); break;
    case csHighlight: WordN(rw_highlight, Context.ColorNumber(v)); break;
    case csVertPos:
      if (v == 0) Word(rw_nosupersub);
      if (v == 1) Word(rw_super);
      if (v == 2) Word(rw_sub);
      break;
    case csScale: WordN(rw_charscalex, v); break;
    case csSpacing:
      // \expnd counts quarter points and \expndtw twips, so a reader that knows only the older
      // word still gets an approximation. A spacing of 30 gives \expnd6\expndtw30; 7 gives
      // \expnd1, as the division drops the remainder.
      WordN(rw_expnd, v * 4 / 20);
      WordN(rw_expndtw, v);
      break;
    case csRaise:
      if (v < 0)
        WordN(rw_dn, -2 * v);
      else
        WordN(rw_up, 2 * v);
      break;
    case csKerning: WordN(rw_kerning, v); break;
    case csLanguage: WordN(rw_lang, v); break;
    default: break;
  }
}

// An undefined slot writes nothing and leaves LastChar as it was, so a later defined value is
// still compared with what the reader really has.
void TRtfWriter::CharDiffs(const TCharFormat& format) {
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (format[slot] != LastChar[slot] && format[slot] != kUndefined) {
      CharProp(slot, format[slot]);
      LastChar[slot] = format[slot];
    }
}

// The reference is what the reader holds at this point: LastPar, or the defaults just after \pard.
// Nothing is recorded here; ParFormat stores the new state afterwards.
void TRtfWriter::ParProps(const TParFormat& f, const TParFormat& ref) {
  const auto differs = [&](int slot) { return f[slot] != kUndefined && f[slot] != ref[slot]; };
  if (differs(psFirstIndent)) WordN(rw_fi, f[psFirstIndent]);
  if (differs(psLeftIndent)) WordN(rw_li, f[psLeftIndent]);
  // \slmult says how to read the number of \sl, so a change of either writes both. A spacing of
  // 360 with an undefined multiple gives \sl360\slmult1; an undefined spacing writes neither.
  if ((differs(psLineSpacing) || differs(psLineMultiple)) && f[psLineSpacing] != kUndefined) {
    WordN(rw_sl, f[psLineSpacing]);
    WordN(rw_slmult, f[psLineMultiple] == kUndefined ? 1 : f[psLineMultiple]);
  }
  if (differs(psRightIndent)) WordN(rw_ri, f[psRightIndent]);
  if (differs(psAlignment)) {
    const int words[4] = {rw_ql, rw_qc, rw_qr, rw_qj};
    // The clamp keeps the index inside the array: a value above 3 is written as justified, one
    // below 0 as left.
    Word(words[std::clamp(f[psAlignment], 0, 3)]);
  }
  if (differs(psKeepNext)) Word(f[psKeepNext] ? rw_keepn : rw_keepnoff);
  if (differs(psKeepTogether)) Word(f[psKeepTogether] ? rw_keep : rw_keepoff);
  if (differs(psPageBreakBefore)) Word(f[psPageBreakBefore] ? rw_pagebb : rw_pagebboff);
  if (differs(psWidowControl)) {
    if (InStyleSheet) {
      Word(f[psWidowControl] ? rw_widctlpar : rw_nowidctlpar);
    } else {
      Word(rw_nowidctlpar);
      if (f[psWidowControl]) Word(rw_widctlpar);
    }
  }
  if (differs(psNoHyphenation)) {
    // The slot has the opposite sense to the word: set means no hyphenation, which is \hyphpar0.
    if (f[psNoHyphenation])
      WordN(rw_hyphpar, 0);
    else
      Word(rw_hyphpar);
  }
  const auto spacing = [&](int slot, int word, int autoWord) {
    if (!differs(slot)) return;
    // -20 marks automatic spacing, for which the auto word overrides the number. Going from -20 to
    // 120 must therefore write \sb120\sbauto0, since with automatic spacing still on the 120 would
    // be ignored.
    if (f[slot] == -20) {
      WordN(word, 280);
      WordN(autoWord, 1);
      return;
    }
    WordN(word, f[slot]);
    if (ref[slot] == -20) WordN(autoWord, 0);
  };
  spacing(psSpaceBefore, rw_sb, rw_sbauto);
  spacing(psSpaceAfter, rw_sa, rw_saauto);
  // Only switching on has a word here. Switching off relies on ParFormat choosing \pard.
  if (differs(psNoSpaceSameStyle) && f[psNoSpaceSameStyle]) Word(rw_contextualspace);
  ParDecorationProps(f, ref);
  if (differs(psStyle)) WordN(rw_s, f[psStyle]);
  if (differs(psOutlineLevel)) {
    const TStyle* style = f[psStyle] != kUndefined ? Doc.Styles().At(f[psStyle]) : nullptr;
    // For a heading style the level is left to the style. Without a known style it is written out.
    if (style == nullptr || !style->IsHeading()) WordN(rw_outlinelevel, f[psOutlineLevel]);
  }
  if (differs(psTabs) && TabManager != nullptr) {
    if (const TTabTable* table = TabManager->GetTable(f[psTabs])) {
      for (TTabStop stop : table->Stops) {
        // Kind and leader words apply to the next \tx, so they have to come before it. A bar tab
        // has its own word, \tb, and takes neither. A left tab has no kind word.
        const int kind = TabKind(stop);
        if (kind == tkBar) {
          WordN(rw_tb, TabPosition(stop));
          continue;
        }
        if (InListTable) Word(rw_jclisttab);
        if (kind == tkCenter) Word(rw_tqc);
        if (kind == tkRight) Word(rw_tqr);
        if (kind == tkDecimal) Word(rw_tqdec);
        // Kind 6 is the stop that Paragraph adds for a hanging number. In the list table the word
        // has already been written above, so it is not repeated.
        if (kind == 6 && !InListTable) Word(rw_jclisttab);
        const int leader = TabLeader(stop);
        if (leader == tlDots) Word(rw_tldot);
        if (leader == tlHyphens) Word(rw_tlhyph);
        if (leader == tlUnderline) Word(rw_tlul);
        WordN(rw_tx, TabPosition(stop));
      }
    }
  }
  // A paragraph taken out of its style's list says so ("\ls0"): without it a reader gives it the
  // style's list and a number.
  const TStyle* listStyle =
      !InListTable && !InStyleSheet && f[psStyle] != kUndefined ? Doc.Styles().At(f[psStyle]) : nullptr;
  if (f[psList] == 0 && listStyle != nullptr && listStyle->HasList()) {
    // Once said, it holds for the paragraphs that follow without "\pard".
    const bool said = &ref == &LastPar && ref[psList] == 0 && ref[psStyle] == f[psStyle];
    if (!said) WordN(rw_ls, 0);
  } else if (differs(psList)) {
    const TAutoList* list = Doc.ListOfHandle(static_cast<uint32_t>(f[psList]));
    // A handle that finds no list, or a list without a positive number, writes no \ls.
    if (list != nullptr && list->ListNumber > 0) WordN(rw_ls, list->ListNumber);
  }
  if (differs(psListLevel)) WordN(rw_ilvl, f[psListLevel]);
  // There is no word for leaving the table, so ParFormat forces \pard when this slot is cleared.
  if (differs(psInTable) && f[psInTable] && Context.TableStructureKept) Word(rw_intbl);
}

void TRtfWriter::ParDecorationProps(const TParFormat& f, const TParFormat& ref) {
  const auto differs = [&](int slot) { return f[slot] != kUndefined && f[slot] != ref[slot]; };
  const TParDecoration decoration = ParDecoration(f);
  if (differs(psShading) && decoration.Shaded)
    WordN(rw_cbpat, Context.ColorNumber(static_cast<int32_t>(decoration.Shading)));
  // Style, width and colour words describe the side named just before them, so a change in one
  // part rewrites each side that is present. A side that has gone is not mentioned here; it takes
  // the \pard that ParFormat forces.
  if ((differs(psBorder) || differs(psBorderColor)) && decoration.Sides != 0) {
    const std::pair<uint32_t, int> sides[4] = {{pbTop, rw_brdrt}, {pbLeft, rw_brdrl}, {pbBottom, rw_brdrb}, {pbRight, rw_brdrr}};
    for (const auto& [side, word] : sides) {
      if ((decoration.Sides & side) == 0) continue;
      Word(word);
      Word(BorderWord(decoration.Style));
      WordN(rw_brdrw, decoration.Width);
      if (decoration.Color != 0) WordN(rw_brdrcf, Context.ColorNumber(static_cast<int32_t>(decoration.Color)));
    }
  }
}

// Counts the differing slots both ways and takes the shorter. With five differences from the last
// format but two from the defaults, it writes \pard and those two. A tie goes to the plain
// difference, which saves the \pard.
void TRtfWriter::ParFormat(const TParFormat& format) {
  if (format == LastPar) return;
  TParFormat defaults = kRtfParDefaults;
  // The state after \pard is taken to include the document's own widow control, so only a
  // paragraph that departs from it needs a word.
  defaults[psWidowControl] = Doc.WidowControl;
  int d1 = 0;
  int d2 = 0;
  for (int slot = 0; slot < kParSlotCount; ++slot) {
    d1 += format[slot] != LastPar[slot];
    d2 += format[slot] != defaults[slot];
  }
  const auto clears = [&](int slot) { return LastPar[slot] != 0 && format[slot] == 0; };
  // Changes that need the reset whatever the counts say. Leaving a table is one, as ParProps
  // writes \intbl only for entering. Tab stops are another: new \tx words add to those the reader
  // already has, so the old ones would remain. Starting from tab table -1 there are none to
  // remove, and the difference will do.
  const bool noOffWord = clears(psList) || clears(psKeepNext) || clears(psKeepTogether) ||
                         clears(psPageBreakBefore) || clears(psNoSpaceSameStyle) || clears(psInTable) ||
                         (format[psOutlineLevel] != LastPar[psOutlineLevel] && format[psOutlineLevel] == 9) ||
                         (format[psTabs] != LastPar[psTabs] && LastPar[psTabs] != -1) ||
                         // A border or shading is taken away, or its sides changed, only by \pard.
                         (format[psShading] != LastPar[psShading] && LastPar[psShading] != 0) ||
                         ((format[psBorder] != LastPar[psBorder] || format[psBorderColor] != LastPar[psBorderColor]) &&
                          LastPar[psBorder] != 0);
  if (d2 >= d1 && !noOffWord) {
    ParProps(format, LastPar);
  } else {
    Word(rw_pard);
    ParProps(format, defaults);
  }
  // Stored whole, undefined slots included, so a later defined value in such a slot counts as a
  // change and is written.
  LastPar = format;
}

// --- Paragraphs ------------------------------------------------------------------------------

void TRtfWriter::RowDefinition(int32_t index, const TTableRow& row) {
  const TDocRange& range = Context.Options.Range;
  // Headers, notes and other stories lie outside the range and get their full rows. Only a row
  // within the range can be cut down to some of its cells.
  const bool inside = index >= range.Start.Par && index <= range.End.Par && Doc.StoryOfPar(index) == Doc.StoryOfPar(range.Start.Par);
  const int32_t cells = row.UsedCells();
  int32_t firstCell = 0;
  int32_t lastCell = cells - 1;
  if (inside) {
    // A range that starts in the middle of a row defines the row from that cell on, and one that
    // ends in the same row stops at its last cell. The upper limit of at least 0 keeps the clamps
    // valid for a row without cells.
    firstCell = std::clamp(CellOfPar(Doc, index), 0, std::max(cells - 1, 0));
    if (RowEndPar(Doc, range.End.Par) == RowEndPar(Doc, index))
      lastCell = std::clamp(CellOfPar(Doc, range.End.Par), firstCell, std::max(cells - 1, 0));
  }
  // When leading cells are left out, the others move left by their width. With a left edge of 0,
  // boundaries 720, 1440 and 2160 and a start in cell 1, the shift is 720 and the cells end at 720
  // and 1440.
  const int32_t shift = firstCell > 0 ? row.Cells[firstCell - 1].RightBoundary - row.LeftEdge : 0;
  Word(rw_trowd);
  if (row.HeaderRow) Word(rw_trhdr);
  if (row.CantSplit) Word(rw_trkeep);
  if (row.Alignment == 1) Word(rw_trqc);
  if (row.Alignment == 2) Word(rw_trqr);
  // The margins are stored left, top, right, bottom, as the \trpadd words below show; the gap uses
  // the left one.
  WordN(rw_trgaph, row.CellMargins[0]);
  WordN(rw_trleft, row.LeftEdge);
  if (row.RowHeight != 0) WordN(rw_trrh, row.RowHeight);
  bool wholeTable = !inside;
  if (inside) {
    const int32_t storyStart = Doc.StoryStart(Doc.StoryOfPar(index));
    const int32_t storyEnd = Doc.StoryEnd(Doc.StoryOfPar(index));
    int32_t first = index;
    int32_t last = index;
    while (first > storyStart && InTable(Doc, first - 1)) --first;
    while (last < storyEnd && InTable(Doc, last + 1)) ++last;
    // The preferred width belongs to the table as a whole, so it is written only if the range
    // holds it from its first character. For a table in paragraphs 10 to 19, a range starting at
    // paragraph 12, or inside paragraph 10, leaves the width out.
    wholeTable = first >= range.Start.Par && (first > range.Start.Par || range.Start.Char == 0) &&
                 last <= range.End.Par;
  }
  if (wholeTable && row.PreferredWidth != 0) {
    RawWord("\\trftsWidth2\\trwWidth");
    Number(row.PreferredWidth);
  }
  if (row.Background != static_cast<int32_t>(kAutoColor)) WordN(rw_trcbpat, Context.ColorNumber(row.Background));
  RawWord("\\trpaddfb3");
  WordN(rw_trpaddb, row.CellMargins[3]);
  RawWord("\\trpaddfl3");
  WordN(rw_trpaddl, row.CellMargins[0]);
  RawWord("\\trpaddfr3");
  WordN(rw_trpaddr, row.CellMargins[2]);
  RawWord("\\trpaddft3");
  WordN(rw_trpaddt, row.CellMargins[1]);
  // The check against cells matters for an empty row, where the clamps above can give 0 for both
  // ends.
  for (int32_t c = firstCell; c <= lastCell && c < cells; ++c) {
    const TTableCell& cell = row.Cells[c];
    // MergeStart is tested first, so a cell with both marks begins the vertical merge.
    if (cell.MergeStart)
      Word(rw_clvmgf);
    else if (cell.Merged)
      Word(rw_clvmrg);
    if (cell.RelativeWidth) Word(rw_clrltvwdth);
    // Each pair joins a side's word to its place in Borders, which is ordered left, top, right,
    // bottom like the margins.
    const int sides[4][2] = {{rw_clbrdrt, 1}, {rw_clbrdrl, 0}, {rw_clbrdrb, 3}, {rw_clbrdrr, 2}};
    for (const auto& side : sides) {
      const TTableBorder& border = cell.Borders[side[1]];
      Word(side[0]);
      Word(BorderWord(border.Style));
      // A side without a border is still named and given its none word, but has no width or colour
      // to write.
      if (border.Style == kNoBorder) continue;
      WordN(rw_brdrw, border.Width);
      if (border.Color != static_cast<int32_t>(kAutoColor)) WordN(rw_brdrcf, Context.ColorNumber(border.Color));
    }
    // The second margin decides for all four: if it is undefined, the cell writes none of its own
    // and the row's padding applies.
    if (cell.Margins[1] != kUndefined) {
      WordN(rw_clpadl, cell.Margins[0]);
      WordN(rw_clpadt, cell.Margins[1]);
      WordN(rw_clpadb, cell.Margins[3]);
      WordN(rw_clpadr, cell.Margins[2]);
      RawWord("\\clpadfl3\\clpadft3\\clpadfb3\\clpadfr3");
    }
    if (cell.VerticalAlignment == 1) Word(rw_clvertalc);
    if (cell.VerticalAlignment == 2) Word(rw_clvertalb);
    if (cell.Background != static_cast<int32_t>(kAutoColor)) WordN(rw_clcbpat, Context.ColorNumber(cell.Background));
    // \cellx closes the definition of a cell, so everything said about the cell has to stand
    // before it.
    WordN(rw_cellx, cell.RightBoundary - shift);
  }
}

void TRtfWriter::ListText(TPar& par) {
  TPar* label = par.ListLabel();
  if (label == nullptr || label->CharCount() == 0) return;
  // The closing brace takes the reader back to the formats before the label, so the writer's
  // record is kept here and put back at the end. Otherwise later differences would be measured
  // against the label's formats.
  const TCharFormat savedChar = LastChar;
  const TParFormat savedPar = LastPar;
  Raw("{");
  Word(rw_listtext);
  Word(rw_pard);
  Word(rw_plain);
  // \plain falls back on the reader's own default font and size. Both are written out so that
  // DefaultCharAttrs is a true record of the state.
  WordN(rw_f, DefaultCharAttrs[csFont]);
  WordN(rw_fs, DefaultCharAttrs[csSize]);
  LastChar = DefaultCharAttrs;
  LastPar = par.Format;
  ListNumberMode = true;
  // The label's own last character is its follow character (a tab or a blank) or a mark.
  WriteContent(*label, -1, 0, label->CharCount());
  ListNumberMode = false;
  Raw("}");
  LastChar = savedChar;
  LastPar = savedPar;
}

void TRtfWriter::Special(int32_t kind) {
  switch (kind) {
    case ccParMark:
      // A backslash followed by a carriage return is RTF's other way of writing \par.
      if (Raw8Bit)
        Raw("\\\r");
      else
        Word(rw_par);
      break;
    case ccColumnBreak: Word(rw_column); break;
    case ccLineBreak: Word(rw_line); break;
    case ccPageBreak: Word(rw_page); break;
    case ccTab: Word(rw_tab); break;
    case ccNonBreakingSpace: Raw("\\~"); break;
    case ccNonBreakingHyphen: Raw("\\_"); break;
    case ccEmDash: Word(rw_emdash); break;
    case ccEnDash: Word(rw_endash); break;
    case ccOptionalHyphen: Raw("\\-"); break;
    case ccNoteRef: Word(rw_chftn); break;
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace: {
      const int32_t code = kind == ccEnSpace ? 8194 : kind == ccEmSpace ? 8195 : 8197;
      WordN(rw_u, code);
      Raw("  ");
      break;
    }
    default: break;
  }
}

// Called after a character has been written, so that a note group stands directly behind its
// reference character. While a symbol field suppresses its text, the note stays pending.
void TRtfWriter::AfterCharacter() {
  if (PendingNote != nullptr && !SkipSpecialRuns) {
    TField* reference = PendingNote;
    Note(*reference);
  }
}

void TRtfWriter::FieldStart(TField& field, const TCharFormat& after) {
  OpenFields.push_back(&field);
  const TCharFormat before = LastChar;
  // Saved before the first brace, because this is the state the reader returns to when FieldEnd
  // closes the groups.
  PushFormats();
  Raw("{");
  // These formats go into the outermost group and so cover both instruction and result. Slot 0 is
  // left out; the font is written separately in each of the two inner groups.
  for (int slot = 1; slot < kCharSlotCount; ++slot)
    if (after[slot] != LastChar[slot] && after[slot] != kUndefined) {
      CharProp(slot, after[slot]);
      LastChar[slot] = after[slot];
    }
  Raw("{");
  Word(rw_field);
  Raw("{\\*");
  Word(rw_fldinst);
  Raw("{");
  WordN(rw_f, before[csFont]);
  if (IsDateKind(field.Kind) && before[csLanguage] != after[csLanguage]) WordN(rw_lang, after[csLanguage]);
  Raw(" ");
  Raw(" ");
  Text(field.Text, false);
  Raw(" ");
  Raw("}}{");
  Word(rw_fldrslt);
  Raw("{");
  WordN(rw_f, after[csFont]);
  LastChar[csFont] = after[csFont];
  // The symbol comes from the instruction, so text in the result is held back until FieldEnd.
  if (field.Kind == fkSymbol) SkipSpecialRuns = true;
}

void TRtfWriter::FieldEnd(TField& field) {
  const auto it = std::find(OpenFields.rbegin(), OpenFields.rend(), &field);
  // An end whose start was not written, for example because the range begins inside the field,
  // writes no braces, which keeps the groups balanced.
  if (it == OpenFields.rend()) return;
  // Turns the reverse iterator into a forward one for the same element; base() alone would point
  // one past it.
  OpenFields.erase(std::next(it).base());
  if (field.Kind == fkSymbol) SkipSpecialRuns = false;
  // Closes what FieldStart left open: the outer group, \field, \fldrslt and the group inside the
  // result.
  Raw("}}}}");
  if (SavedChars.empty()) return;
  const TCharFormat saved = SavedChars.back();
  const TParFormat savedPar = SavedPars.back();
  SavedChars.pop_back();
  SavedPars.pop_back();
  // The reader is back at the formats of the field's start: write what has changed since.
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot)
    if (saved[slot] != LastChar[slot] && LastChar[slot] != kUndefined) CharProp(slot, LastChar[slot]);
  const TParFormat current = LastPar;
  // LastPar is set back to what the reader now holds, because ParFormat measures against it.
  // ParFormat then stores the current format again.
  LastPar = savedPar;
  ParFormat(current);
}

void TRtfWriter::Marker(bool start, uint32_t handle, const TCharFormat& after) {
  TField* field = FieldFromHandle(handle);
  if (field == nullptr) return;
  // Note styles are numbered from the style count. With 12 styles, a footnote reference gets
  // \cs13, an endnote reference \cs14, and the end of either \cs12.
  const int32_t noteStyle = StyleCount;
  switch (field->Type) {
    case rtField:
      if (Context.Flag(sfPlainContent)) return;
      if (start)
        FieldStart(*field, after);
      else
        FieldEnd(*field);
      break;
    case rtBookmark:
      if (Context.Flag(sfPlainContent)) return;
      Raw(start ? "{\\*\\bkmkstart " : "{\\*\\bkmkend ");
      Text(field->Text, false);
      Raw("}");
      break;
    case rtNoteRef: {
      if (Context.Flag(sfPlainContent)) return;
      const bool endnote = field->NoteText != nullptr && field->NoteText->Endnote;
      if (start) {
        WordN(rw_cs, noteStyle + (endnote ? 2 : 1));
        PendingNote = field;
      } else {
        // If no character came between the start and the end of the reference, the note is still
        // pending and is written now rather than lost.
        if (PendingNote == field) Note(*field);
        WordN(rw_cs, noteStyle);
      }
      break;
    }
    case rtNoteLabel: {
      if (Context.Flag(sfPlainContent)) return;
      // A label does not know its kind, so it is taken from the note text at its position. Without
      // one it is treated as a footnote label.
      const TField* text = Doc.FindNoteRangeAt(field->Start, rtNoteText);
      const bool endnote = text != nullptr && text->Endnote;
      WordN(rw_cs, start ? noteStyle + (endnote ? 2 : 1) : noteStyle);
      break;
    }
    default: break;  // note texts and containers are written where they are referred to
  }
}

namespace {

struct TAttrRun {
  size_t Begin = 0;
  size_t End = 0;  // one past the last attribute record
};

// The run is empty, Begin equal to End, when k is past the last item or not at an attribute
// record. WriteContent relies on this to see that no second run follows.
TAttrRun AttrRunAt(const std::vector<TStreamItem>& items, size_t k) {
  TAttrRun run{k, k};
  while (run.End < items.size() && items[run.End].Kind == TStreamItemKind::Record && IsAttrCode(items[run.End].Code))
    ++run.End;
  return run;
}

}  // namespace

// Works in two passes over the stream. The first writes nothing and gathers the formats in force
// at from; the second writes the items up to to. In both, ch counts characters: a text item by its
// length, attributes and markers as 0, any other record as 1.
void TRtfWriter::WriteContent(TPar& par, int32_t index, int32_t from, int32_t to) {
  const std::vector<TStreamItem> items = StreamItems(par.Stream);
  const auto* bytes = reinterpret_cast<const char*>(par.Stream.Data());
  const TDocRange& range = Context.Options.Range;

  // The state at the first written character.
  TCharFormat state = DefaultCharAttrs;
  size_t k = 0;
  int32_t ch = 0;
  int32_t textSkip = 0;
  while (k < items.size()) {
    const TStreamItem& item = items[k];
    if (item.Kind == TStreamItemKind::Text) {
      if (ch + item.Length <= from) {
        ch += item.Length;
        ++k;
        continue;
      }
      // The range starts inside this item. With bold set before "abcd" and from at 2, the state is
      // bold and the first two characters are skipped.
      textSkip = from - ch;
      break;
    }
    if (item.Kind != TStreamItemKind::Record) {
      ++k;
      continue;
    }
    if (IsAttrCode(item.Code)) {
      // Attributes standing exactly at from still count, since they apply to the first written
      // character.
      if (ch > from) break;
      state[item.Code] = item.Value;
      ++k;
      continue;
    }
    if (IsMarkerCode(item.Code)) {
      // A marker at from belongs to the range and must be written, so the scan stops and leaves it
      // to the second pass.
      if (ch >= from) break;
      ++k;
      continue;
    }
    if (ch >= from) break;
    ++ch;
    ++k;
  }
  CharDiffs(state);

  bool groupOpen = false;
  size_t groupEnd = 0;
  size_t groupResume = 0;
  TCharFormat groupSaved{};
  // The brace restores the reader's formats, so LastChar goes back too. The attribute run at
  // groupEnd would only say the same again and is jumped over through groupResume.
  const auto closeGroup = [&] {
    Raw("}");
    LastChar = groupSaved;
    groupOpen = false;
  };

  while (k < items.size()) {
    if (groupOpen && k == groupEnd) {
      closeGroup();
      k = groupResume;
      continue;
    }
    const TStreamItem& item = items[k];
    // Range ends standing at to are still written, so that fields and bookmarks closing there get
    // their end. The first item of another kind stops the loop.
    if (ch >= to && !(item.Kind == TStreamItemKind::Record && item.Code == rcRangeEnd)) break;
    if (item.Kind == TStreamItemKind::Text) {
      // ch is where the text item starts; a range may start inside it (textSkip).
      const int32_t begin = textSkip;
      // Both limits count from the start of the item. For ten characters starting at 5, with a
      // range from 7 to 12, begin is 2 and end is 7, which is five characters.
      const int32_t end = std::min(item.Length, to - ch);
      textSkip = 0;
      if (!SkipSpecialRuns && end > begin) {
        int32_t at = begin;
        // While a note is pending, the text goes out one character at a time, so the note follows
        // its reference character and not the whole item. The rest is then written in one piece.
        while (PendingNote != nullptr && at < end) {
          Text(bytes + item.Offset + at, 1, true);
          ++at;
          AfterCharacter();
        }
        if (at < end) Text(bytes + item.Offset + at, end - at, true);
      }
      // Counted even when the text was held back, so positions stay in step with the paragraph.
      ch += std::max(end, begin);
      ++k;
      continue;
    }
    if (item.Kind != TStreamItemKind::Record) {
      ++k;
      continue;
    }
    if (IsAttrCode(item.Code)) {
      const TAttrRun first = AttrRunAt(items, k);
      if (!groupOpen) {
        // A run set back exactly by the next run after some characters becomes a group.
        size_t j = first.End;
        int32_t chars = 0;
        // Only text and character records are crossed. Any other item ends the search, so a group
        // does not reach over it.
        while (j < items.size() && (items[j].Kind == TStreamItemKind::Text ||
                                    (items[j].Kind == TStreamItemKind::Record && IsCharRecordCode(items[j].Code)))) {
          chars += items[j].Kind == TStreamItemKind::Text ? items[j].Length : 1;
          ++j;
        }
        const TAttrRun second = AttrRunAt(items, j);
        if (chars > 0 && second.End > second.Begin) {
          TCharFormat changed = LastChar;
          bool touched[kCharSlotCount] = {};
          for (size_t r = first.Begin; r < first.End; ++r) {
            changed[items[r].Code] = items[r].Value;
            touched[items[r].Code] = true;
          }
          TCharFormat restored = changed;
          bool touchedBack[kCharSlotCount] = {};
          for (size_t r = second.Begin; r < second.End; ++r) {
            restored[items[r].Code] = items[r].Value;
            touchedBack[items[r].Code] = true;
          }
          // A group needs a real change, the same slots in both runs, and every slot back at its
          // old value. Bold on, text, bold off becomes {\b text}; if the second run also sets
          // italic, the slots differ and plain words are written.
          bool match = changed != LastChar;
          for (int slot = 0; slot < kCharSlotCount && match; ++slot)
            match = touched[slot] == touchedBack[slot] && restored[slot] == LastChar[slot];
          if (match) {
            groupSaved = LastChar;
            groupOpen = true;
            groupEnd = second.Begin;
            groupResume = second.End;
            Raw("{");
          }
        }
      }
      // An unset slot is left to the style (an unset language has no number to write).
      for (size_t r = first.Begin; r < first.End; ++r)
        if (items[r].Value != LastChar[items[r].Code] && items[r].Value != kUndefined) {
          CharProp(items[r].Code, items[r].Value);
          LastChar[items[r].Code] = items[r].Value;
        }
      k = first.End;
      continue;
    }
    if (IsMarkerCode(item.Code)) {
      TCharFormat after = LastChar;
      // Looks ahead to the attributes directly behind the marker, because FieldStart has to write
      // the formats of the field's first character before its instruction.
      for (size_t r = k + 1; r < items.size() && items[r].Kind == TStreamItemKind::Record && IsAttrCode(items[r].Code); ++r)
        after[items[r].Code] = items[r].Value;
      Marker(item.Code == rcRangeStart, static_cast<uint32_t>(item.Value), after);
      ++k;
      continue;
    }
    switch (item.Code) {
      case rcSpecialChar:
        Special(item.Value & 0xFF);
        AfterCharacter();
        break;
      case rcWideChar:
        if (!SkipSpecialRuns) {
          WordN(rw_u, static_cast<int16_t>(item.Value & 0xFFFF));
          Raw("?");
          AfterCharacter();
        }
        break;
      case rcSectionBreak: {
        const TSection* ended = SectionFromHandle(static_cast<uint32_t>(item.Value));
        // The break stands at the end of its section, so the properties that follow are those of
        // the next one. The last section has no successor and gets only the defaults.
        Word(rw_sect);
        Word(rw_sectd);
        if (ended != nullptr && ended->Number + 1 < Doc.SectionCount()) {
          SectionProps(*Doc.SectionAt(ended->Number + 1), false);
          switch (ended->Format.BreakKind) {
            case sbContinuous: Word(rw_sbknone); break;
            case sbEvenPage: Word(rw_sbkeven); break;
            case sbOddPage: Word(rw_sbkodd); break;
            default: break;
          }
        }
        break;
      }
      case rcCellEnd:
        Word(rw_cell);
        // The range ends in this cell and its row end may lie beyond it, so the row is closed
        // here. A list label has index -1 and never does this.
        if (index >= 0 && index == range.End.Par && !Context.Flag(sfOpenLastRow)) {
          Word(rw_row);
          Word(rw_pard);
          // \pard was written directly and not through ParFormat, so the record has to be reset by
          // hand.
          LastPar = kRtfParDefaults;
          LastPar[psWidowControl] = Doc.WidowControl;
          if (!Context.Flag(sfNoParAfterRow) && !Context.Situation(ssClipboardCopy)) Special(ccParMark);
        }
        break;
      case rcRowEnd: Word(rw_row); break;
      case rcPicture:
        if (TDocObject* picture = PictureFromHandle(static_cast<uint32_t>(item.Value))) Picture(*picture);
        break;
      case rcObject:
        if (TDocObject* object = OleObjectFromHandle(static_cast<uint32_t>(item.Value))) Object(*object);
        break;
      default: break;
    }
    ++ch;
    ++k;
  }
  // Reached with the group open when the range ends before the run that would have closed it.
  if (groupOpen) closeGroup();
}

void TRtfWriter::Paragraph(int32_t index, int32_t from, int32_t to) {
  // index -1: the list label of the paragraph whose ListText runs.
  TPar* par = Doc.ParAt(index);
  if (par == nullptr) return;
  const TDocRange& range = Context.Options.Range;
  if (!ListNumberMode && Context.TableStructureKept && par->Format[psInTable]) {
    const int32_t rowEnd = RowEndPar(Doc, index);
    const TTableRow* row = rowEnd >= 0 ? TableRowFromHandle(static_cast<uint32_t>(RowEndHandle(*Doc.ParAt(rowEnd)))) : nullptr;
    // A row is defined at its first paragraph, or at the first paragraph of the range when that
    // lies further inside the row. The definition has to come before the content of the cells.
    if (index == range.Start.Par || RowStartPar(Doc, index) == index) {
      if (row != nullptr) {
        RowDefinition(index, *row);
      } else {
        // A row whose record is gone, or whose cells stand apart from its end, is still
        // written as a row: defined by the cells it has, each of the default width.
        const auto standIn = std::make_unique<TTableRow>();
        standIn->CellCount = std::min(CellEndsOfRow(Doc, index), kMaxTableCells);
        for (int32_t c = 0; c < standIn->CellCount; ++c) {
          standIn->Cells[c].RightBoundary = (c + 1) * 720;
          for (TTableBorder& border : standIn->Cells[c].Borders) border.Style = kNoBorder;
        }
        RowDefinition(index, *standIn);
      }
    }
  }
  const bool numbered = par->Format[psList] != 0 && Doc.ListOfHandle(static_cast<uint32_t>(par->Format[psList])) != nullptr;
  // The number belongs to the start of the paragraph; a range that begins further in leaves it
  // out.
  if (from == 0 && numbered) ListText(*par);
  TParFormat format = par->Format;
  // With a hanging indent, the tab after the number should land on the left indent. For a left
  // indent of 720 and a first indent of -360, a stop at 720 is added unless one is there. Only the
  // local copy of the format changes, not the document's paragraph.
  if (numbered && format[psFirstIndent] < 0 && format[psLeftIndent] > 0 && TabManager != nullptr) {
    TTabTable tabs;
    if (const TTabTable* own = TabManager->GetTable(format[psTabs])) tabs.Assign(*own);
    if (!tabs.HasTabAt(format[psLeftIndent])) {
      tabs.AddTab(PackTabStop(format[psLeftIndent], 6, 0));
      tabs.Sort();
      format[psTabs] = TabManager->FindOrAdd(tabs);
    }
  }
  // Cleared so that moving between table and ordinary paragraphs is not seen as a change and
  // forces no \pard.
  if (!Context.TableStructureKept) format[psInTable] = 0;
  // The paragraph words come before the content, because \par closes the paragraph with the
  // properties then in force.
  ParFormat(format);
  WriteContent(*par, index, from, to);
  // Readers ignore the line break as text, but it ends a control word that is still waiting for
  // its delimiter.
  if (!Raw8Bit) Raw("\r\n");
}
