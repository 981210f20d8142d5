#pragma once
// Date and time text from Windows date-time pictures (d, M, y, h, H, m, s, t and their
// repetitions), under a locale, with the French "1er" for the first day of a month.
//
// 8-bit texts here are in the ANSI code page of the locale concerned (the user's when it has
// none).
#include <cstdint>

#include "core/DateTime.h"
#include "core/Types.h"

// Replaces the tokens "ddddd" (short date), "dddddd" (long date), "ttttt" (time), "/" (date
// separator) and ":" (time separator) outside quotes by the user locale's pictures and
// separators. For a field picture every "tt" inside an inserted picture is written "am/pm".
// Inserted pictures are not scanned again.
void ExpandDateTimeFormat(const AnsiString& format, AnsiString& result, bool fieldPicture = false);
// The time picture is the run from the first H, h, m, s or t outside quotes over those letters,
// blanks, quotes, ".", "/" and ":"; the date picture is the format with that run replaced by
// "'%s'". Without such a letter the time picture is empty and the date picture is the format.
void SplitDateTimeFormat(const AnsiString& format, AnsiString& datePicture, AnsiString& timePicture);

// Every lone "d" (no letter just before or after it) becomes "'~d'", and every "~d" of a
// formatted text becomes "1er" on the first of the month, else the day number.
AnsiString MarkFrenchDayNumber(const AnsiString& datePicture);
AnsiString InsertFrenchDayNumber(const AnsiString& text, int day);

// A picture formatted under a locale (1024 = the user's default; a locale the system does not
// know formats under the user's default). An empty format means "ddddd".
void DateTimeToLocaleText(AnsiString& result, const AnsiString& format, uint32_t locale, TDateTime dateTime);
AnsiString FormatDateTimeLocale(const AnsiString& format, uint32_t locale, TDateTime dateTime);
AnsiString ShortDateText(TDateTime dateTime);
AnsiString ShortDateTimeText(TDateTime dateTime);

// A locale value (the LOCALE_* kinds of platform/Locale.h) of at most 255 characters; false and
// text unchanged when the system has none.
bool GetLocaleText(uint32_t locale, uint32_t lcType, AnsiString& text);
