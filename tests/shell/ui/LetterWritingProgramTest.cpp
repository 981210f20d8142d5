// What a person meets writing a letter in the real program: the paragraph Enter starts takes
// the character format in force at the caret, a pasted text ending in a line break keeps the
// break, Shift+Down keeps extending the selection line by line from a line's start, Shift+Tab
// promotes an outline list's item, and typing, Undo and Redo in quick succession always leave
// the text each step should give.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "editing/AttributeQueries.h"
#include "editing/TextQueries.h"
#include "shell/documents/DocDispatcher.h"

namespace {

using namespace programtest;

// The text of every paragraph of the main text, each ended by "|", as UTF-8.
std::string ParagraphTexts(TDoc& doc) {
  std::string all;
  for (int32_t par = 0; par < doc.StoryCount(stMain); ++par) {
    const TPar* paragraph = doc.ParAt(par);
    const TDocRange range{TDocPos{par, 0, 0, 0}, TDocPos{par, paragraph->CharCount() - 1, 0, 0}};
    all += QString::fromStdU16String(GetRangeTextW(doc, range, false)).toStdString() + "|";
  }
  return all;
}

bool BoldAt(TDoc& doc, int32_t par, int32_t index) {
  TCharFormat attrs{};
  GetCharAttrsAt(doc, TDocPos{par, index, 0, 0}, attrs);
  return attrs[csBold] != 0;
}

class LetterWritingProgramTest : public TProgramTest {};

// A paragraph whose first word is bold and the rest plain, and the reverse: Enter at its end
// and the next words typed take the format at the caret, not that of the paragraph's start.
TEST_F(LetterWritingProgramTest, EnterAtAParagraphsEndCarriesTheFormatAtTheCaret) {
  struct TCase {
    bool BoldFirst;
  };
  for (const TCase& c : {TCase{true}, TCase{false}}) {
    SCOPED_TRACE(c.BoldFirst ? "bold word first" : "bold word last");
    DocDispatcherInstance()->NewDocumentQuietly();
    QApplication::processEvents();
    QWidget& surface = DocumentSurface();
    QTest::keyClick(&surface, Qt::Key_B, Qt::ControlModifier);
    if (!c.BoldFirst) QTest::keyClick(&surface, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&surface, "Dear ");
    QTest::keyClick(&surface, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&surface, "Sir");
    QTest::keyClick(&surface, Qt::Key_Return);
    QTest::keyClicks(&surface, "Next");
    QApplication::processEvents();
    TDoc& doc = ActiveDocument();
    ASSERT_EQ(ParagraphTexts(doc), "Dear Sir|Next|");
    ASSERT_EQ(BoldAt(doc, 0, 1), c.BoldFirst);
    ASSERT_EQ(BoldAt(doc, 0, 8), !c.BoldFirst);
    for (int32_t index = 1; index <= 4; ++index) EXPECT_EQ(BoldAt(doc, 1, index), !c.BoldFirst) << "character " << index;
  }
}

// Plain text another program copied that ends in a line break: the words typed after the paste
// start a paragraph of their own.
TEST_F(LetterWritingProgramTest, PastedTextEndingInALineBreakKeepsTheBreak) {
  struct TCase {
    const char* Plain;
    const char* Expected;  // the paragraphs, each ended by "|"
  };
  const TCase cases[] = {
      {"Kind regards\n", "Kind regards|Jane|"},
      {"Kind regards\r\n", "Kind regards|Jane|"},
      {"Kind\nregards\n", "Kind|regards|Jane|"},
      {"Kind regards\n\n", "Kind regards||Jane|"},
      // Without a break the typed words join the pasted line.
      {"Kind regards", "Kind regardsJane|"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Plain);
    DocDispatcherInstance()->NewDocumentQuietly();
    QApplication::processEvents();
    auto* data = new QMimeData;
    data->setText(QString::fromLatin1(c.Plain));
    QGuiApplication::clipboard()->setMimeData(data);
    QApplication::processEvents();
    PressInDocument(Qt::Key_V, Qt::ControlModifier);
    TypeInDocument("Jane");
    EXPECT_EQ(ParagraphTexts(ActiveDocument()), c.Expected);
  }
}

// Shift+Down from the start of a line, in a paragraph that wraps over several lines and over
// paragraphs of one line each: every press takes in one more line.
TEST_F(LetterWritingProgramTest, ShiftDownFromALineStartExtendsLineAfterLine) {
  struct TCase {
    const char* Kind;
    bool Wrapped;
    int StartLine;  // the line whose start the caret leaves from
  };
  const TCase cases[] = {
      {"wrapped paragraph, first line", true, 0},
      {"wrapped paragraph, second line", true, 1},
      {"one-line paragraphs", false, 0},
      {"one-line paragraphs, second", false, 1},
  };
  std::string wrapped;
  for (int i = 0; i < 90; ++i) wrapped += "letter ";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    DocDispatcherInstance()->NewDocumentQuietly();
    QApplication::processEvents();
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(c.Wrapped ? wrapped : "One\nTwo\nThree\nFour\nFive\nSix"));
    QGuiApplication::clipboard()->setMimeData(data);
    PressInDocument(Qt::Key_V, Qt::ControlModifier);
    TDoc& doc = ActiveDocument();
    // The starts of the lines, in order.
    std::vector<TDocPos> starts;
    for (int32_t par = 0; par < doc.StoryCount(stMain); ++par) {
      doc.EnsureParagraphLaidOut(par);
      for (const TLine* line : doc.ParAt(par)->Lines) starts.push_back(TDocPos{par, line->FirstChar, 0, 0});
    }
    ASSERT_GE(starts.size(), static_cast<size_t>(c.StartLine + 5)) << "too few lines to step through";
    PressInDocument(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < c.StartLine; ++i) PressInDocument(Qt::Key_Down, Qt::NoModifier);
    PressInDocument(Qt::Key_Home, Qt::NoModifier);
    ASSERT_EQ(doc.Edit.Caret.Par, starts[c.StartLine].Par);
    ASSERT_EQ(doc.Edit.Caret.Char, starts[c.StartLine].Char);
    for (int press = 1; press <= 3; ++press) {
      PressInDocument(Qt::Key_Down, Qt::ShiftModifier);
      ASSERT_TRUE(doc.Edit.HasSelection()) << "press " << press;
      TDocRange range = *doc.Edit.Selection.GetRange(0);
      // The end of a paragraph and the start of the next are one place.
      if (range.End.Char >= doc.ParAt(range.End.Par)->CharCount()) range.End = TDocPos{range.End.Par + 1, 0, 0, 0};
      const TDocPos& expected = starts[c.StartLine + press];
      EXPECT_EQ(range.Start.Par, starts[c.StartLine].Par) << "press " << press;
      EXPECT_EQ(range.Start.Char, starts[c.StartLine].Char) << "press " << press;
      EXPECT_EQ(range.End.Par, expected.Par) << "press " << press;
      EXPECT_EQ(range.End.Char, expected.Char) << "press " << press;
    }
  }
}

// Tab at the start of an outline list's item demotes it; Shift+Tab there promotes it again, and
// promotes an item that was lower from the start. (On the first level there is nothing to
// promote.)
TEST_F(LetterWritingProgramTest, ShiftTabAtAnItemsStartPromotesItInAnOutlineList) {
  const std::filesystem::path file = home / "source" / "outline.rtf";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                         "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
                         "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}"
                         "{\\listlevel\\levelnfc2{\\leveltext\\'02\\'02.;}{\\levelnumbers\\'01;}}\\listid3}}"
                         "{\\*\\listoverridetable{\\listoverride\\listid3\\listoverridecount0\\ls1}}"
                         "\\pard\\plain\\ls1\\ilvl0 Apples\\par"
                         "\\pard\\plain\\ls1\\ilvl0 Pears\\par"
                         "\\pard\\plain\\ls1\\ilvl1 Plums\\par}";
  TDoc* opened = OpenCopyWithCtrlO(file);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  const auto levelOf = [&doc](int32_t par) { return doc.ParAt(par)->Format[psListLevel]; };
  struct TStep {
    int32_t Par;
    Qt::KeyboardModifiers Modifiers;
    int32_t Level;  // after the key
  };
  const TStep steps[] = {
      {1, Qt::NoModifier, 1},     // Tab demotes "Pears"
      {1, Qt::NoModifier, 2},     // and again
      {1, Qt::ShiftModifier, 1},  // Shift+Tab promotes it
      {1, Qt::ShiftModifier, 0},
      {1, Qt::ShiftModifier, 0},  // the first level stays
      {2, Qt::ShiftModifier, 0},  // "Plums" began on the second level
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << "paragraph " << step.Par << (step.Modifiers ? " Shift+Tab" : " Tab"));
    PressInDocument(Qt::Key_Home, Qt::ControlModifier);
    for (int32_t i = 0; i < step.Par; ++i) PressInDocument(Qt::Key_Down, Qt::NoModifier);
    PressInDocument(Qt::Key_Home, Qt::NoModifier);
    ASSERT_EQ(doc.Edit.Caret.Par, step.Par);
    ASSERT_EQ(doc.Edit.Caret.Char, 0);
    PressInDocument(step.Modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, step.Modifiers);
    EXPECT_EQ(levelOf(step.Par), step.Level);
    EXPECT_EQ(ParagraphTexts(doc), "Apples|Pears|Plums|") << "no tab typed";
  }
}

// Typing, Undo and Redo in quick succession, in an order drawn from a fixed seed: after every
// step the text is what the steps so far give. Each typed word (with the space before it) is
// one undo step; a word typed after an Undo drops what Redo could have brought back.
TEST_F(LetterWritingProgramTest, TypingUndoAndRedoInQuickSuccessionKeepTheTextRight) {
  // (Capitalised, so that AutoCorrect has no sentence start to capitalise.)
  const char* const words[] = {"Hello", "Ped", "World", "Went", "Home", "Sally", "Late"};
  for (const unsigned seed : {20261217u, 7u, 106u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    DocDispatcherInstance()->NewDocumentQuietly();
    QApplication::processEvents();
    QWidget& surface = DocumentSurface();
    std::mt19937 random(seed);
    std::vector<std::string> states{""};
    size_t at = 0;
    std::string steps;
    for (int step = 0; step < 60; ++step) {
      const unsigned kind = random() % 5;
      if (kind < 3) {
        const std::string word = words[random() % std::size(words)];
        const std::string typed = states[at].empty() ? word : " " + word;
        QTest::keyClicks(&surface, QString::fromStdString(typed));
        states.resize(at + 1);
        states.push_back(states[at] + typed);
        ++at;
        steps += "type \"" + typed + "\"; ";
      } else if (kind == 3) {
        QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
        if (at > 0) --at;
        steps += "undo; ";
      } else {
        QTest::keyClick(&surface, Qt::Key_Y, Qt::ControlModifier);
        if (at + 1 < states.size()) ++at;
        steps += "redo; ";
      }
      ASSERT_EQ(ParagraphTexts(ActiveDocument()), states[at] + "|") << "after " << steps;
    }
  }
}

}  // namespace
