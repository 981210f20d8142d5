#pragma once
// What the bookmark list of the side panel asks of the program: the rows its widget shows, the
// one-line string dialog, and the focus given to the side panel or to the document window.
#include <functional>

#include "shell/commands/BookmarkPanel.h"

class TBookmarkListBox;
class TMainFormToolbarHost;

class TShellBookmarkPanelHost final : public IBookmarkPanelHost {
public:
  // The focus goes back to the document window through the toolbars' host.
  explicit TShellBookmarkPanelHost(TMainFormToolbarHost& focus) : FFocus(focus) {}
  int32_t VisibleRows() override;
  bool AskString(const char* caption, AnsiString& text, int maxLength,
                 const std::function<bool(const AnsiString&)>& validate) override;
  void FocusBoard() override;
  void FocusDocument() override;

  // The list once its page was shown (nullptr before).
  TBookmarkListBox* List = nullptr;

private:
  TMainFormToolbarHost& FFocus;
};
