/*
 * Turns the character formatting commands into edits of the selection, or of the caret's place
 * when nothing is selected. Run collects what a command alters in a sparse record, in which an
 * undefined slot means "leave as it is". Commands with an edit or dialog of their own return
 * early; the others fall through to a common tail. There the record goes into the shared copied
 * format while the format brush is on and takes the command, and otherwise to ApplyCharChanges,
 * which strips what would change nothing and runs the edit.
 */
#include "shell/commands/FontCommandExecutor.h"

#include <exception>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "shell/CommandManager.h"
#include "shell/commands/CommandSounds.h"
#include "shell/commands/FormatCommandRuns.h"
#include "shell/toolbars/ToolbarStates.h"

namespace {

constexpr uint8_t kKindChangeLanguage = 39;

int32_t UnderlineKind(int32_t command) {
  switch (command) {
    case 12160: return usSingle;
    case 12161: return usWords;
    case 12162: return usDouble;
    case 12163: return usDotted;
    case 12164: return usDash;
    case 12165: return usDotDash;
    case 12166: return usWave;
    case 12167: return usLongDash;
    // The caller lets through 12160 to 12169, so 12168 and 12169 both end here.
    default: return usDoubleWave;
  }
}

void ChangeCharBy(TDoc& doc, int32_t slot, int32_t step) {
  TChangeCharAttrByArgs args;
  args.Slot = slot;
  args.Step = step;
  ::ExecuteCommand(doc, args);
}

// The selection, or the caret as an empty range (formatting without a selection takes the word
// there).
void CaretOrSelection(const TDoc& doc, TCompoundFragment& fragment) {
  if (doc.Edit.HasSelection()) {
    fragment.Assign(doc.Edit.Selection);
    return;
  }
  const TDocPos caret = doc.Edit.Caret;
  fragment.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
}

}  // namespace

TCopiedCharFormat& CopiedCharFormat() {
  // One record for the whole program, built on first use: copying, pasting and the format brush
  // all work on it. It starts cleared, so no attribute counts as set before something is copied.
  static TCopiedCharFormat copied = [] {
    TCopiedCharFormat format;
    ClearCharFormat(format.Attrs);
    return format;
  }();
  return copied;
}

TFontCommandExecutor::TFontCommandExecutor(IFontCommandDialogs& dialogs) : FDialogs(dialogs) {}

// The whole range arrives here; a number without a case in Run does nothing.
void TFontCommandExecutor::Register(TCommandDispatcher& commands) { commands.RegisterExecutor(12000, 14999, this); }

void TFontCommandExecutor::ExecuteCommand(int32_t command) {
  // Handled before a document is looked up, because the history can be cleared with none open.
  if (command == 12600) {
    FDialogs.ClearLanguageHistory();
    return;
  }
  RunOnCommandDoc([&](TDoc& doc) { Run(doc, command); });
}

void TFontCommandExecutor::Run(TDoc& doc, int32_t command) {
  // The current record is what the selection holds now, also after an edit that kept it (a
  // caret keeps the attributes set for the next typing).
  if (doc.Edit.HasSelection()) UpdateCurrentFormat(doc);
  const bool brushCommand = FormatBrushOn() && IsBrushCommand(command);
  TCopiedCharFormat& copied = CopiedCharFormat();
  // With the brush on, toggles start from what the brush holds, not from the text at the caret.
  const TCharFormat current = FormatBrushOn() ? copied.Attrs : doc.Edit.CurrentCharAttrs;
  TCharFormat changes;
  ClearCharFormat(changes);
  // The tail writes the record back as a whole, so it starts with the brush's contents; otherwise
  // every slot the command leaves alone would be lost.
  if (brushCommand) changes = copied.Attrs;
  uint8_t flags = 0;

  // Switching a slot on switches its partner off, so strike and double strike cannot both be set
  // this way; -1 means no partner. Switching off leaves the partner alone.
  const auto toggle = [&](int slot, int partner) {
    changes[slot] = ToggledSlot(current[slot]);
    if (changes[slot] == 1 && partner >= 0) changes[partner] = 0;
  };
  switch (command) {
    case 12000: {
      TCharFormat edited = current;
      // The language is blanked before the dialog and again after it, so this command cannot
      // change it.
      edited[csLanguage] = kUndefined;
      if (!FDialogs.EditFontFormat(edited, FormatBrushOn())) return;
      edited[csLanguage] = kUndefined;
      changes = edited;
      break;
    }
    case 12001:
    case 12002: FDialogs.EditPatternFont(command - 12001); return;
    case 12020:
      copied.Attrs = current;
      copied.Present = true;
      MessageShell().InvalidateCommandStates();
      return;
    case 12040:
      // Present tells a copied format from the cleared record the program starts with; until
      // something is copied there is nothing to paste.
      if (!copied.Present) return;
      changes = copied.Attrs;
      break;
    case 12060: FDialogs.DropDownToolbarBox(212100); return;
    case 12080: FDialogs.DropDownToolbarBox(212200); return;
    case 12100: CommandManager().Executor().ExecuteCommandWithText(212100, "Symbol"); return;
    case 12120:
      toggle(csBold, -1);
      PlayCommandSound(4200);
      break;
    case 12140:
      toggle(csItalic, -1);
      PlayCommandSound(4220);
      break;
    case 12170: toggle(csStrike, csDoubleStrike); break;
    case 12171: toggle(csDoubleStrike, csStrike); break;
    case 12210: toggle(csSmallCaps, csAllCaps); break;
    case 12215: toggle(csAllCaps, csSmallCaps); break;
    case 12285:
      toggle(csShadow, -1);
      if (changes[csShadow] == 1) changes[csEmboss] = changes[csEngrave] = 0;
      break;
    case 12180:
    case 12200: {
      const int32_t position = command == 12180 ? 1 : 2;
      // The brush needs a third state for "do not touch". Repeating 12180 there goes from
      // undefined to 1, to 0 and back to undefined; without the brush it only alternates between 1
      // and 0.
      if (FormatBrushOn() && current[csVertPos] == 0)
        changes[csVertPos] = kUndefined;
      else
        changes[csVertPos] = current[csVertPos] == position ? 0 : position;
      break;
    }
    case 12220: ChangeCharBy(doc, csSize, -2); return;
    case 12240: ChangeCharBy(doc, csSize, 2); return;
    case 12260: ChangeCharBy(doc, csSize, -2000); return;
    case 12280: ChangeCharBy(doc, csSize, 2000); return;
    case 12300: {
      int32_t percent = 100;
      if (!FDialogs.AskFontScale(percent) || percent == 100 || percent <= 0) return;
      // A percentage is sent as 2000 plus its value, so 150 becomes 2150. As zero and less are
      // refused above, it cannot coincide with the plain 2000 of command 12280.
      ChangeCharBy(doc, csSize, 2000 + percent);
      return;
    }
    case 12310: {
      TShrinkPageCountArgs args;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 12320: {
      TCompoundFragment fragment;
      CaretOrSelection(doc, fragment);
      TResetToStyleArgs args;
      args.Fragment = &fragment;
      args.CharFormatting = 1;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 12340: ChangeCharBy(doc, csSpacing, -2); return;
    case 12360: ChangeCharBy(doc, csSpacing, 2); return;
    case 12380: ChangeCharBy(doc, csRaise, 1); return;
    case 12400: ChangeCharBy(doc, csRaise, -1); return;
    case 12440: {
      // Reads the document's own attributes even with the brush on, and runs its own edit, because
      // ApplyCharChanges drops the language slot.
      int32_t language = doc.Edit.CurrentCharAttrs[csLanguage];
      if (!FDialogs.ChooseLanguage(-1, language)) return;
      changes[csLanguage] = language;
      ClearUnchangedCharAttrs(changes, doc.Edit.CurrentCharAttrs);
      // Choosing the language already in force empties the slot. The kind override is set only
      // after this test, so it is not left pending without an edit.
      if (changes[csLanguage] == kUndefined) return;
      SetKindOverride(doc, kKindChangeLanguage);
      TCompoundFragment fragment;
      CaretOrSelection(doc, fragment);
      TFormatFontArgs args;
      args.Fragment = &fragment;
      args.Attrs = changes;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 12441:
    case 12442: {
      int32_t language = kUndefined;
      FDialogs.ChooseLanguage(command - 12441, language);
      return;
    }
    case 12445: FDialogs.EditDefaultLanguage(doc); return;
    case 12500: {
      const int32_t colour = Options().Internal.HiliteCol;
      // A selection that already has the colour goes back to automatic; at a bare caret the colour
      // is always set.
      changes[csHighlight] = doc.Edit.HasSelection() && current[csHighlight] == colour ? static_cast<int32_t>(kAutoColor) : colour;
      flags = 1;
      break;
    }
    case 12520: {
      const int32_t colour = Options().Internal.FontCol;
      changes[csColor] = doc.Edit.HasSelection() && current[csColor] == colour ? static_cast<int32_t>(kAutoColor) : colour;
      // Unlike the highlight, which always passes 1, the font colour passes it only without a
      // selection.
      flags = doc.Edit.HasSelection() ? 0 : 1;
      break;
    }
    default:
      if (command >= 12160 && command <= 12169) {
        const int32_t kind = UnderlineKind(command);
        // Undefined is tested first and gets the kind. After that the same kind again gives 0,
        // another kind replaces it (double becomes single on 12160), and in the brush 0 returns to
        // undefined.
        if (current[csUnderline] == kUndefined)
          changes[csUnderline] = kind;
        else if (FormatBrushOn() && current[csUnderline] == 0)
          changes[csUnderline] = kUndefined;
        else
          changes[csUnderline] = current[csUnderline] == kind ? 0 : kind;
        PlayCommandSound(4240);
        break;
      }
      return;
  }

  // The common tail: into the brush, or the changes onto the selection.
  if (brushCommand) {
    copied.Attrs = changes;
    copied.Present = true;
    MessageShell().InvalidateCommandStates();
    return;
  }
  ApplyCharChanges(doc, changes, current, flags);
}

void ApplyCharChanges(TDoc& doc, TCharFormat changes, const TCharFormat& current, int32_t flags) {
  // Slots that already hold the wanted value are dropped; if none remain, no edit is run at all.
  ClearUnchangedCharAttrs(changes, current);
  changes[csLanguage] = kUndefined;
  if (!AnySlotSet(changes)) return;
  TCompoundFragment fragment;
  CaretOrSelection(doc, fragment);
  TFormatFontArgs args;
  args.Fragment = &fragment;
  args.Attrs = changes;
  args.Flags = flags;
  ::ExecuteCommand(doc, args);
}
