#pragma once
// "Paste Special": the forms in which the clipboard's content can be pasted, only those the
// clipboard holds now, following clipboard changes while the dialog is open; the choice is
// remembered ("PasteSpec_Fmt") for the next time.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ui/Forms.h"

class QListWidget;

// The offered forms in their order, with the number that stands for each (0: the program's RTF).
struct TPasteForm {
  const char* Name;
  int32_t Number;
};
extern const TPasteForm kPasteForms[6];

class TPasteSpecialForm : public TStdDlgForm {
  Q_OBJECT
public:
  // held answers whether the clipboard holds a form (by its number); nullptr: the dialog cannot
  // look at the clipboard, which is an error naming it.
  TPasteSpecialForm(QWidget* parent, std::function<bool(int32_t number)> held, int32_t remembered);

  // Fills the list again from the clipboard (at creation and on every clipboard change).
  void FillList();
  // The number of the selected form; -1 when none.
  int32_t Chosen() const;

  QListWidget* FmtLstBx;

private:
  std::function<bool(int32_t)> FHeld;
  int32_t FRemembered;
};

// Runs the dialog; on OK the chosen number goes to format and to "PasteSpec_Fmt".
bool ChoosePasteFormat(int32_t& format, std::function<bool(int32_t number)> held);
