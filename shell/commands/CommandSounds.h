#pragma once
// The event sounds the command executors play. A command that runs other commands' steps
// silences their sounds meanwhile (TMutedEventSounds) and plays its own once.
#include <cstdint>

#include "core/EventSounds.h"
#include "core/MessageServices.h"

inline constexpr int32_t kSoundNew = 2000, kSoundOpened = 2020, kSoundClosed = 2040, kSoundPreview = 2100;

inline void PlayCommandSound(int32_t event) {
  if (!EventSoundsMuted()) MessageShell().PlayEventSound(event);
}
