#include "core/TextLines.h"

namespace {

AnsiString ReplaceEvery(const AnsiString& text, const AnsiString& from, const AnsiString& to) {
  AnsiString out;
  size_t start = 0;
  for (size_t i = text.find(from); i != AnsiString::npos; i = text.find(from, start)) {
    out.append(text, start, i - start);
    out += to;
    start = i + from.size();
  }
  out.append(text, start, AnsiString::npos);
  return out;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

AnsiString BarsToLineBreaks(const AnsiString& text) { return ReplaceEvery(text, "||", "\r\n"); }
AnsiString LineBreaksToBars(const AnsiString& text) { return ReplaceEvery(text, "\r\n", "||"); }

std::vector<AnsiString> SplitLines(const AnsiString& text) {
  std::vector<AnsiString> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

AnsiString WideStrToHex(const WideString& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  AnsiString out;
  for (const char16_t ch : text) {
    const unsigned low = ch & 0xFF, high = ch >> 8;
    out += kDigits[low >> 4];
    out += kDigits[low & 15];
    out += kDigits[high >> 4];
    out += kDigits[high & 15];
  }
  return out;
}

WideString HexToWideStr(const AnsiString& hex) {
  WideString out;
  for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
    const int a = Hex(hex[i]), b = Hex(hex[i + 1]), c = Hex(hex[i + 2]), d = Hex(hex[i + 3]);
    if (a < 0 || b < 0 || c < 0 || d < 0) break;
    out += static_cast<char16_t>((a * 16 + b) | ((c * 16 + d) << 8));
  }
  return out;
}
