#pragma once
// The numbered sound events: every audible reaction of the program is asked for by its event id
// through PlayEventSound; what is heard is the sound manager's decision. The fixed table links
// each id to the name that sound-scheme files use; "EVENTNAMES" gives the display names of the
// events a person can configure one by one.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TEventName {
  int32_t Id;
  const char* Name;
};

// The 108 events, sorted by name in byte order.
inline constexpr size_t kEventNameCount = 108;
extern const TEventName EventNames[kEventNameCount];

// The id of the event named exactly name (case-sensitive), or -1.
int32_t EventIdByName(const std::string& name);
// The name of an event id, or nullptr.
const char* EventNameById(int32_t id);

// The configurable events with their display names, in id order (from "EVENTNAMES"). Throws
// when the resource is missing or damaged: the program is built with it.
std::vector<std::pair<int32_t, std::string>> LoadEventDisplayNames();

// Event ids the sound rules treat specially.
inline constexpr int32_t kSoundEventSafeCopy = 2065;
inline constexpr int32_t kSoundEventMisspelling = 2180;
inline constexpr int32_t kSoundEventSuggestion = 2190;
inline constexpr int32_t kSoundEventAutoCorrect = 2200;
inline constexpr int32_t kSoundEventDelete = 2300;
inline constexpr int32_t kSoundEventCopy = 2320;
inline constexpr int32_t kSoundEventPaste = 2340;
inline constexpr int32_t kSoundEventBreak = 12400;
inline constexpr int32_t kSoundEventKeystroke = 12000;
inline constexpr int32_t kSoundEventLastKeystroke = 12450;
inline constexpr int32_t kSoundEventLineEndWarning = 12500;
inline constexpr int32_t kSoundEventMouseClick = 13000;
inline constexpr int32_t kSoundEventDoubleClick = 13100;
inline constexpr int32_t kSoundEventWarningMessage = 1000;
inline constexpr int32_t kSoundEventConfirmationMessage = 1003;

// The event to mark as not to restart while its sound still plays, before it is played: the Safe
// Copy always; deleting, copying, pasting and Enter only while their key is held (the active
// window has counted two or more key-downs since the last key-up; heldKeyDowns is that count, or
// -1 with no active document); 0 for no mark.
int32_t NoRestartMarkFor(int32_t eventId, int heldKeyDowns);
