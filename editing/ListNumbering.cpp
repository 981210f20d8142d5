/*
 * Works out the number of each list paragraph and keeps its label, a small paragraph of its own,
 * up to date. RenumberLists empties the chains of the lists and walks the document in order. Each
 * list paragraph reads its number from its list's chain, gets its label text and stream, and is
 * then added to the chain for those after it. The chain therefore has to hold the earlier
 * paragraphs, in document order, before a paragraph is numbered. RenumberListParagraph reuses the
 * chain of the last pass for a single paragraph. FormatListLevelText shows a level from start
 * values alone, without the chain.
 */
#include "editing/ListNumbering.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "core/LangCase.h"
#include "core/NumberWords.h"
#include "document/AutoList.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DeviceUnits.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "editing/UndoHistory.h"
#include "platform/CodePage.h"

namespace {

// Saturates instead of wrapping, so a start value or number at INT32_MAX stays there when one is
// added.
int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

WideString ListWiden(const AnsiString& text) { return CodePageToWide(1252, text); }

// Slots a bullet label never takes from its paragraph.
constexpr int kBulletPlainSlots[] = {csBold,       csItalic,    csStrike,  csDoubleStrike, csSmallCaps,
                                     csAllCaps,    csVertPos,   csSpacing, csKerning};

// The number a placeholder of level shows for a paragraph at effective level current, by the
// chain of paragraphs numbered before it.
int32_t ChainNumber(const TAutoList& list, int32_t level, int32_t current) {
  // Searches the chain backwards for the nearest paragraph of the level. After levels 0, 1, 1
  // numbered 1, 1, 2, another paragraph at level 1 gets 3, while the level 0 placeholder in its
  // text shows 1 unchanged.
  const TListLevel& record = list.Level(level);
  const int64_t start = record.StartValue;
  const bool continues = record.NoRestart != 0;
  bool deeper = false;
  for (int32_t i = list.ChainCount - 1; i >= 0; --i) {
    const TAutoList::TChainEntry& entry = list.Chain[static_cast<size_t>(i)];
    if (entry.Level == level) return level == current ? Clamp32(static_cast<int64_t>(entry.Number) + 1) : entry.Number;
    if (entry.Level < level) {
      // A shallower paragraph ends the search, so the level starts again at its start value. With
      // NoRestart the search goes on past it and the count continues.
      if (!continues) break;
    } else {
      deeper = true;
    }
  }
  // A deeper paragraph came first and its text could already show this level's start value, so the
  // first paragraph of the level itself takes the next one: with start 1, a level 1 paragraph
  // followed by a level 0 paragraph gives the latter 2.
  if (level == current && deeper) return Clamp32(start + 1);
  return Clamp32(start);
}

// The format a placeholder of level is shown in, inside the text of a level with the legal flag.
int32_t ShownFormat(const TAutoList& list, int32_t level, bool own, bool legal) {
  const int32_t format = list.Level(level).NumberFormat;
  // The legal flag turns formats into plain Arabic numbers, except that leading zeros stay and so
  // does a bullet format of another level.
  if (!legal || format == nfArabicLeadingZero) return format;
  if (!own && IsBulletFormat(format)) return format;
  return nfArabic;
}

// The label text of a list paragraph at its effective level; numbers the paragraph.
WideString LabelText(const TAutoList& list, int32_t level, int32_t language, int32_t& number) {
  const TListLevel& record = list.Level(level);
  const bool legal = record.Legal != 0;
  // The number is set even when the text has no placeholder, because the chain needs it for later
  // paragraphs.
  number = ChainNumber(list, level, level);
  WideString text = record.LevelText;
  // Characters below kListLevels are placeholders that name a level. Going from the end keeps the
  // positions still to be visited valid when a number of several characters replaces one, and
  // inserted text is not scanned again.
  for (size_t i = text.size(); i-- > 0;) {
    const char16_t ch = text[i];
    if (ch >= kListLevels) continue;
    const int32_t placeholder = list.IsSingleLevel() ? 0 : ch;
    const bool own = placeholder == level;
    const int32_t value = own ? number : ChainNumber(list, placeholder, level);
    text.replace(i, 1, FormatListNumber(value, ShownFormat(list, placeholder, own, legal), language));
  }
  return text;
}

// The scale (percent) at which a picture bullet stands as high as 85 % of the font: 100 when
// the picture has no height.
int32_t PictureBulletScale(const TDoc& doc, const TDocPicture& picture, int32_t size) {
  const int64_t height = doc.TwipsToDev(picture.Height);
  if (height <= 0) return 100;
  // Both steps round to the nearest percent.
  const int32_t ratio = MulDiv(-doc.FontHeight(size), 100, Clamp32(height));
  const int32_t scale = ratio > 0 ? MulDiv(ratio, 85, 100) : 0;
  return scale > 0 ? scale : 100;
}

// What a label is made of.
struct TLabelContent {
  TMemory Stream;
  int32_t ScaleX = 100;
  int32_t ScaleY = 100;
};

// Builds the label stream of a list paragraph; false when there is nothing to show.
bool BuildLabel(const TDoc& doc, const TPar& par, const TListLevel& record, const WideString& text,
                TLabelContent& label) {
  // An empty text with a following space or tab still makes a label, consisting of that separator
  // alone.
  if (text.empty() && record.Follow == lfNothing) return false;
  TCharFormat base;
  // The label starts from the attributes at the paragraph's end; attributes defined in the level's
  // own format then override them.
  par.AttrsAtOffset(par.Stream.Size(), base);
  base[csUnderline] = usNone;
  if (IsBulletFormat(record.NumberFormat))
    for (const int slot : kBulletPlainSlots) base[slot] = 0;
  if (record.BulletPicture) {
    const int32_t size = IsDefined(record.CharFormat[csSize]) ? record.CharFormat[csSize] : base[csSize];
    label.ScaleX = label.ScaleY = PictureBulletScale(doc, *record.BulletPicture, size);
  }
  TCharFormat number = base;
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (IsDefined(record.CharFormat[slot])) number[slot] = record.CharFormat[slot];

  if (!text.empty()) {
    // The stream starts from the default attributes, so only slots that differ from them need a
    // record.
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (number[slot] != DefaultCharAttrs[slot]) AppendControlRecord(label.Stream, static_cast<uint8_t>(slot), number[slot]);
    if (record.BulletPicture) {
      AppendControlRecord(label.Stream, rcPicture, static_cast<int32_t>(record.BulletPicture->Handle));
    } else {
      for (const char16_t ch : text) AppendControlRecord(label.Stream, rcWideChar, ch);
    }
  }
  if (record.Follow != lfNothing) {
    for (int slot = 0; slot < kCharSlotCount; ++slot) {
      // The separator returns to the paragraph's attributes but not to its size: after a number it
      // keeps the number's size.
      if (slot == csSize) continue;
      // Without text no number attributes were written, so the attributes in force here are still
      // the defaults.
      const int32_t from = text.empty() ? DefaultCharAttrs[slot] : number[slot];
      if (base[slot] != from) AppendControlRecord(label.Stream, static_cast<uint8_t>(slot), base[slot]);
    }
    if (record.Follow == lfSpace)
      label.Stream.AppendByte(' ');
    else
      AppendControlRecord(label.Stream, rcSpecialChar, ccTab);
  }
  return true;
}

bool SameLabelFormat(const TParFormat& a, const TParFormat& b) {
  // Only these properties decide whether a label is renewed; a change in another paragraph
  // property alone leaves the label as it is.
  return a[psFirstIndent] == b[psFirstIndent] && a[psLeftIndent] == b[psLeftIndent] && a[psTabs] == b[psTabs] &&
         a[psAlignment] == b[psAlignment];
}

// The list paragraph's lines change with its label.
void LabelChanged(TDoc& doc, TPar& par) {
  par.InvalidateLines();
  MarkRepaginateFrom(doc, par.Index);
}

// Numbers one list paragraph and renews its label when it changed.
void NumberParagraph(TDoc& doc, TPar& par, TAutoList& list) {
  const int32_t level = list.IsSingleLevel() ? 0 : std::clamp(par.Format[psListLevel], 0, kListLevels - 1);
  const TListLevel& record = list.Level(level);
  TCharFormat end;
  par.AttrsAtOffset(par.Stream.Size(), end);
  int32_t number = 0;
  WideString text = LabelText(list, level, end[csLanguage], number);
  // The space only makes the text non-empty, so that BuildLabel writes the picture record; it is
  // not written itself.
  if (record.BulletPicture) text = WideString(1, u' ');

  TLabelContent content;
  const bool shown = BuildLabel(doc, par, record, text, content);
  TParFormat format = par.Format;
  format[psAlignment] = std::clamp<int32_t>(record.Alignment, paLeft, paRight);
  if (!par.ListLabel()) {
    par.SetListLabel(std::make_unique<TPar>(&doc));
    par.ListLabel()->Flags |= pfListLabel;
    par.ListLabel()->Format = format;
    par.ListLabel()->Format.Set(psAlignment, kUndefined);  // differs from every alignment: built below
  }
  TPar& label = *par.ListLabel();
  // The index is renewed even when the label stays, since paragraphs may have moved.
  label.Index = par.Index;
  const bool sameStream = label.Stream.Size() == content.Stream.Size() &&
                          (content.Stream.Size() == 0 ||
                           std::memcmp(label.Stream.Data(), content.Stream.Data(), static_cast<size_t>(content.Stream.Size())) == 0);
  const bool sameScale = !shown || (label.PictureBulletScaleX() == content.ScaleX && label.PictureBulletScaleY() == content.ScaleY);
  // An unchanged label is left alone, so that a full renumbering repaginates only from paragraphs
  // whose label differs.
  if (!(sameStream && sameScale && SameLabelFormat(label.Format, format))) {
    label.Format = format;
    label.SetPictureBulletScale(content.ScaleX, content.ScaleY);
    label.AssignStream(content.Stream.Data(), content.Stream.Size());
    label.InvalidateLines();
    LabelChanged(doc, par);
  }

  // Entries past ChainCount are left from an earlier pass and are overwritten in place.
  // RenumberListParagraph relies on this to replace one entry without losing those behind it.
  if (list.ChainCount < static_cast<int32_t>(list.Chain.size()))
    list.Chain[static_cast<size_t>(list.ChainCount)] = {par.Index, level, number};
  else
    list.Chain.push_back({par.Index, level, number});
  ++list.ChainCount;
}

}  // namespace

WideString FormatListNumber(int32_t number, int32_t format, int32_t language) {
  const int primary = IsDefined(language) ? (language & 0x3FF) : PrimaryLang::English;
  // Widening before abs keeps INT32_MIN defined; it becomes 2147483647.
  const int32_t magnitude = Clamp32(std::abs(static_cast<int64_t>(number)));
  switch (format) {
    case nfArabic: return ListWiden(std::to_string(number));
    case nfUpperRoman: return ListWiden(IntToRoman(number));
    case nfLowerRoman: return ListWiden(LangLowerCase(IntToRoman(number)));
    case nfUpperLetter: return ListWiden(IntToAlphabetic(number));
    case nfLowerLetter: return ListWiden(LangLowerCase(IntToAlphabetic(number)));
    case 5: return ListWiden(IntToOrdinal(magnitude, primary));
    case 6: return ListWiden(IntToCardText(magnitude, primary));
    case 7: return ListWiden(IntToOrdText(magnitude, primary));
    case nfArabicLeadingZero:
      // Only 0 to 9 get the zero: 7 gives 07, 10 stays 10 and -3 stays -3.
      return ListWiden((number >= 0 && number <= 9 ? std::string(1, '0') : std::string()).append(std::to_string(number)));
    default: return WideString();
  }
}

WideString FormatListLevelText(TDoc& doc, const TAutoList& list, int32_t level,
                               std::vector<std::pair<int32_t, WideString>>* parts) {
  level = std::clamp(level, 0, kListLevels - 1);
  const TListLevel& shown = list.Level(level);
  // Number words are spelt in the language of the selection's start (else the caret's).
  int32_t at = doc.Edit.Caret.Par;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    at = bounds.Start.Par;
  }
  const TPar* par = doc.ParAt(at);
  TCharFormat end = DefaultCharAttrs;
  if (par) par->AttrsAtOffset(par->Stream.Size(), end);
  WideString text = shown.LevelText;
  for (size_t i = text.size(); i-- > 0;) {
    const char16_t ch = text[i];
    if (ch >= kListLevels) continue;
    int64_t value;
    int32_t format;
    if (list.IsSingleLevel()) {
      // A single-level list shows consecutive numbers over the levels: start 3 at level 2 gives 5.
      value = static_cast<int64_t>(list.Levels[0].StartValue) + level;
      format = list.Levels[0].NumberFormat;
    } else {
      const TListLevel& placeholder = list.Levels[ch];
      value = placeholder.StartValue;
      format = placeholder.NumberFormat;
      if ((shown.Legal != 0 && format != nfArabicLeadingZero) || IsBulletFormat(format)) format = nfArabic;
    }
    WideString number = FormatListNumber(Clamp32(value), format, end[csLanguage]);
    // The parts are appended from the last placeholder to the first, each with its placeholder
    // character.
    if (parts) parts->emplace_back(ch, number);
    text.replace(i, 1, number);
  }
  return text;
}

void RenumberLists(TDoc& doc) {
  const bool lists = doc.ListCount() > 0;
  // Only the counts are reset. Each list has its own chain, so lists that alternate in the
  // document count independently.
  for (int32_t i = 0; i < doc.ListCount(); ++i) doc.ListAt(i)->ChainCount = 0;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TPar* par = doc.ParAt(i);
    TAutoList* list = nullptr;
    // Empty paragraphs and row ends take no number and lose any label they had.
    if (lists && par->CharCount() > 0 && !doc.IsRowEndPar(i)) {
      const int32_t handle = par->Format[psList];
      if (handle != 0 && IsDefined(handle)) list = doc.ListOfHandle(static_cast<uint32_t>(handle));
    }
    if (list) {
      NumberParagraph(doc, *par, *list);
    } else if (par->ListLabel()) {
      const bool shown = par->ListLabel()->CharCount() > 0;
      par->SetListLabel(nullptr);
      // Removing a label that showed nothing changes no lines, so it needs no new pagination.
      if (shown) LabelChanged(doc, *par);
    }
  }
}

void RenumberListParagraph(TDoc& doc, int32_t index) {
  TPar* par = doc.ParAt(index);
  if (!par || par->CharCount() == 0 || doc.IsRowEndPar(index)) return;
  const int32_t handle = par->Format[psList];
  TAutoList* list = handle != 0 && IsDefined(handle) ? doc.ListOfHandle(static_cast<uint32_t>(handle)) : nullptr;
  if (!list) return;
  // The paragraph's entry in its list's chain: the numbers before it are those of the last pass.
  const auto begin = list->Chain.begin(), end = begin + std::min<size_t>(list->Chain.size(), static_cast<size_t>(list->ChainCount));
  // The binary search works because RenumberLists adds entries in ascending paragraph order.
  const auto entry = std::lower_bound(begin, end, index,
                                      [](const TAutoList::TChainEntry& e, int32_t value) { return e.Par < value; });
  const int32_t level = list->IsSingleLevel() ? 0 : std::clamp(par->Format[psListLevel], 0, kListLevels - 1);
  // A paragraph that is missing from the chain or has changed level can alter the numbers after
  // it, so everything is renumbered.
  if (entry == end || entry->Par != index || entry->Level != level) {
    RenumberLists(doc);
    return;
  }
  const int32_t count = list->ChainCount;
  // Cutting the chain just before the paragraph makes NumberParagraph see only its predecessors
  // and write to the same entry; restoring the count afterwards brings the later entries back.
  list->ChainCount = static_cast<int32_t>(entry - begin);
  NumberParagraph(doc, *par, *list);
  list->ChainCount = count;
}

