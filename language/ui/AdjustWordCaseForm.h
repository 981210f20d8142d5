#pragma once
// "Add Word To Dictionary": the three capitalisation patterns of a word with capitals, each a
// radio button over a bold label of the forms it allows.
#include <QDialog>

#include "language/WordCase.h"

class QLabel;
class QRadioButton;

class TAdjustWordCaseForm : public QDialog {
  Q_OBJECT
public:
  TAdjustWordCaseForm(const TWordCaseForms& forms, int32_t language, QWidget* parent = nullptr);
  // 1 lower case, 2 capitalised, 3 upper case.
  int Choice() const;

  QRadioButton* Buttons[3];
  QLabel* Patterns[3];

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The question as the spellcheckers ask it.
class TAdjustWordCaseQuestion final : public TWordCaseQuestion {
public:
  bool Ask(const TWordCaseForms& forms, int32_t language, int& choice) override;
};
