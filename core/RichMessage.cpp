/*
 * Turns caret markup into runs of text and renders those runs as plain text or HTML.
 * ParseRichMessage does the one scan of the markup; RichMessagePlainText and RichMessageToHtml
 * only walk its runs, so both agree on what a code means. RichLiteral works the other way,
 * protecting a value before it enters a message, and FillInValues applies it to each value it
 * inserts.
 */
#include "core/RichMessage.h"

#include <cstdio>

#include "core/Types.h"

uint32_t RichColorValue(char code) {
  switch (code) {
    case 'R':
      return 0x0000FF;
    case 'B':
      return 0xFF0000;
    case 'G':
      return 0x008000;
    case 'F':
      return 0xFF00FF;
    default:
      return kAutoColor;
  }
}

std::vector<TRichRun> ParseRichMessage(std::string_view text) {
  std::vector<TRichRun> runs;
  TRichAttributes state;
  std::string pending;
  // Ends the current run with the attributes in force; an empty run is not stored. The clear puts
  // the moved-from string back into a known state.
  auto flush = [&] {
    if (pending.empty()) return;
    runs.push_back({std::move(pending), state, false});
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^') {
      pending += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lone "^" at the end
    const char code = text[++i];
    if (code == '^') {  // a caret that stands for itself
      pending += '^';
      continue;
    }
    // The text so far belongs to the old attributes, so it must be stored before the code changes
    // them: "a^bb" gives a plain "a", then a bold "b". An unknown code splits the run too, leaving
    // both halves with equal attributes.
    flush();
    switch (code) {
      case 'd':
        state = TRichAttributes{};
        break;
      case 'b':
        state.Bold = !state.Bold;
        break;
      case 'i':
        state.Italic = !state.Italic;
        break;
      case 'u':
        state.Underline = !state.Underline;
        break;
      case 's':
        state.StrikeOut = !state.StrikeOut;
        break;
      case 'A':
      case 'R':
      case 'B':
      case 'G':
      case 'F':
        state.Color = code;
        break;
      case 'p':
        runs.push_back({std::string(), state, true});
        break;
      default:
        break;  // unknown codes are dropped
    }
  }
  flush();
  return runs;
}

std::string RichLiteral(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    out += c;
    if (c == '^') out += '^';
  }
  return out;
}

std::u16string RichLiteral(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  for (const char16_t c : value) {
    out += c;
    if (c == u'^') out += u'^';
  }
  return out;
}

std::string FillInValues(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(text.size());
  const std::string_view* next = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // A doubled percent sign is no escape here: in "%%s" the first "%" is copied and the "%s"
    // after it takes the next value, so "x" gives "%x".
    if (next != values.end() && text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += RichLiteral(*next++);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string RichMessagePlainText(std::string_view text) {
  std::string out;
  for (const TRichRun& run : ParseRichMessage(text)) out += run.LineBreak ? std::string("\n") : run.Text;
  return out;
}

namespace {

void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // Dropped so that a CR LF pair gives one line break, from the LF alone.
      case '\r':
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

std::string RichMessageToHtml(std::string_view text) {
  std::string out;
  for (const TRichRun& run : ParseRichMessage(text)) {
    if (run.LineBreak) {
      out += "<br>";
      continue;
    }
    std::string open, close;
    const TRichAttributes& a = run.Attributes;
    if (a.Color != 'A') {
      const uint32_t bgr = RichColorValue(a.Color);
      char color[40];
      // The value holds red in its low byte while HTML wants red first: R is 0x0000FF and comes
      // out as #ff0000.
      std::snprintf(color, sizeof color, "<span style=\"color:#%02x%02x%02x\">", bgr & 0xFF, (bgr >> 8) & 0xFF,
                    (bgr >> 16) & 0xFF);
      open += color;
      close = "</span>" + close;
    }
    // Each closing tag goes in front of the earlier ones, so the elements nest properly: for bold
    // italic text, italic closes first, then bold, then any colour span.
    if (a.Bold) open += "<b>", close = "</b>" + close;
    if (a.Italic) open += "<i>", close = "</i>" + close;
    if (a.Underline) open += "<u>", close = "</u>" + close;
    if (a.StrikeOut) open += "<s>", close = "</s>" + close;
    out += open;
    AppendEscaped(out, run.Text);
    out += close;
  }
  return out;
}
