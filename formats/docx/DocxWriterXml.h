#pragma once
// Small writers of elements shared by the parts of the DOCX writer, on an XML stream writer: each
// writes one whole element as a child of the element open there.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/CodePages.h"
#include "core/Types.h"
#include "formats/xml/XmlStreamWriter.h"

namespace docxw {

// ASCII text as UTF-16 (names, numbers, ids: every value the writer makes itself).
inline WideString Wide(std::string_view ascii) { return WideString(ascii.begin(), ascii.end()); }

// 8-bit text of the user's code page as UTF-16.
inline WideString WideOfAnsi(const AnsiString& text, int codePage = 0) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      WideString wide;
      AnsiToWideCP(text, codePage, wide);
      return wide;
    }
  return Wide(text);
}

inline std::string Num(int64_t value) { return std::to_string(value); }

// A byte as two upper-case hex digits ("CC").
inline std::string HexByte(int32_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// An empty "w:" element.
inline void WEmpty(TXmlStreamWriter& out, std::string_view name) {
  out.WStart(name);
  out.End();
}
// A "w:" element with "w:val".
inline void WVal(TXmlStreamWriter& out, std::string_view name, std::string_view value) {
  out.WStart(name);
  out.WAttr("val", value);
  out.End();
}
inline void WVal(TXmlStreamWriter& out, std::string_view name, int64_t value) {
  out.WStart(name);
  out.WAttr("val", value);
  out.End();
}
// An on/off element: no "val" when on, "val" "0" when off.
inline void WOnOff(TXmlStreamWriter& out, std::string_view name, int32_t value) {
  out.WStart(name);
  if (value == 0) out.WAttr("val", "0");
  out.End();
}

// A private value: written as the comment "<!-- name=value -->".
inline void Private(TXmlStreamWriter& out, std::string_view name, std::string_view value) { out.Comment(name, value); }

// A number in its shortest general form with "." whatever the locale.
inline std::string ShortNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  return std::string(buffer, result.ptr);
}

}  // namespace docxw
