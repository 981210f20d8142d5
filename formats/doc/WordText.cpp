// The Word binary reader's text: the piece table, the stories in their reading order, and the
// walk over the characters of each piece.
#include <algorithm>
#include <limits>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"

namespace {


// While Word text is converted, U+0096, U+0097 and U+00A0 stay apart: they become the dash and
// no-break space characters of the model.
class TWordSpecialCharsApart {
public:
  TWordSpecialCharsApart() : FSaved(SpecialCharsApart) { SpecialCharsApart = true; }
  ~TWordSpecialCharsApart() { SpecialCharsApart = FSaved; }
  TWordSpecialCharsApart(const TWordSpecialCharsApart&) = delete;
  TWordSpecialCharsApart& operator=(const TWordSpecialCharsApart&) = delete;

private:
  bool FSaved;
};

// Single-byte characters that are text of their own, not special characters.
bool IsPlainByte(uint8_t c) { return c >= 32 && c != 150 && c != 151 && c != 160; }

constexpr int64_t kMaxCp = std::numeric_limits<int32_t>::max();

// The stories in their reading order: text boxes first (their paragraphs wait for their anchors),
// then the main text, the notes and the headers.
constexpr int kStoryOrder[] = {wsTextBoxes, wsHeaderTextBoxes, wsMain, wsFootnotes, wsEndnotes, wsHeaders};

}  // namespace

// ---- the piece table

void TWordReader::ReadPieceTable() {
  Pieces.clear();
  Prcs.clear();
  ReadFilePieces();
  // A long piece is read as consecutive pieces of at most kMaxPieceChars characters each, so
  // that the text held while it is converted stays small whatever the size of the file.
  std::vector<TWordPiece> cut;
  cut.reserve(Pieces.size());
  for (const TWordPiece& piece : Pieces) {
    const uint64_t bytesPerChar = piece.Is8Bit ? 1 : 2;
    for (int64_t first = piece.FirstCp; first < piece.LimitCp; first += kMaxPieceChars) {
      TWordPiece part = piece;
      part.FirstCp = first;
      part.LimitCp = std::min(piece.LimitCp, first + kMaxPieceChars);
      part.Fc = piece.Fc + static_cast<uint64_t>(first - piece.FirstCp) * bytesPerChar;
      cut.push_back(part);
    }
  }
  Pieces = std::move(cut);
}

void TWordReader::ReadFilePieces() {
  if (!IsComplex && !IsWord97) {
    // One piece of 8-bit text from fcMin, as long as the stories (and the stream) are.
    int64_t count = 0;
    for (const int64_t length : StoryLengths) count += length;
    const uint64_t fc = FibField(wordfib::fcMin);
    if (fc > MainSize) throw EWordReadError();
    count = std::min<int64_t>(count, static_cast<int64_t>(MainSize - fc));
    Pieces.push_back({0, count, fc, true, 0});
    return;
  }
  ReadTableBlock(Clx, wordfib::fcClx);
  size_t at = 0;
  const size_t size = Clx.size();
  while (at < size && Clx[at] == 1) {
    if (size - at < 3) return;
    const size_t length = WordGet16(&Clx[at + 1]);
    if (length > size - at - 3) return;
    Prcs.emplace_back(at + 3, length);
    at += 3 + length;
  }
  // The piece table: no Pcdt, no text.
  if (at >= size || Clx[at] != 2 || size - at < 5) return;
  const uint64_t lcb = WordGet32(&Clx[at + 1]);
  if (lcb > size - at - 5 || lcb < 4) return;
  const uint8_t* plc = &Clx[at + 5];
  const size_t count = static_cast<size_t>((lcb - 4) / 12);
  const uint8_t* pcds = plc + 4 * (count + 1);
  for (size_t i = 0; i < count; ++i) {
    TWordPiece piece;
    piece.FirstCp = WordGet32(plc + 4 * i);
    piece.LimitCp = WordGet32(plc + 4 * (i + 1));
    const uint8_t* pcd = pcds + 8 * i;
    uint32_t fc = WordGet32(pcd + 2);
    piece.Prm = WordGet16(pcd + 6);
    if (IsWord97) {
      piece.Is8Bit = (fc & 0x40000000u) != 0;
      if (piece.Is8Bit) fc = (fc & ~0x40000000u) / 2;
    }
    piece.Fc = fc;
    if (piece.FirstCp > kMaxCp || piece.LimitCp > kMaxCp || piece.LimitCp <= piece.FirstCp) continue;
    Pieces.push_back(piece);
  }
}

// ---- stories

void TWordReader::ReadWordStories() {
  const TWordFibField lengths[kWordStoryCount] = {wordfib::ccpText, wordfib::ccpFtn,  wordfib::ccpHdd,
                                                  wordfib::ccpAtn,  wordfib::ccpEdn,  wordfib::ccpTxbx,
                                                  wordfib::ccpHdrTxbx};
  int64_t start = 0;
  for (int story = 0; story < kWordStoryCount; ++story) {
    StoryLengths[story] = std::min<int64_t>(FibField(lengths[story]), kMaxCp);
    StoryStarts[story] = std::min(start, kMaxCp);
    start += StoryLengths[story];
  }
  if (State.ProgressShown)
    State.Ui.StartProgress(StoryLengths[wsMain] + StoryLengths[wsFootnotes] + StoryLengths[wsHeaders] +
                               StoryLengths[wsEndnotes],
                           State.StatusText);
  ReadPieceTable();
  for (const int story : kStoryOrder) ReadWordStory(story);
}

void TWordReader::ReadWordStory(int story) {
  // Text boxes hang on drawn objects.
  if (story == wsTextBoxes || story == wsHeaderTextBoxes) return;
  if (story == wsHeaders) {
    ReadWordHeaders();
    return;
  }
  const bool note = story == wsFootnotes || story == wsEndnotes;
  if (note && State.Options.SecondaryStory) return;
  if (StoryLengths[story] <= 0) return;
  CurrentStory = story;
  const TWordFibField fieldTables[] = {wordfib::fcPlcfFldMom, wordfib::fcPlcfFldFtn, wordfib::fcPlcfFldHdr,
                                       {-1, -1},              wordfib::fcPlcfFldEdn, wordfib::fcPlcfFldTxbx,
                                       wordfib::fcPlcffldHdrTxbx};
  ReadTableBlock(FieldTable, fieldTables[story]);
  IndexFieldTypes();
  ResetFields();
  PendingNoteRef = nullptr;
  PendingNoteCp = -1;
  OpenContainer = nullptr;
  CollectStoryMarks(story);
  if (note) Builder.OpenStory(State.DefaultPar);
  for (size_t i = 0; i < Pieces.size(); ++i) {
    // Marks at a piece's end wait for the next piece when it starts there, so that they see the
    // properties of their own character.
    const bool nextStartsAtEnd = i + 1 < Pieces.size() && Pieces[i + 1].FirstCp == Pieces[i].LimitCp;
    ReadWordPiece(Pieces[i], story, nextStartsAtEnd);
  }
  if (PendingNoteRef != nullptr) Builder.CloseField(*PendingNoteRef, false);
  PendingNoteRef = nullptr;
  // The last section takes the last descriptor's properties.
  if (story == wsMain && Doc.SectionCount() > 0) ApplyWordSection(*Doc.SectionAt(Doc.SectionCount() - 1), -1);
  if (note) {
    if (OpenContainer != nullptr) Builder.CloseField(*OpenContainer, false);
    OpenContainer = nullptr;
    Builder.DropEmptyLastParagraph();
    Builder.CloseStory(story == wsFootnotes ? stFootnotes : stEndnotes);
  }
}

// ---- paragraphs

void TWordReader::EndWordParagraph() {
  Builder.AppendSpecial(ccParMark);
}

void TWordReader::StartWordParagraph(uint64_t nextFc) {
  const bool changed = GetRunProperties(true, nextFc);
  if (changed) {
    // The paragraph's style gives its text the style's character format.
    ComputeParaProperties();
    ComputeCharProperties();
  }
  Builder.StartParagraph(CurrentWordParFormat());
  if (changed) EmitWordCharAttributes();
  WordProgressAfterCharacter();
}

void TWordReader::WordProgressAfterCharacter() {
  // The progress follows the text read: the CP after the character being read.
  if (State.ProgressShown) State.Ui.SetProgress(PieceFirstCp + TextPosition + 1);
}

TParFormat TWordReader::CurrentWordParFormat() const {
  TParFormat format = WordParagraphFormat(Para);
  if (TextBoxTable >= 0) format[psInTable] = TextBoxTable;
  return format;
}

// ---- a piece

void TWordReader::ReadWordPiece(const TWordPiece& piece, int story, bool nextStartsAtEnd) {
  const int64_t storyFirst = StoryStarts[story];
  int64_t storyLimit = storyFirst + StoryLengths[story];
  // The final paragraph mark of the notes and headers is no text of theirs.
  if (story == wsFootnotes || story == wsEndnotes || story == wsHeaders) --storyLimit;
  const int64_t first = std::max({piece.FirstCp, storyFirst, RangeFirstCp});
  const int64_t limit = std::min({piece.LimitCp, storyLimit, RangeLimitCp});
  if (first >= limit) return;
  const int32_t count = static_cast<int32_t>(limit - first);
  const int bytesPerChar = piece.Is8Bit ? 1 : 2;
  const uint64_t fc = piece.Fc + static_cast<uint64_t>(first - piece.FirstCp) * bytesPerChar;
  const int64_t byteCount = static_cast<int64_t>(count) * bytesPerChar;
  if (fc > MainSize || static_cast<uint64_t>(byteCount) > MainSize - fc) throw EWordReadError();

  // The piece's modifiers: a Prc of the CLX, or one sprm built from the modifier itself.
  PieceSprms = nullptr;
  PieceSprmsSize = 0;
  if ((piece.Prm & 1) != 0) {
    const size_t index = piece.Prm >> 1;
    if (index < Prcs.size()) {
      PieceSprms = Clx.data() + Prcs[index].first;
      PieceSprmsSize = static_cast<int32_t>(Prcs[index].second);
    }
  } else if (piece.Prm != 0) {
    const int32_t isprm = (piece.Prm >> 1) & 0x7F;
    const auto operand = static_cast<uint8_t>(piece.Prm >> 8);
    PieceSprmBuffer.clear();
    if (IsWord97) {
      const uint16_t sprm = WordPrm0Sprm(isprm);
      if (sprm != 0) PieceSprmBuffer = {static_cast<uint8_t>(sprm), static_cast<uint8_t>(sprm >> 8), operand};
    } else {
      PieceSprmBuffer = {static_cast<uint8_t>(isprm), operand};
    }
    if (!PieceSprmBuffer.empty()) {
      PieceSprms = PieceSprmBuffer.data();
      PieceSprmsSize = static_cast<int32_t>(PieceSprmBuffer.size());
    }
  }

  PieceIs8Bit = piece.Is8Bit;
  PieceFirstCp = first;
  PieceFc = fc;
  GetRunProperties(true, fc);
  ComputeParaProperties();
  // The paragraph the piece starts in takes its format when the piece starts it.
  if (Builder.Par().CharCount() == 0) Builder.PendingParFormat() = CurrentWordParFormat();
  GetRunProperties(false, fc);
  ComputeCharProperties();

  // The characters as single bytes in runs of one code page.
  PieceBytes.resize(static_cast<size_t>(byteCount));
  ReadMainStream(fc, PieceBytes.data(), byteCount);
  PieceChars.resize(static_cast<size_t>(count));
  if (piece.Is8Bit) {
    PieceChars.assign(reinterpret_cast<const char*>(PieceBytes.data()), static_cast<size_t>(count));
    PieceWide.clear();
    RunEnds.assign(1, count);
    RunCodePages.assign(1, UserAnsiCodePage);
  } else {
    PieceWide.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) PieceWide[static_cast<size_t>(i)] = static_cast<char16_t>(WordGet16(&PieceBytes[2 * static_cast<size_t>(i)]));
    TWordSpecialCharsApart apart;
    WideToAnsiRuns(PieceWide.data(), PieceChars.data(), count, RunEnds, RunCodePages);
    if (RunEnds.empty()) {
      RunEnds.assign(1, count);
      RunCodePages.assign(1, UserAnsiCodePage);
    }
  }
  CurrentRun = 0;
  TextPosition = 0;
  // An 8-bit piece's characters are in their one page already.
  CharsPageSpan = piece.Is8Bit ? TWordPageSpan{0, static_cast<size_t>(count), RunCodePages[0]} : TWordPageSpan{};
  HeldPageSpan = {};
  ForeignPageSpan = {};
  EndWordNoteRefAt(first);
  EmitWordCharAttributes();

  int32_t position = 0;
  while (position < count) {
    TextPosition = position;
    const int64_t cp = first + position;
    const uint64_t charFc = fc + static_cast<uint64_t>(position) * bytesPerChar;
    EndWordNoteRefAt(cp);
    if (GetRunProperties(false, charFc)) {
      const int32_t style = Builder.Char()[csCharStyle];
      ComputeCharProperties();
      EmitWordCharAttributes();
      // Each run of a note-reference style names it again: the load's note fix-up makes a
      // label of each run (the text around a note's number in the same style).
      if (style != -1 && style == CharRecord[csCharStyle]) Builder.AppendRecord(csCharStyle, style);
    }
    if (cp >= NextMark) ProcessWordStoryMarks(cp);
    while (CurrentRun + 1 < RunEnds.size() && position >= RunEnds[CurrentRun]) {
      ++CurrentRun;
      EmitWordCharAttributes();
    }
    const auto c = static_cast<uint8_t>(PieceChars[static_cast<size_t>(position)]);
    const bool noCodePage = RunCodePages[CurrentRun] == kUndefined;
    if (CharExtras.Deleted > 0 && c != 12) {
      ++position;
      continue;
    }
    if (CharExtras.Special > 0) {
      position = HandleWordSpecialChar(position);
      continue;
    }
    if (IsInsideFieldInstruction()) {
      // Instruction text: it collects in the innermost field until a nested field interrupts it.
      if (FieldDepth > 0 && InInstruction[FieldDepth] && !InstructionInterrupted[FieldDepth] && c > 31) {
        FieldInstruction[FieldDepth - 1].push_back(static_cast<char>(c));
        FieldInstructionWide[FieldDepth - 1].push_back(PieceUnit(position));
      }
      ++position;
      continue;
    }
    if (noCodePage) {
      const char16_t unit = PieceWide[static_cast<size_t>(position)];
      const uint8_t kind = CharToSpecialCode(unit);
      if (kind != 255) Builder.AppendSpecial(kind);
      else if (unit >= 32) Builder.AppendRecord(rcWideChar, unit);
      ++position;
      continue;
    }
    if (IsPlainByte(c)) {
      // A run of plain text up to the end of its code-page run, the next property change and the
      // next story mark.
      int32_t end = std::min<int32_t>(count, RunEnds[CurrentRun]);
      if (ChpxRun.Valid && charFc >= ChpxRun.FirstFc && ChpxRun.LimitFc > charFc) {
        const uint64_t left = (ChpxRun.LimitFc - fc + bytesPerChar - 1) / bytesPerChar;
        end = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(end), left));
      } else {
        // Outside every known run the next character may start one.
        end = std::min(end, position + 1);
      }
      if (NextMark > cp) end = static_cast<int32_t>(std::min<int64_t>(end, NextMark - first));
      int32_t stop = position + 1;
      while (stop < end && IsPlainByte(static_cast<uint8_t>(PieceChars[static_cast<size_t>(stop)]))) ++stop;
      Builder.AppendText(std::string_view(PieceChars).substr(static_cast<size_t>(position), static_cast<size_t>(stop - position)));
      position = stop;
      continue;
    }
    switch (c) {
      case 7:
        // A cell end ends its paragraph with the cell mark, a row end is a paragraph of its own
        // holding the row. A cell mark outside a table (its paragraph's table properties were
        // not found) ends the paragraph like a paragraph mark, so the cells' texts stay apart.
        // In a text box the table is flattened: a cell end ends its paragraph, a row end adds
        // nothing.
        if (Para.Slots[psInTable] != 1) {
          if (CharExtras.Deleted > 0) break;
          EndWordParagraph();
          StartWordParagraph(charFc + bytesPerChar);
          break;
        }
        if (TextBoxTable >= 0) {
          if (Para.RowEnd == 1) {
            // The text after the row end takes its own paragraph's properties (a row end is no
            // cell end), in the paragraph the last cell end started.
            if (GetRunProperties(true, charFc + bytesPerChar)) {
              ComputeParaProperties();
              ComputeCharProperties();
              EmitWordCharAttributes();
            }
            if (Builder.Par().CharCount() == 0) Builder.PendingParFormat() = CurrentWordParFormat();
            break;
          }
          EndWordParagraph();
          StartWordParagraph(charFc + bytesPerChar);
          break;
        }
        if (Para.RowEnd == 1) {
          Builder.EndRow(BuildWordTableRow(Para.Table));
        } else {
          Builder.EndCell();
        }
        StartWordParagraph(charFc + bytesPerChar);
        break;
      case 9: Builder.AppendSpecial(ccTab); break;
      case 11: Builder.AppendSpecial(ccLineBreak); break;
      case 12:
        if (CurrentStory == wsMain && IsWordSectionEnd(cp)) {
          // A section break; in a table, in text read aside and as the very last character it
          // ends the paragraph.
          const bool last = cp + 1 >= StoryStarts[wsMain] + StoryLengths[wsMain];
          if (State.Options.SecondaryStory || Para.Slots[psInTable] == 1 || last) EndWordParagraph();
          else EndWordSection(cp);
          StartWordParagraph(charFc + bytesPerChar);
          break;
        }
        if (CharExtras.Deleted > 0) break;
        Builder.AppendSpecial(State.Options.SecondaryStory || Para.Slots[psInTable] == 1 || TextBoxTable >= 0 ? ccLineBreak : ccPageBreak);
        break;
      case 13:
        EndWordParagraph();
        StartWordParagraph(charFc + bytesPerChar);
        break;
      case 14:
        Builder.AppendSpecial(State.Options.SecondaryStory || Para.Slots[psInTable] == 1 || TextBoxTable >= 0 ? ccLineBreak : ccColumnBreak);
        break;
      case 19: {
        // A field begin without its property: the instruction up to the separator or end goes.
        int32_t next = position + 1;
        while (next < count && PieceChars[static_cast<size_t>(next)] != 20 && PieceChars[static_cast<size_t>(next)] != 21) ++next;
        position = next;
        continue;
      }
      case 30: Builder.AppendSpecial(ccNonBreakingHyphen); break;
      case 31: Builder.AppendSpecial(ccOptionalHyphen); break;
      case 150: Builder.AppendSpecial(ccEnDash); break;
      case 151: Builder.AppendSpecial(ccEmDash); break;
      case 160: Builder.AppendSpecial(ccNonBreakingSpace); break;
      default: break;  // other control characters are no text
    }
    ++position;
  }
  if (!(nextStartsAtEnd && limit == piece.LimitCp)) ProcessWordStoryMarks(limit);
}
