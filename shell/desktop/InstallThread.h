#pragma once
// TInstallThread: the worker that copies an installation's files (RunInstallCopy) while its
// dialog polls the status record. It is made running and is stopped and joined when it goes:
// the dialog keeps it alive until the worker has ended.
#include <thread>
#include <vector>

#include "shell/desktop/InstallCopy.h"

class TInstallThread {
public:
  // Sets the status to Running and starts copying the entries.
  TInstallThread(std::vector<TInstallEntry> entries, TInstallThreadStatus& status);
  // Stop, then wait for the worker.
  ~TInstallThread();
  TInstallThread(const TInstallThread&) = delete;
  TInstallThread& operator=(const TInstallThread&) = delete;

  // Asks a worker that has not ended to stop after its current file (a question it waits on is
  // answered Abort).
  void Stop();
  // Waits until the worker has ended.
  void Wait();

private:
  std::vector<TInstallEntry> FEntries;
  TInstallThreadStatus& FStatus;
  std::thread FThread;
};
