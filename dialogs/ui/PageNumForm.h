#pragma once
// The "Insert Page Numbers" form over TPageNumbersChoice: position, first-page choice, alignment,
// the "&Format..." button and a preview of the page (two facing pages for inside and outside).
#include <functional>

#include "core/ui/Forms.h"
#include "dialogs/PageNumbers.h"
#include "editing/PageNumbering.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

class TPageNumForm : public TStdDlgForm {
  Q_OBJECT
public:
  // formatCommand runs the page-numbering format command and answers whether it changed the
  // format; without one the "&Format..." button is disabled.
  TPageNumForm(const TPageNumOptions& options, std::function<bool()> formatCommand, QWidget* parent = nullptr);
  ~TPageNumForm() override;

  QComboBox* PosCmbBx;
  QCheckBox* FirstPageChkBx;
  QComboBox* AlignCmbBx;
  QPushButton* FormatBtn;
  QGroupBox* PreviewGrpBx;
  QWidget* PreviewImg;  // draws the page or the two facing pages

  const TPageNumbersChoice& Choice() const { return FChoice; }

private:
  void ControlsChanged();
  void FormatBtnClick();

  TPageNumbersChoice FChoice;
  std::function<bool()> FFormatCommand;
};

// Edits the options' page-number choices in the form; true on OK, and then they are stored.
bool EditPageNumbers(TPageNumOptions& options, std::function<bool()> formatCommand);

// The page-number dialogs: the form, whose "&Format..." button runs the page-numbering format
// command on the document, and the "Page Numbering Format" form.
class TPageNumFormDialog : public TPageNumberDialog {
public:
  bool EditPageNumbers(TDoc& doc, TPageNumOptions& options) override;
  bool EditPageNumberFormat(TDoc& doc, TPageNumbering& numbering) override;
};
