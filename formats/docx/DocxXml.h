#pragma once
// Small readers of element attributes shared by the parts of the DOCX reader.
#include <string>
#include <string_view>

#include "core/CodePages.h"
#include "core/Types.h"
#include "formats/docx/DocxVocabulary.h"
#include "formats/xml/Xml.h"

namespace docx {

// The value of the attribute "w:"+name, nullptr when absent. The reader asks for attributes by
// the hundred thousand, so this neither builds the prefixed name nor copies the value.
inline const WideString* FindWAttr(const TXML& element, std::string_view name) {
  const int count = element.AttrCount();
  for (int i = 0; i < count; ++i) {
    const std::string& full = element.AttrName(i);
    if (full.size() == name.size() + 2 && full[0] == 'w' && full[1] == ':' && full.compare(2, name.size(), name) == 0)
      return &element.AttrValue(i);
  }
  return nullptr;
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

// "w:"+name narrowed to 8-bit: true and value set, or false and value emptied.
inline bool GetWAttr(const TXML& element, std::string_view name, AnsiString& value) {
  const WideString* found = FindWAttr(element, name);
  if (found == nullptr) {
    value.clear();
    return false;
  }
  Narrow(*found, value);
  return true;
}

// The "w:" attribute name as 8-bit text; empty when absent.
inline AnsiString WAttr(const TXML& element, std::string_view name) {
  AnsiString value;
  GetWAttr(element, name, value);
  return value;
}

inline bool HasWAttr(const TXML& element, std::string_view name) { return FindWAttr(element, name) != nullptr; }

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
  WideString value;
  if (!element.GetAttr(name, value)) return {};
  AnsiString text;
  Narrow(value, text);
  return text;
}

inline AnsiString AnsiText(const WideString& text) {
  AnsiString result;
  Narrow(text, result);
  return result;
}

}  // namespace docx
