#include "dialogs/ui/EnvelopeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "core/CodePages.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/ui/ValidationEdit.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "platform/CodePage.h"

namespace {

constexpr int32_t kHelpEnvelopes = 37000;

WideString Wide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

TUpDownEdit* NumberEdit(QWidget* parent, int32_t min, int32_t max, const char* tail, int32_t step) {
  auto* edit = new TUpDownEdit(parent);
  edit->Min = min;
  edit->Max = max;
  edit->Increment = step;
  edit->SetNrOfDigitsAfterSeparator(2);
  edit->SetTailString(Wide(tail));
  return edit;
}

QLabel* Label(const char* caption, QWidget* buddy, QWidget* parent, int x, int y, int width) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  if (buddy) label->setBuddy(buddy);
  label->setGeometry(x, y, width, 20);
  return label;
}

// Memo text with its line breaks as CR LF.
QString MemoText(const QPlainTextEdit& memo) {
  QString text = memo.toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text;
}

}  // namespace

// The miniature: the envelope in proportion, the return address at its place (unless omitted)
// and the delivery address at its place, as grey lines.
class TEnvelopePreview : public QWidget {
public:
  TEnvelopePreview(const TEnvelopeForm& form, QWidget* parent) : QWidget(parent), FForm(form) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const TEnvelopeOptions& options = FForm.Model().Options;
    const double scale = std::min((width() - 8.0) / std::max(options.Width, 1), (height() - 8.0) / std::max(options.Height, 1));
    const int w = static_cast<int>(options.Width * scale), h = static_cast<int>(options.Height * scale);
    const QRect sheet((width() - w) / 2, (height() - h) / 2, w, h);
    painter.fillRect(sheet.translated(2, 2), Qt::darkGray);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    const auto lines = [&](int left, int top, int count, int length) {
      painter.setPen(QPen(Qt::gray, 2));
      for (int k = 0; k < count; ++k)
        painter.drawLine(sheet.left() + left, sheet.top() + top + 5 * k, std::min(sheet.left() + left + length - 6 * k, sheet.right() - 3),
                         sheet.top() + top + 5 * k);
    };
    if (!options.OmitRetAddr)
      lines(options.RA_Left * w / 10000, options.RA_Top * h / 10000 + 2, 3, w / 4);
    lines(options.DA_Left * w / 10000, options.DA_Top * h / 10000, 4, w / 3);
  }

private:
  const TEnvelopeForm& FForm;
};

TEnvelopeForm::TEnvelopeForm(const TEnvelopeOptions& options, bool selected, QWidget* parent)
    : TFormEx(parent), FModel(options) {
  setWindowTitle(QStringLiteral("Envelopes"));
  SetHelpTopic(kHelpEnvelopes);
  Position = TFormPosition::poScreenCenter;
  setFixedSize(600, 470);
  AddresseeRadBtn1 = new QRadioButton(QStringLiteral("Create envelope for a &single addressee"), this);
  AddresseeRadBtn1->setGeometry(12, 10, 300, 20);
  AddresseeRadBtn2 = new QRadioButton(QStringLiteral("Create envelopes for &multiple addressees"), this);
  AddresseeRadBtn2->setGeometry(12, 32, 300, 20);
  // Choosing several addressees needs the address books, which this program does not have yet.
  AddresseeRadBtn2->setEnabled(false);
  AddresseeRadBtn3 = new QRadioButton(QStringLiteral("Print envelope(s) selected in the document"), this);
  AddresseeRadBtn3->setGeometry(12, 54, 300, 20);
  AddresseeRadBtn3->setEnabled(selected);

  DelivAddrMemo = new QPlainTextEdit(this);
  DelivAddrMemo->setGeometry(12, 104, 280, 110);
  Label("&Delivery address:", DelivAddrMemo, this, 12, 82, 200);
  RetAddrMemo = new QPlainTextEdit(this);
  RetAddrMemo->setGeometry(306, 104, 280, 110);
  Label("&Return address:", RetAddrMemo, this, 306, 82, 160);
  OmitChkBx = new QCheckBox(QStringLiteral("&Omit"), this);
  OmitChkBx->setGeometry(500, 82, 80, 20);
  RetAddrMemo->setPlainText(QString::fromStdString(TEnvelopeDialogModel::ShownAddress(options.RetAddr)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

  auto* group = new QGroupBox(QStringLiteral("Envelope"), this);
  group->setGeometry(12, 222, 380, 196);
  SizeCmbBx = new QComboBox(group);
  SizeCmbBx->setGeometry(110, 22, 260, 24);
  for (const std::string& name : TEnvelopeDialogModel::SizeNames()) SizeCmbBx->addItem(QString::fromStdString(name));
  Label("Envelope si&ze:", SizeCmbBx, group, 10, 24, 100);
  const int32_t unit = MeasurementUnit();
  const char* suffix = MeasurementSuffix(unit);
  WidthUpDnEdt = NumberEdit(group, TwipsToMeasurement(kMinEnvelopeSide, unit), TwipsToMeasurement(kMaxEnvelopeSide, unit), suffix, 10);
  WidthUpDnEdt->setGeometry(110, 54, 80, 24);
  Label("&Width:", WidthUpDnEdt, group, 10, 56, 100);
  HeightUpDnEdt = NumberEdit(group, TwipsToMeasurement(kMinEnvelopeSide, unit), TwipsToMeasurement(kMaxEnvelopeSide, unit), suffix, 10);
  HeightUpDnEdt->setGeometry(270, 54, 80, 24);
  Label("&Height:", HeightUpDnEdt, group, 210, 56, 60);
  DelivAddrLeftUpDnEdt = NumberEdit(group, 0, kMaxAddressLeft, "%", 100);
  DelivAddrTopUpDnEdt = NumberEdit(group, kMinDeliveryTop, kMaxDeliveryTop, "%", 100);
  RetAddrLeftUpDnEdt = NumberEdit(group, 0, kMaxAddressLeft, "%", 100);
  RetAddrTopUpDnEdt = NumberEdit(group, 0, kMaxReturnTop, "%", 100);
  const struct {
    TUpDownEdit* Edit;
    const char* Caption;
    QLabel** Tail;
  } positions[] = {{DelivAddrLeftUpDnEdt, "Delivery from &left:", &DelivAddrLeftLbl2},
                   {DelivAddrTopUpDnEdt, "Delivery from &top:", &DelivAddrTopLbl2},
                   {RetAddrLeftUpDnEdt, "Return from l&eft:", &RetAddrLeftLbl2},
                   {RetAddrTopUpDnEdt, "Return from t&op:", &RetAddrTopLbl2}};
  int y = 88;
  for (const auto& position : positions) {
    position.Edit->setGeometry(130, y, 80, 24);
    Label(position.Caption, position.Edit, group, 10, y + 2, 120);
    *position.Tail = Label("", nullptr, group, 230, y + 2, 145);
    y += 26;
  }

  PreviewPaintBx = new TEnvelopePreview(*this, this);
  PreviewPaintBx->setGeometry(404, 230, 182, 120);
  PrintBtn = new QPushButton(QStringLiteral("Print"), this);
  // Envelope printing needs the print job, which this program does not have yet.
  PrintBtn->setEnabled(false);
  AddToDocBtn = new QPushButton(QStringLiteral("&Add to Document"), this);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  PrintBtn->setGeometry(266, 430, 100, 28);
  AddToDocBtn->setGeometry(374, 430, 120, 28);
  CloseBtn->setGeometry(502, 430, 86, 28);
  AddToDocBtn->setDefault(true);

  // The number edits start empty, so that the first update fills them.
  for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt, DelivAddrLeftUpDnEdt, DelivAddrTopUpDnEdt, RetAddrLeftUpDnEdt, RetAddrTopUpDnEdt})
    edit->SetEmpty(true);
  FModel.Addressee = selected ? eaSelected : eaSingle;
  UpdateControls();
  if (!selected) DelivAddrMemo->setFocus();

  for (QRadioButton* button : {AddresseeRadBtn1, AddresseeRadBtn3})
    connect(button, &QRadioButton::clicked, this, [this, button] { ControlChanged(button); });
  connect(OmitChkBx, &QCheckBox::toggled, this, [this] { ControlChanged(OmitChkBx); });
  connect(SizeCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlChanged(SizeCmbBx); });
  for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt, DelivAddrLeftUpDnEdt, DelivAddrTopUpDnEdt, RetAddrLeftUpDnEdt, RetAddrTopUpDnEdt})
    edit->OnValueChanged = [this](TValidationEdit* sender) { ControlChanged(sender); };
  for (QPushButton* button : {PrintBtn, AddToDocBtn, CloseBtn})
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
}

TEnvelopeForm::~TEnvelopeForm() = default;

QString TEnvelopeForm::DeliveryText() const { return MemoText(*DelivAddrMemo); }

QString TEnvelopeForm::ReturnText() const { return FModel.Options.OmitRetAddr ? QString() : MemoText(*RetAddrMemo); }

void TEnvelopeForm::UpdateControls() {
  FUpdating = true;
  const bool compact = FModel.Addressee == eaSelected;
  AddresseeRadBtn1->setChecked(FModel.Addressee == eaSingle);
  AddresseeRadBtn3->setChecked(compact);
  DelivAddrMemo->setVisible(!compact);
  RetAddrMemo->setVisible(!compact);
  OmitChkBx->setVisible(!compact);
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == DelivAddrMemo || label->buddy() == RetAddrMemo) label->setVisible(!compact);
  const TEnvelopeOptions& options = FModel.Options;
  OmitChkBx->setChecked(options.OmitRetAddr);
  RetAddrMemo->setReadOnly(options.OmitRetAddr);
  RetAddrMemo->setEnabled(!options.OmitRetAddr);
  // The size list: the matching envelope, or "custom" as an item of its own.
  const int32_t item = FModel.SizeItem();
  if (item == TEnvelopeDialogModel::kCustomSize && SizeCmbBx->count() == TEnvelopeDialogModel::kCustomSize)
    SizeCmbBx->addItem(QStringLiteral("custom"));
  if (item != TEnvelopeDialogModel::kCustomSize && SizeCmbBx->count() > TEnvelopeDialogModel::kCustomSize)
    SizeCmbBx->removeItem(TEnvelopeDialogModel::kCustomSize);
  SizeCmbBx->setCurrentIndex(item);
  const auto refill = [](TUpDownEdit* edit, int32_t value) {
    if (edit->IsValid() || edit->text().isEmpty()) edit->SetValue(value), edit->ShowValue();
  };
  refill(WidthUpDnEdt, TwipsToMeasurement(options.Width));
  refill(HeightUpDnEdt, TwipsToMeasurement(options.Height));
  refill(DelivAddrLeftUpDnEdt, options.DA_Left);
  refill(DelivAddrTopUpDnEdt, options.DA_Top);
  refill(RetAddrLeftUpDnEdt, options.RA_Left);
  refill(RetAddrTopUpDnEdt, options.RA_Top);
  DelivAddrLeftLbl2->setText(QString::fromStdString(FModel.PositionText(options.DA_Left, true)));
  DelivAddrTopLbl2->setText(QString::fromStdString(FModel.PositionText(options.DA_Top, false)));
  RetAddrLeftLbl2->setText(QString::fromStdString(FModel.PositionText(options.RA_Left, true)));
  RetAddrTopLbl2->setText(QString::fromStdString(FModel.PositionText(options.RA_Top, false)));
  for (QWidget* widget : {static_cast<QWidget*>(SizeCmbBx->parentWidget()), PreviewPaintBx, static_cast<QWidget*>(AddToDocBtn)})
    widget->setVisible(!compact);
  PreviewPaintBx->update();
  FUpdating = false;
}

void TEnvelopeForm::ControlChanged(QObject* control) {
  if (FUpdating) return;
  TEnvelopeOptions& options = FModel.Options;
  if (control == AddresseeRadBtn1) FModel.Addressee = eaSingle;
  if (control == AddresseeRadBtn3) FModel.Addressee = eaSelected;
  if (control == OmitChkBx) options.OmitRetAddr = OmitChkBx->isChecked();
  if (control == SizeCmbBx) FModel.ChooseSize(SizeCmbBx->currentIndex());
  if (auto* edit = qobject_cast<TUpDownEdit*>(control)) {
    if (!edit->IsValid()) return;
    const int32_t value = edit->Value();
    if (edit == WidthUpDnEdt) options.Width = std::clamp(MeasurementToTwips(value), kMinEnvelopeSide, kMaxEnvelopeSide);
    if (edit == HeightUpDnEdt) options.Height = std::clamp(MeasurementToTwips(value), kMinEnvelopeSide, kMaxEnvelopeSide);
    if (edit == DelivAddrLeftUpDnEdt) options.DA_Left = value;
    if (edit == DelivAddrTopUpDnEdt) options.DA_Top = value;
    if (edit == RetAddrLeftUpDnEdt) options.RA_Left = value;
    if (edit == RetAddrTopUpDnEdt) options.RA_Top = value;
  }
  UpdateControls();
}

bool TEnvelopeForm::ValidateInput() {
  const TEnvelopeProblem problem = FModel.CheckAddresses(DeliveryText().toStdString(), MemoText(*RetAddrMemo).toStdString(), 0);
  if (problem.Field != efNone) {
    ShowInfoMsg(problem.Message);
    if (problem.Field == efDelivery) DelivAddrMemo->setFocus();
    if (problem.Field == efReturn) RetAddrMemo->setFocus();
    return false;
  }
  for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt, DelivAddrLeftUpDnEdt, DelivAddrTopUpDnEdt, RetAddrLeftUpDnEdt, RetAddrTopUpDnEdt})
    if (!edit->IsValid()) {
      edit->ReportInvalid();
      return false;
    }
  return true;
}

void TEnvelopeForm::ButtonClick(QPushButton* button) {
  FModel.Options.RetAddr = TEnvelopeDialogModel::StoredAddress(MemoText(*RetAddrMemo).toStdString());
  if (button == CloseBtn) {
    SetModalResult(mrCancel);
    return;
  }
  if (FModel.Addressee != eaSelected && !ValidateInput()) return;
  FAdd = button == AddToDocBtn;
  SetModalResult(mrOk);
}

TEnvelopeAddresses EnvelopeAddressesFor(TDoc& doc, const QString& delivery, const QString& returnAddress) {
  int codePage = LocaleCodePage(static_cast<uint32_t>(GetLanguageAt(doc, doc.Edit.Caret.Par, doc.Edit.Caret.Char)));
  if (codePage == 0 || IsMultiByteCodePage(codePage)) codePage = 1252;
  TEnvelopeAddresses addresses;
  addresses.Delivery = WideToCodePage(codePage, delivery.toStdU16String());
  addresses.Return = WideToCodePage(codePage, returnAddress.toStdU16String());
  return addresses;
}

void TEnvelopeFormDialog::ShowEnvelopeForm(TDoc* active, const std::function<TDoc*()>& newDocument) {
  bool selected = false;
  if (active) {
    selected = FindSelectedEnvelopes(*active);
    if (!selected && !active->Edit.HasSelection() && CountEnvelopePages(*active) > 0) {
      // The caret goes to the last envelope page, and the test runs again.
      TDocRange main;
      GetMainTextRange(*active, main);
      active->Edit.Caret = TDocPos{main.End.Par, 0, 0, 0};
      active->Edit.Selection.SetRange(main.End.Par, 0, main.End.Par, 0);
      selected = FindSelectedEnvelopes(*active);
    }
  }
  TEnvelopeOptions& options = Options().Internal.Envelopes;
  TEnvelopeForm form(options, selected, MainFormWidget());
  form.ShowModal();
  options = form.Model().Options;
  if (!form.AddRequested()) return;
  TDoc* doc = active ? active : newDocument ? newDocument() : nullptr;
  if (!doc) return;
  AddEnvelopeToDocument(*doc, EnvelopeAddressesFor(*doc, form.DeliveryText(), form.ReturnText()));
}
