// The Word binary reader's sections: the section table, the SEPX of each section and the
// section properties of the model.
#include "formats/doc/WordSections.h"

#include <algorithm>
#include <cstdlib>

#include "core/Types.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"
#include "formats/doc/WordSprms.h"

namespace {

// A section descriptor: 16-bit fn, 32-bit fcSepx, 16-bit fnMpr, 32-bit fcMpr.
constexpr size_t kSedSize = 12;
// An fcSepx with this value means the section stores no SEPX, so GetWordSectionProps builds it
// from the piece's modifiers and the defaults alone.
constexpr uint32_t kNoSepx = 0xFFFFFFFFu;

}  // namespace

// kUndefined marks what no sprm has set. It has to be in place before the first sprm: FillDefaults
// replaces only slots that still hold it, and ApplyWordSection skips column records that do.
void TWordSectProps::Clear() {
  std::fill(std::begin(Slots), std::end(Slots), kUndefined);
  std::fill(std::begin(ColumnWidths), std::end(ColumnWidths), kUndefined);
  std::fill(std::begin(ColumnSpacings), std::end(ColumnSpacings), kUndefined);
}

// Belongs after the last sprm, as a slot filled here no longer shows that the file left it open.
// The column records get no defaults and may stay kUndefined.
void TWordSectProps::FillDefaults() {
  for (int slot = 0; slot < kWordSectionSlots; ++slot)
    if (Slots[slot] == kUndefined) Slots[slot] = WordSectionDefaults[slot];
}

// Size counts the opcode as well as the operand. One sprm changes at most one slot or column
// record, a later sprm for the same slot overwrites the earlier one, and an unknown opcode leaves
// props as they were.
void ApplyWordSectionSprm(const uint8_t* sprm, int32_t size, bool isWord97, TWordSectProps& props) {
  const int32_t opcodeSize = isWord97 ? 2 : 1;
  // A sprm without an operand is dropped, so operand[0] below can be read.
  if (size <= opcodeSize) return;
  const uint16_t opcode = WordSprmOpcode(sprm, isWord97);
  const uint8_t* operand = sprm + opcodeSize;
  const int32_t operandSize = size - opcodeSize;
  const int32_t byte = operand[0];
  // Where a 16-bit value is expected but only one byte is there, that byte alone is the value, so
  // nothing is read past the sprm.
  const int32_t word = operandSize >= 2 ? WordGet16(operand) : byte;
  // Top and bottom margins are signed: a negative one is that distance kept exactly, whatever
  // the header or footer needs; its size is the margin.
  const int32_t margin = std::abs(static_cast<int32_t>(static_cast<int16_t>(word)));
  // Column records: the column number, then the 16-bit value; numbers past the records are
  // ignored.
  const auto column = [&](int32_t(&records)[kWordColumnRecords]) {
    // Needs three operand bytes. 01 D0 02 puts 0x02D0 (720) in record 1.
    if (operandSize >= 3 && byte < kWordColumnRecords) records[byte] = WordGet16(operand + 1);
  };
  // Stays -1 for column records and unknown opcodes, which skips the store at the end. The value
  // starts as the operand's first byte, so only the wider cases have to set it.
  int slot = -1;
  int32_t value = byte;
  if (isWord97) {
    switch (opcode) {
      case 0x3005: slot = wsEvenlySpaced; break;
      case 0x3009: slot = wsBreakKind; break;
      case 0x300A: slot = wsTitlePage; break;
      case 0x300E: slot = wsPageNumberNfc; break;
      case 0x3011: slot = wsPageNumberRestart; break;
      case 0x3012: slot = wsEndnotesAtSectionEnd; break;
      case 0x3019: slot = wsLineBetween; break;
      case 0x301D: slot = wsOrientation; break;
      case 0x303B: slot = wsFootnotePosition; break;
      case 0x303C: slot = wsFootnoteRestart; break;
      case 0x303E: slot = wsEndnoteRestart; break;
      // The operand is the number of columns less one: 0 gives one column, 2 gives three.
      case 0x500B: slot = wsColumns, value = word + 1; break;
      case 0x501C: slot = wsFirstPageNumber, value = word; break;
      case 0x503F: slot = wsFootnoteStart, value = word; break;
      case 0x5040: slot = wsFootnoteNfc, value = word; break;
      case 0x5041: slot = wsEndnoteStart, value = word; break;
      case 0x5042: slot = wsEndnoteNfc, value = word; break;
      case 0x900C: slot = wsColumnSpacing, value = word; break;
      // An operand of 0xFA60 is -1440 as a signed 16-bit number, so 1440 is stored.
      case 0x9023: slot = wsTopMargin, value = margin; break;
      case 0x9024: slot = wsBottomMargin, value = margin; break;
      case 0xB017: slot = wsHeaderDistance, value = word; break;
      case 0xB018: slot = wsFooterDistance, value = word; break;
      case 0xB01F: slot = wsPageWidth, value = word; break;
      case 0xB020: slot = wsPageHeight, value = word; break;
      case 0xB021: slot = wsLeftMargin, value = word; break;
      case 0xB022: slot = wsRightMargin, value = word; break;
      case 0xF203: column(props.ColumnWidths); break;
      case 0xF204: column(props.ColumnSpacings); break;
      default: break;
    }
  } else {
    // Word 6/95 opcodes are one byte. None here sets the footnote slots or the endnote number
    // format, start and restart, so those take whatever FillDefaults gives.
    switch (opcode) {
      case 136: column(props.ColumnWidths); break;
      case 137: column(props.ColumnSpacings); break;
      case 138: slot = wsEvenlySpaced; break;
      case 142: slot = wsBreakKind; break;
      case 143: slot = wsTitlePage; break;
      case 144: slot = wsColumns, value = word + 1; break;
      case 145: slot = wsColumnSpacing, value = word; break;
      case 147: slot = wsPageNumberNfc; break;
      case 150: slot = wsPageNumberRestart; break;
      case 151: slot = wsEndnotesAtSectionEnd; break;
      // Set in this branch only; it reaches NormalizeWordHeaderTable through SectionHeaderBits.
      case 153: slot = wsHeaderFooterBits; break;
      case 156: slot = wsHeaderDistance, value = word; break;
      case 157: slot = wsFooterDistance, value = word; break;
      case 158: slot = wsLineBetween; break;
      case 161: slot = wsFirstPageNumber, value = word; break;
      case 162: slot = wsOrientation; break;
      case 164: slot = wsPageWidth, value = word; break;
      case 165: slot = wsPageHeight, value = word; break;
      case 166: slot = wsLeftMargin, value = word; break;
      case 167: slot = wsRightMargin, value = word; break;
      case 168: slot = wsTopMargin, value = margin; break;
      case 169: slot = wsBottomMargin, value = margin; break;
      default: break;
    }
  }
  if (slot >= 0) props.Slots[slot] = value;
}

// ---- the reader's section table

void TWordReader::ReadWordSectionTable() {
  if (!WordSectionDefaultsFilled()) throw EWordReadError();
  ReadTableBlock(SectionTable, wordfib::fcPlcfSed);
  // The table holds n + 1 cps of 4 bytes, then n descriptors of 12, hence 4 + 16n bytes: 52 bytes
  // make three sections. The size test also keeps the unsigned subtraction from wrapping on an
  // empty table.
  SectionCount = SectionTable.size() >= 4 + 16 ? static_cast<int32_t>((SectionTable.size() - 4) / 16) : 0;
}

// A section's limit is one past its last character, so with a limit of 120 the answer is true for
// cp 119. The table's first cp starts a section and ends none, so the search begins at 1.
bool TWordReader::IsWordSectionEnd(int64_t cp) const {
  for (int32_t i = 1; i <= SectionCount; ++i)
    if (WordCpAt(SectionTable.data(), static_cast<size_t>(i)) == cp + 1) return true;
  return false;
}

// Finds the first section whose limit lies above cp. With cps 0, 100, 250, cp 99 gives 0, cp 100
// gives 1 and cp 250 gives -1. A negative cp asks for the last section.
int32_t TWordReader::WordSectionAt(int64_t cp) const {
  if (SectionCount <= 0) return -1;
  if (cp < 0) return SectionCount - 1;
  for (int32_t i = 1; i <= SectionCount; ++i)
    if (WordCpAt(SectionTable.data(), static_cast<size_t>(i)) > cp) return i - 1;
  return -1;
}

// Layers the section's SEPX, then the modifiers of the current piece, then the defaults. A cp
// outside every section still gets the last two, so after this call no slot is left without its
// default.
void TWordReader::GetWordSectionProps(int64_t cp, TWordSectProps& props) {
  props.Clear();
  const int32_t descriptor = WordSectionAt(cp);
  if (descriptor >= 0) {
    // The descriptors follow the SectionCount + 1 cps. With two sections, descriptor 1 starts at
    // byte 12 + 12 = 24 and its fcSepx, after the 16-bit fn, at 26.
    const uint8_t* sed = SectionTable.data() + 4 * static_cast<size_t>(SectionCount + 1) + kSedSize * static_cast<size_t>(descriptor);
    const uint32_t fcSepx = WordGet32(sed + 2);
    // The order of the tests matters: MainSize - fcSepx is unsigned and would wrap if fcSepx lay
    // beyond the stream. Two bytes must remain for the length.
    if (fcSepx != kNoSepx && fcSepx < MainSize && MainSize - fcSepx >= 2) {
      uint8_t sizeBytes[2];
      ReadMainStream(fcSepx, sizeBytes, 2);
      // A length that runs past the end of the stream is cut to the bytes that remain.
      const int32_t size = std::min<int64_t>(WordGet16(sizeBytes), static_cast<int64_t>(MainSize - fcSepx - 2));
      std::vector<uint8_t> sepx(static_cast<size_t>(size));
      ReadMainStream(fcSepx + 2, sepx.data(), size);
      ForEachWordSprm(sepx.data(), size, IsWord97, [&](const uint8_t* sprm, int32_t length) {
        ApplyWordSectionSprm(sprm, length, IsWord97, props);
      });
    }
  }
  // Applied after the SEPX so that the modifiers win over it.
  if (PieceSprms != nullptr && PieceSprmsSize > 0) {
    PieceSprmMode = true;
    ForEachWordSprm(PieceSprms, PieceSprmsSize, IsWord97, [&](const uint8_t* sprm, int32_t length) {
      ApplyWordSectionSprm(sprm, length, IsWord97, props);
    });
    PieceSprmMode = false;
  }
  props.FillDefaults();
}

void TWordReader::ApplyWordSection(TSection& section, int64_t cp) {
  TWordSectProps props;
  GetWordSectionProps(cp, props);
  const int32_t* slots = props.Slots;
  TPageParams& page = section.Page;
  page.Landscape = slots[wsOrientation] != 1;
  page.Width = slots[wsPageWidth];
  page.Height = slots[wsPageHeight];
  page.Left = slots[wsLeftMargin];
  page.Right = slots[wsRightMargin];
  page.Top = slots[wsTopMargin];
  page.Bottom = slots[wsBottomMargin];
  page.HeaderDistance = slots[wsHeaderDistance];
  page.FooterDistance = slots[wsFooterDistance];
  // Has to come before TextWidth, which is worked out from the page values as they stand after
  // this call.
  ValidatePageParams(page);
  page.TextWidth = page.Width - page.Left - page.Right;
  page.DiffFirstPage = slots[wsTitlePage] != 0;
  // The flag is inverted: a slot of 0 suppresses the endnotes at this section's end.
  page.SuppressEndnotes = slots[wsEndnotesAtSectionEnd] == 0;
  // Finds the section's index, searching from the end because EndWordSection passes the last but
  // one. The bits are kept by that index, and sections skipped on the way get 0.
  for (int32_t i = Doc.SectionCount() - 1; i >= 0; --i) {
    if (Doc.SectionAt(i) != &section) continue;
    if (SectionHeaderBits.size() <= static_cast<size_t>(i)) SectionHeaderBits.resize(static_cast<size_t>(i) + 1, 0);
    SectionHeaderBits[static_cast<size_t>(i)] = slots[wsHeaderFooterBits];
    break;
  }
  TSectFormat& format = section.Format;
  format.ColumnCount = std::clamp(slots[wsColumns], 1, kMaxColumns);
  format.EqualWidths = slots[wsEvenlySpaced] != 0;
  format.Spacing = slots[wsColumnSpacing];
  for (int i = 0; i < kMaxColumns; ++i) {
    if (props.ColumnWidths[i] != kUndefined) format.Columns[i].Width = props.ColumnWidths[i];
    if (props.ColumnSpacings[i] != kUndefined) format.Columns[i].SpaceAfter = props.ColumnSpacings[i];
  }
  format.LineBetween = slots[wsLineBetween] != 0;
  section.PageNumberFormat = PageNumberFormatFromNfc(slots[wsPageNumberNfc]);
  // The first page number counts only when the restart flag is set; -1 stands for no restart.
  section.PageNumberRestart = slots[wsPageNumberRestart] != 0 ? slots[wsFirstPageNumber] : -1;
  // Note options: the document's (the first section's, from the DOP) where the section gives none.
  const TSection* first = Doc.SectionAt(0);
  if (first != nullptr && first != &section) {
    section.Footnotes = first->Footnotes;
    section.Endnotes = first->Endnotes;
  }
  // Runs after the copy from the first section, so only options this section gives replace the
  // copied ones.
  const auto take = [&slots](int slot, auto& target) {
    if (slots[slot] != kWordUnset) target = static_cast<std::remove_reference_t<decltype(target)>>(slots[slot]);
  };
  take(wsFootnotePosition, section.Footnotes.Position);
  take(wsFootnoteNfc, section.Footnotes.NumberFormat);
  take(wsFootnoteStart, section.Footnotes.FirstNumber);
  take(wsFootnoteRestart, section.Footnotes.Restart);
  take(wsEndnoteNfc, section.Endnotes.NumberFormat);
  take(wsEndnoteStart, section.Endnotes.FirstNumber);
  take(wsEndnoteRestart, section.Endnotes.Restart);
}

// cp is the section's last character. EndSection comes first because the code then expects the
// ended section last but one and the new one last; if either is missing nothing is applied.
void TWordReader::EndWordSection(int64_t cp) {
  Builder.EndSection();
  const int32_t count = Doc.SectionCount();
  TSection* ending = Doc.SectionAt(count - 2);
  TSection* next = Doc.SectionAt(count - 1);
  if (ending == nullptr || next == nullptr) return;
  ApplyWordSection(*ending, cp);
  // The next section's start kind is the break that ends this one.
  TWordSectProps following;
  // cp + 1 is the first character of the next section, whose own properties hold the break kind.
  GetWordSectionProps(cp + 1, following);
  switch (following.Slots[wsBreakKind]) {
    case 0: ending->Format.BreakKind = sbContinuous; break;
    case 2: ending->Format.BreakKind = sbNewPage; break;
    case 3: ending->Format.BreakKind = sbEvenPage; break;
    case 4: ending->Format.BreakKind = sbOddPage; break;
    default: break;
  }
  // Copies the finished section, its break kind included, so the reset below must follow. The
  // copied values stand until the next section gets its own properties.
  next->Assign(*ending);
  // What ends the next section is known when it ends; the last one keeps the default.
  next->Format.BreakKind = sbNewPage;
}

// For Word 6/95 files this relies on the SectionHeaderBits that ApplyWordSection records, so the
// sections must have been applied before.
void TWordReader::NormalizeWordHeaderTable() {
  HeaderBounds.clear();
  const size_t count = HeaderTexts.size() / 4;
  std::vector<int64_t> bounds(count);
  for (size_t i = 0; i < count; ++i) bounds[i] = WordCpAt(HeaderTexts.data(), i);
  if (!IsWord97) {
    // Word 6/95 files store only the stories whose presence bits are set: the others become
    // empty stories at the place they would take.
    std::vector<int64_t> filled;
    size_t at = 0;
    const auto group = [&](int32_t mask) {
      // Each slot takes the current bound, and only a present story moves on to the next. With
      // mask 5 and bounds 10, 20, 30 the slots start at 10, 20, 20, 30, 30, 30: slot 0 runs 10 to
      // 20, slot 1 is empty, slot 2 runs 20 to 30.
      for (int slot = 0; slot < 6 && at < count; ++slot) {
        filled.push_back(bounds[at]);
        if ((mask >> slot) & 1) ++at;
      }
    };
    group(DopImage[1] & 0xE0);
    for (int32_t s = 0; s < Doc.SectionCount(); ++s)
      group(static_cast<size_t>(s) < SectionHeaderBits.size() ? SectionHeaderBits[static_cast<size_t>(s)] : 0);
    // The bounds not used up follow, so the last story present keeps its end.
    filled.insert(filled.end(), bounds.begin() + static_cast<std::ptrdiff_t>(at), bounds.end());
    bounds.swap(filled);
  }
  // The first group belongs to the note separators.
  if (bounds.size() > 6) HeaderBounds.assign(bounds.begin() + 6, bounds.end());
}
