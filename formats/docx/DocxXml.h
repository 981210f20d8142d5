#pragma once
// Small readers of element attributes shared by the parts of the DOCX reader.
#include <string>
#include <string_view>

#include "core/CodePages.h"
#include "core/Types.h"
#include "formats/docx/DocxVocabulary.h"
#include "formats/xml/Xml.h"

namespace docx {

// The position of the attribute "w:"+name, -1 when absent. The reader asks for attributes by
// the hundred thousand, so this neither builds the prefixed name nor copies the value.
inline int FindWAttr(const TXML& element, std::string_view name) {
  const int count = element.AttrCount();
  for (int i = 0; i < count; ++i) {
    const std::string_view full = element.AttrName(i);
    if (full.size() == name.size() + 2 && full[0] == 'w' && full[1] == ':' && full.substr(2) == name) return i;
  }
  return -1;
}

// UTF-16 to the user's code page; plain ASCII is copied without a conversion.
inline void Narrow(const WideString& text, AnsiString& out) {
  out.clear();
  for (const char16_t c : text) {
    if (c >= 128) {
      WideToAnsiCP(text, 0, out);
      return;
    }
    out.push_back(static_cast<char>(c));
  }
}

// An attribute's value narrowed to the user's code page; a value of printable ASCII, nearly
// every value, is taken as it is stored.
inline void NarrowAttr(const TXML& element, int index, AnsiString& out) {
  const std::string_view bytes = element.AttrBytes(index);
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      Narrow(element.AttrValue(index), out);
      return;
    }
  }
  out.assign(bytes);
}

// "w:"+name narrowed to 8-bit: true and value set, or false and value emptied.
inline bool GetWAttr(const TXML& element, std::string_view name, AnsiString& value) {
  const int found = FindWAttr(element, name);
  if (found < 0) {
    value.clear();
    return false;
  }
  NarrowAttr(element, found, value);
  return true;
}

// The "w:" attribute name as 8-bit text; empty when absent.
inline AnsiString WAttr(const TXML& element, std::string_view name) {
  AnsiString value;
  GetWAttr(element, name, value);
  return value;
}

inline bool HasWAttr(const TXML& element, std::string_view name) { return FindWAttr(element, name) >= 0; }

// "w:val" as 8-bit text; empty when absent.
inline AnsiString Val(const TXML& element) { return WAttr(element, "val"); }

// A "w:" attribute as a whole-string number; fallback when absent or not a number.
inline int32_t WInt(const TXML& element, std::string_view name, int32_t fallback) {
  return DocxToInt(WAttr(element, name), fallback);
}

// Any attribute as UTF-8 (ids, targets and part names, which name entries).
inline std::string Utf8Attr(const TXML& element, std::string_view name) {
  WideString value;
  if (!element.GetAttr(name, value)) return {};
  AnsiString text;
  WideToUtf8(value, text);
  return text;
}

// Any attribute narrowed to the user's code page.
inline AnsiString AnsiAttr(const TXML& element, std::string_view name) {
  const int found = element.FindAttr(name);
  if (found < 0) return {};
  AnsiString text;
  NarrowAttr(element, found, text);
  return text;
}

inline AnsiString AnsiText(const WideString& text) {
  AnsiString result;
  Narrow(text, result);
  return result;
}

}  // namespace docx
