#pragma once
// A step run from a widget's event handler: an error it throws is shown to the person, never
// left to unwind through the event loop.
#include <exception>

#include "core/Messages.h"

template <class TStep>
void Guarded(TStep step) {
  try {
    step();
  } catch (const std::exception& error) {
    ShowErrorMsg(error.what());
  }
}
