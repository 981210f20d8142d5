#pragma once
// "Page Settings" over TPageSettingsModel: margins, paper format and orientation, the header and
// footer layout, a preview of the page, where the settings go ("Apply to"), and the Default, Copy
// and Paste buttons. The dialog changes no document: the caller applies what it returns.
#include <functional>
#include <memory>
#include <optional>

#include "core/ui/Forms.h"
#include "dialogs/PageSettingsModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDlgFormManager;
class TUpDownEdit;

class IPrinterMinMargins;

// What the opener says about the dialog: opened for one section only (the "Apply to" list holds
// just "This section"), whether the continuous-sections question is left out, and the default
// printer whose printable area OK checks the margins against (nullptr: no printer check).
struct TPageFormatOpening {
  bool SingleSection = false;
  bool NoContinuousCheck = false;
  IPrinterMinMargins* Printer = nullptr;
};

class TPageFormatForm : public TStdDlgForm {
  Q_OBJECT
public:
  TPageFormatForm(QWidget* parent, TDoc& doc, const TPageParams& page, TPageFormatOpening opening);
  ~TPageFormatForm() override;

  QTabWidget* PageControl;
  TUpDownEdit* TopMarginUpDnEdt;
  TUpDownEdit* BottomMarginUpDnEdt;
  TUpDownEdit* LeftMarginUpDnEdt;
  TUpDownEdit* RightMarginUpDnEdt;
  QLabel* LeftMarginLbl;
  QLabel* RightMarginLbl;
  QLabel* InsideMarginLbl;
  QLabel* OutsideMarginLbl;
  QCheckBox* MirrorMarginChkBx;
  TUpDownEdit* HeadMargUpDnEdt;
  TUpDownEdit* FootMargUpDnEdt;
  QComboBox* PredefPageInfoCmbBx;
  TUpDownEdit* PageWidthUpDnEdt;
  TUpDownEdit* PageHeightUpDnEdt;
  QRadioButton* PortraitRadBtn;
  QRadioButton* LandscapeRadBtn;
  QLabel* PortraitImg;
  QLabel* LandscapeImg;
  QCheckBox* DifferHeadFootChkBx;
  QCheckBox* DifferFirstPageChkBx;
  QCheckBox* SuppressEndnotesChkBx;
  QGroupBox* PreviewGrpBx;
  QWidget* PreviewImg;
  QComboBox* ApplyToCmbBx;
  QPushButton* DefBtn;
  QPushButton* CopyBtn;
  QPushButton* PasteBtn;

  const TPageParams& Page() const { return FModel.Page; }
  // The chosen "Apply to" code.
  int32_t ApplyTo() const;
  // The continuous sequence the user chose to change as a whole; nullopt when none.
  const std::optional<TDocRange>& Range() const { return FRange; }

  // "&Default...": the working record goes to the default template (the dialog stays open).
  std::function<void(const TPageParams& page)> OnDefault;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void GetDataFromControl(QObject* sender);
  void SetDataToControls();
  void Changed(QObject* control);
  // OK's printer check; false keeps the dialog open.
  bool CheckPrintableArea();

  TDoc& FDoc;
  TPageSettingsModel FModel;
  TPageFormatOpening FOpening;
  TDlgFormManager* FManager;
  std::optional<TDocRange> FRange;
};

// Runs the dialog on the page; on OK the page holds the edited record, applyTo the chosen code
// and range the continuous sequence to change (nullopt: the chosen sections alone). The tab page
// shown last is remembered either way.
bool EditPageSettings(TDoc& doc, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range,
                      TPageFormatOpening opening, std::function<void(const TPageParams&)> onDefault);
