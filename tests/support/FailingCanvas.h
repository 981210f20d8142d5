#pragma once
// A recording canvas whose drawing fails (throws) at a run of glyphs that starts with the glyph
// given; everything else is recorded as the recording canvas records it.
#include <cstdint>
#include <stdexcept>

#include "platform/RecordingCanvas.h"

namespace testsupport {

class TFailingCanvas final : public TRecordingCanvas {
public:
  explicit TFailingCanvas(uint32_t glyph) : Glyph(glyph) {}
  void DrawGlyphRun(const TGlyphRun& run) override {
    if (run.Count > 0 && run.Glyphs[0] == Glyph) throw std::runtime_error("drawing failed");
    TRecordingCanvas::DrawGlyphRun(run);
  }
  uint32_t Glyph;
};

}  // namespace testsupport
