/*
 * Keeps one mute flag that nested guards set and restore, so sounds stay muted until the outermost
 * guard ends.
 */
#include "core/EventSounds.h"

namespace {

bool gMuted = false;

}  // namespace

TMutedEventSounds::TMutedEventSounds() : FWas(gMuted) { gMuted = true; }
TMutedEventSounds::~TMutedEventSounds() { gMuted = FWas; }
bool EventSoundsMuted() { return gMuted; }
