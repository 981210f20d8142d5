#pragma once
// The program's services to the UI kit as a test sets them: help topics asked for and cancelled
// toolbar lists are recorded, the bottom placement and the list hints are the test's.
#include <cstdint>
#include <vector>

#include "core/UiKitServices.h"

namespace testsupport {

class TRecordingUiKitServices final : public IUiKitServices {
public:
  std::vector<int32_t> Topics;
  bool Places = false;  // a main window places tool windows at Place
  TWindowOrigin Place;
  bool Hints = true;
  int Cancelled = 0;

  void ShowHelp(int32_t topic) override { Topics.push_back(topic); }
  bool PlaceAtBottom(int32_t, int32_t, bool, TWindowOrigin& origin) override {
    if (Places) origin = Place;
    return Places;
  }
  bool ToolbarListHintsEnabled() override { return Hints; }
  void NoteToolbarListCancelled() override { ++Cancelled; }
};

}  // namespace testsupport
