#pragma once
// The "Date & Time" dialog: the chosen language's date and time pictures shown at the moment
// the dialog opened (the language's default date and time pictures marked "D" and "T"), the
// buttons that make a picture a default, edit it or restore the built-in pictures, the language,
// the capitalisation and whether the date goes in as an updatable field.
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/DateTimeDialogModel.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class TDateTimeForm : public TStdDlgForm {
  Q_OBJECT
public:
  TDateTimeForm(QWidget* parent, const TDateTimeFormatInfo& settings, uint32_t language, TDateTime moment);
  ~TDateTimeForm() override;

  TDateTimeDialogModel& Model() { return *FModel; }
  // Shows the model's state in the controls.
  void Refresh();
  // The hint over a point of the list: the default markers and the regional-settings mark.
  QString HintAt(const QPoint& point) const;

  QListWidget* FmtLstBx;
  QPushButton* DefDateFmtBtn;
  QPushButton* DefTimeFmtBtn;
  QPushButton* EditBtn;
  QPushButton* RestoreBtn;
  QComboBox* LangCmbBx;
  QListWidget* CaseLstBx;
  QCheckBox* AutoUpdateChkBx;

  // Edits a picture (time: the picture is a time picture); false when cancelled. The format
  // editor (EditDateTimePicture) unless a caller puts another in.
  std::function<bool(AnsiString& picture, bool time, uint32_t language)> EditPicture;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::unique_ptr<TDateTimeDialogModel> FModel;
  bool FFilling = false;
};

// Runs the dialog for the language (the caret's); on OK the option store holds the dialog's
// pictures, capitalisation and field setting, the chosen picture is the language's last used
// one, and language is the chosen language.
bool ChooseDateTimeFormat(int32_t& language);
