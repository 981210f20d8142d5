/*
 * Lets the user change the size and scale of pictures, with the model holding the values and the
 * controls showing them. A valid entry goes from its edit into the model, and Refresh then writes
 * the model back to the other controls, so values that depend on each other stay in step. Lengths
 * are twips in the model and the user's unit in the edits. The caller's records receive the result
 * through Accept after OK.
 */
#include "dialogs/ui/ObjectFormatForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FormatDialogControls.h"

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString PictureInfoText(const AnsiString& text) { return QString::fromStdString(text); }

}  // namespace

// The form takes ownership of the model, which must not be null. The unit is read once and kept,
// so the limits, the shown values and the typed ones are all converted alike while the form is
// open.
TObjectFormatForm::TObjectFormatForm(std::unique_ptr<TObjectFormatModel> model, QWidget* parent)
    : TStdDlgForm(parent, 407, 306), FModel(std::move(model)), FUnit(MeasurementUnit()) {
  setWindowTitle(QStringLiteral("Picture"));
  SetHelpTopic(19000);
  Position = TFormPosition::poScreenCenter;

  // The limits come in twips and are converted here, so the edit checks what is typed in the unit
  // the user sees.
  const auto lengthEdit = [this](QWidget* parent, int32_t minTwips, int32_t maxTwips) {
    auto* edit = new TUpDownEdit(parent);
    edit->Min = TwipsToMeasurement(minTwips, FUnit);
    edit->Max = TwipsToMeasurement(maxTwips, FUnit);
    edit->SetNrOfDigitsAfterSeparator(2);
    edit->SetTailString(Wide(MeasurementSuffix(FUnit)));
    return edit;
  };
  // Scales are whole per cents here, whereas the model's ScaleX and ScaleY are finer by a factor
  // of 1000.
  const auto scaleEdit = [](QWidget* parent) {
    auto* edit = new TUpDownEdit(parent);
    edit->Min = TObjectFormatModel::kMinScale;
    edit->Max = TObjectFormatModel::kMaxScale;
    edit->Increment = 1;
    edit->SetNrOfDigitsAfterSeparator(0);
    edit->SetTailString(u"%");
    return edit;
  };

  auto* size = new QGroupBox(QStringLiteral("Size"), this);
  size->setGeometry(8, 6, 193, 84);
  WidthEdt = lengthEdit(size, FModel->MinWidth(), FModel->MaxWidth());
  WidthEdt->setGeometry(88, 22, 80, 22);
  BuddyLabel("&Width:", WidthEdt)->setGeometry(10, 24, 76, 18);
  HeightEdt = lengthEdit(size, FModel->MinHeight(), FModel->MaxHeight());
  HeightEdt->setGeometry(88, 52, 80, 22);
  BuddyLabel("&Height:", HeightEdt)->setGeometry(10, 54, 76, 18);

  auto* scale = new QGroupBox(QStringLiteral("Scale"), this);
  scale->setGeometry(207, 6, 192, 84);
  ZoomWidthEdt = scaleEdit(scale);
  ZoomWidthEdt->setGeometry(88, 22, 70, 22);
  BuddyLabel("W&idth:", ZoomWidthEdt)->setGeometry(10, 24, 76, 18);
  ZoomHeightEdt = scaleEdit(scale);
  ZoomHeightEdt->setGeometry(88, 52, 70, 22);
  BuddyLabel("H&eight:", ZoomHeightEdt)->setGeometry(10, 54, 76, 18);

  LockAspectChkBx = new QCheckBox(QStringLiteral("&Lock aspect ratio"), this);
  LockAspectChkBx->setGeometry(12, 98, 260, 20);
  FitPageChkBx = new QCheckBox(QStringLiteral("&Zoom to fit page"), this);
  FitPageChkBx->setGeometry(12, 122, 260, 20);
  // The third state is offered when the model has no defined value at the start; otherwise a click
  // just switches between on and off.
  FitPageChkBx->setTristate(!IsDefined(FModel->FitToPage));

  auto* info = new QGroupBox(QStringLiteral("Info"), this);
  info->setGeometry(8, 150, 391, 100);
  GraphFormatLbl = new QLabel(PictureInfoText(FModel->FormatText()), info);
  GraphFormatLbl->setGeometry(10, 22, 372, 20);
  FileSizeLbl = new QLabel(PictureInfoText(FModel->FileSizeText()), info);
  FileSizeLbl->setGeometry(10, 46, 372, 20);
  OrigSizeLbl = new QLabel(PictureInfoText(FModel->PixelSizeText()), info);
  OrigSizeLbl->setGeometry(10, 70, 372, 20);
  // The line is hidden when the model has no pixel size to tell.
  OrigSizeLbl->setVisible(!FModel->PixelSizeText().empty());

  // textEdited reports typing but not text set by code, and the spin buttons have their own
  // callback, so both are needed to catch the user's changes.
  for (TUpDownEdit* edit : {WidthEdt, HeightEdt, ZoomWidthEdt, ZoomHeightEdt}) {
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { EditChanged(edit); });
    edit->OnSpin = [this](TUpDownEdit* sender) { EditChanged(sender); };
  }
  // clicked comes from the user and not from setChecked, so Refresh does not set this off again.
  connect(LockAspectChkBx, &QCheckBox::clicked, this, [this] {
    FModel->LockAspect = LockAspectChkBx->isChecked();
    Refresh(nullptr);
  });
  connect(FitPageChkBx, &QCheckBox::clicked, this, [this] {
    const Qt::CheckState state = FitPageChkBx->checkState();
    // The middle state leaves the choice undefined, as it was before the user touched the box.
    FModel->FitToPage = state == Qt::PartiallyChecked ? kUndefined : state == Qt::Checked ? 1 : 0;
    Refresh(nullptr);
  });
  Refresh(nullptr);
}

TObjectFormatForm::~TObjectFormatForm() = default;

// Carries one edit's value into the model. The guard keeps changes that Refresh makes itself from
// being taken for input.
void TObjectFormatForm::EditChanged(TUpDownEdit* edit) {
  if (FRefreshing) return;
  // Only a valid value changes the model.
  const std::optional<std::optional<int32_t>> typed = EditInput(*edit);
  // Both levels of the optional must be filled before the double dereference below. Otherwise the
  // model keeps its last value and no control is rewritten, so a half-typed number disturbs
  // nothing.
  if (!typed || !*typed || !edit->IsValid()) return;
  const int32_t value = **typed;
  if (edit == WidthEdt)
    FModel->SetWidth(MeasurementToTwips(value, FUnit));
  else if (edit == HeightEdt)
    FModel->SetHeight(MeasurementToTwips(value, FUnit));
  else if (edit == ZoomWidthEdt)
    FModel->SetZoomWidth(value);
  else
    FModel->SetZoomHeight(value);
  // Passing the edit spares its text, which would otherwise be reformatted under the user's
  // cursor.
  Refresh(edit);
}

// With nullptr no edit is spared. An undefined value empties its edit instead of showing a number.
void TObjectFormatForm::Refresh(const TUpDownEdit* typing) {
  FRefreshing = true;
  const auto show = [typing](TUpDownEdit* edit, int32_t value) {
    if (edit == typing) return;
    if (!IsDefined(value)) {
      edit->SetEmpty(true);
      return;
    }
    edit->SetValue(value);
    edit->ShowValue();
  };
  const int32_t width = FModel->ShownWidth(), height = FModel->ShownHeight();
  show(WidthEdt, IsDefined(width) ? TwipsToMeasurement(width, FUnit) : kUndefined);
  show(HeightEdt, IsDefined(height) ? TwipsToMeasurement(height, FUnit) : kUndefined);
  // Integer division drops the fraction: 75500 shows as 75.
  show(ZoomWidthEdt, IsDefined(FModel->ScaleX) ? FModel->ScaleX / 1000 : kUndefined);
  show(ZoomHeightEdt, IsDefined(FModel->ScaleY) ? FModel->ScaleY / 1000 : kUndefined);
  for (TUpDownEdit* edit : {WidthEdt, HeightEdt}) edit->setEnabled(FModel->SizeEnabled());
  for (TUpDownEdit* edit : {ZoomWidthEdt, ZoomHeightEdt}) edit->setEnabled(FModel->ScaleEnabled());
  LockAspectChkBx->setEnabled(FModel->ScaleEnabled());
  LockAspectChkBx->setChecked(FModel->LockAspect);
  // The undefined case is tested first, because the value would otherwise be read as a plain yes
  // or no.
  FitPageChkBx->setCheckState(!IsDefined(FModel->FitToPage) ? Qt::PartiallyChecked
                              : FModel->FitToPage         ? Qt::Checked
                                                          : Qt::Unchecked);
  FRefreshing = false;
}

// Senders other than Cancel go through the check. Disabled edits and empty ones pass, as an empty
// edit stands for an undefined value. The first invalid edit is reported and ends the loop, and
// mrNone keeps the dialog open.
void TObjectFormatForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  for (TUpDownEdit* edit : {WidthEdt, HeightEdt, ZoomWidthEdt, ZoomHeightEdt}) {
    if (!edit->isEnabled() || edit->text().isEmpty() || edit->IsValid()) continue;
    edit->ReportInvalid();
    SetModalResult(mrNone);
    return;
  }
}

// Accept is reached after mrOk alone; with another result the function returns before it and
// reports false.
bool EditPictureFormat(std::vector<TPictureFormatRecord>& records, const TPictureInfo& info) {
  TObjectFormatForm form(std::make_unique<TObjectFormatModel>(records, info), MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  form.Model().Accept(records);
  return true;
}
