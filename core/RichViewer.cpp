#include "core/RichViewer.h"

#include "core/CharClasses.h"

namespace {

// A delimiter of the program's word class; the bytes of a UTF-8 sequence are none.
bool IsWordDelimiterByte(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte < 0x80 && IsDelimiterChar[byte] != 0;
}

// A run of the text as it shows: each doubled caret is one.
std::string ShownRun(std::string_view run) {
  std::string out;
  out.reserve(run.size());
  for (size_t i = 0; i < run.size(); ++i) {
    out += run[i];
    if (run[i] == '^' && i + 1 < run.size() && run[i + 1] == '^') ++i;
  }
  return out;
}

// "^p" at i (not the second half of a doubled caret: i always stands at a character or a code).
bool BreakAt(std::string_view text, size_t i) { return i + 1 < text.size() && text[i] == '^' && text[i + 1] == 'p'; }

// A lone delimiter, or a delimiter and a space: such a run stays on its line.
bool IsLoneDelimiter(std::string_view run) {
  if (run.size() == 1) return IsWordDelimiterByte(run[0]);
  return run.size() == 2 && IsWordDelimiterByte(run[0]) && run[1] == ' ';
}

}  // namespace

void ApplyRichCode(char code, TRichAttributes& attributes) {
  switch (code) {
    case 'd': attributes = TRichAttributes{}; break;
    case 'b': attributes.Bold = !attributes.Bold; break;
    case 'i': attributes.Italic = !attributes.Italic; break;
    case 'u': attributes.Underline = !attributes.Underline; break;
    case 's': attributes.StrikeOut = !attributes.StrikeOut; break;
    case 'A': case 'R': case 'B': case 'G': case 'F': attributes.Color = code; break;
    default: break;
  }
}

void TRichViewer::SetText(std::string text, int32_t viewerWidth) {
  FText = std::move(text);
  FWidth = viewerWidth;
  BuildLines();
}

void TRichViewer::SetWidth(int32_t viewerWidth) {
  if (viewerWidth == FWidth) return;
  FWidth = viewerWidth;
  BuildLines();
}

void TRichViewer::BuildLines() {
  FLines.clear();
  TRichAttributes state;
  size_t offset = 0;
  while (offset < FText.size()) {
    TMessageLine line = LayOutLine(offset, state);
    if (line.Length == 0) break;  // cannot happen: every line covers a character at least
    offset += line.Length;
    FLines.push_back(line);
  }
}

TMessageLine TRichViewer::LayOutLine(size_t offset, TRichAttributes& state) const {
  TMessageLine line;
  line.Start = state;
  line.Offset = offset;
  const std::string_view text = FText;
  const int32_t available = FWidth - 2 * Layout.Margin;
  int32_t x = 0;
  size_t placedCharacters = 0;  // text characters on the line, markup not counted
  size_t runStart = offset;     // the pending run is text[runStart, i)
  size_t i = offset;
  bool full = false;  // a placed run overflowed: the line ends after it

  // Places the pending run; false when it goes to the next line instead.
  auto place = [&](size_t end) {
    if (end == runStart) return true;
    const std::string run = ShownRun(text.substr(runStart, end - runStart));
    const int32_t width = FMeasure(run, state);
    if (x + width > available && placedCharacters > 0 && !IsLoneDelimiter(run)) return false;
    x += width;
    placedCharacters += run.size();
    line.Length = end - offset;
    runStart = end;
    if (x > available) full = true;
    return true;
  };

  while (i < text.size()) {
    const bool literalCaret = text[i] == '^' && i + 1 < text.size() && text[i + 1] == '^';
    if (text[i] == '^' && !literalCaret) {
      if (!place(i)) return line;
      if (i + 1 >= text.size()) {  // a "^" that ends the text is dropped
        line.Length = text.size() - offset;
        return line;
      }
      const char code = text[i + 1];
      ApplyRichCode(code, state);
      i += 2;
      runStart = i;
      line.Length = i - offset;
      if (code == 'p') return line;
      if (full) {
        // "^p" right after an overflowing run ends the line with it.
        if (BreakAt(text, i)) {
          ApplyRichCode('p', state);
          line.Length = i + 2 - offset;
        }
        return line;
      }
      continue;
    }
    // A doubled caret is one character of the text.
    const char c = text[i];
    i += literalCaret ? 2 : 1;
    if (c == ' ') {
      if (!place(i)) return line;
    } else if (i < text.size() && text[i] == ' ') {
      ++i;
      if (!place(i)) return line;
    } else {
      continue;
    }
    if (full) {
      if (BreakAt(text, i)) line.Length = i + 2 - offset;
      return line;
    }
  }
  if (!place(i)) return line;
  return line;
}

std::vector<TRichPiece> TRichViewer::LinePieces(size_t index) const {
  std::vector<TRichPiece> pieces;
  if (index >= FLines.size()) return pieces;
  const TMessageLine& line = FLines[index];
  TRichAttributes state = line.Start;
  const std::string_view text = std::string_view(FText).substr(line.Offset, line.Length);
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) pieces.push_back({std::move(pending), state});
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^') {
      pending += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '^') {
      pending += text[++i];
      continue;
    }
    flush();
    if (i + 1 < text.size()) ApplyRichCode(text[++i], state);
  }
  flush();
  return pieces;
}

bool TRichViewer::EndsInLineBreak(size_t index) const {
  if (index >= FLines.size()) return false;
  const TMessageLine& line = FLines[index];
  const std::string_view text = std::string_view(FText).substr(line.Offset, line.Length);
  // Walked by characters and codes, so that the "^p" of a literal caret and a "p" is not taken
  // for one.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '^' || i + 1 >= text.size()) continue;
    if (text[i + 1] == 'p' && i + 2 == text.size()) return true;
    ++i;
  }
  return false;
}

int32_t TRichViewer::LineTop(size_t i, int32_t lineHeight) const {
  return Layout.HeaderHeight + Layout.Margin + static_cast<int32_t>(i) * lineHeight;
}
