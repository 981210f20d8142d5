#pragma once
// Drives the background work from the event loop: the idle pass each time the event loop is
// about to wait for events, and one timer per main-window timer id. The idle pass runs outside
// event delivery, so an error escaping it is caught here and handed to the error handler (the
// program's, which also takes the errors of events); the timers' errors reach it through event
// delivery.
#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QTimer;
class TIdleWork;

class TIdleDriver final : public QObject {
public:
  TIdleDriver(TIdleWork& work, QObject* parent, std::function<void(const std::string& message)> onError);
  ~TIdleDriver() override;

private:
  void RunIdlePass();
  TIdleWork& FWork;
  std::function<void(const std::string& message)> FOnError;
  std::vector<QTimer*> FTimers;  // children
};
