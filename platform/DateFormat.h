#pragma once
// Date and time text from Windows pictures, formatted by ICU in the manner of GetDateFormat and
// GetTimeFormat: the picture letters are translated into an ICU pattern for the locale.
//
// Date pictures: d, dd (day), ddd, dddd (day name), M, MM, MMM, MMMM (month; names take the form
// used next to a day number when the picture has one), y (last digit of the year), yy, yyyy, g, gg
// (era). Time pictures: h, hh, H, HH, m, mm, s, ss, t (first character of the AM/PM designator),
// tt (the designator). Text in single quotes is literal ('' inside quotes is one quote). Every other
// character, and the letters of the other kind of picture, are copied as they stand.
#include <cstdint>
#include <string>
#include <string_view>

struct TDateTimeFields {
  int Year = 1899;
  int Month = 12;  // 1..12
  int Day = 30;    // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// False when the locale is unknown or the date is not a real date; out is then left alone.
bool FormatDateLocale(uint32_t lcid, std::u16string_view picture, const TDateTimeFields& when,
                      std::u16string& out);
bool FormatTimeLocale(uint32_t lcid, std::u16string_view picture, const TDateTimeFields& when,
                      std::u16string& out);

// Rewrites an ICU date or time pattern with the Windows picture letters (locale pictures are read
// from ICU this way). Time-zone and fraction fields, which Windows pictures lack, are dropped.
std::u16string IcuPatternToWindowsPicture(std::u16string_view pattern);
