#pragma once
// The desktop's sound scheme as the message facility asks it: the event names the scheme has a
// sound for are set by a test; the beeps played are recorded by their icon type. It stands where
// the sound device answers.
#include <set>
#include <string>
#include <vector>

#include "core/MessageServices.h"

namespace testsupport {

class TRecordingSystemSounds final : public ISystemSounds {
public:
  std::set<std::string> Scheme;
  std::vector<int> Beeps;
  bool SchemeHasSound(const std::string& eventName) override { return Scheme.count(eventName) > 0; }
  void MessageBeep(int iconType) override { Beeps.push_back(iconType); }
};

}  // namespace testsupport
