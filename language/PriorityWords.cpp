/*
 * Turns embedded text resources into word lists. The bytes are split into lines, empty lines are
 * dropped, and only then is front coding expanded, since each coded line builds on the one decoded
 * just before it. LoadPriorityWords runs this whole path, while LoadTxtResourceLines returns its
 * lines still coded.
 */
#include "language/PriorityWords.h"

#include <algorithm>
#include <string>

#include "core/Resources.h"

// The views point into the text, which must outlive them. Inner empty lines are kept, but a final
// line break adds none: a LF LF b LF gives "a", "" and "b".
std::vector<std::string_view> SplitTxtLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<AnsiString> SplitTxtLines(std::string_view text) {
  const std::vector<std::string_view> views = SplitTxtLineViews(text);
  return std::vector<AnsiString>(views.begin(), views.end());
}

void DecodeFrontCodedLines(std::vector<AnsiString>& lines) {
  for (size_t i = 1; i < lines.size(); ++i) {
    AnsiString& line = lines[i];
    if (line.empty()) continue;
    const uint8_t code = static_cast<uint8_t>(line[0]);
    if (code < 0x0E || code > 0x1F) continue;
    // Byte 0x12 is 18, so 5 characters are shared: after "tabletop", 0x12 and "s" give "tables".
    // Going forward matters, as the previous line must already be decoded.
    const size_t shared = std::min<size_t>(code - 13, lines[i - 1].size());
    line = lines[i - 1].substr(0, shared) + line.substr(1);
  }
}

namespace {

// The part decoded against the previous line's same part.
AnsiString DecodedPart(const AnsiString& part, const AnsiString& previous) {
  if (part.empty()) return part;
  const uint8_t code = static_cast<uint8_t>(part[0]);
  if (code < 0x0E || code > 0x1F) return part;
  return previous.substr(0, std::min<size_t>(code - 13, previous.size())) + part.substr(1);
}

}  // namespace

void DecodeFrontCodedPairs(std::vector<AnsiString>& lines) {
  AnsiString left, right;
  for (size_t i = 0; i < lines.size(); ++i) {
    AnsiString& line = lines[i];
    const size_t tab = line.find('\t');
    const AnsiString leftPart = line.substr(0, tab);
    const AnsiString newLeft = i == 0 ? leftPart : DecodedPart(leftPart, left);
    if (tab == AnsiString::npos) {
      line = newLeft;
    } else {
      const AnsiString rightPart = line.substr(tab + 1);
      const AnsiString newRight = i == 0 ? rightPart : DecodedPart(rightPart, right);
      line = newLeft + '\t' + newRight;
      // A line without a tab leaves the last right part in place, so the next pair's right part is
      // decoded against that one.
      right = newRight;
    }
    left = newLeft;
  }
}

std::vector<AnsiString> LoadTxtResourceLines(std::string_view name) {
  const auto data = FindResourceData("TXT", name);
  if (!data) return {};
  std::vector<AnsiString> lines =
      SplitTxtLines(std::string_view(reinterpret_cast<const char*>(data->Data), data->Size));
  // Empty lines go before any decoding: one left in would become the previous line and have no
  // characters to share.
  lines.erase(std::remove(lines.begin(), lines.end(), AnsiString()), lines.end());
  return lines;
}

std::vector<AnsiString> LoadPriorityWords(int32_t primaryLanguage) {
  std::vector<AnsiString> lines = LoadTxtResourceLines("PRIORITYWORDS_" + std::to_string(primaryLanguage));
  DecodeFrontCodedLines(lines);
  lines.erase(std::remove(lines.begin(), lines.end(), AnsiString()), lines.end());
  return lines;
}
