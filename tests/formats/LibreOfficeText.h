#pragma once
// Our main text against LibreOffice's text conversion of the same file (soffice --headless
// --convert-to txt), white space normalised.
//
// LibreOffice writes each list paragraph's label ("1.", "a)", "iv.", "2.1", a bullet) at the start
// of its line; our main text holds no labels, because the model makes them when it lays a list
// out. So a label LibreOffice wrote at the start of a line, where our text goes on with something
// else, is passed over; every other word must be the same, in the same order.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/rtf/RtfReaderSupport.h"

namespace libreofficetext {

inline bool IsLabelPart(std::string_view part) {
  if (part.empty()) return false;
  bool digits = true, lowerRoman = true, upperRoman = true;
  for (const char c : part) {
    digits = digits && c >= '0' && c <= '9';
    lowerRoman = lowerRoman && std::string_view("ivxlcdm").find(c) != std::string_view::npos;
    upperRoman = upperRoman && std::string_view("IVXLCDM").find(c) != std::string_view::npos;
  }
  const bool letter = part.size() == 1 && ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z'));
  return digits || lowerRoman || upperRoman || letter;
}

// A list label as LibreOffice writes it: one symbol (a bullet), "o" (the bullet of Word's
// Courier New lists), numbers, Roman numerals or letters joined by periods ("2", "2.1", "3.2.a"),
// or each closed by ".", ")", "]" or ":" ("1.", "a)", "(iv)", "1.2.", "[3]").
inline bool IsListLabel(std::string_view token) {
  if (token.empty()) return false;
  if (token == "o") return true;
  // One character: any that is no ASCII letter or digit.
  const auto first = static_cast<uint8_t>(token[0]);
  const size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  if (token.size() == length) {
    const char c = token[0];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return true;
  }
  // Numbers, Roman numerals or letters joined by periods ("2.1", "3.2.a"), or a number alone.
  bool joined = true;
  size_t start = 0;
  for (size_t i = 0; i <= token.size() && joined; ++i) {
    if (i < token.size() && token[i] != '.') continue;
    joined = IsLabelPart(token.substr(start, i - start));
    start = i + 1;
  }
  if (joined && (token.find('.') != std::string_view::npos ||
                 token.find_first_not_of("0123456789") == std::string_view::npos))
    return true;
  // Closed parts.
  std::string_view rest = token;
  if (rest.front() == '(' || rest.front() == '[') rest.remove_prefix(1);
  if (rest.empty() || std::string_view(".)]:").find(rest.back()) == std::string_view::npos) return false;
  start = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (std::string_view(".)]:").find(rest[i]) == std::string_view::npos) continue;
    if (!IsLabelPart(rest.substr(start, i - start))) return false;
    start = i + 1;
  }
  return true;
}

struct TToken {
  std::string Text;
  bool Label = false;  // may be passed over
};

// LibreOffice's words in order; the first word of a line is a label that may be passed over when
// it looks like one and the line is indented or goes on after it.
inline std::vector<TToken> LibreOfficeTokens(const std::string& text) {
  std::vector<TToken> tokens;
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    const std::string words = rtftest::NormalizeWhiteSpace(text.substr(lineStart, lineEnd - lineStart));
    const bool indented = lineEnd > lineStart && (text[lineStart] == ' ' || text[lineStart] == '\t');
    size_t at = 0;
    bool firstWord = true;
    while (at < words.size()) {
      size_t end = words.find(' ', at);
      if (end == std::string::npos) end = words.size();
      TToken token{words.substr(at, end - at), false};
      token.Label = firstWord && IsListLabel(token.Text) && (indented || end < words.size());
      tokens.push_back(std::move(token));
      firstWord = false;
      at = end + 1;
    }
    lineStart = lineEnd + 1;
  }
  return tokens;
}

// True when our text (white space normalised) is LibreOffice's text but for the list labels it
// wrote.
inline bool MatchesBarListLabels(const std::string& ours, const std::string& libreOffice) {
  const std::vector<TToken> theirs = LibreOfficeTokens(libreOffice);
  std::vector<std::string> words;
  for (size_t at = 0; at < ours.size();) {
    size_t end = ours.find(' ', at);
    if (end == std::string::npos) end = ours.size();
    words.push_back(ours.substr(at, end - at));
    at = end + 1;
  }
  size_t i = 0, j = 0;
  while (i < words.size() && j < theirs.size()) {
    if (words[i] == theirs[j].Text) {
      ++i;
      ++j;
    } else if (theirs[j].Label) {
      ++j;
    } else {
      return false;
    }
  }
  while (j < theirs.size() && theirs[j].Label) ++j;
  return i == words.size() && j == theirs.size();
}

}  // namespace libreofficetext

// Files whose main text differs from LibreOffice's for more than list labels, each with the
// reason. The corpus tests check that each still differs; tools/libreoffice_check passes them over.
namespace libreofficetext {

inline constexpr const char* kTrackedDeletions =
    "LibreOffice's text keeps the text of tracked deletions (and text moved away); our reader reads the text as "
    "if every change were accepted";
inline constexpr const char* kTextBoxes =
    "LibreOffice's text export leaves out text boxes and framed paragraphs; our reader reads their paragraphs in "
    "place after the paragraph that anchors them";
inline constexpr const char* kWordyLabels =
    "LibreOffice writes list labels that hold words or stand on a line of their own, which no label rule can tell "
    "from text";
inline constexpr const char* kEndnoteNumbers =
    "the plain text numbers automatic note marks 1, 2, 3 across footnotes and endnotes; LibreOffice numbers "
    "endnotes on their own in lower-case Roman numerals";

inline const std::map<std::string, std::string>& DocxTextExceptions() {
  static const std::map<std::string, std::string> exceptions = {
      {"0_level_headers.docx", kWordyLabels},
      {"58067.docx", kTrackedDeletions},
      {"Bug54849.docx", std::string(kEndnoteNumbers) +
                            "; and LibreOffice drops the line break inside a plain-text content control"},
      {"Numbering.docx", kWordyLabels},
      {"NumberingWOverrides.docx", kWordyLabels},
      {"Tika-792.docx", kWordyLabels},
      {"bib-chernigovka.netdo.ru_download_docs_17459.docx", kTextBoxes},
      {"checkboxes.docx", kTextBoxes},
      {"delins.docx", kTrackedDeletions},
      {"image_with_textbox_caption.docx", kTextBoxes},
      {"pandoc-docx-track_changes_scrubbed_metadata.docx", kTrackedDeletions},
      {"pandoc-golden-track_changes_move.docx", kTrackedDeletions},
      {"stress005.docx", kTextBoxes},
      {"stress010.docx", kTextBoxes},
      {"stress014.docx", kTextBoxes},
      {"stress023.docx", kTrackedDeletions},
      {"testWORD_embedded_pics.docx", std::string(kTrackedDeletions) + "; and " + kEndnoteNumbers},
      {"testWORD_endnote_table.docx", kEndnoteNumbers},
      {"testWORD_features.docx", kTrackedDeletions},
      {"testWORD_override_list_numbering.docx", kWordyLabels},
      {"testWORD_sdtInTextBox.docx", kTextBoxes},
      {"testHoverAndVml.docx", kTextBoxes},
      {"testWORD_text_box.docx", kTextBoxes},
  };
  return exceptions;
}

inline const std::map<std::string, std::string>& OdtTextExceptions() {
  static const std::map<std::string, std::string> exceptions = {
      {"referenceToChapter.odt",
       "LibreOffice works the chapter field out again and finds no chapter; our reader shows the result the file "
       "holds"},
      {"imageIndex.odt", kTextBoxes},
      {"testODFwithOOo3.odt", kTrackedDeletions},
      {"trackedChanges.odt", kTrackedDeletions},
  };
  return exceptions;
}

inline constexpr const char* kFontCharsets =
    "the 8-bit text is in the character set of its font (Cyrillic, Macintosh), which our reader takes from the "
    "font table once it reads one; until then every run is in the default font's Western code page";
inline constexpr const char* kFieldsWorkedOut =
    "LibreOffice works the field out again (today's date, the file name); our reader shows the result the file "
    "holds";

inline const std::map<std::string, std::string>& DocTextExceptions() {
  static const std::map<std::string, std::string> exceptions = {
      {"53446.doc", kTrackedDeletions},
      {"Bug52032_3.doc", kTrackedDeletions},
      {"Bug60942.doc", kFieldsWorkedOut},
      {"TestInvertedClassID.doc", kFontCharsets},
      {"TestSectionDictionary.doc", kFieldsWorkedOut},
      {"TestShiftJIS.doc", kWordyLabels},
      {"endingnote.doc", kEndnoteNumbers},
      {"footnote.doc", kEndnoteNumbers},
      {"poi-test.doc",
       "a dropped capital: Word keeps the letter in a framed paragraph of its own, LibreOffice joins it to the "
       "paragraph it drops into"},
      {"test-fields.doc", kEndnoteNumbers},
      {"testControlCharacters.doc", kWordyLabels},
      {"testWORD_features.doc", kTrackedDeletions},
      {"testWORD_various.doc",
       "LibreOffice's text export leaves out text boxes; our reader places a text box's paragraphs at its anchor"},
      {"testWORD_phonetic.doc",
       "the phonetic guide is an EQ field whose base text stands only in its instruction; LibreOffice shows the "
       "base text, our reader the field's result, which the file leaves empty"},
  };
  return exceptions;
}

}  // namespace libreofficetext
