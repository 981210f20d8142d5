#pragma once
// What shows the clip library, as a test sets it: the page's folder, whether the page is on
// screen and the current clip; counts the rescans it is told of.
#include <string>

#include "window/ClipLibrarySearch.h"

namespace testsupport {

class TRecordingClipLibraryView final : public IClipLibraryView {
public:
  std::string ShownFolder() override { return Folder; }
  bool PageShown() override { return Shown; }
  void LibraryRescanned() override { ++Rescans; }
  std::string RecentClip() override { return Recent; }
  std::string Folder, Recent;
  bool Shown = false;
  int Rescans = 0;
};

}  // namespace testsupport
