/*
 * Clears the filter's Esc flag before and after running pending events, so only an Esc from this
 * poll counts; an existing hot key registration survives.
 */
#include "shell/ui/ScanPolling.h"

#include <QCoreApplication>

#include "shell/HotKeyManager.h"
#include "shell/ui/HotKeyFilter.h"

bool TShellScanPolling::EndScan(TDoc&) {
  THotKeyManager& keys = HotKeyManager();
  const bool registered = keys.EscHotKeyRegistered();
  keys.RegisterEscHotKey();
  FFilter.ClearEscPressed();
  QCoreApplication::processEvents();
  const bool cancelled = FFilter.EscPressed();
  FFilter.ClearEscPressed();
  if (!registered) keys.UnregisterEscHotKey();
  return cancelled;
}
