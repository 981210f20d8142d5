#pragma once
// Drives the background work from the event loop: the idle pass each time the event loop is
// about to wait for events, and one timer per main-window timer id.
#include <QObject>

#include <vector>

class QTimer;
class TIdleWork;

class TIdleDriver final : public QObject {
public:
  TIdleDriver(TIdleWork& work, QObject* parent);
  ~TIdleDriver() override;

private:
  TIdleWork& FWork;
  std::vector<QTimer*> FTimers;  // children
};
