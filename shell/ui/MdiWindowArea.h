#pragma once
// The window commands' view of the main window's document area: the MDI area's sub-windows of
// the open documents.
#include "shell/commands/WindowCommands.h"

class QMdiArea;
class TMdiDocArea;
class TDocDispatcher;

class TMdiWindowArea final : public IDocWindowArea {
public:
  // dispatcher: the open documents in their order, for the window list.
  TMdiWindowArea(QMdiArea& area, TMdiDocArea& documents, TDocDispatcher& dispatcher)
      : FArea(area), FDocuments(documents), FDispatcher(dispatcher) {}
  TRect AreaRect() const override;
  void Cascade() override;
  int32_t WindowState(const TDoc& doc) const override;
  void SetWindowState(TDoc& doc, int32_t state) override;
  void SetWindowRect(TDoc& doc, const TRect& rect) override;
  TRect WindowRect(const TDoc& doc) const override;
  // The window list over the documents in the dispatcher's order, by their window captions.
  TDoc* ChooseDocWindow(const char* caption, const TDoc* excluded, int32_t helpTopic) override;

private:
  QMdiArea& FArea;
  TMdiDocArea& FDocuments;
  TDocDispatcher& FDispatcher;
};
