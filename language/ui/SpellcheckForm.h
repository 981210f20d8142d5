#pragma once
// The spellcheck dialog over TSpellcheckFormModel: the misspelt word, the replacement linked to
// the suggestion list, the buttons (one click handler dispatching on their tags) and the user
// dictionaries. It stands centred above the main window's status bar, out of the text's way.
#include "core/ui/Forms.h"
#include "language/SpellcheckFormModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TSpellcheckForm : public TFormEx {
  Q_OBJECT
public:
  TSpellcheckForm(QWidget* parent, TSpellcheckFormModel& model);

  TSpellcheckFormModel& Model() { return FModel; }
  // The buttons' hints from the current texts.
  void UpdateHints();

  QLabel* MisspeltWordLbl;
  QLineEdit *MisspeltWordEdt, *RplcWithEdt;
  QListWidget* SuggestLstBx;
  QPushButton *ChangeBtn, *ChangeAllBtn, *IgnoreBtn, *IgnoreAllBtn, *AddToLexBtn, *AddReplacementToLexBtn, *EditLexBtn,
      *CancelBtn;
  QComboBox* LexCmbBx;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void ButtonClick(int tag);
  void ShowDictionaries();
  void CopySuggestion(int row);

  TSpellcheckFormModel& FModel;
  bool FPlaced = false;
};

// The dialog as an interactive spellcheck run asks it.
class TSpellcheckFormDialog final : public TSpellcheckDialog {
public:
  TSpellcheckAnswer Ask(const TSpellcheckQuestion& question, AnsiString& replacement) override;
};
