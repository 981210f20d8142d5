/*
 * Sets the size of a list level's bullet picture, either relative to the font or fixed in points,
 * with a preview. Each change goes through ControlChange into the model and repaints the preview
 * box, whose painting is taken over by the event filter. DlgButtonsClick checks the entry on OK,
 * and ChooseBulletPictureSize then applies the model to the list.
 */
#include "dialogs/ui/BulPicSizeFrm.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/ListPreviewBox.h"

TBulPicSizeFrm::TBulPicSizeFrm(QWidget* parent, TAutoList& list, int32_t levelIndex, TDoc& doc,
                               const TGenerateListPreviewOptions* options, uint32_t flags)
    : TStdDlgForm(parent, 214, 279), FModel(list, levelIndex, doc), FOptions(options), FFlags(flags) {
  setWindowTitle(QStringLiteral("Bullet Picture Size"));
  Position = TFormPosition::poScreenCenter;
  // The radio button's caption does not wrap by itself.
  VarSizeRadBtn = new QRadioButton(
      QStringLiteral("&Variable size (relative to\nfont size of corresponding\nparagraph end mark)"), this);
  VarSizeRadBtn->setGeometry(8, 6, 204, 54);
  FixedSizeRadBtn = new QRadioButton(QStringLiteral("&Fixed size:"), this);
  FixedSizeRadBtn->setGeometry(8, 66, 100, 22);
  SizeUpDnEdt = new TUpDownEdit(this);
  SizeUpDnEdt->setGeometry(110, 66, 90, 22);
  SizeUpDnEdt->Min = TBulPicSizeModel::kMinSize;
  SizeUpDnEdt->Max = TBulPicSizeModel::kMaxSize;
  SizeUpDnEdt->Increment = 1;
  SizeUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  SizeUpDnEdt->SetTailString(u" pt");
  SizeUpDnEdt->SetValue(FModel.Size());
  SizeUpDnEdt->ShowValue();
  auto* previewLabel = new QLabel(QStringLiteral("Preview:"), this);
  previewLabel->setGeometry(8, 98, 100, 18);
  PreviewPntBx = new QWidget(this);
  PreviewPntBx->setObjectName(QStringLiteral("PreviewPntBx"));
  PreviewPntBx->setGeometry(9, 118, 195, 105);
  // The box is a plain widget without a paint handler of its own; eventFilter draws its content.
  PreviewPntBx->installEventFilter(this);

  VarSizeRadBtn->setChecked(FModel.VariableSize());
  FixedSizeRadBtn->setChecked(!FModel.VariableSize());
  SizeUpDnEdt->setEnabled(!FModel.VariableSize());
  connect(VarSizeRadBtn, &QRadioButton::clicked, this, [this] { ControlChange(VarSizeRadBtn); });
  connect(FixedSizeRadBtn, &QRadioButton::clicked, this, [this] { ControlChange(FixedSizeRadBtn); });
  // Hooked up after SetValue, so showing the starting size does not count as a change by the user.
  SizeUpDnEdt->OnValueChanged = [this](TValidationEdit*) { ControlChange(SizeUpDnEdt); };
}

void TBulPicSizeFrm::ControlChange(QObject* sender) {
  if (sender == VarSizeRadBtn) {
    FModel.SetVariableSize(true);
  } else if (sender == FixedSizeRadBtn) {
    // An entry that is not valid is not passed on, so while the user is typing the model and the
    // preview keep the last size they were given.
    FModel.SetVariableSize(false);
  } else if (sender == SizeUpDnEdt && SizeUpDnEdt->IsValid()) {
    FModel.SetSize(SizeUpDnEdt->Value());
  }
  SizeUpDnEdt->setEnabled(!VarSizeRadBtn->isChecked());
  PreviewPntBx->update();
}

// Builds the whole preview off screen: the list drawing first, then a white image of the box's
// size with the drawing and a one-pixel frame.
QImage TBulPicSizeFrm::PreviewImage() {
  const QSize size = PreviewPntBx->size();
  TListPreviewBox::TSubject subject;
  subject.List = &FModel.List();
  subject.Level = FModel.LevelIndex();
  subject.Flags = FFlags;
  subject.LineCount = 1;
  subject.Options = FOptions;
  QImage inside;
  {
    // The slot must live while ListPreviewImage draws; the braces end it before the framing
    // starts.
    const TBulPicSizePreviewSlot slot(FModel);
    // One pixel is left free on each side: a box of 195 by 105 gets a drawing of 193 by 103,
    // placed at (1, 1).
    inside = ListPreviewImage(size - QSize(2, 2), FModel.Doc(), subject, nullptr);
  }
  QImage framed(size, QImage::Format_ARGB32_Premultiplied);
  framed.fill(Qt::white);
  QPainter painter(&framed);
  painter.drawImage(1, 1, inside);
  painter.setPen(palette().color(QPalette::WindowText));
  // A one-pixel pen draws the right and bottom edges just outside the rectangle's size, so it is
  // made one smaller to keep them within the image.
  painter.drawRect(framed.rect().adjusted(0, 0, -1, -1));
  return framed;
}

bool TBulPicSizeFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PreviewPntBx && event->type() == QEvent::Paint) {
    // Drawn whole before the painter on the box begins.
    const QImage image = PreviewImage();
    QPainter painter(PreviewPntBx);
    painter.drawImage(0, 0, image);
    // Returning true keeps the box's own paint handling from running afterwards.
    return true;
  }
  return TStdDlgForm::eventFilter(watched, event);
}

void TBulPicSizeFrm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  // The number is checked only for a fixed size, so a bad entry left in the disabled box cannot
  // block OK for a variable one. SetSize is reached only with a valid entry, and its refusal also
  // keeps the dialog open.
  if (FixedSizeRadBtn->isChecked() && !(SizeUpDnEdt->IsValid() && FModel.SetSize(SizeUpDnEdt->Value()))) {
    SizeUpDnEdt->setFocus();
    SizeUpDnEdt->ReportInvalid();
    SetModalResult(mrNone);
    return;
  }
  FModel.SetVariableSize(VarSizeRadBtn->isChecked());
}

bool ChooseBulletPictureSize(TAutoList& list, int32_t levelIndex, TDoc& doc, const TGenerateListPreviewOptions* options,
                             uint32_t flags) {
  TBulPicSizeFrm form(MainFormWidget(), list, levelIndex, doc, options, flags);
  if (form.ShowModal() != mrOk) return false;
  // Apply runs only after OK; any other way of closing has already returned false.
  form.Model().Apply();
  return true;
}
