#pragma once
// The one-line string dialog: wherever the program asks for one name (a new bookmark, a clip, a
// format of the palette ...). The caller gives the caption, the text, the longest length and a
// check; OK with a text the check refuses keeps the dialog open with the focus in the edit.
#include <functional>
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/StrEditModel.h"

class QLineEdit;

class TStrEditForm : public TStdDlgForm {
  Q_OBJECT
public:
  TStrEditForm(QWidget* parent, const char* caption, const AnsiString& text, int maxLength,
               std::function<bool(const AnsiString&)> validate);
  ~TStrEditForm() override;

  TStrEditModel& Model() { return *FModel; }

  QLineEdit* StrEdt;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  std::unique_ptr<TStrEditModel> FModel;
};

// Runs the dialog; true on OK, text then holding what was typed. maxLength 0: no limit.
bool EditString(AnsiString& text, const char* caption, int maxLength = 0,
                const std::function<bool(const AnsiString&)>& validate = {});
