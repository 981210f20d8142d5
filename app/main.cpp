// Quillora Word Processor: the executable.
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "core/Resources.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillora Word Processor"));

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quillora Word Processor"));
  window.resize(1024, 720);
  // The first tip of the day shows that the embedded resources are reachable.
  if (auto tips = FindResourceData("TXT", "TIPS")) {
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(tips->Data), static_cast<int>(tips->Size));
    window.statusBar()->showMessage(text.section(QLatin1Char('\n'), 0, 0).remove(QStringLiteral("^b")).remove(QStringLiteral("^d")));
  }
  window.show();
  return app.exec();
}
