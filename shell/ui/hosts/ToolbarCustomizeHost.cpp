#include "shell/ui/hosts/ToolbarCustomizeHost.h"

#include <stdexcept>

#include "shell/ui/CustomizeToolbarForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"

TToolbarManager& TToolbarCustomizeHost::Manager() {
  if (!Toolbars) throw std::logic_error("no toolbars are registered for the Toolbars dialog");
  return *Toolbars;
}

const TToolbarSettings& TToolbarCustomizeHost::CurrentSettings() { return Manager().Settings; }

bool TToolbarCustomizeHost::AlternativeShown() { return Manager().AlternativeShown; }

void TToolbarCustomizeHost::ApplySettings(const TToolbarSettings& settings) {
  if (!SettingsApplied) throw std::logic_error("nothing shows the toolbar options after the Toolbars dialog");
  TToolbarManager& toolbars = Manager();
  toolbars.Settings.Assign(settings);
  toolbars.GetButtonImages().Load(toolbars.Settings);
  toolbars.BuildToolbars();
  toolbars.UpdateStates();
  toolbars.RefreshToolbars();
  SettingsApplied();
}

void TToolbarCustomizeHost::SwitchToolbars() { Manager().SwitchToolbars(); }

void TToolbarCustomizeHost::ExecuteCommand(int32_t command) {
  if (command == 6220) CustomizeToolbars(Manager(), *this);
}
