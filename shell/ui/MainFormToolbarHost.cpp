#include "shell/ui/MainFormToolbarHost.h"

#include <QAction>

#include "shell/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "window/ClipHistory.h"
#include "window/ClipboardManager.h"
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
  IToolbarHost::OpenRecentFile(command, index);
}

std::vector<WideString> TMainFormToolbarHost::ClipboardHistory() {
  std::vector<WideString> texts;
  for (const auto& item : ClipboardManager().History()) texts.push_back(item->DisplayText());
  return texts;
}

void TMainFormToolbarHost::PasteHistoryItem(int index) {
  if (TDoc* doc = Documents ? Documents->ActiveDoc() : nullptr) ClipboardManager().PasteHistoryItem(*doc, index);
}
