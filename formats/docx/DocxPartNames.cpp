#include "formats/docx/DocxPartNames.h"

#include <vector>

#include "core/HexDigits.h"

namespace {

// Joins folder and name and resolves the segments; false when a ".." climbs above the root or
// the text holds a byte no part name may hold.
bool Normalise(std::string_view folder, std::string_view name, std::string& entry) {
  for (const std::string_view text : {folder, name})
    for (const char c : text)
      if (c == '\\' || c == '\0' || c == ':') return false;
  std::vector<std::string_view> segments;
  for (const std::string_view text : {folder, name}) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('/', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view segment = text.substr(start, end - start);
      if (segment == "..") {
        if (segments.empty()) return false;
        segments.pop_back();
      } else if (!segment.empty() && segment != ".") {
        segments.push_back(segment);
      }
      start = end + 1;
    }
  }
  if (segments.empty()) return false;
  entry.clear();
  for (const std::string_view segment : segments) {
    if (!entry.empty()) entry += '/';
    entry += segment;
  }
  return true;
}

}  // namespace

std::string_view DocxEntryFolder(std::string_view entry) {
  const size_t slash = entry.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : entry.substr(0, slash + 1);
}

bool DocxResolvePartName(std::string_view partName, std::string& entry) {
  return Normalise({}, DocxPercentDecode(partName), entry);
}

bool DocxResolveTarget(std::string_view sourceEntry, std::string_view target, std::string& entry) {
  // A fragment names a place inside the part, not another part.
  const size_t hash = target.find('#');
  if (hash != std::string_view::npos) target = target.substr(0, hash);
  // Escapes are decoded first, so an escaped "..", backslash or NUL is refused like a plain one.
  const std::string decoded = DocxPercentDecode(target);
  if (decoded.empty()) return false;
  if (decoded.front() == '/') return Normalise({}, decoded, entry);
  return Normalise(DocxEntryFolder(sourceEntry), decoded, entry);
}

std::string DocxRelationshipsEntry(std::string_view entry) {
  const std::string_view folder = DocxEntryFolder(entry);
  std::string result(folder);
  result += "_rels/";
  result += entry.substr(folder.size());
  result += ".rels";
  return result;
}

std::string DocxPercentDecode(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexDigitOf(text[i + 1]);
      const int low = HexDigitOf(text[i + 2]);
      if (high >= 0 && low >= 0) {
        result += static_cast<char>(high << 4 | low);
        i += 2;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}
