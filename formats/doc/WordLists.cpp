// The Word binary reader's lists: the list definitions and overrides of Word 97 files (PlfLst
// with its LVLs, PlfLfo) and the numbering of Word 6/95 paragraphs (ANLD).
#include <algorithm>
#include <memory>

#include "core/GlobalObjects.h"
#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"

namespace {

constexpr size_t kLstfSize = 28;
constexpr size_t kLvlfSize = 28;
constexpr size_t kLfoSize = 16;
constexpr size_t kLfoLvlSize = 8;
// Longer level texts are cut to this length, but the read position still moves past the whole
// text.
constexpr size_t kMaxLevelText = 255;

}  // namespace

// Reads one level: a fixed head, the PAPX bytes, the CHPX bytes, a character count and the text.
// With 4 PAPX bytes, 6 CHPX bytes and 3 characters, at moves from 100 to 128 + 10 + 2 + 6 = 146.
// On false neither at nor the level has changed. A null level only steps over the record. With
// override set, an empty CHPX, PAPX or text keeps what the level already has, while the fields of
// the head are replaced regardless.
bool TWordReader::ReadWordListLevel(const std::vector<uint8_t>& buffer, size_t& at, TListLevel* level,
                                    bool override) {
  const size_t size = buffer.size();
  if (at > size || size - at < kLvlfSize) return false;
  const uint8_t* lvlf = &buffer[at];
  const size_t chpxSize = lvlf[24];
  const size_t papxSize = lvlf[25];
  size_t next = at + kLvlfSize;
  if (size - next < papxSize + chpxSize + 2) return false;
  const uint8_t* papx = &buffer[next];
  const uint8_t* chpx = papx + papxSize;
  next += papxSize + chpxSize;
  const size_t textCount = WordGet16(&buffer[next]);
  next += 2;
  if ((size - next) / 2 < textCount) return false;
  const uint8_t* text = &buffer[next];
  next += 2 * textCount;
  at = next;
  if (level == nullptr) return true;
  level->StartValue = static_cast<int32_t>(WordGet32(lvlf));
  level->NumberFormat = lvlf[4];
  // Two bits can give 3, which is brought down to 2.
  level->Alignment = std::clamp(lvlf[5] & 3, 0, 2);
  level->Legal = (lvlf[5] >> 2) & 1;
  level->NoRestart = (lvlf[5] >> 3) & 1;
  level->Follow = static_cast<uint8_t>(std::clamp<int>(lvlf[15], 0, 2));
  if (!override || chpxSize != 0) {
    // The context outlives this call, so a picture bullet met in an earlier level has to be
    // cleared before parsing.
    SprmContext.BulletIsPicture = false;
    SprmContext.BulletPictureIndex = 0;
    TWordCharProps chars;
    ParseWordChpx(SprmContext, chpx, static_cast<int32_t>(chpxSize), chars);
    level->CharFormat = chars.Slots;
    // Handed to the caller through a member; when this block is skipped, the value the caller put
    // there stays.
    LevelBulletIndex = SprmContext.BulletIsPicture ? SprmContext.BulletPictureIndex : -1;
  }
  if (!override || papxSize != 0) {
    TWordParaProps paragraph;
    ApplyWordParaSprms(papx, static_cast<int32_t>(papxSize), paragraph, false);
    if (paragraph.Slots[psTabs] == -1) paragraph.Slots[psTabs] = kUndefined;
    level->ParFormat = paragraph.Slots;
  }
  if (!override || textCount != 0) {
    level->LevelText.clear();
    for (size_t c = 0; c < std::min(textCount, kMaxLevelText); ++c) {
      char16_t ch = static_cast<char16_t>(WordGet16(text + 2 * c));
      // Symbol-font bullets stand in the private area: their low byte is the character.
      if (!override && ch >= 0xF000 && ch <= 0xF0FF) ch = static_cast<char16_t>(ch & 0xFF);
      level->LevelText.push_back(ch);
    }
  }
  return true;
}

// Works in two passes: the definitions are read into a local table, then each LFO is matched to
// one by its id and given to the Builder under its zero-based index.
void TWordReader::ReadWordLists() {
  if (!IsWord97) return;
  State.ListTablePresent = true;
  // The definitions run from fcPlcfLst up to fcPlfLfo: the LVLs follow the LSTF array.
  const uint32_t lstAt = FibField(wordfib::fcPlcfLst);
  const uint32_t lfoAt = FibField(wordfib::fcPlfLfo);
  if (FibLcb(wordfib::fcPlcfLst) == 0 || lfoAt <= lstAt || lfoAt > TableSize) return;
  std::vector<uint8_t> lists(lfoAt - lstAt);
  ReadTableStream(lstAt, lists.data(), static_cast<int64_t>(lists.size()));
  std::vector<uint8_t> overrides;
  ReadTableBlock(overrides, wordfib::fcPlfLfo);
  if (lists.size() < 2 || overrides.size() < 4) return;

  struct TDefinition {
    int32_t Id;
    std::unique_ptr<TAutoList> List;
    int32_t Bullets[kListLevels];  // the picture index of each level's bullet, -1 for none
  };
  std::vector<TDefinition> definitions;
  // The stored count is capped by what the block can hold: 60 bytes have room for (60 - 2) / 28 =
  // 2 entries.
  const size_t count = std::min<size_t>(WordGet16(lists.data()), (lists.size() - 2) / kLstfSize);
  // The levels of all definitions follow one another from here, so at is carried from one
  // definition to the next and they must be read in order.
  size_t at = 2 + count * kLstfSize;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* lstf = &lists[2 + i * kLstfSize];
    auto list = std::make_unique<TAutoList>();
    const bool single = (lstf[26] & 1) != 0;
    list->Type = single ? ltSingleLevel : ltMultiLevel;
    bool whole = true;
    TDefinition definition{static_cast<int32_t>(WordGet32(lstf)), nullptr, {}};
    std::fill(std::begin(definition.Bullets), std::end(definition.Bullets), -1);
    for (int level = 0; level < (single ? 1 : kListLevels) && whole; ++level) {
      // A failed read leaves this member alone, so without the reset the level would take over the
      // previous one's bullet.
      LevelBulletIndex = -1;
      whole = ReadWordListLevel(lists, at, &list->Levels[level], false);
      definition.Bullets[level] = LevelBulletIndex;
    }
    definition.List = std::move(list);
    definitions.push_back(std::move(definition));
    // Where the next definition's levels begin is unknown after a broken level. The definition
    // itself is kept with the levels read so far.
    if (!whole) break;
  }

  const size_t lfoCount = std::min<size_t>(WordGet32(overrides.data()), (overrides.size() - 4) / kLfoSize);
  size_t data = 4 + lfoCount * kLfoSize;
  for (size_t j = 0; j < lfoCount; ++j) {
    const uint8_t* lfo = &overrides[4 + j * kLfoSize];
    const auto lsid = static_cast<int32_t>(WordGet32(lfo));
    // The override records are always consumed, whatever becomes of the LFO.
    struct TLevelOverride {
      int32_t StartAt;
      int32_t Level;
      bool StartGiven;
      bool Formatting;
      size_t LvlAt;
    };
    std::vector<TLevelOverride> records;
    for (int32_t r = 0; r < lfo[12]; ++r) {
      while (data + 4 <= overrides.size() && WordGet32(&overrides[data]) == 0xFFFFFFFFu) data += 4;
      // The inner min keeps the unsigned subtraction from wrapping when data is past the end.
      if (overrides.size() - std::min(data, overrides.size()) < kLfoLvlSize) break;
      const uint8_t* lfolvl = &overrides[data];
      // The level comes from four bits, up to 15, and is capped at 8 to stay a valid index into
      // the levels.
      TLevelOverride record{static_cast<int32_t>(WordGet32(lfolvl)), std::min(lfolvl[4] & 15, 8),
                            (lfolvl[4] & 0x10) != 0, (lfolvl[4] & 0x20) != 0, data + kLfoLvlSize};
      data += kLfoLvlSize;
      // This read only moves data past the LVL. Its start was noted in LvlAt, and it is read again
      // once the target list exists.
      if (record.Formatting && !ReadWordListLevel(overrides, data, nullptr, true)) break;
      records.push_back(record);
    }
    // The search runs to the end, so of several definitions with the same id the last one counts.
    const TDefinition* definition = nullptr;
    for (const TDefinition& candidate : definitions)
      if (candidate.Id == lsid) definition = &candidate;
    if (definition == nullptr) continue;
    const bool startGiven = std::any_of(records.begin(), records.end(), [](const TLevelOverride& r) { return r.StartGiven; });
    // A given start value always leads to a separate list, and the Builder is not asked.
    // Otherwise, when AddListNumber returns true, this LFO needs no list made here.
    if (!startGiven && Builder.AddListNumber(lsid, static_cast<int32_t>(j))) continue;
    TAutoList* list = Doc.NewList();
    list->Assign(*definition->List);
    int32_t bullets[kListLevels];
    std::copy(std::begin(definition->Bullets), std::end(definition->Bullets), std::begin(bullets));
    for (const TLevelOverride& record : records) {
      TListLevel& level = list->Levels[record.Level];
      if (record.Formatting) {
        size_t lvlAt = record.LvlAt;
        // Preset with the inherited bullet, because an override with an empty CHPX does not touch
        // it: an inherited index 2 then stays 2, while a CHPX without a picture turns it into -1.
        LevelBulletIndex = bullets[record.Level];
        ReadWordListLevel(overrides, lvlAt, &level, true);
        bullets[record.Level] = LevelBulletIndex;
      } else if (record.StartGiven) {
        // Reached only without formatting; a formatting record takes its start value from its own
        // LVL instead.
        level.StartValue = record.StartAt;
      }
    }
    // Noted only after all records are applied, so a bullet that an override removed is not
    // listed.
    for (int32_t level = 0; level < kListLevels; ++level)
      if (bullets[level] >= 0) BulletLevels.push_back({list, level, bullets[level]});
    Builder.AddListOverride(lsid, static_cast<int32_t>(j), *list);
  }
}

// Turns the noted indices into pictures, so it has to run after both BulletLevels and
// BulletPictures are filled. An index beyond the pictures leaves its level as it was.
void TWordReader::FixWordPictureBullets() {
  for (const TWordBulletLevel& bullet : BulletLevels)
    if (static_cast<size_t>(bullet.Index) < BulletPictures.size())
      bullet.List->Levels[bullet.Level].BulletPicture = BulletPictures[static_cast<size_t>(bullet.Index)];
}

void TWordReader::ApplyWordListSprm(int32_t ilfo, TWordParaProps& target) {
  // Number 0 takes the paragraph out of the list its style gives it.
  if (ilfo == 0) {
    target.Slots[psList] = 0;
    return;
  }
  // List numbers in paragraphs count from 1, the LFO indices given to the Builder from 0: ilfo 1
  // means the first LFO.
  TAutoList* list = Builder.ListOfNumber(ilfo - 1);
  if (list == nullptr) return;
  // A paragraph that names no level is at the first.
  const int32_t levelNumber = target.Slots[psListLevel] == kUndefined ? 0 : std::clamp(target.Slots[psListLevel], 0, 8);
  const TListLevel& level = list->Level(levelNumber);
  // What the level defines replaces the paragraph's value, and undefined slots leave it alone.
  // Tabs are left to the code below, because their slot refers to a table and the stops have to be
  // merged.
  for (int slot = psTabs - 1; slot >= 0; --slot)
    if (level.ParFormat[slot] != kUndefined) target.Slots[slot] = level.ParFormat[slot];
  const int32_t levelTabs = level.ParFormat[psTabs];
  if (levelTabs != kUndefined && levelTabs >= 0 && TabManager != nullptr) {
    TTabTable tabs;
    // The paragraph's own stops go in first and the level's are added to them; the result is
    // registered as a table, and neither source table is altered.
    if (const TTabTable* own = TabManager->GetTable(target.Slots[psTabs])) tabs.Assign(*own);
    if (const TTabTable* added = TabManager->GetTable(levelTabs))
      for (const TTabStop stop : added->Stops) tabs.AddTab(stop);
    tabs.Sort();
    target.Slots[psTabs] = TabManager->FindOrAdd(tabs);
  }
  target.Slots[psList] = static_cast<int32_t>(list->Handle);
}

// Builds a new list for each call and fills only the paragraph's current level in it. An operand
// too short for the 20 fixed bytes changes nothing.
void TWordReader::ApplyWordAnld(const uint8_t* operand, int32_t size, TWordParaProps& target) {
  if (target.AnldSkip || size < 1) return;
  // After the sprm's length byte.
  const uint8_t* anld = operand + 1;
  // The operand's own length byte is not relied on beyond the bytes that are really there.
  const int32_t length = std::min<int32_t>(operand[0], size - 1);
  if (length < 20) return;
  const int32_t levelNumber = target.Slots[psListLevel] == kUndefined ? 0 : std::clamp(target.Slots[psListLevel], 0, 8);
  TAutoList* list = Doc.NewList();
  list->Type = levelNumber == 0 ? ltSingleLevel : ltMultiLevel;
  TListLevel& level = list->Levels[levelNumber];
  level.NumberFormat = anld[0];
  level.Alignment = std::clamp(anld[3] & 3, 0, 2);
  const int32_t before = anld[1];
  const int32_t after = anld[2];
  // The text bytes follow the fixed part, first those before the number, then those after it. With
  // length 24, before 1 and after 2, byte 20 goes ahead of the number and bytes 21 and 22 behind
  // it; both loops stop at the end of the operand.
  const int32_t room = length - 20;
  WideString text;
  for (int32_t c = 0; c < std::min(before, room); ++c) text.push_back(anld[20 + c]);
  // The number's place in the text is held by a character whose code is the level number.
  text.push_back(static_cast<char16_t>(levelNumber));
  WideString tail;
  for (int32_t c = before; c < std::min(before + after, room); ++c) tail.push_back(anld[20 + c]);
  if (tail.size() == 1 && tail[0] == 0) tail = u".";
  level.LevelText = text + tail;
  const uint8_t set = anld[3];
  const uint8_t values = anld[4];
  // Everything starts undefined, so only what the ANLD really gives is set.
  for (int32_t& slot : level.CharFormat.Slots) slot = kUndefined;
  // Bits in set tell whether a property is given, bits in values whether it is on: set 0x10 with
  // values 0x08 gives bold, set 0x10 with values 0 gives bold switched off, and without 0x10 bold
  // stays undefined. Strike and underline have their given bits at the bottom of values.
  if (set & 0x10) level.CharFormat[csBold] = (values >> 3) & 1;
  if (set & 0x20) level.CharFormat[csItalic] = (values >> 4) & 1;
  if (set & 0x40) level.CharFormat[csSmallCaps] = (values >> 5) & 1;
  if (set & 0x80) level.CharFormat[csAllCaps] = (values >> 6) & 1;
  if (values & 1) level.CharFormat[csStrike] = (values >> 7) & 1;
  if (values & 2) level.CharFormat[csUnderline] = WordUnderlineStyle(anld[5] & 7);
  // The byte holds the underline in its low three bits and the colour above them: 0x32 is
  // underline 2 and colour 6. Colours over 16 are left undefined.
  if ((anld[5] >> 3) <= 16) level.CharFormat[csColor] = static_cast<int32_t>(WordIcoColor(anld[5] >> 3));
  const int32_t ftc = WordGet16(anld + 6);
  if (ftc < static_cast<int32_t>(FontMap.size())) level.CharFormat[csFont] = FontMap[static_cast<size_t>(ftc)];
  if (WordGet16(anld + 8) != 0) level.CharFormat[csSize] = WordGet16(anld + 8);
  level.StartValue = WordGet16(anld + 10);
  for (int32_t& slot : level.ParFormat.Slots) slot = kUndefined;
  // The indents are copied as they stand at this moment; later changes to the paragraph do not
  // reach the level.
  level.ParFormat[psFirstIndent] = target.Slots[psFirstIndent];
  level.ParFormat[psLeftIndent] = target.Slots[psLeftIndent];
  target.Slots[psList] = static_cast<int32_t>(list->Handle);
}
