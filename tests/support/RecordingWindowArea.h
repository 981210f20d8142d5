#pragma once
// The main window's document area as the window commands see it: the window states and places
// they set are kept, the chooser answers as the test says, cascades are counted.
#include <map>
#include <string>
#include <vector>

#include "shell/commands/WindowCommands.h"

namespace testsupport {

class TRecordingWindowArea final : public IDocWindowArea {
public:
  TRect Area{0, 0, 900, 600};
  TRect UnplacedRect{};  // the place of a window no command placed yet
  std::map<const TDoc*, int32_t> States;
  std::map<const TDoc*, TRect> Rects;
  int Cascades = 0;
  std::vector<std::string> Asked;
  const TDoc* Excluded = nullptr;
  int32_t HelpTopic = -1;
  TDoc* Chosen = nullptr;

  TRect AreaRect() const override { return Area; }
  void Cascade() override { ++Cascades; }
  int32_t WindowState(const TDoc& doc) const override {
    auto it = States.find(&doc);
    return it == States.end() ? wsNormal : it->second;
  }
  void SetWindowState(TDoc& doc, int32_t state) override { States[&doc] = state; }
  void SetWindowRect(TDoc& doc, const TRect& rect) override { Rects[&doc] = rect; }
  TRect WindowRect(const TDoc& doc) const override {
    auto it = Rects.find(&doc);
    return it == Rects.end() ? UnplacedRect : it->second;
  }
  TDoc* ChooseDocWindow(const char* caption, const TDoc* excluded, int32_t helpTopic) override {
    Asked.push_back(caption);
    Excluded = excluded;
    HelpTopic = helpTopic;
    return Chosen;
  }
};

}  // namespace testsupport
