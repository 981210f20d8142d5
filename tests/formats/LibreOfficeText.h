#pragma once
// Our main text against LibreOffice's text conversion of the same file (soffice --headless
// --convert-to txt), white space normalised.
//
// LibreOffice writes each list paragraph's label ("1.", "a)", "iv.", "2.1", a bullet) at the start
// of its line; our main text holds no labels, because the model makes them when it lays a list
// out. So a label LibreOffice wrote at the start of a line, where our text goes on with something
// else, is passed over; every other word must be the same, in the same order.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/rtf/RtfReaderSupport.h"
#include "formats/ZipArchive.h"
#include "platform/FakeFileService.h"
#include "support/ZipBuilder.h"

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

// Our text (white space normalised) as words.
inline std::vector<std::string> OurWords(const std::string& ours) {
  std::vector<std::string> words;
  for (size_t at = 0; at < ours.size();) {
    size_t end = ours.find(' ', at);
    if (end == std::string::npos) end = ours.size();
    words.push_back(ours.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Walks our words against LibreOffice's tokens, passing over labels; where the walk stopped.
struct TWalk {
  size_t Ours = 0;
  size_t Theirs = 0;
  bool Matches = false;
};

inline TWalk WalkBarListLabels(const std::vector<std::string>& words, const std::vector<TToken>& theirs) {
  TWalk walk;
  size_t& i = walk.Ours;
  size_t& j = walk.Theirs;
  while (i < words.size() && j < theirs.size()) {
    if (words[i] == theirs[j].Text) {
      ++i;
      ++j;
    } else if (theirs[j].Label) {
      ++j;
    } else {
      return walk;
    }
  }
  while (j < theirs.size() && theirs[j].Label) ++j;
  walk.Matches = i == words.size() && j == theirs.size();
  return walk;
}

// True when our text (white space normalised) is LibreOffice's text but for the list labels it
// wrote.
inline bool MatchesBarListLabels(const std::string& ours, const std::string& libreOffice) {
  return WalkBarListLabels(OurWords(ours), LibreOfficeTokens(libreOffice)).Matches;
}

// For a failure message: the words of both texts around the first place where they part.
inline std::string FirstDifference(const std::string& ours, const std::string& libreOffice) {
  const std::vector<std::string> words = OurWords(ours);
  const std::vector<TToken> theirs = LibreOfficeTokens(libreOffice);
  const TWalk walk = WalkBarListLabels(words, theirs);
  if (walk.Matches) return "the texts match";
  const auto around = [](size_t at, size_t count, const auto& textOf) {
    std::string text;
    for (size_t k = at >= 12 ? at - 12 : 0; k < std::min(count, at + 12); ++k)
      text += std::string(k == at ? " >>" : " ") + textOf(k);
    return text;
  };
  return "ours (word " + std::to_string(walk.Ours) + " of " + std::to_string(words.size()) + "):" +
         around(walk.Ours, words.size(), [&](size_t k) { return words[k]; }) + "\nLibreOffice (word " +
         std::to_string(walk.Theirs) + " of " + std::to_string(theirs.size()) + "):" +
         around(walk.Theirs, theirs.size(), [&](size_t k) { return theirs[k].Text; });
}

// Where the start tag of the element at from ends (at its ">"), or npos when the name there only
// begins with the element's name.
inline size_t StartTagEnd(const std::string& xml, size_t from, const std::string& element) {
  const size_t after = from + 1 + element.size();
  const char next = after < xml.size() ? xml[after] : '\0';
  if (next != '>' && next != '/' && next != ' ' && next != '\t' && next != '\r' && next != '\n') return std::string::npos;
  return xml.find('>', from);
}

// The next start tag of the element from at on, npos when there is none.
inline size_t NextStartTag(const std::string& xml, size_t at, const std::string& element) {
  for (size_t start = xml.find("<" + element, at); start != std::string::npos; start = xml.find("<" + element, start + 1))
    if (StartTagEnd(xml, start, element) != std::string::npos) return start;
  return std::string::npos;
}

// Just past the end of the element whose start tag begins at start (elements of its name may
// nest in it), npos when it does not close.
inline size_t ElementEnd(const std::string& xml, size_t start, const std::string& element) {
  const std::string close = "</" + element + ">";
  size_t at = StartTagEnd(xml, start, element);
  if (at == std::string::npos) return at;
  if (xml[at - 1] == '/') return at + 1;
  ++at;
  for (int depth = 1; depth > 0;) {
    const size_t nextOpen = NextStartTag(xml, at, element), nextClose = xml.find(close, at);
    if (nextClose == std::string::npos) return nextClose;
    if (nextOpen < nextClose) {
      const size_t end = xml.find('>', nextOpen);
      if (xml[end - 1] != '/') ++depth;
      at = end + 1;
    } else {
      --depth;
      at = nextClose + close.size();
    }
  }
  return at;
}

// Every element of that name kept, its content dropped. False when one does not close.
inline bool EmptyElements(std::string& xml, const std::string& element) {
  for (size_t start = NextStartTag(xml, 0, element); start != std::string::npos;
       start = NextStartTag(xml, start + 1, element)) {
    const size_t end = ElementEnd(xml, start, element);
    if (end == std::string::npos) return false;
    xml.replace(start, end - start, "<" + element + "/>");
  }
  return true;
}

// Every paragraph ("w:p") whose own properties place it in a frame ("w:framePr") dropped. False
// when a paragraph does not close.
inline bool DropFramedParagraphs(std::string& xml) {
  for (size_t start = NextStartTag(xml, 0, "w:p"); start != std::string::npos;) {
    const size_t end = ElementEnd(xml, start, "w:p");
    if (end == std::string::npos) return false;
    const size_t content = StartTagEnd(xml, start, "w:p") + 1;
    const size_t properties = xml.compare(content, 7, "<w:pPr>") == 0 ? xml.find("</w:pPr>", content) : std::string::npos;
    if (properties != std::string::npos && properties < end && xml.find("<w:framePr", content) < properties) {
      xml.erase(start, end - start);
      start = NextStartTag(xml, start, "w:p");
    } else {
      start = NextStartTag(xml, start + 1, "w:p");
    }
  }
  return true;
}

// The package with the entry changed by edit; empty when the bytes are no sound ZIP package or
// the edit fails. With EmptyElements and DropFramedParagraphs: how LibreOffice's text export sees
// a document whose text boxes and frames it leaves out.
inline std::string WithEntryEdited(const std::string& bytes, const std::string& entry,
                                   const std::function<bool(std::string&)>& edit) {
  TFakeFileService service;
  service.AddFile("/package", bytes);
  TFileOpenResult opened = service.OpenReadOnly("/package");
  if (!opened.File) return {};
  TZipArchive zip(*opened.File);
  if (!zip.Open()) return {};
  testsupport::TZipBuilder out;
  for (int i = 0; i < zip.EntryCount(); ++i) {
    std::string data;
    if (!zip.Extract(i, data, 1ull << 30)) return {};
    if (zip.Entry(i).Name == entry && !edit(data)) return {};
    out.Add(zip.Entry(i).Name, data);
  }
  return out.Build();
}

// A DOCX or OpenDocument package as LibreOffice's text export sees it: its text boxes emptied and,
// in a DOCX main part, its framed paragraphs dropped. Empty when the package cannot be edited.
inline std::string DocxWithoutTextBoxes(const std::string& bytes) {
  return WithEntryEdited(bytes, "word/document.xml",
                         [](std::string& xml) { return EmptyElements(xml, "w:txbxContent") && DropFramedParagraphs(xml); });
}
inline std::string OdtWithoutTextBoxes(const std::string& bytes) {
  return WithEntryEdited(bytes, "content.xml", [](std::string& xml) { return EmptyElements(xml, "draw:text-box"); });
}

}  // namespace libreofficetext

// Files whose main text differs from LibreOffice's for more than list labels, each with the
// reason. The corpus tests check that each still differs, and for a file listed for its text boxes
// alone that the rest of it, its text boxes emptied, is LibreOffice's text; tools/libreoffice_check
// passes them over.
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

inline const std::map<std::string, std::string>& DocxTextExceptions() {
  static const std::map<std::string, std::string> exceptions = {
      {"0_level_headers.docx", kWordyLabels},
      {"58067.docx", kTrackedDeletions},
      {"Bug54849.docx", "LibreOffice drops the line break inside a plain-text content control"},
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
      {"testWORD_embedded_pics.docx", kTrackedDeletions},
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

inline constexpr const char* kFieldsWorkedOut =
    "LibreOffice works the field out again (today's date, the file name); our reader shows the result the file "
    "holds";

inline const std::map<std::string, std::string>& DocTextExceptions() {
  static const std::map<std::string, std::string> exceptions = {
      {"53446.doc", kTrackedDeletions},
      {"Bug52032_3.doc", kTrackedDeletions},
      {"Bug60942.doc", kFieldsWorkedOut},
      {"TestSectionDictionary.doc", kFieldsWorkedOut},
      {"TestShiftJIS.doc", kWordyLabels},
      {"poi-test.doc",
       "a dropped capital: Word keeps the letter in a framed paragraph of its own, LibreOffice joins it to the "
       "paragraph it drops into"},
      {"test-fields.doc",
       "LibreOffice's text export leaves out text boxes; our reader places a text box's paragraphs at its anchor"},
      {"testControlCharacters.doc", kWordyLabels},
      {"testWORD_features.doc", kTrackedDeletions},
      {"testWORD_various.doc",
       "LibreOffice's text export leaves out text boxes; our reader places a text box's paragraphs at its anchor"},
  };
  return exceptions;
}

}  // namespace libreofficetext
