/*
 * Wraps an HTML page into a CF_HTML clipboard block, takes such blocks apart again and reduces
 * HTML to plain UTF-16 text. MakeCfHtml puts a header of byte offsets before the page.
 * FragmentOfCfHtml reads those offsets back and, when they cannot be used, looks for the markers
 * in what PageOfCfHtml returns. HtmlFragmentText walks HTML once, reading characters through
 * NextHtmlChar and CharacterReference. Offsets count bytes from the start of the block, so a block
 * must not be converted or trimmed before it is read.
 */
#include "platform/CfHtml.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "platform/CodePage.h"

namespace {

// Serves only to count kHeaderLength: 73 characters, or 105 once the four numbers are in.
// MakeCfHtml spells the same text out itself, so the two must change together.
constexpr std::string_view kHeaderFormat =
    "Version:0.9\r\nStartHTML:%s\r\nEndHTML:%s\r\nStartFragment:%s\r\nEndFragment:%s\r\n";
// Each "%s" becomes ten digits.
constexpr size_t kHeaderLength = kHeaderFormat.size() + 4 * (10 - 2);

// Space and the 8-bit codes that a source address may hold.
bool IsSourceUrlChar(unsigned char c) {
  // Control codes pass none of these tests. A CR or LF therefore cannot split the header line that
  // MakeCfHtml writes, and it ends the address that CfHtmlSourceUrl reads.
  if (c == ' ') return true;
  if (c >= 33 && c <= 90) return true;
  if (c == 92 || c == 95 || c == 126) return true;
  if (c >= 97 && c <= 122) return true;
  if (c >= 128 && c <= 131) return true;
  if (c >= 133 && c <= 146) return true;
  if (c >= 149 && c <= 170) return true;
  if (c >= 172 && c <= 186) return true;
  return c >= 188;
}

// The decimal value after "name:" in the header part of the block.
std::optional<int64_t> HeaderNumber(std::string_view block, std::string_view name) {
  const size_t at = block.find(name);
  // A name first found beyond 1024 bytes is taken for page text, not for a header field.
  if (at == std::string_view::npos || at > 1024) return std::nullopt;
  size_t i = at + name.size();
  if (i >= block.size() || block[i] != ':') return std::nullopt;
  ++i;
  int64_t value = 0;
  size_t digits = 0;
  // Twelve digits at most keep the value well inside int64_t. A minus sign is no digit, so
  // "StartHTML:-1" yields nothing.
  while (i < block.size() && block[i] >= '0' && block[i] <= '9' && digits < 12) {
    value = value * 10 + (block[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// One UTF-8 character at i (advanced past it); a byte that starts no well-formed sequence is a
// Windows-1252 character of its own.
char32_t NextHtmlChar(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // The lead byte gives the length and the top bits: C3 A9 starts with code 3, and the loop below
  // makes it 3 << 6 | 0x29 = 0xE9. Any other lead leaves length 0, which fails the next test.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
  bool wellFormed = length > 0 && i + static_cast<size_t>(length) <= text.size();
  for (int k = 1; wellFormed && k < length; ++k) {
    const unsigned char next = byte(i + static_cast<size_t>(k));
    wellFormed = (next & 0xC0) == 0x80;
    code = (code << 6) | (next & 0x3F);
  }
  // The smallest code each length may carry, indexed by length. E0 80 80 decodes to 0, below
  // 0x800, and is refused as an overlong form; surrogate codes are refused too.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (wellFormed && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
    i += static_cast<size_t>(length);
    return code;
  }
  // Only the one byte is consumed, so the bytes after it get their own chance to start a sequence.
  ++i;
  const std::u16string wide = CodePageToWide(1252, text.substr(i - 1, 1));
  return wide.empty() ? U'?' : wide[0];
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code >= 0x10000) {
    // Splits the code into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and
    // lower ten bits DE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<char16_t>(code);
  }
}

struct TNamedEntity {
  std::string_view Name;
  char16_t Code;
};
// The references pasted web text uses most; others stay as written.
constexpr std::array<TNamedEntity, 24> kEntities{{
    {"amp", u'&'},     {"lt", u'<'},      {"gt", u'>'},      {"quot", u'"'},    {"apos", u'\''},
    {"nbsp", 0x00A0},  {"copy", 0x00A9},  {"reg", 0x00AE},   {"trade", 0x2122}, {"hellip", 0x2026},
    {"mdash", 0x2014}, {"ndash", 0x2013}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"bull", 0x2022},  {"euro", 0x20AC},  {"laquo", 0x00AB}, {"raquo", 0x00BB},
    {"deg", 0x00B0},   {"shy", 0x00AD},   {"bdquo", 0x201E}, {"sbquo", 0x201A},
}};

// A character reference at i ("&...;"): its character, i past the ";"; nothing when it is none.
std::optional<char32_t> CharacterReference(std::string_view text, size_t& i) {
  const size_t semicolon = text.find(';', i);
  // The distance limit keeps a bare "&" in running text from pairing with a semicolon much further
  // on.
  if (semicolon == std::string_view::npos || semicolon - i > 12) return std::nullopt;
  const std::string_view body = text.substr(i + 1, semicolon - i - 1);
  if (body.empty()) return std::nullopt;
  char32_t code = 0;
  if (body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // Seven digits, even hexadecimal ones, fit in 28 bits, so code cannot overflow before the
    // range check.
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    for (const char c : digits) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return std::nullopt;
      code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    // Zero, surrogates and codes past Unicode's end become the replacement character, so the
    // caller gets a code that AppendUtf16 can encode.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  } else {
    const auto found = std::find_if(kEntities.begin(), kEntities.end(), [&](const TNamedEntity& e) { return e.Name == body; });
    if (found == kEntities.end()) return std::nullopt;
    code = found->Code;
  }
  // i moves only on success; after a refusal the caller still stands on the "&" and writes it as
  // text.
  i = semicolon + 1;
  return code;
}

std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Elements that stand on lines of their own.
bool IsBlockElement(const std::string& name) {
  static constexpr std::string_view kBlocks[] = {"p",  "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "table",
                                                 "ul", "ol",  "dl", "dt", "dd", "pre", "blockquote", "address",
                                                 "section", "article", "header", "footer", "hr", "title"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

}  // namespace

// Pads with zeros to ten characters, as in "0000000105". Numbers from 0 to 9999999999 keep that
// width, which kHeaderLength relies on.
std::string FormatOffset10(int64_t number) {
  char text[32];
  std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(number));
  return text;
}

std::string MakeCfHtml(std::string_view page, std::string_view sourceUrl) {
  std::string sourceLine;
  if (!sourceUrl.empty()) {
    sourceLine = "SourceURL:";
    for (const char c : sourceUrl)
      if (IsSourceUrlChar(static_cast<unsigned char>(c))) sourceLine += c;
    sourceLine += "\r\n";
  }
  // The fixed-width numbers make the header length known before any offset is written. Without a
  // source line the page starts at 105, and a page of 200 bytes ends at 305.
  const int64_t start = static_cast<int64_t>(kHeaderLength + sourceLine.size());
  const int64_t end = start + static_cast<int64_t>(page.size());
  int64_t fragmentStart = start, fragmentEnd = end;
  const size_t startMarker = page.find(kStartFragmentMarker);
  const size_t endMarker = page.find(kEndFragmentMarker);
  // 22 steps over the 20 characters of the start marker and a two-character line break; the end
  // steps back over the line break before its marker. Without markers the fragment is the whole
  // page.
  if (startMarker != std::string_view::npos) fragmentStart = start + static_cast<int64_t>(startMarker) + 22;
  if (endMarker != std::string_view::npos && endMarker >= 2) fragmentEnd = start + static_cast<int64_t>(endMarker) - 2;
  // Markers too close together, or in reverse order, give an empty fragment instead of a negative
  // length.
  if (fragmentEnd < fragmentStart) fragmentEnd = fragmentStart;
  std::string block = "Version:0.9\r\nStartHTML:" + FormatOffset10(start) + "\r\nEndHTML:" + FormatOffset10(end) +
                      "\r\nStartFragment:" + FormatOffset10(fragmentStart) +
                      "\r\nEndFragment:" + FormatOffset10(fragmentEnd) + "\r\n";
  block += sourceLine;
  block.append(page);
  return block;
}

std::string PageOfCfHtml(std::string_view block) {
  if (block.substr(0, 8) != "Version:") return std::string(block);
  const std::optional<int64_t> start = HeaderNumber(block, "StartHTML");
  // Without a usable start the header cannot be told from the page, so the result is empty.
  if (!start || *start < 0 || static_cast<uint64_t>(*start) > block.size()) return {};
  const std::optional<int64_t> end = HeaderNumber(block, "EndHTML");
  size_t stop = block.size();
  // A missing or impossible end is tolerated: the page then runs to the end of the block.
  if (end && *end >= *start && static_cast<uint64_t>(*end) <= block.size()) stop = static_cast<size_t>(*end);
  return std::string(block.substr(static_cast<size_t>(*start), stop - static_cast<size_t>(*start)));
}

std::string CfHtmlSourceUrl(std::string_view text) {
  constexpr std::string_view kName = "SourceURL:";
  const size_t at = text.find(kName);
  if (at == std::string_view::npos) return {};
  size_t i = at + kName.size();
  size_t stop = i;
  while (stop < text.size() && IsSourceUrlChar(static_cast<unsigned char>(text[stop]))) ++stop;
  // Spaces are allowed inside an address, so the scan also takes those around it and they are
  // trimmed here.
  std::string_view value = text.substr(i, stop - i);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return std::string(value);
}

std::string FragmentOfCfHtml(std::string_view block) {
  if (block.substr(0, 8) == "Version:") {
    const std::optional<int64_t> start = HeaderNumber(block, "StartFragment");
    const std::optional<int64_t> end = HeaderNumber(block, "EndFragment");
    // Both offsets must be ordered and inside the block; otherwise the search for the markers
    // below takes over.
    if (start && end && *start >= 0 && *start <= *end && static_cast<uint64_t>(*end) <= block.size())
      return std::string(block.substr(static_cast<size_t>(*start), static_cast<size_t>(*end - *start)));
  }
  const std::string page = PageOfCfHtml(block);
  // Only the marker's first 20 characters are searched for, so whatever follows them stays in the
  // fragment. With no start marker the whole page is returned, and with no end marker everything
  // after the start.
  const size_t startMarker = page.find(kStartFragmentMarker.substr(0, 20));
  if (startMarker == std::string::npos) return page;
  const size_t from = startMarker + 20;
  const size_t endMarker = page.find(kEndFragmentMarker.substr(0, 18), from);
  return page.substr(from, endMarker == std::string::npos ? std::string::npos : endMarker - from);
}

// Makes one pass in which tags only move breaks, tabs and the pre state, while put writes each
// character. White space is held in pendingSpace and written when a visible character follows, so
// runs collapse to one space.
std::u16string HtmlFragmentText(std::string_view html) {
  std::u16string text;
  bool pendingSpace = false;
  bool pre = false;
  // A line break is written once however many block edges meet, and never first.
  const auto breakLine = [&] {
    pendingSpace = false;
    // Block edges share a break: "</p><p>" adds one, not two.
    if (!text.empty() && !(text.size() >= 2 && text.ends_with(u"\r\n"))) text += u"\r\n";
  };
  const auto put = [&](char32_t code) {
    if (!pre && (code == ' ' || code == '\t' || code == '\r' || code == '\n' || code == '\f')) {
      pendingSpace = true;
      return;
    }
    // No space is written at the start of the text or of a line, nor after a cell's tab.
    if (pendingSpace && !text.empty() && !text.ends_with(u"\r\n") && !text.ends_with(u"\t")) text += u' ';
    pendingSpace = false;
    // Comes after the white-space test, so no-break spaces become plain spaces but do not
    // collapse.
    if (code == 0x00A0) code = ' ';
    if (pre && code == '\n') {
      text += u"\r\n";
      return;
    }
    // In preformatted text the LF alone makes the break, so CR LF does not count twice.
    if (pre && code == '\r') return;
    AppendUtf16(text, code);
  };
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '&') {
      if (const std::optional<char32_t> code = CharacterReference(html, i)) {
        put(*code);
        continue;
      }
      put(U'&');
      ++i;
      continue;
    }
    if (c != '<') {
      put(NextHtmlChar(html, i));
      continue;
    }
    if (html.substr(i, 4) == "<!--") {
      const size_t end = html.find("-->", i + 4);
      // An unclosed comment swallows the rest of the text. The fragment markers are comments as
      // well and vanish here.
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const size_t close = html.find('>', i + 1);
    if (close == std::string_view::npos) break;  // a cut-off tag ends the text
    std::string_view tag = html.substr(i + 1, close - i - 1);
    i = close + 1;
    const bool endTag = !tag.empty() && tag[0] == '/';
    if (endTag) tag.remove_prefix(1);
    size_t nameEnd = 0;
    // Stopping at "/" lets "<br/>" read as "br"; attributes are ignored.
    while (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '/' && tag[nameEnd] != '\t' &&
           tag[nameEnd] != '\r' && tag[nameEnd] != '\n')
      ++nameEnd;
    const std::string name = LowerName(tag.substr(0, nameEnd));
    if (!endTag && (name == "script" || name == "style" || name == "head")) {
      // Their content is no text: skip to the matching end tag (or the end).
      const std::string closing = "</" + name;
      size_t at = i;
      while (at < html.size()) {
        const size_t found = html.find("</", at);
        if (found == std::string_view::npos) break;
        // Compared in lower case, so "</SCRIPT>" closes "<script>".
        if (LowerName(html.substr(found, closing.size())) == closing) {
          at = found;
          break;
        }
        at = found + 2;
      }
      const size_t end = html.find('>', at);
      i = at >= html.size() || end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    if (name == "br") {
      pendingSpace = false;
      // Added without breakLine's check, so two "<br>" in a row leave an empty line.
      text += u"\r\n";
    } else if (name == "td" || name == "th") {
      // The tab goes before a cell, not after it, and not at a line's start: a row of cells a and
      // b becomes "a", tab, "b".
      if (!endTag && !text.empty() && !text.ends_with(u"\r\n")) {
        pendingSpace = false;
        text += u'\t';
      }
    } else if (name == "pre") {
      pre = !endTag;
      breakLine();
    } else if (IsBlockElement(name)) {
      breakLine();
    }
  }
  while (text.ends_with(u"\r\n")) text.resize(text.size() - 2);
  // A space still pending here is dropped, so white space at the end of the HTML leaves no trace.
  return text;
}
