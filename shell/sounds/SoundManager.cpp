/*
 * Turns an event id into sound: PlayEventSound sets the no-restart mark, Play applies the
 * silencing rules and picks the custom file or the scheme's image, and PlayImage hands the bytes
 * to the mixer and starts the output. The mark travels in NoRestartEvent, which must be set before
 * the request and is used up by it. The scheme is loaded when it is first needed, and loading may
 * put a question to the user.
 */
#include "shell/sounds/SoundManager.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/EventSounds.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "platform/AudioOut.h"
#include "shell/sounds/SoundEvents.h"

namespace {

TSoundManager* gSoundManager = nullptr;

// The answer goes to the mixer in the same Start call as the no-restart id. Event 2065 can carry
// both, since NoRestartMarkFor marks it on every request.
bool AlwaysStarts(int32_t eventId) {
  return eventId == kSoundEventSafeCopy || eventId == kSoundEventMisspelling || eventId == kSoundEventSuggestion ||
         eventId == kSoundEventAutoCorrect || eventId == kSoundEventLineEndWarning;
}

// The icon types of the message beeps, by message kind.
constexpr int kMessageBeepIcons[] = {48, 16, 64, 32};

bool ReadSoundFile(const std::string& fileName, std::vector<uint8_t>& bytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(fileName, error);
  // The size is tested before the buffer is allocated, so an oversized file costs no memory.
  // Exactly 64 MiB is still accepted.
  if (error || size > kMaxSoundFileSize || !std::filesystem::is_regular_file(fileName, error)) return false;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  // Keeps only the bytes really read, in case the file became shorter after its size was taken.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return true;
}

}  // namespace

TSoundManager::TSoundManager(IAudioOut& out, ISoundManagerHost& host) : FOut(&out), FHost(host) {}

void TSoundManager::UseAudioOut(IAudioOut& out) {
  FMixer.Clear();
  FOut = &out;
}

TSoundManager::~TSoundManager() {
  FMixer.Clear();
  // Only the registered manager unregisters itself, so destroying another instance leaves the
  // current one reachable.
  if (gSoundManager == this) gSoundManager = nullptr;
}

// Mute calls nest: after two Mute calls, one Unmute still leaves the manager silent. The
// program-wide event mute counts as well.
bool TSoundManager::Muted() const { return FMuteCount != 0 || EventSoundsMuted(); }

// The reference is good until the next LoadScheme or UnloadScheme, which destroy the scheme
// object.
TSoundScheme& TSoundManager::Scheme() {
  if (!FLoaded) LoadScheme();
  return *FScheme;
}

void TSoundManager::Play(int32_t eventId) {
  if (Muted() || Settings.IsDisabled(eventId) || FHost.ShutDownSwitch()) return;
  bool played = false;
  // A custom file shuts out the other choices: if it cannot be played, neither the scheme's sound
  // nor the beep takes its place.
  const std::string custom = Settings.GetOverride(eventId);
  if (!custom.empty()) {
    played = PlayWave(custom, eventId);
  } else if (const std::vector<uint8_t>* image = Scheme().GetWave(eventId)) {
    played = PlayImage(image->data(), image->size(), eventId);
  }
  // Message boxes are never silent for want of a sound or a device.
  if (!played && eventId >= kSoundEventWarningMessage && eventId <= kSoundEventConfirmationMessage && custom.empty()) {
    // The table is indexed by distance from 1000, so event 1001 takes entry 1, icon 16. The range
    // test above keeps the index within 0 to 3.
    FHost.MessageBeep(kMessageBeepIcons[eventId - kSoundEventWarningMessage]);
  }
}

bool TSoundManager::PlayWave(const std::string& fileName, int32_t eventId) {
  std::vector<uint8_t> bytes;
  if (!ReadSoundFile(fileName, bytes)) {
    // PlayImage, which normally uses up the mark, is not reached here; left set, the mark would
    // apply to the next, unrelated request.
    NoRestartEvent = 0;
    return false;
  }
  return PlayImage(bytes.data(), bytes.size(), eventId);
}

bool TSoundManager::PlayWave(const uint8_t* image, size_t size, int32_t eventId) { return PlayImage(image, size, eventId); }

bool TSoundManager::PlayImage(const uint8_t* image, size_t size, int32_t eventId) {
  // Taken and cleared before the mixer is asked, so each way out of this method leaves no mark
  // behind.
  const int32_t noRestart = NoRestartEvent;
  NoRestartEvent = 0;
  switch (FMixer.Start(eventId, image, size, noRestart, AlwaysStarts(eventId))) {
    // Counts as played, so Play adds no beep to a message sound that is still running.
    case TSoundMixer::TStart::KeptPlaying: return true;
    case TSoundMixer::TStart::TooManyVoices:
    case TSoundMixer::TStart::Unplayable: return false;
    case TSoundMixer::TStart::Started: break;
  }
  if (FOut->Start(FMixer)) return true;
  // No device: nothing is heard and nothing waits to be.
  FMixer.Clear();
  return false;
}

bool TSoundManager::HasSoundFor(int32_t eventId) { return Scheme().HasSound(eventId); }

void TSoundManager::UnloadScheme() {
  if (!FLoaded) return;
  FScheme.reset();
  FLoaded = false;
}

void TSoundManager::LoadScheme() {
  UnloadScheme();
  // FLoaded stays false until the end, so an event sounded while the question is open would enter
  // LoadScheme again through Scheme(). Muted, Play returns before it gets that far.
  Mute();
  auto scheme = std::make_unique<TSoundScheme>(Settings.SchemeFile);
  if (!scheme->Valid()) {
    const int answer = ShowMessageDlg("File \"" + RichLiteral(Settings.SchemeFile) +
                                          "\" is corrupted, or is not a valid data plugin.\rDo you wish to retain this "
                                          "data plugin and make another attempt later?",
                                      mtWarning, mbYesNo);
    // Yes keeps the name, so a later load tries the file again; No forgets it. Either way an empty
    // scheme stands in for now, and Scheme() has an object to return.
    if (answer != mrYes) Settings.SchemeFile.clear();
    scheme = std::make_unique<TSoundScheme>(std::string());
  }
  FScheme = std::move(scheme);
  Unmute();
  FLoaded = true;
}

TSoundManager* SoundManager() { return gSoundManager; }
void SetSoundManager(TSoundManager* manager) { gSoundManager = manager; }

void PlayEventSound(int32_t eventId, int heldKeyDowns) {
  TSoundManager* manager = gSoundManager;
  if (!manager) return;
  if (const int32_t mark = NoRestartMarkFor(eventId, heldKeyDowns)) manager->NoRestartEvent = mark;
  manager->Play(eventId);
}
