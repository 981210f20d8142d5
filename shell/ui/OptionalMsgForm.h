#pragma once
// "Optional Messages": a check box for each optional message (checked: it is asked); for one not
// asked, the answer taken in its place. A shortened message shows whole in its hint.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ui/Forms.h"
#include "shell/settings/OptionalMsgModel.h"

class QComboBox;
class QLabel;
class QListWidget;

class TOptionalMsgForm : public TStdDlgForm {
  Q_OBJECT
public:
  TOptionalMsgForm(QWidget* parent, const std::vector<uint8_t>& answers);

  QListWidget* ChkLstBx;
  QLabel* Lbl2;
  QComboBox* AnswerCmbBx;

  const TOptionalMsgModel& Model() const { return *FModel; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateAnswerControls();

  std::unique_ptr<TOptionalMsgModel> FModel;
  bool FReady = false;
};

// Shows the dialog over a copy of the answers; on OK the edited answers replace them.
bool ShowOptionalMessages(std::vector<uint8_t>& answers);
