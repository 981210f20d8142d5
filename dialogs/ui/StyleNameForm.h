#pragma once
// The "Style" dialog that names one of the active document's styles, or none: the name typed or
// picked from the list, the picked style's description below.
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/StyleNameModel.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class TStyleNameForm : public TStdDlgForm {
  Q_OBJECT
public:
  TStyleNameForm(QWidget* parent, const TStyleList& styles, const AnsiString& name);
  ~TStyleNameForm() override;

  TStyleNameModel& Model() { return *FModel; }
  AnsiString Name() const;

  QLineEdit* Edt;
  QListWidget* LstBx;
  QPlainTextEdit* DescMemo;

protected:
  void DlgButtonsClick(QObject* sender) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void EdtChange();

  std::unique_ptr<TStyleNameModel> FModel;
  bool FPicking = false;
};

// Names a style of the list (or none, as an empty name); true on OK with the name as typed.
bool ChooseStyleName(const TStyleList& styles, AnsiString& name);
