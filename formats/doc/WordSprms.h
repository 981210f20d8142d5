#pragma once
// Single property modifiers (sprms) of Word binary documents: their sizes, and the character
// properties they set. Word 97 files use two-byte opcodes whose size class stands in the opcode;
// Word 6/95 files use one-byte opcodes whose sizes come from a table. A grpprl (a run of sprms)
// is walked sprm by sprm; a sprm whose size passes the end of its grpprl ends the walk.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"

// The total size in bytes (opcode and operand) of the sprm at sprm, of which available bytes are
// readable; a size above available when the sprm is cut off.
int32_t WordSprmSize(const uint8_t* sprm, int32_t available, bool isWord97);
// The opcode of the sprm at sprm (one or two bytes by the version).
inline uint16_t WordSprmOpcode(const uint8_t* sprm, bool isWord97) {
  return isWord97 ? static_cast<uint16_t>(sprm[0] | sprm[1] << 8) : sprm[0];
}

// The sprm opcode a piece's one-sprm property modifier names by its index (Word 97); 0 when the
// index names none.
uint16_t WordPrm0Sprm(int32_t isprm);
// The colour (RGB as the model stores it) of a Word colour number; automatic above 16.
uint32_t WordIcoColor(int32_t ico);
// The underline style of a Word underline code; single for a code the model does not know.
int32_t WordUnderlineStyle(int32_t kul);
// A Word language id as the model's language: 0 is the document's default language, 1 to 99
// (a primary language alone) that language's default sublanguage, others stay.
int32_t WordLanguageId(int32_t lid, int32_t defaultLanguage);

// The character properties a run, a style or a piece's modifiers give: the 23 slots of the
// model's format and the reader's extra values, each kUndefined when not given.
struct TWordCharProps {
  TCharFormat Slots;
  int32_t Special;
  int32_t Symbol;  // Word font index in the low 16 bits, the character in the high 16 bits
  int32_t IsObject;
  int32_t IsData;
  int32_t IsOle2;
  int32_t PictureLocation;
  int32_t ObjectLocation;
  int32_t Deleted;
  int32_t EastAsianFont;
  int32_t EastAsianHint;
  int32_t CharStyle;  // the character style's number in the file (sprmCIstd)

  TWordCharProps() { Clear(); }
  void Clear();
  // The extras' starting values of a run: picture location and East Asian font -1, no symbol
  // and no character style, others 0.
  void StartExtras();
  // Every extra source gives replaces the own.
  void TakeExtras(const TWordCharProps& source);
};

// What the character interpreter needs of the reader.
struct TWordSprmContext {
  bool IsWord97 = true;
  // Word font index (ftc) to the index of the program's font table.
  const std::vector<int32_t>* FontMap = nullptr;
  int32_t DefaultFont = 0;
  int32_t DefaultLanguage = 0;
  // Picture bullets of list levels collect here.
  bool BulletIsPicture = false;
  int32_t BulletPictureIndex = 0;
};

// Slots 2 to 5 and 9 to 14 take Word's toggle values (128: as the style, 129: the opposite).
bool IsWordToggleSlot(int slot);
// 129 stored into a slot that holds 129 makes it not given again; other values replace it.
void StoreCharToggle(TWordCharProps& target, int slot, int32_t value);
// Lays the given slots of source over target (from slot 22 down): in toggle slots 128 takes
// style's value and 129 the opposite of target's.
void MergeCharProps(TCharFormat& target, const TCharFormat& source, const TCharFormat& style);
// Applies one sprm (available readable bytes) to target.
void ApplyWordCharSprm(TWordSprmContext& context, const uint8_t* sprm, int32_t available, TWordCharProps& target);
// Clears target and applies every sprm of the grpprl.
void ParseWordChpx(TWordSprmContext& context, const uint8_t* grpprl, int32_t size, TWordCharProps& target);

// Walks the sprms of a grpprl, calling visit(sprm, size) for each whole one.
template <typename Visit>
void ForEachWordSprm(const uint8_t* grpprl, int32_t size, bool isWord97, Visit visit) {
  const int32_t minimum = isWord97 ? 2 : 1;
  int32_t at = 0;
  while (size - at >= minimum) {
    const int32_t length = WordSprmSize(grpprl + at, size - at, isWord97);
    if (length <= 0 || length > size - at) break;
    visit(grpprl + at, length);
    at += length;
  }
}
