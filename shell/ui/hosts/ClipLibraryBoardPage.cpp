#include "shell/ui/hosts/ClipLibraryBoardPage.h"

#include <stdexcept>

#include "core/MessageServices.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/PreviewForms.h"
#include "window/ClipLibrary.h"
#include "window/InlinePreviewCache.h"
#include "window/ui/ClipPagePicture.h"

QWidget* TClipLibraryBoardPage::CreatePageContent(QWidget& sheet) {
  if (!Dispatcher || !RefreshCommandStates || !Picture) throw std::logic_error("the side panel's Clip Library page is not wired");
  Panel = new TClipLibPanel(&sheet, ClipLibrary(), InlinePreviewCache(), *this);
  MarkChanged(true);
  return Panel;
}

void TClipLibraryBoardPage::RefreshPage(TDoc*) {
  if (!Panel) return;
  const bool changed = FChanged, reset = FReset;
  FChanged = FReset = false;
  Panel->Refresh(changed, reset);
}

std::vector<int32_t> TClipLibraryBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpClipLibrary); }

void TClipLibraryBoardPage::MarkChanged(bool reset) {
  FChanged = true;
  FReset = FReset || reset;
}

TClipLibPanel* TClipLibraryBoardPage::ShownPanel() const { return Panel && Panel->isVisible() ? Panel : nullptr; }

void TClipLibraryBoardPage::ExecuteCommand(int32_t command) { Dispatcher->ExecuteCommand(command); }

void TClipLibraryBoardPage::UpdateCommandStates() { RefreshCommandStates(); }

void TClipLibraryBoardPage::PlayEventSound(int32_t event) { MessageShell().PlayEventSound(event); }

QPixmap TClipLibraryBoardPage::ToolbarPicture(int32_t id) { return Picture(id); }

QImage TClipLibraryBoardPage::RenderDocumentPage(const std::string& clip) { return RenderClipFirstPage(clip, false); }

void TClipLibraryBoardPage::ShowLargePreview(const QImage& picture, const std::string& fileName, bool zoomed) {
  ShowImagePreview(picture, fileName, zoomed);
}
