#pragma once
// Muting the program's event sounds: work that runs several steps (collecting into the Vavuro
// Ruze, a command that runs other commands) silences their sounds and plays its own once at the
// end. Those who play event sounds ask EventSoundsMuted first.

class TMutedEventSounds {
public:
  TMutedEventSounds();
  ~TMutedEventSounds();
  TMutedEventSounds(const TMutedEventSounds&) = delete;
  TMutedEventSounds& operator=(const TMutedEventSounds&) = delete;

private:
  bool FWas;
};

bool EventSoundsMuted();
