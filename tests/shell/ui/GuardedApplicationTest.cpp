#include "shell/ui/GuardedApplication.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTimer>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/NoProgramEnvironment.h"
#include "support/RecordingIdleHost.h"
#include "support/TestSupport.h"
#include "shell/CommandDispatcher.h"
#include "shell/desktop/IdleWork.h"
#include "support/RecordingDispatcherHost.h"
#include "shell/ui/IdleDriver.h"

namespace {

using testsupport::gArgc;
using testsupport::gArgv;

// An object whose events fail.
class TFailingObject final : public QObject {
public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("the page table is damaged");
    return QObject::event(event);
  }
};

// Takes the errors of a sensitive operation while one is under way.
class TRecordingGuard final : public ISensitiveOperationGuard {
public:
  bool SensitiveOperationFailed(const std::string& message) override {
    if (!UnderWay) return false;
    Taken.push_back(message);
    return true;
  }
  bool UnderWay = true;
  std::vector<std::string> Taken;
};

TEST(GuardedApplication, AnErrorInAnEventIsShownAndEndsTheLoopInOrder) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TGuardedApplication app(gArgc, gArgv);
  std::vector<std::string> shown;
  app.ReportError = [&](const std::string& text) { shown.push_back(text); };
  TFailingObject failing;
  QApplication::postEvent(&failing, new QEvent(QEvent::User));
  bool ranOn = false;
  QTimer::singleShot(5000, [&] {
    ranOn = true;
    QApplication::exit(0);
  });
  EXPECT_EQ(QApplication::exec(), 1);
  EXPECT_FALSE(ranOn);
  EXPECT_EQ(shown, std::vector<std::string>{"Exception:\rthe page table is damaged"});
}

TEST(GuardedApplication, AnErrorDuringASensitiveOperationGoesToTheEmergencyCloseAndTheLoopRunsOn) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TGuardedApplication app(gArgc, gArgv);
  std::vector<std::string> shown;
  app.ReportError = [&](const std::string& text) { shown.push_back(text); };
  TRecordingGuard guard;
  app.SetSensitiveOperationGuard(&guard);
  TFailingObject failing;
  QApplication::postEvent(&failing, new QEvent(QEvent::User));
  QTimer::singleShot(50, [] { QApplication::exit(7); });
  EXPECT_EQ(QApplication::exec(), 7) << "the loop ran on";
  EXPECT_EQ(guard.Taken, std::vector<std::string>{"the page table is damaged"});
  EXPECT_TRUE(shown.empty());

  // Without a sensitive operation under way, or with no documents to have one, the error ends
  // the loop as before.
  guard.UnderWay = false;
  QApplication::postEvent(&failing, new QEvent(QEvent::User));
  EXPECT_EQ(QApplication::exec(), 1);
  app.SetSensitiveOperationGuard(nullptr);
  QApplication::postEvent(&failing, new QEvent(QEvent::User));
  EXPECT_EQ(QApplication::exec(), 1);
  EXPECT_EQ(shown, std::vector<std::string>(2, "Exception:\rthe page table is damaged"));
  EXPECT_EQ(guard.Taken.size(), 1u);
}

// The idle pass runs outside event delivery: its error is caught by the driver and taken by the
// program's handler, the guard against a pass within a pass is released, and later passes run.
TEST(GuardedApplication, AnErrorInTheIdlePassGoesToTheHandlerAndLaterPassesRun) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TGuardedApplication app(gArgc, gArgv);
  std::vector<std::string> shown;
  app.ReportError = [&](const std::string& text) { shown.push_back(text); };
  TRecordingGuard guard;
  app.SetSensitiveOperationGuard(&guard);
  TRecordingDispatcherHost host;
  TRecordingPlacement placement;
  TDocDispatcher documents(host, placement);
  TCommandDispatcher commands;
  TNoProgramEnvironment environment;
  commands.SetEnvironment(&environment);
  testsupport::TRecordingIdleHost idleHost;
  idleHost.FailingCollection = 1;  // the idle pass's first run fails
  TIdleWork work(commands, documents, idleHost);
  TIdleDriver driver(work, nullptr, [&app](const std::string& message) { app.HandleError(message); });
  QTimer::singleShot(200, [] { QApplication::exit(5); });
  EXPECT_EQ(QApplication::exec(), 5) << "the loop ran on";
  EXPECT_EQ(guard.Taken, std::vector<std::string>{"the clipboard chain broke"});
  EXPECT_TRUE(shown.empty());
  EXPECT_GT(idleHost.Collections, 1);
}

}  // namespace
