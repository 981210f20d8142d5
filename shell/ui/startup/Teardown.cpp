/*
 * Runs the recorded undo steps last first, a nested group being unwound at its own place in the
 * order.
 */
#include "shell/ui/startup/Teardown.h"

void TTeardown::Unwind() {
  std::vector<std::function<void()>> steps;
  steps.swap(FSteps);
  while (!steps.empty()) {
    std::function<void()> undo = std::move(steps.back());
    steps.pop_back();
    undo();
  }
}

TTeardown& TTeardown::Group() {
  // Held by pointer, so the reference captured below stays valid when FGroups grows.
  FGroups.push_back(std::make_unique<TTeardown>());
  TTeardown& group = *FGroups.back();
  Then([&group] { group.Unwind(); });
  return group;
}
