/*
 * Turns a namespace URI into the fixed prefix the tree builder puts in front of element and
 * attribute names. A constant table sorted by URI is checked for order at compile time and then
 * searched by halving, so a lookup allocates nothing and changes no state. Several URIs may share
 * one prefix: both wordprocessingml main URIs give "w", so code that compares names needs only one
 * spelling.
 */
#include "formats/xml/XmlNamespaces.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using TNamespace = std::pair<std::string_view, const char*>;

// Sorted by URI.
constexpr std::array kNamespaces = std::to_array<TNamespace>({
    {"http://purl.oclc.org/ooxml/drawingml/main", "a"},
    {"http://purl.oclc.org/ooxml/drawingml/picture", "pic"},
    {"http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing", "wp"},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", "r"},
    {"http://purl.oclc.org/ooxml/wordprocessingml/main", "w"},
    {"http://purl.org/dc/dcmitype/", "dcmitype"},
    {"http://purl.org/dc/elements/1.1/", "dc"},
    {"http://purl.org/dc/terms/", "dcterms"},
    {"http://schemas.microsoft.com/office/word/2010/wordml", "w14"},
    {"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing", "wp14"},
    {"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup", "wpg"},
    {"http://schemas.microsoft.com/office/word/2010/wordprocessingShape", "wps"},
    {"http://schemas.microsoft.com/office/word/2012/wordml", "w15"},
    {"http://schemas.openxmlformats.org/drawingml/2006/main", "a"},
    {"http://schemas.openxmlformats.org/drawingml/2006/picture", "pic"},
    {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "wp"},
    {"http://schemas.openxmlformats.org/markup-compatibility/2006", "mc"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties", "op"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes", "vt"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties", "ep"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/math", "m"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", "r"},
    {"http://schemas.openxmlformats.org/package/2006/content-types", ""},
    {"http://schemas.openxmlformats.org/package/2006/metadata/core-properties", "cp"},
    {"http://schemas.openxmlformats.org/package/2006/relationships", ""},
    {"http://schemas.openxmlformats.org/wordprocessingml/2006/main", "w"},
    {"http://www.w3.org/1999/xlink", "xlink"},
    {"http://www.w3.org/2001/XMLSchema-instance", "xsi"},
    {"http://www.w3.org/XML/1998/namespace", "xml"},
    {"urn:oasis:names:tc:opendocument:xmlns:config:1.0", "config"},
    {"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0", "number"},
    {"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0", "draw"},
    {"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0", "manifest"},
    {"urn:oasis:names:tc:opendocument:xmlns:meta:1.0", "meta"},
    {"urn:oasis:names:tc:opendocument:xmlns:office:1.0", "office"},
    {"urn:oasis:names:tc:opendocument:xmlns:style:1.0", "style"},
    {"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0", "svg"},
    {"urn:oasis:names:tc:opendocument:xmlns:table:1.0", "table"},
    {"urn:oasis:names:tc:opendocument:xmlns:text:1.0", "text"},
    {"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0", "fo"},
    {"urn:schemas-microsoft-com:office:office", "o"},
    {"urn:schemas-microsoft-com:office:word", "w10"},
    {"urn:schemas-microsoft-com:vml", "v"},
});

static_assert(std::is_sorted(kNamespaces.begin(), kNamespaces.end(),
                             [](const TNamespace& a, const TNamespace& b) { return a.first < b.first; }));

}  // namespace

// The match is exact, including case and any trailing slash. MapName keeps the file's own prefix
// on nullptr.
const char* KnownNamespacePrefix(std::string_view uri) {
  const auto found = std::lower_bound(kNamespaces.begin(), kNamespaces.end(), uri,
                                      [](const TNamespace& entry, std::string_view key) { return entry.first < key; });
  if (found == kNamespaces.end() || found->first != uri) return nullptr;
  // Points to a string literal, so it stays valid for the whole run. An empty result still counts
  // as known: MapName then writes the local name without a colon.
  return found->second;
}
