#pragma once
// "Convert Between Keyboard Layouts": the layout text was wrongly typed with and the one it should
// have been typed with, each chosen from the installed layouts.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/Forms.h"
#include "language/KeyLayoutChoice.h"

class QListWidget;

class TChooseKeyLayoutForm : public TStdDlgForm {
  Q_OBJECT
public:
  TChooseKeyLayoutForm(QWidget* parent, const std::vector<std::string>& layoutNames, int32_t source,
                       int32_t destination);

  QListWidget* SrcLayoutLstBx;
  QListWidget* DestLayoutLstBx;

  const TKeyLayoutChoice& Choice() const { return FChoice; }

private:
  void ShowChoice();

  TKeyLayoutChoice FChoice;
};

// Opens the dialog on the keyboard-layout manager's layouts with the two preselected; true on OK
// with both set, false on Cancel with both as they were.
bool ChooseKeyboardLayouts(int32_t& source, int32_t& destination);
