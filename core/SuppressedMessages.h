#pragma once
// A stretch of work during which no message dialog may open: a preview loading or painting a
// file nobody opened has no one to tell or ask (a question is answered Cancel).
#include "core/Messages.h"

// Suppresses messages for its life and brings back the state before when it goes.
class TSuppressedMessages {
public:
  TSuppressedMessages() : FBefore(MessagesSuppressed) { MessagesSuppressed = true; }
  ~TSuppressedMessages() { MessagesSuppressed = FBefore; }
  TSuppressedMessages(const TSuppressedMessages&) = delete;
  TSuppressedMessages& operator=(const TSuppressedMessages&) = delete;

private:
  bool FBefore;
};
