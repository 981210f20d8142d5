/*
 * Translates four message names into the sound manager's event numbers; an unknown name or a
 * missing manager answers false. The beep ignores its icon type, so each kind of message sounds
 * the same.
 */
#include "shell/ui/hosts/SystemSounds.h"

#include <QApplication>

#include "shell/sounds/SoundManager.h"

bool TShellSystemSounds::SchemeHasSound(const std::string& eventName) {
  TSoundManager* manager = SoundManager();
  if (!manager) return false;
  static constexpr struct {
    const char* Name;
    int32_t Event;
  } kMessageEvents[] = {{"Exclamation", 1000}, {"Hand", 1001}, {"Asterisk", 1002}, {"Question", 1003}};
  for (const auto& entry : kMessageEvents) {
    if (eventName == entry.Name) return manager->HasSoundFor(entry.Event);
  }
  return false;
}

void TShellSystemSounds::MessageBeep(int) { QApplication::beep(); }
