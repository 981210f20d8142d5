#include "shell/ui/hosts/HelpCommandHost.h"

#include <QCheckBox>

#include <stdexcept>

#include "core/Options.h"
#include "core/TipManager.h"
#include "shell/HelpManager.h"
#include "shell/commands/CommandSounds.h"
#include "shell/ui/AboutForm.h"
#include "shell/ui/TipForm.h"

namespace {

constexpr int32_t kSoundTips = 8500;

}  // namespace

TShellHelpCommandHost::TShellHelpCommandHost() = default;

TShellHelpCommandHost::~TShellHelpCommandHost() = default;

THelpManager& TShellHelpCommandHost::HelpManager() {
  if (!Help) throw std::logic_error("the help manager is not made");
  return *Help;
}

void TShellHelpCommandHost::ShowHelp(int32_t topic) {
  if (topic == 0)
    HelpManager().OpenHelpHome();
  else
    HelpManager().ShowHelp(topic);
}

void TShellHelpCommandHost::ShowTips() {
  PlayCommandSound(kSoundTips);
  if (!FTips) FTips = std::make_unique<TTipManager>();
  TTipForm form(*FTips, HelpManager(), MainFormWidget());
  form.ShowModal();
  Options().Internal.AdviseAtStartUp = form.StartUpChkBx->isChecked();
}

void TShellHelpCommandHost::ShowAbout() {
  TAboutForm form(MainFormWidget());
  form.ShowModal();
}
