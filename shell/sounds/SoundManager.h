#pragma once
// TSoundManager decides what an event sounds like: the event's custom file, the scheme's sound,
// a system beep for message boxes, or nothing; it plays through the mixer into the audio output.
// One exists while the program runs (made early in start-up); PlayEventSound reaches it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/SoundMixer.h"
#include "shell/sounds/SoundScheme.h"
#include "shell/sounds/SoundSettings.h"

class IAudioOut;
class TSettingsStorage;

// What the manager needs of the program beside the audio output.
class ISoundManagerHost {
public:
  virtual ~ISoundManagerHost() = default;
  // The system's standard beep for a message-box icon type (48 exclamation, 16 hand, 64
  // asterisk, 32 question).
  virtual void MessageBeep(int iconType) = 0;
  // The command line holds the switch that keeps the program silent.
  virtual bool ShutDownSwitch() = 0;
};

class TSoundManager {
public:
  TSoundManager(IAudioOut& out, ISoundManagerHost& host);
  ~TSoundManager();
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  TSoundSettings Settings;
  // Per-request controls: an event whose sound must not restart while it plays (0: none),
  // cleared by every request that reaches the output. KeepCurrentSound and SlowAsyncPlayback
  // are kept for their callers; the mixer never cuts a sound off and never blocks.
  int32_t NoRestartEvent = 0;
  bool KeepCurrentSound = false;
  bool SlowAsyncPlayback = false;

  // Plays an event: nothing while muted, when the event is disabled or with the shut-down
  // switch; else its custom file (a missing file stays silent), else the scheme's sound, else a
  // beep for message boxes (1000 to 1003).
  void Play(int32_t eventId);
  // Plays a WAV file or image for an event (0: a preview). True when it started or is left
  // playing by the no-restart rule.
  bool PlayWave(const std::string& fileName, int32_t eventId);
  bool PlayWave(const uint8_t* image, size_t size, int32_t eventId);

  void Mute() { ++FMuteCount; }
  void Unmute() { --FMuteCount; }
  bool Muted() const;

  // The scheme has a sound for the event (loads it first).
  bool HasSoundFor(int32_t eventId);
  // Key-stroke sounds are on unless event 12000 is disabled.
  bool TypingSoundsEnabled() const { return !Settings.IsDisabled(12000); }

  // (Re)loads the scheme named in the settings; a damaged one asks whether to keep its name.
  void LoadScheme();
  void UnloadScheme();
  bool Loaded() const { return FLoaded; }
  TSoundScheme& Scheme();

  const TSoundMixer& Mixer() const { return FMixer; }

private:
  bool PlayImage(const uint8_t* image, size_t size, int32_t eventId);

  IAudioOut& FOut;
  ISoundManagerHost& FHost;
  TSoundMixer FMixer;
  std::unique_ptr<TSoundScheme> FScheme;
  int FMuteCount = 0;
  bool FLoaded = false;
};

// The process-wide manager; nullptr outside the program's run.
TSoundManager* SoundManager();
void SetSoundManager(TSoundManager* manager);

// Asks for an event's sound. heldKeyDowns: the key-downs the active document window has counted
// since the last key-up, or -1 without an active document. Does nothing without a manager.
void PlayEventSound(int32_t eventId, int heldKeyDowns);

// Custom WAV files larger than this are not played.
inline constexpr size_t kMaxSoundFileSize = size_t(64) << 20;
