/*
 * Opens the help, tips and about windows for the help commands; the tip manager outlives each tips
 * window, and the start-up choice goes into the options.
 */
#include "shell/ui/hosts/HelpCommandHost.h"

#include <QCheckBox>


#include "core/Options.h"
#include "core/TipManager.h"
#include "shell/HelpManager.h"
#include "shell/commands/CommandSounds.h"
#include "shell/ui/AboutForm.h"
#include "shell/ui/TipForm.h"

namespace {

constexpr int32_t kSoundTips = 8500;

}  // namespace

TShellHelpCommandHost::TShellHelpCommandHost(THelpManager& help) : FHelp(help) {}

TShellHelpCommandHost::~TShellHelpCommandHost() = default;

void TShellHelpCommandHost::ShowHelp(int32_t topic) {
  if (topic == 0)
    HelpManager().OpenHelpHome();
  else
    HelpManager().ShowHelp(topic);
}

void TShellHelpCommandHost::ShowTips() {
  PlayCommandSound(kSoundTips);
  // Made at the first showing and kept in the host, so later showings use the same manager.
  if (!FTips) FTips = std::make_unique<TTipManager>();
  TTipForm form(*FTips, HelpManager(), MainFormWidget());
  form.ShowModal();
  // Read after the modal loop ends, while the form still exists; the choice is stored however the
  // window was closed.
  Options().Internal.AdviseAtStartUp = form.StartUpChkBx->isChecked();
}

void TShellHelpCommandHost::ShowAbout() {
  TAboutForm form(MainFormWidget());
  form.ShowModal();
}
