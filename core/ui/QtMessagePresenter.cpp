/*
 * Shows each message modally over the main window and returns once it is closed; the dialogs live
 * on the stack, so the answer is returned by value before its form is destroyed.
 */
#include "core/ui/QtMessagePresenter.h"

#include <QApplication>
#include <QMessageBox>

#include "core/ui/Forms.h"
#include "core/ui/MessageDlgForm.h"

TMessageAnswer TQtMessagePresenter::ShowMessageDialog(const TMessageRequest& request) {
  TMessageDlgForm form(request, MainFormWidget());
  form.ShowModal();
  return form.Answer();
}

void TQtMessagePresenter::ShowPlainMessage(const std::string& title, const std::string& text) {
  QMessageBox box(MainFormWidget());
  box.setWindowTitle(QString::fromStdString(title));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}
