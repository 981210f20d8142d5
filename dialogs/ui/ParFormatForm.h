#pragma once
// The "Paragraph Format" dialog on a paragraph record: the page "Indents & Intervals" (alignment,
// outline level, indents in the measurement unit, spacing and line spacing in points or lines)
// and the page "Line & Page Breaks" (the five check boxes), with the Default, Copy and Paste
// buttons. Every control reports its change to the record (TParaFormatModel) and every other
// control is refreshed from it.
#include <functional>
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/ParaFormatModel.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TDlgFormManager;
class TUpDownEdit;

class TParFormatForm : public TStdDlgForm {
  Q_OBJECT
public:
  // textWidth and pageHeight (twips) bound the indents and the spacing.
  TParFormatForm(QWidget* parent, const TParFormat& format, uint8_t flags, int32_t textWidth, int32_t pageHeight);
  ~TParFormatForm() override;

  TParaFormatModel& Model() { return *FModel; }
  const TParFormat& Result() const { return FModel->Format; }

  QTabWidget* Pages;
  QComboBox* AlignCmbBx;
  QComboBox* OutlineLvlCmbBx;
  TUpDownEdit* LIUpDnEdt;
  TUpDownEdit* RIUpDnEdt;
  QComboBox* FICmbBx;
  TUpDownEdit* FIUpDnEdt;
  TUpDownEdit* SpaceBeforeUpDnEdt;
  TUpDownEdit* SpaceAfterUpDnEdt;
  QComboBox* LineSpacingCmbBx;
  TUpDownEdit* LineSpacingValUpDnEdt;
  QCheckBox* ContextSpaceChkBx;
  QCheckBox* KeepWithNextChkBx;
  QCheckBox* KeepIntactChkBx;
  QCheckBox* PageBreakChkBx;
  QCheckBox* WidowOrphanChkBx;
  QCheckBox* DontHyphChkBx;
  QPushButton* DefBtn;
  QPushButton* CopyFrmtBtn;
  QPushButton* PasteFrmtBtn;

  // Default: asked to make the record the default template's paragraph format.
  std::function<void(const TParFormat&)> OnDefault;
  std::function<void()> OnCopiedFormatChanged;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void SetDataToControls();
  void GetDataFromControl(QObject* sender);
  void Changed(QObject* control);
  void AddUndefinedMenu(QWidget* control, int slot);
  QCheckBox* CheckBoxOfSlot(int slot) const;

  std::unique_ptr<TParaFormatModel> FModel;
  TDlgFormManager* FManager;
  int32_t FPageHeight;
  bool FLinesMode = true;
};

// Runs the dialog on the record; on OK copies the result back and answers true.
// The help topics of the dialog, and of the dialog editing the Format Brush.
inline constexpr int32_t kParFormatHelp = 10000;
inline constexpr int32_t kParFormatBrushHelp = 10100;
bool EditParaFormat(TParFormat& format, uint8_t flags, int32_t textWidth, int32_t pageHeight,
                    const std::function<void(TParFormatForm&)>& prepare = nullptr);
