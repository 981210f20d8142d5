#pragma once
// The "Edit Date/Time Format" dialog: the picture, its preview at the moment the dialog opened
// and the legend of the picture codes. OK refuses an empty picture.
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/DateFmtEditModel.h"

class QLineEdit;
class QPlainTextEdit;

class TEditDateFmtForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEditDateFmtForm(QWidget* parent, const AnsiString& picture, bool timeOnly, uint32_t language, TDateTime moment);
  ~TEditDateFmtForm() override;

  TEditDateFmtModel& Model() { return *FModel; }

  QLineEdit* FormatEdt;
  QLineEdit* PreviewEdt;
  QPlainTextEdit* LegendMemo;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  std::unique_ptr<TEditDateFmtModel> FModel;
};

// Edits the picture (a time picture shows only the time codes) with its preview in the
// language; on OK the picture is the edited text and the answer true.
bool EditDateTimePicture(AnsiString& picture, bool timeOnly, uint32_t language);
