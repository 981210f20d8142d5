#pragma once
// A page of the Diruvid Ozovi as its provider registers it: the board makes the page's content
// the first time the page is shown and asks it to follow the active document after every
// refresh of the command states. Pages that nobody registered stay disabled.
#include <QWidget>

#include <cstdint>
#include <vector>

class TDoc;

class IControlBoardPage {
public:
  virtual ~IControlBoardPage() = default;
  // The content, made on the sheet (its parent) the first time the page is shown.
  virtual QWidget* CreatePageContent(QWidget& sheet) = 0;
  // Brings the content up to date with the active document (nullptr: none); cheap when nothing
  // changed.
  virtual void RefreshPage(TDoc* doc) = 0;
  // The page's toolbar row (see TControlBoardModel::PageCommands).
  virtual std::vector<int32_t> CommandRow() = 0;
};
