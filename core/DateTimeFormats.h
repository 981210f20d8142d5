#pragma once
// Per-language date and time pictures: the built-in lists (DateTimePresets), the user's
// overrides and the remembered default date, default time and last used picture.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/Types.h"

class TSettingsStorage;
struct TDateTimeFields;

class TLangDateTimeFormatInfo {
public:
  // overridesText holds one override a line (CR LF); out-of-range indexes fall back to the
  // language kind's defaults.
  TLangDateTimeFormatInfo(uint32_t lang, const AnsiString& overridesText, int32_t lastUsed, int32_t defaultTime,
                          int32_t defaultDate);

  uint32_t Lang = 0;
  int32_t DefaultDate = 0, DefaultTime = 0, LastUsed = 0;
  std::vector<AnsiString> Overrides;  // exactly as many as the kind has pictures; "" = built-in
  bool Modified = false;

  int Kind() const;
  int PictureCount() const;
  int DatePictureCount() const;
  // The override of a picture when it has one, else the built-in picture.
  AnsiString Picture(int index) const;
  // Pictures with their indexes: kinds bit 1 date pictures, bit 2 time pictures; the two
  // locale pictures only for the user's own language. With dropDuplicates, a picture that
  // renders at `now` exactly as an earlier one is left out.
  std::vector<std::pair<AnsiString, int>> GetFormatList(int kinds, bool dropDuplicates, const TDateTimeFields& now) const;
};

class TDateTimeFormatInfo {
public:
  // A deque: a record handed out by GetLangInfo stays valid while records of other languages
  // are added (the date dialog keeps its language's record while others are looked up).
  std::deque<TLangDateTimeFormatInfo> Items;
  int32_t LastUsedCaseFormat = 0;  // 0..4
  bool UpdDtTm = false;

  // The last record of the language; a new unmodified record with every default when none.
  TLangDateTimeFormatInfo& GetLangInfo(uint32_t lang);

  // The caller has opened section DateTime and read its other values; these read Count and the
  // per-language sections "DateTime\<n>" and write only the modified records.
  void LoadFromStorage(TSettingsStorage& storage, int32_t count);
  void SaveToStorage(TSettingsStorage& storage) const;
  int32_t ModifiedCount() const;
};
