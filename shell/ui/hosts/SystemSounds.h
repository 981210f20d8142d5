#pragma once
// The system sounds of message boxes in the program: the sound scheme answers whether it has a
// sound for a message kind, and the beep is the desktop's.
#include "core/MessageServices.h"

class TShellSystemSounds final : public ISystemSounds {
public:
  // "Exclamation", "Hand", "Asterisk" and "Question" are the warning, error, information and
  // confirmation messages' events of the loaded scheme.
  bool SchemeHasSound(const std::string& eventName) override;
  void MessageBeep(int iconType) override;
};
