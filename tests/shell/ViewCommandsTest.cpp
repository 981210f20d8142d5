// The view family through the command dispatcher: switches of the window furniture, the zoom
// commands, the view modes, header/footer editing and hidden white space.
#include "shell/commands/ViewCommands.h"

#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/layout/Boxes.h"
#include "document/view/DocView.h"
#include "editing/Selection.h"
#include "shell/CommandFamilyFixture.h"
#include "support/RecordingViewCommandHost.h"

namespace {

// Each test sends command numbers to the inherited command manager and reads the result from the
// options, the document or its view. The host member stands in for the window furniture and
// records what it is told, so a test can check a notification that leaves no trace in the options.
class ViewCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    views.Register();
  }
  testsupport::TRecordingViewCommandHost host;
  // Takes references to the inherited manager and dispatcher and to the host above, so the host
  // has to be declared first: members are built in the order of declaration.
  TViewCommandExecutor views{commands, dispatcher, host};
};

TEST_F(ViewCommandsTest, ScrollBarCommandsFlipOnlyTheirOwnBar) {
  Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  struct Case {
    int32_t Before, Command, After;
  };
  // The setting is a pair of bits: 6080 flips bit 0 and 6081 flips bit 1. From 2, command 6080
  // gives 3, and from 3 it gives 2, so the other bar's bit survives. Both commands are tried from
  // all four values.
  const Case cases[] = {{0, 6080, 1}, {1, 6080, 0}, {2, 6080, 3}, {3, 6080, 2},
                        {0, 6081, 2}, {2, 6081, 0}, {1, 6081, 3}, {3, 6081, 1}};
  for (const Case& c : cases) {
    Options().MainView.ScrollBars = c.Before;
    commands.ExecuteCommand(c.Command);
    EXPECT_EQ(Options().MainView.ScrollBars, c.After) << c.Command << " from " << c.Before;
    // Compares with a freshly built options object, so the check holds only while the preview's
    // setting still has its default.
    EXPECT_EQ(Options().PreviewView.ScrollBars, TOptions().PreviewView.ScrollBars);  // the other view kind
  }
}

TEST_F(ViewCommandsTest, SwitchesToggleTheirSettingAndTellTheFurniture) {
  Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  struct Case {
    int32_t Command;
    bool* Setting;
    int* Told;
  };
  TOptions& options = Options();
  // The pointers lead into the live options and the host's counters, so reading through them after
  // a command shows its effect. A null Told means that no notification is checked for that
  // command.
  const Case cases[] = {{6000, &options.View.SpecSymbols, nullptr},
                        {6020, &options.View.MarginBorders, nullptr},
                        {6060, &options.MainView.Ruler, nullptr},
                        {6065, &options.MainView.VerRuler, nullptr},
                        {6130, &options.View.FlatDocBar, &host.DocBarChanges},
                        {6131, &options.View.DocBarFileExts, &host.DocBarChanges},
                        {6140, &options.MainView.StatusBar, &host.StatusBarChanges},
                        {6500, &options.View.ControlBoard, &host.SidePanelChanges}};
  for (const Case& c : cases) {
    const bool before = *c.Setting;
    // Taken anew for each case because 6130 and 6131 share one counter, which the earlier case has
    // already raised.
    const int told = c.Told ? *c.Told : 0;
    commands.ExecuteCommand(c.Command);
    EXPECT_EQ(*c.Setting, !before) << c.Command;
    if (c.Told) {
      EXPECT_EQ(*c.Told, told + 1) << c.Command;
    }
    // The second run shows that the command toggles rather than sets, and it leaves the setting as
    // the next case expects it.
    commands.ExecuteCommand(c.Command);
    EXPECT_EQ(*c.Setting, before) << c.Command;
  }
  // These four set a value instead of flipping one: the alignment is the command less 6120, so
  // 6121 gives 1 and 6124 gives 4.
  for (int32_t command = 6121; command <= 6124; ++command) {
    commands.ExecuteCommand(command);
    EXPECT_EQ(options.View.DocBarAlign, command - 6120);
  }
}

TEST_F(ViewCommandsTest, ZoomCommandsSetTheModeOrThePercent) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  TDocView& view = ViewOf(doc);
  commands.ExecuteCommand(6172);  // whole page
  EXPECT_EQ(view.ZoomMode, 3);
  // Both fields have to change: the mode left by the whole page command must go back to 0 for the
  // percentage to count.
  commands.ExecuteCommand(6174);  // 100 %
  EXPECT_EQ(view.ZoomMode, 0);
  EXPECT_EQ(view.ZoomPercent, 100);
  // One step is ten points: 100 goes up to 110, then two steps down give 90.
  commands.ExecuteCommand(6196);
  EXPECT_EQ(view.ZoomPercent, 110);
  commands.ExecuteCommand(6195);
  commands.ExecuteCommand(6195);
  EXPECT_EQ(view.ZoomPercent, 90);
  // The smallest zoom stays where it is.
  commands.ExecuteCommandWithData(206100, TCommandData(TZoomRecord{5, 0}));
  // The record asked for 5 percent, but the view stops at 10, and the step down that follows
  // cannot go below it either.
  EXPECT_EQ(view.ZoomPercent, 10);
  commands.ExecuteCommand(6195);
  EXPECT_EQ(view.ZoomPercent, 10);
  // Mode and percentage are packed into one number: 131072 is 2 x 65536, so the upper half gives
  // mode 2 and the lower 16 bits give 0 percent.
  EXPECT_EQ(ZoomRecordOf(131072).Mode, 2);
  EXPECT_EQ(ZoomRecordOf(131072).Percent, 0);
}

TEST_F(ViewCommandsTest, ViewModeCommandsSwitchTheLayout) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  // The modes do not follow the order of the commands: 8101 gives 0 and 8100 gives 1. Command 8102
  // comes twice, so mode 2 is reached from both of the others.
  const std::pair<int32_t, int32_t> cases[] = {{8100, 1}, {8102, 2}, {8101, 0}, {8102, 2}};
  for (const auto& [command, mode] : cases) {
    commands.ExecuteCommand(command);
    EXPECT_EQ(doc.ViewMode(), mode) << command;
  }
}

TEST_F(ViewCommandsTest, HeaderAndFooterShowsHiddenWhiteSpaceFirst) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  doc.PaginateRest();
  Options().View.HideWhiteSpace = true;
  commands.ExecuteCommand(7200);
  EXPECT_FALSE(Options().View.HideWhiteSpace);
  EXPECT_TRUE(doc.IsEditingHeaderFooter());
  // Leaving the header does not hide the white space again; the setting stays as the first run
  // left it.
  commands.ExecuteCommand(7200);
  EXPECT_FALSE(doc.IsEditingHeaderFooter());
  EXPECT_FALSE(Options().View.HideWhiteSpace);
}

TEST_F(ViewCommandsTest, HeaderFooterNavigationSwitchesKindAndMovesBetweenSections) {
  TDoc& doc = Open("sections.rtf",
                   "{\\rtf1\\ansi\\sectd{\\header\\pard Head one\\par}{\\footer\\pard Foot one\\par}"
                   "\\pard Body one\\par\\sect\\sectd{\\header\\pard Head two\\par}{\\footer\\pard Foot two\\par}"
                   "\\pard Body two\\par}");
  doc.PaginateRest();
  ASSERT_EQ(doc.PageCount(), 2);
  // The containers of each page (the pages themselves may be laid out anew as editing starts).
  TField* const firstHeader = doc.PageAt(0)->HeaderContainer;
  TField* const firstFooter = doc.PageAt(0)->FooterContainer;
  TField* const secondHeader = doc.PageAt(1)->HeaderContainer;
  TField* const secondFooter = doc.PageAt(1)->FooterContainer;
  ASSERT_TRUE(firstHeader && firstFooter && secondHeader);
  ASSERT_NE(firstHeader, secondHeader);
  // The caret stands in the first paragraph, so editing starts with the header of the first page.
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  commands.ExecuteCommand(7200);
  ASSERT_EQ(doc.EditedHeaderFooter, firstHeader);

  commands.ExecuteCommand(7350);
  EXPECT_EQ(doc.EditedHeaderFooter, firstFooter);
  // 7401 goes on to the next page and 7400 goes back, both keeping the kind being edited, while
  // 7350 changes between header and footer on the same page.
  commands.ExecuteCommand(7401);
  EXPECT_EQ(doc.EditedHeaderFooter, secondFooter) << "footers stay footers";
  EXPECT_EQ(doc.EditedHeaderFooterPage, 1);
  commands.ExecuteCommand(7350);
  EXPECT_EQ(doc.EditedHeaderFooter, secondHeader);
  commands.ExecuteCommand(7401);
  EXPECT_EQ(doc.EditedHeaderFooter, secondHeader) << "no page after: nothing happens";
  commands.ExecuteCommand(7400);
  EXPECT_EQ(doc.EditedHeaderFooter, firstHeader);
  EXPECT_EQ(doc.EditedHeaderFooterPage, 0);

  // The main text can be left out of the pages while the header is edited.
  EXPECT_FALSE(doc.Flag(dfHeaderFooterBoxesOnly));
  commands.ExecuteCommand(7300);
  EXPECT_TRUE(doc.Flag(dfHeaderFooterBoxesOnly));
  commands.ExecuteCommand(7300);
  EXPECT_FALSE(doc.Flag(dfHeaderFooterBoxesOnly));
}

TEST_F(ViewCommandsTest, DocumentMapCommandsGoToTheMapPage) {
  Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  // Calls the executor directly with every number in the range. Only the ten listed below may
  // reach the host, in rising order; the gaps, such as 6552 to 6569, must pass without a call.
  for (int32_t command = 6550; command <= 6590; ++command) views.ExecuteCommand(command);
  EXPECT_EQ(host.MapCommands, (std::vector<int32_t>{6550, 6551, 6570, 6571, 6575, 6580, 6581, 6582, 6583, 6585}));
}

TEST_F(ViewCommandsTest, HidingWhiteSpaceKeepsTheLastVisiblePageInPlace) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(400));
  doc.PaginateRest();
  ASSERT_GT(doc.PageCount(), 6);
  TDocView& view = ViewOf(doc);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  view.GetPageRect(3, left, top, right, bottom);
  // Scrolls to 50 below the top of the page with index 3, so there are pages above whose height
  // changes with the white space.
  view.ScrollToY(top + 50);
  const int32_t page = view.LastVisiblePage();
  view.GetPageRect(page, left, top, right, bottom);
  // The distance from the top of the window to the top of the page. This is what must stay the
  // same, while the page's own position and the scroll position both change.
  const int32_t offset = top - view.ScrollY;
  std::vector<int32_t> tops{top};
  // The command toggles, so the loop relies on white space being shown at the start: the first
  // pass hides it, the second shows it again.
  for (const bool hidden : {true, false}) {
    commands.ExecuteCommand(8110);
    EXPECT_EQ(Options().View.HideWhiteSpace, hidden);
    view.GetPageRect(page, left, top, right, bottom);
    EXPECT_EQ(top - view.ScrollY, offset) << hidden;
    tops.push_back(top);
  }
  // The page itself moved up while the white space was hidden.
  EXPECT_LT(tops[1], tops[0]);
  // Showing the white space again brings the page back to exactly its first position, so no
  // rounding error may build up.
  EXPECT_EQ(tops[2], tops[0]);
}


TEST_F(ViewCommandsTest, ShowMoreSelectionsBringsAHiddenRangeIntoView) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(300));
  doc.PaginateRest();
  TDocView& view = ViewOf(doc);
  SetSelection(doc, 0, 0, 0, 4, 0);
  EXPECT_FALSE(commands.IsCommandEnabled(8050)) << "all of the selection is in view";
  // Sets the first range aside as the base to which the next call adds its own; the count of 2 at
  // the end depends on it.
  KeepSelectionBase(doc);
  // The end offset comes before the end paragraph in the arguments: this selects offsets 0 to 4 of
  // paragraph 250, the same range as the one written out below.
  SetSelection(doc, 250, 0, ssAddToBase, 4, 250);
  const TDocRange far{{250, 0, 0, 0}, {250, 4, 0, 0}};
  ASSERT_FALSE(view.IsRangeVisible(far));
  EXPECT_TRUE(commands.IsCommandEnabled(8050));
  commands.ExecuteCommand(8050);
  EXPECT_TRUE(view.IsRangeVisible(far));
  // The command only scrolls; both ranges are still selected afterwards.
  EXPECT_EQ(doc.Edit.Selection.Count(), 2);
}

}  // namespace
