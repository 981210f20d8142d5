/*
 * Brings choices made in the Options dialog to the running program, through the option store, the
 * font manager, the toolbars, the document windows and the command dispatcher. ApplyColorScheme
 * only previews a smart-colour value and puts the old one back, while ApplyOptions has the options
 * holder apply the options and then refreshes what shows them.
 */
#include "shell/ui/hosts/OptionsEditorHost.h"

#include <stdexcept>

#include "core/FontManager.h"
#include "core/OptionsHolder.h"
#include "shell/CommandDispatcher.h"
#include "shell/commands/FullScreen.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "window/ui/RulerWidget.h"

std::vector<AnsiString> TShellOptionsEditorHost::FavoriteFonts() {
  // Throwing keeps a missing font manager from looking like a user without favourites.
  if (!FontManager) throw std::logic_error("no font manager is made for the favourite fonts");
  std::vector<AnsiString> fonts;
  for (int i = 0; i < FontManager->Favourites.Count(); ++i) fonts.push_back(FontManager->Favourites[i]);
  return fonts;
}

void TShellOptionsEditorHost::SetFavoriteFonts(const std::vector<AnsiString>& fonts) {
  if (!FontManager) throw std::logic_error("no font manager is made for the favourite fonts");
  FontManager->SetFavourites(fonts);
}

void TShellOptionsEditorHost::ApplyColorScheme(bool smartColors) {
  TColorOptions& colors = Options().Colors;
  const bool kept = colors.SmrtClrs;
  // The value goes into the shared options for the time of the preview, because painting code
  // reads it there.
  colors.SmrtClrs = smartColors;
  FOptionStoreHost.ApplyColorScheme(colors);
  FToolbars.RefreshToolbars();
  // This must be repaint, which paints before it returns. An update would only queue the painting,
  // and by then the old value would be back.
  FForm.repaint();
  colors.SmrtClrs = kept;
  FForm.update();
}

void TShellOptionsEditorHost::ApplyOptions() {
  // The options are applied first, so that the document windows, rulers and command states below
  // refresh from the new values.
  OptionsHolder().ApplyOptions();
  FDocuments.UpdateDocWindows();
  // The rulers read their unit and the document again (the widget has no meta-object of its own).
  for (QWidget* child : FForm.findChildren<QWidget*>())
    if (auto* ruler = dynamic_cast<TRulerWidget*>(child)) ruler->Refresh();
  FForm.UpdateCommandStates();
}

void TShellOptionsEditorHost::RefreshToolbars(bool rebuild) {
  // Rebuilding comes before the state update, so that the states are set on the toolbars as
  // rebuilt, and the refresh then shows them.
  if (rebuild) FToolbars.BuildToolbars();
  FToolbars.UpdateStates();
  FToolbars.RefreshToolbars();
}

bool TShellOptionsEditorHost::FullScreen() { return FScreen.Active(); }

void TShellOptionsEditorHost::RunCommand(int32_t command) {
  FDispatcher.ExecuteCommand(command);
}

void TShellOptionsEditorHost::SetFileDropTarget(bool accept) {
  FOptionStoreHost.SetFileDropTarget(accept);
}

int TShellOptionsEditorHost::SaveToIniFile(const TOptions& options, const std::string& fileName) {
  return OptionsHolder().SaveToIniFile(options, fileName);
}
