/*
 * Turns a date-time value into text by a picture and a locale. DateTimeToLocaleText expands the
 * special tokens, cuts out the time run leaving a "%s" mark, formats the date and the time
 * separately, and puts the time text back at the mark. For French, a lone day number travels
 * through the date formatter as a quoted "~d" and is replaced afterwards. Pictures and results are
 * converted between 8-bit and wide text in the code page of the locale that does the formatting.
 */
#include "core/DateTimeText.h"

#include <cmath>
#include <string>

#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "platform/CodePage.h"
#include "platform/DateFormat.h"
#include "platform/Locale.h"

namespace {

// ASCII letters only, whatever the code page, so accented letters end a token.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int CodePageOf(uint32_t locale) {
  const int cp = LocaleCodePage(ResolveLcid(locale));
  return cp != 0 ? cp : UserAnsiCodePage;
}

AnsiString ToAnsi(uint32_t locale, const std::u16string& text) { return WideToCodePage(CodePageOf(locale), text); }
std::u16string ToWide(uint32_t locale, const AnsiString& text) { return CodePageToWide(CodePageOf(locale), text); }

// GetLocaleText leaves text alone on failure, so a missing value comes back empty.
AnsiString UserPicture(uint32_t lcType) {
  AnsiString text;
  GetLocaleText(kLocaleUserDefault, lcType, text);
  return text;
}

// Serial numbers far outside the calendar give fields that the formatter refuses.
TDateTimeFields Decode(TDateTime dt) {
  TDateTimeFields f;
  // The limit lies just above 31 December 9999, which is day 2958465. NaN and infinities are
  // caught first because they cannot be decoded.
  if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6) {
    f.Year = 0;
    return f;
  }
  DecodeDate(dt, f.Year, f.Month, f.Day);
  DecodeTime(dt, f.Hour, f.Minute, f.Second, f.Millisecond);
  return f;
}

bool IsFrench(uint32_t locale) {
  // The user-default identifier carries no language of its own and has to be resolved first.
  // Primary language 12 is French in every country, so Canadian or Swiss French counts too.
  if (locale == kLocaleUserDefault) return PrimaryLangId(UserDefaultLcid()) == 12;
  return PrimaryLangId(locale) == 12;
}

// Formats under the locale, or the user's default when the system refuses the locale.
bool FormatPart(bool date, uint32_t locale, const AnsiString& picture, const TDateTimeFields& f, AnsiString& out) {
  std::u16string text;
  uint32_t used = locale;
  bool ok = date ? FormatDateLocale(locale, ToWide(locale, picture), f, text)
                 : FormatTimeLocale(locale, ToWide(locale, picture), f, text);
  // Only an unknown locale earns a second try; a known one that refuses the date or picture is a
  // final failure, and out stays as it was.
  if (!ok && IsKnownLcid(locale) == false) {
    used = kLocaleUserDefault;
    // The picture is converted afresh, since the user's code page may differ from the one tried
    // first.
    ok = date ? FormatDateLocale(used, ToWide(used, picture), f, text) : FormatTimeLocale(used, ToWide(used, picture), f, text);
  }
  if (!ok) return false;
  if (text.size() > 255) text.resize(255);
  out = ToAnsi(used, text);
  return true;
}

}  // namespace

bool GetLocaleText(uint32_t locale, uint32_t lcType, AnsiString& text) {
  std::u16string value;
  if (!GetLocaleInfoText(locale, lcType, value)) return false;
  if (value.size() > 255) value.resize(255);
  text = ToAnsi(locale, value);
  return true;
}

void ExpandDateTimeFormat(const AnsiString& format, AnsiString& result, bool fieldPicture) {
  AnsiString out;
  auto insert = [&](uint32_t lcType) {
    AnsiString picture = UserPicture(lcType);
    if (fieldPicture) {
      // Moves on by 5, the length of "am/pm", to continue after the inserted text: "h:mm tt"
      // becomes "h:mm am/pm".
      for (size_t p = picture.find("tt"); p != AnsiString::npos; p = picture.find("tt", p + 5))
        picture.replace(p, 2, "am/pm");
    }
    out += picture;
  };
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'') {
      const size_t close = format.find('\'', i + 1);
      // A quoted literal is copied with its quotes; one that is never closed runs to the end of
      // the format.
      const size_t end = close == AnsiString::npos ? format.size() : close + 1;
      out.append(format, i, end - i);
      i = end;
    } else if (IsLetter(c)) {
      // Takes the whole run of letters before comparing, so the six letters of "dddddd" are not
      // mistaken for "ddddd" plus a "d".
      size_t end = i;
      while (end < format.size() && IsLetter(format[end])) ++end;
      const AnsiString token = format.substr(i, end - i);
      if (token == "ddddd") insert(kLocaleSShortDate);
      else if (token == "dddddd") insert(kLocaleSLongDate);
      else if (token == "ttttt") insert(kLocaleSTimeFormat);
      else out += token;
      i = end;
    } else {
      if (c == '/') insert(kLocaleSDate);
      else if (c == ':') insert(kLocaleSTime);
      else out += c;
      ++i;
    }
  }
  // The result is assigned last, so format and result may be the same string.
  result = std::move(out);
}

void SplitDateTimeFormat(const AnsiString& format, AnsiString& datePicture, AnsiString& timePicture) {
  // Capital M is left out because it stands for the month; small m is the minute.
  const auto isTimeLetter = [](char c) { return c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't'; };
  size_t start = AnsiString::npos;
  bool quoted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    // A doubled quote flips the state twice and so changes nothing.
    if (format[i] == '\'') quoted = !quoted;
    else if (!quoted && isTimeLetter(format[i])) {
      start = i;
      break;
    }
  }
  if (start == AnsiString::npos) {
    datePicture = format;
    timePicture.clear();
    return;
  }
  size_t end = start;
  while (end < format.size() &&
         (isTimeLetter(format[end]) || AnsiString(" './:").find(format[end]) != AnsiString::npos))
    ++end;
  timePicture = format.substr(start, end - start);
  // The quotes keep the date formatter from interpreting the mark. "dd.MM.yyyy HH:mm" gives the
  // time "HH:mm" and the date "dd.MM.yyyy '%s'"; text after the run stays in the date picture.
  datePicture = format.substr(0, start) + "'%s'" + format.substr(end);
}

AnsiString MarkFrenchDayNumber(const AnsiString& datePicture) {
  AnsiString out;
  for (size_t i = 0; i < datePicture.size(); ++i) {
    const bool lone = datePicture[i] == 'd' && (i == 0 || !IsLetter(datePicture[i - 1])) &&
                      (i + 1 == datePicture.size() || !IsLetter(datePicture[i + 1]));
    if (lone) out += "'~d'";
    else out += datePicture[i];
  }
  return out;
}

AnsiString InsertFrenchDayNumber(const AnsiString& text, int day) {
  const AnsiString number = day == 1 ? AnsiString("1er") : std::to_string(day);
  AnsiString out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == 'd') {
      out += number;
      // Steps over the "d" of the mark as well: "~d mai" with day 1 gives "1er mai".
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void DateTimeToLocaleText(AnsiString& result, const AnsiString& format, uint32_t locale, TDateTime dateTime) {
  AnsiString expanded;
  ExpandDateTimeFormat(format.empty() ? AnsiString("ddddd") : format, expanded);
  AnsiString datePicture, timePicture;
  // Must follow the expansion, because "ttttt" only shows its hours and minutes once the locale's
  // picture is in.
  SplitDateTimeFormat(expanded, datePicture, timePicture);
  const bool french = IsFrench(locale);
  if (french) datePicture = MarkFrenchDayNumber(datePicture);
  const TDateTimeFields fields = Decode(dateTime);
  AnsiString text;
  // Runs even for a format with time letters only, whose date picture is just the quoted mark. A
  // refusal here empties the whole result.
  if (!FormatPart(true, locale, datePicture, fields, text)) {
    result.clear();
    return;
  }
  // Done before the time goes in, so only the date text is searched for "~d".
  if (french) text = InsertFrenchDayNumber(text, fields.Day);
  if (!timePicture.empty()) {
    AnsiString time;
    // If the time alone fails, the date is still returned, with nothing in place of the mark.
    if (!FormatPart(false, locale, timePicture, fields, time)) time.clear();
    const size_t at = text.find("%s");
    if (at != AnsiString::npos) text.replace(at, 2, time);
  }
  result = std::move(text);
}

AnsiString FormatDateTimeLocale(const AnsiString& format, uint32_t locale, TDateTime dateTime) {
  AnsiString result;
  DateTimeToLocaleText(result, format, locale, dateTime);
  return result;
}

AnsiString ShortDateText(TDateTime dateTime) { return FormatDateTimeLocale("ddddd", kLocaleUserDefault, dateTime); }

AnsiString ShortDateTimeText(TDateTime dateTime) {
  return FormatDateTimeLocale("ddddd ttttt", kLocaleUserDefault, dateTime);
}
