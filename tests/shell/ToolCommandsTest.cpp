// The tools half of the file family: mouse tools, spell-as-you-type, factory settings.
#include "shell/commands/ToolCommands.h"

#include "core/Options.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/CommandFamilyFixture.h"
#include "shell/desktop/ProgramRestart.h"
#include "support/RecordingCommandFamily.h"
#include "support/ScriptedToolCommandHost.h"

namespace {

// Runs the tool commands through the real command table with a scripted host. The others family is
// registered for 12500 to 12520 and for 15550, so commands that the tools pass on are recorded
// there and not carried out.
class ToolCommandsTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    // The base class goes first here and last in TearDown, so that the command table and the
    // dispatcher are there while this fixture uses them.
    CommandFamilyTest::SetUp();
    tools.Register();
    commands.RegisterExecutor(12500, 12520, &others);
    commands.RegisterExecutor(15550, 15550, &others);
    Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  }
  void TearDown() override {
    // The brush's formats are process-wide.
    tools.FormatBrush().Clear();
    // A queued restart is kept outside the fixture, so it would otherwise carry over into the next
    // test.
    DropProgramRestart();
    CommandFamilyTest::TearDown();
  }
  void Select() {
    TDoc& doc = *dispatcher.ActiveDoc();
    doc.Edit.Selection.SetRange(0, 0, 0, 4);
  }
  testsupport::TScriptedToolCommandHost host;
  testsupport::TRecordingCommandFamily others;
  TToolCommandExecutor tools{commands, host};
};

TEST_F(ToolCommandsTest, AToolCommandSwitchesItsToolOnAndOff) {
  struct Case {
    int32_t Command, ToolAfter;
  };
  // In order: each starts from the tool the previous one left; 700 is the text tool.
  const Case cases[] = {{701, mtEasyHand},   {701, mtText},        {703, mtMagnifier},
                        {706, mtPickFormat}, {706, mtText},        {706, mtPickFormat},
                        {700, mtText},       {700, mtText},        {702, mtFormatBrush},
                        {702, mtText},       {704, mtHighlighter}, {705, mtFontColorBrush}};
  for (const Case& c : cases) {
    // The count must rise by one for every command, including the second 700, which leaves the
    // tool as it was.
    const int refreshes = host.CursorRefreshes;
    commands.ExecuteCommand(c.Command);
    EXPECT_EQ(tools.MouseTool(), c.ToolAfter) << c.Command;
    EXPECT_EQ(host.CursorRefreshes, refreshes + 1) << "the pointer follows the tool: " << c.Command;
    EXPECT_EQ(Options().MainView.Mode, c.ToolAfter) << "remembered for the view";
  }
  // The switch between Magnifying Glass and Easy Hand works in print preview, remembered there.
  EXPECT_FALSE(commands.IsCommandEnabled(750));
  // Command 750 depends on this flag of the active document. The first use picks the magnifier and
  // each further one changes to the other tool, stored in PreviewView and not in MainView.
  dispatcher.ActiveDoc()->PrintPreview = 1;
  const int32_t expected[] = {mtMagnifier, mtEasyHand, mtMagnifier};
  for (const int32_t tool : expected) {
    commands.ExecuteCommand(750);
    EXPECT_EQ(tools.MouseTool(), tool);
    EXPECT_EQ(Options().PreviewView.Mode, tool);
  }
  dispatcher.ActiveDoc()->PrintPreview = 0;
}

TEST_F(ToolCommandsTest, TheColourToolsApplyToASelectionAndTheBrushLosesItsColours) {
  // With text selected, 704 and 705 are passed on at once as 12500 and 12520, and the mouse keeps
  // the text tool.
  Select();
  commands.ExecuteCommand(704);
  EXPECT_EQ(tools.MouseTool(), mtText);
  commands.ExecuteCommand(705);
  EXPECT_EQ(tools.MouseTool(), mtText);
  EXPECT_EQ(others.Ran, (std::vector<int32_t>{12500, 12520}));
  // An empty brush waits for a click; a loaded one applies to the selection at once.
  dispatcher.ActiveDoc()->Edit.Selection.SetRange(0, 0, 0, 0);
  tools.FormatBrush().Clear();
  commands.ExecuteCommand(702);
  EXPECT_EQ(tools.MouseTool(), mtFormatBrush);
  EXPECT_FALSE(tools.FormatBrush().Loaded());
  // The brush's format is the copied character format.
  CopiedCharFormat().Present = true;
  // The brush has no character format of its own: setting the copied format is enough to make
  // Loaded() true. Entry 16 is the one that command 704 resets to kUndefined while the brush is
  // active.
  CopiedCharFormat().Attrs[16] = 0xFFFF00;
  EXPECT_TRUE(tools.FormatBrush().Loaded());
  commands.ExecuteCommand(704);
  EXPECT_EQ(tools.MouseTool(), mtFormatBrush) << "the highlighter does not take over from the brush";
  EXPECT_EQ(tools.FormatBrush().Char()[16], kUndefined);
  // The brush is still active, so this use switches it off. The next 702 then counts as switching
  // it on, now with a selection and a loaded format, and runs 15550 instead of waiting for a
  // click.
  commands.ExecuteCommand(702);
  Select();
  others.Ran.clear();
  commands.ExecuteCommand(702);
  EXPECT_EQ(others.Ran, (std::vector<int32_t>{15550}));
}

TEST_F(ToolCommandsTest, SwitchingSpellAsYouTypeOffAsksWhileZidadUvudIsOn) {
  TOptions& options = Options();
  // The bit is added to the flags so that the others in the same word keep their values.
  options.SpellFlags2 |= kSpellAsYouType;
  options.Edit.ZidadUvud = true;
  presenter.Click(mbkNo);
  commands.ExecuteCommand(825);
  EXPECT_TRUE(options.SpellFlags2 & kSpellAsYouType) << "No changes nothing";
  EXPECT_TRUE(options.Edit.ZidadUvud);
  EXPECT_EQ(host.Relayouts, 0);
  EXPECT_EQ(host.SpellingInvalidations, 0) << "the results stand while nothing switched";
  ASSERT_EQ(presenter.Shown.size(), 1u);
  presenter.Click(mbkYes);
  commands.ExecuteCommand(825);
  EXPECT_FALSE(options.SpellFlags2 & kSpellAsYouType);
  EXPECT_FALSE(options.Edit.ZidadUvud);
  // Remembers that the option went off together with the spelling switch; this is what makes the
  // next switch on offer it back, and accepting clears the mark.
  EXPECT_TRUE(options.Edit.ZidadUvud_AutoDisabled);
  // Switching it on again offers Zidad Uvud back.
  presenter.Click(mbkYes);
  commands.ExecuteCommand(825);
  EXPECT_TRUE(options.SpellFlags2 & kSpellAsYouType);
  EXPECT_TRUE(options.Edit.ZidadUvud);
  EXPECT_FALSE(options.Edit.ZidadUvud_AutoDisabled);
  EXPECT_EQ(presenter.Shown.size(), 3u);
  // Three commands ran, but the first was answered No, so only two of them switched anything.
  EXPECT_EQ(host.SpellingInvalidations, 2) << "each switch makes the spelling results stale";
}

TEST_F(ToolCommandsTest, FactorySettingsRestartFromAnArgumentList) {
  EXPECT_EQ(FactoryRestartArgs(false, ""), (std::vector<std::string>{"-dls"}));
  // The blank and the quotes in the name must come through unchanged as one element of the list;
  // nothing is quoted or escaped for a shell.
  const std::string file = "/home/a b/\"odd\" name.ini";
  EXPECT_EQ(FactoryRestartArgs(true, file), (std::vector<std::string>{"-dls", "-ssi", "-sfn", file}));
  // Cancelled, or a refused close: no restart stays queued.
  commands.ExecuteCommand(647);
  EXPECT_FALSE(ProgramRestartQueued());
  // The user now agrees, but the host still refuses to close. Both conditions have to hold before
  // a restart stays queued.
  host.Confirm = true;
  commands.ExecuteCommand(647);
  EXPECT_FALSE(ProgramRestartQueued());
  host.Closes = true;
  commands.ExecuteCommand(647);
  EXPECT_EQ(QueuedRestartArgs(), (std::vector<std::string>{"-dls"}));
}

TEST_F(ToolCommandsTest, UnderlineMisspellingsFlipsItsBit) {
  const int32_t before = Options().SpellFlags2;
  commands.ExecuteCommand(828);
  // The exclusive or compares the whole word, so a change to a neighbouring flag would fail as
  // well.
  EXPECT_EQ(Options().SpellFlags2, before ^ kUnderlineMisspellings);
  EXPECT_EQ(host.Relayouts, 1);
}

}  // namespace
