// Sprm sizes and the character-property interpreter of the Word binary reader.
#include "formats/doc/WordSprms.h"

#include "formats/doc/WordBytes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/Resources.h"

namespace {

// Operand sizes of the Word 6/95 opcodes (255: a length byte follows).
constexpr uint8_t kWord6SprmSizes[256] = {
    0, 0, 2, 255, 1, 1, 1, 1, 1, 1, 1, 1, 255, 1, 1, 255,    // 0
    2, 2, 2, 2, 4, 2, 2, 255, 1, 1, 2, 2, 2, 1, 2, 2,        // 16
    2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2,          // 32
    2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // 48
    0, 1, 1, 1, 255, 2, 4, 1, 2, 3, 255, 1, 0, 0, 0, 0,      // 64
    2, 255, 255, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 3,      // 80
    2, 2, 1, 2, 1, 1, 1, 255, 1, 255, 255, 2, 255, 2, 2, 0,  // 96
    0, 0, 0, 0, 0, 1, 1, 1, 255, 2, 2, 2, 2, 0, 0, 0,        // 112
    0, 0, 0, 2, 2, 255, 0, 0, 3, 3, 1, 1, 2, 2, 1, 1,        // 128
    2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1,          // 144
    2, 2, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0,          // 160
    0, 0, 0, 0, 0, 0, 2, 2, 2, 1, 1, 12, 255, 2, 255, 255,   // 176
    4, 5, 4, 2, 4, 2, 2, 5, 4, 0, 0, 0, 0, 0, 0, 0,          // 192
};

// The operand of a tab-change sprm starting at operand (its length byte first).
int32_t ChangeTabsOperandSize(const uint8_t* operand, int32_t available) {
  // Each result above available tells the caller the sprm is cut off. With only a Word 97 opcode
  // left, this 1 makes the total 3 of 2 readable bytes.
  if (available < 1) return 1;
  const int32_t cb = operand[0];
  // The length byte does not count itself, hence the one added.
  if (cb < 255) return cb + 1;
  // The long form: deletions (2 + 2 bytes each) and additions (2 + 1 bytes each) counted.
  if (available < 2) return 2;
  // With 2 deletions and 1 addition the count of additions stands at 2 + 8 = 10, and the size is 8
  // + 3 + 3 = 14: the 255, both counts, 8 bytes of deletions and 3 of additions.
  const int32_t deletions = operand[1];
  const int32_t addAt = 2 + 4 * deletions;
  // The count of additions is itself out of reach here; addAt + 1 is the least size that would
  // hold it, and is above available.
  if (available <= addAt) return addAt + 1;
  const int32_t additions = operand[addAt];
  return 4 * deletions + 3 * additions + 3;
}


// Rows "number value" of an embedded table, both hexadecimal or decimal by base; "#" lines are
// comments.
template <typename Store>
void ReadTableResource(const char* name, int base, Store store) {
  const auto data = FindResourceData("WORDTABLES", name);
  // Without the resource store is not called, so the table keeps whatever its builder filled in
  // first.
  if (!data) return;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data->Data), data->Size));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string key, value;
    if (!(fields >> key >> value)) continue;
    // Only the number is read in base. The value goes on as text, which lets the colour table pair
    // a decimal number with a hexadecimal colour or the word auto. Checking the number's range is
    // left to store.
    store(static_cast<int32_t>(std::strtol(key.c_str(), nullptr, base)), value);
  }
}

const std::array<uint16_t, 128>& Prm0Table() {
  // Built on the first call and kept for the program's run, so the resource is read once.
  static const std::array<uint16_t, 128> table = [] {
    std::array<uint16_t, 128> result{};
    ReadTableResource("PRM0SPRMS", 16, [&result](int32_t isprm, const std::string& sprm) {
      // Indexes without a row keep 0, the value WordPrm0Sprm gives for no sprm.
      if (isprm >= 0 && isprm < 128) result[static_cast<size_t>(isprm)] = static_cast<uint16_t>(std::strtol(sprm.c_str(), nullptr, 16));
    });
    return result;
  }();
  return table;
}

const std::array<uint32_t, 17>& IcoTable() {
  static const std::array<uint32_t, 17> table = [] {
    std::array<uint32_t, 17> result;
    result.fill(kAutoColor);
    ReadTableResource("ICOPALETTE", 10, [&result](int32_t ico, const std::string& rgb) {
      // An "auto" row leaves the kAutoColor laid down by the fill, as does a number without a row.
      if (ico < 0 || ico > 16 || rgb == "auto") return;
      const auto value = static_cast<uint32_t>(std::strtoul(rgb.c_str(), nullptr, 16));
      // The model keeps red in the low byte.
      result[static_cast<size_t>(ico)] = (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
    });
    return result;
  }();
  return table;
}

// The program's font of a Word font index; the default font beyond the map.
int32_t MappedFont(const TWordSprmContext& context, int32_t ftc) {
  if (context.FontMap != nullptr && ftc >= 0 && ftc < static_cast<int32_t>(context.FontMap->size()))
    return (*context.FontMap)[static_cast<size_t>(ftc)];
  return context.DefaultFont;
}

// Tells a real mapping from the default font MappedFont falls back to, which ApplySymbol has to
// keep apart.
bool InFontMap(const TWordSprmContext& context, int32_t ftc) {
  return context.FontMap != nullptr && ftc >= 0 && ftc < static_cast<int32_t>(context.FontMap->size());
}

// Packs the file's own font index, not the mapped one, with the character: font 3 and character
// 0xF0B7 give 0xF0B70003. The font slot changes only for an index in the map, so an unknown one
// does not put the default font over a font given earlier.
void ApplySymbol(const TWordSprmContext& context, int32_t ftc, int32_t character, TWordCharProps& target) {
  target.Symbol = static_cast<int32_t>((static_cast<uint32_t>(ftc) & 0xFFFF) | static_cast<uint32_t>(character & 0xFFFF) << 16);
  target.Special = 1;
  if (InFontMap(context, ftc)) target.Slots[csFont] = MappedFont(context, ftc);
}

// sprmCHpsPos: half-points to points, rounded toward zero.
int32_t HalfPointsToPoints(int16_t value) { return value / 2; }

// Sprms are applied in file order straight into target, so of two that set the same slot the later
// one wins, such as 0x2A42 (a colour number) and 0x6870 (a full colour value).
void ApplyWord97(TWordSprmContext& context, uint16_t opcode, const uint8_t* operand, int32_t operandSize,
                 TWordCharProps& target) {
  // These readers give 0 when the operand is too short for the value, so no case reads past it.
  const auto byte = [&] { return operandSize >= 1 ? static_cast<int32_t>(operand[0]) : 0; };
  const auto u16 = [&] { return operandSize >= 2 ? static_cast<int32_t>(WordGet16(operand)) : 0; };
  const auto s16 = [&] { return operandSize >= 2 ? static_cast<int32_t>(static_cast<int16_t>(WordGet16(operand))) : 0; };
  const auto s32 = [&] { return operandSize >= 4 ? static_cast<int32_t>(WordGet32(operand)) : 0; };
  switch (opcode) {
    case 0x0800: target.Deleted = byte(); break;
    case 0x0806: target.IsData = byte(); break;
    case 0x080A: target.IsOle2 = byte(); break;
    // Toggle values are stored as they come, 128 and 129 included; MergeCharProps resolves them
    // once the style is at hand.
    case 0x0835: StoreCharToggle(target, csBold, byte()); break;
    case 0x0836: StoreCharToggle(target, csItalic, byte()); break;
    case 0x0837: StoreCharToggle(target, csStrike, byte()); break;
    case 0x0838: StoreCharToggle(target, csOutline, byte()); break;
    case 0x0839: StoreCharToggle(target, csShadow, byte()); break;
    case 0x083A: StoreCharToggle(target, csSmallCaps, byte()); break;
    case 0x083B: StoreCharToggle(target, csAllCaps, byte()); break;
    case 0x0854: StoreCharToggle(target, csEngrave, byte()); break;
    case 0x0855: target.Special = byte(); break;
    case 0x0856: target.IsObject = byte(); break;
    case 0x0858: StoreCharToggle(target, csEmboss, byte()); break;
    case 0x286F: target.EastAsianHint = byte(); break;
    // The mask keeps the low five bits; of those, 17 to 31 come out as the automatic colour.
    case 0x2A0C: target.Slots[csHighlight] = static_cast<int32_t>(WordIcoColor(byte() & 0x1F)); break;
    case 0x2A3E: target.Slots[csUnderline] = WordUnderlineStyle(byte()); break;
    case 0x2A42: target.Slots[csColor] = static_cast<int32_t>(WordIcoColor(byte())); break;
    case 0x2A48: target.Slots[csVertPos] = byte(); break;
    case 0x2A53: StoreCharToggle(target, csDoubleStrike, byte()); break;
    case 0x4845: target.Slots[csRaise] = HalfPointsToPoints(static_cast<int16_t>(s16())); break;
    case 0x484B: target.Slots[csKerning] = u16(); break;
    case 0x4852: {
      const int32_t scale = u16();
      // A scale out of range leaves what an earlier sprm gave.
      if (scale >= 1 && scale <= 600) target.Slots[csScale] = scale;
      break;
    }
    case 0x486D: target.Slots[csLanguage] = WordLanguageId(u16(), context.DefaultLanguage); break;
    // The bullet values go into the context rather than target, so clearing target does not reset
    // them and they last from one grpprl to the next.
    case 0x4888: context.BulletIsPicture = (byte() & 1) != 0; break;
    // This is the style's number in the file, the one WordCharStyleFormat searches by, not an
    // index into a style list.
    case 0x4A30: target.CharStyle = u16(); break;
    case 0x4A43: target.Slots[csSize] = u16(); break;
    case 0x4A4F: target.Slots[csFont] = MappedFont(context, u16()); break;
    case 0x4A50: target.EastAsianFont = MappedFont(context, u16()); break;
    case 0x680E: target.ObjectLocation = s32(); break;
    case 0x6870: target.Slots[csColor] = s32(); break;
    case 0x6877: target.Slots[csUnderlineColor] = s32(); break;
    case 0x6887: context.BulletPictureIndex = s32(); break;
    case 0x6A03:
      target.PictureLocation = s32();
      target.Special = 1;
      break;
    case 0x6A09:
      if (operandSize >= 4) ApplySymbol(context, u16(), WordGet16(operand + 2), target);
      break;
    case 0x8840: target.Slots[csSpacing] = s16(); break;
    default: break;  // the rest is skipped by size
  }
}

// The operand starts right after the one-byte opcode. Where the size table holds 255 it therefore
// still begins with the length byte, and the values stand one byte further on.
void ApplyWord6(TWordSprmContext& context, uint8_t opcode, const uint8_t* operand, int32_t operandSize,
                TWordCharProps& target) {
  const auto byte = [&] { return operandSize >= 1 ? static_cast<int32_t>(operand[0]) : 0; };
  const auto u16 = [&] { return operandSize >= 2 ? static_cast<int32_t>(WordGet16(operand)) : 0; };
  const auto s16 = [&] { return operandSize >= 2 ? static_cast<int32_t>(static_cast<int16_t>(WordGet16(operand))) : 0; };
  switch (opcode) {
    case 65: target.Deleted = byte(); break;
    case 68:  // after the length byte
      // Five bytes are the length byte and a 32-bit location; a shorter operand still marks the
      // run as special.
      if (operandSize >= 5) target.PictureLocation = static_cast<int32_t>(WordGet32(operand + 1));
      target.Special = 1;
      break;
    case 71: target.IsData = byte(); break;
    case 74:  // after the length byte: font index and an 8-bit character
      if (operandSize >= 4) ApplySymbol(context, WordGet16(operand + 1), operand[3], target);
      break;
    case 75: target.IsOle2 = byte(); break;
    case 80: target.CharStyle = u16(); break;
    case 85: StoreCharToggle(target, csBold, byte()); break;
    case 86: StoreCharToggle(target, csItalic, byte()); break;
    case 87: StoreCharToggle(target, csStrike, byte()); break;
    case 88: StoreCharToggle(target, csOutline, byte()); break;
    case 89: StoreCharToggle(target, csShadow, byte()); break;
    case 90: StoreCharToggle(target, csSmallCaps, byte()); break;
    case 91: StoreCharToggle(target, csAllCaps, byte()); break;
    case 93: target.Slots[csFont] = MappedFont(context, u16()); break;
    case 94: target.Slots[csUnderline] = WordUnderlineStyle(byte()); break;
    case 96: target.Slots[csSpacing] = s16(); break;
    case 97: target.Slots[csLanguage] = WordLanguageId(u16(), context.DefaultLanguage); break;
    case 98: target.Slots[csColor] = static_cast<int32_t>(WordIcoColor(byte())); break;
    case 99: target.Slots[csSize] = u16(); break;
    case 101:  // one signed byte in Word 6/95 files
      // The size table gives this opcode one byte, so the sign has to come from 8 bits: 0xFA is -6
      // half-points, stored as -3.
      target.Slots[csRaise] = HalfPointsToPoints(operandSize == 1 ? static_cast<int8_t>(operand[0]) : static_cast<int16_t>(s16()));
      break;
    case 104: target.Slots[csVertPos] = byte(); break;
    case 107: target.Slots[csKerning] = u16(); break;
    case 117: target.Special = byte(); break;
    case 118: target.IsObject = byte(); break;
    default: break;
  }
}

}  // namespace

// Looks only at the bytes available covers. When the length field itself is cut off, it returns
// the size needed to reach that field, which is above available and so ends the walk in
// ForEachWordSprm.
int32_t WordSprmSize(const uint8_t* sprm, int32_t available, bool isWord97) {
  if (isWord97) {
    if (available < 2) return 2;
    const uint16_t opcode = WordGet16(sprm);
    // The top three bits are the size class: 0x4A43 is class 2 with 4 bytes in all, 0x6A03 class 3
    // with 6. Class 6 has a variable length and goes on below.
    switch (opcode >> 13) {
      case 0:
      case 1: return 3;
      case 2:
      case 4:
      case 5: return 4;
      case 3: return 6;
      case 7: return 5;
      default: break;
    }
    if (opcode == 0xC615) return 2 + ChangeTabsOperandSize(sprm + 2, available - 2);
    // A 16-bit length that counts one more than the bytes after it: 10 stands for 2 + 2 + 9 = 13
    // bytes.
    if (opcode == 0xD608 || opcode == 0xD606) return available < 4 ? 4 : WordGet16(sprm + 2) + 3;
    return available < 3 ? 3 : sprm[2] + 3;
  }
  // The opcode is read without a look at available, so a caller must have at least one byte;
  // ForEachWordSprm sees to it with its minimum.
  const uint8_t opcode = sprm[0];
  if (opcode == 23) return 1 + ChangeTabsOperandSize(sprm + 1, available - 1);
  // Again a 16-bit length one too high: 10 gives 1 + 2 + 9 = 12 bytes.
  if (opcode == 188 || opcode == 190) return available < 3 ? 3 : WordGet16(sprm + 1) + 2;
  const uint8_t size = kWord6SprmSizes[opcode];
  if (size == 255) return available < 2 ? 2 : sprm[1] + 2;
  // An opcode with 0 in the table still takes its own byte, so a walk moves on.
  return size + 1;
}

int32_t WordLanguageId(int32_t lid, int32_t defaultLanguage) {
  if (lid == 0) return defaultLanguage;
  // Adding 1024 sets sublanguage 1 above the ten bits of the primary language: 9 becomes 1033.
  if (lid >= 1 && lid <= 99) return lid + 1024;
  return lid;
}

uint16_t WordPrm0Sprm(int32_t isprm) {
  return isprm >= 0 && isprm < 128 ? Prm0Table()[static_cast<size_t>(isprm)] : 0;
}

uint32_t WordIcoColor(int32_t ico) {
  return ico >= 0 && ico <= 16 ? IcoTable()[static_cast<size_t>(ico)] : kAutoColor;
}

int32_t WordUnderlineStyle(int32_t kul) {
  static constexpr int32_t kKnown[] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55};
  return std::find(std::begin(kKnown), std::end(kKnown), kul) != std::end(kKnown) ? kul : usSingle;
}

void TWordCharProps::Clear() {
  for (int32_t& slot : Slots.Slots) slot = kUndefined;
  Special = Symbol = IsObject = IsData = IsOle2 = PictureLocation = ObjectLocation = Deleted = EastAsianFont =
      EastAsianHint = CharStyle = kUndefined;
}

// Leaves the format slots alone. It has to run before TakeExtras, since it would overwrite what
// that took over.
void TWordCharProps::StartExtras() {
  Special = IsObject = IsData = IsOle2 = ObjectLocation = Deleted = EastAsianHint = 0;
  PictureLocation = EastAsianFont = -1;
  // A symbol is given or not: no symbol differs from the character of the run's own font.
  Symbol = kUndefined;
  CharStyle = kUndefined;
}

// A given 0 replaces the own value too; only kUndefined counts as not given. The format slots are
// not touched, as MergeCharProps lays those over.
void TWordCharProps::TakeExtras(const TWordCharProps& source) {
  const auto take = [](int32_t& own, int32_t given) {
    if (given != kUndefined) own = given;
  };
  take(Special, source.Special);
  take(Symbol, source.Symbol);
  take(IsObject, source.IsObject);
  take(IsData, source.IsData);
  take(IsOle2, source.IsOle2);
  take(PictureLocation, source.PictureLocation);
  take(ObjectLocation, source.ObjectLocation);
  take(Deleted, source.Deleted);
  take(EastAsianFont, source.EastAsianFont);
  take(EastAsianHint, source.EastAsianHint);
  take(CharStyle, source.CharStyle);
}

bool IsWordToggleSlot(int slot) { return (slot >= csBold && slot <= csDoubleStrike) || (slot >= csSmallCaps && slot <= csEngrave); }

void StoreCharToggle(TWordCharProps& target, int slot, int32_t value) {
  // Two 129 in a row cancel out, and a third is stored again. A 129 after a 1 simply replaces it.
  if (IsWordToggleSlot(slot) && value == 129 && target.Slots[slot] == 129) target.Slots[slot] = kUndefined;
  else target.Slots[slot] = value;
}

void MergeCharProps(TCharFormat& target, const TCharFormat& source, const TCharFormat& style) {
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot) {
    const int32_t value = source[slot];
    if (value == kUndefined) continue;
    if (IsWordToggleSlot(slot) && value == 128) {
      // When the style gives nothing either, target keeps its value.
      if (style[slot] != kUndefined) target[slot] = style[slot];
    } else if (IsWordToggleSlot(slot) && value == 129) {
      // The mask reduces a 128 or 129 still held by target to 0 or 1 before the flip: 1 and 129
      // become 0, 0 and 128 become 1.
      target[slot] = (target[slot] & 0x7F) ^ 1;
    } else {
      target[slot] = value;
    }
  }
}

void ApplyWordCharSprm(TWordSprmContext& context, const uint8_t* sprm, int32_t available, TWordCharProps& target) {
  const int32_t size = WordSprmSize(sprm, available, context.IsWord97);
  // A sprm cut off by the end of its data is dropped whole, not applied in part.
  if (size > available) return;
  const int32_t opcodeSize = context.IsWord97 ? 2 : 1;
  const int32_t operandSize = size - opcodeSize;
  if (context.IsWord97) ApplyWord97(context, WordGet16(sprm), sprm + 2, operandSize, target);
  else ApplyWord6(context, sprm[0], sprm + 1, operandSize, target);
}

// What was applied before a cut-off sprm stays in target, and an empty grpprl leaves everything
// not given.
void ParseWordChpx(TWordSprmContext& context, const uint8_t* grpprl, int32_t size, TWordCharProps& target) {
  target.Clear();
  ForEachWordSprm(grpprl, size, context.IsWord97,
                  [&](const uint8_t* sprm, int32_t length) { ApplyWordCharSprm(context, sprm, length, target); });
}
