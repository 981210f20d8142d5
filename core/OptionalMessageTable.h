#pragma once
// The answer buttons of each optional message (indexes 0 to 50), which the message facility
// shows when a caller asks an optional message by its index alone (core/Messages.h).
#include <cstdint>

inline constexpr uint8_t kOptionalMessageCount = 51;

// The button set (mbYes ... of core/Messages.h) of the optional message; Yes and No, the
// questions' set, for an index whose message asks without choices of its own, OK for one beyond
// the table.
uint16_t OptionalMessageButtonSet(uint8_t index);
