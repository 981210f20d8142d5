#pragma once
// The Go To window in the program: made on first use, kept for the run, working on the active
// document. It hides when the last document closes or header/footer editing starts, and its
// bookmark list follows the documents' bookmarks.
#include <memory>

#include "dialogs/ui/GoToForm.h"

class TCommandDispatcher;
class TDocDispatcher;
class QWidget;

class TShellGoToHost final : public IGoToHost {
public:
  TShellGoToHost(TDocDispatcher& documents, TCommandDispatcher& commands, QWidget& mainForm);
  ~TShellGoToHost() override;

  // 4500 (kind -1 keeps the kind chosen last) and the status bar's panels (203600 with a kind).
  void ShowGoTo(int32_t kind);
  // After every command and every change of the open documents: hidden when there is nothing
  // to go to in, else the bookmark list and the counts follow.
  void DocumentsChanged();
  void BookmarksChanged();
  // Header/footer editing begins: the window hides.
  void HideWindow();
  // The window once made; nullptr before the first Go To.
  TGoToForm* Form() const { return FForm.get(); }

  TDoc* ActiveDocument() override;
  void LeaveHeaderFooter(TDoc& doc) override;
  void BookmarkSortChanged() override;
  void ShowRangeMessage(const std::string& text) override;

private:
  TDocDispatcher& FDocuments;
  TCommandDispatcher& FCommands;
  QWidget& FMainForm;
  std::unique_ptr<TGoToForm> FForm;
};
