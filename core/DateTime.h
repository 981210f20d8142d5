#pragma once
// Date-time values as the program stores them: floating-point days since 30 December 1899, the
// fraction being the time of day (local time unless a routine says otherwise); and the date forms
// that settings and files keep (ISO 8601 text, a coarse day number, seconds).
#include <cstdint>
#include <ctime>
#include <string_view>

#include "core/Types.h"

using TDateTime = double;

// The current local date and time.
TDateTime Now();
// A moment of the system clock as a local date and time (whole seconds); 0 when the system
// cannot convert it or the date lies outside the years 1 to 9999.
TDateTime LocalDateTimeOf(std::time_t moment);

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// "yyyy-mm-ddThh:nn:ssZ" in universal time: the local value is converted when written.
AnsiString DateTimeToIso8601(TDateTime value);
// Reads the form above with or without "-" and ":" and with an optional fraction of a second
// (dropped). A final "Z" means universal time, converted to local time; without it the text is
// taken as local time. False, leaving value untouched, for anything else.
bool Iso8601ToDateTime(std::string_view text, TDateTime& value);

// year x 365 + month x 31 + day: not a calendar count, it only orders dates and measures roughly
// how many days lie between two of them.
int32_t DateToDayNumber(TDateTime date);
// Whole days since 1 January of year 1 (day 1) x 86400, plus the whole seconds of the day.
double DateTimeToSeconds(TDateTime value);
