/*
 * Switches the mouse tool, flips spelling and hyphenation settings, restarts the program with
 * factory settings, and passes the remaining numbers of its ranges to the host. ExecuteCommand
 * sends tool commands to SetMouseTool, which does its own refreshing; the others go through the
 * switch and end by invalidating the command states. FTool holds the current tool, while FBrush
 * mostly gives access to process-wide copied formats, so loading or clearing it is felt by their
 * other users.
 */
#include "shell/commands/ToolCommands.h"

#include "core/CommandLine.h"
#include "core/Messages.h"
#include "core/FormatSlots.h"
#include "core/OptionalMessageTable.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Envelopes.h"
#include "editing/ManualHyphenation.h"
#include "editing/Statistics.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/ViewCommands.h"
#include "shell/desktop/ProgramRestart.h"

namespace {

constexpr int32_t kSlotHighlight = 16, kSlotColor = 15;
constexpr uint8_t kOptMsgDisableAsYouType = 40, kOptMsgEnableZidadUvud = 41;

const char* const kMsgPortable = "The \"File associations\" operation is not possible when Quillora is used on a removable drive.";

}  // namespace

std::vector<std::string> FactoryRestartArgs(bool saveSettingsToFile, const std::string& settingsFile) {
  std::vector<std::string> args{std::string("-") + SwitchShortNames[swDontLoadSettings]};
  if (saveSettingsToFile) {
    args.push_back(std::string("-") + SwitchShortNames[swSaveSettingsToIni]);
    args.push_back(std::string("-") + SwitchShortNames[swSettingsFileName]);
    args.push_back(settingsFile);
  }
  return args;
}

TToolCommandExecutor::TToolCommandExecutor(TCommandDispatcher& commands, IToolCommandHost& host)
    : FCommands(commands), FHost(host) {}

TToolCommandExecutor::~TToolCommandExecutor() { FCommands.UnregisterExecutor(this); }

void TToolCommandExecutor::Register() {
  // The whole range is claimed, so a number without a case of its own ends in the default branch
  // and reaches the host.
  FCommands.RegisterExecutor(600, 899, this);
  FCommands.RegisterExecutor(1200, 1200, this);
}

void TToolCommandExecutor::ExecuteCommand(int32_t command) {
  // May be null, so the cases that need a document test it first.
  TDoc* doc = CommandManager().CommandDoc();
  ICommandEnvironment& environment = FCommands.Environment();
  if ((command >= 700 && command <= 706) || command == 750) {
    SetMouseTool(command, doc);
    return;
  }
  switch (command) {
    case 600:
      if (doc) ShowStatistics(*doc);
      break;
    case 647: FactorySettings(); break;
    case 650:
      if (FHost.PortableMode())
        ShowInfoMsg(kMsgPortable);
      else
        FHost.ShowDialog(command);
      break;
    case 825: ToggleSpellAsYouType(); break;
    case 828:
      Options().SpellFlags2 ^= kUnderlineMisspellings;
      FHost.UpdateDocWindows();
      break;
    case 875:
      if (doc) {
        // The action takes all three values together; the zone and the consecutive limit are
        // passed back as they are so that only automatic hyphenation flips.
        TChangeHyphOptionsArgs args;
        args.Values[0] = doc->AutoHyphenation ? 0 : 1;
        args.Values[1] = doc->HyphenationZone;
        args.Values[2] = doc->ConsecutiveHyphens;
        ::ExecuteCommand(*doc, args);
      }
      break;
    case 870:
      if (doc) EditHyphenation(*doc);
      break;
    case 1200:
      // The callback lets the dialog obtain a document later: it runs command 100 and returns
      // whichever document is active afterwards, or null.
      ShowEnvelopeDialog(doc, [this] {
        FCommands.ExecuteCommand(100);
        return DocDispatcherInstance() ? DocDispatcherInstance()->ActiveDoc() : nullptr;
      });
      break;
    default:
      if ((command >= 800 && command <= 822) || command == 840 || command == 845 || command == 850 || command == 864 ||
          command == 880)
        FHost.RunSpellingCommand(command);
      else
        FHost.ShowDialog(command);
      break;
  }
  environment.InvalidateCommandStates();
}

void TToolCommandExecutor::SetMouseTool(int32_t command, TDoc* doc) {
  // Tool commands are 700 plus the tool value, so 703 means the magnifier. 750 alternates instead:
  // from the magnifier it goes to Easy Hand, from any other tool to the magnifier.
  const int32_t wanted = command == 750 ? (FTool == mtMagnifier ? mtEasyHand : mtMagnifier) : command - 700;
  const int32_t before = FTool;
  // With the Format Brush on, the highlighter and the font colour take their colour out of it.
  if (FTool == mtFormatBrush && (wanted == mtHighlighter || wanted == mtFontColorBrush)) {
    // A reference into the copied character format, so clearing it changes the brush itself. The
    // brush stays the tool either way.
    int32_t& slot = FBrush.Char()[wanted == mtHighlighter ? kSlotHighlight : kSlotColor];
    if (slot == kUndefined) return;
    slot = kUndefined;
    FCommands.Environment().UpdateCommandStates();
    FHost.RepaintToolbars();
    return;
  }
  // Choosing the tool that is already on switches back to text.
  FTool = FTool == wanted ? mtText : wanted;
  const bool selection = doc && doc->Edit.HasSelection();
  if (FTool == mtFormatBrush) {
    if (!FBrush.Loaded()) {
      FBrush.Clear();
    } else if (selection) {
      // A loaded brush applies to the selection at once.
      CommandManager().Flags |= cmfBrushApplying;
      // The flag is up only during this nested command, which can tell from it that the brush is
      // being applied.
      FCommands.ExecuteCommand(15550);
      CommandManager().Flags &= ~cmfBrushApplying;
      return;
    }
  }
  if ((FTool == mtHighlighter || FTool == mtFontColorBrush) && selection) {
    // The selection takes the toolbar's colour and no tool stays on.
    const int32_t apply = FTool == mtHighlighter ? 12500 : 12520;
    // Text is set before the nested command, so that it does not run with the colour tool on, and
    // again afterwards in case the command changed the tool.
    FTool = mtText;
    FCommands.ExecuteCommand(apply);
    FTool = mtText;
    FHost.RepaintToolbars();
    return;
  }
  FHost.RefreshMouseCursor();
  ViewFlagsOf(doc).Mode = FTool;
  FCommands.Environment().UpdateCommandStates();
  // The toolbars need repainting when the brush is picked up or put down, which is why the earlier
  // tool was kept in before.
  if (before == mtFormatBrush || FTool == mtFormatBrush) FHost.RepaintToolbars();
}

void TToolCommandExecutor::ToggleSpellAsYouType() {
  TOptions& options = Options();
  const bool on = options.SpellFlags2 & kSpellAsYouType;
  if (on && options.Edit.ZidadUvud) {
    // Any answer but Yes leaves both settings as they were.
    if (AskOptionalYesNo(OptionalMessageText(kOptMsgDisableAsYouType), kOptMsgDisableAsYouType) != mrYes) return;
    options.Edit.ZidadUvud = false;
    // Remembers that ZidadUvud was switched off here, so that only then is it offered again when
    // spell-as-you-type comes back on.
    options.Edit.ZidadUvud_AutoDisabled = true;
  }
  options.SpellFlags2 ^= kSpellAsYouType;
  FHost.InvalidateSpellingResults();
  FHost.UpdateDocWindows();
  // on is the state before the flip, so this asks only when checking was just switched on. After a
  // No the mark stays, and the question returns next time.
  if (!on && options.Edit.ZidadUvud_AutoDisabled &&
      AskOptionalYesNo(OptionalMessageText(kOptMsgEnableZidadUvud), kOptMsgEnableZidadUvud) == mrYes) {
    options.Edit.ZidadUvud = true;
    options.Edit.ZidadUvud_AutoDisabled = false;
  }
}

void TToolCommandExecutor::FactorySettings() {
  if (!FHost.ConfirmFactorySettings()) return;
  // Queued before closing, so the restart is already waiting when the program ends; a refused
  // close has to drop it, or a later exit would restart with factory settings.
  QueueProgramRestart(FactoryRestartArgs(HasSwitch(swSaveSettingsToIni),
                                         GetSwitchValue(swSettingsFileName, "Quillora.ini")));
  if (!FHost.CloseMainWindow()) DropProgramRestart();
}

TCharFormat& TFormatBrush::Char() const { return CopiedCharFormat().Attrs; }

int32_t* TFormatBrush::ParSlots() const { return CopiedParaFormat.Slots; }

// Returns a copy, so changes to it do not reach the brush; ParSlots gives the live slots.
TParFormat TFormatBrush::Par() const {
  TParFormat format{};
  std::copy(std::begin(CopiedParaFormat.Slots), std::end(CopiedParaFormat.Slots), format.Slots);
  return format;
}

// A style name alone does not count, so picking up the brush with nothing but a name clears that
// name.
bool TFormatBrush::Loaded() const { return CopiedCharFormat().Present || CopiedParaFormat.Present; }

void TFormatBrush::CheckStyleName() {
  if (StyleName.empty()) return;
  if (!IsCharFormatEmpty(CopiedCharFormat().Attrs.Slots) || !IsParaFormatEmpty(CopiedParaFormat.Slots)) StyleName.clear();
}

void TFormatBrush::Clear() {
  ClearCharFormat(CopiedCharFormat().Attrs);
  CopiedCharFormat().Present = false;
  // Slots are filled with kUndefined, not zero, because zero can be a real value, as with outline
  // level 0.
  std::fill(std::begin(CopiedParaFormat.Slots), std::end(CopiedParaFormat.Slots), kUndefined);
  CopiedParaFormat.Present = false;
  CopiedParaFormat.Name.clear();
  StyleName.clear();
}
