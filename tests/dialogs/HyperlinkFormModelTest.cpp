// The Hyperlink dialog's model: the checks a target passes on OK (a missing bookmark, a "#" in
// what looks like a file name, hexadecimal escapes), the display text it shows and takes, the
// file chooser's relative paths, targets beyond ASCII kept whole in the link, and the change made
// as one undoable step, inserting or editing.
#include "dialogs/HyperlinkFormModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "editing/FieldRegistry.h"
#include "editing/Hyperlinks.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "support/MessageScript.h"

namespace {

using TOutcome = THyperlinkFormModel::TOutcome;

class HyperlinkFormModelTest : public editingtest::EditingTest {
protected:
  void SetUp() override {
    // The base fixture is set up first, then the services that the commands in these tests run
    // with.
    EditingTest::SetUp();
    edittest::EnsureServices();
  }
  // The document with a bookmark "Intro" over "One" and the caret at the end of the last text.
  void Make(const std::vector<std::string>& texts) {
    // The bookmark is made through the ordinary command, which takes the selection 0 to 3 of the
    // first paragraph as its range. Afterwards the caret is put back at the start with nothing
    // selected, so each test begins from the same state.
    MakeDoc(texts, false);
    Doc->Edit.Caret = TDocPos{0, 3, 0, 0};
    Doc->Edit.Selection.SetRange(0, 0, 0, 3);
    TInsertBookmarkArgs bookmark;
    bookmark.Name = "Intro";
    ExecuteCommand(*Doc, bookmark);
    Caret(0, 0);
  }
  // Caret and selection are separate state and have to agree, so both are set; an empty range at
  // the caret means that nothing is selected.
  void Caret(int32_t par, int32_t ch) {
    Doc->Edit.Caret = TDocPos{par, ch, 0, 0};
    Doc->Edit.Selection.SetRange(par, ch, par, ch);
  }
  // The caret sits at the end of the selection, as after selecting forwards.
  void Select(int32_t par, int32_t from, int32_t to) {
    Doc->Edit.Caret = TDocPos{par, to, 0, 0};
    Doc->Edit.Selection.SetRange(par, from, par, to);
  }
  // Collects the hyperlink fields after refreshing the index, so that fields just added or removed
  // by a command or an undo are seen. The pointers are the document's own, so the tests ask again
  // after changing the document.
  std::vector<TField*> Links() {
    std::vector<TField*> links;
    RefreshFieldIndex(*Doc);
    for (int32_t i = 0; i < Doc->FieldCount(); ++i)
      if (Doc->FieldAt(i)->Type == rtField && Doc->FieldAt(i)->Kind == fkHyperlink) links.push_back(Doc->FieldAt(i));
    return links;
  }
  // The messages shown so far, one to a line, used only to explain a failed check.
  std::string Questions() {
    std::string texts;
    for (const TMessageRequest& shown : Script.Presenter.Shown) texts += shown.Text + "\n";
    return texts;
  }

  // Stands in for the user at the message boxes: clicks given to its presenter answer the
  // questions, and the texts shown are kept for checking.
  testsupport::TMessageScript Script;
};

// The checks of OK, each target with the answers given and what follows.
TEST_F(HyperlinkFormModelTest, TargetsAreQuestionedBeforeAnythingChanges) {
  struct TCase {
    std::u16string Target;
    std::vector<uint8_t> Answers;  // the buttons clicked, in order
    TOutcome Outcome;
    std::vector<std::string> Asked;  // a piece of each message shown
    std::string Instruction;         // when done
  };
  // "#intro" finds the bookmark "Intro" whatever the case of its letters, so nothing is asked.
  // "report.doc#part" has no dot after the "#" and so does not look like a file name. The web
  // address may contain "%20" without a question, unlike the local path.
  const TCase cases[] = {
      {u"", {}, TOutcome::StayOnUrl, {"Please specify the file or Web page name"}, ""},
      {u"#Chapter1", {mbkYes}, TOutcome::Done, {"The \"Chapter1\" bookmark could not be found"}, "HYPERLINK \\l \"Chapter1\""},
      {u"#Chapter1", {mbkNo}, TOutcome::ChooseBookmark, {"\"Chapter1\" bookmark"}, ""},
      {u"#Chapter1", {mbkCancel}, TOutcome::StayOnUrl, {"\"Chapter1\" bookmark"}, ""},
      {u"#intro", {}, TOutcome::Done, {}, "HYPERLINK \\l \"intro\""},
      {u"report.doc#part", {}, TOutcome::Done, {}, "HYPERLINK \"report.doc\" \\l \"part\""},
      {u"my#notes.txt", {mbkYes}, TOutcome::Done, {"a bookmark named \"notes.txt\" within a document called \"my\"?"},
       "HYPERLINK \"my\" \\l \"notes.txt\""},
      {u"my#notes.txt", {mbkNo}, TOutcome::Stay, {"looks like a filename"}, ""},
      {u"C:\\My%20File.doc", {mbkYes}, TOutcome::Done, {"encoded in a hexadecimal format (\"%20\")"},
       "HYPERLINK \"C:\\\\My%20File.doc\""},
      {u"C:\\My%20File.doc", {mbkNo}, TOutcome::Stay, {"hexadecimal"}, ""},
      {u"http://example.org/a%20b", {}, TOutcome::Done, {}, "HYPERLINK \"http://example.org/a%20b\""},
      // A "#" and a file name, then escapes in the file part: both asked, in that order.
      {u"a%41b#x.rtf", {mbkYes, mbkYes}, TOutcome::Done, {"looks like a filename", "(\"%41\")"},
       "HYPERLINK \"a%41b\" \\l \"x.rtf\""},
      // The parts of the target show as typed: a placeholder or markup in one never takes the other.
      {u"my%s#no^bte%s.txt", {mbkNo}, TOutcome::Stay,
       {"a bookmark named \"no^bte%s.txt\" within a document called \"my%s\"?"}, ""},
      {u"#Part%s^p", {mbkCancel}, TOutcome::StayOnUrl, {"The \"Part%s^p\" bookmark could not be found"}, ""},
  };
  for (const TCase& c : cases) {
    // A new document for each case keeps one case from affecting the next. The messages are
    // cleared after it, so that only those of Check are counted.
    Make({"One two three"});
    Script.Presenter.Shown.clear();
    THyperlinkFormModel model(*Doc, nullptr);
    model.Url = c.Target;
    // The clicks are lined up beforehand because Check shows its messages and takes the answers
    // before it returns.
    for (uint8_t answer : c.Answers) Script.Presenter.Click(answer);
    // The targets here are plain ASCII, so copying them character by character loses nothing.
    const std::string name = std::string(c.Target.begin(), c.Target.end());
    EXPECT_EQ(model.Check(), c.Outcome) << name;
    // The count has to match before the loop below may index the shown messages; it also catches a
    // question that was not expected.
    ASSERT_EQ(Script.Presenter.Shown.size(), c.Asked.size()) << name << ": " << Questions();
    for (size_t k = 0; k < c.Asked.size(); ++k)
      EXPECT_NE(RichMessagePlainText(Script.Presenter.Shown[k].Text).find(c.Asked[k]), std::string::npos)
          << name << ": " << Questions();
    if (c.Outcome == TOutcome::Done) {
      EXPECT_EQ(model.Instruction(), c.Instruction) << name;
    }
  }
}

TEST_F(HyperlinkFormModelTest, ListedFileExtensionsAndShortTailsMakeAHashLookLikeAFileName) {
  Make({"text"});
  // The list is set here so that the results do not depend on default options. "HTML" matches
  // "html" in spite of its case, "htmlx" is neither listed nor short, and "a.b" counts because of
  // its short ending.
  Options().Autocorrect.FileExts = {"html", "rtf"};
  // (target, asked)
  const std::pair<std::u16string, bool> cases[] = {
      {u"site#page.HTML", true}, {u"site#page.htmlx", false}, {u"site#a.b", true}, {u"site#nodot", false},
      {u"http://example.org/#a.txt", false},
  };
  for (const auto& [target, asked] : cases) {
    Script.Presenter.Shown.clear();
    THyperlinkFormModel model(*Doc, nullptr);
    model.Url = target;
    // Yes is given even where no question is expected. As it is the answer in each case, a click
    // left unused cannot change a later result.
    Script.Presenter.Click(mbkYes);
    EXPECT_EQ(model.Check(), TOutcome::Done);
    EXPECT_EQ(!Script.Presenter.Shown.empty(), asked) << std::string(target.begin(), target.end());
  }
}

TEST_F(HyperlinkFormModelTest, SplittingAndEscapesFollowTheirRules) {
  // The first "#" divides the target: "a#b#c" gives the file "a" and the bookmark "b#c". Without a
  // "#" the whole target is the file, and a "#" at the end leaves the bookmark empty.
  const std::tuple<std::u16string, std::u16string, std::u16string> splits[] = {
      {u"#mark", u"", u"mark"}, {u"a#b#c", u"a", u"b#c"}, {u"plain", u"plain", u""}, {u"a#", u"a", u""}};
  for (const auto& [target, file, bookmark] : splits) {
    std::u16string f, b;
    THyperlinkFormModel::SplitTarget(target, f, b);
    EXPECT_EQ(f, file);
    EXPECT_EQ(b, bookmark);
  }
  EXPECT_EQ(THyperlinkFormModel::LastHexEscape(u"a%2Fb%41"), u"%41") << "the last three characters count";
  // "%4" at the end lacks a digit, so the search goes on backwards to the complete "%2F".
  EXPECT_EQ(THyperlinkFormModel::LastHexEscape(u"a%2Fb%4"), u"%2F");
  EXPECT_EQ(THyperlinkFormModel::LastHexEscape(u"100%"), u"");
  EXPECT_EQ(THyperlinkFormModel::LastHexEscape(u"%zz"), u"");
}

TEST_F(HyperlinkFormModelTest, AnEmptyDisplayTextTakesTheTargetWithoutItsHash) {
  Make({"One two three"});
  THyperlinkFormModel model(*Doc, nullptr);
  model.Url = u"#Intro";
  // Check does more than ask: it fills an empty display text from the target, here "#Intro"
  // without its "#", so Apply has something to insert.
  ASSERT_EQ(model.Check(), TOutcome::Done);
  EXPECT_EQ(model.Text, u"Intro");
  model.Apply();
  const std::vector<TField*> links = Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Text, "HYPERLINK \\l \"Intro\"");
  EXPECT_EQ(edittest::ParText(*Doc, 0).substr(0, 5), "Intro");
}

TEST_F(HyperlinkFormModelTest, InsertingOverTheSelectionIsOneUndoableStep) {
  Make({"see the site now"});
  const std::string before = edittest::MainText(*Doc);
  // Characters 8 to 12 are "site", which the model takes as the display text when it is opened.
  Select(0, 8, 12);
  THyperlinkFormModel model(*Doc, nullptr);
  EXPECT_FALSE(model.Editing());
  EXPECT_STREQ(model.Caption(), "Insert Hyperlink");
  EXPECT_EQ(model.Text, u"site");
  EXPECT_TRUE(model.HasBookmarks());
  model.Url = u"http://example.org/";
  // Quotation marks delimit the parts of an instruction, so those inside the tip have to be
  // written with a backslash before them.
  model.Tip = u"Our \"site\"";
  ASSERT_EQ(model.Check(), TOutcome::Done);
  model.Apply();
  std::vector<TField*> links = Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Text, "HYPERLINK \"http://example.org/\" \\o \"Our \\\"site\\\"\"");
  // The display text was left as it was, so the link encloses the same four characters.
  const TDocRange range = GetFieldRange(*Doc, *links[0]);
  EXPECT_EQ(range.Start.Char, 8);
  EXPECT_EQ(range.End.Char, 12);
  Undo(*Doc);
  EXPECT_TRUE(Links().empty());
  EXPECT_EQ(edittest::MainText(*Doc), before);

  // A different display text replaces the selected text.
  Select(0, 8, 12);
  // The undo above brought back the plain text, so this model inserts again instead of editing.
  THyperlinkFormModel other(*Doc, nullptr);
  other.Url = u"http://example.org/";
  other.Text = u"web page";
  ASSERT_EQ(other.Check(), TOutcome::Done);
  other.Apply();
  EXPECT_EQ(edittest::ParText(*Doc, 0).substr(0, 20), "see the web page now");
  ASSERT_EQ(Links().size(), 1u);
}

TEST_F(HyperlinkFormModelTest, EditingChangesTheTargetAndTheTextInOneUndoStep) {
  Make({"go to the site please"});
  Select(0, 10, 14);
  // The link is made by the command directly, so that the dialog's model is tested only on editing
  // it.
  TInsertHyperlinkArgs insert;
  insert.Target = u"http://site.example/";
  ExecuteCommand(*Doc, insert);
  ASSERT_EQ(Links().size(), 1u);
  // Recorded after the link was inserted: the undo below must lead back to this state, not to the
  // text without a link.
  const std::string linked = edittest::MainText(*Doc);
  Caret(0, 11);
  TField* link = FindFieldAtCaret(*Doc, nullptr, fkHyperlink);
  ASSERT_NE(link, nullptr);
  // Passing the link puts the model into editing mode, and it fills the target and the text from
  // that field.
  THyperlinkFormModel model(*Doc, link);
  EXPECT_TRUE(model.Editing());
  EXPECT_STREQ(model.Caption(), "Edit Hyperlink");
  EXPECT_EQ(model.Url, u"http://site.example/");
  EXPECT_EQ(model.Text, u"site");
  model.Url = u"#Intro";
  model.Text = u"the start";
  ASSERT_EQ(model.Check(), TOutcome::Done);
  model.Apply();
  std::vector<TField*> links = Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Text, "HYPERLINK \\l \"Intro\"");
  const TDocRange range = GetFieldRange(*Doc, *links[0]);
  EXPECT_EQ(GetRangeTextW(*Doc, range, false), u"the start");
  EXPECT_EQ(edittest::ParText(*Doc, 0).substr(0, 25), "go to the the start pleas");
  // One undo takes back both the instruction and the text.
  Undo(*Doc);
  EXPECT_EQ(edittest::MainText(*Doc), linked);
  // The links are collected again because the undo changed the document's fields.
  links = Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Text, "HYPERLINK \"http://site.example/\"");
}

TEST_F(HyperlinkFormModelTest, ALinkWhoseTextIsItsTargetShowsAnEmptyDisplayText) {
  Make({"mail: "});
  // With nothing selected and no text given, the command uses the target itself as the link's
  // text.
  Caret(0, 6);
  TInsertHyperlinkArgs insert;
  insert.Target = u"http://example.org/";
  ExecuteCommand(*Doc, insert);
  Caret(0, 8);
  TField* link = FindFieldAtCaret(*Doc, nullptr, fkHyperlink);
  ASSERT_NE(link, nullptr);
  THyperlinkFormModel model(*Doc, link);
  EXPECT_EQ(model.Url, u"http://example.org/");
  // An empty display text here means the same as the target. TextIsSelection is false, which sets
  // this apart from a selection of mixed formats, where the text is empty too.
  EXPECT_TRUE(model.Text.empty());
  EXPECT_FALSE(model.TextIsSelection());
  // The dialog selected the link's whole text.
  ASSERT_TRUE(Doc->Edit.HasSelection());
  EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->Start.Char, GetFieldRange(*Doc, *link).Start.Char);
}

TEST_F(HyperlinkFormModelTest, DeactivateTakesTheLinkOutAndKeepsItsText) {
  Make({"plain link text"});
  Select(0, 6, 10);
  TInsertHyperlinkArgs insert;
  insert.Target = u"http://a.example/";
  ExecuteCommand(*Doc, insert);
  Caret(0, 7);
  TField* link = FindFieldAtCaret(*Doc, nullptr, fkHyperlink);
  ASSERT_NE(link, nullptr);
  THyperlinkFormModel model(*Doc, link);
  // Deactivate acts on the document at once, with neither Check nor Apply.
  model.Deactivate();
  EXPECT_TRUE(Links().empty());
  EXPECT_EQ(edittest::ParText(*Doc, 0), "plain link text<2>");
}

TEST_F(HyperlinkFormModelTest, OpeningAdjustsTheSelectionAndFindsAddresses) {
  Make({"Write to someone@example.org today", "A whole paragraph"});
  // A selection ending after the paragraph mark leaves the mark out.
  Doc->Edit.Caret = TDocPos{1, 18, 0, 0};
  // "A whole paragraph" has 17 characters, so an end at 18 lies just after the paragraph mark. The
  // model moves it back to 17, as a link over the mark would take in more than the text.
  Doc->Edit.Selection.SetRange(1, 0, 1, 18);
  THyperlinkFormModel whole(*Doc, nullptr);
  EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->End.Char, 17);
  EXPECT_EQ(whole.Text, u"A whole paragraph");

  // The caret in an address selects it and makes it the target.
  Caret(0, 12);
  // "Write to " takes 9 characters and the address 19, so a caret at 12 lies inside it and the
  // selection becomes 9 to 28.
  THyperlinkFormModel address(*Doc, nullptr);
  EXPECT_EQ(address.Url, u"someone@example.org");
  ASSERT_TRUE(Doc->Edit.HasSelection());
  EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->Start.Char, 9);
  EXPECT_EQ(Doc->Edit.Selection.GetRange(0)->End.Char, 28);
  // Cancel leaves the selection the dialog made for the caret at its end.
  address.Cancel();
  EXPECT_FALSE(Doc->Edit.HasSelection());
  EXPECT_EQ(Doc->Edit.Caret.Char, 28);
}

TEST_F(HyperlinkFormModelTest, MixedFormatsKeepTheSelectionAsTheDisplayText) {
  Make({"bold and plain"});
  Select(0, 0, 4);
  TFormatFontArgs bold;
  // Clearing comes before setting bold, as the other way round would lose it.
  ClearCharFormat(bold.Attrs);
  bold.Attrs[csBold] = 1;
  ExecuteCommand(*Doc, bold);
  // Characters 2 to 8 are "ld and", partly bold and partly plain. One display text could not keep
  // both formats, so the model leaves the text empty and reports that the selection serves as the
  // text.
  Select(0, 2, 8);
  THyperlinkFormModel model(*Doc, nullptr);
  EXPECT_TRUE(model.TextIsSelection());
  EXPECT_TRUE(model.Text.empty());
  model.Url = u"http://example.org/";
  // Unlike the empty text of a plain insertion, this one is not filled from the target, because
  // that would replace the selected words and their formats.
  ASSERT_EQ(model.Check(), TOutcome::Done);
  EXPECT_TRUE(model.Text.empty()) << "the selection stays the text";
  model.Apply();
  EXPECT_EQ(edittest::ParText(*Doc, 0).substr(0, 14), "bold and plain");
  const std::vector<TField*> links = Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(GetFieldRange(*Doc, *links[0]).Start.Char, 2);
}

TEST_F(HyperlinkFormModelTest, ChosenFilesAreRelativeToTheDocumentsFolderWhenAsked) {
  Make({"x"});
  // Only the folder of this name matters: "/docs/letters/" is the starting point for the relative
  // paths.
  Doc->FileName = "/docs/letters/report.rtf";
  THyperlinkFormModel model(*Doc, nullptr);
  EXPECT_EQ(model.FileTarget("/docs/letters/notes/todo.txt", true), u"notes/todo.txt");
  // The picture lies in a neighbouring folder, so the path goes up one level first. The space in
  // the name is kept, not encoded.
  EXPECT_EQ(model.FileTarget("/docs/pictures/a b.png", true), u"../pictures/a b.png");
  EXPECT_EQ(model.FileTarget("/docs/pictures/a b.png", false), u"/docs/pictures/a b.png");
  Doc->FileName.clear();
  EXPECT_EQ(model.FileTarget("/docs/letters/notes/todo.txt", true), u"/docs/letters/notes/todo.txt")
      << "a document without a folder gets the full path";
}

// Targets beyond ASCII: characters of the user's code page are kept as such (read back the
// same), others are kept whole as percent-encoded UTF-8, never narrowed to "?"; the file target
// then resolves to the file's real (UTF-8) name.
TEST_F(HyperlinkFormModelTest, TargetsBeyondAsciiReachTheLinkWhole) {
  Make({"x"});
  // The folder is needed both to complete the relative names and to resolve them again.
  Doc->FileName = "/docs/report.rtf";
  struct TCase {
    std::u16string Target;
    std::string Instruction;
    std::string Resolved;  // what following it opens
  };
  const TCase cases[] = {
      {u"Café.rtf", "HYPERLINK \"Caf\xe9.rtf\"", "/docs/Caf\xc3\xa9.rtf"},
      {u"Отчёт.rtf", "HYPERLINK \"file:///docs/%D0%9E%D1%82%D1%87%D1%91%D1%82.rtf\"",
       "/docs/\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.rtf"},
      {u"/tmp/日本 50%.txt", "HYPERLINK \"file:///tmp/%E6%97%A5%E6%9C%AC%2050%25.txt\"",
       "/tmp/\xe6\x97\xa5\xe6\x9c\xac 50%.txt"},
      {u"http://example.org/Привет", "HYPERLINK \"http://example.org/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82\"",
       "http://example.org/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
  };
  for (const TCase& c : cases) {
    THyperlinkFormModel model(*Doc, nullptr);
    model.Url = c.Target;
    model.Text = u"link";
    const AnsiString instruction = model.Instruction();
    EXPECT_EQ(instruction, c.Instruction);
    EXPECT_EQ(instruction.find('?'), AnsiString::npos);
    AnsiString target, bookmark, tooltip;
    // Parsing and resolving the instruction checks the round trip: what was written must lead to
    // the intended file.
    ParseHyperlinkInstruction(instruction, target, bookmark, tooltip);
    EXPECT_EQ(ResolveHyperlinkTarget(*Doc, target), c.Resolved);
  }
  // Read back for editing, a code-page target shows as typed; so do bookmark and tooltip.
  Caret(0, 0);
  TInsertHyperlinkArgs insert;
  // The last literal is split because "b" and "e" are hexadecimal digits too, and the compiler
  // would read them as part of the escape "\xdc".
  insert.Instruction = BuildHyperlinkInstruction("Caf\xe9.rtf", "R\xe9sum\xe9", "\xdc" "ber");
  insert.HasText = true;
  insert.Text = u"café";
  ExecuteCommand(*Doc, insert);
  Caret(0, 1);
  TField* link = FindFieldAtCaret(*Doc, nullptr, fkHyperlink);
  ASSERT_NE(link, nullptr);
  THyperlinkFormModel model(*Doc, link);
  // File and bookmark are stored as separate parts of the instruction and joined again with "#"
  // for the dialog.
  EXPECT_EQ(model.Url, u"Café.rtf#Résumé");
  EXPECT_EQ(model.Tip, u"Über");
  EXPECT_EQ(model.Text, u"café");
}

}  // namespace
