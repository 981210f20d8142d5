#pragma once
// A one-line sample laid out and painted by the document engine: a windowless document whose
// only paragraph holds runs of text, each in a format of its own, laid out as one line (never
// wrapped) and painted with the line painter at the line's measured positions. The format
// dialogs' previews and the palette entries show text this way, so what they show is what the
// document window would show.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"

class TCanvas;
class TDoc;
class TLine;
struct TLinePlacement;
struct TRect;

// Paints one laid-out line as a print would paint it (no marks, no selection, nothing of a
// window) at 100 % on a 96 dpi screen, clipped to clip.
void PaintLineAsPrinted(TLine& line, TCanvas& canvas, const TRect& clip, const TLinePlacement& placement);

struct TSampleRun {
  WideString Text;
  TCharFormat Format{};  // whole values: every slot defined
};

class TSampleLine {
public:
  TSampleLine();
  ~TSampleLine();
  TSampleLine(const TSampleLine&) = delete;
  TSampleLine& operator=(const TSampleLine&) = delete;

  // The paragraph holds the runs (characters below 32 left out) in this alignment (0 left,
  // 1 centred, 2 right) on a page this wide (twips), laid out as one line.
  void Set(const std::vector<TSampleRun>& runs, int32_t alignment = 0, int32_t widthTwips = 31680);

  TDoc& Doc() const { return *FDoc; }
  // The laid-out line; nullptr before Set.
  TLine* Line() const;
  // The x of the first character's left edge and of the last character's right edge (the
  // paragraph mark left out), in pixels of the line at 100 % on a 96 dpi screen.
  int32_t TextLeft() const;
  int32_t TextRight() const;
  // The line's height in pixels.
  int32_t Height() const;
  // Paints the line with its left edge (x of the line's start, not of its first character) at
  // left and its top at top, clipped to clip.
  void Paint(TCanvas& canvas, int32_t left, int32_t top, const TRect& clip) const;

private:
  std::unique_ptr<TDoc> FDoc;
};
