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

// Pop-ups that count how often they are closed, for the document they are asked about.
class TCountingPopups final : public TTypingHelpers {
public:
  bool ClosePopups(TDoc& doc) override {
    Closed.push_back(&doc);
    return false;
  }
  std::vector<TDoc*> Closed;
};

class CaretPopupsProgramTest : public programtest::TProgramTest {};

TEST_F(CaretPopupsProgramTest, ACommandAndAPressInTheWindowCloseTheActiveDocumentsPopups) {
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TCountingPopups popups;
  RegisterTypingHelpers(&popups);
  CommandDispatcher().ExecuteCommand(3740);  // Select All
  EXPECT_EQ(popups.Closed, std::vector<TDoc*>{doc});
  TDocFormWidget* widget = DocFormWidgetOf(*doc);
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(&widget->Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  EXPECT_EQ(popups.Closed.size(), 2u) << "the press closes them as well";
  RegisterTypingHelpers(nullptr);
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
