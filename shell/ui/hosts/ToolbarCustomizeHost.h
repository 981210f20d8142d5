#pragma once
#include <functional>
#include <utility>

#include "shell/CommandDispatcher.h"
#include "shell/toolbars/CustomizeToolbarModel.h"

class TToolbarManager;

// The toolbars of the main window as the "Toolbars" dialog customises them, and the command that
// opens the dialog (6220: the View menu, the toolbars' context menu, an overflow pop-up's button).
class TToolbarCustomizeHost final : public IToolbarCustomizeHost, public ICommandRangeExecutor {
public:
  // settingsApplied: what else shows the toolbar options (the hints of the document windows'
  // buttons and of the side panel's commands).
  TToolbarCustomizeHost(TToolbarManager& toolbars, std::function<void()> settingsApplied)
      : FToolbars(toolbars), FSettingsApplied(std::move(settingsApplied)) {}
  const TToolbarSettings& CurrentSettings() override;
  bool AlternativeShown() override;
  // The toolbars take the settings: pictures, rows and states; then what else shows them.
  void ApplySettings(const TToolbarSettings& settings) override;
  void SwitchToolbars() override;
  void ExecuteCommand(int32_t command) override;

private:
  TToolbarManager& FToolbars;
  std::function<void()> FSettingsApplied;
};
