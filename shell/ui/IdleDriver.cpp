#include "shell/ui/IdleDriver.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

#include "shell/IdleWork.h"

TIdleDriver::TIdleDriver(TIdleWork& work, QObject* parent) : QObject(parent), FWork(work) {
  if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance())
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] { FWork.IdleHandler(); });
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
