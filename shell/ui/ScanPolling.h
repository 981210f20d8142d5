#pragma once
// Long counts over a document let pending input through at their polls; Esc pressed meanwhile
// cancels them.
#include "editing/WordFrequencies.h"

class THotKeyFilter;

class TShellScanPolling final : public TScanPolling {
public:
  explicit TShellScanPolling(THotKeyFilter& filter) : FFilter(filter) {}
  // Handles the pending input with Esc caught program-wide; true when Esc was among it.
  bool EndScan(TDoc& doc) override;

private:
  THotKeyFilter& FFilter;
};
