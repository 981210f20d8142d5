#pragma once
// The program a save tells of, as a test sees it: a plain save host that records the event
// sounds played.
#include <cstdint>
#include <vector>

#include "files/SavingOptions.h"

namespace testsupport {

class TRecordingSaveHost final : public TPlainSaveHost {
public:
  void PlayEventSound(int32_t event) override { Sounds.push_back(event); }
  std::vector<int32_t> Sounds;
};

}  // namespace testsupport
