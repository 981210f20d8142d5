/*
 * Passes the dialog's questions and results on to the toolbar manager it holds by reference, and
 * opens the dialog with itself as the host.
 */
#include "shell/ui/hosts/ToolbarCustomizeHost.h"

#include <stdexcept>

#include "shell/ui/CustomizeToolbarForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"

const TToolbarSettings& TToolbarCustomizeHost::CurrentSettings() { return FToolbars.Settings; }

bool TToolbarCustomizeHost::AlternativeShown() { return FToolbars.AlternativeShown; }

void TToolbarCustomizeHost::ApplySettings(const TToolbarSettings& settings) {
  // Checked before the first change, so a missing callback throws while the toolbars still have
  // their old settings.
  if (!FSettingsApplied) throw std::logic_error("nothing shows the toolbar options after the Toolbars dialog");
  TToolbarManager& toolbars = FToolbars;
  toolbars.Settings.Assign(settings);
  toolbars.GetButtonImages().Load(toolbars.Settings);
  toolbars.BuildToolbars();
  toolbars.UpdateStates();
  toolbars.RefreshToolbars();
  FSettingsApplied();
}

void TToolbarCustomizeHost::SwitchToolbars() { FToolbars.SwitchToolbars(); }

void TToolbarCustomizeHost::ExecuteCommand(int32_t command) {
  if (command == 6220) CustomizeToolbars(FToolbars, *this);
}
