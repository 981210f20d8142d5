#include "shell/desktop/ThreadStatus.h"

#include <chrono>
#include <thread>

#include "core/Messages.h"

namespace {

// The worker looks at the state this often while it waits for the dialog.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

}  // namespace

bool TThreadStatus::WaitWhilePaused() const {
  while (State() == TThreadState::Paused) std::this_thread::sleep_for(kPollInterval);
  return State() != TThreadState::StopAsked;
}

int TThreadStatus::Ask(const std::string& text, uint8_t kind, uint16_t buttons) {
  for (;;) {
    if (!WaitWhilePaused()) return mrAbort;
    // A worker nobody runs (no dialog watches) gets no answer.
    const TThreadState state = State();
    if (state != TThreadState::Running && state != TThreadState::Paused) return mrAbort;
    FText = text;
    FKind = kind;
    FButtons = buttons;
    // The fields above are published by this release store.
    if (ChangeState(TThreadState::Running, TThreadState::MessageAsked)) break;
  }
  for (;;) {
    const TThreadState state = State();
    if (state == TThreadState::MessageAnswered) break;
    if (state == TThreadState::StopAsked) return mrAbort;
    std::this_thread::sleep_for(kPollInterval);
  }
  const int answer = FAnswer;
  ChangeState(TThreadState::MessageAnswered, TThreadState::Running);
  return answer;
}

bool TThreadStatus::AnswerQuestion(
    const std::function<int(const std::string& text, uint8_t kind, uint16_t buttons)>& show) {
  if (!ChangeState(TThreadState::MessageAsked, TThreadState::Paused)) return false;
  FAnswer = show(FText, FKind, FButtons);
  // A stop asked for while the question was shown stands.
  ChangeState(TThreadState::Paused, TThreadState::MessageAnswered);
  return true;
}
