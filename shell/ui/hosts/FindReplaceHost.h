#pragma once
// The Find / Replace window in the program: the one window, made at start-up, and what its
// searches need of the program: the active document, messages and questions, the progress in
// the main window, the found-item sound, the clipboard for "^c", and while a search runs an
// application event filter that holds back mouse, key, wheel and close events of every window,
// shows a busy cursor and lets Esc cancel; a message or question shown meanwhile takes input as
// usual. The edit commands 3640 to 3648, browsing by find and
// the format pattern buttons reach the window through here.
#include <QObject>

#include <cstdint>
#include <memory>

#include "dialogs/find/FindReplaceModel.h"

class TDocDispatcher;
class TFindReplaceForm;
class TMainForm;

class TFindReplaceHost final : public QObject, public IFindReplaceHost {
public:
  TFindReplaceHost(TDocDispatcher& documents, TMainForm& mainForm);
  ~TFindReplaceHost() override;

  TFindReplaceForm& Form() { return *FForm; }

  // Commands 3640 and 3641 show a page; 3645 to 3648 run find kinds 0 to 3.
  void ShowFindReplace(TDoc& doc, int32_t page, int32_t command);
  // Browse by find: the search once in a direction, or the window when nothing was searched.
  void BrowseFind(bool forward);
  // The format pattern buttons (12001, 12441, 9001, 9301 and the replacement's 12002, 12442, 9002,
  // 9302).
  void RunFormatCommand(int32_t command);

  // IFindReplaceHost
  TDoc* ActiveDocument() override;
  void ShowInformation(const WideString& text) override;
  bool AskOptional(int32_t index, const WideString& text) override;
  void BeginSearch() override;
  void EndSearch() override;
  void StartProgress(int32_t steps, const WideString& text) override;
  void PlayFoundSound() override;
  void PasteClipboardAt(TDoc& doc) override;
  bool WindowVisible() override;
  void SetWindowVisible(bool visible) override;
  void FocusPatternBox(bool findBox) override;
  void ScopeChanged() override;
  void WindowClosed() override;
  bool SearchedDocumentClosed() override { return FSearchedClosed; }
  void PumpFindMessages() override;
  bool FindCancelled() override;
  void SetFindProgress(int32_t value) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  class TInputLetThrough;
  // Holds back input to every window (busy cursor, Esc cancels), or lets it through again.
  void HoldInput(bool held);

  TDocDispatcher& FDocuments;
  TMainForm& FMainForm;
  std::unique_ptr<TFindReplaceForm> FForm;
  int FSearchDepth = 0;
  bool FInputHeld = false;
  bool FCancelled = false;
  TDoc* FSearched = nullptr;
  bool FSearchedClosed = false;
  bool FProgressShown = false;
};
