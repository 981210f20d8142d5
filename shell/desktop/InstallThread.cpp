#include "shell/desktop/InstallThread.h"

#include <utility>

TInstallThread::TInstallThread(std::vector<TInstallEntry> entries, TInstallThreadStatus& status)
    : FEntries(std::move(entries)), FStatus(status) {
  FStatus.Position = 0;
  FStatus.SetState(TThreadState::Running);
  FThread = std::thread([this] { RunInstallCopy(FEntries, FStatus); });
}

TInstallThread::~TInstallThread() {
  Stop();
  Wait();
}

void TInstallThread::Stop() {
  // Only a worker still at work is asked; a finished or failed one keeps its end. The worker may
  // move on between the look and the change: then look again.
  for (;;) {
    const TThreadState state = FStatus.State();
    if (state == TThreadState::Idle || state == TThreadState::Finished || state == TThreadState::Failed ||
        state == TThreadState::StopAsked)
      return;
    if (FStatus.ChangeState(state, TThreadState::StopAsked)) return;
  }
}

void TInstallThread::Wait() {
  if (FThread.joinable()) FThread.join();
}
