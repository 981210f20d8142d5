/*
 * Wraps event delivery so that an exception leaving a handler is caught in notify and passed on as
 * text to HandleError.
 */
#include "shell/ui/GuardedApplication.h"

#include <QMessageBox>

#include <exception>

std::string ExceptionText(const std::string& message) { return "Exception:\r" + message; }

void ShowExceptionBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString(), QString::fromStdString(text));
  box.exec();
}

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv), ReportError(&ShowExceptionBox) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  std::string message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "unknown error";
  }
  HandleError(message);
  return false;
}

void TGuardedApplication::HandleError(const std::string& message) {
  if (FGuard && FGuard->SensitiveOperationFailed(message)) return;
  if (ReportError) ReportError(ExceptionText(message));
  // Inside this class exit is QCoreApplication::exit, which tells the event loop to end and
  // returns, unlike the C function that ends the process.
  exit(1);
}
