#pragma once
// The "Font Format" dialog on a character record: the Font page (name, size, colours, underline,
// effects) and the Spacing page (scale, spacing, location, kerning), a preview of the sample
// text, and the Default, Copy and Paste buttons. Every control reports its change to the record
// (TFontFormatModel), and every other control is refreshed from it.
#include <functional>
#include <memory>

#include <QImage>
#include <QString>

#include "core/ui/Forms.h"
#include "dialogs/FontFormatModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDlgFormManager;
class TUpDownEdit;
class TValidationEdit;

class TFontFormatForm : public TStdDlgForm {
  Q_OBJECT
public:
  TFontFormatForm(QWidget* parent, const TCharFormat& format, uint8_t flags, TCopiedCharFormat& copied);
  ~TFontFormatForm() override;

  TFontFormatModel& Model() { return *FModel; }
  // The record handed back on OK (the language left undefined).
  TCharFormat Result() const { return FModel->Result(); }

  // The sample the preview shows (the selection's text, else the font name, else "Preview").
  static QString SampleText(const QString& selection, const QString& fontName);
  // The preview of a record: the framed sample laid out by the document engine as one line,
  // centred in a picture of that size.
  static QImage PreviewImage(const TCharFormat& format, const QString& framed, const QSize& size);

  QTabWidget* Pages;
  QLineEdit* FontNameEdt;
  QListWidget* FontNameLstBx;
  TValidationEdit* FontSizeEdt;
  QListWidget* FontSizeLstBx;
  QComboBox* ColorCmbBx;
  QComboBox* HiliteCmbBx;
  QComboBox* UStyleCmbBx;
  QComboBox* UColorCmbBx;
  QCheckBox* BoldChkBx;
  QCheckBox* ItalicChkBx;
  QCheckBox* StrikeChkBx;
  QCheckBox* DblStrikeChkBx;
  QCheckBox* SupChkBx;
  QCheckBox* SubChkBx;
  QCheckBox* SmallCapsChkBx;
  QCheckBox* AllCapsChkBx;
  QCheckBox* ShadChkBx;
  QCheckBox* OutlChkBx;
  QCheckBox* EmbossChkBx;
  QCheckBox* EngraveChkBx;
  TUpDownEdit* CharScaleUpDnEdt;
  QComboBox* IntervalTypeCmbBx;
  TUpDownEdit* IntervalValUpDnEdt;
  QComboBox* LocatTypeCmbBx;
  TUpDownEdit* LocatValUpDnEdt;
  QCheckBox* KerningChkBx;
  TUpDownEdit* KerningUpDnEdt;
  QLabel* PreviewImg;
  QPushButton* DefBtn;
  QPushButton* CopyFrmtBtn;
  QPushButton* PasteFrmtBtn;

  // Default: asked to make the record the default template's font (built-in: nothing).
  std::function<void(const TCharFormat&)> OnDefault;
  // Copy told the program that the copied format changed.
  std::function<void()> OnCopiedFormatChanged;
  // The sample text of the selection (the caller sets it); empty: the font name is shown.
  QString SelectionText;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void BuildFontPage(QWidget* page);
  void BuildSpacingPage(QWidget* page);
  void SetDataToControls();
  void GetDataFromControl(QObject* sender);
  void Changed(QObject* control);
  bool Validate();
  void DrawPreview();
  void AddUndefinedMenu(QWidget* control, int slot);
  QCheckBox* CheckBoxOf(TFontCheck box) const;

  std::unique_ptr<TFontFormatModel> FModel;
  TDlgFormManager* FManager;
  bool FTypingName = false;
};

// A sample text a caller sets before opening the dialog (and clears afterwards); it takes the
// place of the selection's text in the preview.
QString& FontPreviewText();

// Runs the dialog on the record; on OK copies the result back (language undefined) and answers
// true.
// The help topics of the dialog, and of the dialog editing the Format Brush.
inline constexpr int32_t kFontFormatHelp = 9000;
inline constexpr int32_t kFontFormatBrushHelp = 9100;
bool EditFontFormat(TCharFormat& format, uint8_t flags, TCopiedCharFormat& copied,
                    const std::function<void(TFontFormatForm&)>& prepare = nullptr);
