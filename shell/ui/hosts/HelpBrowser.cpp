/*
 * Opens help addresses through the desktop, puts them on the clipboard as text and supplies a
 * millisecond clock.
 */
#include "shell/ui/hosts/HelpBrowser.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <chrono>

bool TShellHelpBrowser::OpenAddress(const AnsiString& address) {
  const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // An address without a scheme, such as help.html, can parse as valid but has an empty scheme, so
  // it is refused.
  if (!url.isValid() || (scheme != QLatin1String("file") && scheme != QLatin1String("https") &&
                         scheme != QLatin1String("http")))
    return false;
  return QDesktopServices::openUrl(url);
}

void TShellHelpBrowser::CopyAddress(const AnsiString& address) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
}

uint64_t TShellHelpBrowser::TickCount() {
  using namespace std::chrono;
  // A steady clock does not jump when the system time is set, but its start is arbitrary, so only
  // differences between two values have meaning.
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
