// The Word binary reader's special characters: field begin, separator and end, note marks and
// symbols.
#include <algorithm>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordEquation.h"
#include "formats/doc/WordReader.h"

namespace {

// The field type number of a table of contents in the field table.
constexpr int32_t kTocFieldType = 13;
constexpr int32_t kMacroButtonFieldType = 51;

bool IsFieldMark(char c) { return c == 19 || c == 20 || c == 21; }

// A character that stands for a symbol when it carries sprmCFSpec.
bool IsSymbolCharacter(uint8_t c) {
  return c == 9 || c == 13 || c == 17 || c == 18 || c == 31 || c == 32 || c == 40 || c >= 42;
}

// The display text of a MACROBUTTON instruction: what follows the keyword and the macro's name.
AnsiString MacroButtonDisplayText(const AnsiString& instruction) {
  // Passes over two words with the blanks before them, then trims both ends; a byte up to 32
  // counts as blank. " MACROBUTTON DoIt Click here " gives "Click here". With nothing after the
  // second word the result is empty.
  size_t at = 0;
  for (int word = 0; word < 2; ++word) {
    while (at < instruction.size() && static_cast<uint8_t>(instruction[at]) <= 32) ++at;
    while (at < instruction.size() && static_cast<uint8_t>(instruction[at]) > 32) ++at;
  }
  while (at < instruction.size() && static_cast<uint8_t>(instruction[at]) <= 32) ++at;
  size_t end = instruction.size();
  while (end > at && static_cast<uint8_t>(instruction[end - 1]) <= 32) --end;
  return instruction.substr(at, end - at);
}

// Appends one character of a symbol: a plain byte, or a UTF-16 record above 255.
void AppendSymbolCharacter(TDocBuilder& builder, int32_t code) {
  if (code > 255) {
    builder.AppendRecord(rcWideChar, code & 0xFFFF);
  } else {
    const char byte = static_cast<char>(code);
    builder.AppendText(std::string_view(&byte, 1));
  }
}

AnsiString FontNameOf(int32_t font) {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return {};
  return FontManager->Font(font).Name;
}

}  // namespace

void TWordReader::ResetFields() {
  FieldStack.clear();
  FieldDepth = 0;
  IgnoredFieldDepth = 0;
  std::fill(std::begin(InInstruction), std::end(InInstruction), false);
  std::fill(std::begin(InstructionInterrupted), std::end(InstructionInterrupted), false);
}

void TWordReader::IndexFieldTypes() {
  FieldTypes.clear();
  if (FieldTable.size() < 4) return;
  // A table of n fields holds n + 1 CPs of 4 bytes, then n FLDs of 2 bytes: 22 bytes give 3
  // fields, whose FLDs start at byte 16. The type is the second byte of an FLD.
  const size_t count = (FieldTable.size() - 4) / 6;
  const uint8_t* flds = FieldTable.data() + 4 * (count + 1);
  // The last FLD at a CP wins.
  for (size_t i = 0; i < count; ++i) FieldTypes[WordCpAt(FieldTable.data(), i)] = flds[2 * i + 1];
}

int32_t TWordReader::FindWordFieldType(int64_t cp) const {
  // The table counts from the start of its story, so that start is taken off cp first. 255 stands
  // for a mark the table does not list.
  const auto found = FieldTypes.find(cp - StoryStarts[CurrentStory]);
  return found == FieldTypes.end() ? 255 : found->second;
}

char16_t TWordReader::PieceUnit(int32_t position) const {
  if (!PieceIs8Bit) return PieceWide[static_cast<size_t>(position)];
  const auto byte = static_cast<uint8_t>(PieceChars[static_cast<size_t>(position)]);
  if (byte < 128) return byte;
  // Bytes from 128 need the run's code page, or the user's when the run has none. A byte that does
  // not decode to exactly one unit gives "?", so a position still yields one unit.
  const int codePage = RunCodePages.empty() || RunCodePages[CurrentRun] == kUndefined ? UserAnsiCodePage : RunCodePages[CurrentRun];
  WideString wide;
  AnsiToWideCP(AnsiString(1, static_cast<char>(byte)), codePage, wide);
  return wide.size() == 1 ? wide[0] : u'?';
}

// True when any open field, not just the innermost, is still before its separator: the result of a
// field nested in an instruction belongs to that instruction and is not shown.
bool TWordReader::IsInsideFieldInstruction() const {
  for (int32_t depth = 0; depth <= FieldDepth && depth <= kWordMaxFieldDepth; ++depth)
    if (InInstruction[depth]) return true;
  return false;
}

bool TWordReader::IsInsideTocField() const {
  for (int32_t depth = 0; depth < FieldDepth && depth <= kWordMaxFieldDepth; ++depth)
    if (FindWordFieldType(FieldBeginCp[depth]) == kTocFieldType) return true;
  return false;
}

// Returns the position to go on from: the next one, except after a field begin, where the
// instruction just stored is stepped over.
int32_t TWordReader::HandleWordSpecialChar(int32_t position) {
  const auto c = static_cast<uint8_t>(PieceChars[static_cast<size_t>(position)]);
  const int64_t cp = PieceFirstCp + position;
  const auto count = static_cast<int32_t>(PieceChars.size());
  switch (c) {
    case 1:
      if (!IsInsideFieldInstruction()) ReadWordInlinePicture();
      return position + 1;
    case 8:
      if (!IsInsideFieldInstruction()) ReadWordDrawnObject(cp);
      return position + 1;
    case 2:
      if (!IsInsideFieldInstruction()) Builder.AppendSpecial(ccNoteRef);
      return position + 1;
    case 19: {
      int32_t next = position + 1;
      while (next < count && !IsFieldMark(PieceChars[static_cast<size_t>(next)])) ++next;
      if (FieldDepth >= kWordMaxFieldDepth || IgnoredFieldDepth > 0) {
        // Deeper fields are read as their text.
        ++IgnoredFieldDepth;
        return position + 1;
      }
      // The stored instruction stops at the nested begin mark, so the flag keeps this part from
      // being read as a whole phonetic guide at the end mark.
      if (FieldDepth > 0 && InInstruction[FieldDepth]) InstructionInterrupted[FieldDepth] = true;
      // The null entry keeps the stack level with FieldDepth; the TField is made at the separator
      // or the end mark, once the instruction is known.
      FieldStack.push_back(nullptr);
      // Slots are filled before FieldDepth grows, flags after it: the outermost field has its
      // instruction in slot 0 and its flag in InInstruction[1].
      FieldBeginCp[FieldDepth] = cp;
      FieldInstruction[FieldDepth].assign(PieceChars, static_cast<size_t>(position + 1), static_cast<size_t>(next - position - 1));
      FieldInstructionWide[FieldDepth].clear();
      for (int32_t i = position + 1; i < next; ++i) FieldInstructionWide[FieldDepth].push_back(PieceUnit(i));
      ++FieldDepth;
      InInstruction[FieldDepth] = true;
      InstructionInterrupted[FieldDepth] = false;
      return next;
    }
    case 20: {
      if (IgnoredFieldDepth > 0 || FieldDepth == 0) return position + 1;
      InInstruction[FieldDepth] = false;
      // A field inside another's instruction keeps its null entry, so its end mark closes nothing
      // in the document.
      if (!IsInsideFieldInstruction() && !FieldStack.empty() && FieldStack.back() == nullptr) {
        const AnsiString& instruction = FieldInstruction[FieldDepth - 1];
        const int32_t type = FindWordFieldType(FieldBeginCp[FieldDepth - 1]);
        TField* field = Builder.OpenFieldFromInstruction(instruction, type);
        if (field == nullptr && type != 255) field = Builder.OpenFieldFromInstruction(instruction, 255);
        FieldStack.back() = field;
      }
      return position + 1;
    }
    case 21: {
      if (IgnoredFieldDepth > 0) {
        --IgnoredFieldDepth;
        return position + 1;
      }
      if (FieldDepth == 0) return position + 1;
      // A SYMBOL field stored without a result shows its character in its font.
      if (FieldDepth == 1 && InInstruction[1] && !FieldStack.empty() && FieldStack.back() == nullptr &&
          FindWordFieldType(FieldBeginCp[0]) == fkSymbol) {
        TField* field = Builder.OpenFieldFromInstruction(FieldInstruction[0], fkSymbol);
        if (field != nullptr) {
          FieldStack.back() = field;
          AnsiString fontName;
          const int32_t code = ParseSymbolInstruction(field->Text, fontName);
          // The run's font is kept and set again after the symbol; without that the text behind
          // the field would go on in the symbol's font.
          const int32_t font = Builder.Char()[csFont];
          if (!fontName.empty() && FontManager != nullptr)
            Builder.AppendRecord(csFont, FontManager->GetFontIndex(fontName, 2, false));
          if (code >= 32) AppendSymbolCharacter(Builder, code);
          if (!fontName.empty() && FontManager != nullptr) Builder.AppendRecord(csFont, font);
        }
      }
      // A phonetic guide stored without a result shows its base text.
      const bool unfinished = InInstruction[FieldDepth] && !InstructionInterrupted[FieldDepth] &&
                              !FieldStack.empty() && FieldStack.back() == nullptr;
      // A MACROBUTTON field is shown as its display text, which Word keeps in the instruction
      // behind the macro's name and not as a result.
      if (FieldDepth == 1 && InInstruction[1] && !FieldStack.empty() && FieldStack.back() == nullptr &&
          FindWordFieldType(FieldBeginCp[0]) == kMacroButtonFieldType) {
        TField* field = Builder.OpenFieldFromInstruction(FieldInstruction[0], kMacroButtonFieldType);
        if (field != nullptr) {
          FieldStack.back() = field;
          const AnsiString text = MacroButtonDisplayText(field->Text);
          if (!text.empty()) Builder.AppendText(text);
        }
      }
      // Cleared only now because the tests above need it; from here IsInsideFieldInstruction tells
      // whether an outer field is still in its instruction, in which case nothing is shown.
      InInstruction[FieldDepth] = false;
      std::u16string base;
      if (unfinished && !IsInsideFieldInstruction() && PhoneticGuideBaseText(FieldInstructionWide[FieldDepth - 1], base))
        for (const char16_t unit : base)
          if (unit >= 32) Builder.AppendChar(unit);
      if (!IsInsideFieldInstruction() && !FieldStack.empty() && FieldStack.back() != nullptr) {
        TField& field = *FieldStack.back();
        // An empty result shows as a space.
        const int32_t start = FindObjectRecord(Builder.Par(), rcRangeStart, field.Handle);
        // The index at the start record equals the paragraph's character count when no character
        // has followed it.
        if (start >= 0 && Builder.Par().CharIndexAtOffset(start) == Builder.Par().CharCount()) Builder.AppendText(" ");
        Builder.CloseField(field, false);
      }
      if (!FieldStack.empty()) FieldStack.pop_back();
      // A note reference due exactly at the end mark is moved one CP on, behind the field.
      if (PendingNoteRef != nullptr && PendingNoteCp == cp) PendingNoteCp = cp + 1;
      FieldDepth = std::max(0, FieldDepth - 1);
      return position + 1;
    }
    default: break;
  }
  if (!IsSymbolCharacter(c) || IsInsideFieldInstruction()) return position + 1;
  if (CharExtras.Symbol == kUndefined) {
    // No symbol: a typographic character of UTF-16 text stands for itself.
    if (!PieceIs8Bit && IsWord97) {
      const uint8_t kind = CharToSpecialCode(PieceWide[static_cast<size_t>(position)]);
      if (kind != 255) Builder.AppendSpecial(kind);
    }
    return position + 1;
  }
  // Symbol holds the character code in its high 16 bits and a font number in the low 16; 0 means
  // the run's own character. 0xF0B70003 gives code 0xF0B7 and font number 3. The unsigned cast
  // keeps the shift from copying the sign bit, which would make such a code negative.
  const int32_t code = CharExtras.Symbol == 0 ? (PieceIs8Bit ? c : PieceWide[static_cast<size_t>(position)])
                                              : static_cast<int32_t>(static_cast<uint32_t>(CharExtras.Symbol) >> 16);
  if (code < 32) return position + 1;
  const int32_t ftc = CharExtras.Symbol & 0xFFFF;
  const AnsiString fontName = ftc >= 0 && ftc < static_cast<int32_t>(FontMap.size())
                                  ? FontNameOf(FontMap[static_cast<size_t>(ftc)])
                                  : FontNameOf(CharRecord[csFont]);
  // The symbol becomes a whole field with the character as its result, so its code and font name
  // stay in the instruction.
  TField* field = Builder.OpenField(rtField);
  field->Kind = fkSymbol;
  field->Text = BuildSymbolInstruction(code, fontName);
  AppendSymbolCharacter(Builder, code);
  Builder.CloseField(*field, false);
  return position + 1;
}
