/*
 * Builds the side panel's clip page and passes its requests on to the program. Changes are only
 * noted in two flags, and the next RefreshPage hands them to the panel. The windows must be
 * provided before the page is made, because creating it and several of its requests throw without
 * them.
 */
#include "shell/ui/hosts/ClipLibraryBoardPage.h"

#include <stdexcept>

#include "core/MessageServices.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/PreviewForms.h"
#include "window/ClipLibrary.h"
#include "window/InlinePreviewCache.h"
#include "window/ui/ClipPagePicture.h"

const TClipLibraryWindows& TClipLibraryBoardPage::Windows() const {
  if (!FWindows) throw std::logic_error("the side panel's Clip Library page has no windows registered");
  return *FWindows;
}

QWidget* TClipLibraryBoardPage::CreatePageContent(QWidget& sheet) {
  // Called only for its check: it throws before a panel exists.
  Windows();
  Panel = new TClipLibPanel(&sheet, ClipLibrary(), InlinePreviewCache(), *this);
  MarkChanged(true);
  return Panel;
}

void TClipLibraryBoardPage::RefreshPage(TDoc*) {
  // Returning before the flags are cleared keeps the marks until there is a panel to take them.
  if (!Panel) return;
  const bool changed = FChanged, reset = FReset;
  // Cleared before the refresh, so that a change marked while the panel refreshes is kept for the
  // next round.
  FChanged = FReset = false;
  Panel->Refresh(changed, reset);
}

std::vector<int32_t> TClipLibraryBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpClipLibrary); }

void TClipLibraryBoardPage::MarkChanged(bool reset) {
  FChanged = true;
  // A reset sticks until the next refresh: MarkChanged(true) followed by MarkChanged(false) still
  // rebuilds the tree.
  FReset = FReset || reset;
}

TClipLibPanel* TClipLibraryBoardPage::ShownPanel() const { return Panel && Panel->isVisible() ? Panel : nullptr; }

void TClipLibraryBoardPage::ExecuteCommand(int32_t command) { FCommands.ExecuteCommand(command); }

void TClipLibraryBoardPage::UpdateCommandStates() { Windows().Form.UpdateCommandStates(); }

void TClipLibraryBoardPage::PlayEventSound(int32_t event) { MessageShell().PlayEventSound(event); }

QPixmap TClipLibraryBoardPage::ToolbarPicture(int32_t id) {
  TToolbarButtonImages& images = Windows().Toolbars.GetButtonImages();
  const int32_t index = images.ImageIndexOf(id);
  // A negative index means there is no picture for this id, and the caller gets a null pixmap.
  return index < 0 ? QPixmap() : images.Picture(index, false, false, 1);
}

QImage TClipLibraryBoardPage::RenderDocumentPage(const std::string& clip) { return RenderClipFirstPage(clip, false); }

void TClipLibraryBoardPage::ShowLargePreview(const QImage& picture, const std::string& fileName, bool zoomed) {
  ShowImagePreview(picture, fileName, zoomed);
}
