#pragma once
// Small readers of element attributes shared by the parts of the DOCX reader.
#include <string>
#include <string_view>

#include "core/CodePages.h"
#include "core/Types.h"
#include "formats/docx/DocxVocabulary.h"
#include "formats/xml/Xml.h"

namespace docx {

// The "w:" attribute name as 8-bit text; empty when absent.
inline AnsiString WAttr(const TXML& element, std::string_view name) {
  std::string value;
  element.GetWAttr(name, value);
  return value;
}

inline bool HasWAttr(const TXML& element, std::string_view name) {
  std::string value;
  return element.GetWAttr(name, value);
}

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
  WideToAnsiCP(value, 0, text);
  return text;
}

inline AnsiString AnsiText(const WideString& text) {
  AnsiString result;
  WideToAnsiCP(text, 0, result);
  return result;
}

}  // namespace docx
