// Every command of the view, window, tools, navigation, object, help and mail families runs once
// on a document with a table, notes, fields and two sections, every dialog and window of later
// subsystems cancelling: nothing may crash or trip the sanitizers.
#include "shell/commands/HelpCommands.h"
#include "shell/commands/NavigationCommands.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/commands/SendDocuments.h"
#include "shell/commands/ToolCommands.h"
#include "shell/commands/ViewCommands.h"
#include "shell/commands/WindowCommands.h"

#include "core/Options.h"
#include "shell/commands/ClipCommands.h"
#include "shell/CommandFamilyFixture.h"
#include "shell/desktop/ProgramRestart.h"
#include "support/RecordingHelpCommandHost.h"
#include "support/RecordingMailLauncher.h"
#include "support/ScriptedLoadUi.h"
#include "support/RecordingViewCommandHost.h"
#include "support/ScriptedClipLibraryHost.h"
#include "support/ScriptedNavigationHost.h"
#include "support/ScriptedObjectCommandHost.h"
#include "support/ScriptedSendCommandHost.h"
#include "support/ScriptedToolCommandHost.h"
#include "support/RecordingWindowArea.h"

namespace {

// The note mark \chftn stands twice, once in the text and once at the start of the note. The
// bookmark's start and end are paired by the name Mark. The \cellx values are right edges, so 2000
// and 4000 make two cells of equal width.
const char* const kEverything =
    "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}}"
    "\\pard\\s1 Title\\par \\pard\\s0 "
    "Text{\\super\\chftn}{\\footnote \\pard {\\super\\chftn} A note.} with {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"
    " and {\\*\\bkmkstart Mark}mark{\\*\\bkmkend Mark}\\par "
    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row "
    "\\pard After\\par\\sect\\sectd Second section\\par}";

using CommandFamiliesSweep = commandfamily::CommandFamilyTest;

TEST_F(CommandFamiliesSweep, EveryCommandRunsOnceWithEveryDialogCancelling) {
  {
    {
      // Every host is declared before the executor that refers to it. Locals are destroyed in
      // reverse order, so no executor outlives its host.
      testsupport::TRecordingViewCommandHost viewHost;
      TViewCommandExecutor views(commands, dispatcher, viewHost);
      testsupport::TRecordingWindowArea area;
      area.Area = {0, 0, 800, 600};
      area.UnplacedRect = {0, 0, 400, 300};
      TWindowCommandExecutor windowCommands(commands, dispatcher, area);
      testsupport::TScriptedToolCommandHost toolHost;
      TToolCommandExecutor tools(commands, toolHost);
      testsupport::TScriptedNavigationHost navigationHost;
      TNavigationCommandExecutor navigation(commands, navigationHost);
      testsupport::TScriptedObjectCommandHost objectHost;
      // Shares the format brush of the tool executor, which therefore has to be built earlier and
      // destroyed later than this one.
      TObjectCommandExecutor objects(commands, objectHost, tools.FormatBrush());
      testsupport::TRecordingHelpCommandHost helpHost;
      THelpCommandExecutor help(commands, helpHost);
      testsupport::TRecordingMailLauncher mail;
      // With no mail program installed and none that starts, the send commands go down their
      // failing path and nothing leaves the test.
      mail.Installed = mail.Starts = false;
      testsupport::TScriptedLoadUi zipUi;
      TZipArchiveWriter zip(zipUi);
      testsupport::TScriptedSendCommandHost sendHost;  // no Zip file name given
      TSendCommandExecutor send(commands, dispatcher, mail, zip, sendHost);
      testsupport::TScriptedClipLibraryHost clipHost;
      TClipCommandExecutor clips(commands, clipHost);
      // For ranges of different widths the order of these calls doesn't matter, because the
      // dispatcher picks the narrowest range that holds a number.
      clips.Register();
      views.Register();
      windowCommands.Register();
      tools.Register();
      navigation.Register();
      objects.Register();
      help.Register();
      send.Register();
      // Lets the environment reach the window commands; the pointer is to a local and is taken
      // back at the end of the scope.
      environment.WindowCommands = &windowCommands;
      TDoc& doc = Open("all.rtf", kEverything);
      Open("other.rtf", commandfamily::RtfOfParagraphs(3));
      // Opening other.rtf made that document the active one, but the sweep has to start on the one
      // with the table, notes and fields.
      dispatcher.ActivateDoc(doc);
      // Both ends of each pair are run. Whole ranges are sent, whether or not each number in them
      // names a command.
      const std::pair<int32_t, int32_t> ranges[] = {{202, 202},     {225, 225},       {300, 325},     {600, 899},
                                                    {1200, 1200},   {4225, 4241},     {4531, 4535},   {5065, 5070},   {5100, 5105},   {5200, 5215},
                                                    {6000, 8999},   {15000, 17999},   {90000, 92999}, {100000, 102999}};
      int ran = 0;
      for (const auto& [first, last] : ranges)
        for (int32_t command = first; command <= last; ++command) {
          // Each may ask; every message closes without an answer.
          commands.ExecuteCommand(command);
          ++ran;
          // If a command closed the last document, the rest would run with nothing open and prove
          // little, so the sweep stops and names that command.
          ASSERT_GT(dispatcher.DocCount(), 0) << command;
        }
      // A complete sweep runs 12379 numbers: 12000 from the four ranges of 3000 and 379 from the
      // short ones. The bound is only a floor against ranges being lost: without one large range
      // 9379 would still pass, without two it fails.
      EXPECT_GT(ran, 9000);
      // With every dialog cancelled, no command may have left a restart waiting.
      EXPECT_FALSE(ProgramRestartQueued());
      // The environment is a member of the fixture and outlives windowCommands, so it must let go
      // before the executor is destroyed.
      environment.WindowCommands = nullptr;
    }
  }
}

}  // namespace
