#pragma once
// Small builders of elements shared by the parts of the DOCX writer. Every element gets all its
// attributes before any other element is made: the run keeps one attribute list for all of
// them, and an element's attributes must stand together in it.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/CodePages.h"
#include "core/Types.h"
#include "formats/xml/Xml.h"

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

// An attribute whose name is given whole ("w:val", "r:id", "Id").
inline void Attr(TXML& element, std::string_view name, std::string_view value) {
  element.AddAttrLatin1(name, value);
}
inline void Attr(TXML& element, std::string_view name, int64_t value) { Attr(element, name, Num(value)); }

// "w:"+name.
inline void WAttr(TXML& element, std::string_view name, std::string_view value) {
  char full[64];
  if (name.size() + 2 > sizeof full) {
    element.AddAttrLatin1("w:" + std::string(name), value);
    return;
  }
  full[0] = 'w';
  full[1] = ':';
  std::copy(name.begin(), name.end(), full + 2);
  element.AddAttrLatin1(std::string_view(full, name.size() + 2), value);
}
inline void WAttr(TXML& element, std::string_view name, int64_t value) { WAttr(element, name, Num(value)); }

// A "w:" child, with "w:val" when one is given.
inline TXML& WChild(TXML& parent, std::string_view name) { return parent.AddWChild(name); }
inline TXML& WVal(TXML& parent, std::string_view name, std::string_view value) {
  TXML& element = parent.AddWChild(name);
  element.AddAttrLatin1("w:val", value);
  return element;
}
inline TXML& WVal(TXML& parent, std::string_view name, int64_t value) { return WVal(parent, name, Num(value)); }
// An on/off element: no "val" when on, "val" "0" when off.
inline TXML& WOnOff(TXML& parent, std::string_view name, int32_t value) {
  TXML& element = parent.AddWChild(name);
  if (value == 0) element.AddAttrLatin1("w:val", "0");
  return element;
}

// A private value: written as the comment "<!-- name=value -->".
inline TXML& Private(TXML& parent, std::string_view name, std::string_view value) {
  TXML& element = parent.AddChild(name);
  element.IsComment = true;
  element.Text = Wide(value);
  return element;
}

// A number in its shortest general form with "." whatever the locale.
inline std::string ShortNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  return std::string(buffer, result.ptr);
}

}  // namespace docxw
