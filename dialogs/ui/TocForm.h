#pragma once
// The "Table Of Contents" form over TTocFormModel: the options of the table (title, page
// numbers, right alignment and leader, levels, the template whose formats it takes) and a live
// preview of a table over the nine heading styles, laid out and painted by the document engine.
#include <QImage>

#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/TocFormModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class TDlgFormManager;
class TUpDownEdit;

class TTOCForm : public TStdDlgForm {
  Q_OBJECT
public:
  // doc: the document the table goes into (its styles format the preview for "This document").
  TTOCForm(std::unique_ptr<TTocFormModel> model, const TDoc& doc, QWidget* parent = nullptr);
  ~TTOCForm() override;

  TTocFormModel& Model() { return *FModel; }
  // The preview as last drawn.
  const QImage& PreviewImage() const { return FPreview; }
  // Entries of the table the preview shows.
  int32_t PreviewEntries() const { return FPreviewEntries; }

  QScrollArea* ScrlBx;
  QLabel* PreviewImg;
  QCheckBox* ShowTitleChkBx;
  QLineEdit* TitleEdt;
  QCheckBox* PageNumChkBx;
  QCheckBox* RightAlignChkBx;
  QComboBox* LeaderCmbBx;
  TUpDownEdit* LevelUpDnEdt;
  QComboBox* FormatCmbBx;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void GetDataFromControl(QObject* sender);
  void SetDataToControls();
  void DrawPreview();

  std::unique_ptr<TTocFormModel> FModel;
  const TDoc& FDoc;
  TDlgFormManager* FManager;
  QImage FPreview;
  int32_t FPreviewEntries = 0;
};

// The Table Of Contents dialog on the options; on OK they hold the dialog's choices.
bool ShowTocForm(std::unique_ptr<TTocFormModel> model, const TDoc& doc, TGenerateTOC_Options& options);
