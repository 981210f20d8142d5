#pragma once
// The table commands' small dialogs: "Insert Table" and "Split Cells" ask for columns and rows,
// "Insert Cells" and "Delete Cells" for the direction the other cells move.
#include "core/ui/Forms.h"

class QRadioButton;
class TDoc;
class TUpDownEdit;

// Columns and rows, from 1 to the given maxima.
class TTableSizeForm : public TStdDlgForm {
  Q_OBJECT
public:
  TTableSizeForm(QWidget* parent, const QString& caption, int32_t columns, int32_t maxColumns, int32_t rows,
                 int32_t maxRows);

  TUpDownEdit* ColEdt;
  TUpDownEdit* RowEdt;

protected:
  // OK stays open at the first edit (columns, then rows) not holding a number in range.
  void DlgButtonsClick(QObject* sender) override;
  // Whether a split into the edits' numbers may go ahead; the base accepts.
  virtual bool Acceptable() { return true; }
};

class TInsTableForm : public TTableSizeForm {
  Q_OBJECT
public:
  TInsTableForm(QWidget* parent, int32_t columns, int32_t rows);
};

class TSplitCellsForm : public TTableSizeForm {
  Q_OBJECT
public:
  // The document's selected cells are the ones split (none: nothing is refused).
  TSplitCellsForm(QWidget* parent, TDoc* doc, int32_t columns, int32_t rows);

protected:
  // No row of the selected cells may pass 63 cells.
  bool Acceptable() override;

private:
  TDoc* FDoc;
};

// Two radio buttons; the first stands for true.
class TCellShiftForm : public TStdDlgForm {
  Q_OBJECT
public:
  TCellShiftForm(QWidget* parent, const QString& caption, const QString& first, const QString& second, bool firstChosen);

  bool FirstChosen() const;

protected:
  QRadioButton* FFirst;
  QRadioButton* FSecond;
};

class TInsCellsForm : public TCellShiftForm {
  Q_OBJECT
public:
  TInsCellsForm(QWidget* parent, bool down);

  QRadioButton* RightRadBtn;
  QRadioButton* DnRadBtn;
};

class TDelCellsForm : public TCellShiftForm {
  Q_OBJECT
public:
  TDelCellsForm(QWidget* parent, bool left);

  QRadioButton* LeftRadBtn;
  QRadioButton* UpRadBtn;
};

// Each runs its dialog on the values given and, on OK, writes the choice back; false when
// cancelled.
bool AskInsertTableSize(int32_t& columns, int32_t& rows);
bool AskSplitCells(TDoc* doc, int32_t& columns, int32_t& rows);
bool AskInsertCellsDown(bool& down);
bool AskDeleteCellsLeft(bool& left);
