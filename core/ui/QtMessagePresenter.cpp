#include "core/ui/QtMessagePresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>

#include <map>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "core/ui/Forms.h"

namespace {

// A message box that tells Escape and the close box apart from a click.
class TMessageBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;
  bool EscapePressed = false;
  bool ClosedWithoutButton = false;

protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) EscapePressed = true;
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!clickedButton()) ClosedWithoutButton = true;
    QMessageBox::closeEvent(event);
  }
};

QMessageBox::Icon KindIcon(uint8_t dlgType) {
  switch (dlgType) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

// The facility doubles every ampersand of the text for a label that reads accelerators; this one
// shows plain text, so they are single again. Rich-message markup is dropped.
QString ShownText(const std::string& text) {
  QString shown = QString::fromStdString(RichMessagePlainText(text));
  shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return shown;
}

}  // namespace

TMessageAnswer TQtMessagePresenter::ShowMessageDialog(const TMessageRequest& request) {
  TMessageBox box(MainFormWidget());
  box.setWindowTitle(QString::fromStdString(request.Caption));
  box.setIcon(KindIcon(request.DlgType));
  box.setTextFormat(Qt::PlainText);
  box.setText(ShownText(request.Text));

  // One role for all, so the row keeps the requested order.
  std::map<QAbstractButton*, uint8_t> kinds;
  for (uint8_t kind : request.ButtonKinds) {
    QPushButton* button = box.addButton(QString::fromUtf8(MsgButtonCaption(kind)), QMessageBox::ActionRole);
    kinds[button] = kind;
    if (kind == request.DefaultKind) box.setDefaultButton(button);
    if (kind == request.CancelKind) box.setEscapeButton(button);
  }
  QCheckBox* dontAsk = nullptr;
  if (request.ShowDontAsk) {
    dontAsk = new QCheckBox(QString::fromStdString(request.DontAskText));
    box.setCheckBox(dontAsk);
  }

  box.exec();

  TMessageAnswer answer;
  const auto clicked = kinds.find(box.clickedButton());
  if (!box.ClosedWithoutButton && clicked != kinds.end()) answer.ButtonKind = clicked->second;
  answer.DontAskAgain = dontAsk && dontAsk->isChecked();
  answer.ByEscape = box.EscapePressed;
  return answer;
}

void TQtMessagePresenter::ShowPlainMessage(const std::string& title, const std::string& text) {
  QMessageBox box(MainFormWidget());
  box.setWindowTitle(QString::fromStdString(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

bool TQtSystemSounds::SchemeHasSound(const std::string&) { return false; }

void TQtSystemSounds::MessageBeep(int) { QApplication::beep(); }
