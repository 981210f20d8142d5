/*
 * Lets the user set the options of a generated table of contents beside a live sample of the
 * result. The form manager links the controls to the model through two callbacks: one writes the
 * changed control's value into the model, the other shows the model's state in the controls and
 * redraws the sample. The sample is a small document built by the model, paginated and painted
 * into an image. The caller's options are replaced only when the dialog ends with mrOk.
 */
#include "dialogs/ui/TocForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/DlgFormManager.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FormatDialogControls.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/layout/Boxes.h"
#include "document/paint/DocPainter.h"
#include "platform/ui/QtCanvas.h"

namespace {

// The sample's first page stands this far from the preview's top left corner.
constexpr int kPreviewInset = 7;

}  // namespace

TTOCForm::TTOCForm(std::unique_ptr<TTocFormModel> model, const TDoc& doc, QWidget* parent)
    : TStdDlgForm(parent, 471, 268), FModel(std::move(model)), FDoc(doc), FManager(new TDlgFormManager(this)) {
  setWindowTitle(QStringLiteral("Table Of Contents"));
  SetHelpTopic(8200);
  Position = TFormPosition::poScreenCenter;

  auto* previewLabel = new QLabel(QStringLiteral("Preview:"), this);
  previewLabel->setGeometry(8, 6, 120, 18);
  ScrlBx = new QScrollArea(this);
  ScrlBx->setGeometry(8, 24, 252, 200);
  ScrlBx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrlBx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ScrlBx->setBackgroundRole(QPalette::Window);
  // Created without a parent because setWidget below hands the label to the scroll area, which
  // then owns it.
  PreviewImg = new QLabel;
  PreviewImg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrlBx->setWidget(PreviewImg);

  auto* options = new QGroupBox(QStringLiteral("Options"), this);
  options->setGeometry(268, 6, 195, 218);
  ShowTitleChkBx = new QCheckBox(QStringLiteral("Show titl&e:"), options);
  ShowTitleChkBx->setGeometry(8, 20, 180, 20);
  TitleEdt = new QLineEdit(options);
  TitleEdt->setGeometry(26, 42, 161, 22);
  PageNumChkBx = new QCheckBox(QStringLiteral("Show page &numbers"), options);
  PageNumChkBx->setGeometry(8, 70, 180, 20);
  RightAlignChkBx = new QCheckBox(QStringLiteral("&Right align page numbers"), options);
  RightAlignChkBx->setGeometry(8, 92, 184, 20);
  LeaderCmbBx = new QComboBox(options);
  LeaderCmbBx->setGeometry(100, 116, 87, 24);
  // The chosen row's index is stored as TabLeader, so the order of these items matters.
  for (const char* item : kTocLeaderItems) LeaderCmbBx->addItem(QString::fromUtf8(item));
  BuddyLabel("&Tab leader:", LeaderCmbBx)->setGeometry(8, 120, 90, 18);
  LevelUpDnEdt = new TUpDownEdit(options);
  LevelUpDnEdt->Min = 1;
  LevelUpDnEdt->Max = 9;
  LevelUpDnEdt->Increment = 1;
  LevelUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  LevelUpDnEdt->setGeometry(100, 146, 40, 22);
  BuddyLabel("Show &levels:", LevelUpDnEdt)->setGeometry(8, 148, 90, 18);
  FormatCmbBx = new QComboBox(options);
  FormatCmbBx->setGeometry(8, 190, 179, 24);
  BuddyLabel("Use &formats from:", FormatCmbBx)->setGeometry(8, 172, 180, 18);
  // Row 0 is this document and the templates follow, so Templates()[0] is row 1. ChooseFormat
  // receives these row numbers.
  FormatCmbBx->addItem(QString::fromUtf8(kTocThisDocument));
  for (const TTocFormModel::TTemplate& shown : FModel->Templates()) FormatCmbBx->addItem(QString::fromStdString(shown.Shown));

  FManager->AddEdit(LevelUpDnEdt);
  // textEdited, clicked and activated report user actions only; setText, setChecked and
  // setCurrentIndex from code do not raise them. Spinning needs its own hook.
  connect(LevelUpDnEdt, &QLineEdit::textEdited, this, [this] { FManager->ControlChanged(LevelUpDnEdt); });
  LevelUpDnEdt->OnSpin = [this](TUpDownEdit* sender) { FManager->ControlChanged(sender); };
  connect(TitleEdt, &QLineEdit::textEdited, this, [this] { FManager->ControlChanged(TitleEdt); });
  for (QCheckBox* box : {ShowTitleChkBx, PageNumChkBx, RightAlignChkBx})
    connect(box, &QCheckBox::clicked, this, [this, box] { FManager->ControlChanged(box); });
  for (QComboBox* box : {LeaderCmbBx, FormatCmbBx})
    connect(box, &QComboBox::activated, this, [this, box] { FManager->ControlChanged(box); });
  FManager->OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
  FManager->OnGetDataFromControls = [this](QObject* sender) { GetDataFromControl(sender); };
  // A stored template that still defines the TOC styles is loaded as if chosen.
  if (const int32_t row = FModel->FormatRow(); row > 0) {
    // ChooseFormat works on the model's options, so the stored alignment and leader are saved
    // first and put back afterwards. Levels and title stay as ChooseFormat leaves them.
    const TGenerateTOC_Options kept = FModel->Options;
    FModel->ChooseFormat(row);
    FModel->Options.RightAlign = kept.RightAlign;
    FModel->Options.TabLeader = kept.TabLeader;
  }
  LevelUpDnEdt->SetValue(FModel->Options.Levels);
  LevelUpDnEdt->ShowValue();
  // SetDataToControls enables or disables the title edit but does not write its text, so the title
  // is filled in here.
  TitleEdt->setText(QString::fromStdString(FModel->Options.Title));
  SetDataToControls();
  FManager->Reacting = true;
}

TTOCForm::~TTOCForm() = default;

void TTOCForm::GetDataFromControl(QObject* sender) {
  TGenerateTOC_Options& options = FModel->Options;
  if (sender == ShowTitleChkBx) {
    options.ShowTitle = ShowTitleChkBx->isChecked();
  } else if (sender == TitleEdt) {
    options.Title = TitleEdt->text().toStdString();
  } else if (sender == PageNumChkBx) {
    options.PageNum = PageNumChkBx->isChecked();
  } else if (sender == RightAlignChkBx) {
    options.RightAlign = RightAlignChkBx->isChecked();
  } else if (sender == LeaderCmbBx) {
    options.TabLeader = LeaderCmbBx->currentIndex();
  } else if (sender == LevelUpDnEdt) {
    // EditInput gives a nested optional: with the outer one empty the model keeps its levels,
    // otherwise the inner one, which may itself be empty, goes to SetLevels.
    if (const auto levels = EditInput(*LevelUpDnEdt)) FModel->SetLevels(*levels);
  } else if (sender == FormatCmbBx) {
    FModel->ChooseFormat(FormatCmbBx->currentIndex());
  }
}

// Reacting is off during the refresh and then returns to its earlier value, not simply to true,
// because the constructor calls this before switching it on.
void TTOCForm::SetDataToControls() {
  const bool reacting = FManager->Reacting;
  FManager->Reacting = false;
  const TGenerateTOC_Options& options = FModel->Options;
  ShowTitleChkBx->setChecked(options.ShowTitle);
  TitleEdt->setEnabled(FModel->TitleEnabled());
  PageNumChkBx->setChecked(options.PageNum);
  RightAlignChkBx->setChecked(options.RightAlign);
  RightAlignChkBx->setEnabled(FModel->RightAlignEnabled());
  LeaderCmbBx->setCurrentIndex(FModel->LeaderRow());
  LeaderCmbBx->setEnabled(FModel->LeaderEnabled());
  // The level edit is left alone while it is the changed control or its text is not accepted, so
  // typing is not overwritten.
  if (FManager->ChangedControl != LevelUpDnEdt && FManager->IsEditAccepted(LevelUpDnEdt)) {
    LevelUpDnEdt->SetValue(options.Levels);
    LevelUpDnEdt->ShowValue();
  }
  FormatCmbBx->setCurrentIndex(FModel->FormatRow());
  DrawPreview();
  FManager->Reacting = reacting;
}

void TTOCForm::DrawPreview() {
  // As wide as the box's client area and twice as high; the page less the inset wide.
  const QSize client = ScrlBx->viewport()->size();
  // The minimum of 40 keeps the image from being empty: a 0 by 0 viewport gives 40 by 80 pixels, a
  // 240 by 200 one gives 240 by 400.
  const int width = std::max(client.width(), 40);
  FPreview = QImage(width, std::max(client.height(), 40) * 2, QImage::Format_RGB32);
  FPreview.fill(palette().color(QPalette::Window));
  TDoc sample(true);
  TDeviceMetrics metrics;
  metrics.Prepare(100, std::max(1, sample.Metrics.Resolution));
  // The metrics must be prepared first, as they turn pixels into twips here and also paint the
  // page. A width of 240 leaves 233 pixels for the page.
  FPreviewEntries = FModel->BuildSample(sample, &FDoc, metrics.DevToTwips(width - kPreviewInset));
  sample.PaginateRest();
  // Without a first page the image just keeps its background. The painter lives only in this
  // block, so it has finished before the image is converted to a pixmap.
  if (TPage* page = sample.PageAt(0)) {
    QPainter painter(&FPreview);
    painter.translate(kPreviewInset, kPreviewInset);
    TQtCanvas canvas(painter, true);
    PaintPageOnPaper(sample, *page, canvas, metrics);
  }
  PreviewImg->setPixmap(QPixmap::fromImage(FPreview));
  // The scroll area does not resize its widget by default, so the label is given the image's size.
  PreviewImg->resize(FPreview.size());
}

void TTOCForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  // An unreadable edit and an empty value both become nullopt here. The edit itself is checked
  // because the model may still hold earlier levels.
  if (!TTocFormModel::ValidLevels(EditInput(*LevelUpDnEdt).value_or(std::nullopt))) {
    LevelUpDnEdt->ReportInvalid();
    SetModalResult(mrNone);
  }
}

// Takes over the model. The options are copied out before the form, which owns the model, is
// destroyed; on any result but mrOk they stay untouched.
bool ShowTocForm(std::unique_ptr<TTocFormModel> model, const TDoc& doc, TGenerateTOC_Options& options) {
  TTOCForm form(std::move(model), doc, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  options = form.Model().Options;
  return true;
}
