/*
 * Ties three check boxes and a number field to a TZidadUvudOptions and shows them above the list
 * editor. The widgets take their starting values first and are connected afterwards; from then on
 * the user's changes reach the options at once, without waiting for OK. The options object decides
 * which widgets are usable, and UpdateEnabling asks it again after the first two boxes change. The
 * dialog's Edit also wraps the request's closing check for as long as the form runs.
 */
#include "language/ui/ZidadUvudOptionsPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "language/ZidadUvudOptions.h"
#include "language/ui/StringListEditForm.h"

namespace {

constexpr int kZidadUvudExcludeIndent = 20;
constexpr int kZidadUvudLengthGap = 4;

}  // namespace

TZidadUvudOptionsPanel::TZidadUvudOptionsPanel(TZidadUvudOptions& options, QWidget* parent)
    : QWidget(parent), FOptions(options) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  EnableBox = new QCheckBox(QStringLiteral("E&nable Zidad Uvud"));
  CollectBox = new QCheckBox(QStringLiteral("&Collect words for Zidad Uvud"));
  for (QCheckBox* box : {EnableBox, CollectBox}) {
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
  }
  ExcludeBox = new QCheckBox(QStringLiteral("Exclude &password-protected documents"));
  layout->addWidget(EnableBox);
  layout->addWidget(CollectBox);
  auto* exclude = new QHBoxLayout;
  exclude->addSpacing(kZidadUvudExcludeIndent);
  exclude->addWidget(ExcludeBox);
  layout->addLayout(exclude);
  auto* length = new QHBoxLayout;
  length->setSpacing(kZidadUvudLengthGap);
  LengthLabel = new QLabel(QStringLiteral("Suggestions must be &longer than the typed word by at least"));
  LengthEdit = new QSpinBox;
  LengthEdit->setRange(TZidadUvudOptions::kMinAddedLength, TZidadUvudOptions::kMaxAddedLength);
  LengthEdit->setSingleStep(1);
  LengthLabel->setBuddy(LengthEdit);
  LengthUnitLabel = new QLabel(QStringLiteral("character(s)"));
  length->addWidget(LengthLabel);
  length->addWidget(LengthEdit);
  length->addWidget(LengthUnitLabel);
  length->addStretch();
  layout->addLayout(length);

  // Filled before the connections are made, since setting the number changes the field's text and
  // would otherwise write it straight back to the options.
  EnableBox->setChecked(options.Enabled());
  CollectBox->setChecked(options.Collect());
  ExcludeBox->setChecked(options.ExcludeEncrypted());
  LengthEdit->setValue(options.AddedLength());
  UpdateEnabling();

  connect(EnableBox, &QCheckBox::clicked, this, [this](bool checked) {
    // SetEnabled returns the state that really holds. If the user ticks the box and it returns
    // false, the tick is taken off again.
    const bool on = FOptions.SetEnabled(checked);
    if (on != checked) {
      const QSignalBlocker quiet(EnableBox);
      EnableBox->setChecked(on);
    }
    UpdateEnabling();
  });
  connect(CollectBox, &QCheckBox::clicked, this, [this](bool checked) {
    FOptions.SetCollect(checked);
    UpdateEnabling();
  });
  connect(ExcludeBox, &QCheckBox::clicked, this, [this](bool checked) { FOptions.SetExcludeEncrypted(checked); });
  // Listens to the spin box's inner line edit to pass on the raw text at each change, so an
  // emptied or half-typed number reaches the options as text too.
  connect(LengthEdit->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
          [this](const QString& text) { FOptions.SetAddedLengthText(text.trimmed().toStdString()); });
}

void TZidadUvudOptionsPanel::UpdateEnabling() {
  CollectBox->setEnabled(FOptions.CollectEnabled());
  ExcludeBox->setEnabled(FOptions.ExcludeEnabled());
  LengthEdit->setEnabled(FOptions.LengthEnabled());
}

bool TZidadUvudListEditDialog::Edit(TStringListRequest& request, TZidadUvudOptions& options) {
  TStringListEditForm form(request);
  auto* panel = new TZidadUvudOptionsPanel(options);
  form.AddTopPanel(panel);
  // A refused number keeps the focus in its field.
  std::function<bool()> check = request.CloseCheck;
  // The old check is captured by value because request.CloseCheck is being replaced; reading it
  // through the request would make the wrapper call itself. The form keeps the request by
  // reference, so its accept finds the wrapper although the form was built earlier. An empty check
  // counts as passed.
  request.CloseCheck = [check, panel] {
    if (!check || check()) return true;
    panel->LengthEdit->setFocus();
    panel->LengthEdit->selectAll();
    return false;
  };
  const bool accepted = form.exec() == QDialog::Accepted;
  // The wrapper points at the panel, which dies with the form at return, so the caller's check is
  // put back first.
  request.CloseCheck = check;
  return accepted;
}
