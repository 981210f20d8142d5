#pragma once
// The two-sided printing wizard (TTwoSidePrnOptFrm: duplex or not, which side the printer prints
// on, which way printed sheets come out, how a duplex printer binds) and the prompt before each
// pass of manual two-sided printing (TTwoSidePrintFrm), both with pictures composed from the
// embedded pieces.
#include <QImage>

#include <string>

#include "core/ui/Forms.h"
#include "printing/TwoSidedWizardModel.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The picture of a bit set: the base picture and its pieces, each piece's bottom-right pixel
// colour see-through.
QImage DrawDuplexIllustration(uint8_t bits);

class TTwoSidePrnOptFrm : public TFormEx {
  Q_OBJECT
public:
  TTwoSidePrnOptFrm(const TTwoSidedProfile& profile, const std::string& printer, QWidget* parent = nullptr);
  ~TTwoSidePrnOptFrm() override;

  const TTwoSidedProfile& Profile() const { return FModel.Profile; }
  TTwoSidedPage Page() const { return FModel.Page; }

  QLabel* HeadingLbl;
  QStackedWidget* Pages;
  QRadioButton* NonDuplexRadBtn;
  QRadioButton* DuplexRadBtn;
  QRadioButton* PrintsToTopRadBtn;
  QRadioButton* PrintsToBtmRadBtn;
  QRadioButton* OutputTopPrintedRadBtn;
  QRadioButton* OutputTopBlankRadBtn;
  QRadioButton* BookRadBtn;
  QRadioButton* TabletRadBtn;
  QPushButton* HelpBtn;
  QPushButton* BackBtn;
  QPushButton* NextBtn;
  QPushButton* CancelBtn;

private:
  void Refresh();

  TTwoSidedWizardModel FModel;
  bool FUpdating = false;
};

// The wizard: true on OK, the profile then holds the answers.
bool RunTwoSidedWizard(TTwoSidedProfile& profile, const std::string& printer);

class TTwoSidePrintFrm : public TStdDlgForm {
  Q_OBJECT
public:
  TTwoSidePrintFrm(const TTurnStackPrompt& prompt, QWidget* parent = nullptr);
  ~TTwoSidePrintFrm() override;

  QLabel* PictureLbl;
  QLabel* TextLbl;
  QPushButton* TipBtn;
};

bool ShowTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass, const TTwoSidedProfile& profile);
