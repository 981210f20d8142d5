#pragma once
// "Customize Hyphenation": the user's hyphenated words of a language, edited over
// TCustomizeHyphModel; the list loads from and saves to text files.
#include "core/ui/Forms.h"
#include "dialogs/CustomizeHyphModel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TCustomizeHyphForm : public TFormEx {
  Q_OBJECT
public:
  TCustomizeHyphForm(TCustomizeHyphModel& model, const QString& languageName, int codePage, QWidget* parent = nullptr);

  QLineEdit* PatternEdt;
  QPushButton* AddBtn;
  QListWidget* PatternLstBx;
  QPushButton *DelBtn, *LoadBtn, *SaveBtn, *OkBtn, *CancelBtn;

  TCustomizeHyphModel& Model() { return FModel; }

private:
  void ShowList();
  void ShowState(bool scroll);
  void PatternChanged();
  void AddClick();
  void DeleteClick();
  void LoadClick();
  void SaveClick();
  void OkClick();
  QString FromAnsi(const AnsiString& text) const;
  AnsiString ToAnsi(const QString& text) const;

  TCustomizeHyphModel& FModel;
  int FCodePage;
  bool FFilling = false;
};

// Edits the lists in place; true when closed with OK. The edit starts with the initial pattern.
bool CustomizeHyphenation(std::vector<AnsiString>& keys, std::vector<AnsiString>& lines, int32_t language,
                          const AnsiString& initialPattern);
