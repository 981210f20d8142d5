/*
 * Cuts text into lines and lines into tab fields in one pass each, returning copies.
 */
#include "core/TextLines.h"

std::vector<AnsiString> SplitLines(const AnsiString& text) {
  std::vector<AnsiString> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Skips the LF of a CR LF pair, which would otherwise add an empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only a non-empty rest is added: "a\n" gives one line, while "a\n\nb" gives "a", "" and "b".
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<AnsiString> SplitTabFields(const AnsiString& line) {
  std::vector<AnsiString> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == AnsiString::npos ? AnsiString::npos : tab - start));
    if (tab == AnsiString::npos) return fields;
    start = tab + 1;
  }
}
