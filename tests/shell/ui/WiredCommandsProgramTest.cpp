// Commands a person reaches by key in the real program: pasting what another program copied,
// opening a file through the Open Document dialog (read-only when ticked), updating a date field,
// and the Undo item naming what it takes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/Par.h"
#include "editing/CaretMoves.h"
#include "editing/Selection.h"
#include "files/DocFormats.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/ExFileDialogProvider.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/RecordingCommandFamily.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

// The paragraph's characters 32-255; other characters as '#'.
std::string WiredParText(const TDoc& doc, int32_t par) {
  const TPar* p = doc.ParAt(par);
  std::string text;
  // ParAt can give null; the paragraph then counts as empty text.
  if (!p) return text;
  const TMemory& codes = p->CharCodes();
  // One byte goes out for each character, so positions in the result match positions in the
  // paragraph. A tab, code 9, comes out as '#', and a code such as 228 stays a single byte and is
  // not turned into UTF-8, so search the result for plain ASCII words.
  for (int32_t i = 0; i < p->CharCount(); ++i) text.push_back(codes.Data()[i] >= 32 ? static_cast<char>(codes.Data()[i]) : '#');
  return text;
}

// Ends every paragraph with a line break, so a searched phrase is found only when it lies within
// one paragraph.
std::string WiredDocText(const TDoc& doc) {
  std::string text;
  for (int32_t par = 0; par < doc.ParCount(); ++par) text += WiredParText(doc, par) + "\n";
  return text;
}

class WiredCommandsProgramTest : public TProgramTest {
protected:
  WiredCommandsProgramTest() : TProgramTest(1000, 700) {}
  // Found before the program moves the current folder.
  void SetUp() override {
    source = CensusDocument();
    TProgramTest::SetUp();
  }
  fs::path source;
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
  // Dereferences the active document unchecked, so a test makes sure that one is open before it
  // calls this, Surface or Press.
  TDoc& Doc() { return *Documents().ActiveDoc(); }
  // Looked up anew at each call, because the active document changes when a test opens or creates
  // another.
  QWidget& Surface() { return DocFormWidgetOf(Doc())->Surface(); }
  // Tests open this copy in the test's home and leave the source untouched. Overwriting lets one
  // test call it more than once.
  fs::path Fixture() {
    fs::create_directories(home / "docs");
    const fs::path file = home / "docs" / "census.rtf";
    fs::copy_file(source, file, fs::copy_options::overwrite_existing);
    return file;
  }
  // Works on the active document's surface and gives it the focus first. When the key opens a
  // modal dialog, the dialog's answer has to be set up before this call.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Surface().setFocus();
    QTest::keyClick(&Surface(), key, modifiers);
    QApplication::processEvents();
  }
  void SavePicture(const char* name) {
    // The output folder must exist already, since Qt's save creates no folders. A failed save is
    // reported and the test goes on.
    EXPECT_TRUE(MainForm().grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
};

TEST_F(WiredCommandsProgramTest, CtrlVPastesTextAnotherProgramCopied) {
  ASSERT_NE(Documents().ActiveDoc(), nullptr);
  // The test itself stands in for the other program: it offers plain text only, with none of the
  // editor's own formats.
  QApplication::clipboard()->setText(QStringLiteral("words from another program"));
  QApplication::processEvents();
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_NE(WiredDocText(Doc()).find("words from another program"), std::string::npos) << WiredDocText(Doc());
  // And the Edit menu offers Paste, enabled.
  MainForm().UpdateCommandStates();
  QAction* paste = MainForm().FindMenuAction(3360);
  ASSERT_NE(paste, nullptr);
  EXPECT_TRUE(paste->isEnabled());
  SavePicture("wired-paste.png");
}

TEST_F(WiredCommandsProgramTest, CtrlOOpensTheChosenFileReadOnlyWhenTicked) {
  const fs::path file = Fixture();
  for (const bool readOnly : {false, true}) {
    // The second round would otherwise find the document that the first round left open, and its
    // read-only state would come from that earlier opening.
    if (TDoc* before = Documents().FindDocByName(file.string(), true)) Documents().CloseDocument(*before);
    // Closing may leave no document, and the key press below needs an active document's surface to
    // go to.
    if (Documents().DocCount() == 0) Documents().NewDocumentQuietly();
    QApplication::processEvents();
    ASSERT_NE(Documents().ActiveDoc(), nullptr);
    // Fresh for each round, and declared before the chooser that captures them by reference.
    bool shown = false;
    QString title;
    // Set up before Ctrl+O is pressed, because the handler must be waiting when the dialog
    // appears.
    TOnNextModal<QFileDialog> chooser([&](QFileDialog& chosen) {
      QFileDialog* dialog = &chosen;
      shown = true;
      title = dialog->windowTitle();
      QCheckBox* box = ReadOnlyBox(*dialog);
      if (!box) {
        ADD_FAILURE() << "the Open dialog has no read-only box";
        // Closes the dialog even on failure; left open, it would keep the test waiting.
        dialog->reject();
        return;
      }
      EXPECT_TRUE(box->isVisible());
      // Set in both rounds, so the unticked round does not depend on how the dialog starts.
      box->setChecked(readOnly);
      if (readOnly) {
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/wired-open-dialog.png")));
      }
      testsupport::AcceptFileDialogWith(*dialog, file.string());
    });
    Press(Qt::Key_O, Qt::ControlModifier);
    QTest::qWait(100);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, QStringLiteral("Open Document"));
    TDoc* opened = Documents().FindDocByName(file.string(), true);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Documents().ActiveDoc(), opened);
    // The tick has to reach the document's save state: false in the first round, true in the
    // second.
    EXPECT_EQ(Documents().Entry(*opened)->Save.OpenedReadOnly, readOnly);
  }
  SavePicture("wired-open.png");
}

TEST_F(WiredCommandsProgramTest, ShiftF9UpdatesADateField) {
  ASSERT_TRUE(Documents().OpenDocumentFile(Fixture(), kFormatDetect, omOrdinary));
  QApplication::processEvents();
  const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  // Shows that the old date is there to begin with; without this, its absence after the update
  // would prove nothing.
  ASSERT_NE(WiredDocText(Doc()).find("2001-02-03"), std::string::npos);
  SetCaretPos(Doc(), TDocPos{0, 0}, cmDeselect);
  Press(Qt::Key_F9, Qt::ShiftModifier);
  const std::string text = WiredDocText(Doc());
  EXPECT_EQ(text.find("2001-02-03"), std::string::npos) << text;
  EXPECT_NE(text.find(today), std::string::npos) << text;
  SavePicture("wired-update-fields.png");
}

TEST_F(WiredCommandsProgramTest, TheUndoItemNamesTypingAndRedoNamesItOnceUndone) {
  ASSERT_NE(Documents().ActiveDoc(), nullptr);
  // Refreshes the command states, then returns the item's text up to the tab, which drops the
  // shortcut: "&Undo text input\tCtrl+Z" gives "&Undo text input". A missing item gives an empty
  // string, so the comparison fails without a crash.
  const auto caption = [](int32_t command) {
    MainForm().UpdateCommandStates();
    QAction* action = MainForm().FindMenuAction(command);
    return action ? action->text().section(QLatin1Char('\t'), 0, 0) : QString();
  };
  EXPECT_EQ(caption(3840), QStringLiteral("No operation to undo"));
  Press(Qt::Key_H);
  Press(Qt::Key_I);
  EXPECT_EQ(caption(3840), QStringLiteral("&Undo text input"));
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(caption(3860), QStringLiteral("&Redo text input"));
}

TEST_F(WiredCommandsProgramTest, RecentAndWindowMenusShowFileNamesAsWritten) {
  fs::create_directories(home / "docs");
  // Letters outside ASCII would show up changed if the name were decoded with the wrong character
  // set on its way to the menus.
  const fs::path file = home / "docs" / "Grüße ø.rtf";
  fs::copy_file(Fixture(), file);
  ASSERT_TRUE(Documents().OpenDocumentFile(file, kFormatDetect, omOrdinary));
  QApplication::processEvents();
  MainForm().UpdateCommandStates();
  int shown = 0;
  for (QAction* top : MainForm().menuBar()->actions()) {
    if (!top->menu()) continue;
    // Stands in for opening the menu, so that items built on this signal exist before they are
    // counted.
    emit top->menu()->aboutToShow();
    // The search goes down through all descendants, so items owned by submenus are counted too.
    for (QAction* action : top->menu()->findChildren<QAction*>())
      if (action->isVisible() && action->property("Generated").toBool() && action->text().contains(QStringLiteral("Grüße ø")))
        ++shown;
  }
  // One item in the Window menu, one in Recent Documents.
  EXPECT_GE(shown, 2);
}

TEST_F(WiredCommandsProgramTest, CascadeKeepsTheWindowsLargeAndStepped) {
  ASSERT_TRUE(Documents().NewDocumentQuietly());
  ASSERT_TRUE(Documents().OpenDocumentFile(Fixture(), kFormatDetect, omOrdinary));
  QApplication::processEvents();
  ASSERT_GE(Documents().DocCount(), 2u);
  CommandDispatcher().ExecuteCommand(90000);
  QApplication::processEvents();
  SavePicture("wired-cascade.png");
  auto* area = DocFormWidgetOf(Doc())->mdiArea();
  ASSERT_NE(area, nullptr);
  const QSize room = area->viewport()->size();
  // Creation order is fixed, while stacking order changes as windows are activated; the stepping
  // checks below rely on it.
  QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  ASSERT_GE(windows.size(), 2);
  for (QMdiSubWindow* window : windows) {
    // Half the room is the lower limit: in a viewport 900 wide, each window must be at least 450
    // wide.
    EXPECT_GE(window->width(), room.width() / 2) << window->windowTitle().toStdString();
    EXPECT_GE(window->height(), room.height() / 2) << window->windowTitle().toStdString();
    // A maximized window would pass both size checks, so it is ruled out separately.
    EXPECT_FALSE(window->isMaximized());
  }
  EXPECT_GT(windows[1]->y(), windows[0]->y());
  EXPECT_GT(windows[1]->x(), windows[0]->x());
}

// An error escaping a command reaches the program's error handler, which shows it, and the program
// goes on: the command after it runs. Commands outside every family are always enabled.
TEST_F(WiredCommandsProgramTest, AnErrorEscapingACommandIsShownAndTheNextCommandRuns) {
  constexpr int32_t kFailing = 199990, kNext = 199991;
  struct TFailingFamily : testsupport::TRecordingCommandFamily {
    void ExecuteCommand(int32_t command) override {
      // Recorded before the throw, so the failing command appears in Ran as well.
      TRecordingCommandFamily::ExecuteCommand(command);
      if (command == kFailing) throw std::runtime_error("the page table is damaged");
    }
  } family;
  CommandDispatcher().RegisterExecutor(kFailing, kNext, &family);
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(kFailing));
  // Drops earlier messages, so the count of one below covers this error alone.
  presenter.Shown.clear();
  EXPECT_NO_THROW(CommandDispatcher().ExecuteCommand(kFailing));
  EXPECT_NO_THROW(CommandDispatcher().ExecuteCommand(kNext));
  // The dispatcher was given the address of a local object, so it is taken out before the ASSERT
  // below, which can leave the function early.
  CommandDispatcher().UnregisterExecutor(&family);
  EXPECT_EQ(family.Ran, (std::vector<int32_t>{kFailing, kNext}));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("the page table is damaged"), std::string::npos) << presenter.Shown[0].Text;
}

}  // namespace
