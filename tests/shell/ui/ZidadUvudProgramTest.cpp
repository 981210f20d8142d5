// Word completion in the real program: a word typed once is offered when its start is typed
// again, Enter puts it in as one undo step, and the program remembers it across a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "window/ui/CaretPopupList.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

class ZidadUvudProgramTest : public programtest::TProgramTest {
protected:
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
  // Words as earlier typing leaves them in the English word cache, with their use counts.
  static void TypedBefore(std::initializer_list<std::pair<const char*, int32_t>> words) {
    TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(1033, true);
    ASSERT_NE(spellchecker, nullptr);
    spellchecker->WaitForZidadUvudLoad();
    for (const auto& [text, count] : words) spellchecker->ZidadUvudWords.Add(text, count);
  }
  static void Key(QWidget& target, Qt::Key key) {
    QTest::keyClick(&target, key);
    QApplication::processEvents();
  }
  static std::string Highlighted(const TCaretPopupList& list) {
    const QListWidgetItem* item = list.List().currentItem();
    return item ? item->text().toStdString() : std::string();
  }
};

TEST_F(ZidadUvudProgramTest, ATypedWordIsOfferedAgainAcceptedWithEnterUndoneAtOnceAndRemembered) {
  RestartWithSettings();
  TypeInDocument("in");
  WaitForWordCache();
  TypeInDocument("comprehensible ");
  EXPECT_EQ(ShownList(), nullptr);
  TypeInDocument("incomp");
  TCaretPopupList* list = ShownList();
  ASSERT_NE(list, nullptr) << FirstParagraph();
  ASSERT_GE(list->List().count(), 1);
  EXPECT_EQ(list->List().currentItem()->text().toStdString(), "incomprehensible");
  // The list never takes the focus from the document.
  EXPECT_TRUE(DocumentSurface().hasFocus());
  KeepPicture(*list, "zidad-uvud-list.png");
  KeepPicture(MainForm(), "zidad-uvud-window.png");

  QTest::keyClick(&DocumentSurface(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(ShownList(), nullptr);
  // The sentence's first word was capitalised as it was typed.
  EXPECT_EQ(FirstParagraph(), "Incomprehensible incomprehensible");
  EXPECT_EQ(ActiveDocument().ParCount() >= 1, true);
  QTest::keyClick(&DocumentSurface(), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(FirstParagraph(), "Incomprehensible incomp");

  // Esc closes the list and leaves the text.
  TypeInDocument("r");
  TypeInDocument("e");
  ASSERT_NE(ShownList(), nullptr);
  QTest::keyClick(&DocumentSurface(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(ShownList(), nullptr);
  EXPECT_EQ(FirstParagraph(), "Incomprehensible incompre");

  // The next run offers it from the word cache the last one wrote.
  DocDispatcherInstance()->ActiveDoc()->SetModified(false);
  RestartWithSettings();
  TypeInDocument("in");
  WaitForWordCache();
  TypeInDocument("comp");
  list = ShownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->List().currentItem()->text().toStdString(), "incomprehensible");
}

TEST_F(ZidadUvudProgramTest, TheKeysMoveTheHighlightAndADoubleClickChooses) {
  RestartWithSettings();
  TypeInDocument("in");
  TypedBefore({{"incomplete", 5}, {"incompletely", 4}, {"incomprehensible", 3}, {"incompatible", 1}});
  TypeInDocument("comp");
  TCaretPopupList* list = ShownList();
  ASSERT_NE(list, nullptr) << FirstParagraph();
  ASSERT_EQ(list->List().count(), 4);
  QWidget& surface = DocumentSurface();
  EXPECT_EQ(list->List().currentRow(), 0);
  // Down and Up step and wrap around; End, Home and the page keys go to the ends of a short list.
  struct TStep {
    Qt::Key Key;
    int Row;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2},   {Qt::Key_Down, 3},     {Qt::Key_Down, 0},
               {Qt::Key_Up, 3},   {Qt::Key_Home, 0},   {Qt::Key_End, 3},      {Qt::Key_PageUp, 0},
               {Qt::Key_PageDown, 3}};
  for (const TStep& step : steps) {
    Key(surface, step.Key);
    ASSERT_EQ(ShownList(), list) << "the list stays open";
    EXPECT_EQ(list->List().currentRow(), step.Row) << step.Key;
  }
  // The caret stayed after the typed text, which is unchanged.
  EXPECT_EQ(ActiveDocument().Edit.Caret.Char, 6);
  EXPECT_EQ(FirstParagraph(), "incomp");

  // Highlighted, the lesser of two words that go on completing stays highlighted as typing goes on.
  Key(surface, Qt::Key_Home);
  while (Highlighted(*list) != "incompletely" && list->List().currentRow() < list->List().count() - 1)
    Key(surface, Qt::Key_Down);
  ASSERT_EQ(Highlighted(*list), "incompletely");
  TypeInDocument("l");
  list = ShownList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List().count(), 2);
  EXPECT_EQ(list->List().item(0)->text().toStdString(), "incomplete");
  EXPECT_EQ(Highlighted(*list), "incompletely");
  KeepPicture(*list, "zidad-uvud-list-moved.png");
  Key(surface, Qt::Key_Return);
  EXPECT_EQ(ShownList(), nullptr);
  EXPECT_EQ(FirstParagraph(), "incompletely");

  // A double click on an entry puts it in.
  TypeInDocument(" incomp");
  list = ShownList();
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> found = list->List().findItems("incompatible", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  const QRect place = list->List().visualItemRect(found.front());
  // A person's double click: a click, then the second press that makes it double, and its release.
  QTest::mouseClick(list->List().viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  QTest::mouseDClick(list->List().viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  QTest::mouseRelease(list->List().viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  QApplication::processEvents();
  EXPECT_EQ(ShownList(), nullptr);
  // (The blank typed after the first word capitalised it as a sentence's start.)
  EXPECT_EQ(FirstParagraph(), "Incompletely incompatible");
  EXPECT_TRUE(DocumentSurface().hasFocus()) << "the document keeps the focus";
}

// A chosen phrase is corrected as typing it would have been: its first word end runs AutoCorrect,
// which gives the sentence its capital; the caret stays after the phrase.
TEST_F(ZidadUvudProgramTest, AChosenPhraseIsAutoCorrectedAtItsFirstWordEnd) {
  RestartWithSettings();
  TypeInDocument("in");
  TypedBefore({{"incomprehensible text", 2}});
  TypeInDocument("comp");
  TCaretPopupList* list = ShownList();
  ASSERT_NE(list, nullptr) << FirstParagraph();
  ASSERT_EQ(Highlighted(*list), "incomprehensible text");
  Key(DocumentSurface(), Qt::Key_Return);
  EXPECT_EQ(FirstParagraph(), "Incomprehensible text");
  EXPECT_EQ(ActiveDocument().Edit.Caret.Char, 21);
  EXPECT_FALSE(ActiveDocument().Edit.HasSelection());
  TypeInDocument(" here");
  EXPECT_EQ(FirstParagraph(), "Incomprehensible text here");
}

// The list speaks in the typed prefix's face: bold and italic typed with Ctrl+B and Ctrl+I in the
// window show in the list, and switching them off again takes them back out.
TEST_F(ZidadUvudProgramTest, TheListShowsTheTypedPrefixsBoldAndItalic) {
  RestartWithSettings();
  TypeInDocument("in");
  TypedBefore({{"incomplete", 5}});
  QWidget& surface = DocumentSurface();
  struct TCase {
    const char* Toggles;  // the format keys pressed before the word: b bold, i italic
    bool Bold, Italic;
  } cases[] = {{"", false, false}, {"b", true, false}, {"bi", false, true}, {"b", true, true}, {"bi", false, false}};
  for (const TCase& c : cases) {
    for (const char* toggle = c.Toggles; *toggle; ++toggle)
      QTest::keyClick(&surface, *toggle == 'b' ? Qt::Key_B : Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    TypeInDocument(" incomp");
    TCaretPopupList* list = ShownList();
    ASSERT_NE(list, nullptr) << FirstParagraph();
    EXPECT_EQ(list->List().font().bold(), c.Bold) << "after " << c.Toggles;
    EXPECT_EQ(list->List().font().italic(), c.Italic) << "after " << c.Toggles;
    Key(surface, Qt::Key_Escape);
    ASSERT_EQ(ShownList(), nullptr);
  }
}

// The list's left edge stands 5 pixels left of where the typed prefix begins on its line, also
// when the prefix's first letters are larger than the letters at the caret.
TEST_F(ZidadUvudProgramTest, TheListStartsUnderThePrefixWhoseLettersDifferInSize) {
  RestartWithSettings();
  TypeInDocument("in");
  TypedBefore({{"incomplete", 5}});
  QWidget& surface = DocumentSurface();
  TypeInDocument(" ");
  for (int i = 0; i < 8; ++i) CommandDispatcher().ExecuteCommand(12240);  // Grow font size
  TypeInDocument("inc");
  for (int i = 0; i < 8; ++i) CommandDispatcher().ExecuteCommand(12220);  // Shrink font size
  TypeInDocument("omp");
  TDoc& doc = ActiveDocument();
  ASSERT_EQ(doc.Edit.Caret.Char, 9) << FirstParagraph();
  TCharFormat large, small;
  GetCharAttrsAt(doc, TDocPos{0, 4, 0, 0}, large);
  GetCharAttrsAt(doc, TDocPos{0, 7, 0, 0}, small);
  ASSERT_GT(large[csSize], small[csSize]) << "the prefix's first letters are the larger ones";
  TCaretPopupList* list = ShownList();
  ASSERT_NE(list, nullptr) << FirstParagraph();
  const int listLeft = list->x();
  // The caret taken back to the prefix's start shows where the prefix begins.
  for (int i = 0; i < 6; ++i) Key(surface, Qt::Key_Left);
  ASSERT_EQ(doc.Edit.Caret.Char, 3);
  TDocFormWidget* widget = DocFormWidgetOf(doc);
  ASSERT_NE(widget, nullptr);
  const int prefixLeft = widget->Surface().mapToGlobal(widget->CaretRect().topLeft()).x();
  EXPECT_NEAR(listLeft, prefixLeft - 5, 2);
}

}  // namespace
