// Hyperlinks: inserted over the selection or typed text, deactivated with their text taking the
// formatting around it, texts replaced by their targets, followed to a bookmark and back, and
// file targets resolved against the document's folder.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "core/Hyperlinks.h"
#include "core/Options.h"
#include "document/Field.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingHost.h"
#include "editing/FieldRegistry.h"
#include "editing/Hyperlinks.h"
#include "editing/JumpHistory.h"
#include "editing/TextEditActions.h"
#include "support/MessageScript.h"
#include "support/RecordingHyperlinkServices.h"
#include "support/ScriptedEditingHost.h"

using namespace edittest;

namespace {

// Options and the registered editing host are shared by the whole process, so the fixture puts
// both back and one test's settings do not reach the next.
class HyperlinksTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    SavedOptions = Options();
  }
  void TearDown() override {
    // The tests register hosts that are local variables. Clearing the registration keeps a later
    // test from reaching one that no longer exists.
    RegisterEditingHost(nullptr);
    Options() = SavedOptions;
  }
  static void Select(TDoc& doc, int32_t par, int32_t from, int32_t to) {
    doc.Edit.Caret = TDocPos{par, to, 0, 0};
    doc.Edit.Selection.SetRange(par, from, par, to);
  }
  // Gives null when no hyperlink field covers the position, which the tests use to show that a
  // link is gone.
  static TField* LinkAt(TDoc& doc, int32_t par, int32_t ch) {
    return FindFieldAt(doc, TDocPos{par, ch, 0, 0}, nullptr, nullptr, fkHyperlink, rtField);
  }
  // Runs the real bookmark command, which works on the selection. The caret and selection are
  // therefore changed afterwards, and a test that depends on them has to set them again.
  static void AddBookmark(TDoc& doc, int32_t par, int32_t from, int32_t to, const AnsiString& name) {
    doc.Edit.Caret = TDocPos{par, to, 0, 0};
    doc.Edit.Selection.SetRange(par, from, par, to);
    TInsertBookmarkArgs bookmark;
    bookmark.Name = name;
    ExecuteCommand(doc, bookmark);
  }
  // A hyperlink over the characters, answered as the field.
  static TField* AddLink(TDoc& doc, int32_t par, int32_t from, int32_t to, const std::u16string& target) {
    Select(doc, par, from, to);
    TInsertHyperlinkArgs insert;
    insert.Target = target;
    ExecuteCommand(doc, insert);
    // Looks one character past the start, which is clearly inside the link and not on its edge.
    // The range should therefore be at least two characters long.
    return LinkAt(doc, par, from + 1);
  }
  static TCharFormat AttrsAt(TDoc& doc, int32_t par, int32_t ch) {
    TCharFormat attrs;
    GetCharAttrsAt(doc, TDocPos{par, ch, 0, 0}, attrs);
    return attrs;
  }
  TOptions SavedOptions;
};

TEST_F(HyperlinksTest, ASelectionBecomesALinkWithTheLinkFormattingInOneStep) {
  // A colour chosen by the test shows that the link's formatting is taken from the options and not
  // from a fixed value.
  Options().Edit.HLinkColor = 0x00AA00;
  auto doc = MakeDoc({"see the site now"});
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 8, 12);
  TInsertHyperlinkArgs insert;
  insert.Target = u"http://example.org/#top";
  ExecuteCommand(*doc, insert);
  TField* link = LinkAt(*doc, 0, 9);
  ASSERT_TRUE(link);
  // The target is split at the "#": the address goes into the first quoted part and the bookmark
  // name into the \l switch, without the sign.
  EXPECT_EQ(link->Text, "HYPERLINK \"http://example.org/\" \\l \"top\"");
  const TDocRange range = GetFieldRange(*doc, *link);
  EXPECT_EQ(range.Start.Char, 8);
  EXPECT_EQ(range.End.Char, 12);
  // The text is unchanged because the field's markers are not characters. The "<2>" is how the
  // paragraph mark is written out.
  EXPECT_EQ(ParText(*doc, 0), "see the site now<2>");
  const TCharFormat inside = AttrsAt(*doc, 0, 10);
  EXPECT_EQ(inside[csColor], 0x00AA00);
  EXPECT_EQ(inside[csUnderline], Options().Edit.HLinkULine);
  // A single undo has to remove the field, its markers and the link formatting together.
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

TEST_F(HyperlinksTest, WithoutASelectionTheAddressIsTypedAndLinked) {
  auto doc = MakeDoc({"mail: "});
  Select(*doc, 0, 6, 6);
  TInsertHyperlinkArgs insert;
  insert.Target = u"someone@example.org";
  ExecuteCommand(*doc, insert);
  EXPECT_EQ(ParText(*doc, 0), "mail: someone@example.org<2>");
  TField* link = LinkAt(*doc, 0, 7);
  ASSERT_TRUE(link);
  // The mail address gets its "mailto:" in the field's instruction alone; the text in the
  // paragraph stays as it was given.
  EXPECT_EQ(link->Text, "HYPERLINK \"mailto:someone@example.org\"");
  const TDocRange range = GetFieldRange(*doc, *link);
  EXPECT_EQ(range.Start.Char, 6);
  // The address has 19 characters, so the link typed at 6 ends at 25, and the caret is left behind
  // it.
  EXPECT_EQ(range.End.Char, 25);
  EXPECT_EQ(doc->Edit.Caret.Char, 25);

  // A caret put elsewhere without touching the collapsed range (as a drop places it): the
  // address goes at the caret.
  auto moved = MakeDoc({"one two"});
  moved->Edit.Selection.SetRange(0, 0, 0, 0);
  moved->Edit.Caret = TDocPos{0, 4, 0, 0};
  ExecuteCommand(*moved, insert);
  // The insertion goes to the caret at 4, in front of "two", and not to the start of the paragraph
  // where the collapsed range was left.
  EXPECT_EQ(ParText(*moved, 0), "one someone@example.orgtwo<2>");
  ASSERT_TRUE(LinkAt(*moved, 0, 5));
  EXPECT_EQ(GetFieldRange(*moved, *LinkAt(*moved, 0, 5)).Start.Char, 4);
}

// A target dropped or typed beyond ASCII reaches the link whole: the code page's characters as
// such, the others percent-encoded (a file as a file URL), never "?".
TEST_F(HyperlinksTest, TargetsBeyondAsciiAreNotNarrowedToQuestionMarks) {
  // "é" and "Ü" exist in the code page and become the single bytes E9 and DC. The Cyrillic name
  // does not, so it turns into a file URL with its UTF-8 bytes percent-encoded, "О" giving %D0%9E.
  // In the last row the address and the bookmark are treated separately. The literal is split
  // after \xdc because the hex escape would otherwise take in the "be" of "ber".
  const std::pair<std::u16string, std::string> cases[] = {
      {u"/docs/Café.rtf", "HYPERLINK \"/docs/Caf\xe9.rtf\""},
      {u"/docs/Отчёт.rtf", "HYPERLINK \"file:///docs/%D0%9E%D1%82%D1%87%D1%91%D1%82.rtf\""},
      {u"http://example.org/日本#Über", "HYPERLINK \"http://example.org/%E6%97%A5%E6%9C%AC\" \\l \"\xdc" "ber\""},
  };
  for (const auto& [target, instruction] : cases) {
    auto doc = MakeDoc({"x"});
    Select(*doc, 0, 1, 1);
    TInsertHyperlinkArgs insert;
    insert.Target = target;
    ExecuteCommand(*doc, insert);
    // The address is inserted behind "x" at position 1, so character 2 lies inside the link.
    TField* link = LinkAt(*doc, 0, 2);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Text, instruction);
  }
}

TEST_F(HyperlinksTest, DeactivatingGivesTheTextTheFormattingAroundIt) {
  auto doc = MakeDoc({"plain link text"});
  Select(*doc, 0, 6, 10);
  TInsertHyperlinkArgs insert;
  insert.Target = u"http://a.example/";
  ExecuteCommand(*doc, insert);
  ASSERT_TRUE(LinkAt(*doc, 0, 7));
  const std::string linked = SerializeModel(*doc);
  // Character 3 lies in front of the link and gives the formatting that the former link text is
  // expected to take.
  const TCharFormat plain = AttrsAt(*doc, 0, 3);
  doc->Edit.Caret = TDocPos{0, 7, 0, 0};
  // The range is collapsed inside the link: the command finds the link from the caret, without its
  // text being selected.
  doc->Edit.Selection.SetRange(0, 7, 0, 7);
  TDeactivateHyperlinkArgs deactivate;
  ExecuteCommand(*doc, deactivate);
  EXPECT_EQ(LinkAt(*doc, 0, 7), nullptr);
  EXPECT_EQ(ParText(*doc, 0), "plain link text<2>");
  const TCharFormat after = AttrsAt(*doc, 0, 8);
  EXPECT_EQ(after[csColor], plain[csColor]);
  EXPECT_EQ(after[csUnderline], plain[csUnderline]);
  Undo(*doc);
  // Undo has to bring back the field and also the link colour and underline, so the whole model is
  // compared with the linked state.
  EXPECT_EQ(SerializeModel(*doc), linked);
}

TEST_F(HyperlinksTest, ListedLinksShowTheirTargetsAndKeepTheirMarks) {
  auto doc = MakeDoc({"one and two"});
  Select(*doc, 0, 0, 3);
  TInsertHyperlinkArgs first;
  first.Target = u"http://one.example/#part";
  ExecuteCommand(*doc, first);
  Select(*doc, 0, 8, 11);
  TInsertHyperlinkArgs second;
  second.Target = u"http://two.example/";
  ExecuteCommand(*doc, second);
  testsupport::TScriptedEditingHost host;
  // The command works on the links the host lists and not on the selection. They can be looked up
  // and listed once both have been inserted.
  host.Listed = {LinkAt(*doc, 0, 1), LinkAt(*doc, 0, 9)};
  RegisterEditingHost(&host);
  const std::string before = SerializeModel(*doc);
  TShowHyperlinkTargetsArgs show;
  ExecuteCommand(*doc, show);
  // The bookmark part is shown too, joined to the address with "#" again although the field stores
  // the two apart.
  EXPECT_EQ(ParText(*doc, 0), "http://one.example/#part and http://two.example/<2>");
  TField* link = LinkAt(*doc, 0, 1);
  ASSERT_TRUE(link);
  // The first target has 24 characters. The second link then starts at 24 + 5 = 29, so character
  // 30 below lies inside it.
  EXPECT_EQ(GetFieldRange(*doc, *link).End.Char, 24);
  ASSERT_TRUE(LinkAt(*doc, 0, 30));
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);

  // Deactivating the listed links: both go, the text stays.
  TDeactivateListedHyperlinksArgs deactivate;
  // The host still lists the same field pointers, so the fields have to survive the replacement of
  // their texts and its undo as the same objects.
  ExecuteCommand(*doc, deactivate);
  EXPECT_EQ(LinkAt(*doc, 0, 1), nullptr);
  EXPECT_EQ(LinkAt(*doc, 0, 9), nullptr);
  EXPECT_EQ(ParText(*doc, 0), "one and two<2>");
}

TEST_F(HyperlinksTest, ReplacingAWholeLinkTakesTheLinkAway) {
  auto doc = MakeDoc({"a link here"});
  Select(*doc, 0, 2, 6);
  TInsertHyperlinkArgs insert;
  insert.Target = u"http://a.example/";
  ExecuteCommand(*doc, insert);
  TReplaceTextArgs replace;
  replace.Start = TDocPos{0, 2, 0, 0};
  // The range 2 to 6 is exactly the link's text. With nothing left of the old text the new word
  // must not inherit the link, so the field goes as well.
  replace.End = TDocPos{0, 6, 0, 0};
  replace.Text = u"word";
  ExecuteCommand(*doc, replace);
  EXPECT_EQ(ParText(*doc, 0), "a word here<2>");
  EXPECT_EQ(LinkAt(*doc, 0, 3), nullptr);
}

TEST_F(HyperlinksTest, ABookmarkLinkFollowedThenBackReturnsToTheLink) {
  auto doc = MakeDoc({"intro", "jump there", "middle", "target text"});
  AddBookmark(*doc, 3, 0, 6, "goal");
  TField* link = AddLink(*doc, 1, 5, 10, u"#goal");
  ASSERT_TRUE(link);
  testsupport::TRecordingHyperlinkServices services;
  // Answers yes to what is asked while the link is followed, so the jump goes ahead.
  services.AnswerYes = true;
  FollowHyperlink(*doc, *link, services);
  // A target that is just a bookmark stays within the document, and nothing is handed to the
  // desktop.
  EXPECT_TRUE(services.Opened.empty());
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{3, 0, 0, 0}));
  ASSERT_TRUE(JumpBack(*doc));
  // The way back leads to the start of the link, character 5 of the second paragraph.
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{1, 5, 0, 0}));
  ASSERT_TRUE(JumpForward(*doc, services));
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{3, 0, 0, 0}));
  // The history ends at the bookmark, so a second step forward has nowhere to go and reports
  // false.
  EXPECT_FALSE(JumpForward(*doc, services));
}

TEST_F(HyperlinksTest, FileTargetsResolveAgainstTheDocumentFolder) {
  auto doc = MakeDoc({"notes"});
  // Relative targets start from the folder of this name, /docs/reports: "../notes" leads to
  // /docs/notes. A file URL is reduced to its path, and a web address is left as it is.
  doc->FileName = "/docs/reports/report.rtf";
  EXPECT_EQ(ResolveHyperlinkTarget(*doc, "../notes/todo.txt"), "/docs/notes/todo.txt");
  EXPECT_EQ(ResolveHyperlinkTarget(*doc, "file:///tmp/a.txt"), "/tmp/a.txt");
  EXPECT_EQ(ResolveHyperlinkTarget(*doc, "http://example.org/a"), "http://example.org/a");
  Select(*doc, 0, 0, 5);
  TInsertHyperlinkArgs insert;
  insert.Target = u"sub/todo.txt";
  ExecuteCommand(*doc, insert);
  TField* link = LinkAt(*doc, 0, 1);
  ASSERT_TRUE(link);
  testsupport::TRecordingHyperlinkServices services;
  services.AnswerYes = true;
  FollowHyperlink(*doc, *link, services);
  EXPECT_EQ(services.Opened, std::vector<std::string>{"/docs/reports/sub/todo.txt"});
  // A script is never handed over.
  link->Text = "HYPERLINK \"run.sh\"";
  // Cleared so that the check below sees what the script link caused and not the file opened
  // before it.
  services.Opened.clear();
  FollowHyperlink(*doc, *link, services);
  EXPECT_TRUE(services.Opened.empty());
  // The refusal is reported once and does not pass silently.
  EXPECT_EQ(services.Errors.size(), 1u);
}

TEST_F(HyperlinksTest, LinksToDeletedBookmarksAreSelectedAfterAsking) {
  auto doc = MakeDoc({"see first", "see second", "see third", "kept target"});
  // The bookmark is made first and the links after it, but "#gone" and "#lost" are inserted
  // although nothing of that name exists; inserting a link does not require its target.
  AddBookmark(*doc, 3, 0, 4, "kept");
  // Two links name bookmarks that do not exist, one names the kept bookmark.
  ASSERT_TRUE(AddLink(*doc, 0, 4, 9, u"#gone"));
  ASSERT_TRUE(AddLink(*doc, 1, 4, 10, u"#kept"));
  ASSERT_TRUE(AddLink(*doc, 2, 4, 9, u"#lost"));
  EXPECT_EQ(BrokenBookmarkLinks(*doc).size(), 2u);
  {
    // No: nothing changes.
    testsupport::TMessageScript messages;
    messages.Presenter.Click(mbkNo);
    // The selection is reset to a bare caret so that the count of 1 afterwards shows that a "no"
    // left it alone.
    Select(*doc, 3, 1, 1);
    EXPECT_FALSE(SelectBrokenBookmarkLinks(*doc));
    ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
    EXPECT_EQ(doc->Edit.Selection.Count(), 1);
  }
  testsupport::TMessageScript messages;
  messages.Presenter.Click(mbkYes);
  ASSERT_TRUE(SelectBrokenBookmarkLinks(*doc));
  // Both broken links are selected at once as separate ranges in document order, with paragraph 1
  // left out because its bookmark exists. The caret goes to the first of them.
  ASSERT_EQ(doc->Edit.Selection.Count(), 2);
  EXPECT_EQ(doc->Edit.Selection.GetRange(0)->Start.Par, 0);
  EXPECT_EQ(doc->Edit.Selection.GetRange(1)->Start.Par, 2);
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, doc->Edit.Selection.GetRange(0)->Start));
  // Without broken links nothing is asked.
  testsupport::TMessageScript none;
  auto clean = MakeDoc({"nothing here"});
  EXPECT_FALSE(SelectBrokenBookmarkLinks(*clean));
  EXPECT_TRUE(none.Presenter.Shown.empty());
}

TEST_F(HyperlinksTest, ABookmarkInAnotherOpenDocumentIsGoneToThere) {
  auto other = MakeDoc({"first", "second place"});
  other->FileName = "/docs/other.rtf";
  AddBookmark(*other, 1, 0, 6, "place");
  // Adding the bookmark left the selection on it. The caret is put back to the start so that its
  // position at the end can only come from following the link.
  other->Edit.Caret = TDocPos{0, 0, 0, 0};
  other->Edit.Selection.SetRange(0, 0, 0, 0);
  testsupport::TScriptedEditingHost host;
  // The host answers with this document when it is asked for an open file.
  host.OpenDocument = other.get();
  RegisterEditingHost(&host);
  auto doc = MakeDoc({"go there"});
  doc->FileName = "/docs/here.rtf";
  TField* link = AddLink(*doc, 0, 0, 8, u"other.rtf#place");
  ASSERT_TRUE(link);
  testsupport::TRecordingHyperlinkServices services;
  services.AnswerYes = true;
  FollowHyperlink(*doc, *link, services);
  EXPECT_TRUE(services.Opened.empty());
  ASSERT_EQ(host.OpenAsked.size(), 1u);
  // The host is asked for the full path, resolved against the folder of the linking document and
  // without the bookmark part.
  EXPECT_EQ(host.OpenAsked[0], "/docs/other.rtf");
  EXPECT_TRUE(SamePosition(other->Edit.Caret, TDocPos{1, 0, 0, 0}));
  // Not open here: the desktop gets the file.
  host.OpenDocument = nullptr;
  // The same link is followed again, and the changed answer of the host alone sends it to the
  // desktop. The file is passed without the bookmark name.
  FollowHyperlink(*doc, *link, services);
  EXPECT_EQ(services.Opened, std::vector<std::string>{"/docs/other.rtf"});
}

}  // namespace
