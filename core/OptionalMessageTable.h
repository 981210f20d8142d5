#pragma once
// The optional messages (indexes 0 to 50): the questions and notices a person may answer once and
// for all. Each entry holds the message's text as the Optional Messages dialog lists it ("%s" and
// "%d" where the asking code fills in names and numbers; the code that asks builds its own text,
// which may differ in the story it names) and the answer buttons it offers.
#include <cstdint>

inline constexpr uint8_t kOptionalMessageCount = 51;

struct TOptionalMessage {
  const char* Text;  // UTF-8, carriage returns between lines; empty for an index no longer asked
  uint16_t Buttons;  // a button set of core/Messages.h
};

// The entry of the index; an empty entry with OK for an index beyond the table.
const TOptionalMessage& OptionalMessageEntry(uint8_t index);

// The text of the entry, the one a caller asks with where it fills in nothing of its own.
inline const char* OptionalMessageText(uint8_t index) { return OptionalMessageEntry(index).Text; }

// The button set the message facility shows when a caller asks an optional message by its index
// alone (core/Messages.h).
uint16_t OptionalMessageButtonSet(uint8_t index);
