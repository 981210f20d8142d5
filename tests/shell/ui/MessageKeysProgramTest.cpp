// The program's message boxes answer from the keyboard as on any desktop: a button's underlined
// letter, typed alone or with Alt, answers with that button; a letter no button has does nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "ProgramTestSupport.h"
#include "core/ui/MessageDlgForm.h"
#include "core/ui/QtMessagePresenter.h"
#include "document/Doc.h"
#include "files/DocFormats.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLetterRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Dear Sir,\\par}";

using programtest::KeyIntoBox;

struct TLetterCase {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  bool Closed, Saved;
};

class MessageKeysProgramTest : public programtest::TProgramTest {};

// Ctrl+W on a modified document asks "Save changes?" in the program's own box; the case's key
// answers it. A box a key did not answer is closed with Escape after a while, which keeps the
// document open.
TEST_F(MessageKeysProgramTest, SaveChangesAnswersItsButtonsLetters) {
  const TLetterCase cases[] = {
      {"n", Qt::Key_N, Qt::NoModifier, true, false},
      {"Shift+N", Qt::Key_N, Qt::ShiftModifier, true, false},
      {"Alt+N", Qt::Key_N, Qt::AltModifier, true, false},
      {"y", Qt::Key_Y, Qt::NoModifier, true, true},
      {"Alt+Y", Qt::Key_Y, Qt::AltModifier, true, true},
      {"x, a letter of no button", Qt::Key_X, Qt::NoModifier, false, false},
  };
  TQtMessagePresenter programPresenter;
  SetMessagePresenter(&programPresenter);
  int run = 0;
  for (const TLetterCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = home.Path() / ("letter-" + std::to_string(++run) + ".rtf");
    testsupport::WriteFileBytes(file, kLetterRtf);
    TDocDispatcher& documents = *DocDispatcherInstance();
    ASSERT_TRUE(documents.OpenDocumentFile(file, kFormatDetect, omOrdinary));
    QTest::qWait(20);
    TDoc* doc = documents.ActiveDoc();
    ASSERT_NE(doc, nullptr);
    TypeInDocument("Typed ");
    ASSERT_TRUE(doc->Modified);

    std::string asked;
    bool stayedAfterKey = false;
    QPointer<TMessageDlgForm> shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<TMessageDlgForm*>(QApplication::activeModalWidget());
      if (!box) return;
      if (box == shown) {
        // Still up after the key: a letter that answers nothing, or a box that took no key.
        stayedAfterKey = true;
        KeyIntoBox(*box, Qt::Key_Escape);
        return;
      }
      shown = box;
      asked = box->TextViewer()->ShownText().toStdString();
      KeyIntoBox(*box, c.Key, c.Modifiers);
      watch.setInterval(500);
    });
    watch.start(20);
    PressInDocument(Qt::Key_W, Qt::ControlModifier);
    for (int i = 0; i < 100 && (documents.FindDocByName(file.string(), true) != nullptr) != !c.Closed; ++i)
      QTest::qWait(20);
    watch.stop();
    QTest::qWait(20);

    EXPECT_NE(asked.find("Save changes?"), std::string::npos) << asked;
    EXPECT_EQ(stayedAfterKey, !c.Closed);
    const bool open = documents.FindDocByName(file.string(), true) != nullptr;
    EXPECT_EQ(open, !c.Closed);
    EXPECT_EQ(testsupport::ReadFileBytes(file).find("Typed") != std::string::npos, c.Saved);
    if (open) {
      documents.FindDocByName(file.string(), true)->Modified = 0;
      documents.CloseDocument(*documents.FindDocByName(file.string(), true));
    }
  }
  SetMessagePresenter(&presenter);
}

}  // namespace
