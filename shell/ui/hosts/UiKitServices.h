#pragma once
#include "core/UiKitServices.h"

class THelpManager;
class TMainForm;
class TToolbarManager;

// What the shared forms and controls ask of the program: help for F1, the main window's place for
// a floating tool window, the toolbars' list-hint setting.
class TShellUiKitServices final : public IUiKitServices {
public:
  TShellUiKitServices(TMainForm& form, TToolbarManager& toolbars, THelpManager& help)
      : FForm(form), FToolbars(toolbars), FHelp(help) {}
  // F1 in a form opens its help page.
  void ShowHelp(int32_t topic) override;
  // Centred on the main window, its bottom on the main window's bottom (above the status bar
  // when asked and the status bar shows).
  bool PlaceAtBottom(int32_t width, int32_t height, bool aboveStatusBar, TWindowOrigin& origin) override;
  bool ToolbarListHintsEnabled() override;
  // A list closed without a choice needs nothing more here: the combo box gives the focus back
  // itself, and no part of the program asks afterwards whether one did.
  void NoteToolbarListCancelled() override {}

private:
  TMainForm& FForm;
  TToolbarManager& FToolbars;
  THelpManager& FHelp;
};
