#pragma once
// The "Field" form over TFieldFormModel: the field kinds, the description of the chosen one and
// the option controls it shows (case, number format, date or time picture, style with the
// search direction, bookmark with its switches, or the note to refer to).
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/FieldFormModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QWidget;

class TFieldForm : public TStdDlgForm {
  Q_OBJECT
public:
  explicit TFieldForm(std::unique_ptr<TFieldFormModel> model, QWidget* parent = nullptr);
  ~TFieldForm() override;

  TFieldFormModel& Model() { return *FModel; }

  QListWidget* FieldLstBx;
  QLabel* Desc2Lbl;
  QLabel* FmtLbl;
  QListWidget* CaseLstBx;
  QLabel* NumFmtLbl;
  QListWidget* NumFmtLstBx;
  QLabel* DateFmtLbl;
  QListWidget* DateFmtLstBx;
  QLabel* TimeFmtLbl;
  QListWidget* TimeFmtLstBx;
  QLabel* StyleLbl;
  QListWidget* StyleLstBx;
  QWidget* SearchPagePanel;
  QRadioButton* SearchFromTopRadBtn;
  QRadioButton* SearchFromBottomRadBtn;
  QLabel* BookmarkLbl;
  QListWidget* BookmarkLstBx;
  QCheckBox* HyperlinkChkBx;
  QCheckBox* RelPosChkBx;
  QWidget* NoteRefPanel;
  QComboBox* NoteRefCmbBx;
  QCheckBox* NoteRefInsFormattedChkBx;
  QCheckBox* NoteRefInsHLinkChkBx;
  QLabel* WhichNoteLbl;
  QListWidget* FootnoteLstBx;
  QListWidget* EndnoteLstBx;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void FillDateLists();
  void ShowRow();
  void ReadControls();

  std::unique_ptr<TFieldFormModel> FModel;
  bool FFilling = false;
};

// The Field dialog: kind 255 inserts a new field (instructions one empty text). On OK kind and
// instructions hold the choice.
bool EditField(std::unique_ptr<TFieldFormModel> model, uint8_t& kind, std::vector<AnsiString>& instructions);
