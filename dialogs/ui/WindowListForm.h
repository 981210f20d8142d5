#pragma once
// The window list: the open documents by their window captions, for "Activate Window" and for
// choosing the partner of "View Side by Side With ...". OK or a double click gives the chosen
// line's document.
#include <memory>
#include <vector>

#include "core/ui/Forms.h"
#include "dialogs/WindowListModel.h"

class QListWidget;

class TWindowListForm : public TStdDlgForm {
  Q_OBJECT
public:
  TWindowListForm(QWidget* parent, const char* caption, int32_t helpTopic, TWindowListModel model);
  ~TWindowListForm() override;

  TWindowListModel& Model() { return FModel; }

  QListWidget* WndLstBx = nullptr;

private:
  void FillLines();

  TWindowListModel FModel;
};

// Runs the list; the chosen document, or nullptr when cancelled or nothing was there to choose.
TDoc* ChooseDocWindow(const char* caption, const TDoc* excluded, int32_t helpTopic,
                      const std::vector<TWindowListLine>& docs, const TDoc* active);
