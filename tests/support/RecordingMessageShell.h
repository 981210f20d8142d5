#pragma once
// What the message facility asks of the program, answered as a test sets it and recorded: the
// event sounds, the refreshes, the status panel texts, the optional messages asked about.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/MessageServices.h"
#include "core/Messages.h"

namespace testsupport {

class TRecordingMessageShell final : public IMessageShell {
public:
  bool IsTerminating = false;
  bool HasMainForm = true;
  bool OwnerVisible = true;
  // The button set of an optional message; Yes and No unless set.
  std::map<uint8_t, uint16_t> OptionalButtons;
  // Sounds below it are not recorded (the message dialogs' own are 1000 + kind).
  int FirstRecordedSound = 0;
  // Recorded.
  int HideCalls = 0, Foregrounds = 0, Invalidations = 0, EditNotes = 0;
  std::vector<int> Sounds;
  std::map<int, std::string> StatusItems;
  std::vector<int> OptionalIndexes;

  bool Terminating() override { return IsTerminating; }
  std::string ApplicationTitle() override { return "Quillora Word Processor"; }
  void BringLastPopupToFront() override { ++Foregrounds; }
  bool OwnerWindowVisible() override { return OwnerVisible; }
  void HideOwnerWindow() override {
    ++HideCalls;
    OwnerVisible = false;
  }
  void PlayEventSound(int eventId) override {
    if (eventId >= FirstRecordedSound) Sounds.push_back(eventId);
  }
  bool MainFormExists() override { return HasMainForm; }
  void SetStatusPanelText(int item, const std::string& text) override { StatusItems[item] = text; }
  void InvalidateCommandStates() override { ++Invalidations; }
  void NoteMessageShownDuringEdit() override { ++EditNotes; }
  uint16_t OptionalMessageButtons(uint8_t index) override {
    OptionalIndexes.push_back(index);
    auto it = OptionalButtons.find(index);
    return it == OptionalButtons.end() ? mbYesNo : it->second;
  }
};

}  // namespace testsupport
