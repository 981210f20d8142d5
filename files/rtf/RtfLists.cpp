// Lists of the RTF reader: the list table with its levels and level texts, list overrides that
// turn the table's lists into the document's lists, bullet pictures, and old-style paragraph
// numbering ("\pn"), which makes one simple list per numbered paragraph.
#include <algorithm>

#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "files/LoadState.h"
#include "files/rtf/RtfLexer.h"
#include "files/rtf/RtfReaderState.h"


// ReadListOverride copies every format slot that is not kUndefined, so both formats must start out
// cleared.
TRtfOverrideLevel::TRtfOverrideLevel() {
  ClearCharFormat(Char);
  ClearParaFormat(Par);
}

// The number means different things by context: inside an override it is the number being defined,
// in the style sheet it is kept as it stands, and elsewhere it is replaced by the handle of the
// list it names.
void TRtfReader::ApplyListNumber(int32_t number, TParFormat* target) {
  if (Flags & rfInOverride) {
    // A 0 is stored as 1 with OverrideNumberedZero set, so that ReadListOverride can register the
    // list under both numbers.
    OverrideListNumber = std::max(number, 1);
    OverrideNumberedZero = number == 0;
    return;
  }
  if (target == nullptr) return;
  if (Flags & rfStyleSheet) {
    (*target)[psList] = number;
    return;
  }
  // A number other than 0 that names no list leaves the target as it was.
  if (TAutoList* list = Builder.ListOfNumber(number)) {
    (*target)[psList] = static_cast<int32_t>(list->Handle);
  } else if (number == 0) {
    // "\ls0" that names no list takes the paragraph out of the list its style gives: it keeps
    // no list when the styles are settled.
    (*target)[psList] = kRtfNoList;
  }
}

void TRtfReader::ParseListGroup() {
  // Text in the list tables (list names among it) is no document text, wherever the group
  // stands: it goes to a paragraph of its own that is dropped.
  PushState();
  Builder.OpenStory(Builder.Par().Format);
  ParseBody();
  Builder.CloseStory(TDocBuilder::kDropStory);
  PopStateQuietly();
}

// The mark is set before parsing and later keeps MergeOldStyleLists from doing anything.
void TRtfReader::ReadListTable() {
  State.ListTablePresent = true;
  ParseListGroup();
}

void TRtfReader::ReadList() {
  // The entry must exist before the group is parsed, because ReadListLevel writes into the last
  // element.
  ListsRead.emplace_back();
  ParseListGroup();
}

// Applies one level word either to the list's level or, when override is given, to the override's
// record, which keeps unset values apart from given ones. Returns false for a word that does not
// belong to a level.
bool TRtfReader::ApplyLevelWord(int index, TListLevel& level, TRtfOverrideLevel* override) {
  const int32_t n = Param();
  const int32_t n1 = ParamOrOne();
  switch (index) {
    case rw_levelfollow:
      // Clamping to 0..2 also keeps a value from the file from equalling 255, which
      // ReadListOverride reads as "not given".
      if (override) override->Follow = std::clamp(n, 0, 2);
      else level.Follow = static_cast<uint8_t>(std::clamp(n, 0, 2));
      return true;
    case rw_leveljc:
      if (override) override->Alignment = std::clamp(n, 0, 2);
      else level.Alignment = std::clamp(n, 0, 2);
      return true;
    case rw_levellegal:
      if (!override) level.Legal = static_cast<uint8_t>(n1 != 0);
      return true;
    case rw_levelnfc:
      if (override) override->NumberFormat = n;
      else level.NumberFormat = n;
      return true;
    case rw_levelnorestart:
      if (override) override->NoRestart = n1 != 0;
      else level.NoRestart = static_cast<uint8_t>(n1 != 0);
      return true;
    case rw_levelpicture:
      // Overrides carry no bullet picture, yet the word counts as handled.
      if (override) return true;
      if (!BulletPictures.empty()) {
        // An index outside the pictures read leaves the level unchanged.
        if (n >= 0 && n < static_cast<int32_t>(BulletPictures.size())) level.BulletPicture = BulletPictures[static_cast<size_t>(n)];
      }
      return true;
    case rw_levelstartat:
      if (override) override->StartValue = n;
      else level.StartValue = n;
      return true;
    default:
      break;
  }
  if (!IsRtfListLevelWord(index)) return false;
  if (override) ApplyControlWord(index, &override->Char, &override->Par);
  else ApplyControlWord(index, &level.CharFormat, &level.ParFormat);
  return true;
}

void TRtfReader::ReadListLevel() {
  TListLevel scratch;
  // Without a list to fill, the words go to a scratch level, so the group is still read to its end
  // and its values are lost.
  TListLevel* level = &scratch;
  TRtfOverrideLevel* override = nullptr;
  if (Flags & rfInOverride) {
    override = &OverrideLevels[std::clamp(OverrideLevelIndex, 0, kListLevels - 1)];
  } else if (!ListsRead.empty()) {
    TRtfListRead& list = ListsRead.back();
    // Levels beyond the last one overwrite the last one instead of running past the array.
    level = &list.List->Levels[std::min(list.LevelsRead, kListLevels - 1)];
  }
  // ReadLevelText is reached through DispatchDestination and finds the level to fill through these
  // two members, so they are valid only while this group is being read.
  LevelTarget = level;
  OverrideTarget = override;
  // Tab stops of the level are its own.
  TTabTable paragraphTabs = Tabs;
  Tabs.Stops.clear();
  TDepthCounter depth(*this);
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      bool ignorable = false;
      const int destination = FindDestination(ignorable);
      if (destination >= 0 && !depth.TooDeep()) DispatchDestination(destination, ignorable);
      else SkipGroup();
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      const int index = ScanWord();
      if (index >= 0) ApplyLevelWord(index, *level, override);
    } else {
      // A backslash before a non-letter is passed together with the next byte, so an escaped brace
      // is not mistaken for the start or end of a group.
      Advance(c == '\\' ? 2 : 1);
    }
  }
  // Registration has to come before the paragraph's own tab stops are put back.
  if (Tabs.Count() > 0) RegisterTabs(override ? override->Par : level->ParFormat);
  Tabs = paragraphTabs;
  LevelTarget = nullptr;
  OverrideTarget = nullptr;
  // The count moves on only after the level is complete, since it chose the target above. Override
  // levels are counted by ReadOverrideLevel instead.
  if (!(Flags & rfInOverride) && !ListsRead.empty() && ListsRead.back().LevelsRead < kListLevels)
    ++ListsRead.back().LevelsRead;
}

void TRtfReader::ReadLevelText() {
  WideString text;
  ReadGroupTextW(text);
  if (More() && At() == '}') Advance(1);
  // The order matters: the closing semicolon goes first, then the length character. A text of
  // U+0002, U+0000, "." and ";" ends as U+0000 and ".", where U+0000 stands for the number of
  // level 0.
  if (!text.empty() && text.back() == u';') text.pop_back();
  // The first character is the length the writer put before the text.
  if (!text.empty()) text.erase(0, 1);
  if (text.size() > 255) text.resize(255);
  // The override comes first because LevelTarget is set as well while an override is read, though
  // only to a scratch level.
  if (OverrideTarget != nullptr) OverrideTarget->Text = text;
  else if (LevelTarget != nullptr) LevelTarget->LevelText = text;
}

// Reads one override into the member fields, then either lets its number stand for the list it
// refers to or, when levels are really changed, builds a copy of that list with the given values
// laid over it.
void TRtfReader::ReadListOverride() {
  for (TRtfOverrideLevel& level : OverrideLevels) level = TRtfOverrideLevel();
  OverrideLevelIndex = 0;
  OverrideListId = 0;
  OverrideListNumber = 1;
  OverrideNumberedZero = false;
  // From here on \ls and the level words write to the override. The start flag is cleared so that
  // its state after parsing belongs to this override alone.
  Flags = static_cast<uint16_t>((Flags | rfInOverride) & ~rfOverrideStart);
  ParseListGroup();
  Flags &= static_cast<uint16_t>(~rfInOverride);
  const bool hasStart = (Flags & rfOverrideStart) != 0;
  Flags &= static_cast<uint16_t>(~rfOverrideStart);

  const auto read = std::find_if(ListsRead.begin(), ListsRead.end(),
                                 [this](const TRtfListRead& list) { return list.Id == OverrideListId; });
  // An override whose list id was not read is dropped, and its number stays unknown.
  if (read == ListsRead.end()) return;
  // An override numbered 0 is known by 1 as well as by the 0 its paragraphs name.
  if (!hasStart && Builder.AddListNumber(OverrideListId, OverrideListNumber)) {
    if (OverrideNumberedZero) Builder.AddListNumber(OverrideListId, 0);
    return;
  }
  TAutoList* list = Doc->NewList();
  // The copy keeps the list from the table unchanged for other overrides that refer to it.
  list->Assign(*read->List);
  for (int32_t i = 0; i < list->CountedLevels(); ++i) {
    TListLevel& level = list->Levels[i];
    const TRtfOverrideLevel& given = OverrideLevels[i];
    // Only values the override gave replace those of the copy. Unset is kUndefined for the numbers
    // and format slots, 255 for the small fields and an empty string for the text.
    if (given.StartValue != kUndefined) level.StartValue = given.StartValue;
    if (given.NumberFormat != kUndefined) level.NumberFormat = given.NumberFormat;
    if (given.Alignment != 255) level.Alignment = given.Alignment;
    if (given.Follow != 255) level.Follow = static_cast<uint8_t>(given.Follow);
    if (given.NoRestart != 255) level.NoRestart = static_cast<uint8_t>(given.NoRestart);
    if (!given.Text.empty()) level.LevelText = given.Text;
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (given.Char[slot] != kUndefined) level.CharFormat[slot] = given.Char[slot];
    for (int slot = 0; slot < kParSlotCount; ++slot)
      if (given.Par[slot] != kUndefined) level.ParFormat[slot] = given.Par[slot];
  }
  Builder.AddListOverride(OverrideListId, OverrideListNumber, *list);
  if (OverrideNumberedZero) Builder.AddListOverride(OverrideListId, 0, *list);
}

void TRtfReader::ReadOverrideLevel() {
  ParseBody();
  // The index moves after the body, so the level just read used its own slot. It stops at the last
  // slot, which further levels then overwrite.
  OverrideLevelIndex = std::min(OverrideLevelIndex + 1, kListLevels - 1);
}

void TRtfReader::ReadListPictures() {
  const uint16_t saved = Flags & rfListPictures;
  Flags |= rfListPictures;
  ParseBody();
  Flags = static_cast<uint16_t>((Flags & ~rfListPictures) | saved);
}

void TRtfReader::ReadOldNumbering() {
  // In the style sheet the values go to the style's format; in the text, the paragraph's format is
  // edited through Change.
  if (Flags & rfStyleSheet) ReadOldNumbering(StylePar);
  else Builder.Par().Format.Change([this](TParFormat& format) { ReadOldNumbering(&format); });
}

void TRtfReader::ReadOldNumbering(TParFormat* target) {
  TListLevel level;
  // The texts before and after the number arrive through the two destinations allowed below, so
  // leftovers of an earlier group have to go first.
  PnTextBefore.clear();
  PnTextAfter.clear();
  TDepthCounter depth(*this);
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      bool ignorable = false;
      const int destination = FindDestination(ignorable);
      if ((destination == rw_pntxtb || destination == rw_pntxta) && !depth.TooDeep()) DispatchDestination(destination, ignorable);
      else SkipGroup();
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      const int index = ScanWord();
      const int32_t n = Param();
      switch (index) {
        case rw_pnf: level.CharFormat[csFont] = Fonts[static_cast<size_t>(FindFontEntry(n))].FontIndex; break;
        case rw_pnlvl:
          // The file counts levels from 1 and the document from 0: a parameter of 3 is stored as
          // 2, and 0 or less gives 0.
          if (target) (*target)[psListLevel] = std::clamp(n - 1, 0, 8);
          break;
        case rw_pnlvlblt:
          level.NumberFormat = nfBullet;
          if (target) (*target)[psListLevel] = 0;
          break;
        case rw_pnstart: level.StartValue = n; break;
        default: break;
      }
    } else {
      Advance(c == '\\' ? 2 : 1);
    }
  }
  // Without text on either side no list is made, although a level word may already have set the
  // target's level.
  if ((PnTextBefore.empty() && PnTextAfter.empty()) || target == nullptr) return;
  level.ParFormat[psFirstIndent] = Builder.Par().Format[psFirstIndent];
  level.ParFormat[psLeftIndent] = Builder.Par().Format[psLeftIndent];
  // This text is final for bullets. For number formats MergeOldStyleLists builds it anew with the
  // number between the two parts.
  AnsiToWideCP(PnTextBefore + PnTextAfter, UserAnsiCodePage != 0 ? UserAnsiCodePage : 1252, level.LevelText);
  TAutoList* list = Doc->NewList();
  list->Type = ltSingleLevel;
  const int32_t index = (*target)[psListLevel] == kUndefined ? 0 : std::clamp((*target)[psListLevel], 0, 8);
  list->Levels[index] = level;
  // Level 0 gets the same definition, because MergeOldStyleLists looks at level 0 to tell bullets
  // from numbers.
  if (index != 0) list->Levels[0] = level;
  (*target)[psList] = static_cast<int32_t>(list->Handle);
  TRtfOldList old;
  old.List = list;
  old.Level = index;
  old.Before[index] = PnTextBefore;
  old.After[index] = PnTextAfter;
  // One bit per level marks what the file defined: level 2 sets the value 4.
  old.LevelsGiven = static_cast<uint16_t>(1u << index);
  OldLists.push_back(std::move(old));
}

// ReadOldNumbering leaves one list per paragraph. This joins them in steps that depend on their
// order: number runs are merged first, then level texts are built, then equal bullet lists are
// joined, and at last the references are moved and the merged lists deleted.
void TRtfReader::MergeOldStyleLists() {
  if (State.ListTablePresent || OldLists.empty()) return;
  auto find = [this](uint32_t handle) -> TRtfOldList* {
    // A handle that is unknown or belongs to some other list gives nullptr, so lists not made by
    // old numbering are left alone.
    TAutoList* list = Doc->ListOfHandle(handle);
    if (list == nullptr) return nullptr;
    for (TRtfOldList& old : OldLists)
      if (old.List == list) return &old;
    return nullptr;
  };
  auto target = [](TRtfOldList* old) { return old->MergedInto != nullptr ? old->MergedInto : old->List; };
  // Runs of numbered paragraphs share the list of the run's first paragraph.
  TRtfOldList* run = nullptr;
  int32_t story = -1;
  for (int32_t i = 0; i < Doc->ParCount(); ++i) {
    TPar& par = *Doc->ParAt(i);
    // Runs do not cross from one story into another.
    if (Doc->StoryOfPar(i) != story) {
      story = Doc->StoryOfPar(i);
      run = nullptr;
    }
    TRtfOldList* old = find(static_cast<uint32_t>(par.Format[psList]));
    // A paragraph without an old-style list ends the run, so numbering after it starts a new list.
    if (old == nullptr) {
      run = nullptr;
      continue;
    }
    const int32_t level = std::clamp(par.Format[psListLevel] == kUndefined ? 0 : par.Format[psListLevel], 0, 8);
    // Bullets at level 0 neither join the run nor end it; numbers behind them continue the same
    // list.
    if (level == 0 && !(old->List->Levels[0].NumberFormat < nfBullet)) continue;
    if (old->MergedInto == nullptr && old != run) {
      if (run == nullptr) {
        run = old;
      } else {
        // The run's list takes over this level's definition and texts. If list A starts the run at
        // level 0 and list B follows at level 1, A's bits go from 1 to 3 and B is merged into A.
        run->List->Levels[level] = old->List->Levels[level];
        run->Before[level] = old->Before[level];
        run->After[level] = old->After[level];
        run->LevelsGiven = static_cast<uint16_t>(run->LevelsGiven | 1u << level);
        old->MergedInto = run->List;
      }
    }
    if (level > 0 && run != nullptr) run->List->Type = ltMultiLevel;
  }
  // Numbered levels show their number between the texts. A multi-level list fills the levels
  // no paragraph defined from the level above, indented one step further.
  for (TRtfOldList& old : OldLists) {
    if (old.MergedInto != nullptr) continue;
    if (!old.List->IsSingleLevel()) {
      // Levels are filled upwards, so a filled level can feed the next one. If only level 0 is
      // given with a left indent of 360, level 1 gets 1080 and level 2 gets 1800.
      for (int32_t level = 1; level < kListLevels; ++level) {
        if (old.LevelsGiven & (1u << level)) continue;
        TListLevel& filled = old.List->Levels[level];
        filled = old.List->Levels[level - 1];
        // An undefined indent must keep its marker value, which the addition would destroy.
        if (filled.ParFormat[psLeftIndent] != kUndefined) filled.ParFormat[psLeftIndent] += 720;
        old.Before[level] = old.Before[level - 1];
        old.After[level] = old.After[level - 1];
      }
    }
    for (int32_t level = 0; level < kListLevels; ++level) {
      TListLevel& definition = old.List->Levels[level];
      if (definition.NumberFormat >= nfBullet) continue;
      AnsiString after = old.After[level];
      // Since ReadOldNumbering makes no list when both texts are empty, this concerns levels that
      // received no texts of their own, such as the unused levels of a single-level list.
      if (old.Before[level].empty() && after.empty()) after = AnsiString(1, '.');
      WideString before;
      WideString behind;
      const int32_t codePage = UserAnsiCodePage != 0 ? UserAnsiCodePage : 1252;
      AnsiToWideCP(old.Before[level], codePage, before);
      AnsiToWideCP(after, codePage, behind);
      // The level's index as a character marks where the number goes: "(" and ")" at level 1 give
      // "(", U+0001, ")".
      definition.LevelText = before + static_cast<char16_t>(level) + behind;
    }
  }
  // Equal bullet lists are one list.
  for (size_t k = 0; k < OldLists.size(); ++k) {
    TRtfOldList& old = OldLists[k];
    // Numbered lists stay apart even when equal, since sharing a list would make one continue the
    // other's count.
    if (old.MergedInto != nullptr || old.List->Levels[0].NumberFormat < nfBullet) continue;
    for (size_t e = 0; e < k; ++e) {
      // Only an earlier list that was not merged itself can be the target, so the first of several
      // equal lists is the one that stays.
      if (OldLists[e].MergedInto != nullptr || !old.List->SameAs(*OldLists[e].List, false)) continue;
      old.MergedInto = OldLists[e].List;
      break;
    }
  }
  // Paragraphs and styles take the lists their lists went into.
  auto remap = [&](TParFormat& format) {
    // Formats whose list is not an old-style one pass through unchanged.
    if (TRtfOldList* old = find(static_cast<uint32_t>(format[psList])))
      format[psList] = static_cast<int32_t>(target(old)->Handle);
  };
  for (int32_t i = 0; i < Doc->ParCount(); ++i) Doc->ParAt(i)->Format.Change(remap);
  for (int32_t i = 0; i < Doc->Styles().Count(); ++i) remap(Doc->Styles()[i]->ParFormat);
  // Deletion has to wait until all paragraphs and styles are remapped, because find looks the old
  // lists up in the document by handle.
  for (TRtfOldList& old : OldLists)
    if (old.MergedInto != nullptr) Doc->DeleteList(old.List);
  OldLists.clear();
}
