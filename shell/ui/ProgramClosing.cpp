#include "shell/ui/ProgramClosing.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "document/Doc.h"
#include "shell/documents/DocDispatcher.h"

namespace {

// The pipe the signal handler writes one byte into; the event loop reads it.
int gSignalPipe[2] = {-1, -1};
struct sigaction gPreviousTerm {};

void OnTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

TProgramClosing::TProgramClosing(TDocDispatcher& documents) : FDocuments(documents) {}

TProgramClosing::~TProgramClosing() {
  if (!FInstalled) return;
  ::sigaction(SIGTERM, &gPreviousTerm, nullptr);
  FSignalNotifier.reset();
  for (int& end : gSignalPipe) {
    ::close(end);
    end = -1;
  }
}

bool TProgramClosing::QueryClose() {
  if (FWithoutQuestions) return true;
  if (!QueryCloseDoc || !QueryProgram) throw std::logic_error("the program's close questions are not registered");
  // The list may change while a question is up (a save under a new name): the documents are
  // taken first and each is asked while it is still open.
  std::vector<TDoc*> documents;
  for (const auto& entry : FDocuments.Docs()) documents.push_back(entry->Doc.get());
  for (auto it = documents.rbegin(); it != documents.rend(); ++it)
    if (FDocuments.Entry(**it) != nullptr && !QueryCloseDoc(**it)) return false;
  return QueryProgram();
}

void TProgramClosing::EndWithoutQuestions() {
  if (!WriteSafeCopies) throw std::logic_error("no Safe Copy writer is registered for the program's end");
  WriteSafeCopies();
  FDocuments.KeepSafeCopies = true;
  FWithoutQuestions = true;
}

bool TProgramClosing::SessionEnding(bool interactionAllowed) {
  if (!interactionAllowed) {
    EndWithoutQuestions();
    return true;
  }
  if (!QueryClose()) return false;
  if (SaveOptions) SaveOptions();
  // Every answer is given: the documents close (a saved one's Safe Copy went with the save, one
  // answered No loses its copy with it), and the window closes without asking again.
  FWithoutQuestions = true;
  while (FDocuments.DocCount() > 0) FDocuments.CloseDocument(*FDocuments.Docs().back()->Doc);
  return true;
}

void TProgramClosing::Terminate() {
  EndWithoutQuestions();
  if (!CloseMainWindow) throw std::logic_error("no main window is registered to close at the program's end");
  CloseMainWindow();
}

void TProgramClosing::Install() {
  if (FInstalled) return;
  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for the termination signal");
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &gPreviousTerm);
  FInstalled = true;
  FSignalNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
  connect(FSignalNotifier.get(), &QSocketNotifier::activated, this, [this] { SignalArrived(); });
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) { CommitData(manager); },
            Qt::DirectConnection);
  }
}

void TProgramClosing::SignalArrived() {
  char bytes[16];
  while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
  }
  Terminate();
}

void TProgramClosing::CommitData(QSessionManager& manager) {
  const bool interaction = manager.allowsInteraction();
  const bool agreed = SessionEnding(interaction);
  if (interaction) manager.release();
  if (!agreed) manager.cancel();
}
