// Commands of the edit and file families that act on a document's window rather than its text:
// centring the view horizontally and print preview.
#include "shell/CommandFamilyFixture.h"
#include "support/RecordingViewCommandHost.h"
#include "support/ScriptedEditCommandDialogs.h"

#include "document/Doc.h"
#include "core/Options.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "files/SaveCommands.h"
#include "shell/commands/EditCommandExecutor.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "shell/commands/ViewCommands.h"
#include "editing/SectionCommands.h"
#include "editing/UndoHistory.h"
#include "support/ScriptedFileCommandDesktop.h"
#include "support/ScriptedFileCommandDialogs.h"
#include "support/ScriptedSaveDialog.h"

namespace {

// Connects the edit, file and view executors to one command table, so a test can run a command by
// its number and look at the document or view afterwards. Members are constructed in the order
// they are declared, so each dialog, desktop and host stands before the executor that is given it,
// and saving stands before family.
class DocumentViewCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    edit.Register(commands);
    family.Register(commands);
    // Takes no argument because this executor was already given the command table in its
    // constructor.
    views.Register();
  }
  IEditClipboard clipboard;
  testsupport::TScriptedEditCommandDialogs editDialogs;
  testsupport::TScriptedSaveDialog saveDialog;  // cancelled
  TFileCommandExecutor saving{dispatcher, saveDialog};
  testsupport::TScriptedFileCommandDialogs fileDialogs;
  testsupport::TScriptedFileCommandDesktop desktop;
  testsupport::TRecordingViewCommandHost viewHost;
  TEditCommandExecutor edit{clipboard, editDialogs};
  TFileFamilyExecutor family{dispatcher, saving, fileDialogs, desktop};
  TViewCommandExecutor views{commands, dispatcher, viewHost};
};

TEST_F(DocumentViewCommandsTest, CentringHorizontallyKeepsTheVerticalPosition) {
  TDoc& doc = Open("long.rtf", commandfamily::RtfOfParagraphs(200));
  doc.PaginateRest();
  TDocView& view = ViewOf(doc);
  view.SetZoom(300);
  // The window is 800 wide. A width above 802 makes the centred position at least 1, so it cannot
  // be confused with the starting position 0.
  ASSERT_GT(view.Extent.Width, 800 + 2);
  view.ScrollTo(0, 900);
  // Read back instead of assuming 900, so the later comparison uses the position the view really
  // took.
  const int32_t top = view.ScrollY;
  ASSERT_GT(top, 0);
  commands.ExecuteCommand(4220);
  // Half of the overhang lies on each side: an extent of 1000 would give 100.
  EXPECT_EQ(view.ScrollX, (view.Extent.Width - 800) / 2);
  EXPECT_EQ(view.ScrollY, top);

  // A view narrower than its window stays at the left edge.
  view.SetZoom(30);
  // At this width the formula above would give zero or less, for example -100 for an extent of
  // 600, so the expected position is 0.
  ASSERT_LE(view.Extent.Width, 800);
  commands.ExecuteCommand(4220);
  EXPECT_EQ(view.ScrollX, 0);
}

TEST_F(DocumentViewCommandsTest, PrintPreviewLeavesHeaderEditingFirstAndTogglesBack) {
  TDoc& doc = Open("header.rtf", "{\\rtf1\\ansi{\\header\\pard Head\\par}\\pard Body text\\par}");
  commands.ExecuteCommand(7200);
  // Confirms the starting point; without it, the check after the preview command could pass with
  // the header never opened.
  ASSERT_TRUE(doc.IsEditingHeaderFooter());
  commands.ExecuteCommand(290);
  EXPECT_FALSE(doc.IsEditingHeaderFooter()) << "the header is left before the preview";
  EXPECT_EQ(doc.PrintPreview, 1);
  commands.ExecuteCommand(290);
  EXPECT_EQ(doc.PrintPreview, 0);
  // Leaving the preview does not go back into the header.
  EXPECT_FALSE(doc.IsEditingHeaderFooter());
}

TEST_F(DocumentViewCommandsTest, EnteringPrintPreviewBringsTheFieldsUpToDateWhenTheOptionSaysSo) {
  // The options are shared beyond this test, so the old value is kept and put back at the end.
  const bool saved = Options().General.UpdFlds;
  for (const bool update : {true, false}) {
    Options().General.UpdFlds = update;
    // The stored result 9 is wrong on purpose: the text fills one page, so an update turns it into
    // 1 and a skipped update leaves 9.
    TDoc& doc = Open(update ? "fields.rtf" : "kept.rtf",
                     "{\\rtf1\\ansi\\pard Pages: {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}\\par}");
    doc.PaginateRest();
    auto text = [&] {
      std::string chars;
      const TPar* par = doc.ParAt(0);
      for (int32_t k = 0; k < par->CharCount(); ++k) chars += static_cast<char>(par->CharCodes().Data()[k]);
      // "Pages: " and one digit make 8 characters; anything after them is cut off.
      return chars.substr(0, 8);
    };
    // Opening and paginating must leave the stored result alone, so that a change seen later comes
    // from the preview command.
    ASSERT_EQ(text(), "Pages: 9");
    commands.ExecuteCommand(290);
    EXPECT_EQ(doc.PrintPreview, 1);
    EXPECT_EQ(text(), update ? "Pages: 1" : "Pages: 9") << update;
    // Leaves the preview again before the next round opens its own document.
    commands.ExecuteCommand(290);
  }
  Options().General.UpdFlds = saved;
}

class PageSettingsCommandTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    family.Register(commands);
  }
  testsupport::TScriptedSaveDialog saveDialog;  // cancelled
  TFileCommandExecutor saving{dispatcher, saveDialog};
  // The page dialog answers with a right margin and "Apply to: this point forward".
  testsupport::TScriptedFileCommandDialogs pageDialog = [] {
    testsupport::TScriptedFileCommandDialogs dialogs;
    // Stands in for the user: it changes the right margin, sets the range through the reference,
    // and returns true to accept the dialog.
    dialogs.PageSettings = [](TDoc&, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>&) {
      page.Right = 2000;
      applyTo = atThisPointForward;
      return true;
    };
    return dialogs;
  }();
  testsupport::TScriptedFileCommandDesktop desktop;
  TFileFamilyExecutor family{dispatcher, saving, pageDialog, desktop};
};

TEST_F(PageSettingsCommandTest, FromThisPointForwardStartsANewSectionAtTheCaret) {
  TDoc& doc = Open("pages.rtf", "{\\rtf1\\ansi\\pard First\\par Second\\par Third\\par}");
  doc.PaginateRest();
  ASSERT_EQ(doc.SectionCount(), 1);
  // Paragraphs count from 0, so this is the start of "Second". The selection is collapsed to the
  // same place.
  doc.Edit.Caret = TDocPos{1, 0, 0, 0};
  doc.Edit.Selection.SetRange(1, 0, 1, 0);
  const int32_t right = doc.SectionAt(0)->Page.Right;
  commands.ExecuteCommand(260);
  ASSERT_EQ(doc.SectionCount(), 2);
  // The paragraph before the caret keeps the old margin; only the section starting at paragraph 1
  // gets 2000.
  EXPECT_EQ(doc.SectionAt(0)->Page.Right, right);
  EXPECT_EQ(doc.SectionAt(1)->Page.Right, 2000);
  EXPECT_EQ(doc.SectionAt(1)->FirstPar, 1);
}

// The orientation turns for the caret's section only (offered when its page is its own), the
// other page parameters stay; one undo step.
TEST_F(PageSettingsCommandTest, TheOrientationTurnsForTheCaretsSectionInOneStep) {
  TDoc& doc = Open("two.rtf", "{\\rtf1\\ansi\\pard First\\par\\sect\\pard Second\\par}");
  doc.PaginateRest();
  ASSERT_EQ(doc.SectionCount(), 2);
  // A copy, not a reference, so it still holds the original values after the command has run.
  const TPageParams first = doc.SectionAt(0)->Page;
  const int32_t second = doc.SectionAt(1)->FirstPar;
  doc.Edit.Caret = TDocPos{second, 0, 0, 0};
  doc.Edit.Selection.SetRange(second, 0, second, 0);
  commands.ExecuteCommand(265);
  // Both sections start with the same orientation, so the first one's old value tells what the
  // turned one must be: 1 becomes 0 and 0 becomes 1.
  EXPECT_EQ(doc.SectionAt(1)->Page.Landscape, first.Landscape ? 0 : 1);
  EXPECT_EQ(doc.SectionAt(1)->Page.Left, first.Left) << "the margins stay";
  EXPECT_EQ(doc.SectionAt(0)->Page.Landscape, first.Landscape);
  // A single Undo has to bring the orientation back, which shows that the command left no second
  // step on top.
  Undo(doc);
  EXPECT_EQ(doc.SectionAt(1)->Page.Landscape, first.Landscape);
}

}  // namespace
