#pragma once
// How the program ends without losing what was written. The main window's close (Exit, the
// close box, Alt+F4) asks every modified document whether to save it, from the last opened to
// the first; Cancel on any of them keeps the program running with all its documents. The end
// of the desktop session asks the same when the session manager lets the program ask, and else
// writes the Safe Copies and keeps them. SIGTERM reaches the event loop through a pipe: the
// Safe Copies are written and kept, and the program closes in order.
#include <QObject>

#include <functional>
#include <memory>

class QSessionManager;
class QSocketNotifier;
class TDoc;
class TDocDispatcher;

class TProgramClosing final : public QObject {
public:
  explicit TProgramClosing(TDocDispatcher& documents);
  ~TProgramClosing() override;
  TProgramClosing(const TProgramClosing&) = delete;
  TProgramClosing& operator=(const TProgramClosing&) = delete;

  // What the program provides.
  // A document's close question (its window's): a modified one offers to be saved; false keeps it.
  std::function<bool(TDoc&)> QueryCloseDoc;
  // The clipboard's question before the program ends and the open project saved; false keeps it.
  std::function<bool()> QueryProgram;
  // Every open document writes its Safe Copy now when it changed since its last one.
  std::function<void()> WriteSafeCopies;
  // Closes the main window (which then closes without questions once EndWithoutQuestions ran).
  std::function<void()> CloseMainWindow;
  // Saves the options (the session may end the process without the ordinary shut-down).
  std::function<void()> SaveOptions;

  // The main window's close query: true when the program may end.
  bool QueryClose();
  // The session ends: with interaction allowed the documents are asked as at Exit and, when
  // they agree, the options are saved and every document closes without further questions;
  // without interaction the Safe Copies are written and kept. False: the program objects.
  bool SessionEnding(bool interactionAllowed);
  // The program ends at once (a termination signal): Safe Copies written and kept, no questions,
  // the main window closes.
  void Terminate();
  // Safe Copies are written and kept; from now on the main window closes without questions.
  void EndWithoutQuestions();
  bool EndingWithoutQuestions() const { return FWithoutQuestions; }

  // SIGTERM goes through a pipe into the event loop and calls Terminate; the handler before is
  // put back by the destructor. Session end is followed through the application's
  // commitDataRequest.
  void Install();

private:
  void CommitData(QSessionManager& manager);
  void SignalArrived();

  TDocDispatcher& FDocuments;
  bool FWithoutQuestions = false;
  bool FInstalled = false;
  std::unique_ptr<QSocketNotifier> FSignalNotifier;
};
