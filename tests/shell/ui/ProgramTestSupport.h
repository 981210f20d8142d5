#pragma once
// The real program on the offscreen platform for a test: a fresh home, the application object,
// the start-up with its scripted message presenter, the main window shown at a fixed size; all
// of it undone in reverse.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MeasureUnits.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/MessageDlgForm.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/FileDialogAnswers.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace programtest {

// The document the command tests run on (text, a heading, a table, a DATE field, a footnote and
// a picture).
inline std::filesystem::path CensusDocument() { return testsupport::DataDir() / "shell" / "census.rtf"; }

// A 32 x 16 PNG of 512 colours in hexadecimal, as RTF holds a picture ("\\pict\\pngblip ...").
inline std::string ManyColoursPngHex() {
  QImage image(32, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(x * 8, y * 16, (x + y * 32) % 256));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toHex().toStdString();
}

// Runs act on the next modal widget of type T the program shows, however late it comes (a loaded
// machine can take longer than any fixed delay); the watch stops once it has acted.
template <class T>
class TOnNextModal {
public:
  template <class F>
  explicit TOnNextModal(F act) {
    QObject::connect(&FTimer, &QTimer::timeout, [this, act] {
      auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!widget) return;
      FTimer.stop();
      act(*widget);
    });
    FTimer.start(20);
  }

private:
  QTimer FTimer;
};

// The context menu the Menu key opens at the caret of the document's window (a test that looks at
// it makes the popups non-modal first: TDocFormWidget::SetPopupsModal(false)).
inline QMenu* OpenContextMenu(TDoc& doc) {
  TDocFormWidget* window = DocFormWidgetOf(doc);
  if (!window) return nullptr;
  window->Surface().setFocus();
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
  QApplication::sendEvent(&window->Surface(), &menuKey);
  QApplication::processEvents();
  if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return popup;
  for (QMenu* menu : window->findChildren<QMenu*>())
    if (menu->isVisible()) return menu;
  return nullptr;
}

// The item of a command in the menu or its submenus (their states brought up to date).
inline QAction* MenuActionOf(QMenu& menu, int32_t tag) {
  for (QAction* action : menu.actions()) {
    if (QMenu* submenu = action->menu()) {
      emit submenu->aboutToShow();
      if (QAction* found = MenuActionOf(*submenu, tag)) return found;
    }
    if (!action->isSeparator() && action->data().toInt() == tag) return action;
  }
  return nullptr;
}

// The item of a command in the main window's menu bar, each menu's states brought up to date as
// a person opening it sees them; nullptr when no menu holds it.
inline QAction* MainMenuItem(int32_t tag) {
  for (QAction* top : MainForm().menuBar()->actions())
    if (QMenu* menu = top->menu()) {
      emit menu->aboutToShow();
      if (QAction* found = MenuActionOf(*menu, tag)) return found;
    }
  return nullptr;
}

// Runs a command from its item in the menu bar as a person picks it, then waits until `shown` (set
// by the test's handler of the window the command opens) turns true; false when it never did or no
// menu holds the item.
inline bool RunMainMenuItemUntilShown(int32_t tag, const bool& shown) {
  QAction* item = MainMenuItem(tag);
  if (!item) {
    ADD_FAILURE() << "no menu holds the item of command " << tag;
    return false;
  }
  EXPECT_TRUE(item->isEnabled()) << "command " << tag;
  item->trigger();
  for (int i = 0; i < 100 && !shown; ++i) QTest::qWait(20);
  QApplication::processEvents();
  return shown;
}

// An item of a closed drop-down list chosen with the keyboard, as a person does.
inline void ChooseItem(QComboBox* box, int index) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(box->currentIndex(), index);
}
// The edit's text replaced by typing.
inline void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}
// A length as the measurement unit writes it, without the unit.
inline QString LengthText(int32_t twips) {
  const std::string text = TwipsToMeasurementText(twips);
  return QString::fromStdString(text.substr(0, text.find_first_not_of("-0123456789.,")));
}

class TProgramTest : public ::testing::Test {
protected:
  explicit TProgramTest(int width = 900, int height = 600) : FWidth(width), FHeight(height) {}
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::UseAsHome(home);
    if (ScreenWidth > 0) {
      // One offscreen screen of the size asked for, its windows framed.
      const std::filesystem::path config = home / "offscreen-screen.json";
      testsupport::WriteFileBytes(config, "{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, "
                                          "\"width\": " + std::to_string(ScreenWidth) + ", \"height\": " +
                                          std::to_string(ScreenHeight) + ", \"logicalDpi\": 96}]}");
      setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    }
    app = std::make_unique<QApplication>(Argc, Argv);
    ASSERT_TRUE(Startup({"-dls", "-dss"}));
    SetMessagePresenter(&presenter);
    MainForm().resize(FWidth, FHeight);
    MainForm().show();
    QTest::qWait(50);
  }
  void TearDown() override {
    FWatches.clear();
    FModalWatches.clear();
    SetMessagePresenter(nullptr);
    Shutdown();
    // A test that ran with its settings leaves the process's options as it found them.
    if (FKeptOptions) Options() = *FKeptOptions;
    app.reset();
  }

  // Ends this run and starts one that loads and saves its settings in the test's home.
  void RestartWithSettings() {
    if (!FKeptOptions) FKeptOptions = std::make_unique<TOptions>(Options());
    SetMessagePresenter(nullptr);
    Shutdown();
    ASSERT_TRUE(Startup({}));
    SetMessagePresenter(&presenter);
  }

  // Opens a copy of the file, made in the home, as a person does: Ctrl+O in the active document
  // window (a new one when none is open) and the Open Document dialog. The document opened, or
  // nullptr.
  TDoc* OpenCopyWithCtrlO(const std::filesystem::path& source) {
    TDocDispatcher& documents = *DocDispatcherInstance();
    const std::filesystem::path file = home / source.filename();
    std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
    if (documents.DocCount() == 0) documents.NewDocumentQuietly();
    QApplication::processEvents();
    TDoc* active = documents.ActiveDoc();
    if (active == nullptr) return nullptr;
    bool shown = false;
    TOnNextModal<QFileDialog> chooser([&](QFileDialog& dialog) {
      shown = true;
      testsupport::AcceptFileDialogWith(dialog, file.string());
    });
    QWidget& surface = DocFormWidgetOf(*active)->Surface();
    surface.setFocus();
    QTest::keyClick(&surface, Qt::Key_O, Qt::ControlModifier);
    for (int i = 0; i < 100 && documents.FindDocByName(file.string(), true) == nullptr; ++i) QTest::qWait(20);
    EXPECT_TRUE(shown);
    TDoc* opened = documents.FindDocByName(file.string(), true);
    if (opened != nullptr) {
      EXPECT_EQ(documents.ActiveDoc(), opened);
    }
    return opened;
  }

  // While the next file dialog shows: drive it as a person would, keep a picture of it, accept.
  void AnswerNextFileDialog(const std::function<void(QFileDialog&)>& drive, const std::string& shot, bool* shown) {
    FWatches.emplace_back(std::make_unique<TOnNextModal<QFileDialog>>([=](QFileDialog& dialog) {
      *shown = true;
      drive(dialog);
      QApplication::processEvents();
      EXPECT_TRUE(dialog.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + shot)));
      QMetaObject::invokeMethod(&dialog, "accept");
    }));
  }

  // Acts on the next modal window of type T, however late it comes; the watch lives as long as
  // the test (several may wait at once, each for its own window).
  template <class T>
  void WhenModal(std::function<void(T&)> act) {
    FModalWatches.push_back(std::make_shared<TOnNextModal<T>>(act));
  }
  // The next file dialog takes the file's full name and accepts.
  void SaveNextFileAs(const std::filesystem::path& file, bool* shown) {
    WhenModal<QFileDialog>([file, shown](QFileDialog& dialog) {
      *shown = true;
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(file.string()));
      QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    });
  }

  // The active document, and a key pressed in its window as a person does.
  static TDoc& ActiveDocument() { return *DocDispatcherInstance()->ActiveDoc(); }
  // The active document's surface with the focus (a new document when none is open).
  static QWidget& DocumentSurface() {
    TDocDispatcher& documents = *DocDispatcherInstance();
    if (documents.DocCount() == 0) documents.NewDocumentQuietly();
    QApplication::processEvents();
    TDocFormWidget* window = DocFormWidgetOf(ActiveDocument());
    EXPECT_NE(window, nullptr);
    window->Surface().setFocus();
    return window->Surface();
  }
  // Text typed into the active document key by key.
  static void TypeInDocument(const char* text) {
    QTest::keyClicks(&DocumentSurface(), QString::fromLatin1(text));
    QApplication::processEvents();
  }
  static void PressInDocument(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget& surface = DocFormWidgetOf(ActiveDocument())->Surface();
    surface.setFocus();
    QTest::keyClick(&surface, key, modifiers);
    QApplication::processEvents();
  }
  // A picture of the widget in the build folder, to be looked at.
  static void KeepPicture(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }

  testsupport::TempDir home;
  // A screen of this size in place of the platform's own (set before SetUp; 0: the platform's).
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  std::unique_ptr<QApplication> app;
  TScriptedMessagePresenter presenter;

private:
  std::vector<std::shared_ptr<void>> FModalWatches;
  std::unique_ptr<TOptions> FKeptOptions;
  std::vector<std::unique_ptr<TOnNextModal<QFileDialog>>> FWatches;
  int FWidth;
  int FHeight;
  static inline int Argc = 1;
  static inline char Name[] = "tests";
  static inline char* Argv[] = {Name, nullptr};
};

// A key typed where a message box has its focus, as on a desktop.
inline void KeyIntoBox(TMessageDlgForm& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
  QTest::keyClick(focus, key, modifiers);
}

// Clicks Yes in the next message box the program shows on the screen (at start-up too, before a
// scripted presenter can stand in); Asked keeps its text.
class TYesToNextMessageBox {
public:
  TYesToNextMessageBox() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* form = qobject_cast<TMessageDlgForm*>(QApplication::activeModalWidget());
      if (!form) return;
      Asked = form->TextViewer()->ShownText().toStdString();
      form->ButtonOfKind(mbkYes)->click();
      FTimer.stop();
    });
    FTimer.start(50);
  }
  std::string Asked;

private:
  QTimer FTimer;
};

}  // namespace programtest
