/*
 * Passes the beep and the shut-down question on to the system sounds and the command line, and
 * finds the active window's key-down count by way of the document dispatcher, any missing link
 * giving -1.
 */
#include "shell/ui/hosts/SoundManagerHost.h"

#include "core/CommandLine.h"
#include "core/MessageServices.h"
#include "document/Doc.h"
#include "shell/documents/DocDispatcher.h"
#include "window/DocForm.h"

void TShellSoundManagerHost::MessageBeep(int iconType) { FSystemSounds.MessageBeep(iconType); }

bool TShellSoundManagerHost::ShutDownSwitch() { return HasSwitch(swShutDown); }

int ActiveDocKeyDowns() {
  TDocDispatcher* documents = DocDispatcherInstance();
  TDoc* active = documents ? documents->ActiveDoc() : nullptr;
  const auto* form = active ? dynamic_cast<const TDocForm*>(active->Window()) : nullptr;
  return form ? form->RepeatCount() : -1;
}
