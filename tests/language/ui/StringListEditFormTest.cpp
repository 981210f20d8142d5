// The list editor's window and the capitalisation question, used as a user uses them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "language/ui/AdjustWordCaseForm.h"
#include "language/ui/StringListEditForm.h"

namespace {

// The form works on its own copy of the list. Both forms below are built from one request whose
// List points at words, so a write by the cancelled first form would show in the second.
TEST(StringListEditForm, TypingAddsAndDeletingRemovesAndOnlyOkWritesTheList) {
  std::vector<AnsiString> words{"house", "barn"};
  TStringListRequest request;
  request.List = &words;
  request.Caption = "Dictionary \"mine.tlx\"";
  request.Label = "&Words:";
  request.Language = 1033;
  request.InitialText = u"wrod";
  {
    TStringListEditForm form(request);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Dictionary \"mine.tlx\""));
    EXPECT_EQ(form.EntryEdit->text(), QStringLiteral("wrod"));
    ASSERT_EQ(form.ItemList->count(), 2);
    // The form shows the list sorted, so barn comes first although the vector holds house first.
    EXPECT_EQ(form.ItemList->item(0)->text(), QStringLiteral("barn"));
    EXPECT_TRUE(form.AddButton->isEnabled());
    // Add and Delete exclude each other: an entry not yet in the list can only be added, one
    // already there only deleted.
    EXPECT_FALSE(form.DeleteButton->isEnabled());
    QTest::mouseClick(form.AddButton, Qt::LeftButton);
    ASSERT_EQ(form.ItemList->count(), 3);
    EXPECT_EQ(form.ItemList->currentItem()->text(), QStringLiteral("wrod"));
    EXPECT_FALSE(form.AddButton->isEnabled());
    // A click on an item puts it in the entry; Delete takes it out.
    QTest::mouseClick(form.ItemList->viewport(), Qt::LeftButton, {},
                      form.ItemList->visualItemRect(form.ItemList->item(1)).center());
    // Sorted, the three items are barn, house, wrod, so item 1 is house.
    EXPECT_EQ(form.EntryEdit->text(), QStringLiteral("house"));
    EXPECT_TRUE(form.DeleteButton->isEnabled());
    QTest::mouseClick(form.DeleteButton, Qt::LeftButton);
    EXPECT_EQ(form.ItemList->count(), 2);
    // Typing highlights the first item that begins with the text.
    form.EntryEdit->clear();
    QTest::keyClicks(form.EntryEdit, "wr");
    // With house deleted the list is barn, wrod, so "wr" lands on row 1.
    EXPECT_EQ(form.ItemList->currentRow(), 1);
    form.EntryEdit->clear();
    QTest::keyClicks(form.EntryEdit, "barn");
    EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/string-list-editor.png")));
    form.reject();
  }
  // Compared after the block has destroyed the form, so neither reject nor the destructor may
  // write. The original unsorted order must survive too.
  EXPECT_EQ(words, (std::vector<AnsiString>{"house", "barn"})) << "Cancel leaves the list";
  TStringListEditForm form(request);
  form.show();
  QTest::mouseClick(form.AddButton, Qt::LeftButton);
  form.accept();
  // OK writes the list back in the form's sorted order, with the new word in it.
  EXPECT_EQ(words, (std::vector<AnsiString>{"barn", "house", "wrod"}));
}

TEST(StringListEditForm, TheCallersCheckCanRefuseOkAndTheEntryKeepsToItsLength) {
  std::vector<AnsiString> words{"barn"};
  bool allow = false;
  int checks = 0;
  TStringListRequest request;
  request.List = &words;
  request.Language = 1033;
  request.MaxEntryLength = 5;
  request.HelpTopic = 20010;
  // The lambda holds allow and checks by reference, so setting allow later changes the answer of a
  // form already built.
  request.CloseCheck = [&] {
    ++checks;
    return allow;
  };
  TStringListEditForm form(request);
  auto* panel = new QLabel(QStringLiteral("options"));
  // Added before show, so that the layout has placed both widgets when their geometry is compared.
  form.AddTopPanel(panel);
  form.show();
  EXPECT_EQ(form.HelpTopic(), 20010);
  EXPECT_LT(panel->geometry().bottom(), form.MainLabel->geometry().top()) << "the caller's panel stands above";
  QTest::keyClicks(form.EntryEdit, "stables");
  // Seven letters are typed and the limit of 5 drops the last two.
  EXPECT_EQ(form.EntryEdit->text(), QStringLiteral("stabl"));
  form.EntryEdit->clear();
  QTest::keyClicks(form.EntryEdit, "hay");
  QTest::mouseClick(form.AddButton, Qt::LeftButton);
  form.accept();
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(form.isVisible()) << "refused: the dialog stays";
  // At this point hay is in the form's list but not in the caller's: a refused OK writes nothing.
  EXPECT_EQ(words, std::vector<AnsiString>{"barn"});
  allow = true;
  // The form kept its entries through the refusal, so this second OK writes hay without it being
  // typed again.
  form.accept();
  EXPECT_EQ(checks, 2);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(words, (std::vector<AnsiString>{"barn", "hay"}));
}

// Choice counts from 1 while Buttons and Patterns count from 0, so Buttons[2] checked means choice
// 3.
TEST(AdjustWordCaseForm, ThePatternsAreShownAndAClickedPatternIsChosen) {
  TWordCaseForms forms = WordCaseForms("O'NEILL", 1033);
  TAdjustWordCaseForm form(forms, 1033);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Word To Dictionary"));
  EXPECT_TRUE(form.Buttons[2]->isChecked());
  // Each pattern lists the spellings that go with its choice, one per line: three for the
  // lower-case form, two for the capitalised one and one for all capitals.
  EXPECT_EQ(form.Patterns[0]->text(), QStringLiteral("o'neill\nO'Neill\nO'NEILL"));
  EXPECT_EQ(form.Patterns[1]->text(), QStringLiteral("O'Neill\nO'NEILL"));
  EXPECT_EQ(form.Patterns[2]->text(), QStringLiteral("O'NEILL"));
  EXPECT_EQ(form.Choice(), 3);
  QTest::mouseClick(form.Patterns[1], Qt::LeftButton);
  EXPECT_TRUE(form.Buttons[1]->isChecked());
  EXPECT_EQ(form.Choice(), 2);
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/adjust-word-case.png")));
  // A double click both selects the pattern and closes the dialog as accepted, with no OK needed.
  QTest::mouseDClick(form.Patterns[0], Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Choice(), 1);
}

}  // namespace
