#pragma once
// The record a worker thread (a download, the copying of an installation) shares with the
// dialog that started it. The worker never shows anything: it stores a question here, asks for
// it to be shown and waits; the dialog's timer on the main thread shows it and stores the
// answer. There are no locks: the state byte is stored with release and loaded with acquire
// ordering, and the question and answer fields are written only by the side that then hands
// the state over.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

enum class TThreadState : uint8_t {
  Idle = 0,             // no worker (dialog)
  Running = 1,          // the worker works (dialog when it starts it; worker after an answer)
  Paused = 2,           // the worker waits before its next step (dialog)
  Finished = 3,         // the worker's job is complete (worker)
  Failed = 4,           // the worker ended without completing, or was stopped (worker)
  MessageAsked = 5,     // the worker asks the dialog to show its question (worker)
  MessageAnswered = 6,  // the answer is stored (dialog)
  StopAsked = 7,        // the dialog asks the worker to stop; never read as success (dialog)
};

class TThreadStatus {
public:
  TThreadState State() const { return static_cast<TThreadState>(FState.load(std::memory_order_acquire)); }
  void SetState(TThreadState state) { FState.store(static_cast<uint8_t>(state), std::memory_order_release); }
  // Changes the state only when it is still `from` (the two sides may act at the same moment).
  bool ChangeState(TThreadState from, TThreadState to) {
    auto expected = static_cast<uint8_t>(from);
    return FState.compare_exchange_strong(expected, static_cast<uint8_t>(to), std::memory_order_acq_rel);
  }

  // Worker side. Waits while the dialog holds the worker paused; false when it asked the worker
  // to stop.
  bool WaitWhilePaused() const;
  // Asks a question (kind and buttons of core/Messages.h) and waits for the dialog's answer;
  // mrAbort when the dialog asks the worker to stop meanwhile. The state is Running afterwards.
  int Ask(const std::string& text, uint8_t kind, uint16_t buttons);

  // Dialog side. When the worker asked a question: pauses it, shows the question through show,
  // stores the answer and hands it over. True when a question was answered.
  bool AnswerQuestion(const std::function<int(const std::string& text, uint8_t kind, uint16_t buttons)>& show);

  // Progress the dialog shows: a download's bytes and length, an installation's files copied.
  std::atomic<int64_t> Position{0};
  std::atomic<int64_t> Maximum{0};

private:
  std::atomic<uint8_t> FState{0};
  std::string FText;
  uint8_t FKind = 0;
  uint16_t FButtons = 0;
  int FAnswer = 0;
};

// A download's worker and its dialog share one of these; so do the installation's.
using TDownloadThreadStatus = TThreadStatus;
using TInstallThreadStatus = TThreadStatus;
