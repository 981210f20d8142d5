/*
 * Keeps a canvas's clip in FSaved; FHadClip decides between restoring it and lifting the limit.
 */
#include "platform/Canvas.h"

#include "platform/Region.h"

TCanvasClipSaver::TCanvasClipSaver(TCanvas& canvas) : FCanvas(canvas), FSaved(std::make_unique<TRegion>()) {
  FHadClip = FCanvas.GetClipRegion(*FSaved);
}

TCanvasClipSaver::~TCanvasClipSaver() {
  FCanvas.SetClipRegion(FHadClip ? FSaved.get() : nullptr);
}
