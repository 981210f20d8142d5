// The Bookmarks page's list without its widget: which bookmark it highlights, the rename check,
// the search by typed prefix, and the page's commands run through the command dispatcher on RTF
// fixtures (rename with the hyperlinks that target the bookmark, delete, link the selection).
#include "shell/commands/BookmarkPanel.h"

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "editing/FieldRegistry.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "shell/CommandFamilyFixture.h"
#include "shell/commands/NameChecks.h"
#include "shell/commands/NavigationCommands.h"
#include "support/ScriptedBookmarkPanelHost.h"
#include "support/ScriptedNavigationHost.h"

namespace {

// Runs the panel and the navigation commands on one dispatcher, each with its own scripted host.
// The base fixture supplies the dispatcher, the opened documents and the message presenter. The
// helpers turn the list's state into short texts that can be compared in one line.
class BookmarkPanelTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    // The sort order is a global option that tests set directly and command 4534 changes, so it is
    // kept here and restored in TearDown.
    keptSort = Options().Internal.BkmkSort;
    panel.Register();
    navigation.Register();
  }
  void TearDown() override {
    Options().Internal.BkmkSort = keptSort;
    CommandFamilyTest::TearDown();
  }
  static std::string Names(const TBookmarkPanel& list) {
    std::string names;
    for (const TBookmarkPanel::TItem& item : list.Items()) names += (names.empty() ? "" : ",") + item.Name;
    return names;
  }
  static std::string Highlighted(const TBookmarkPanel& list) {
    // A negative index means that nothing is highlighted. It is turned into "-" before it could be
    // used to index the items.
    return list.ItemIndex() < 0 ? std::string("-") : list.Items()[static_cast<size_t>(list.ItemIndex())].Name;
  }
  // The bookmark of each HYPERLINK field, in field order.
  static std::vector<AnsiString> LinkTargets(TDoc& doc) {
    std::vector<AnsiString> marks;
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      const TField* field = doc.FieldAt(i);
      // Other kinds of field, and entries that are not of type rtField, are passed over, so each
      // link is counted once.
      if (field->Type != rtField || field->Kind != fkHyperlink) continue;
      AnsiString target, mark, tip;
      ParseHyperlinkInstruction(field->Text, target, mark, tip);
      // Just the bookmark part is kept. A link to a web address without a bookmark adds an empty
      // entry, so the size of the result is still the number of links.
      marks.push_back(mark);
    }
    return marks;
  }

  int32_t keptSort = 1;
  testsupport::TScriptedBookmarkPanelHost host;
  testsupport::TScriptedNavigationHost navigationHost;
  // The executor and the panel are built from the hosts, so they have to stay declared below them.
  TNavigationCommandExecutor navigation{commands, navigationHost};
  TBookmarkPanel panel{commands, host};
};

// Five bookmarks, one at the start of each of paragraphs 1 to 5 (paragraph 0 has none).
std::string FiveBookmarks() {
  std::string rtf = "{\\rtf1\\ansi Before any\\par ";
  for (const char* name : {"Echo", "Delta", "Charlie", "Bravo", "Alpha"})
    rtf += std::string("{\\*\\bkmkstart ") + name + "}" + name + " text{\\*\\bkmkend " + name + "}\\par ";
  return rtf + "}";
}

TEST_F(BookmarkPanelTest, HighlightsTheLastBookmarkNotAfterTheCaretOrElseTheFirst) {
  Options().Internal.BkmkSort = 1;
  struct Case {
    int32_t Par, Char;
    const char* Expected;
  };
  // Paragraph p holds the bookmark of the (p - 1)th name in document order.
  const Case cases[] = {{3, 4, "Charlie"}, {3, 0, "Charlie"}, {0, 3, "Echo"}, {5, 2, "Alpha"}, {2, 12, "Delta"}};
  for (const Case& c : cases) {
    // The position is part of the file name, as in five34.rtf and five30.rtf, so every case opens
    // a file of its own.
    TDoc& doc = Open("five" + std::to_string(c.Par) + std::to_string(c.Char) + ".rtf", FiveBookmarks());
    doc.Edit.Caret = TDocPos{c.Par, c.Char, 0, 0};
    // A new panel for each case, because a panel that has already chosen a highlight for a
    // document keeps it and would ignore the caret.
    TBookmarkPanel fresh(commands, host);
    EXPECT_TRUE(fresh.Refresh(&doc));
    EXPECT_EQ(Names(fresh), "Echo,Delta,Charlie,Bravo,Alpha") << "by location";
    EXPECT_EQ(Highlighted(fresh), c.Expected) << c.Par << ":" << c.Char;
    EXPECT_TRUE(fresh.Enabled());
    // Once chosen, the highlight stays with the document while the caret moves on.
    doc.Edit.Caret = TDocPos{5, 0, 0, 0};
    // Refresh tells whether the list has to be drawn again. Moving the caret changes neither the
    // items nor the highlight, so it returns false.
    EXPECT_FALSE(fresh.Refresh(&doc)) << "nothing to draw again";
    EXPECT_EQ(Highlighted(fresh), c.Expected);
  }
}

TEST_F(BookmarkPanelTest, ScrollsTheHighlightedBookmarkIntoViewAndSortsByNameOnRequest) {
  Options().Internal.BkmkSort = 1;
  TDoc& doc = Open("scroll.rtf", FiveBookmarks());
  doc.Edit.Caret = TDocPos{5, 1, 0, 0};
  host.Rows = 2;
  panel.Refresh(&doc);
  EXPECT_EQ(Highlighted(panel), "Alpha");
  // Alpha is item 4 of 0 to 4. With two rows visible, the list starts at 3 and shows items 3 and
  // 4.
  EXPECT_EQ(panel.Top(), 3) << "the last of two rows";
  // Switches from order by location (1) to order by name (0). Alpha moves from the last place to
  // the first, so the highlight has to follow the bookmark and not its index.
  commands.ExecuteCommand(4534);
  EXPECT_EQ(Options().Internal.BkmkSort, 0);
  panel.Refresh(&doc);
  EXPECT_EQ(Names(panel), "Alpha,Bravo,Charlie,Delta,Echo");
  EXPECT_EQ(Highlighted(panel), "Alpha") << "the same bookmark";
}

// New Bookmark with a name the document has already: that bookmark is handed to the list, which
// highlights it and scrolls it into view; the next name typed is taken.
TEST_F(BookmarkPanelTest, ANewBookmarkNamedLikeAnExistingOneShowsThatOneInTheList) {
  Options().Internal.BkmkSort = 1;
  TDoc& doc = Open("taken.rtf", FiveBookmarks());
  // With the caret in the last paragraph and two rows, the list is scrolled to its end, which
  // leaves Delta at index 1 out of view until it is asked for.
  doc.Edit.Caret = TDocPos{5, 1, 0, 0};
  host.Rows = 2;
  panel.Refresh(&doc);
  ASSERT_EQ(Highlighted(panel), "Alpha");
  // The first name differs from Delta in case alone and still counts as taken. The command then
  // asks again and gets the second name.
  navigationHost.Typed = {"delta", "Foxtrot"};
  commands.ExecuteCommand(4531);
  ASSERT_EQ(navigationHost.ShownBookmarks.size(), 1u) << "only the taken name";
  ASSERT_NE(doc.FindBookmark("Delta"), nullptr);
  EXPECT_EQ(navigationHost.ShownBookmarks[0], doc.FindBookmark("Delta")->Handle);
  ASSERT_NE(doc.FindBookmark("Foxtrot"), nullptr) << "the second name was taken";

  // The navigation host merely records the handle, so the test passes it on to the panel itself.
  panel.ShowBookmark(doc, navigationHost.ShownBookmarks[0]);
  EXPECT_TRUE(panel.Refresh(&doc));
  EXPECT_EQ(Highlighted(panel), "Delta");
  EXPECT_LE(panel.Top(), panel.ItemIndex());
  // Together with the line above, this says that the highlighted index is one of the two visible
  // rows, Top or Top + 1.
  EXPECT_GT(panel.Top() + 2, panel.ItemIndex()) << "scrolled into view";
}

TEST_F(BookmarkPanelTest, RenameCheckRefusesWithItsInformationAndAcceptsTheRest) {
  Options().Internal.BkmkSort = 1;
  TDoc& doc = Open("check.rtf", FiveBookmarks());
  doc.Edit.Caret = TDocPos{1, 0, 0, 0};
  panel.Refresh(&doc);
  ASSERT_EQ(Highlighted(panel), "Echo");
  struct Case {
    AnsiString Name;
    bool Accepted;
    const char* Message;
  };
  // The reserved name and existing names are compared without case. The message gives the reserved
  // name in its own spelling but repeats a taken name as it was typed. "echo" is accepted because
  // Echo is the bookmark being renamed, so it does not clash with itself. Blanks are no reason to
  // refuse.
  const Case cases[] = {
      {"", false, "Please specify a name for the bookmark."},
      {"_pIcTuReBuLlEtS", false, "\"_PictureBullets\" is a reserved bookmark name. Please choose another name."},
      {"7th", false, "Sorry but bookmark names must begin with a letter."},
      {"bRAVO", false, "Bookmark \"bRAVO\" already exists. Please choose another name."},
      {"de lta", true, ""},
      {"Del ta", true, ""},
      {"d.elta", true, ""},
      {"Charlie ", true, ""},
      {"echo", true, ""},
      {"Two words", true, ""},
  };
  for (const Case& c : cases) {
    presenter.Shown.clear();
    EXPECT_EQ(panel.ValidateName(c.Name), c.Accepted) << c.Name;
    if (c.Accepted) {
      EXPECT_TRUE(presenter.Shown.empty()) << c.Name;
    } else {
      ASSERT_EQ(presenter.Shown.size(), 1u) << c.Name;
      EXPECT_EQ(presenter.Shown[0].Text, c.Message);
    }
  }
  // The check leaves the typed name as it is; replacing blanks with underscores is a separate
  // step, done by this function.
  EXPECT_EQ(CleanBookmarkName("Two words"), "Two_words");
}

TEST_F(BookmarkPanelTest, RenameStoresBlanksAsUnderscoresAndRefusesUntilTheNameIsGood) {
  Options().Internal.BkmkSort = 1;
  TDoc& doc = Open("rename.rtf", FiveBookmarks());
  doc.Edit.Caret = TDocPos{2, 0, 0, 0};
  panel.Refresh(&doc);
  ASSERT_EQ(Highlighted(panel), "Delta");
  // The first name begins with a digit and is refused, which leads to a second request and not to
  // the end of the command.
  host.Typed = {"9lives", "New name"};
  commands.ExecuteCommand(4532);
  EXPECT_EQ(host.Captions, std::vector<std::string>{"Rename bookmark"});
  EXPECT_EQ(host.Proposed, "Delta");
  EXPECT_EQ(host.Refusals, 1);
  EXPECT_NE(FindBookmarkByName(doc, "New_name"), nullptr);
  EXPECT_EQ(FindBookmarkByName(doc, "Delta"), nullptr);
  EXPECT_STREQ(UndoHistory(doc).Operations.back()->Name(), "format bookmarks");
  panel.Refresh(&doc);
  EXPECT_EQ(Highlighted(panel), "New_name") << "the renamed bookmark stays highlighted";
}

TEST_F(BookmarkPanelTest, RenamingATargetAsksOnceAndUpdatesBothLinksInOneUndo) {
  Options().Internal.BkmkSort = 0;
  // In the RTF a doubled backslash stands for one character, so the field instruction reads \l
  // "Target". The three links cover an exact name, a name in other case with a tooltip, and the
  // same name in another document.
  TDoc& doc = Open("links.rtf",
                   "{\\rtf1\\ansi {\\*\\bkmkstart Target}Here{\\*\\bkmkend Target}\\par "
                   "{\\field{\\*\\fldinst HYPERLINK \\\\l \"Target\"}{\\fldrslt first}} and "
                   "{\\field{\\*\\fldinst HYPERLINK \\\\l \"target\" \\\\o \"tip\"}{\\fldrslt second}}\\par "
                   "{\\field{\\*\\fldinst HYPERLINK \"http://a.example/\" \\\\l \"Target\"}{\\fldrslt outside}}\\par}");
  ASSERT_EQ(LinkTargets(doc), (std::vector<AnsiString>{"Target", "target", "Target"}));
  panel.Refresh(&doc);
  ASSERT_EQ(Highlighted(panel), "Target");
  host.Typed = {"Goal"};
  presenter.Click(mbkYes);
  commands.ExecuteCommand(4532);
  // Only messages with this wording are counted, so one question has to cover both links.
  int questions = 0;
  for (const TMessageRequest& shown : presenter.Shown)
    if (shown.Text.find("you just renamed") != std::string::npos) ++questions;
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(LinkTargets(doc), (std::vector<AnsiString>{"Goal", "Goal", "Target"})) << "a link to another file stays";
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Text.find("tip") != AnsiString::npos) {
      AnsiString target, mark, tip;
      ParseHyperlinkInstruction(doc.FieldAt(i)->Text, target, mark, tip);
      EXPECT_EQ(tip, "tip") << "the tooltip stays";
    }
  // The link update is the latest step and the rename lies below it, which is why a single undo
  // restores the links and leaves the new name in place.
  EXPECT_STREQ(UndoHistory(doc).Operations.back()->Name(), "format hyperlinks");
  Undo(doc);
  EXPECT_EQ(LinkTargets(doc), (std::vector<AnsiString>{"Target", "target", "Target"})) << "one undo takes back both";
  EXPECT_NE(FindBookmarkByName(doc, "Goal"), nullptr) << "the rename is its own step";
}

TEST_F(BookmarkPanelTest, TypingSearchesByPrefixAndAMismatchStartsOver) {
  Options().Internal.BkmkSort = 0;
  TDoc& doc = Open("search.rtf",
                   "{\\rtf1\\ansi {\\*\\bkmkstart alpha}a{\\*\\bkmkend alpha}\\par {\\*\\bkmkstart Charlie}c{\\*\\bkmkend "
                   "Charlie}\\par {\\*\\bkmkstart chess}c{\\*\\bkmkend chess}\\par {\\*\\bkmkstart delta}d{\\*\\bkmkend "
                   "delta}\\par}");
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  panel.Refresh(&doc);
  ASSERT_EQ(Names(panel), "alpha,Charlie,chess,delta");
  ASSERT_EQ(Highlighted(panel), "alpha");
  struct Step {
    char Typed;
    const char* Search;
    const char* Highlighted;
    // The length of the typed prefix marked in items 1 and 2, Charlie and chess; it is 0 for an
    // item that does not begin with the whole search text.
    int32_t RedOfSecond, RedOfThird;
  };
  // "che" no longer fits Charlie, so the highlight moves on to chess. "chex" fits nothing, so the
  // search starts over with "x"; as that fits nothing either, the highlight stays where it is. The
  // same happens to "xd", and "d" alone then finds delta.
  const Step steps[] = {
      {'c', "c", "Charlie", 1, 1},
      {'h', "ch", "Charlie", 2, 2},
      {'e', "che", "chess", 0, 3},
      {'x', "x", "chess", 0, 0},
      {'d', "d", "delta", 0, 0},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(panel.TypeChar(step.Typed));
    EXPECT_EQ(panel.SearchText(), step.Search);
    EXPECT_EQ(Highlighted(panel), step.Highlighted) << step.Search;
    EXPECT_EQ(panel.PrefixLength(1), step.RedOfSecond) << step.Search;
    EXPECT_EQ(panel.PrefixLength(2), step.RedOfThird) << step.Search;
  }
  EXPECT_EQ(panel.PrefixLength(3), 1);
  EXPECT_TRUE(panel.ClearSearch());
  // The return value tells whether there was any search text to clear, so the second call gives
  // false.
  EXPECT_FALSE(panel.ClearSearch());
  EXPECT_EQ(panel.PrefixLength(3), 0);
}

TEST_F(BookmarkPanelTest, DeletingTheLastBookmarkSendsTheFocusByHowItWasDeleted) {
  const std::string one = "{\\rtf1\\ansi {\\*\\bkmkstart Only}x{\\*\\bkmkend Only}\\par}";
  struct Case {
    bool ByKey;
    const char* Focus;
  };
  // After the Delete key the focus goes to "board", and after the toolbar command to "document".
  for (const Case c : {Case{true, "board"}, Case{false, "document"}}) {
    TDoc& doc = Open(std::string("one") + (c.ByKey ? "k" : "b") + ".rtf", one);
    panel.Refresh(&doc);
    ASSERT_TRUE(panel.Enabled());
    host.Focus.clear();
    if (c.ByKey)
      panel.DeleteKey();
    else
      commands.ExecuteCommand(4533);  // the toolbar button
    EXPECT_EQ(FindBookmarkByName(doc, "Only"), nullptr);
    EXPECT_FALSE(panel.Enabled());
    EXPECT_TRUE(panel.Items().empty());
    EXPECT_EQ(host.Focus, std::vector<std::string>{c.Focus});
    panel.Refresh(&doc);
    // Refreshing a list that is already empty must not move the focus again, or every later
    // refresh would take it from the user.
    EXPECT_EQ(host.Focus.size(), 1u) << "the focus moves once, when the list empties";
  }
}

TEST_F(BookmarkPanelTest, DeletingHighlightsTheNextBookmarkOrThePreviousForTheLast) {
  Options().Internal.BkmkSort = 1;
  TDoc& doc = Open("next.rtf", FiveBookmarks());
  doc.Edit.Caret = TDocPos{3, 0, 0, 0};
  panel.Refresh(&doc);
  ASSERT_EQ(Highlighted(panel), "Charlie");
  commands.ExecuteCommand(4533);
  panel.Refresh(&doc);
  EXPECT_EQ(Names(panel), "Echo,Delta,Bravo,Alpha");
  // Charlie was item 2, and Bravo moves up into that place.
  EXPECT_EQ(Highlighted(panel), "Bravo");
  // Item 3 is Alpha, now the last one. Nothing follows it, so the highlight goes back to Bravo.
  panel.Highlight(3);
  commands.ExecuteCommand(4533);
  panel.Refresh(&doc);
  EXPECT_EQ(Highlighted(panel), "Bravo") << "the one before the last";
}

TEST_F(BookmarkPanelTest, TheSelectionBecomesALinkToTheHighlightedBookmarkReplacingLinksInIt) {
  Options().Internal.BkmkSort = 0;
  TDoc& doc = Open("link.rtf",
                   "{\\rtf1\\ansi {\\*\\bkmkstart Goal}Goal{\\*\\bkmkend Goal}\\par "
                   "Some {\\field{\\*\\fldinst HYPERLINK \"http://old.example/\"}{\\fldrslt old}} words\\par}");
  panel.Refresh(&doc);
  ASSERT_EQ(Highlighted(panel), "Goal");
  // Without a selection: the information and nothing else.
  doc.Edit.Caret = TDocPos{1, 2, 0, 0};
  doc.Edit.Selection.Clear();
  // The number of undo steps is taken beforehand, so the check further down shows that the refused
  // command left the document's history alone.
  const size_t steps = UndoHistory(doc).Operations.size();
  commands.ExecuteCommand(4536);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("operation can only be applied to a selection of text.\rMake a selection"),
            std::string::npos);
  EXPECT_EQ(UndoHistory(doc).Operations.size(), steps);
  // The whole second paragraph's text, the old link in it.
  const int32_t length = doc.ParAt(1)->CharCount();
  SetSelection(doc, 1, 0, 0, length, 1);
  commands.ExecuteCommand(4536);
  EXPECT_EQ(LinkTargets(doc), std::vector<AnsiString>{"Goal"}) << "the old link gave way";
  AnsiString target, mark, tip;
  // LinkTargets has just shown that one link is left, so the values that remain after the loop are
  // that link's. An empty target means that it points into this same document.
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Kind == fkHyperlink) ParseHyperlinkInstruction(doc.FieldAt(i)->Text, target, mark, tip);
  EXPECT_TRUE(target.empty());
  Undo(doc);
  ASSERT_EQ(LinkTargets(doc).size(), 1u);
  // The old link has a web address and no bookmark, so an empty entry is what identifies it here.
  EXPECT_TRUE(LinkTargets(doc)[0].empty()) << "one undo brings the old link back";
}

}  // namespace
