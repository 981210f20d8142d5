#pragma once
// Day arithmetic of the proleptic Gregorian calendar, counted from 1 January 1970 (day 0), for
// the program's date values and for the dates handed to the locale's formatter.
#include <cstdint>

// Days from the zero date of the program's date values, 30 December 1899, to 1 January 1970.
inline constexpr int64_t kUnixEpochDays = 25569;

bool IsLeapYear(int year);
// 28 to 31; month 1 to 12.
int DaysInMonth(int year, int month);
// Days from 1970-01-01 to a date; any year, month 1 to 12.
int64_t DaysFromCivil(int64_t year, int month, int day);
// The date of a day number counted from 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day);
