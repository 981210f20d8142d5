#pragma once
// The application object of the widget benchmarks: made on first use on the offscreen platform
// and kept for the whole run.
#include <QApplication>

#include <cstdlib>

inline void EnsureApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}
