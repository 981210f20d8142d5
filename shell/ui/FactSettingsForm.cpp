/*
 * Lays out a fixed-size dialog with two explained actions and a Close button, and passes the
 * clicks to the model built over the host. ShowFactSettingsForm runs it modally, and its result
 * tells the caller whether the switch was made.
 */
#include "shell/ui/FactSettingsForm.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "core/Messages.h"
#include "shell/ui/hosts/FactSettingsHost.h"

namespace {

constexpr int32_t kHelpFactorySettings = 233000;

// The button's own font is copied, so only the weight differs from the default.
QPushButton* BoldButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  QFont font = button->font();
  font.setBold(true);
  button->setFont(font);
  return button;
}

}  // namespace

TFactSettingsForm::TFactSettingsForm(QWidget* parent, IFactSettingsHost& host) : TFormEx(parent), FModel(host) {
  setWindowTitle(QStringLiteral("Factory Settings"));
  SetHelpTopic(kHelpFactorySettings);
  Position = TFormPosition::poScreenCenter;
  // The children are placed by absolute coordinates and no layout would move them, so the size is
  // fixed.
  setFixedSize(590, 300);
  auto* launchText = new QLabel(QStringLiteral("If Quillora is malfunctioning on your system,\nit might be linked to your current "
                                               "Quillora settings.\n\nTo check up on this, you can launch a test copy of "
                                               "Quillora with its default factory settings."),
                                this);
  launchText->setWordWrap(true);
  launchText->setGeometry(12, 12, 316, 130);
  LaunchBtn = BoldButton(QStringLiteral("Launch a test copy of Quillora\nwith factory settings"), this);
  LaunchBtn->setGeometry(340, 36, 238, 60);
  auto* switchText = new QLabel(
      QStringLiteral("If Quillora works correctly under its default factory settings, you might want to restore them."), this);
  switchText->setWordWrap(true);
  switchText->setGeometry(12, 156, 316, 70);
  SwitchBtn = BoldButton(QStringLiteral("Switch to factory settings"), this);
  SwitchBtn->setGeometry(340, 160, 238, 48);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(488, 262, 90, 26);
  // Launching the copy sets no modal result, so the dialog stays open and the user can still
  // switch afterwards.
  connect(LaunchBtn, &QPushButton::clicked, this, [this] { FModel.LaunchTestCopy(); });
  connect(SwitchBtn, &QPushButton::clicked, this, [this] {
    // When the model returns false the form stays open; only a successful switch yields mrYes.
    if (FModel.SwitchToFactorySettings()) SetModalResult(mrYes);
  });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

int ShowFactSettingsForm() {
  // Declared before the form because the form's model is built on it: locals are destroyed in
  // reverse order, so the host outlives the form.
  TShellFactSettingsHost host;
  TFactSettingsForm form(MainFormWidget(), host);
  return form.ShowModal();
}
