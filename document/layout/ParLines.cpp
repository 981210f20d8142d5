#include "document/layout/ParLines.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/LayoutHost.h"
#include "document/Par.h"
#include "document/ParOwner.h"

namespace {

TLineFormatter* gLineFormatter = nullptr;

// a * b / c rounded half up (towards +infinity at exact halves), in 64 bits.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  const int64_t num = static_cast<int64_t>(a) * b * 2 + c;
  const int64_t den = static_cast<int64_t>(c) * 2;
  int64_t q = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) --q;  // floor
  return static_cast<int32_t>(q);
}

// Scratch paragraphs measure as a screen of 96 pixels per inch: 1440 twips are 96 pixels, and
// layout units are eighths of a pixel.
int32_t DefaultTwipsToLayoutUnits(int32_t twips) { return MulDivRound(twips, 8 * 96, 1440); }

// A label never wraps: it is laid out on a line wider than any page.
constexpr int32_t kLabelWidthTwips = 31680;

int32_t LabelTwipsToLayoutUnits(const TPar& label, int32_t twips) {
  return label.Owner ? label.Owner->TwipsToLayoutUnits(twips) : DefaultTwipsToLayoutUnits(twips);
}

// The width of the label's tab follow character measured alone at the number's place (for a
// centred number, the place moved right by the shift).
int32_t LoneTabWidth(const TPar& label, int32_t tabChar, int32_t shift) {
  TPar scratch(label.Owner);
  scratch.Format = label.Format;
  scratch.Format.Set(psAlignment, paLeft);
  if (label.Format[psAlignment] == paCentre) {
    const int32_t inch = std::max(LabelTwipsToLayoutUnits(label, 1440), 1);
    scratch.Format.Set(psFirstIndent, scratch.Format[psFirstIndent] + static_cast<int32_t>(static_cast<int64_t>(shift) * 1440 / inch));
  }
  if (!scratch.AssignStream(label.Stream.Data(), label.Stream.Size())) return 0;
  const int32_t from = scratch.CharToOffset(0);
  if (!scratch.DeleteStream(from, scratch.CharToOffset(tabChar) - from)) return 0;
  FormatLines(scratch, kLabelWidthTwips);
  if (scratch.LineCount() == 0) return 0;
  const TLine& line = *scratch.Lines[0];
  if (line.CharCount <= 0) return 0;
  const std::vector<int32_t> positions = LinePositions(line);
  return positions[1] - positions[0];
}

// Lays out a list label: left-aligned, then a centred or right-aligned number moves left by
// (half) its width; a tab after it keeps its end where a left-aligned number's tab would end.
void FormatLabelLines(TPar& label) {
  const int32_t alignment = label.Format[psAlignment];
  label.Format.Set(psAlignment, paLeft);
  FormatLines(label, kLabelWidthTwips);
  // The label's lines keep their positions: those of a moved number differ from a measurement.
  for (const auto& labelLine : label.Lines)
    labelLine->KeepPositions(LinePositions(*labelLine));
  label.Format.Set(psAlignment, alignment);
  if ((alignment != paCentre && alignment != paRight) || label.LineCount() == 0) return;
  TLine& line = *label.Lines[0];
  const int32_t count = line.CharCount;
  if (count == 0) return;
  const bool tab = line.CodeAt(count - 1) == ccTab;
  const int32_t numberChars = tab ? count - 1 : count;
  if (numberChars == 0) return;
  std::vector<int32_t>& x = *line.KeptPositions();
  const int32_t width = x[static_cast<size_t>(numberChars)] - x[0];
  const int32_t shift = alignment == paCentre ? width / 2 : width;
  if (!tab) {
    for (int32_t& position : x) position -= shift;
  } else {
    const int32_t tabWidth = LoneTabWidth(label, count - 1, shift);
    for (int32_t i = 0; i < count; ++i) x[static_cast<size_t>(i)] -= shift;
    x[static_cast<size_t>(count)] = x[static_cast<size_t>(count) - 1] + tabWidth;
  }
  line.DropScreenWidths();
}

// The width of the paragraph's lines in layout units: the width (twips) less the right indent.
int32_t LineWidthUnits(const TPar& par, int32_t widthTwips) {
  int32_t rightIndent = par.Format[psRightIndent];
  const int32_t viewMode = par.Owner ? par.Owner->ViewMode() : 0;
  if (rightIndent < 0 && (viewMode == 1 || viewMode == 2)) rightIndent = 0;
  const int32_t width = widthTwips - rightIndent;
  return par.Owner ? par.Owner->TwipsToLayoutUnits(width) : DefaultTwipsToLayoutUnits(width);
}

// True when the first word of the line (its characters up to the first space, tab or break)
// reaches the stream offset: the line before it looked at that word to decide where it ends.
bool FirstWordReaches(const TPar& par, const TLine& line, int32_t offset) {
  TStreamWalker walker(par.Stream, line.StreamStart);
  TStreamItem item;
  while (walker.Next(item) && item.Offset < offset) {
    if (item.Kind == TStreamItemKind::Text) {
      const uint8_t* bytes = par.Stream.Data() + item.Offset;
      const int32_t count = std::min(item.Length, offset - item.Offset);
      if (std::find(bytes, bytes + count, uint8_t{' '}) != bytes + count) return false;
    } else if (item.Code == rcSpecialChar) {
      const int32_t kind = item.Value & 0xFF;
      if (kind == ccTab || kind == ccLineBreak || (kind >= ccEnSpace && kind <= ccQuarterEmSpace)) return false;
    }
  }
  return true;
}

// The number of hyphenated lines that directly precede line index of the list.
template <typename TLineAt>
int32_t HyphenatedRunBefore(int32_t index, const TLineAt& lineAt) {
  int32_t run = 0;
  for (int32_t i = index - 1; i >= 0 && lineAt(i).Hyphenated; --i) ++run;
  return run;
}

// A line formed again measures as the kept line it stands for.
bool SameMeasuredLine(const TLine& formed, const TLine& kept, int32_t charShift) {
  if (formed.StreamLength != kept.StreamLength || formed.CharCount != kept.CharCount ||
      formed.FirstChar != kept.FirstChar + charShift || formed.StartFormat != kept.StartFormat ||
      formed.Hyphenated != kept.Hyphenated || formed.HasFittedObject || kept.HasFittedObject ||
      formed.Ascent != kept.FineAscent() || formed.LastFootnoteRef() != kept.LastFootnoteRef() ||
      formed.LastEndnoteRef() != kept.LastEndnoteRef() || !formed.TabCodes() != !kept.TabCodes())
    return false;
  if (formed.TabCodes())
    for (int32_t i = 0; i < formed.CharCount; ++i)
      if (formed.TabCodeAt(i) != kept.TabCodeAt(i)) return false;
  return true;
}

// Adds the paragraph's next line and measures it from input; false when the formatter took
// nothing (a formatter that stalls must not hang us).
bool FormNextLine(TPar& par, TLineFormatter& formatter, int32_t lineWidth, TStreamInput& input) {
  auto line = std::make_unique<TLine>(&par);
  line->Width = lineWidth;
  line->SetIndex(par.LineCount());
  TLine& added = *line;
  par.Lines.push_back(std::move(line));
  const int32_t before = input.Left;
  formatter.MeasureLine(added, input);
  return input.Left < before && input.Left >= 0;
}

}  // namespace

TLineFormatter::~TLineFormatter() = default;

void TLineFormatter::MeasureScreenWidths(TLine& line, int32_t, int32_t, TLineScreenWidths& widths) {
  widths.Left = 0;
  widths.Widths.assign(static_cast<size_t>(std::max(line.CharCount, 0)), 0);
}

void TLineFormatter::MeasurePositions(const TLine& line, std::vector<int32_t>& positions) {
  positions.assign(static_cast<size_t>(std::max(line.CharCount, 0)) + 1, 0);
}

void RegisterLineFormatter(TLineFormatter* formatter) { gLineFormatter = formatter; }

TLineFormatter& LineFormatter() {
  if (!gLineFormatter) throw std::logic_error("no line formatter is registered");
  return *gLineFormatter;
}


void FormatLines(TPar& par, int32_t widthTwips) {
  // A list paragraph's first line starts after its label: the label is laid out first.
  if (par.ListLabel() && !(par.Flags & pfListLabel)) FormatLabelLines(*par.ListLabel());
  par.Lines.clear();
  par.NormalizeRuns();
  BuildLines(par, 0, LineWidthUnits(par, widthTwips));
  par.Flags |= pfLinesValid;
}

bool FormatChangedLines(TPar& par, int32_t widthTwips) {
  if ((par.Flags & pfListLabel) || par.LineCount() == 0 || !par.ChangedSinceLines.Any()) return false;
  TLineList& lines = par.Lines;
  const TLine& lastOld = *lines.back();
  const int32_t oldSize = lastOld.StreamStart + lastOld.StreamLength;
  const int32_t oldChars = lastOld.FirstChar + lastOld.CharCount;
  const int32_t lineWidth = LineWidthUnits(par, widthTwips);
  for (const auto& line : lines)
    if (line->Width != lineWidth || line->HasFittedObject || line->KeptPositions()) return false;
  // The record must account for every change: the old lines' end, moved by it, is the stream's.
  const auto accounted = [&](const TStreamChanges& changes) {
    const int32_t oldChangeEnd = changes.To - changes.SizeChange;
    return oldSize + changes.SizeChange == par.Stream.Size() && changes.From >= 0 && oldChangeEnd >= changes.From &&
           oldChangeEnd <= oldSize;
  };
  if (!accounted(par.ChangedSinceLines)) return false;
  if (HasBreakChars(par.CharCodes().Data(), par.CharCount())) return false;

  if (par.ListLabel()) FormatLabelLines(*par.ListLabel());
  par.NormalizeRuns();
  const TStreamChanges changes = par.ChangedSinceLines;
  if (!accounted(changes)) return false;
  const int32_t charShift = par.CharCount() - oldChars;

  // The first line to form again.
  const int32_t count = par.LineCount();
  int32_t first = 0;
  while (first < count - 1 &&
         lines[static_cast<size_t>(first)]->StreamStart + lines[static_cast<size_t>(first)]->StreamLength <= changes.From)
    ++first;
  if (first > 0) --first;
  while (first > 0 && FirstWordReaches(par, *lines[static_cast<size_t>(first)], changes.From)) --first;
  // The label moves the first line.
  if (par.ListLabel()) first = 0;

  // The old lines from there on wait to be kept or dropped.
  TLineList old;
  old.reserve(static_cast<size_t>(count - first));
  for (int32_t i = first; i < count; ++i) old.push_back(lines.Release(static_cast<size_t>(i)));
  lines.resize(static_cast<size_t>(first));
  const auto oldLineAt = [&](int32_t i) -> const TLine& {
    return i < first ? *lines[static_cast<size_t>(i)] : *old[static_cast<size_t>(i - first)];
  };

  TLineFormatter& formatter = LineFormatter();
  const int32_t offset = first < count ? old[0]->StreamStart : 0;
  TCharFormat state;
  par.AttrsAtOffset(offset, state);
  formatter.BeginParagraph(par, state);
  TStreamInput input{par.Stream.Data() + offset, par.Stream.Size() - offset};
  size_t candidate = 0;  // the first old line that may still start where a new line starts
  bool joined = false;
  while (input.Left > 0 && !joined) {
    if (!FormNextLine(par, formatter, lineWidth, input)) break;
    const TLine& added = *lines.back();
    if (added.StreamStart < changes.To) continue;
    // Behind the changes: an old line that started at the same place and measured the same
    // goes on as before, and so do the lines after it.
    const int32_t oldStart = added.StreamStart - changes.SizeChange;
    while (candidate < old.size() && old[candidate]->StreamStart < oldStart) ++candidate;
    if (candidate >= old.size() || old[candidate]->StreamStart != oldStart) continue;
    const TLine& kept = *old[candidate];
    const int32_t keptIndex = first + static_cast<int32_t>(candidate);
    if (!SameMeasuredLine(added, kept, charShift)) continue;
    if (kept.Hyphenated && HyphenatedRunBefore(added.Index, [&](int32_t i) -> const TLine& {
          return *lines[static_cast<size_t>(i)];
        }) != HyphenatedRunBefore(keptIndex, oldLineAt))
      continue;
    lines.pop_back();
    for (size_t k = candidate; k < old.size(); ++k) {
      std::unique_ptr<TLine> moved = old.Release(k);
      moved->StreamStart += changes.SizeChange;
      moved->FirstChar += charShift;
      moved->SetIndex(par.LineCount());
      lines.push_back(std::move(moved));
    }
    joined = true;
  }
  const int32_t formedEnd = joined ? par.LineCount() - static_cast<int32_t>(old.size() - candidate) : par.LineCount();
  for (int32_t i = formedEnd - 1; i >= first; --i) formatter.FinishLine(*lines[static_cast<size_t>(i)]);
  par.ChangedSinceLines.Clear();
  par.Flags |= pfLinesValid;
  return true;
}

void BuildLines(TPar& par, int32_t firstLine, int32_t lineWidth) {
  TLineFormatter& formatter = LineFormatter();
  if (firstLine <= 0) par.ChangedSinceLines.Clear();
  TLineList& lines = par.Lines;
  const int32_t count = par.LineCount();
  if (firstLine < 0) firstLine = 0;
  if (firstLine > count) firstLine = count;

  int32_t offset = 0;
  if (firstLine < count)
    offset = lines[static_cast<size_t>(firstLine)]->StreamStart;
  else if (count > 0)
    offset = lines.back()->StreamStart + lines.back()->StreamLength;
  if (offset < 0 || offset > par.Stream.Size()) {  // lines that no longer fit the stream
    offset = 0;
    firstLine = 0;
  }
  // The formatter reads the character codes; a paragraph that had none built holds none after.
  const bool keepCodes = par.BuiltCharCodes() != nullptr;
  if (!keepCodes) par.CharCodes(true);
  TCharFormat state;
  par.AttrsAtOffset(offset, state);
  formatter.BeginParagraph(par, state);

  lines.resize(static_cast<size_t>(firstLine));
  TStreamInput input{par.Stream.Data() + offset, par.Stream.Size() - offset};
  while (input.Left > 0)
    if (!FormNextLine(par, formatter, lineWidth, input)) break;
  for (int32_t i = par.LineCount() - 1; i >= firstLine; --i) formatter.FinishLine(*lines[static_cast<size_t>(i)]);
  // A long document keeps every paragraph's list: no room beyond its lines.
  if (lines.capacity() > lines.size()) lines.shrink_to_fit();
  if (!keepCodes) par.DropCharCodes();
}

std::vector<int32_t> LinePositions(const TLine& line) {
  const size_t count = static_cast<size_t>(std::max(line.CharCount, 0)) + 1;
  std::vector<int32_t> positions;
  if (const std::vector<int32_t>* kept = line.KeptPositions())
    positions = *kept;
  else if (line.Par)
    LineFormatter().MeasurePositions(line, positions);
  positions.resize(count, positions.empty() ? 0 : positions.back());
  return positions;
}

const TLineScreenWidths& ComputeScreenWidths(TLine& line) {
  int32_t zoom = 100, scale = 100;
  if (line.Par) {
    const TLayoutHost& host = LayoutHostOf(*line.Par);
    zoom = host.ZoomPercent();
    scale = host.DeviceScalePercent();
  }
  if (zoom <= 0) zoom = 100;
  if (scale <= 0) scale = 100;
  const int32_t key = static_cast<int32_t>((static_cast<uint32_t>(scale) << 16) | static_cast<uint32_t>(zoom));
  // The widths of this scale move to the front; a fourth scale replaces the one asked for
  // longest ago.
  std::unique_ptr<TLineScreenWidths>& list = line.ScreenWidthsList();
  std::unique_ptr<TLineScreenWidths>* link = &list;
  int32_t kept = 0;
  while (*link && (*link)->Key != key) {
    if (++kept == 3) {
      link->reset();
      break;
    }
    link = &(*link)->Next;
  }
  std::unique_ptr<TLineScreenWidths> entry = std::move(*link);
  if (entry) {
    *link = std::move(entry->Next);
  } else {
    entry = std::make_unique<TLineScreenWidths>();
    entry->Key = key;
    if (line.Par)
      LineFormatter().MeasureScreenWidths(line, zoom, scale, *entry);
    else
      entry->Widths.assign(static_cast<size_t>(std::max(line.CharCount, 0)), 0);
  }
  entry->Next = std::move(list);
  list = std::move(entry);
  return *list;
}

int32_t LineCharX(TLine& line, int32_t n) {
  const TLineScreenWidths& screen = ComputeScreenWidths(line);
  const int32_t zoom = line.Par ? std::max(LayoutHostOf(*line.Par).ZoomPercent(), 1) : 100;
  n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(screen.Widths.size()));
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) total += screen.Widths[static_cast<size_t>(i)];
  if (zoom == 100) return screen.Left + static_cast<int32_t>(total);
  const int64_t scaled = total * 100;
  return screen.Left + static_cast<int32_t>(scaled / zoom + (scaled % zoom >= 50 ? 1 : 0));
}

int32_t LineCharIndexAtX(TLine& line, int32_t x) {
  for (int32_t n = 0; n < line.CharCount; ++n) {
    const int32_t at = LineCharX(line, n);
    if (at < x) continue;
    if (n == 0) return 0;
    const int32_t before = LineCharX(line, n - 1);
    return x - before < at - x ? n - 1 : n;
  }
  return line.IsLastLine() && line.CharCount > 0 ? line.CharCount - 1 : line.CharCount;
}

void GetBlockCharRange(TLine& line, int32_t a, int32_t b, int32_t& first, int32_t& last) {
  first = last = 0;
  if (!line.Par) return;
  if (a > b) std::swap(a, b);  // a block dragged leftwards
  if (a == b) return;
  const int32_t zoom = LayoutHostOf(*line.Par).ZoomPercent();
  const int32_t charCount = line.CharCount;
  std::vector<int32_t> edge(static_cast<size_t>(charCount) + 1);
  for (int32_t i = 0; i <= charCount; ++i) edge[static_cast<size_t>(i)] = ApplyZoomPercent(LineCharX(line, i), zoom);
  int32_t count = charCount;
  if (line.IsLastLine() && count > 0) --count;  // never the paragraph mark
  // The first character whose left edge is at or after A, by the nearer edge inside a character.
  int32_t f = 0;
  while (f < count && edge[static_cast<size_t>(f)] < a) ++f;
  if (f > 0 && f <= count && a - edge[static_cast<size_t>(f - 1)] < edge[static_cast<size_t>(f)] - a) --f;
  // The characters go on while their left edge is at or before B, again by the nearer edge.
  int32_t l = f;
  while (l < count && edge[static_cast<size_t>(l)] <= b) ++l;
  if (l > f && edge[static_cast<size_t>(l - 1)] <= b && l - 1 < count) {
    const int32_t left = edge[static_cast<size_t>(l - 1)];
    const int32_t right = edge[static_cast<size_t>(l)];
    if (b - left < right - b) --l;  // B lies nearer the left edge of the last one taken
  }
  first = f;
  last = std::max(f, l);
}

void GetColumnBlockChars(TLine& line, int32_t& first, int32_t& last) {
  first = last = 0;
  if (!line.Par) return;
  int32_t a = 0, b = 0;
  if (!LayoutHostOf(*line.Par).ColumnBlockRange(a, b)) return;
  GetBlockCharRange(line, a, b, first, last);
}
