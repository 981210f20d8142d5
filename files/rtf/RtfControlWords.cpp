// The effect of every control word the RTF reader meets outside a destination: character
// format, paragraph format, tab stops, characters and breaks, and the reader's own state.

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReaderState.h"

// One scanned control word becomes one change to the document or the reader. Character words go
// through SetCharAttr to charTarget, paragraph words write a slot of parTarget, and text words add
// to Builder unless rfSkipText is set. Paragraph borders and shading are tried first in
// ApplyParDecorationWord, and words this switch does not know go on to ApplyDocumentWord. Some
// words only leave state for later calls: tab kind and leader wait for \tx, and tab stops, border
// and shading gather until \pard clears them.
void TRtfReader::ApplyControlWord(int index, TCharFormat* charTarget, TParFormat* parTarget) {
  // The end of a nested cell closes a plain paragraph, so nested cells become paragraphs of the
  // text around them. The test stands ahead of the return for negative indexes and so works
  // whatever sign the constant has.
  if (index == kRtfWordNestCell) EndParagraph(TRtfParEnd::Par);
  if (index < 0) return;
  const int32_t n = Param();
  // Toggle words read n1, so that a bare \b turns bold on while \b0 turns it off; words that need
  // a real number read n.
  const int32_t n1 = ParamOrOne();
  const bool skipping = (Flags & rfSkipText) != 0;
  TCharFormat* ct = charTarget;
  TParFormat* pt = parTarget;
  // Paragraph words may come without a target and are then dropped. Cases that have to read a slot
  // before writing it test pt themselves.
  auto setPar = [pt](int slot, int32_t value) {
    if (pt != nullptr) (*pt)[slot] = value;
  };
  // This has to come before the switch: \brdrw, \brdrcf and the border styles belong to a
  // paragraph border or to a table border depending on the words before them. Those it turns down
  // reach the table code through the default case.
  if (ApplyParDecorationWord(index, pt)) return;

  switch (index) {
    // ---- character format
    case rw_b: SetCharAttr(ct, csBold, n1, true); break;
    case rw_i: SetCharAttr(ct, csItalic, n1, true); break;
    case rw_strike: SetCharAttr(ct, csStrike, n1, true); break;
    case rw_scaps: SetCharAttr(ct, csSmallCaps, n1, true); break;
    case rw_caps: SetCharAttr(ct, csAllCaps, n1, true); break;
    case rw_shad: SetCharAttr(ct, csShadow, n1, true); break;
    case rw_outl: SetCharAttr(ct, csOutline, n1, true); break;
    case rw_embo: SetCharAttr(ct, csEmboss, n1, true); break;
    case rw_impr: SetCharAttr(ct, csEngrave, n1, true); break;
    case rw_striked: SetCharAttr(ct, csDoubleStrike, n != 0 ? 1 : 0, true); break;
    case rw_ul: SetCharAttr(ct, csUnderline, n1 != 0 ? usSingle : usNone, true); break;
    case rw_ulnone: SetCharAttr(ct, csUnderline, usNone, true); break;
    case rw_ulw: SetCharAttr(ct, csUnderline, usWords, true); break;
    case rw_uldb: SetCharAttr(ct, csUnderline, usDouble, true); break;
    case rw_uld: SetCharAttr(ct, csUnderline, usDotted, true); break;
    case rw_ulth: SetCharAttr(ct, csUnderline, usThick, true); break;
    case rw_uldash: SetCharAttr(ct, csUnderline, usDash, true); break;
    case rw_uldashd: SetCharAttr(ct, csUnderline, usDotDash, true); break;
    case rw_uldashdd: SetCharAttr(ct, csUnderline, usDotDotDash, true); break;
    case rw_ulwave: SetCharAttr(ct, csUnderline, usWave, true); break;
    case rw_ulthd: SetCharAttr(ct, csUnderline, usThickDotted, true); break;
    case rw_ulthdash: SetCharAttr(ct, csUnderline, usThickDash, true); break;
    case rw_ulthdashd: SetCharAttr(ct, csUnderline, usThickDotDash, true); break;
    case rw_ulthdashdd: SetCharAttr(ct, csUnderline, usThickDotDotDash, true); break;
    case rw_ulhwave: SetCharAttr(ct, csUnderline, usHeavyWave, true); break;
    case rw_ulldash: SetCharAttr(ct, csUnderline, usLongDash, true); break;
    case rw_ululdbwave: SetCharAttr(ct, csUnderline, usDoubleWave, true); break;
    case rw_ulthldash: SetCharAttr(ct, csUnderline, usThickLongDash, true); break;
    case rw_ulc: SetCharAttr(ct, csUnderlineColor, ColorAt(n), true); break;
    case rw_cs: SetCharAttr(ct, csCharStyle, n, false); break;
    case rw_cf: SetCharAttr(ct, csColor, ColorAt(n), true); break;
    case rw_highlight: SetCharAttr(ct, csHighlight, ColorAt(n), false); break;
    // Character shading: its background colour is the one place the model has for a colour
    // behind characters, so white headings on a dark band stay readable.
    case rw_chcbpat: SetCharAttr(ct, csHighlight, ColorAt(n), false); break;
    case rw_super: SetCharAttr(ct, csVertPos, 1, true); break;
    case rw_sub: SetCharAttr(ct, csVertPos, 2, true); break;
    case rw_nosupersub: SetCharAttr(ct, csVertPos, 0, true); break;
    case rw_charscalex:
      // A scale outside 1 to 600 is ignored rather than clamped, so the earlier scale stays.
      if (n >= 1 && n <= 600) SetCharAttr(ct, csScale, n, true);
      break;
    // \expnd counts quarter points and the slot holds twips, five to a quarter point: \expnd4
    // gives 20, \expnd-2 gives -10. The unsigned product lets a huge parameter wrap, where a
    // signed one would be undefined.
    case rw_expnd: SetCharAttr(ct, csSpacing, static_cast<int32_t>(static_cast<uint32_t>(n) * 5u), true); break;
    case rw_expndtw: SetCharAttr(ct, csSpacing, n, true); break;
    case rw_up: SetCharAttr(ct, csRaise, n / 2, true); break;
    case rw_dn: SetCharAttr(ct, csRaise, -(n / 2), true); break;
    case rw_kerning: SetCharAttr(ct, csKerning, n, true); break;
    case rw_lang: SetCharAttr(ct, csLanguage, LangIdToLcid(n), false); break;
    case rw_f: SetCharAttr(ct, csFont, Fonts[static_cast<size_t>(FindFontEntry(n))].FontIndex, true); break;
    case rw_fs:
      // Half points, so sizes from 1 to 1000 points are taken; any other leaves the size as it
      // was.
      if (n >= 2 && n <= 2000) SetCharAttr(ct, csSize, n, true);
      break;
    case rw_plain: ResetCharFormat(ct); break;
    // The next calls see this flag as skipping, and the text words below then add nothing.
    case rw_deleted: Flags |= rfSkipText; break;

    // ---- paragraph format
    case rw_fi: setPar(psFirstIndent, n); break;
    case rw_li: setPar(psLeftIndent, n); break;
    case rw_ri: setPar(psRightIndent, n); break;
    case rw_sb: setPar(psSpaceBefore, n); break;
    case rw_sa: setPar(psSpaceAfter, n); break;
    case rw_sbauto:
    case rw_saauto: {
      const int slot = index == rw_sbauto ? psSpaceBefore : psSpaceAfter;
      if (pt == nullptr) break;
      // -20 in the slot marks automatic spacing. Switching it off clears only that mark:
      // \sb120\sbauto0 keeps 120, while \sbauto1\sbauto0 ends at 0.
      if (n == 1) (*pt)[slot] = -20;
      else if ((*pt)[slot] == -20) (*pt)[slot] = 0;
      break;
    }
    case rw_sl:
      // 240 is single spacing, which 0 and 1000 also stand for. Each \sl clears the multiple, so
      // \slmult has to follow it: \sl360\slmult1 ends as 360 with multiple 1, one and a half
      // lines.
      setPar(psLineSpacing, n == 0 || n == 1000 ? 240 : n);
      setPar(psLineMultiple, 0);
      break;
    case rw_slmult:
      if (pt == nullptr) break;
      (*pt)[psLineMultiple] = n;
      // A negative \sl is an exact line height, which no multiple applies to: \sl-240\slmult1 ends
      // with multiple 0. An unset slot is ruled out first, so that kUndefined is not taken for
      // such a height.
      if (n != 0 && (*pt)[psLineSpacing] != kUndefined && (*pt)[psLineSpacing] < 0) (*pt)[psLineMultiple] = 0;
      break;
    case rw_ql: setPar(psAlignment, paLeft); break;
    case rw_qc: setPar(psAlignment, paCentre); break;
    case rw_qr: setPar(psAlignment, paRight); break;
    case rw_qj: setPar(psAlignment, paJustify); break;
    case rw_keepn: setPar(psKeepNext, 1); break;
    case rw_keepnoff: setPar(psKeepNext, 0); break;
    case rw_keep: setPar(psKeepTogether, 1); break;
    case rw_keepoff: setPar(psKeepTogether, 0); break;
    case rw_pagebb: setPar(psPageBreakBefore, 1); break;
    case rw_pagebboff: setPar(psPageBreakBefore, 0); break;
    case rw_widctlpar: setPar(psWidowControl, 1); break;
    case rw_nowidctlpar: setPar(psWidowControl, 0); break;
    // The slot holds the opposite of the word: \hyphpar0 stores 1.
    case rw_hyphpar: setPar(psNoHyphenation, n1 == 0 ? 1 : 0); break;
    case rw_contextualspace: setPar(psNoSpaceSameStyle, 1); break;
    // Inside the style sheet the file's own number is kept; in text it is turned into the index of
    // the style.
    case rw_s: setPar(psStyle, (Flags & rfStyleSheet) ? n : StyleIndexOfNumber(n)); break;
    case rw_outlinelevel: setPar(psOutlineLevel, n >= 0 && n <= 9 ? n : 9); break;
    case rw_ls: ApplyListNumber(n, pt); break;
    case rw_ilvl: setPar(psListLevel, n); break;
    case rw_intbl:
      // The mark goes on the paragraph being built, not on parTarget; \page and \column below and
      // EndSection read it there.
      if (!TablesFlattened()) Builder.Par().Format.Set(psInTable, 1);
      break;
    case rw_pard:
      // Stops, border and shading are collected outside the paragraph format, so they are cleared
      // even without a target; otherwise the next paragraph would add to the last one's. The widow
      // setting goes over the defaults because it comes from the document's \widowctrl.
      Tabs.Stops.clear();
      ParBorder = {};
      ParShade = {};
      ParBorderWords = ParBorderPending = false;
      if (pt == nullptr) break;
      *pt = State.DefaultPar;
      (*pt)[psWidowControl] = WidowControl;
      break;

    // ---- tab stops
    case rw_tqc: PendingTabKind = tkCenter; break;
    // Kind and leader come before the position they belong to: \tqr\tldot\tx9000 makes one
    // right-aligned stop at 9000 with dots.
    case rw_tqr: PendingTabKind = tkRight; break;
    case rw_tqdec: PendingTabKind = tkDecimal; break;
    case rw_jclisttab: PendingTabKind = 6; break;
    case rw_tldot: PendingTabLeader = tlDots; break;
    case rw_tlhyph: PendingTabLeader = tlHyphens; break;
    case rw_tlul: PendingTabLeader = tlUnderline; break;
    case rw_tx:
      // Kind 6 marks a list tab, which adds no stop. It still uses up the pending kind and leader,
      // so the next \tx starts plain.
      if (PendingTabKind != 6) Tabs.AddTab(PackTabStop(n, PendingTabKind, PendingTabLeader));
      PendingTabKind = 0;
      PendingTabLeader = 0;
      break;
    case rw_tb: Tabs.AddTab(PackTabStop(n, tkBar, tlNone)); break;

    // ---- characters and breaks
    case rw_tab:
      if (!skipping) Builder.AppendSpecial(ccTab);
      break;
    case rw_emdash:
      if (!skipping) Builder.AppendSpecial(ccEmDash);
      break;
    case rw_endash:
      if (!skipping) Builder.AppendSpecial(ccEnDash);
      break;
    case rw_chftn:
      if (!skipping) Builder.AppendSpecial(ccNoteRef);
      break;
    case rw_chpgn:
      // The current page number, as headers and footers show it: a PAGE field, which layout
      // numbers page by page.
      if (!skipping && !(Flags & (rfInstruction | rfStyleSheet))) {
        if (TField* page = CreateFieldFromInstruction("PAGE", 255)) {
          // The "1" stands as the field's result until layout numbers it. It has to go in between
          // creating and closing the field.
          Builder.AppendText("1");
          Builder.CloseField(*page, false);
        }
      }
      break;
    case rw_line:
      if (!skipping) Builder.AppendSpecial(ccLineBreak);
      break;
    case rw_page:
    case rw_column:
      if (skipping || (Flags & rfInstruction)) break;
      // Notes, headers and table cells take a line break in place of a page or column break.
      Builder.AppendSpecial(InSecondaryStory() || Builder.Par().Format[psInTable] != 0 ? ccLineBreak
                      : index == rw_page                                  ? ccPageBreak
                                                                          : ccColumnBreak);
      break;
    case rw_bullet:
    case rw_lquote:
    case rw_rquote:
    case rw_ldblquote:
    case rw_rdblquote: {
      if (skipping) break;
      // These are the places of the bullet and the curly quotes in Windows code page 1252, so the
      // words take the same path as text bytes.
      const char byte = index == rw_bullet    ? '\x95'
                        : index == rw_lquote  ? '\x91'
                        : index == rw_rquote  ? '\x92'
                        : index == rw_ldblquote ? '\x93'
                                                : '\x94';
      AppendPlainText(&byte, 1);
      break;
    }
    case rw_u: StoreUnicodeChar(); break;
    case rw_uc: UnicodeSkip = n; break;
    case rw_mac: Flags |= rfMacCharset; break;
    case rw_par: EndParagraph(TRtfParEnd::Par); break;
    case rw_cell: EndParagraph(TRtfParEnd::Cell); break;
    case rw_row: EndParagraph(TRtfParEnd::Row); break;
    case rw_sect: EndParagraph(TRtfParEnd::Sect); break;

    // ---- document and reader state
    case rw_deflang:
      // A result of zero or less leaves the document's default alone but still goes into the
      // current character format and its record.
      DefaultLanguage = LangIdToLcid(n);
      // It is the document's default language too (what new text and Format > Default Language
      // start from).
      if (DefaultLanguage > 0) State.Doc.Document().DefaultAttrs[csLanguage] = DefaultLanguage;
      Builder.Char()[csLanguage] = DefaultLanguage;
      AppendCharRecord(csLanguage, DefaultLanguage);
      break;
    case rw_deflangcoding: State.Doc.SetLanguageCoding(n); break;
    case rw_widowctrl:
      // Kept for every later \pard, which writes it over the default paragraph format.
      WidowControl = 1;
      // The first paragraph may be the one being filled: its pending changes go first, so that
      // this one comes last.
      Builder.Par();
      Doc->ParAt(0)->Format.Set(psWidowControl, 1);
      break;
    case rw_vavuroruze: State.Doc.SetState(dlsVavuroRuze, true); break;
    case rw_dskparnr: State.CaretPar = n; break;
    case rw_dskcharnr: State.CaretChar = n; break;

    // Table border words that the paragraph decoration turned down also arrive here.
    default: ApplyDocumentWord(index); break;
  }
}
