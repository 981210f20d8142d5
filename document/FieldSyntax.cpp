/*
 * Turns field instructions into values and back, and shapes field results by the switches they
 * carry. SplitFieldInstruction is the base of most parsers: it drops the field word and removes
 * quoting, so they only compare tokens and take the first one without a backslash as the name or
 * target. SYMBOL and the number and case switches are read from the raw text instead. The builders
 * quote their arguments, and the result formatters apply the number or date picture first and the
 * case switch last.
 */
#include "document/FieldSyntax.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "core/DateTimeText.h"
#include "core/LangCase.h"
#include "core/Options.h"
#include "document/AutoList.h"
#include "document/Field.h"
#include "document/StyleList.h"
#include "platform/CodePage.h"
#include "platform/DateFormat.h"
#include "platform/Locale.h"

namespace {

bool StartsWith(const AnsiString& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

AnsiString Quoted(const AnsiString& s) { return "\"" + s + "\""; }

}  // namespace

std::vector<AnsiString> SplitFieldInstruction(const AnsiString& instruction) {
  AnsiString s = instruction;
  // Read backwards, a closing quote opens a quoted part; a quote after a backslash is text.
  bool inQuotes = false;
  // Walking backwards lets a separator be inserted after position i without moving the characters
  // still to be visited. Separators are line feeds, so blanks inside quotes survive. For example,
  // HYPERLINK "a b"\l "c" splits into HYPERLINK, "a b", \l and "c", although no blank follows the
  // first closing quote.
  for (size_t i = s.size(); i-- > 0;) {
    const char c = s[i];
    if (c == '"' && !(i > 0 && s[i - 1] == '\\')) {
      if (!inQuotes && (i + 1 >= s.size() || s[i + 1] != '\n')) s.insert(i + 1, 1, '\n');
      inQuotes = !inQuotes;
    } else if (c == ' ' && !inQuotes) {
      s[i] = '\n';
    }
  }
  // Moving on after each erase keeps the remaining backslash from pairing with the next one, so
  // four backslashes become two.
  for (size_t at = 0; (at = s.find("\\\\", at)) != AnsiString::npos; ++at) s.erase(at, 1);

  std::vector<AnsiString> tokens;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('\n', start);
    if (end == AnsiString::npos) end = s.size();
    tokens.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  // Going from the last token down keeps the indexes still to come valid when an empty token is
  // erased. Double blanks and "" leave such tokens; with them gone, callers can test t[0] as a
  // real character.
  for (size_t k = tokens.size(); k-- > 0;) {
    AnsiString& t = tokens[k];
    if (!t.empty() && t.front() == '"') t.erase(0, 1);
    if (!t.empty() && t.back() == '"') t.pop_back();
    for (size_t at = 0; (at = t.find("\\\"", at)) != AnsiString::npos; ++at) t.erase(at, 1);
    if (t.empty()) tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k));
  }
  // This must follow the removal of empty tokens: with a leading blank, the first token would
  // otherwise be the empty one and the field word would stay as an argument.
  if (!tokens.empty()) tokens.erase(tokens.begin());
  return tokens;
}

AnsiString EscapeFieldText(const AnsiString& text) {
  AnsiString out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

void ParseHyperlinkInstruction(const AnsiString& instruction, AnsiString& target, AnsiString& bookmark,
                               AnsiString& tooltip) {
  target.clear();
  bookmark.clear();
  tooltip.clear();
  const std::vector<AnsiString> tokens = SplitFieldInstruction(instruction);
  bool haveTarget = false;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const AnsiString& t = tokens[k];
    if (t == "\\l" || t == "\\o") {
      // Stepping k over the argument keeps it from being taken as the target when the switch
      // stands first. A switch at the very end leaves its value empty.
      if (k + 1 < tokens.size()) (t == "\\l" ? bookmark : tooltip) = tokens[++k];
    } else if (!haveTarget && t[0] != '\\') {
      target = t;
      haveTarget = true;
    }
  }
}

AnsiString BuildHyperlinkInstruction(const AnsiString& target, const AnsiString& bookmark,
                                     const AnsiString& tooltip) {
  AnsiString link = target;
  if (link.find('@') != AnsiString::npos && link.find("//") == AnsiString::npos &&
      link.find("mailto:") == AnsiString::npos)
    link = "mailto:" + link;
  link = EscapeFieldText(link);
  AnsiString text = "HYPERLINK ";
  if (!bookmark.empty()) {
    // With a bookmark, an empty target is left out, giving HYPERLINK \l "x". Without one it is
    // written as "", which the tokenizer drops, so it reads back as empty.
    if (!link.empty()) text += Quoted(link) + " ";
    text += "\\l " + Quoted(EscapeFieldText(bookmark));
  } else {
    text += Quoted(link);
  }
  if (!tooltip.empty()) text += " \\o " + Quoted(EscapeFieldText(tooltip));
  return text;
}

void ParseTocInstruction(const AnsiString& instruction, TTocOptions& options) {
  options = TTocOptions{};
  const std::vector<AnsiString> tokens = SplitFieldInstruction(instruction);
  for (size_t k = 0; k < tokens.size(); ++k) {
    const AnsiString& t = tokens[k];
    if (t == "\\e") {
      // Set even without an argument, so an empty separator differs from none at all.
      options.HasSeparator = 1;
      if (k + 1 < tokens.size()) options.Separator = tokens[++k];
    } else if (t == "\\n") {
      options.ShowPageNumbers = 0;
    } else if (t == "\\o") {
      // Only a range starting at 1 is accepted, and its last character is the level: "1-4" gives
      // 4. With "2-4" the default of 3 stays.
      if (k + 1 < tokens.size() && tokens[k + 1][0] == '1')
        options.OutlineLevels = std::clamp(tokens[++k].back() - '0', 1, 9);
    } else if (t.size() == 3 && StartsWith(t, "\\r")) {
      // The digit is part of the token and counts from 1: "\r2" gives Leader 1, and a character
      // outside 1 to 9 gives 0.
      options.RightAligned = 1;
      const char digit = t[2];
      options.Leader = digit >= '1' && digit <= '9' ? static_cast<uint8_t>(digit - '1') : 0;
    }
  }
}

AnsiString BuildTocInstruction(const TTocOptions& options) {
  const int32_t levels = std::clamp(options.OutlineLevels, 1, 9);
  AnsiString text = "TOC \\h \\o " + Quoted("1-" + std::to_string(levels));
  if (options.ShowPageNumbers) {
    if (options.RightAligned)
      text += " \\r" + std::to_string(options.Leader + 1);
    else
      text += " \\p " + Quoted(" ");
  } else {
    // Alignment and leader are not written in this case, so they return to their defaults when the
    // text is parsed again.
    text += " \\n";
  }
  // Written last because the tokenizer drops an empty "" argument; a switch standing after it
  // would then be read as the separator.
  if (options.HasSeparator) text += " \\e " + Quoted(EscapeFieldText(options.Separator));
  return text;
}

int32_t GetNumberFormatSwitch(const AnsiString& instruction, int32_t defaultStyle) {
  static constexpr std::string_view kWords[] = {"alphabetic", "ALPHABETIC", "roman", "ROMAN"};
  // This is a plain substring search, so the word counts wherever it stands in the instruction;
  // index k gives style k + 1.
  for (int k = 0; k < 4; ++k)
    if (instruction.find(kWords[k]) != AnsiString::npos) return k + 1;
  return defaultStyle == 255 ? 0 : defaultStyle;
}

AnsiString GetDateFormatSwitch(const AnsiString& instruction) {
  const std::vector<AnsiString> tokens = SplitFieldInstruction(instruction);
  AnsiString picture;
  for (size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k] == "\\@") picture = k + 1 < tokens.size() ? tokens[k + 1] : AnsiString();
  return picture;
}

int32_t ParseSymbolInstruction(const AnsiString& instruction, AnsiString& fontName) {
  fontName.clear();
  int32_t code = 63;
  const size_t blank = instruction.find(' ');
  if (blank != AnsiString::npos) {
    int64_t value = 0;
    for (size_t k = blank + 1; k < instruction.size() && instruction[k] >= '0' && instruction[k] <= '9'; ++k)
      value = std::min<int64_t>(value * 10 + (instruction[k] - '0'), INT32_MAX);
    code = static_cast<int32_t>(value);
  }
  const size_t font = instruction.find("\\f ");
  if (font != AnsiString::npos) {
    // Skips the backslash, the f, the blank and the quote, so SYMBOL 183 \f "Symbol" gives the
    // font Symbol. Without a closing quote the name runs to the end.
    const size_t start = font + 4;  // after the opening quote
    if (start < instruction.size()) {
      const size_t end = instruction.find('"', start);
      fontName = instruction.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
    }
  }
  return code;
}

AnsiString BuildSymbolInstruction(int32_t code, const AnsiString& fontName) {
  AnsiString text = "SYMBOL " + std::to_string(code) + " \\f " + Quoted(fontName);
  if (code > 255) text += " \\u";
  return text;
}

namespace {

// Shared by PAGEREF and NOTEREF, which differ only in the switch passed as second.
void ParseRefInstruction(const AnsiString& instruction, std::string_view second, bool& hyperlink,
                         bool& other, AnsiString& bookmark) {
  hyperlink = false;
  other = false;
  bookmark.clear();
  bool haveBookmark = false;
  for (const AnsiString& t : SplitFieldInstruction(instruction)) {
    if (t == "\\h")
      hyperlink = true;
    else if (t == second)
      other = true;
    else if (!haveBookmark && t[0] != '\\') {
      bookmark = t;
      haveBookmark = true;
    }
  }
}

// Copies unit by unit without a code page, so it suits ASCII text only.
WideString Widen(const AnsiString& ascii) { return WideString(ascii.begin(), ascii.end()); }

}  // namespace

bool ParseStyleRefInstruction(const TStyleList& styles, const AnsiString& instruction, int32_t& styleIndex,
                              bool& paragraphNumber, AnsiString& styleName) {
  bool fromBottom = false;
  paragraphNumber = false;
  styleIndex = -1;
  styleName.clear();
  bool haveName = false;
  const std::vector<AnsiString> tokens = SplitFieldInstruction(instruction);
  for (size_t k = 0; k < tokens.size(); ++k) {
    const AnsiString& t = tokens[k];
    if (t == "\\l") {
      fromBottom = true;
    } else if (t == "\\n") {
      paragraphNumber = true;
    } else if (t == "\\*") {
      // Without this skip, the argument of a switch standing before the name, such as Upper, would
      // be taken as the style name.
      ++k;  // the format switch and its argument
    } else if (!haveName && t[0] != '\\') {
      styleName = t;
      haveName = true;
    }
  }
  styleName = styleName.substr(0, styleName.find(','));
  if (styleName.empty()) return fromBottom;
  styleIndex = styles.IndexOfReferenceName(styleName);
  if (styleIndex >= 0) styleName = styles[styleIndex]->Name;
  return fromBottom;
}

void ParsePageRefInstruction(const AnsiString& instruction, bool& hyperlink, bool& relative,
                             AnsiString& bookmark) {
  ParseRefInstruction(instruction, "\\p", hyperlink, relative, bookmark);
}

void ParseNoteRefInstruction(const AnsiString& instruction, bool& hyperlink, bool& noteFormat,
                             AnsiString& bookmark) {
  ParseRefInstruction(instruction, "\\f", hyperlink, noteFormat, bookmark);
}

WideString ApplyFieldCaseSwitch(const AnsiString& instruction, const WideString& text) {
  if (text.empty()) return text;
  if (instruction.find("Upper") != AnsiString::npos) return LangUpperCaseW(text);
  if (instruction.find("Lower") != AnsiString::npos) return LangLowerCaseW(text);
  if (instruction.find("FirstCap") != AnsiString::npos) {
    // Lowering the whole text first makes the outcome independent of its original case.
    WideString out = LangLowerCaseW(text);
    out[0] = LangUpperCharW(out[0]);
    return out;
  }
  if (instruction.find("Caps") != AnsiString::npos) {
    WideString out = LangLowerCaseW(text);
    bool inRun = false;
    for (char16_t& c : out) {
      const bool alnum = u_isalnum(c);
      // Only the first letter or digit after another kind of character is raised: "a-b 2nd"
      // becomes "A-B 2nd", its n staying low because the 2 opened the run.
      if (alnum && !inRun) c = LangUpperCharW(c);
      inRun = alnum;
    }
    return out;
  }
  return text;
}

WideString FormatNumberFieldResult(const TField& field, int32_t number, int32_t defaultStyle) {
  const AnsiString text = FormatNumber(number, GetNumberFormatSwitch(field.Text, defaultStyle));
  return ApplyFieldCaseSwitch(field.Text, Widen(text));
}

WideString FormatDateFieldResult(const TField& field, int32_t language, TDateTime dateTime) {
  if (dateTime == 0) return {};
  AnsiString picture = GetDateFormatSwitch(field.Text);
  const bool time = field.Kind == fkTime;
  if (picture.empty()) {
    TLangDateTimeFormatInfo& info = Options().DateTime.GetLangInfo(static_cast<uint32_t>(language) & 0xFFFF);
    const auto list = info.GetFormatList(time ? 2 : 1, false, TDateTimeFields{});
    picture = list.empty() ? AnsiString(time ? "ttttt" : "ddddd") : list.front().first;
  }
  // The options above are looked up by the low 16 bits alone, while formatting takes the whole
  // language value.
  const uint32_t locale = language > 0 ? static_cast<uint32_t>(language) : UserDefaultLcid();
  const AnsiString text = FormatDateTimeLocale(picture, locale, dateTime);
  // The formatted text is in bytes of the locale's code page, so it must be decoded with that page
  // before the case switch can work on wide characters.
  int codePage = LcidAnsiCodePage(locale);
  if (!IsValidCodePage(codePage)) codePage = 1252;
  return ApplyFieldCaseSwitch(field.Text, CodePageToWide(codePage, text));
}
