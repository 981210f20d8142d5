/*
 * Ties TIdleWork to Qt's event loop: its idle handler runs before the loop blocks, its timers at
 * their own periods. The driver only refers to the work, which must outlive it.
 */
#include "shell/ui/IdleDriver.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

#include <exception>
#include <stdexcept>
#include <utility>

#include "shell/desktop/IdleWork.h"

TIdleDriver::TIdleDriver(TIdleWork& work, QObject* parent, std::function<void(const std::string& message)> onError)
    : QObject(parent), FWork(work), FOnError(std::move(onError)) {
  // Checked at once, since calling an empty handler later would itself throw, in the middle of the
  // event loop.
  if (!FOnError) throw std::logic_error("the idle pass needs an error handler");
  if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance())
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] { RunIdlePass(); });
  for (const TMainTimerPeriod& period : kMainTimers) {
    auto* timer = new QTimer(this);
    timer->setInterval(period.Milliseconds);
    const int id = period.Id;
    connect(timer, &QTimer::timeout, this, [this, id] { FWork.Timer(id); });
    timer->start();
    FTimers.push_back(timer);
  }
}

TIdleDriver::~TIdleDriver() {
  for (QTimer* timer : FTimers) timer->stop();
}

void TIdleDriver::RunIdlePass() {
  std::string message;
  try {
    FWork.IdleHandler();
    return;
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "unknown error";
  }
  // Called after the catch blocks, with a copy of the text, because the exception is gone by then.
  FOnError(message);
}
