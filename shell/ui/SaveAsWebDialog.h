#pragma once
// The Save As Web Page dialog over its model (shell/commands/SaveAsWebPage.h): file name, title,
// keywords, author, the pictures folder and the background with its preview.
#include <QComboBox>

#include <cstdint>
#include <vector>

#include "core/ui/Forms.h"
#include "shell/ui/ColorPal.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSaveAsWebForm;

class TSaveAsWebDialog : public TFormEx {
  Q_OBJECT
public:
  TSaveAsWebDialog(TSaveAsWebForm& form, QWidget* parent);

  QLineEdit* FileNameEdit() const { return FFileName; }
  QLineEdit* TitleEdit() const { return FTitle; }
  QLineEdit* KeywordsEdit() const { return FKeywords; }
  QLineEdit* AuthorEdit() const { return FAuthor; }
  QCheckBox* SeparateFolderBox() const { return FSeparate; }
  TColorPalComboBox* ColorBox() const { return FColor; }
  QPushButton* PreviewButton() const { return FPreview; }
  QPushButton* SaveButton() const { return FSave; }

private:
  // The boxes into the model.
  void TakeFields();
  // The background controls from the model, without their change handlers running.
  void UpdateBackground();

  TSaveAsWebForm& FForm;
  QLineEdit* FFileName;
  QLineEdit* FTitle;
  QLineEdit* FKeywords;
  QLineEdit* FAuthor;
  QCheckBox* FSeparate;
  TColorPalComboBox* FColor;
  QLabel* FBackgroundPreview;
  QLineEdit* FPicture;
  QPushButton* FClear;
  QPushButton* FPreview;
  QPushButton* FSave;
  bool FUpdating = false;
};
