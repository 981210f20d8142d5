// Word completion in the real program: a word typed once is offered when its start is typed
// again, Enter puts it in as one undo step, and the program remembers it across a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "shell/documents/DocDispatcher.h"
#include "window/ui/CaretPopupList.h"
#include "window/ui/DocFormWidget.h"

namespace {

class ZidadUvudProgramTest : public programtest::TProgramTest {
protected:
  QWidget& Surface() {
    TDocDispatcher& documents = *DocDispatcherInstance();
    if (documents.DocCount() == 0) documents.NewDocumentQuietly();
    QApplication::processEvents();
    TDocFormWidget* window = DocFormWidgetOf(ActiveDocument());
    EXPECT_NE(window, nullptr);
    window->Surface().setFocus();
    return window->Surface();
  }
  void Type(const char* text) {
    QTest::keyClicks(&Surface(), QString::fromLatin1(text));
    QApplication::processEvents();
  }
  // The shown completion list, or nullptr.
  static TCaretPopupList* ShownList() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* list = dynamic_cast<TCaretPopupList*>(widget); list && list->isVisible()) return list;
    return nullptr;
  }
  static std::string FirstParagraph() {
    TDoc& doc = ActiveDocument();
    const TPar* par = doc.ParAt(0);
    if (!par) return {};
    const TDocRange range{TDocPos{0, 0, 0, 0}, TDocPos{0, par->CharCount() - 1, 0, 0}};
    return QString::fromStdU16String(GetRangeTextW(doc, range, false)).toStdString();
  }
  // The English spellchecker's word cache read (it loads beside the program at first use).
  static void WaitForWordCache() {
    if (TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(1033, true))
      spellchecker->WaitForZidadUvudLoad();
  }
};

TEST_F(ZidadUvudProgramTest, ATypedWordIsOfferedAgainAcceptedWithEnterUndoneAtOnceAndRemembered) {
  RestartWithSettings();
  Type("in");
  WaitForWordCache();
  Type("comprehensible ");
  EXPECT_EQ(ShownList(), nullptr);
  Type("incomp");
  TCaretPopupList* list = ShownList();
  ASSERT_NE(list, nullptr) << FirstParagraph();
  ASSERT_GE(list->List().count(), 1);
  EXPECT_EQ(list->List().currentItem()->text().toStdString(), "incomprehensible");
  // The list never takes the focus from the document.
  EXPECT_TRUE(Surface().hasFocus());
  KeepPicture(*list, "zidad-uvud-list.png");
  KeepPicture(MainForm(), "zidad-uvud-window.png");

  QTest::keyClick(&Surface(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(ShownList(), nullptr);
  // The sentence's first word was capitalised as it was typed.
  EXPECT_EQ(FirstParagraph(), "Incomprehensible incomprehensible");
  EXPECT_EQ(ActiveDocument().ParCount() >= 1, true);
  QTest::keyClick(&Surface(), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(FirstParagraph(), "Incomprehensible incomp");

  // Esc closes the list and leaves the text.
  Type("r");
  Type("e");
  ASSERT_NE(ShownList(), nullptr);
  QTest::keyClick(&Surface(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(ShownList(), nullptr);
  EXPECT_EQ(FirstParagraph(), "Incomprehensible incompre");

  // The next run offers it from the word cache the last one wrote.
  DocDispatcherInstance()->ActiveDoc()->SetModified(false);
  RestartWithSettings();
  Type("in");
  WaitForWordCache();
  Type("comp");
  list = ShownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->List().currentItem()->text().toStdString(), "incomprehensible");
}

}  // namespace
