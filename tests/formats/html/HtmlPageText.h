#pragma once
// The text a document shows on its web page, to compare with what a reader of the page finds:
// main text, then the notes, each story numbering its own note marks; tab leaders and the special
// spaces as blanks.
#include <string>
#include <utility>
#include <vector>

#include "document/Doc.h"
#include "document/Par.h"
#include "files/rtf/RtfReaderSupport.h"

namespace htmltest {

// Runs of four or more dots, hyphens or underscores as one blank (tab leaders on the page, tabs
// in the model; the same rule on both sides), no soft hyphens.
inline std::string WithoutLeaders(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "\xC2\xAD") == 0) {
      i += 2;
      continue;
    }
    const char c = text[i];
    size_t run = 0;
    while ((c == '.' || c == '_' || c == '-') && i + run < text.size() && text[i + run] == c) ++run;
    if (run >= 4) {
      out += ' ';
      i += run;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// The document's text as a page shows it: characters of symbol fonts are pictures there, and the
// special spaces and the no-break hyphen are plain.
inline std::string DocumentText(const TDoc& doc) {
  // Each story numbers its own note marks: the references 1, 2 ... and each note's own number.
  std::string text;
  for (int story : {stMain, stFootnotes, stEndnotes}) {
    std::vector<const TPar*> pars;
    for (int32_t i = doc.StoryStart(story); i <= doc.StoryEnd(story); ++i) pars.push_back(doc.ParAt(i));
    text += rtftest::PlainTextOf(pars) + "\n";
  }
  const std::pair<std::string, std::string> plain[] = {
      {"\xE2\x80\x91", "-"}, {"\xE2\x80\x82", " "}, {"\xE2\x80\x83", " "}, {"\xE2\x80\x85", " "}, {"\xC2\xAD", ""}};
  for (const auto& [from, to] : plain)
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  return rtftest::NormalizeWhiteSpace(WithoutLeaders(text));
}

}  // namespace htmltest
