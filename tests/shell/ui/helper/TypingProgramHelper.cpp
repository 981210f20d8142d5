// The real program typed into and then killed: it starts offscreen with a document, two rounds
// of typing each let the Safe Copy timer write a copy (its clock is moved on past the interval),
// the marker file says so, and the process waits to be killed.
//
//   tests_shell_ui_typing_helper <home> <document> <marker>
#include <unistd.h>

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/DataLocations.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

std::string FileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits up to ten seconds of events for the condition.
template <class Condition>
bool WaitFor(Condition condition) {
  for (int waited = 0; waited < 200 && !condition(); ++waited) QTest::qWait(50);
  return condition();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string home = argv[1];
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (!Startup({"-dls", "-dss", argv[2]})) return 3;
  // The Safe Copy clock: moved on past the interval after each round.
  uint32_t ticks = 1000000;
  CommandDispatcher().SetClock([&ticks] { return ticks; });
  Options().LoadSave.AutoSave = 1;
  MainForm().show();
  if (!WaitFor([] { return MainForm().StartUpDone(); })) return 4;
  TDocDispatcher& documents = *DocDispatcherInstance();
  TDoc* doc = documents.ActiveDoc();
  TDocFormWidget* window = doc ? DocFormWidgetOf(*doc) : nullptr;
  if (!window) return 5;
  const TSafeCopyState& copy = documents.Entry(*doc)->SafeCopy;
  window->Surface().setFocus();
  int round = 0;
  for (const char* typed : {"First ", "Second "}) {
    QTest::keyClicks(&window->Surface(), typed);
    ticks += 61000;
    const std::string word = std::string(typed).substr(0, std::string(typed).size() - 1);
    if (!WaitFor([&] { return !copy.FileName.empty() && FileText(copy.FileName).find(word) != std::string::npos; }))
      return 6 + round;
    ++round;
  }
  // The marker appears whole or not at all (a rename): the test reads it as soon as it exists.
  const std::string marker = argv[3];
  const std::string part = marker + ".part";
  {
    std::ofstream out(part);
    out << copy.FileName.string();
    if (!out.flush()) return 8;
  }
  if (std::rename(part.c_str(), marker.c_str()) != 0) return 9;
  for (;;) pause();
}
