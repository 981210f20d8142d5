#pragma once
// The find loop's message pump as Esc reaches it: Esc counts as pressed once the cancel test has
// been asked CallsBeforeEsc times, or, when a deadline is set, at the first pump after it (as in
// the program, a press is seen when messages are next pumped). The last progress is kept.
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

#include "dialogs/find/FindMatcher.h"

namespace testsupport {

class TCancellingFindPump final : public IFindPump {
public:
  int64_t CallsBeforeEsc = std::numeric_limits<int64_t>::max();
  std::optional<std::chrono::steady_clock::time_point> Deadline;
  bool Cancelled = false;
  int32_t Progress = -1;

  void PumpFindMessages() override {
    if (Deadline && std::chrono::steady_clock::now() >= *Deadline) Cancelled = true;
  }
  bool FindCancelled() override {
    if (--CallsBeforeEsc < 0) Cancelled = true;
    return Cancelled;
  }
  void SetFindProgress(int32_t value) override { Progress = value; }
};

}  // namespace testsupport
