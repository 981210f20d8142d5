#pragma once
// "New Commands": after an update, the commands new since the version that ran last, with their
// pictures and categories, and where to put them.
#include <cstdint>
#include <vector>

#include "core/ui/Forms.h"

class QLabel;
class QListWidget;
class QPushButton;
class TToolbarButtonImages;

class TNewCmdFrm : public TFormEx {
  Q_OBJECT
public:
  TNewCmdFrm(QWidget* parent, const std::vector<int32_t>& commands, const TToolbarButtonImages* images);

  QLabel* TextLbl;  // above the list
  QLabel* InfoLbl;  // below it: where the commands can be put
  QListWidget* LstBx;
  QPushButton* CloseBtn;
};

// Shows the notice modally for the commands (nothing for none); images may be nullptr.
void ShowNewCommands(const std::vector<int32_t>& commands, const TToolbarButtonImages* images);
