#pragma once
// The hyphenation options form of a document: automatic hyphenation, capitals, the hyphenation
// zone in the measurement unit, the limit of consecutive hyphenated lines ("No limit" is 0) and
// the way into manual hyphenation.
#include <functional>

#include "core/ui/Forms.h"
#include "editing/ManualHyphenation.h"

class QCheckBox;
class QPushButton;
class TUpDownEdit;

class THyphOptForm : public TStdDlgForm {
  Q_OBJECT
public:
  THyphOptForm(const THyphenationSettings& settings, const QString& languageName, QWidget* parent = nullptr);
  ~THyphOptForm() override;

  QCheckBox* AutoChkBx;
  QPushButton* CustomizeBtn;
  QCheckBox* CapsChkBx;
  TUpDownEdit* HyphZoneUpDnEdt;
  TUpDownEdit* ConsecHyphLimitUpDnEdt;
  QPushButton* ManualBtn;

  // The controls' settings, read at OK or Manual.
  const THyphenationSettings& Settings() const { return FSettings; }
  // Manual hyphenation was asked for.
  bool ManualRequested() const { return FManual; }
  // Customize edits the language's user words; the button is enabled once it is set.
  void SetCustomize(std::function<void()> customize);

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  // Both edits hold valid numbers; the first invalid one is reported.
  bool Validate();
  void ReadControls();
  void ManualBtnClick();
  // A typed 0 reads "No limit".
  void LimitChanged();

  THyphenationSettings FSettings;
  bool FManual = false;
  std::function<void()> FCustomize;
};

// The options dialog and the manual hyphenation dialog of the program.
class THyphenationForms final : public THyphenationOptionsDialog, public TManualHyphenationDialog {
public:
  int32_t EditHyphenationOptions(THyphenationSettings& settings, int32_t language) override;
  bool ManualHyphenateWord(TDoc& doc, const AnsiString& word, int32_t language,
                           const std::vector<int32_t>& suggestions, int32_t keptRight, int32_t& position) override;
};
