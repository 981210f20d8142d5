// Quillora Word Processor: the executable.
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "core/MessageServices.h"
#include "core/Resources.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/Forms.h"
#include "core/ui/HintWindow.h"
#include "core/ui/QtMessagePresenter.h"
#include "language/LanguageServices.h"
#include "language/Thesaurus.h"
#include "language/ui/ThesaurusDialog.h"
#include "pictures/PictureFormatServices.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillora Word Processor"));
  // Messages show as dialogs from here on.
  TQtMessagePresenter messagePresenter;
  TQtSystemSounds systemSounds;
  SetMessagePresenter(&messagePresenter);
  SetSystemSounds(&systemSounds);
  // File and colour dialogs are Qt's own; every tooltip shows in the program's hint window.
  TQtCommonDialogs commonDialogs;
  SetCommonDialogProvider(&commonDialogs);
  THintFilter hints;
  app.installEventFilter(&hints);
  // Document pictures decode and paint through the picture readers.
  RegisterPictureServices(&PictureFormatServices());
  TLanguageServices languageServices;
  RegisterThesaurusWindow(&ShowThesaurusDialog);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Quillora Word Processor"));
  window.resize(1024, 720);
  // The first tip of the day shows that the embedded resources are reachable.
  if (auto tips = FindResourceData("TXT", "TIPS")) {
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(tips->Data), static_cast<int>(tips->Size));
    window.statusBar()->showMessage(text.section(QLatin1Char('\n'), 0, 0).remove(QStringLiteral("^b")).remove(QStringLiteral("^d")));
  }
  SetMainFormWidget(&window);
  window.show();
  const int exitCode = app.exec();
  SetMainFormWidget(nullptr);
  RegisterPictureServices(nullptr);
  SetCommonDialogProvider(nullptr);
  RegisterThesaurusWindow(nullptr);
  SetSystemSounds(nullptr);
  SetMessagePresenter(nullptr);
  return exitCode;
}
