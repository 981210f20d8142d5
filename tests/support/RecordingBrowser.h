#pragma once
// The desktop's browser in a program test: every file, http and https address the program hands
// the desktop comes here instead (QDesktopServices' URL handlers). A file page is loaded as a
// browser would load it, so a test sees its title; each address asked for is kept, repeats too.
#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

#include <vector>

namespace testsupport {

class TRecordingBrowser {
public:
  TRecordingBrowser() {
    QObject::connect(&FBrowser, &QTextBrowser::sourceChanged, [this](const QUrl& url) { Opened.push_back(url); });
    for (const char* scheme : {"file", "http", "https"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &FBrowser, "setSource");
  }
  ~TRecordingBrowser() {
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  TRecordingBrowser(const TRecordingBrowser&) = delete;
  TRecordingBrowser& operator=(const TRecordingBrowser&) = delete;

  // The title of the page shown last.
  QString PageTitle() const { return FBrowser.documentTitle(); }

  std::vector<QUrl> Opened;

private:
  QTextBrowser FBrowser;
};

}  // namespace testsupport
