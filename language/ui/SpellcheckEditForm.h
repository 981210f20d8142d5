#pragma once
// "Spellcheckers & Dictionaries" over TSpellcheckEditModel.
#include <string>
#include <vector>

#include "core/ui/Forms.h"
#include "language/SpellcheckEditModel.h"

class QListWidget;
class QPushButton;

class TSpellcheckEditForm : public TStdDlgForm {
  Q_OBJECT
public:
  TSpellcheckEditForm(QWidget* parent, TSpellcheckEditModel& model);

  QListWidget *SystemLstBx, *UsrLexLstBx, *MainLexLstBx;
  QPushButton *UninstallBtn, *AddBtn, *RemoveBtn, *NewBtn, *EditBtn;

private:
  // The lists and buttons as the model has them; a list's lines change only where they differ.
  void ShowLists();
  void ShowList(QListWidget& list, const std::vector<std::string>& lines, int current);

  TSpellcheckEditModel& FModel;
  bool FFilling = false;
};

// The dialog over the spellcheck manager, its files backed up first (EditSpellcheckers).
bool EditSpellcheckers();
