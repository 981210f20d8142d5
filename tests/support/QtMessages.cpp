// Linked into every test executable that uses Qt: the offscreen platform the tests run on
// answers the window calls it cannot carry out ("This plugin does not support raise()", the
// keyboard grab of a popup, size hints) with a warning each time, although the program is right
// to make them. Those notices are dropped; every other message of Qt goes on as before, so a
// real warning still shows in the test log.
#include <QtGlobal>
#include <QString>

namespace {

QtMessageHandler gPrevious = nullptr;

void FilterOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support "))) return;
  if (gPrevious) gPrevious(type, context, message);
}

const bool gInstalled = [] {
  gPrevious = qInstallMessageHandler(FilterOffscreenNotices);
  return true;
}();

}  // namespace
