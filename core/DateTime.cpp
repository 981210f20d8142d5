/*
 * Converts date values, held as days with the time as a fraction, to and from calendar fields, ISO
 * 8601 text and plain numbers. Decoding goes through Split, so date and time agree on rounding;
 * encoding goes through the two TryEncode functions, which check the ranges. The values are local
 * time, while the text written is UTC, so the C library's time functions do the zone conversion in
 * between.
 */
#include "core/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/CivilDays.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;
// Days from 1 January of year 1 (counted as day 1) to the zero date.
constexpr int64_t kTimeStampDelta = 693594;

// The date part counts whole days towards zero and the time part is the fraction's size, as the
// stored values have always been read; a time that rounds up to midnight moves to the next day.
void Split(TDateTime value, int64_t& days, int64_t& ms) {
  // For -1.25 this gives day -1 and 0.25 of a day, 21600000 ms or 06:00: the fraction counts
  // forward even before the zero date.
  const double whole = std::trunc(value);
  days = static_cast<int64_t>(whole);
  ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    // The carry moves away from zero, in the direction of the value's sign: 1.999999999999 becomes
    // day 2 at 00:00, and -1.999999999999 becomes day -2.
    days += value < 0 ? -1 : 1;
  }
}

// Accepts digits only, without signs or spaces. Overflow is not checked; the callers pass at most
// four digits.
bool ParseDigits(std::string_view s, int& value) {
  value = 0;
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// The result is written only on success. DecodeDate subtracts the same kUnixEpochDays that is
// added here, so the two must change together.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  if (day > DaysInMonth(year, month)) return false;
  result = static_cast<TDateTime>(DaysFromCivil(year, month, day) + kUnixEpochDays);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  // The cast comes before the division, which would otherwise drop the fraction: 06:00 is 21600000
  // / 86400000 = 0.25.
  result = static_cast<TDateTime>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / kMsPerDay;
  return true;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  int64_t days, ms;
  Split(value, days, ms);
  CivilFromDays(days - kUnixEpochDays, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  int64_t days, ms;
  Split(value, days, ms);
  millisecond = static_cast<int>(ms % 1000);
  second = static_cast<int>(ms / 1000 % 60);
  minute = static_cast<int>(ms / 60000 % 60);
  hour = static_cast<int>(ms / 3600000);
}

AnsiString DateTimeToIso8601(TDateTime value) {
  int year, month, day, hour, minute, second, ms;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime find out whether daylight saving time applied at that moment; 0
  // would shift summer times by an hour.
  local.tm_isdst = -1;
  const std::time_t moment = std::mktime(&local);
  std::tm utc{};
  gmtime_r(&moment, &utc);
  char text[48];
  std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

bool Iso8601ToDateTime(std::string_view text, TDateTime& value) {
  AnsiString s;
  // Dropping the separators lets the long and the compact form share one path:
  // "2007-03-05T14:30:00Z" becomes "20070305T143000Z".
  for (char c : text)
    if (c != ':' && c != '-') s += c;
  const bool universal = !s.empty() && s.back() == 'Z';
  if (universal) s.pop_back();
  const size_t t = s.find('T');
  if (t == AnsiString::npos) return false;
  std::string_view date = std::string_view(s).substr(0, t);
  std::string_view time = std::string_view(s).substr(t + 1);
  // Fractions of a second are cut off. An offset such as "+02:00" right after the seconds makes
  // the time longer than six characters, so the text is rejected.
  time = time.substr(0, time.find('.'));
  if (date.size() != 8 || time.size() != 6) return false;
  int year, month, day, hour, minute, second;
  if (!ParseDigits(date.substr(0, 4), year) || !ParseDigits(date.substr(4, 2), month) ||
      !ParseDigits(date.substr(6, 2), day) || !ParseDigits(time.substr(0, 2), hour) ||
      !ParseDigits(time.substr(2, 2), minute) || !ParseDigits(time.substr(4, 2), second))
    return false;
  TDateTime datePart, timePart;
  if (!TryEncodeDate(year, month, day, datePart) || !TryEncodeTime(hour, minute, second, 0, timePart)) return false;
  // Without a final "Z" the text is taken as local time already.
  if (!universal) {
    value = datePart + timePart;
    return true;
  }
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  const TDateTime local = LocalDateTimeOf(timegm(&utc));
  // LocalDateTimeOf reports failure as 0, so 0 is not accepted as a date here.
  if (local == 0) return false;
  value = local;
  return true;
}

// Not a true day count: each month counts as 31 days and leap days are left out. 5 March 2007
// gives 2007 * 365 + 3 * 31 + 5 = 732653, and neighbouring days across a month's end need not
// differ by 1.
int32_t DateToDayNumber(TDateTime date) {
  int year, month, day;
  DecodeDate(date, year, month, day);
  return year * 365 + month * 31 + day;
}

double DateTimeToSeconds(TDateTime value) {
  int64_t days, ms;
  Split(value, days, ms);
  // Whole seconds only, as the integer division drops the milliseconds. A value of 1.5 gives
  // 693595 * 86400 + 43200 = 59926651200.
  return static_cast<double>(days + kTimeStampDelta) * 86400.0 + static_cast<double>(ms / 1000);
}

TDateTime Now() { return LocalDateTimeOf(std::time(nullptr)); }

TDateTime LocalDateTimeOf(std::time_t moment) {
  std::tm local{};
  if (!localtime_r(&moment, &local)) return 0;
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date) ||
      !TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0, time))
    return 0;
  return date + time;
}
