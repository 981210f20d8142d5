#pragma once
// Caret moves of the editing side: placing the caret at a position (with the typing attributes,
// the caret's shape and scrolling that follow), moving it to a paragraph and character, and
// moving it by a key with or without extending the selection.
#include <cstdint>

#include "document/Positions.h"

class TDoc;

// One character back; at a paragraph's start into the previous paragraph's last character.
// False (and the position unchanged) at the document's start.
bool StepBackPosition(const TDoc& doc, TDocPos& pos);
