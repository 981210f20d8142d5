/*
 * Writes integers as letter runs, Roman numerals, numeric ordinals and words, and reads Roman and
 * hexadecimal numbers back. The two word functions turn away negative numbers, map the language to
 * one of four word sets, check that set's limit and only then call its helpers. Those helpers do
 * no range checks of their own and index their tables directly, so the limits protect them.
 * English, German and French ordinals are made from the cardinal words by changing their ending.
 */
#include "core/NumberWords.h"

#include <array>
#include <string_view>

#include "core/LangCase.h"

// Non-ASCII letters are written as Windows-1252 byte escapes; every escape below is followed by
// a character that is not a hexadecimal digit, so none runs into the next letter.

namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

AnsiString CapitalizeFirst(AnsiString text) {
  if (!text.empty()) text[0] = LangUpperChar(text[0]);
  return text;
}

AnsiString Decimal(int32_t n) { return std::to_string(n); }

// --- English ---

constexpr std::array<const char*, 20> kEnglishUnits = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 10> kEnglishTens = {"",      "",      "twenty",  "thirty", "forty",
                                                      "fifty", "sixty", "seventy", "eighty", "ninety"};

// An ending and what replaces it in the ordinal. English compares the whole last word with it,
// German only the end of the text, because German numbers are written as one word.
struct WordPair {
  const char* cardinal;
  const char* ordinal;
};
constexpr WordPair kEnglishOrdinals[] = {
    {"one", "first"},        {"two", "second"},       {"three", "third"},        {"five", "fifth"},
    {"eight", "eighth"},     {"nine", "ninth"},       {"twelve", "twelfth"},     {"twenty", "twentieth"},
    {"thirty", "thirtieth"}, {"forty", "fortieth"},   {"fifty", "fiftieth"},     {"sixty", "sixtieth"},
    {"seventy", "seventieth"}, {"eighty", "eightieth"}, {"ninety", "ninetieth"}};

// Takes 0 to 999, since n / 100 indexes the units table. A zero rest is written only when there
// are no hundreds: 300 is "three hundred", but 0 is "zero".
AnsiString EnglishBelowThousand(int32_t n) {
  AnsiString text;
  if (n >= 100) text = AnsiString(kEnglishUnits[n / 100]) + " hundred";
  const int32_t rest = n % 100;
  if (rest != 0 || text.empty()) {
    AnsiString tail;
    if (rest < 20) {
      tail = kEnglishUnits[rest];
    } else {
      tail = kEnglishTens[rest / 10];
      if (rest % 10 != 0) tail += AnsiString("-") + kEnglishUnits[rest % 10];
    }
    text = text.empty() ? tail : text + " " + tail;
  }
  return text;
}

// Splits n into groups of three digits from the top, so 21005 gives "twenty-one thousand" and then
// "five". Zero needs its own answer because every group would be skipped. The billions part is at
// most 2 for a 32-bit value, so no larger group is needed.
AnsiString EnglishWords(int32_t n) {
  if (n == 0) return "zero";
  struct Group {
    int32_t size;
    const char* word;
  };
  constexpr Group kGroups[] = {{1000000000, " billion"}, {1000000, " million"}, {1000, " thousand"}, {1, ""}};
  AnsiString text;
  for (const Group& g : kGroups) {
    const int32_t part = n / g.size;
    n %= g.size;
    if (part == 0) continue;
    if (!text.empty()) text += " ";
    text += EnglishBelowThousand(part) + g.word;
  }
  return text;
}

AnsiString EnglishOrdinalWords(int32_t n) {
  AnsiString text = EnglishWords(n);
  // Only the last word changes, and it may follow a blank or a hyphen: "twenty-one" is cut after
  // the hyphen, and "one" becomes "first".
  const size_t cut = text.find_last_of(" -");
  const size_t start = cut == AnsiString::npos ? 0 : cut + 1;
  // This view points into text, which must therefore stay unchanged while the loop compares.
  const std::string_view last = std::string_view(text).substr(start);
  for (const WordPair& pair : kEnglishOrdinals) {
    if (last == pair.cardinal) return text.substr(0, start) + pair.ordinal;
  }
  // Words missing from the table just take the suffix: "four" gives "fourth", "hundred" gives
  // "hundredth".
  return text + "th";
}

// --- German ---

constexpr std::array<const char*, 20> kGermanUnits = {
    "null",     "eins",       "zwei",      "drei",      "vier",      "f\xFCnf",     "sechs",
    "sieben",   "acht",       "neun",      "zehn",      "elf",       "zw\xF6lf",    "dreizehn",
    "vierzehn", "f\xFCnfzehn", "sechzehn", "siebzehn",  "achtzehn",  "neunzehn"};
constexpr std::array<const char*, 10> kGermanTens = {
    "", "", "zwanzig", "drei\xDFig", "vierzig", "f\xFCnfzig", "sechzig", "siebzig", "achtzig", "neunzig"};

// No entry is an ending of another, so their order does not matter. "ig" serves all the tens from
// zwanzig to neunzig; words that match nothing take "te", as "zweite" and "zehnte" do.
constexpr WordPair kGermanOrdinals[] = {{"null", "nullste"}, {"eins", "erste"},          {"drei", "dritte"},
                                        {"acht", "achte"},   {"ig", "igste"},            {"hundert", "hundertste"},
                                        {"tausend", "tausendste"}};

// A one in front of "und", "hundert" or "tausend" is "ein" (einundzwanzig, einhundert,
// eintausend); only a final one is "eins".
AnsiString GermanUnitInCompound(int32_t unit) { return unit == 1 ? "ein" : kGermanUnits[unit]; }

// The unit comes before the ten, joined by "und": 21 is "ein" + "und" + "zwanzig". Numbers below
// 20 come straight from the table, so a lone 1 keeps its "eins".
AnsiString GermanBelowHundred(int32_t n) {
  if (n < 20) return kGermanUnits[n];
  AnsiString text;
  if (n % 10 != 0) text = GermanUnitInCompound(n % 10) + "und";
  return text + kGermanTens[n / 10];
}

// Builds the word from its right end, putting each higher part in front of what is already there.
AnsiString GermanWords(int32_t n) {
  if (n == 0) return "null";
  AnsiString text;
  if (n % 100 != 0) text = GermanBelowHundred(n % 100);
  // This still contains the thousands (1100 gives 11), hence the % 10 wherever the digit itself is
  // meant.
  const int32_t hundreds = n / 100;
  if (hundreds % 10 != 0) {
    AnsiString part = "hundert";
    // Only 100 to 199 begin with a bare "hundert". With thousands in front the one is spoken: 1100
    // has hundreds == 11 and gives "eintausendeinhundert".
    if (hundreds > 1) part = GermanUnitInCompound(hundreds % 10) + part;
    text = part + text;
  }
  const int32_t thousands = n / 1000;
  if (thousands != 0) {
    // Up to the limit of 99999 the recursive call gets 2 to 99, and none of those words ends in
    // "eins". A higher limit would need more care here, as 101 ends in "eins", which cannot stand
    // before "tausend".
    const AnsiString front = thousands == 1 ? AnsiString("ein") : GermanWords(thousands);
    text = front + "tausend" + text;
  }
  return text;
}

AnsiString GermanOrdinalWords(int32_t n) {
  const AnsiString text = GermanWords(n);
  for (const WordPair& pair : kGermanOrdinals) {
    if (EndsWith(text, pair.cardinal)) {
      // The matched ending is cut off before the ordinal one is added: "hunderteins" loses "eins"
      // and becomes "hunderterste".
      return text.substr(0, text.size() - std::string_view(pair.cardinal).size()) + pair.ordinal;
    }
  }
  return text + "te";
}

// --- Spanish ---

constexpr std::array<const char*, 30> kSpanishUnits = {
    "cero",         "uno",          "dos",         "tres",          "cuatro",      "cinco",
    "seis",         "siete",        "ocho",        "nueve",         "diez",        "once",
    "doce",         "trece",        "catorce",     "quince",        "diecis\xE9is", "diecisiete",
    "dieciocho",    "diecinueve",   "veinte",      "veintiuno",     "veintid\xF3s", "veintitr\xE9s",
    "veinticuatro", "veinticinco",  "veintis\xE9is", "veintisiete", "veintiocho",  "veintinueve"};
constexpr std::array<const char*, 10> kSpanishTens = {
    "", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
// The hundreds are not built from the units words: quinientos, setecientos, novecientos.
constexpr std::array<const char*, 10> kSpanishHundreds = {
    "",           "ciento",       "doscientos", "trescientos", "cuatrocientos",
    "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};

// Numbers up to 29 are single words from the table; from 30 on, ten and unit are joined by "y", as
// in "treinta y uno".
AnsiString SpanishBelowHundred(int32_t n) {
  if (n < 30) return kSpanishUnits[n];
  AnsiString text = kSpanishTens[n / 10];
  if (n % 10 != 0) text += AnsiString(" y ") + kSpanishUnits[n % 10];
  return text;
}

// Works from the right like the German version, but with blanks between the parts. One thousand is
// plain "mil"; only larger counts get a number in front, so 2100 is "dos mil cien".
AnsiString SpanishWords(int32_t n) {
  if (n == 0) return "cero";
  const int32_t rest = n % 100;
  AnsiString text;
  if (rest != 0) text = SpanishBelowHundred(rest);
  const int32_t hundreds = n / 100;
  if (hundreds % 10 != 0) {
    // A hundred on its own is "cien"; "ciento" only leads a rest (ciento uno).
    const AnsiString part = hundreds % 10 == 1 && rest == 0 ? AnsiString("cien") : kSpanishHundreds[hundreds % 10];
    text = text.empty() ? part : part + " " + text;
  }
  const int32_t thousands = n / 1000;
  if (thousands != 0) {
    text = text.empty() ? AnsiString("mil") : "mil " + text;
    if (thousands > 1) {
      // "uno" loses its last letter before a noun: veintiún mil, treinta y un mil.
      AnsiString front = SpanishWords(thousands);
      // This longer ending must be tested first, because "veintiuno" also ends in "uno" and would
      // otherwise lose only its last letter and miss the accent.
      if (EndsWith(front, "veintiuno")) {
        front.replace(front.size() - 3, 3, "\xFAn");
      } else if (EndsWith(front, "uno")) {
        front.pop_back();
      }
      text = front + " " + text;
    }
  }
  return text;
}

// --- French ---

constexpr std::array<const char*, 20> kFrenchUnits = {
    "z\xE9ro",   "un",      "deux",   "trois",  "quatre", "cinq",     "six",      "sept",     "huit",    "neuf",
    "dix",       "onze",    "douze",  "treize", "quatorze", "quinze", "seize",    "dix-sept", "dix-huit", "dix-neuf"};
constexpr std::array<const char*, 6> kFrenchTens = {"", "", "vingt", "trente", "quarante", "cinquante"};

// "Final" is whether nothing follows in the whole number: quatre-vingts and deux cents take
// their plural "s" only there (quatre-vingt mille, deux cent un).
AnsiString FrenchJoinRest(const char* tens, int32_t rest) {
  if (rest == 0) return tens;
  // The "et" form serves both counts from a ten: 21 is "vingt et un", and 71, reached as 60 + 11,
  // is "soixante et onze".
  if (rest == 1 || rest == 11) return AnsiString(tens) + " et " + kFrenchUnits[rest];
  return AnsiString(tens) + "-" + kFrenchUnits[rest];
}

// Takes 0 to 99. The seventies count on from soixante and the nineties from quatre-vingt, using
// the units up to 19: 75 is "soixante-quinze", 95 "quatre-vingt-quinze".
AnsiString FrenchBelowHundred(int32_t n, bool final) {
  if (n < 20) return kFrenchUnits[n];
  if (n < 60) return FrenchJoinRest(kFrenchTens[n / 10], n % 10);
  if (n < 80) return FrenchJoinRest("soixante", n - 60);
  if (n == 80) return final ? "quatre-vingts" : "quatre-vingt";
  // Not joined through FrenchJoinRest, because 81 and 91 take a hyphen instead of "et":
  // "quatre-vingt-un", "quatre-vingt-onze".
  return AnsiString("quatre-vingt-") + kFrenchUnits[n - 80];
}

AnsiString FrenchBelowThousand(int32_t n, bool final) {
  const int32_t hundreds = n / 100;
  const int32_t rest = n % 100;
  AnsiString text;
  // One hundred is "cent" without "un" in front; the count is spoken from two on.
  if (hundreds == 1) {
    text = "cent";
  } else if (hundreds > 1) {
    text = AnsiString(kFrenchUnits[hundreds]) + (rest == 0 && final ? " cents" : " cent");
  }
  // The empty text lets a plain 0 through as "zéro"; after hundreds a zero rest adds nothing.
  if (rest != 0 || text.empty()) {
    const AnsiString tail = FrenchBelowHundred(rest, final);
    text = text.empty() ? tail : text + " " + tail;
  }
  return text;
}

AnsiString FrenchWords(int32_t n) {
  if (n < 1000) return FrenchBelowThousand(n, true);
  const int32_t thousands = n / 1000;
  const int32_t rest = n % 1000;
  // The thousands are never final, since "mille" follows: 80000 is "quatre-vingt mille" and 200000
  // "deux cent mille". The limit of 999999 keeps the count below 1000, as FrenchBelowThousand
  // needs.
  AnsiString text = thousands == 1 ? AnsiString("mille") : FrenchBelowThousand(thousands, false) + " mille";
  if (rest != 0) text += " " + FrenchBelowThousand(rest, true);
  return text;
}

AnsiString FrenchOrdinalWords(int32_t n) {
  if (n == 0) return "z\xE9ro";
  // Only 1 itself is "premier"; 21 goes through the general rule and becomes "vingt et unième".
  if (n == 1) return "premier";
  AnsiString text = FrenchWords(n);
  // The plural "s" goes before the suffix, so 80 gives "quatre-vingtième". Testing the whole word
  // leaves the "s" of "trois" in place for "troisième".
  if (EndsWith(text, "vingts") || EndsWith(text, "cents")) text.pop_back();
  // Adapts the last letter to the suffix: "quatre" gives "quatrième", "neuf" "neuvième" and "cinq"
  // "cinquième".
  switch (text.back()) {
    case 'e': text.pop_back(); break;
    case 'f': text.back() = 'v'; break;
    case 'q': text += 'u'; break;
    default: break;
  }
  return text + "i\xE8me";
}

// --- Ranges ---

enum class WordLang { English, German, Spanish, French };

WordLang WordLangOf(int primaryLang) {
  switch (primaryLang) {
    case PrimaryLang::German: return WordLang::German;
    case PrimaryLang::Spanish: return WordLang::Spanish;
    case PrimaryLang::French: return WordLang::French;
    default: return WordLang::English;
  }
}

// The largest number each word set can spell; the callers fall back to digits above it. English
// covers the whole 32-bit range.
int32_t WordLimit(WordLang lang) {
  switch (lang) {
    case WordLang::German:
    case WordLang::Spanish: return 99999;
    case WordLang::French: return 999999;
    case WordLang::English: break;
  }
  return INT32_MAX;
}

}  // namespace

AnsiString IntToAlphabetic(int32_t n) {
  if (n <= 0) return {};
  if (n > kMaxLetterNumber) return Decimal(n);
  // Counting from n - 1 makes 26 the end of the first run instead of the start of the second: 26
  // is "Z", 27 "AA", and 28 gives 27 / 26 + 1 = 2 copies of "B".
  return AnsiString(static_cast<size_t>((n - 1) / 26 + 1), static_cast<char>('A' + (n - 1) % 26));
}

// Thousands are repeated "M", at most 32 of them because of the limit above. The lower places
// follow one by one: 1994 gives "M", then "CM", "XC" and "IV".
AnsiString IntToRoman(int32_t n) {
  if (n <= 0) return {};
  if (n > kMaxLetterNumber) return Decimal(n);
  AnsiString text(static_cast<size_t>(n / 1000), 'M');
  n %= 1000;
  // One decimal place at a time: nine, five, four and one of that place.
  struct Place {
    int32_t unit;
    char one, five, ten;
  };
  for (const Place p : {Place{100, 'C', 'D', 'M'}, Place{10, 'X', 'L', 'C'}, Place{1, 'I', 'V', 'X'}}) {
    int32_t digit = n / p.unit;
    n %= p.unit;
    if (digit == 9) {
      text += p.one;
      text += p.ten;
      continue;
    }
    if (digit == 4) {
      text += p.one;
      text += p.five;
      continue;
    }
    if (digit >= 5) {
      text += p.five;
      digit -= 5;
    }
    // With the five taken off, 0 to 3 ones remain; 8 is "V" followed by three "I".
    text.append(static_cast<size_t>(digit), p.one);
  }
  return text;
}

// Adds the values from left to right; a smaller value before a larger one is taken with it as a
// pair, so "XIV" is 10 + (5 - 1) = 14.
int32_t RomanToInt(const AnsiString& s, int32_t defaultValue) {
  auto value = [](char c) -> int64_t {
    switch (c) {
      case 'I': return 1;
      case 'V': return 5;
      case 'X': return 10;
      case 'L': return 50;
      case 'C': return 100;
      case 'D': return 500;
      case 'M': return 1000;
      default: return 0;
    }
  };
  int64_t sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const int64_t v = value(s[i]);
    if (v == 0) return defaultValue;
    // An unknown next character counts as 0 here, so it forms no pair, and the next pass rejects
    // it.
    const int64_t next = i + 1 < s.size() ? value(s[i + 1]) : 0;
    if (next > v) {
      sum += next - v;
      ++i;
    } else {
      sum += v;
    }
    // Checked after each addition, so the 64-bit sum stays far from its own limit however long the
    // text is.
    if (sum > INT32_MAX) return defaultValue;
  }
  return static_cast<int32_t>(sum);
}

int32_t HexToInt(const AnsiString& s) {
  if (s.empty()) return kUndefined;
  uint64_t sum = 0;
  int place = 0;
  for (size_t i = s.size(); i-- > 0; ++place) {
    const char c = s[i];
    uint64_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint64_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint64_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint64_t>(c - 'a' + 10);
    } else {
      return kUndefined;
    }
    // Digits beyond the eighth from the right must still be valid but add nothing: "100000005"
    // gives 5. This also keeps the shift below the width of the sum.
    if (place < 8) sum += digit << (4 * place);
  }
  if (sum > static_cast<uint64_t>(INT32_MAX)) return kUndefined;
  return static_cast<int32_t>(sum);
}

AnsiString IntToOrdinal(int32_t n, int primaryLang) {
  if (n < 0) return {};
  const int32_t mod100 = n % 100;
  const int32_t mod10 = n % 10;
  const char* suffix;
  switch (primaryLang) {
    case PrimaryLang::Catalan:
      // Compares the whole number, not its last digits: 4 takes "t", while 24 takes the default.
      switch (n) {
        case 1: suffix = "."; break;
        case 2: suffix = "n"; break;
        case 3: suffix = "r"; break;
        case 4: suffix = "t"; break;
        case 14: suffix = "\xE8h"; break;
        default: suffix = "\xE8"; break;
      }
      break;
    case PrimaryLang::Czech:
    case PrimaryLang::German:
    case PrimaryLang::Finnish:
    case PrimaryLang::Norwegian: suffix = "."; break;
    case PrimaryLang::Danish:
      // Goes by the last two digits, so 101 takes the ending of 1 and 111 that of 11.
      switch (mod100) {
        case 0: suffix = "ende"; break;
        case 1: suffix = "ste"; break;
        case 2: suffix = "nden"; break;
        case 3: suffix = "dje"; break;
        case 4: suffix = "rde"; break;
        case 5:
        case 6:
        case 11:
        case 12:
        case 30: suffix = "te"; break;
        default: suffix = "nde"; break;
      }
      break;
    case PrimaryLang::Spanish:
    case PrimaryLang::Italian:
    case PrimaryLang::Portuguese: suffix = "\xBA"; break;
    case PrimaryLang::French: suffix = n == 1 ? "er" : "e"; break;
    case PrimaryLang::Dutch: suffix = "e"; break;
    case PrimaryLang::Swedish:
      suffix = (mod10 == 1 || mod10 == 2) && mod100 != 11 && mod100 != 12 ? ":a" : ":e";
      break;
    default:
      // 11, 12 and 13 are exceptions in every hundred: 111 is "111th", but 121 is "121st".
      // Languages not listed above get these English endings too.
      if (mod100 >= 11 && mod100 <= 13) {
        suffix = "th";
      } else {
        suffix = mod10 == 1 ? "st" : mod10 == 2 ? "nd" : mod10 == 3 ? "rd" : "th";
      }
      break;
  }
  return Decimal(n) + suffix;
}

AnsiString IntToCardText(int32_t n, int primaryLang) {
  if (n < 0) return {};
  const WordLang lang = WordLangOf(primaryLang);
  if (n > WordLimit(lang)) return Decimal(n);
  switch (lang) {
    case WordLang::German: return CapitalizeFirst(GermanWords(n));
    case WordLang::Spanish: return CapitalizeFirst(SpanishWords(n));
    case WordLang::French: return CapitalizeFirst(FrenchWords(n));
    case WordLang::English: break;
  }
  return CapitalizeFirst(EnglishWords(n));
}

AnsiString IntToOrdText(int32_t n, int primaryLang) {
  if (n < 0) return {};
  const WordLang lang = WordLangOf(primaryLang);
  // Passes on the caller's language id, so a large German number still gets its own suffix: 100000
  // becomes "100000.".
  if (n > WordLimit(lang)) return IntToOrdinal(n, primaryLang);
  switch (lang) {
    case WordLang::German: return CapitalizeFirst(GermanOrdinalWords(n));
    case WordLang::Spanish: return CapitalizeFirst(SpanishWords(n));
    case WordLang::French: return CapitalizeFirst(FrenchOrdinalWords(n));
    case WordLang::English: break;
  }
  return CapitalizeFirst(EnglishOrdinalWords(n));
}
