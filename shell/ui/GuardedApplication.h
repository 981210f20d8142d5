#pragma once
// The program's application object: every event runs guarded. An error that escapes an event
// handler during a sensitive operation closes that operation's document through the emergency
// close and the program runs on; any other error is shown ("Exception:" and its message) and
// ends the message loop, so that the program shuts down in order and its exit actions run.
#include <QApplication>

#include <functional>
#include <string>

// What takes an error raised during a sensitive operation: the emergency close of its document.
class ISensitiveOperationGuard {
public:
  // Takes the error; false when no sensitive operation is under way.
  virtual bool SensitiveOperationFailed(const std::string& message) = 0;

protected:
  ~ISensitiveOperationGuard() = default;
};

class TGuardedApplication final : public QApplication {
public:
  TGuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // An error that escaped event handling or the idle pass, taken as described above.
  void HandleError(const std::string& message);

  // Shows the text of an error; the built-in one is a message box without owner and caption.
  std::function<void(const std::string& text)> ReportError;
  // What takes an error raised during a sensitive operation: a run's documents register while
  // they stand and withdraw (nullptr) before they go; without them none can be under way.
  void SetSensitiveOperationGuard(ISensitiveOperationGuard* guard) { FGuard = guard; }

private:
  ISensitiveOperationGuard* FGuard = nullptr;
};

// "Exception:\r" and the message, as the error is shown.
std::string ExceptionText(const std::string& message);
// The built-in report: an error box without owner and caption.
void ShowExceptionBox(const std::string& text);
