/*
 * Builds the text pieces that go into an e-book's files; each function works from its arguments
 * and keeps no state between calls. The container document is put together from values that
 * EpubStandard looks up in the resource. Text bound for XML goes through EpubXmlText, which
 * decodes UTF-16 and passes what needs no escape to AppendUtf8; 8-bit text is widened first and
 * then takes the same path.
 */
#include "formats/epub/EpubText.h"

#include <sys/random.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/CodePages.h"
#include "core/Drawing.h"
#include "core/GlobalObjects.h"
#include "core/Resources.h"

namespace {

struct TLanguageCode {
  const char* Code;
  int32_t Language;
};

// Searched in order, the first match wins ("hr" comes before "sh").
constexpr TLanguageCode kEpubLanguageCodes[] = {
    {"af", 54}, {"ar", 1},  {"as", 77}, {"az", 44}, {"be", 35}, {"bg", 2},  {"bn", 69}, {"ca", 3},  {"cs", 5},
    {"da", 6},  {"de", 7},  {"el", 8},  {"en", 9},  {"es", 10}, {"et", 37}, {"eu", 45}, {"fa", 41}, {"fi", 11},
    {"fo", 56}, {"fr", 12}, {"gl", 86}, {"gu", 71}, {"he", 13}, {"hi", 57}, {"hr", 26}, {"hu", 14}, {"hy", 43},
    {"id", 33}, {"is", 15}, {"it", 16}, {"ja", 17}, {"ka", 55}, {"kk", 63}, {"kn", 75}, {"ko", 18}, {"ks", 96},
    {"ky", 64}, {"lt", 39}, {"lv", 38}, {"mk", 47}, {"ml", 76}, {"mn", 80}, {"mr", 78}, {"ms", 62}, {"ne", 97},
    {"nl", 19}, {"no", 20}, {"or", 72}, {"pl", 21}, {"pt", 22}, {"ro", 24}, {"ru", 25}, {"sa", 79}, {"sd", 89},
    {"sh", 26}, {"sk", 27}, {"sl", 36}, {"sq", 28}, {"sv", 29}, {"sw", 65}, {"ta", 73}, {"te", 74}, {"th", 30},
    {"tr", 31}, {"tt", 68}, {"uk", 34}, {"ur", 32}, {"uz", 67}, {"vi", 42}, {"zh", 4}};

// Picks the shortest UTF-8 form by range: U+00E9 becomes the bytes C3 A9. Nothing is checked here,
// so the caller must have replaced unpaired surrogates beforehand.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

WideString Upper(const WideString& s) {
  WideString out = s;
  for (char16_t& c : out) c = UpperAscii(c);
  return out;
}

}  // namespace

// Scans the resource line by line on each call and takes the first line whose key matches exactly,
// without trimming spaces. A missing key and an empty value both give an empty string, so a caller
// cannot tell them apart.
std::string EpubStandard(std::string_view key) {
  const std::optional<TResourceData> data = FindResourceData("EPUB", "STANDARDS");
  if (!data) return {};
  const std::string_view text(reinterpret_cast<const char*>(data->Data), data->Size);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first equals sign ends the key, so a value may itself contain more of them.
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos && line.substr(0, equals) == key) return std::string(line.substr(equals + 1));
    at = end + 1;
  }
  return {};
}

std::string EpubContainerXml() {
  return "<?xml version=\"1.0\"?><container version=\"1.0\" xmlns=\"" + EpubStandard("ocf-namespace") +
         "\"><rootfiles><rootfile full-path=\"Ops/content.opf\" media-type=\"" + EpubStandard("opf-media-type") +
         "\"/></rootfiles></container>";
}

std::string EpubXmlText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by a low one is a single code point: D83D DE00 gives 0x10000 +
    // 0xF400 + 0x200 = U+1F600. The extra step of i skips the low half, which would otherwise come
    // out as U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    switch (c) {
      // Here continue moves on to the next character of the loop, so an escaped character does not
      // reach AppendUtf8 as well.
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case 0xA0: out += "&#160;"; continue;
      default: break;
    }
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) continue;
    AppendUtf8(out, c);
  }
  return out;
}

std::string EpubXmlTextAnsi(std::string_view text) {
  WideString wide;
  AnsiToWideCP(AnsiString(text), UserAnsiCodePage, wide);
  return EpubXmlText(wide);
}

std::string EpubEm(int32_t twips, int32_t baseHalfPoints) {
  if (twips == 0) return "0";
  // A half-point is 10 twips, hence the factor 0.1: -60 twips at 24 give -0.25, which ends as
  // "-.25em". A base of zero or less counts as 24, which also keeps the division defined.
  const double value = twips / static_cast<double>(baseHalfPoints > 0 ? baseHalfPoints : 24) * 0.1;
  std::array<char, 40> buffer{};
  // to_chars ignores the locale, so the separator stays a point where the locale would write a
  // comma.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 2);
  std::string text(buffer.data(), result.ptr);
  if (text == "0" || text == "-0") return "0";
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return text + "em";
}

std::string EpubPageFileName(int32_t number) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%03d.html", number);
  return buffer;
}

std::string EpubLanguageCode(int32_t primaryLanguage) {
  for (const TLanguageCode& row : kEpubLanguageCodes)
    if (row.Language == primaryLanguage) return row.Code;
  return "en";
}

WideString AuthorFileAs(const WideString& author) {
  std::vector<WideString> words;
  WideString word;
  for (char16_t c : author) {
    if (c == u' ' || c == u',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  if (words.empty()) return {};
  if (words.size() == 1) return words.front();
  if (words.size() >= 3) {
    // The particle is joined to the last word before the surname is chosen: "Anna La Rue" becomes
    // the two words "Anna" and "La Rue", then "La Rue, Anna". With only two words there would be
    // no first name left, so they are not joined.
    const WideString particle = Upper(words[words.size() - 2]);
    if (particle == u"LA" || particle == u"LE") {
      words[words.size() - 2] += u' ';
      words[words.size() - 2] += words.back();
      words.pop_back();
    }
  }
  size_t surname = words.size() - 1;
  const WideString last = Upper(words.back());
  // A suffix is not taken as the surname; the word before it leads and the suffix stays in its
  // place among the rest, so "John Smith Jr." gives "Smith, John Jr.".
  if (words.size() >= 2 && (last == u"JR" || last == u"JR." || last == u"II" || last == u"III")) surname = words.size() - 2;
  WideString result = words[surname] + u", ";
  bool first = true;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i == surname) continue;
    if (!first) result += u' ';
    result += words[i];
    first = false;
  }
  return result;
}

std::string NewEpubGuid() {
  uint8_t bytes[16] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // Sets the version and variant bits: byte 6 gets the high digit 4 (B7 becomes 47) and byte 8 a
  // high digit from 8 to B (E5 becomes A5).
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

WideString EpubTitlePageWord(int32_t primaryLanguage) {
  // The ids are the ones kEpubLanguageCodes uses, such as 7 for "de" and 29 for "sv".
  switch (primaryLanguage) {
    case 7: return u"Titelblatt";
    case 10: return u"T\u00EDtulo p\u00E1gina";
    case 12: return u"Page titre";
    case 16: return u"Titolo pagina";
    case 19: return u"Titelblad";
    case 20: return u"Tittelblad";
    case 22: return u"P\u00E1gina de t\u00EDtulo";
    case 29: return u"Titel siden";
    default: return u"Title page";
  }
}
