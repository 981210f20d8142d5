// The caret pop-ups in the real program: every command closes the active document's clip chooser
// and completion list before it runs, and a press in the document window closes them too.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <vector>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/SpellingLink.h"
#include "support/ScriptedClipLibrarySearch.h"
#include "window/ClipChooser.h"
#include "window/DocFormServices.h"
#include "window/ui/ClipChooserForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

class CaretPopupsProgramTest : public programtest::TProgramTest {};

// The program's own pop-ups: the clip chooser a typed clip key shows goes with a command (Select
// All), and, shown again, with a press in the window.
TEST_F(CaretPopupsProgramTest, ACommandAndAPressInTheWindowCloseTheActiveDocumentsPopups) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TDocFormWidget* widget = DocFormWidgetOf(*doc);
  ASSERT_NE(widget, nullptr);
  auto* link = dynamic_cast<TSpellingLink*>(&TypingHelpers());
  ASSERT_NE(link, nullptr);
  testsupport::TScriptedClipLibrarySearch library;
  library.Clips = {"/lib/Text/Letter head.rtf"};
  link->SetClipLibrary(&library);
  Options().ClipLib.ReplaceAsYouType = true;
  widget->Surface().setFocus();
  const auto shownChooser = [&]() -> TClipChooserForm* {
    QTest::keyClicks(&widget->Surface(), " *Let");
    QTest::qWait(30);
    TClipChooserForm* form = link->ClipChooserForm();
    return form && form->isVisible() ? form : nullptr;
  };
  TClipChooserForm* form = shownChooser();
  ASSERT_NE(form, nullptr);
  CommandDispatcher().ExecuteCommand(3740);  // Select All
  EXPECT_FALSE(form->isVisible()) << "a command closes the pop-ups";
  form = shownChooser();
  ASSERT_NE(form, nullptr);
  QTest::mouseClick(&widget->Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  EXPECT_FALSE(form->isVisible()) << "the press closes them as well";
  link->SetClipLibrary(nullptr);
  Options().ClipLib.ReplaceAsYouType = false;
}


// Typing a clip key into a document window shows the clip chooser below it, without taking the
// focus; Esc removes the typed key with the chooser, in the step of the typing before it.
TEST_F(CaretPopupsProgramTest, ATypedClipKeyShowsTheClipChooserAndEscRemovesIt) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TDocFormWidget* widget = DocFormWidgetOf(*doc);
  ASSERT_NE(widget, nullptr);
  auto* link = dynamic_cast<TSpellingLink*>(&TypingHelpers());
  ASSERT_NE(link, nullptr);
  testsupport::TScriptedClipLibrarySearch library;
  library.Clips = {"/lib/Text/Letter head.rtf", "/lib/Text/Letter foot.rtf"};
  link->SetClipLibrary(&library);
  Options().ClipLib.ReplaceAsYouType = true;
  widget->Surface().setFocus();
  QTest::keyClicks(&widget->Surface(), "Dear *Let");
  QTest::qWait(30);
  ASSERT_EQ(library.Searches.size(), 1u) << "searched from three characters on";
  EXPECT_EQ(library.Searches[0].second, "let");
  TClipChooserForm* form = link->ClipChooserForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  EXPECT_EQ(form->List().count(), 2);
  EXPECT_EQ(form->List().item(0)->text(), QStringLiteral("Letter foot"));
  EXPECT_TRUE(widget->Surface().hasFocus()) << "the document keeps the focus";
  const QPoint caret = widget->Surface().mapToGlobal(widget->CaretRect().bottomLeft());
  EXPECT_GE(form->y(), caret.y()) << "below the caret's line";
  QImage shot = MainForm().grab().toImage();
  {
    QPainter painter(&shot);
    painter.drawPixmap(MainForm().mapFromGlobal(form->pos()), form->grab());
  }
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/clip-chooser-program.png")));
  QTest::keyClick(&widget->Surface(), Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_FALSE(form->isVisible());
  const TPar* par = doc->ParAt(0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(par->CharCodes().Data()), static_cast<size_t>(par->CharCount() - 1)),
            "Dear ");
  link->SetClipLibrary(nullptr);
  Options().ClipLib.ReplaceAsYouType = false;
}

}  // namespace
