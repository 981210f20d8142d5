#pragma once
// The command environment of one document whose answers a test sets: the selection, the view
// mode, the zoom, print preview, the browse object and the favourites folder; what the commands
// apply (zoom, zoom mode, preview zoom, font slots) is recorded in order. The main window answers
// as in TNoProgramEnvironment.
#include <filesystem>
#include <string>
#include <vector>

#include "support/NoProgramEnvironment.h"

namespace testsupport {

class TScriptedDocEnvironment : public TNoProgramEnvironment {
public:
  bool Selection = false, RowEndsOnly = false, MixedLanguage = false;
  int32_t View = 0, Browse = 0;
  bool SelectionLanguageMixed(TDoc&) override { return MixedLanguage; }
  int32_t ViewMode(TDoc&) override { return View; }
  int32_t BrowseObjectKind() override { return Browse; }
  int32_t Zoom = 100, Mode = 3;
  std::vector<std::string> Log;

  bool HasSelection(TDoc&) override { return Selection; }
  bool SelectionOnRowEndsOnly(TDoc&) override { return RowEndsOnly; }
  bool AtRowEndMark(TDoc&) override { return RowEndsOnly; }
  int32_t ZoomPercent(TDoc&) override { return Zoom; }
  int32_t ZoomMode(TDoc&) override { return Mode; }
  void SetZoomMode(TDoc&, int32_t mode) override {
    Mode = mode;
    Log.push_back("mode " + std::to_string(mode));
  }
  void ChangeZoom(TDoc&, int32_t percent) override {
    Zoom = percent;
    Log.push_back("zoom " + std::to_string(percent));
  }
  void SetZoomAround(TDoc&, int32_t percent, int32_t x, int32_t y) override {
    Zoom = percent;
    Log.push_back("zoom " + std::to_string(percent) + " at " + std::to_string(x) + "," + std::to_string(y));
  }
  void ApplyFontSlot(TDoc&, int32_t slot, int32_t value, const AnsiString& name) override {
    Log.push_back("slot " + std::to_string(slot) + " " + std::to_string(value) + " " + name);
  }
  bool Preview = false;
  bool InPrintPreview(TDoc&) override { return Preview; }
  void SetPreviewZoom(int32_t percent, int32_t mode) override {
    Log.push_back("preview " + std::to_string(percent) + " " + std::to_string(mode));
  }
};

}  // namespace testsupport
