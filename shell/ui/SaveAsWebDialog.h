#pragma once
// The Save As Web Page dialog over its model (shell/commands/SaveAsWebPage.h): file name, title,
// keywords, author, the pictures folder and the background with its preview.
#include <QComboBox>

#include <cstdint>
#include <vector>

#include "core/ui/Forms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSaveAsWebForm;

// A colour box: "(None)" first (the window colour), then the palette's colours as swatches.
class TColorPalComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TColorPalComboBox(QWidget* parent);
  // The colours offered after "(None)"; the option store's palette when empty.
  void Fill(const std::vector<uint32_t>& colors);
  // The value shown: 0x80000000 for "(None)".
  uint32_t Color() const;
  // Selects the colour, adding it when the palette lacks it.
  void SetColor(uint32_t color);
};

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
