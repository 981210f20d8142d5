/*
 * Stores drawing calls as records instead of painting them. Each drawing method appends its record
 * through one helper, which stamps it with the clip then in force, and fills in the fields its
 * kind needs. The clip outlasts single operations and stays until it is set anew or cleared.
 */
#include "platform/RecordingCanvas.h"

#include "platform/FontSystem.h"

void TRecordingCanvas::SetClipRegion(const TRegion* region) {
  if (region)
    FClip = *region;
  else
    FClip.reset();
}

bool TRecordingCanvas::GetClipRegion(TRegion& region) const {
  if (!FClip) return false;
  region = *FClip;
  return true;
}

// The reference points into FOps, so it must not be used after the next Record or ClearOps.
TRecordingCanvas::TOp& TRecordingCanvas::Record(TKind kind) {
  TOp& op = FOps.emplace_back();
  op.Kind = kind;
  op.Clip = FClip;
  return op;
}

void TRecordingCanvas::FillRect(const TRect& rect, TColor color, TRasterOp op) {
  TOp& r = Record(TKind::FillRect);
  r.Rect = rect;
  r.Color = color;
  r.Op = op;
}

void TRecordingCanvas::SetPixel(int32_t x, int32_t y, TColor color) {
  TOp& r = Record(TKind::SetPixel);
  r.Points.push_back({x, y});
  r.Color = color;
}

void TRecordingCanvas::Polyline(const TPoint* points, int32_t count, const TPen& pen) {
  TOp& r = Record(TKind::Polyline);
  if (count > 0) r.Points.assign(points, points + count);
  r.Color = pen.Color;
  r.PenWidth = pen.Width;
  r.Op = pen.Op;
}

void TRecordingCanvas::DrawGlyphRun(const TGlyphRun& run) {
  TOp& r = Record(TKind::GlyphRun);
  if (run.Count > 0) {
    // Glyphs and positions are copied, so the record does not depend on the caller's arrays.
    r.Glyphs.assign(run.Glyphs, run.Glyphs + run.Count);
    r.Points.assign(run.Positions, run.Positions + run.Count);
  }
  r.Color = run.Color;
  r.Escapement = run.Escapement;
  if (run.Font) {
    r.FaceName = run.Font->FaceName();
    r.FontHeight = run.Font->Metrics().Height;
  }
}

void TRecordingCanvas::DrawImage(const TRect& dest, const TImageView&) {
  Record(TKind::Image).Rect = dest;
}

std::vector<TPoint> TRecordingCanvas::PixelsSet() const {
  std::vector<TPoint> pixels;
  // Taking the front point relies on SetPixel storing exactly one in its record.
  for (const TOp& op : FOps)
    if (op.Kind == TKind::SetPixel) pixels.push_back(op.Points.front());
  return pixels;
}
