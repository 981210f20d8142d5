#pragma once
// "Paste Special": the forms in which the clipboard's content can be pasted, only those the
// clipboard holds now, following clipboard changes while the dialog is open; the choice is
// remembered ("PasteSpec_Fmt") for the next time.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ui/Forms.h"
#include "dialogs/PasteSpecialModel.h"

class QListWidget;

class TPasteSpecialForm : public TStdDlgForm {
  Q_OBJECT
public:
  // held answers whether the clipboard holds a form (by its number); nullptr: the dialog cannot
  // look at the clipboard, which is an error naming it.
  TPasteSpecialForm(QWidget* parent, std::function<bool(int32_t number)> held, int32_t remembered);

  // Fills the list again from the clipboard (at creation and on every clipboard change).
  void FillList();
  // The number of the selected form; -1 when none.
  int32_t Chosen() const { return FModel.Chosen(); }

  QListWidget* FmtLstBx;

private:
  TPasteSpecialModel FModel;
  bool FFilling = false;
};

// Runs the dialog; on OK the chosen number goes to format and to "PasteSpec_Fmt".
bool ChoosePasteFormat(int32_t& format, std::function<bool(int32_t number)> held);
