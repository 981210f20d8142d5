/*
 * Converts DTTMs and page-number codes between Word's form and the program's, and holds the table
 * of section defaults. The DTTM functions take bit fields apart and put them together by shifts.
 * The section table is separate state: it stays zero until FillWordSectionDefaults copies the
 * values in, so that call must come before the table is read.
 */
#include "formats/doc/WordDateTime.h"

#include <algorithm>

namespace {

int32_t SectionDefaultValues[kWordSectionSlots] = {};

}  // namespace

const int32_t (&WordSectionDefaults)[kWordSectionSlots] = SectionDefaultValues;

void FillWordSectionDefaults() {
  static constexpr int32_t kValues[kWordSectionSlots] = {
      1, 12240, 15840, 1800, 1800, 1440, 1440, 720, 720, 0, 0, 0, 2, 1, 720, 0, 0, 1, 0,
      kWordUnset, kWordUnset, kWordUnset, kWordUnset, kWordUnset, kWordUnset, kWordUnset, 1,
  };
  std::copy(std::begin(kValues), std::end(kValues), std::begin(SectionDefaultValues));
}

// The page width works as the flag because its default, 12240, is not 0; a slot such as
// wsTitlePage is 0 even when filled.
bool WordSectionDefaultsFilled() { return SectionDefaultValues[wsPageWidth] != 0; }

TDateTime WordDttmToDateTime(uint32_t dttm) { return dttm == 0 ? 0 : WordDttmToDateTime(dttm, Now()); }

TDateTime WordDttmToDateTime(uint32_t dttm, TDateTime readingTime) {
  if (dttm == 0) return 0;
  const int minute = static_cast<int>(dttm & 0x3F);
  const int hour = static_cast<int>((dttm >> 6) & 0x1F);
  const int day = static_cast<int>((dttm >> 11) & 0x1F);
  const int month = static_cast<int>((dttm >> 16) & 0x0F);
  const int year = 1900 + static_cast<int>((dttm >> 20) & 0x1FF);
  TDateTime date = 0;
  TDateTime time = 0;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, 0, 0, time)) return readingTime;
  return date + time;
}

uint32_t DateTimeToWordDttm(TDateTime value) {
  if (value == 0) return 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  if (year < kWordDttmFirstYear || year > kWordDttmLastYear) return 0;
  // 5 March 2024, 14:30 packs as 124, 3, 5, 14 and 30 in their fields, 130231198 in all.
  return (static_cast<uint32_t>(year - 1900) << 20) + (static_cast<uint32_t>(month) << 16) +
         (static_cast<uint32_t>(day) << 11) + (static_cast<uint32_t>(hour) << 6) + static_cast<uint32_t>(minute);
}

uint8_t PageNumberFormatFromNfc(int32_t nfc) {
  switch (nfc) {
    case 1: return 4;
    case 2: return 3;
    case 3: return 2;
    case 4: return 1;
    default: return 0;
  }
}

// The codes run opposite ways, each being 5 less the other, so 1 gives 4 and 4 gives 1 back.
int32_t NfcFromPageNumberFormat(uint8_t format) {
  switch (format) {
    case 1: return 4;
    case 2: return 3;
    case 3: return 2;
    case 4: return 1;
    default: return 0;
  }
}
