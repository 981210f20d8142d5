/*
 * Lets the user choose which optional messages are asked and which answer stands in for those that
 * are not. List rows and model items share one index, so a check or a chosen answer goes straight
 * to the model, and UpdateAnswerControls then shows what the current row needs. FReady holds the
 * signal handlers back while the code itself fills controls. The caller's answers change only when
 * ShowOptionalMessages sees OK.
 */
#include "shell/ui/OptionalMsgForm.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

#include "core/Messages.h"

namespace {

// Long message texts stay up ten times as long as an ordinary hint.
constexpr int kHintShowMilliseconds = 10 * 10000;

}  // namespace

TOptionalMsgForm::TOptionalMsgForm(QWidget* parent, const std::vector<uint8_t>& answers)
    : TStdDlgForm(parent, 483, 232) {
  setWindowTitle(QStringLiteral("Optional Messages"));
  Position = TFormPosition::poScreenCenter;
  auto* label = new QLabel(QStringLiteral("The following &messages are optional. Uncheck boxes for the options that you "
                                          "do not want to be asked about:"),
                           this);
  label->setGeometry(9, 9, 465, 26);
  label->setWordWrap(true);
  ChkLstBx = new QListWidget(this);
  ChkLstBx->setGeometry(9, 41, 465, 134);
  ChkLstBx->setUniformItemSizes(true);
  // Tool tip events of a list arrive at its viewport, not at the list, so the filter has to sit
  // there.
  ChkLstBx->viewport()->installEventFilter(this);
  label->setBuddy(ChkLstBx);
  Lbl2 = new QLabel(QStringLiteral("The highlighted message will not be shown. Quillora will assume that your default "
                                   "answer is:"),
                    this);
  Lbl2->setGeometry(9, 181, 155, 43);
  Lbl2->setWordWrap(true);
  AnswerCmbBx = new QComboBox(this);
  AnswerCmbBx->setGeometry(170, 202, 85, AnswerCmbBx->sizeHint().height());

  // The width a text may take: the list less an item's height (its box), a scroll bar and a margin.
  const QFontMetrics metrics(ChkLstBx->font());
  const int itemHeight = metrics.height() + 2;
  // With a font 14 high and a scroll bar of 16, a text may take 465 - 16 - 16 - 10 = 423 pixels.
  const int available =
      ChkLstBx->width() - itemHeight - ChkLstBx->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 10;
  FModel = std::make_unique<TOptionalMsgModel>(
      answers, [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
      available);
  for (size_t row = 0; row < FModel->Items().size(); ++row) {
    auto* item = new QListWidgetItem(QString::fromStdString(FModel->Items()[row].Text), ChkLstBx);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(FModel->Asked(row) ? Qt::Checked : Qt::Unchecked);
  }
  // The second label ends where it was designed to; a font that needs more lines takes them from
  // the list, which shows whole items only.
  const int labelHeight = std::max(43, Lbl2->heightForWidth(155));
  Lbl2->setGeometry(9, 224 - labelHeight, 155, labelHeight);
  // An empty list reports no positive row height; the minimum of 1 keeps the division below valid.
  const int rowHeight = std::max(1, ChkLstBx->sizeHintForRow(0));
  const int frame = 2 * ChkLstBx->frameWidth();
  const int room = Lbl2->y() - 6 - 41 - frame;
  ChkLstBx->setFixedHeight(frame + std::max(1, room / rowHeight) * rowHeight);
  connect(ChkLstBx, &QListWidget::currentRowChanged, this, [this] {
    if (FReady) UpdateAnswerControls();
  });
  connect(ChkLstBx, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!FReady) return;
    const int row = ChkLstBx->row(item);
    FModel->SetAsked(row, item->checkState() == Qt::Checked);
    // Clicking a box need not select its row, so the row is made current first: the answer
    // controls describe the current row. The call after it covers the case where the row was
    // current already.
    if (ChkLstBx->currentRow() != row) ChkLstBx->setCurrentRow(row);
    UpdateAnswerControls();
  });
  connect(AnswerCmbBx, &QComboBox::activated, this, [this](int index) {
    const int row = ChkLstBx->currentRow();
    if (!FReady || row < 0 || index < 0) return;
    FModel->ChooseAnswer(row, static_cast<uint8_t>(AnswerCmbBx->itemData(index).toInt()));
  });
  // FReady is still false here, so the row change is ignored and the controls are set up once,
  // below.
  ChkLstBx->setCurrentRow(0);
  FReady = true;
  UpdateAnswerControls();
}

// Shows the answer box for an unchecked current row and hides it for a checked one or when no row
// is current.
void TOptionalMsgForm::UpdateAnswerControls() {
  const int row = ChkLstBx->currentRow();
  if (row < 0 || FModel->Asked(row)) {
    Lbl2->hide();
    AnswerCmbBx->hide();
    return;
  }
  FReady = false;
  AnswerCmbBx->clear();
  for (const TOptionalMsgModel::TAnswer& answer : FModel->AnswerChoices(row)) {
    AnswerCmbBx->addItem(QString::fromStdString(answer.Caption), int(answer.Kind));
    // The entry just added is the last one, so its index is the count less one.
    if (answer.Kind == FModel->Answer(row)) AnswerCmbBx->setCurrentIndex(AnswerCmbBx->count() - 1);
  }
  Lbl2->show();
  AnswerCmbBx->show();
  FReady = true;
}

bool TOptionalMsgForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ChkLstBx->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* item = ChkLstBx->itemAt(help->pos());
    const std::string hint = item ? FModel->Hint(ChkLstBx->row(item)) : std::string();
    if (hint.empty()) {
      QToolTip::hideText();
    } else {
      QString text = QString::fromStdString(hint);
      // Carriage returns become line feeds, at which the tool tip breaks its lines.
      text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
      QToolTip::showText(help->globalPos(), text, ChkLstBx->viewport(), ChkLstBx->visualItemRect(item),
                         kHintShowMilliseconds);
    }
    // The event ends here, so the list's own tool tip handling does not run after ours.
    return true;
  }
  return TStdDlgForm::eventFilter(watched, event);
}

bool ShowOptionalMessages(std::vector<uint8_t>& answers) {
  // A modal dialog already open, such as the options, becomes the parent, so this one stands above
  // it rather than above the main window.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget();
  TOptionalMsgForm form(parent, answers);
  if (form.ShowModal() != mrOk) return false;
  answers = form.Model().Answers();
  return true;
}
