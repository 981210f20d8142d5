#include "shell/ui/MainFormToolbarHost.h"

#include <QAction>

#include "shell/DocDispatcher.h"
#include "shell/FontCommandExecutor.h"
#include "shell/ToolCommands.h"
#include "window/ClipHistory.h"
#include "window/ClipboardManager.h"
#include "shell/ui/MainForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

void TMainFormToolbarHost::FocusDocument() {
  TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr;
  if (TDocFormWidget* widget = doc ? DocFormWidgetOf(*doc) : nullptr) {
    widget->Surface().setFocus();
    return;
  }
  FForm.setFocus();
}

void TMainFormToolbarHost::UpdateCommandStates() { FForm.UpdateCommandStates(); }

AnsiString TMainFormToolbarHost::MenuCaption(int32_t command) {
  const QAction* action = FForm.FindMenuAction(command);
  if (!action) return {};
  // The key text after the tab is not part of the caption.
  return action->text().section(QLatin1Char('\t'), 0, 0).toLatin1().toStdString();
}

QMenu* TMainFormToolbarHost::ContextMenu() { return FForm.GetPopupMenu("TLBAR"); }

void TMainFormToolbarHost::OpenRecentFile(int32_t command, int index) {
  if (command == 120 && FForm.OnRecentClick) {
    FForm.OnRecentClick(index);
    return;
  }
  // A recent picture or inserted file goes in at the active document's selection.
  if ((command == 3600 || command == 3620) && InsertFile) {
    const std::vector<std::string> files = RecentFiles(command);
    TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr;
    if (!doc || index < 0 || static_cast<size_t>(index) >= files.size()) return;
    InsertFile(*doc, files[static_cast<size_t>(index)]);
    FForm.InvalidateCommandStates();
    return;
  }
  IToolbarHost::OpenRecentFile(command, index);
}

std::vector<WideString> TMainFormToolbarHost::ClipboardHistory() {
  std::vector<WideString> texts;
  if (!Clipboard) return texts;
  for (const std::unique_ptr<TClipHistoryItem>& item : Clipboard->History()) texts.push_back(item->DisplayText());
  return texts;
}

void TMainFormToolbarHost::PasteHistoryItem(int index) {
  if (!Clipboard) return IToolbarHost::PasteHistoryItem(index);
  TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr;
  if (!doc) return;
  Clipboard->PasteHistoryItem(*doc, index);
}

std::vector<TFavoriteLink> TMainFormToolbarHost::Favorites() {
  if (FForm.FavoritesFolder.empty()) return {};
  return FindFavoriteLinks(FForm.FavoritesFolder);
}

void TMainFormToolbarHost::OpenFavorite(const std::filesystem::path& target) {
  if (!FForm.OpenPath) return IToolbarHost::OpenFavorite(target);
  FForm.OpenPath(target.string());
}

void TMainFormToolbarHost::SetBrushSlot(int slot, int32_t value) {
  TCopiedCharFormat& brush = CopiedCharFormat();
  brush.Attrs[slot] = value;
  brush.Present = true;
  if (Brush) Brush->StyleName.clear();
  FForm.InvalidateCommandStates();
}

AnsiString TMainFormToolbarHost::BrushStyleName() { return Brush ? Brush->StyleName : AnsiString(); }
