#pragma once
// What the paragraph and font command families share: the Format Brush as the pointer tool,
// the toggle of an on/off slot, whether a record sets anything, and one run of a command on the
// command document.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

#include "core/Types.h"

class TDoc;

// The Format Brush is the main window's pointer tool.
bool FormatBrushOn();
// The new value of an on/off slot: mixed (unset) turns it on; the brush stops carrying a slot
// that is off; else the lowest bit flips.
int32_t ToggledSlot(int32_t current);
// Whether a format record (character or paragraph) sets any slot.
template <class TFormat>
bool AnySlotSet(const TFormat& format) {
  return std::any_of(std::begin(format.Slots), std::end(format.Slots), [](int32_t value) { return value != kUndefined; });
}
// Runs the command on the command document (none: nothing): its editing time is counted first,
// an error is shown with its text, and afterwards the selection's current formats are brought
// up to date for the toolbars and the next command.
void RunOnCommandDoc(const std::function<void(TDoc&)>& run);
