// The Overused Words window in the real program: Tools > Overused Words opens it, Next selects a
// repetition as two ranges, the browse commands step through repetitions and overlong sentences
// without a word, and the frequency list goes to the clipboard as text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <string>

#include "ProgramTestSupport.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "document/Positions.h"
#include "language/ui/OverusedWordsForm.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "support/TestSupport.h"

namespace {

class OverusedWordsProgramTest : public programtest::TProgramTest {
protected:
  static TOverusedWordsForm* Window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TOverusedWordsForm*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }
  // Tools > Overused Words... as a person picks it.
  static void OpenFromToolsMenu() {
    QAction* item = nullptr;
    for (QAction* top : MainForm().menuBar()->actions())
      if (QMenu* menu = top->menu(); menu && !item) {
        emit menu->aboutToShow();
        item = programtest::MenuActionOf(*menu, 890);
      }
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
  }
  static std::string RangeText(TDoc& doc, const TDocRange& range) {
    return QString::fromStdU16String(GetRangeTextW(doc, range, true)).toLower().toStdString();
  }
  static void CaretToStart() { PressInDocument(Qt::Key_Home, Qt::ControlModifier); }
  // The selection is a repetition: two ranges of words, the second after the first.
  static void ExpectRepetitionSelected(TDoc& doc) {
    ASSERT_EQ(doc.Edit.Selection.Count(), 2);
    const TDocRange first = *doc.Edit.Selection.GetRange(0);
    const TDocRange second = *doc.Edit.Selection.GetRange(1);
    EXPECT_FALSE(RangeText(doc, first).empty());
    EXPECT_FALSE(RangeText(doc, second).empty());
    EXPECT_LT(ComparePositions(first.End, second.Start), 0);
  }
};

TEST_F(OverusedWordsProgramTest, RepetitionsSentencesAndFrequenciesOfADocument) {
  TDoc* doc = OpenCopyWithCtrlO(programtest::CensusDocument());
  ASSERT_NE(doc, nullptr);
  CaretToStart();
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

  const size_t messages = presenter.Shown.size();
  QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
  ExpectRepetitionSelected(*doc);
  KeepPicture(*window, "overused-repetitions.png");
  KeepPicture(MainForm(), "overused-repetition-selected.png");
  EXPECT_EQ(presenter.Shown.size(), messages);
  // Next goes on until there is none left, and the window says so.
  for (int i = 0; i < 20 && presenter.Shown.size() == messages; ++i) {
    const TDocRange before = *doc->Edit.Selection.GetRange(0);
    QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
    if (presenter.Shown.size() == messages) {
      ExpectRepetitionSelected(*doc);
      EXPECT_GT(ComparePositions(doc->Edit.Selection.GetRange(0)->Start, before.Start), 0) << "Next moves on";
    }
  }
  ASSERT_EQ(presenter.Shown.size(), messages + 1);
  EXPECT_EQ(presenter.Shown.back().Text, "No word repetitions.");

  // The browse buttons by repetition: the same search, quiet at the end.
  CommandDispatcher().ExecuteCommand(4240);
  CaretToStart();
  CommandDispatcher().ExecuteCommand(4226);
  ExpectRepetitionSelected(*doc);
  for (int i = 0; i < 20; ++i) CommandDispatcher().ExecuteCommand(4226);
  EXPECT_EQ(presenter.Shown.size(), messages + 1);

  // Overlong sentences: the nine words of the first sentence are enough.
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgSentences);
  window->SentenceSizeBox().setValue(9);
  CaretToStart();
  QTest::mouseClick(&window->SentenceNextButton(), Qt::LeftButton);
  ASSERT_EQ(doc->Edit.Selection.Count(), 1);
  EXPECT_EQ(RangeText(*doc, *doc->Edit.Selection.GetRange(0)).substr(0, 9), "the quick");
  KeepPicture(*window, "overused-sentences.png");
  CommandDispatcher().ExecuteCommand(4241);
  CaretToStart();
  CommandDispatcher().ExecuteCommand(4226);
  EXPECT_EQ(RangeText(*doc, *doc->Edit.Selection.GetRange(0)).substr(0, 9), "the quick");
  CommandDispatcher().ExecuteCommand(4226);
  EXPECT_EQ(presenter.Shown.size(), messages + 1);

  // Frequencies: the list of the document, sent to the clipboard from its pop-up menu.
  window->Pages().setCurrentIndex(TOverusedWordsForm::pgFrequencies);
  QApplication::processEvents();
  QListWidget& list = window->WordList();
  ASSERT_GT(list.count(), 0);
  KeepPicture(*window, "overused-frequencies.png");
  QApplication::clipboard()->clear();
  bool sent = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    watch.stop();
    for (QAction* action : menu->actions())
      if (action->text() == QStringLiteral("Send to &Clipboard")) {
        sent = true;
        action->trigger();
      }
    menu->close();
  });
  watch.start(20);
  emit list.customContextMenuRequested(QPoint(5, 5));
  watch.stop();
  ASSERT_TRUE(sent);
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.contains(QStringLiteral("cell\t2"))) << text.toStdString();
  EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), list.count());
}

TEST_F(OverusedWordsProgramTest, NextSelectsARepetitionInARealDocument) {
  const std::filesystem::path file = testsupport::CorpusDir() / "rtf" / "footnote.rtf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus document at " << file;
  TDoc* doc = OpenCopyWithCtrlO(file);
  ASSERT_NE(doc, nullptr);
  CaretToStart();
  OpenFromToolsMenu();
  TOverusedWordsForm* window = Window();
  ASSERT_NE(window, nullptr);
  window->DistanceBox().setValue(30);
  QTest::mouseClick(&window->NextButton(), Qt::LeftButton);
  ExpectRepetitionSelected(*doc);
}

}  // namespace
