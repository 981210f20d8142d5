/*
 * Turns colours, text, numbers and paths into the small strings that HTML and CSS are built of.
 * The functions keep no state and depend on two constant tables, the named colours and the
 * reserved characters. Text for element content goes through EscapeHtmlText as UTF-16, while
 * attribute values go through HtmlAttrText as UTF-8, which HtmlAttrTextAnsi reaches after
 * converting code page bytes. IsSafeHtmlLink judges a link target by its scheme alone and changes
 * nothing.
 */
#include "formats/html/HtmlText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "core/MeasureUnits.h"
#include "platform/Utf8.h"

std::string HtmlColorText(int32_t color) {
  const int32_t rgb = color & 0xFFFFFF;
  // Bits above the low 24 rule out a name, so such a value falls through to the hex form made from
  // its low 24 bits.
  for (const THTML_Color& named : kHtmlColors)
    if (named.Color == rgb && (color & ~0xFFFFFF) == 0) return named.Name;
  char text[8];
  // Red sits in the lowest byte, so the bytes are written in reverse: 0x3366CC becomes "#cc6633".
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return text;
}

namespace {

const char* ReservedEntity(char16_t code) {
  const auto* end = std::end(kHtmlReservedChars);
  // The binary search holds only while kHtmlReservedChars stays sorted by code; an entry added out
  // of order could be missed.
  const auto* it = std::lower_bound(std::begin(kHtmlReservedChars), end, code,
                                    [](const THTML_ReservedChar& entry, char16_t c) { return entry.Code < c; });
  return it != end && it->Code == code ? it->Entity : nullptr;
}

}  // namespace

std::string EscapeHtmlText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    // Of a run of spaces the last stays plain, so the line can still break there: three spaces
    // give two no-break spaces and one space.
    if (unit == u' ' && i + 1 < text.size() && text[i + 1] == u' ') unit = 0xA0;
    if (const char* entity = ReservedEntity(unit)) {
      out += entity;
      continue;
    }
    char32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For the pair D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      code = 0xFFFD;
    } else if (unit < 0x20 && unit != u'\t') {
      code = 0xFFFD;  // no control character has a place in a page
    }
    AppendUtf8(out, code);
  }
  return out;
}

std::string HtmlAttrText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // The cast keeps UTF-8 bytes from 0x80 up from counting as negative, and so as control
        // characters, where char is signed.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string HtmlAttrTextAnsi(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, UserAnsiCodePage, wide);
  AnsiString utf8;
  WideToUtf8(wide, utf8);
  return HtmlAttrText(utf8);
}

std::string CssNumber(double value, int significant) {
  if (!std::isfinite(value)) return "0";
  // Fixed notation with as many decimals as the significant digits leave after the integer part.
  const double magnitude = std::fabs(value);
  int integerDigits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  // With 5 significant digits 1234.5678 has 4 integer digits and keeps 1 decimal: "1234.6". A
  // longer integer part is still written whole.
  int decimals = std::max(0, significant - integerDigits);
  if (magnitude > 0 && magnitude < 1) {
    // Leading zeros after the point do not count as significant.
    decimals = significant - static_cast<int>(std::floor(std::log10(magnitude))) - 1;
    decimals = std::min(decimals, 15);
  }
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string out(text, result.ptr);
  if (out.find('.') != std::string::npos) {
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
  }
  // A tiny negative value rounds to zeros with a sign, which trimming leaves as "-0".
  if (out == "-0") out = "0";
  return out;
}

std::string TwipsToCssPt(int32_t twips) { return CssNumber(TwipsToPt100(twips) * 0.01) + "pt"; }

std::string HtmlUrlPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == ' ')
      out += "%20";
    else if (c == '\\')
      out += '/';
    else
      out += c;
  }
  return out;
}

bool IsSafeHtmlLink(std::string_view target) {
  // Browsers drop blanks and control characters around and inside a scheme: so does the check.
  std::string compact;
  for (char c : target)
    if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F) compact += c;
  if (compact.empty()) return false;
  if (compact[0] == '#') return true;
  const size_t colon = compact.find(':');
  if (colon == std::string::npos) return true;  // a relative path
  const std::string_view head(compact.data(), colon);
  const bool schemeChars = std::all_of(head.begin(), head.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
  if (!schemeChars) return true;  // "/", "?" or "#" before the colon: a path, not a scheme
  if (head.size() == 1) return true;  // a drive letter
  std::string scheme(head);
  // Setting bit 0x20 lowers the letters and leaves digits, "+", "-" and "." as they are, since
  // they already have it. A target that starts with a colon has an empty scheme and is refused.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) { return static_cast<char>(c | 0x20); });
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "ftp" || scheme == "file";
}
