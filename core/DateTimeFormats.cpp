/*
 * Builds, for one language at a time, the list of date and time pictures a user can pick from,
 * laying the user's overrides over a built-in table. One index numbers both sorts: dates run from
 * 0 to DatePictureCount() - 1 and times follow, with the two locale pictures at 0 and 1. The
 * records sit in a deque that LoadFromStorage refills, GetLangInfo searches or extends, and
 * SaveToStorage writes back, skipping records whose Modified flag is off.
 */
#include "core/DateTimeFormats.h"

#include <algorithm>
#include <climits>

#include "core/BuiltinNames.h"
#include "core/CharClasses.h"
#include "core/SettingsStorage.h"
#include "core/TextLines.h"
#include "core/TextRoutines.h"
#include "platform/CodePage.h"
#include "platform/DateFormat.h"
#include "platform/Locale.h"

namespace {

// Compares with the low 16 bits of the user's LCID, the language identifier, so lang must come
// without sort-order bits.
bool IsUserLanguage(uint32_t lang) { return lang == (UserDefaultLcid() & 0xFFFF); }

}  // namespace

TLangDateTimeFormatInfo::TLangDateTimeFormatInfo(uint32_t lang, const AnsiString& overridesText, int32_t lastUsed,
                                                 int32_t defaultTime, int32_t defaultDate)
    : Lang(lang) {
  // The counts come from Lang, which the initializer list has already set.
  const int n = PictureCount(), d = DatePictureCount();
  Overrides = SplitLines(overridesText);
  // Pads with empty strings or drops surplus lines, so Picture can index Overrides after checking
  // only against PictureCount().
  Overrides.resize(static_cast<size_t>(n));
  DefaultDate = defaultDate >= 0 && defaultDate < d ? defaultDate : 0;
  DefaultTime = defaultTime >= d && defaultTime < n ? defaultTime : d;
  // Falls back to DefaultDate, which must therefore be settled first. Passing -1 for all three
  // indexes gives 0, d and 0 here.
  LastUsed = lastUsed >= 0 && lastUsed < n ? lastUsed : DefaultDate;
  if (!IsUserLanguage(lang)) {
    // The two locale pictures are offered only for the user's own language.
    DefaultDate = std::max(DefaultDate, 2);
    LastUsed = std::max(LastUsed, 2);
  }
}

int TLangDateTimeFormatInfo::Kind() const { return LangTableIndex(Lang); }
int TLangDateTimeFormatInfo::PictureCount() const { return DateTimePresetCount[Kind()]; }
int TLangDateTimeFormatInfo::DatePictureCount() const { return DateTimePresetDateCount[Kind()]; }

AnsiString TLangDateTimeFormatInfo::Picture(int index) const {
  if (index < 0 || index >= PictureCount()) return {};
  const AnsiString& own = Overrides[static_cast<size_t>(index)];
  return own.empty() ? AnsiString(DateTimePresets[Kind()][index]) : own;
}

// Collects the pictures in index order, then, if asked, keeps the first of those that look alike.
// The returned index is the picture's own number, not its place in the list, since entries may be
// left out.
std::vector<std::pair<AnsiString, int>> TLangDateTimeFormatInfo::GetFormatList(int kinds, bool dropDuplicates,
                                                                               const TDateTimeFields& now) const {
  std::vector<std::pair<AnsiString, int>> list;
  const bool own = IsUserLanguage(Lang);
  for (int i = 0; i < PictureCount(); ++i) {
    if (i < 2 && !own) continue;
    const bool isDate = i < DatePictureCount();
    if ((isDate && !(kinds & 1)) || (!isDate && !(kinds & 2))) continue;
    list.emplace_back(Picture(i), i);
  }
  if (!dropDuplicates) return list;
  // A picture's look: its date letters and its time letters rendered apart (each formatter
  // copies the other kind's letters as they stand), which together tell equal pictures.
  std::vector<std::pair<std::u16string, std::u16string>> looks;
  std::vector<std::pair<AnsiString, int>> kept;
  for (const auto& entry : list) {
    const std::u16string picture = CodePageToWide(kCodePageUtf8, entry.first);
    std::pair<std::u16string, std::u16string> look;
    FormatDateLocale(Lang, picture, now, look.first);
    FormatTimeLocale(Lang, picture, now, look.second);
    // Both halves must match: two pictures with the same date text but different time letters are
    // both kept.
    if (std::find(looks.begin(), looks.end(), look) != looks.end()) continue;
    looks.push_back(std::move(look));
    kept.push_back(entry);
  }
  return kept;
}

// Searches from the back, so the later of two records for one language wins. An added record has
// Modified off and is not saved until a caller sets it. The reference dies when LoadFromStorage
// clears the deque.
TLangDateTimeFormatInfo& TDateTimeFormatInfo::GetLangInfo(uint32_t lang) {
  for (auto it = Items.rbegin(); it != Items.rend(); ++it)
    if (it->Lang == lang) return *it;
  Items.emplace_back(lang, AnsiString(), -1, -1, -1);
  return Items.back();
}

void TDateTimeFormatInfo::LoadFromStorage(TSettingsStorage& storage, int32_t count) {
  Items.clear();
  // Counts down while inserting at the front: with count 3 it reads sections 2, 1, 0 and ends with
  // them in the order 0, 1, 2.
  for (int32_t n = count - 1; n >= 0; --n) {
    storage.OpenKey("DateTime\\" + std::to_string(n));
    // The default of -1 is out of range for the constructor, which then puts its own default in
    // place.
    const int32_t defDate = storage.ReadInteger("DefDateFmt", 0, INT32_MAX, -1);
    const int32_t defTime = storage.ReadInteger("DefTimeFmt", 0, INT32_MAX, -1);
    const int32_t last = storage.ReadInteger("LastDateFmt", 0, INT32_MAX, -1);
    const AnsiString overrides = BarsToLineBreaks(storage.ReadString("Overrides", AnsiString()));
    const auto lang = static_cast<uint32_t>(storage.ReadInteger("Lang", 0, INT32_MAX, 0));
    // Kept in the order of the sections, so that saving unchanged settings writes them back
    // in the same order.
    Items.emplace_front(lang, overrides, last, defTime, defDate);
    // SaveToStorage skips unmodified records, so without this mark a loaded record would be
    // missing from the next save.
    Items.front().Modified = true;
  }
}

int32_t TDateTimeFormatInfo::ModifiedCount() const {
  int32_t count = 0;
  for (const auto& item : Items) count += item.Modified ? 1 : 0;
  return count;
}

void TDateTimeFormatInfo::SaveToStorage(TSettingsStorage& storage) const {
  int k = 0;
  for (const auto& item : Items) {
    if (!item.Modified) continue;
    // k advances only for written records, so the sections are numbered without gaps, as
    // LoadFromStorage expects when it opens 0 to count - 1.
    storage.OpenKey("DateTime\\" + std::to_string(k++));
    storage.WriteInteger("Lang", static_cast<int32_t>(item.Lang));
    storage.WriteInteger("DefDateFmt", item.DefaultDate);
    storage.WriteInteger("DefTimeFmt", item.DefaultTime);
    storage.WriteInteger("LastDateFmt", item.LastUsed);
    AnsiString joined;
    // Empty overrides keep their place: "", "x", "" is stored as "||x||".
    for (size_t i = 0; i < item.Overrides.size(); ++i) joined += (i ? "||" : "") + item.Overrides[i];
    storage.WriteString("Overrides", joined);
  }
}
