/*
 * Lets the user edit a date/time picture and see its effect while typing. Each change of the
 * format field goes into FModel, whose Preview is shown at once, so the model already holds the
 * edited text when OK is pressed. DlgButtonsClick only asks the model whether it refuses the
 * picture, and EditDateTimePicture copies it to the caller after OK.
 */
#include "dialogs/ui/EditDateFmtForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"

TEditDateFmtForm::TEditDateFmtForm(QWidget* parent, const AnsiString& picture, bool timeOnly, uint32_t language,
                                   TDateTime moment)
    : TStdDlgForm(parent, 400, 360), FModel(std::make_unique<TEditDateFmtModel>(picture, timeOnly, language, moment)) {
  setWindowTitle(QStringLiteral("Edit Date/Time Format"));
  Position = TFormPosition::poScreenCenter;
  auto* formatLabel = new QLabel(QStringLiteral("&Format:"), this);
  formatLabel->setGeometry(8, 8, 384, 18);
  FormatEdt = new QLineEdit(this);
  FormatEdt->setGeometry(8, 26, 384, 24);
  FormatEdt->setMaxLength(TEditDateFmtModel::kMaxPictureLength);
  formatLabel->setBuddy(FormatEdt);
  auto* previewLabel = new QLabel(QStringLiteral("Preview:"), this);
  previewLabel->setGeometry(8, 56, 384, 18);
  PreviewEdt = new QLineEdit(this);
  PreviewEdt->setGeometry(8, 74, 384, 24);
  PreviewEdt->setReadOnly(true);
  PreviewEdt->setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
  // The preview can be clicked, for example to select its text, but the Tab key passes over it.
  PreviewEdt->setFocusPolicy(Qt::ClickFocus);
  auto* legendLabel = new QLabel(QStringLiteral("Use the following &elements to construct a date/time format:"), this);
  legendLabel->setGeometry(8, 106, 384, 18);
  LegendMemo = new QPlainTextEdit(this);
  LegendMemo->setGeometry(8, 124, 384, 190);
  LegendMemo->setReadOnly(true);
  LegendMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LegendMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  LegendMemo->setTabStopDistance(48);
  legendLabel->setBuddy(LegendMemo);
  QString legend = QString::fromStdString(TEditDateFmtModel::Legend(timeOnly));
  // The model separates the legend's lines with carriage returns, while the memo gets line feeds.
  legend.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  LegendMemo->setPlainText(legend);

  connect(FormatEdt, &QLineEdit::textChanged, this, [this](const QString& text) {
    FModel->Picture = text.toStdString();
    PreviewEdt->setText(QString::fromStdString(FModel->Preview()));
  });
  FormatEdt->setText(QString::fromStdString(FModel->Picture));
  // An empty picture equals the field's initial text, so setText emits no textChanged then, and
  // the preview has to be filled directly.
  PreviewEdt->setText(QString::fromStdString(FModel->Preview()));
  FormatEdt->setFocus();
}

TEditDateFmtForm::~TEditDateFmtForm() = default;

void TEditDateFmtForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // Cancel must close even with a refused picture. Any other sender, including one that is not a
  // TDlgButton, goes through the check.
  if (button && button->Kind() == dbkCancel) return;
  const std::string refusal = FModel->Refusal();
  if (refusal.empty()) return;
  FormatEdt->setFocus();
  ShowInfoMsg(refusal);
  SetModalResult(mrNone);
}

bool EditDateTimePicture(AnsiString& picture, bool timeOnly, uint32_t language) {
  TEditDateFmtForm form(MainFormWidget(), picture, timeOnly, language, Now());
  if (form.ShowModal() != mrOk) return false;
  picture = form.Model().Picture;
  return true;
}
