/*
 * Carries out commands 9000 to 11999, which change paragraph formats, lists and styles. Run brings
 * the current format up to date and then either hands the command to a specialised method or edit
 * action and returns, or collects changed slots for its common tail. The tail writes them into the
 * Format Brush's copied format or applies them to the selection. List methods start from the first
 * listed paragraph, the caret's paragraph or the list highlighted in the panel. Where a dialog
 * needs a live list definition to show the indents in use, the definition is saved before and
 * restored before anything is applied.
 */
#include "shell/commands/ParagraphCommandExecutor.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "core/FormatSlots.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Memory.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/AttributeQueries.h"
#include "editing/FormatOperations.h"
#include "editing/ListCommands.h"
#include "editing/Selection.h"
#include "shell/CommandManager.h"
#include "shell/commands/CommandSounds.h"
#include "shell/commands/FormatCommandRuns.h"
#include "shell/toolbars/ToolbarStates.h"

namespace {

// A bit in CommandManager().Flags that BulletCommand sets around ListDialog for a single
// paragraph. ShowIndentsInUse then reads the whole list instead of the selection.
constexpr uint32_t kSingleListFlag = 0x8000;

// The paragraphs of the selection (the caret's without one), in order.
std::vector<int32_t> SelectedPars(TDoc& doc) {
  std::vector<int32_t> pars;
  if (!doc.Edit.HasSelection()) {
    pars.push_back(doc.Edit.Caret.Par);
    return pars;
  }
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t k = 0; k < selection.Count(); ++k) {
    const TDocRange& range = *selection.GetRange(k);
    // Ranges may meet in the same paragraph. Only numbers above the last one are added, so 3 to 5
    // followed by 5 to 7 gives 3 to 7 without a second 5, in rising order.
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p)
      if (pars.empty() || pars.back() < p) pars.push_back(p);
  }
  return pars;
}

// The first selected paragraph that belongs to a list; -1 when none does.
int32_t FirstListPar(TDoc& doc) {
  for (const int32_t p : SelectedPars(doc)) {
    const TPar* par = doc.ParAt(p);
    // Undefined, 0 and a handle without a list all count as no list. Callers rely on this and use
    // the list of the returned paragraph without testing it for null.
    if (par && IsDefined(par->Format[psList]) && par->Format[psList] != 0 && doc.ListOfHandle(par->Format[psList]))
      return p;
  }
  return -1;
}

// Mode chooses what is changed and Step by how much, with its sign as the direction: 9100 and 9120
// share mode 0 and differ in 360 and -360. The action works relative to each paragraph, so no
// common value is needed first.
void ChangeParBy(TDoc& doc, int32_t mode, int32_t step) {
  TCompoundFragment fragment;
  SelectionFragment(doc, fragment);
  TChangeParagraphByArgs args;
  args.Fragment = &fragment;
  args.Mode = mode;
  args.Step = step;
  ::ExecuteCommand(doc, args);
}

void RemoveLists(TDoc& doc) {
  TRemoveListFormatArgs args;
  ::ExecuteCommand(doc, args);
}


}  // namespace

// FCommands stays null until Register is called, which is why the list and style page commands
// test it before asking for the highlighted item.
TParagraphCommandExecutor::TParagraphCommandExecutor(IParagraphCommandDialogs& dialogs) : FDialogs(dialogs) {}

void TParagraphCommandExecutor::Register(TCommandDispatcher& commands) {
  FCommands = &commands;
  commands.RegisterExecutor(9000, 11999, this);
}

void TParagraphCommandExecutor::ExecuteCommand(int32_t command) {
  RunOnCommandDoc([&](TDoc& doc) { Run(doc, command); });
}

// A case that breaks has put its new values into changes and leaves the rest to the common tail; a
// case that returns has done its own work. Slots left undefined in changes mean "do not touch".
void TParagraphCommandExecutor::Run(TDoc& doc, int32_t command) {
  // The current record is what stands in the document now, also after an edit that kept the
  // selection.
  if (doc.Edit.HasSelection())
    UpdateCurrentFormat(doc);
  else if (const TPar* par = doc.ParAt(doc.Edit.Caret.Par))
    doc.Edit.CurrentParFormat = par->Format;
  // True when the command edits the brush's copied format instead of the document. With the brush
  // on, current comes from that copied format, also for commands that are not brush commands.
  const bool brushCommand = FormatBrushOn() && IsBrushCommand(command);
  TParFormat current{};
  if (FormatBrushOn())
    std::copy(std::begin(CopiedParaFormat.Slots), std::end(CopiedParaFormat.Slots), current.Slots);
  else
    current = doc.Edit.CurrentParFormat;
  TParFormat changes;
  ClearParaFormat(changes);
  // The tail replaces the copied format as a whole, so for the brush the record starts complete
  // and the case alters single slots in it.
  if (brushCommand) changes = current;

  switch (command) {
    case 9000: {
      TParFormat edited = current;
      // The kind tells the dialog what it edits: 3 for the brush, 2 for a selection with a
      // heading, 0 otherwise.
      const int32_t kind = FormatBrushOn() ? 3 : SelectionHasHeading(doc) ? 2 : 0;
      if (!FDialogs.EditParaFormat(doc, edited, kind)) return;
      // The dialog works on a copy that includes the style slot. Putting the old style back keeps
      // this command from changing it.
      edited[psStyle] = current[psStyle];
      changes = edited;
      break;
    }
    case 9001:
    case 9002: FDialogs.EditPatternParaFormat(command - 9001); return;
    case 9020:
      // Fills the shared copied format and leaves the document alone; the command states are
      // refreshed because 9040 depends on whether something was copied.
      CopyParaFormat(current.Slots, AnsiString());
      MessageShell().InvalidateCommandStates();
      return;
    case 9040:
      // Nothing has been copied yet, so there is nothing to apply.
      if (!CopiedParaFormat.Present) return;
      std::copy(std::begin(CopiedParaFormat.Slots), std::end(CopiedParaFormat.Slots), changes.Slots);
      break;
    case 9060: FDialogs.DropDownToolbarBox(209050); return;
    case 9080:
    case 9081:
    case 9082:
    case 9083: {
      const int32_t alignment = command - 9080;
      // 9082 gives alignment 2. In the brush, choosing the alignment it already holds takes it out
      // again; in the document the choice is set as it is and an unchanged value is left to the
      // tail.
      changes[psAlignment] = brushCommand && current[psAlignment] == alignment ? kUndefined : alignment;
      PlayCommandSound(4000 + alignment);
      break;
    }
    case 9100: ChangeParBy(doc, 0, 360); return;
    case 9120: ChangeParBy(doc, 0, -360); return;
    case 9140: ChangeParBy(doc, 1, 360); return;
    case 9160: ChangeParBy(doc, 1, -360); return;
    case 9250: ChangeParBy(doc, 2, -1); return;
    case 9251: ChangeParBy(doc, 3, 1); return;
    case 9255: ChangeParBy(doc, 4, -1); return;
    case 9256: ChangeParBy(doc, 5, 1); return;
    case 9340: ChangeParBy(doc, 6, 0); return;
    case 9341: ChangeParBy(doc, 7, 0); return;
    // A switch: a first indent of 1 or more goes to 0, while zero, a negative (hanging) or an
    // undefined one becomes 720.
    case 9170: changes[psFirstIndent] = IsDefined(current[psFirstIndent]) && current[psFirstIndent] >= 1 ? 0 : 720; break;
    case 9180:
    case 9200:
    case 9220: {
      // Spacing and its multiple flag belong together and are set or cleared as a pair: 9200
      // writes 360 and 1. Choosing the spacing the brush already holds clears both.
      const int32_t spacing = command == 9180 ? 240 : command == 9200 ? 360 : 480;
      if (brushCommand && current[psLineSpacing] == spacing) {
        changes[psLineSpacing] = changes[psLineMultiple] = kUndefined;
      } else {
        changes[psLineSpacing] = spacing;
        changes[psLineMultiple] = 1;
      }
      break;
    }
    // Exactly 240 is switched off to 0; another value, or an undefined one from a mixed selection,
    // becomes 240.
    case 9240: changes[psSpaceBefore] = current[psSpaceBefore] == 240 ? 0 : 240; break;
    case 9243: changes[psSpaceAfter] = current[psSpaceAfter] == 240 ? 0 : 240; break;
    case 9246: {
      // Both sides must be 240 to be switched off. With 240 before and 0 after, both become 240,
      // and the next use sets both to 0.
      const int32_t value = current[psSpaceBefore] == 240 && current[psSpaceAfter] == 240 ? 0 : 240;
      changes[psSpaceBefore] = changes[psSpaceAfter] = value;
      break;
    }
    case 9260: {
      TCompoundFragment fragment;
      SelectionFragment(doc, fragment);
      TResetToStyleArgs args;
      args.Fragment = &fragment;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9270: changes[psKeepNext] = ToggledSlot(current[psKeepNext]); break;
    case 9271: changes[psKeepTogether] = ToggledSlot(current[psKeepTogether]); break;
    case 9272: changes[psPageBreakBefore] = ToggledSlot(current[psPageBreakBefore]); break;
    case 9273: changes[psWidowControl] = ToggledSlot(current[psWidowControl]); break;
    case 9274: changes[psNoSpaceSameStyle] = ToggledSlot(current[psNoSpaceSameStyle]); break;
    case 9280: CommandManager().Executor().ExecuteCommandWithNumber(209100, kUndefined); return;
    case 9300: StyleList(doc); return;
    case 9301:
    case 9302: FDialogs.ChoosePatternStyle(command - 9301); return;
    case 9310: {
      TUpdateStyleFromSelectionArgs args;
      // -1 names no particular style, unlike 9609, which passes the one highlighted in the panel.
      args.Style = -1;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9315: ListDialog(doc); return;
    case 9320:
    case 9321:
    case 9322: GalleryList(doc, command); return;
    case 9360:
    case 9361: SelectList(doc, command == 9361); return;
    case 9350:
    case 9351: {
      const TPar* caret = doc.ParAt(doc.Edit.Caret.Par);
      TAutoList* list = caret && IsDefined(caret->Format[psList]) ? doc.ListOfHandle(caret->Format[psList]) : nullptr;
      // Both commands start from the caret's paragraph, also with a selection; outside a list they
      // do nothing.
      if (!list) return;
      const int32_t story = doc.StoryOfPar(doc.Edit.Caret.Par);
      if (command == 9350) {
        // Restarting means a second list with the same definition. The paragraphs that move to its
        // handle are counted apart from those that stay.
        TAutoList* restarted = doc.NewList();
        restarted->AssignForDoc(*list, doc);
        changes[psList] = static_cast<int32_t>(restarted->Handle);
      } else {
        const int32_t resumed = PreviousEqualList(doc, doc.Edit.Caret.Par);
        // 0 means that no earlier equal list was found, so there is nothing to continue.
        if (resumed == 0) return;
        changes[psList] = resumed;
      }
      // With a selection the new handle goes through the common tail to the selected paragraphs.
      if (doc.Edit.HasSelection()) break;
      // Without a selection the rest of the list (9350) or all of it (9351) changes.
      TCompoundFragment pars;
      pars.SetCount(0);
      const int32_t from = command == 9350 ? doc.Edit.Caret.Par : doc.StoryStart(story);
      // In a list over paragraphs 4 to 10 with the caret in 7, 9350 gathers 7 to 10 and 9351
      // gathers 4 to 10. Paragraphs in between that belong to another list or to none are passed
      // over.
      for (int32_t p = from; p <= doc.StoryEnd(story); ++p) {
        const TPar* par = doc.ParAt(p);
        if (par->Format[psList] == caret->Format[psList])
          pars.Insert(pars.Count(), TDocRange{{p, 0, 0, 0}, {p, par->CharCount(), 0, 0}});
      }
      if (pars.Count() == 0) return;
      // Applied here and not in the tail, because the gathered paragraphs differ from the
      // selection that the tail would use.
      TFormatParagraphsArgs args;
      args.Fragment = &pars;
      args.Format = changes;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9380: {
      const int32_t par = FirstListPar(doc);
      if (par < 0) return;
      TConvertListToTextArgs args;
      // Takes the list of the first listed paragraph in the selection; further lists in the
      // selection are not passed on.
      args.List = doc.ListOfHandle(doc.ParAt(par)->Format[psList]);
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9370:
    case 9371:
    case 9530:
    case 9531:
    case 9534:
    case 9535: BulletCommand(doc, command); return;
    default:
      if (command >= 9330 && command <= 9335) return ListPageCommand(doc, command);
      if (command >= 9600 && command <= 9625) return StylePageCommand(doc, command);
      if (command == 9532) SendBulletPicture(doc);
      return;
  }

  // The common tail: into the brush, or the changes onto the selection.
  if (brushCommand) {
    // The name stored with the copied format is handed back, so changing a slot does not lose it.
    // The document is not edited.
    CopyParaFormat(changes.Slots, CopiedParaFormat.Name);
    MessageShell().InvalidateCommandStates();
    return;
  }
  ClearUnchangedParFormat(changes, current);
  // When the command asks for what is already there, no slot remains and no edit action is run.
  if (!AnySlotSet(changes)) return;
  TCompoundFragment fragment;
  SelectionFragment(doc, fragment);
  TFormatParagraphsArgs args;
  args.Fragment = &fragment;
  args.Format = changes;
  ::ExecuteCommand(doc, args);
}

// Works as a switch for bullets (9320), numbering (9321) and outlines (9322): the default gallery
// list is applied, or the list removed when the selection already has that kind.
void TParagraphCommandExecutor::GalleryList(TDoc& doc, int32_t command) {
  if (!CanFormatListDirectly(doc)) return;
  const int32_t kind = command - 9320;
  const int32_t setting = kind == 0 ? Options().Internal.DefBulList : kind == 1 ? Options().Internal.DefNumList
                                                                                : Options().Internal.DefOutlList;
  // A stored -1 stands for no default list. The null gallery then leads to the removal below.
  const TAutoList* gallery = setting == -1 ? nullptr : FDialogs.GalleryList(kind);
  // The selection's list, when it already is one of this kind, is taken away instead.
  bool applicable = true;
  const int32_t par = FirstListPar(doc);
  // With flag 0x200 set the kind is not tested, so the command applies the list and never works as
  // a switch.
  if (par >= 0 && !(CommandManager().Flags & 0x200)) {
    const TAutoList* list = doc.ListOfHandle(doc.ParAt(par)->Format[psList]);
    const int32_t level = doc.ParAt(par)->Format[psListLevel];
    // Judged at the level of the first listed paragraph: a bullet there means remove, a number
    // means replace by bullets. An undefined level counts as not yet this kind.
    if (kind == 0) applicable = !IsDefined(level) || !list->IsBulletLevel(level);
    if (kind == 1) applicable = !IsDefined(level) || !list->IsNumberedLevel(level);
    // Having several levels is what makes a list an outline here, so a single-level list is
    // replaced and a multi-level one removed.
    if (kind == 2) applicable = list->IsSingleLevel();
  }
  if (gallery && applicable) {
    // Continuing a matching list keeps the selection in it. Without one the gallery entry is
    // copied into a new list of the document, since the gallery's own object must not end up in
    // use there.
    TAutoList* target = FindContinuedList(doc, *gallery, doc.Edit.Selection);
    if (!target) {
      target = doc.NewList();
      target->AssignForDoc(*gallery, doc);
    }
    TApplyListToSelectionArgs args;
    args.List = target;
    ::ExecuteCommand(doc, args);
  } else {
    RemoveLists(doc);
  }
  if (command == 9320) PlayCommandSound(4100);
}

// Writes the indents in use into the live definition for the time of the dialog and takes them
// back afterwards. What the user confirmed comes back separately in request.Chosen and is applied
// through an edit action.
void TParagraphCommandExecutor::ListDialog(TDoc& doc) {
  TListDialogRequest request;
  request.NoListTile = true;
  request.ApplyTo = true;
  const int32_t handle = doc.Edit.CurrentParFormat[psList];
  TAutoList* current = IsDefined(handle) && handle != 0 ? doc.ListOfHandle(handle) : nullptr;
  TAutoList saved;
  if (current) {
    // Must come before ShowIndentsInUse, which overwrites indents in this same list.
    saved.Assign(*current);
    ShowIndentsInUse(doc, *current);
    const int32_t level = doc.Edit.CurrentParFormat[psListLevel];
    // A single-level list and an undefined level open at level 0; other levels are held within 0
    // to kListLevels - 1.
    request.Level = current->IsSingleLevel() || !IsDefined(level) ? 0 : std::clamp(level, 0, kListLevels - 1);
  }
  request.Current = current;
  bool ok = false;
  try {
    // The check comes first, so the dialog does not open when the selection's lists cannot be
    // formatted directly; ok then stays false.
    ok = CanFormatListDirectly(doc) && FDialogs.EditListFormat(doc, request);
  } catch (...) {
    // Without this an exception from the dialog would leave the display indents in the document's
    // list.
    if (current) current->Assign(saved);
    throw;
  }
  // The definition the dialog started from is the document's again.
  if (current) current->Assign(saved);
  if (!ok) return;
  // Confirmed without a definition is the "no list" choice, not a cancel.
  if (!request.Chosen) {
    RemoveLists(doc);
    return;
  }
  // Redefines the existing list, so its paragraphs outside the selection follow too. Without a
  // current list the choice falls through to applying one to the selection.
  if (request.WholeList && current) {
    TFormatAutoListArgs args;
    args.List = current;
    args.Definition = request.Chosen.get();
    ::ExecuteCommand(doc, args);
    return;
  }
  // A list of the story that the selection continues is taken rather than a new one.
  TAutoList* target = FindContinuedList(doc, *request.Chosen, doc.Edit.Selection);
  if (!target) {
    target = doc.NewList();
    target->AssignForDoc(*request.Chosen, doc);
  }
  TApplyListToSelectionArgs args;
  args.List = target;
  ::ExecuteCommand(doc, args);
}

// For each level and both indent slots, looks for a value that the list's paragraphs share and
// writes it into the definition. Callers must have saved the list, since it is changed directly.
void TParagraphCommandExecutor::ShowIndentsInUse(TDoc& doc, TAutoList& list) {
  // The selection's paragraphs, or (from the bullet context) all paragraphs of the list.
  std::vector<int32_t> pars;
  if (doc.Edit.HasSelection() && !(CommandManager().Flags & kSingleListFlag))
    pars = SelectedPars(doc);
  else
    pars = ListParagraphs(doc, list, lsWholeDocument);
  for (int32_t level = 0; level < list.CountedLevels(); ++level) {
    for (const int32_t slot : {psFirstIndent, psLeftIndent}) {
      int32_t common = kUndefined;
      bool seen = false;
      for (const int32_t p : pars) {
        const TPar* par = doc.ParAt(p);
        // A selection can also hold paragraphs of other lists, which must not influence this one.
        if (!par || par->Format[psList] != static_cast<int32_t>(list.Handle)) continue;
        // A paragraph without a level, or in a single-level list, counts as level 0, the level the
        // dialog opens at in that case.
        const int32_t parLevel = list.IsSingleLevel() || !IsDefined(par->Format[psListLevel]) ? 0 : par->Format[psListLevel];
        if (parLevel != level) continue;
        if (!seen) {
          common = par->Format[slot];
          seen = true;
        } else if (common != par->Format[slot]) {
          common = kUndefined;
        }
      }
      // Indents of 360 and 360 give 360. With 360 and 720 the common value becomes undefined and
      // stays so, and the level keeps the indent of its definition.
      if (seen && IsDefined(common)) list.Levels[level].ParFormat[slot] = common;
    }
  }
}

// The first listed paragraph of the selection decides which list and level are meant. A list tied
// to a style is not changed here: the user is asked whether to edit the style's list format
// instead.
void TParagraphCommandExecutor::BulletCommand(TDoc& doc, int32_t command) {
  const int32_t par = FirstListPar(doc);
  if (par < 0) return;
  const TPar* first = doc.ParAt(par);
  TAutoList* list = doc.ListOfHandle(first->Format[psList]);
  // Style-controlled lists change through their style.
  const TStyle* style = nullptr;
  const TStyle* own = doc.Styles().At(first->Format[psStyle]);
  // A style controls the list when it carries the same list handle. The paragraph's own style is
  // preferred; otherwise the first such style in the document's order is taken.
  if (own && own->ParFormat[psList] == first->Format[psList])
    style = own;
  else
    for (int32_t i = 0; i < doc.Styles().Count() && !style; ++i)
      if (doc.Styles()[i]->ParFormat[psList] == first->Format[psList]) style = doc.Styles()[i];
  if (style) {
    const std::string hint = CommandManager().GetCommandHint(command, false, false, false);
    const std::string question = FillInValues(kStyleControlledBulletsQuestion, {hint, style->Name, style->Name});
    // The command ends after the question whichever way it is answered, so the list is never
    // changed behind the style's back.
    if (ShowMessageDlg(question, mtConfirmation, mbYesNo) == mrYes) EditStyleListFormat(doc, style->Index());
    return;
  }
  const int32_t level = list->IsSingleLevel() || !IsDefined(first->Format[psListLevel]) ? 0 : first->Format[psListLevel];
  switch (command) {
    case 9370:
    case 9371: {
      TChangeListNumberSizeArgs args;
      args.Grow = command == 9371 ? 1 : 0;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9530:
    case 9531: {
      // The dialog edits a copy, so cancelling leaves the document's list as it was. The copy only
      // lends its definition to the actions below and is freed on return.
      auto copy = std::make_unique<TAutoList>();
      copy->Assign(*list);
      if (!FDialogs.ChooseBullet(doc, *copy, level, command == 9531)) return;
      // The whole list at that level takes the new bullet; else the selection gets a list of
      // its own.
      if (IsWholeListSelected(doc, *list, level)) {
        TFormatAutoListArgs args;
        args.List = list;
        args.Definition = copy.get();
        ::ExecuteCommand(doc, args);
        return;
      }
      TAutoList* added = doc.NewList();
      added->AssignForDoc(*copy, doc);
      TApplyListToSelectionArgs args;
      args.List = added;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9534: {
      CommandManager().Flags |= SelectedPars(doc).size() == 1 ? kSingleListFlag : 0;
      ListDialog(doc);
      CommandManager().Flags &= ~kSingleListFlag;
      return;
    }
    // Reached by 9535 alone among the commands that Run sends here.
    default: RemoveLists(doc); return;
  }
}

// Selects the paragraphs of the caret's story that share the caret's list, or with levelOnly also
// its level. They need not be adjacent: each becomes a range of its own.
void TParagraphCommandExecutor::SelectList(TDoc& doc, bool levelOnly) {
  const TPar* caret = doc.ParAt(doc.Edit.Caret.Par);
  if (!caret || !IsDefined(caret->Format[psList]) || caret->Format[psList] == 0) return;
  const int32_t story = doc.StoryOfPar(doc.Edit.Caret.Par);
  TCompoundFragment selection;
  selection.SetCount(0);
  for (int32_t p = doc.StoryStart(story); p <= doc.StoryEnd(story); ++p) {
    const TPar* par = doc.ParAt(p);
    if (par->Format[psList] != caret->Format[psList]) continue;
    if (levelOnly && par->Format[psListLevel] != caret->Format[psListLevel]) continue;
    selection.Insert(selection.Count(), TDocRange{{p, 0, 0, 0}, {p, par->CharCount(), 0, 0}});
  }
  if (selection.Count() == 0) return;
  // The ranges were built from paragraph numbers alone, so they are brought into regular form
  // before they become the selection.
  NormalizeFragment(doc, selection);
  doc.Edit.Selection.Assign(selection);
  doc.Edit.Caret = selection.FirstRange()->Start;
  // The selection was set directly, so the current format is refreshed here to match it.
  UpdateCurrentFormat(doc);
}

void TParagraphCommandExecutor::StyleList(TDoc& doc) {
  // The dialog edits a full copy of the style list. On cancel the owning pointer frees it; on
  // confirmation ownership passes to the action by release().
  auto changes = std::make_unique<TFormatStyleListInfo>();
  changes->Styles = std::make_unique<TStyleList>(&doc);
  changes->Styles->Assign(doc.Styles());
  const int32_t current = doc.Edit.CurrentParFormat[psStyle];
  // Paragraphs of different styles leave the current style undefined; the dialog then gets -1
  // instead of a style to start on.
  if (!FDialogs.EditStyleList(doc, IsDefined(current) ? current : -1, *changes)) return;
  // A style chosen goes over the selected paragraphs, or the caret's.
  if (!doc.Edit.HasSelection()) {
    const TDocPos& caret = doc.Edit.Caret;
    // An empty range at the caret gives the action a paragraph to work on, just as a selection
    // would.
    doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  }
  TFormatStyleListArgs args;
  args.Info = changes.release();  // the action takes it over
  ::ExecuteCommand(doc, args);
}

// Works on the list highlighted in the panel, which is null when nothing is highlighted or
// Register has not run. Cases that break return the focus to the document; those that return leave
// it where it is.
void TParagraphCommandExecutor::ListPageCommand(TDoc& doc, int32_t command) {
  if (command == 9330) {
    FDialogs.RunPanelCommand(doc, command);
    return;
  }
  TAutoList* highlighted = FCommands ? FCommands->Environment().HighlightedList(doc) : nullptr;
  switch (command) {
    case 9331: {
      if (!highlighted || !CanFormatListDirectly(doc)) return;
      // A list used by a style is refused with a message before anything is applied.
      if (IsListUsedByStyle(doc, *highlighted)) {
        ShowInfoMsg(kStyleControlledListRefusal);
        return;
      }
      TApplyListToSelectionArgs args;
      args.List = highlighted;
      ::ExecuteCommand(doc, args);
      break;
    }
    case 9332: {
      if (!CanFormatListDirectly(doc)) return;
      const int32_t shown = Options().View.LstMan_ShowLists;
      // A setting other than 3 is itself the list kind. At 3 the highlighted list's kind is used,
      // or 0 without one, and FixedKind is left false so that the dialog is not tied to it.
      const int32_t kind = shown != 3 ? shown : highlighted ? highlighted->ListKind() : 0;
      const TAutoList* gallery = FDialogs.GalleryList(kind);
      if (!gallery) return;
      TAutoList copy;
      // The dialog starts from a copy, so the gallery entry keeps its definition whatever is
      // edited.
      copy.Assign(*gallery);
      TListDialogRequest request;
      request.Caption = "New List Format";
      request.Current = &copy;
      request.FixedKind = shown != 3;
      if (!FDialogs.EditListFormat(doc, request) || !request.Chosen) return;
      TAutoList* added = doc.NewList();
      added->AssignForDoc(*request.Chosen, doc);
      TApplyListToSelectionArgs args;
      args.List = added;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9333: {
      if (!highlighted) return;
      TApplyListCopyArgs args;
      args.List = highlighted;
      ::ExecuteCommand(doc, args);
      // The highlight is cleared once the copy has been applied to the selection.
      FDialogs.ClearListHighlight(doc);
      break;
    }
    case 9334: {
      if (!highlighted) return;
      // The dialog shows the indents the list's paragraphs share at each level.
      TAutoList saved;
      // Same protection as in ListDialog: the live definition is changed for display and must be
      // restored on each way out of the dialog.
      saved.Assign(*highlighted);
      TParFormat formats[kListLevels];
      TCharFormat attrs[kListLevels];
      GetListLevelFormats(doc, *highlighted, formats, attrs);
      for (int32_t level = 0; level < highlighted->CountedLevels(); ++level)
        for (const int32_t slot : {psFirstIndent, psLeftIndent})
          if (IsDefined(formats[level][slot])) highlighted->Levels[level].ParFormat[slot] = formats[level][slot];
      TListDialogRequest request;
      request.Caption = "Edit List Format";
      request.Current = highlighted;
      request.FixedKind = Options().View.LstMan_ShowLists != 3;
      bool ok = false;
      try {
        ok = FDialogs.EditListFormat(doc, request);
      } catch (...) {
        highlighted->Assign(saved);
        throw;
      }
      // Restored even after confirmation, so that the action starts from the real definition and
      // not from the display indents.
      highlighted->Assign(saved);
      if (!ok || !request.Chosen) return;
      TFormatAutoListArgs args;
      args.List = highlighted;
      args.Definition = request.Chosen.get();
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9335: {
      if (!highlighted) return;
      TDeleteListDefinitionArgs args;
      args.List = highlighted;
      ::ExecuteCommand(doc, args);
      break;
    }
    default: return;
  }
  FDialogs.FocusDocument();
}

void TParagraphCommandExecutor::StylePageCommand(TDoc& doc, int32_t command) {
  switch (command) {
    case 9609: {
      const int32_t style = FCommands ? FCommands->Environment().HighlightedStyle(doc) : -1;
      // A negative index means that no style is highlighted. It must not reach the action, where
      // 9310 uses -1 for a different request.
      if (style < 0) return;
      TUpdateStyleFromSelectionArgs args;
      args.Style = style;
      ::ExecuteCommand(doc, args);
      return;
    }
    case 9615: {
      const TStyle* style = doc.Styles().At(FCommands ? FCommands->Environment().HighlightedStyle(doc) : -1);
      if (!style) return;
      // Applies the style by name through 209050, the same box that 9060 drops down, rather than
      // formatting the paragraphs here.
      CommandManager().Executor().ExecuteCommandWithText(209050, style->Name);
      FDialogs.FocusDocument();
      return;
    }
    case 9600:
    case 9601:
    case 9610:
    case 9620:
    case 9625: FDialogs.RunPanelCommand(doc, command); return;
    default: return;
  }
}

// Builds a temporary document holding nothing but the bullet's picture, selects it and runs
// command 3340 there. The user's document and its selection are not touched.
void TParagraphCommandExecutor::SendBulletPicture(TDoc& doc) {
  const int32_t par = FirstListPar(doc);
  if (par < 0) return;
  const TPar* first = doc.ParAt(par);
  TAutoList* list = doc.ListOfHandle(first->Format[psList]);
  const int32_t level = list->IsSingleLevel() || !IsDefined(first->Format[psListLevel]) ? 0 : first->Format[psListLevel];
  TDocPicture* picture = list->Level(level).BulletPicture;
  // Levels whose bullet is a character or a number carry no picture, and the command then does
  // nothing.
  if (!picture) return;
  // The picture goes into a document of its own, which is copied whole.
  TDoc scratch(true);
  scratch.InitNew();
  // The content record below names its picture by handle, so the picture must first exist in the
  // scratch document and the clone's handle be used, not the original's.
  TDocObject* copy = scratch.CloneDocObject(*picture);
  TMemory stream;
  AppendControlRecord(stream, rcPicture, static_cast<int32_t>(copy->Handle));
  TInsertStreamArgs insert;
  insert.Content = &stream;
  ::ExecuteCommand(scratch, insert);
  scratch.Edit.Caret = TDocPos{0, 1, 0, 0};
  // The inserted picture takes up one character, so positions 0 to 1 of paragraph 0 cover it.
  SetSelection(scratch, 0, 0, 0, 1, 0);
  // Makes the scratch document the command document before 3340 is run; without it the command
  // would go to the user's document. Being declared after scratch, the scope ends before that
  // document is destroyed.
  TCommandDocScope commandDoc(scratch);
  CommandManager().Executor().ExecuteCommand(3340);
}
