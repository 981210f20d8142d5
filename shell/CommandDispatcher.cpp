/*
 * Decides whether a numbered command may run now and runs it, either through a registered executor
 * or, for commands that carry data, through the environment. Numbers below 200000 go to
 * ExecuteCommand and the narrowest matching range; numbers from 200000 on go to
 * ExecuteCommandWithData and the switch in RunParameterised. Both paths close the caret pop-ups,
 * ask IsCommandEnabled, run, then stamp the user's action and refresh the toolbars.
 * IsCommandEnabled picks a test by number range, and the tests read the command document and the
 * environment. The environment has to be set before commands are asked about or run.
 */
#include "shell/CommandDispatcher.h"

#include "shell/toolbars/FormatPalManagerModel.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <system_error>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Hyperlinks.h"
#include "editing/JumpHistory.h"
#include "editing/ListCommands.h"
#include "editing/PictureCommands.h"
#include "shell/commands/FormatCommandRuns.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/commands/ObjectCommands.h"

namespace {

// Milliseconds cut to 32 bits, which wrap after about 49.7 days, so two readings may only be
// compared by unsigned subtraction. The steady clock does not jump when the system time is
// changed.
uint32_t SteadyTicks() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Both ends belong to the range.
bool In(int32_t command, int32_t first, int32_t last) { return command >= first && command <= last; }

template <size_t N>
bool OneOf(int32_t command, const int32_t (&list)[N]) {
  return std::find(std::begin(list), std::end(list), command) != std::end(list);
}

// An undefined list and list 0 both count as standing in no list, and a null paragraph is
// accepted.
bool InList(const TPar* par) { return par && IsDefined(par->Format[psList]) && par->Format[psList] != 0; }

// Some paragraph the selection touches (or the caret's) stands in a list below its first level,
// so promoting moves it.
bool CanPromoteListItem(TDoc& doc) {
  const auto belowFirst = [&doc](int32_t par) {
    const TPar* p = doc.ParAt(par);
    return InList(p) && IsDefined(p->Format[psListLevel]) && p->Format[psListLevel] > 0;
  };
  if (!doc.Edit.HasSelection()) return belowFirst(doc.Edit.Caret.Par);
  for (int32_t k = 0; k < doc.Edit.Selection.Count(); ++k) {
    const TDocRange& range = *doc.Edit.Selection.GetRange(k);
    // A range may have been selected backwards, with Start after End, so the lower paragraph is
    // worked out first; the last paragraph is included.
    for (int32_t par = std::min(range.Start.Par, range.End.Par); par <= std::max(range.Start.Par, range.End.Par); ++par)
      if (belowFirst(par)) return true;
  }
  return false;
}

}  // namespace

// Accepts a single folder name, not a path. Two dots are refused anywhere, so a..b fails too. An
// empty name passes here, which is why AddToFavorites tests for that itself.
bool IsSafeFavoritesSubFolder(const AnsiString& name) {
  if (name.find('/') != AnsiString::npos || name.find('\\') != AnsiString::npos) return false;
  if (name.find('\0') != AnsiString::npos) return false;
  return name != "." && name.find("..") == AnsiString::npos;
}

// Idle time counts from construction until the first action, as the stamp is taken here.
TCommandDispatcher::TCommandDispatcher() : FClock(SteadyTicks) { FLastUserAction = FClock(); }

TCommandDispatcher::~TCommandDispatcher() = default;

ICommandEnvironment& TCommandDispatcher::Environment() {
  // Answers made up here would grey or run commands on what nobody asked.
  if (!FEnvironment) throw std::logic_error("the command dispatcher was asked about commands before it was given its environment");
  return *FEnvironment;
}

void TCommandDispatcher::RegisterExecutor(int32_t first, int32_t last, ICommandRangeExecutor* executor) {
  // Registering exactly the same range again replaces its executor, and passing null just removes
  // it. Overlapping ranges with other bounds stay side by side. The executor is kept as a bare
  // pointer, so it must be unregistered before it is destroyed.
  std::erase_if(FRanges, [&](const TRange& range) { return range.First == first && range.Last == last; });
  if (executor) FRanges.push_back({first, last, executor});
}

void TCommandDispatcher::UnregisterExecutor(ICommandRangeExecutor* executor) {
  // Drops each range this executor was registered for, whatever the bounds.
  std::erase_if(FRanges, [&](const TRange& range) { return range.Executor == executor; });
}

void TCommandDispatcher::MarkUserAction() { FLastUserAction = FClock(); }

bool TCommandDispatcher::UserIdleFor(uint32_t milliseconds) const {
  // With the last stamp at 0xFFFFFFF0 and the clock now at 0x10, the difference is 32
  // milliseconds.
  return FClock() - FLastUserAction >= milliseconds;  // unsigned: survives the wrap
}

void TCommandDispatcher::ExecuteCommand(int32_t command) {
  ICommandEnvironment& environment = Environment();
  // Pop-ups close before the enabled test, and even when the command turns out to be disabled.
  environment.CloseCaretPopups();
  if (IsCommandEnabled(command) && command < 200000) {
    // The narrowest registered range that holds the number runs it: a single command registered
    // for itself overrides the family's executor.
    const TRange* chosen = nullptr;
    // With 100 to 2999 and 180 to 180 both registered, command 180 goes to the second, whose width
    // is 0. Of two equally wide ranges the one registered first wins, because the comparison is
    // strict.
    for (const TRange& range : FRanges)
      if (In(command, range.First, range.Last) &&
          (!chosen || range.Last - range.First < chosen->Last - chosen->First))
        chosen = &range;
    if (chosen) {
      try {
        // Exceptions derived from std::exception end as a message, so the stamp and the toolbar
        // refresh below still happen. The enabled test above stands outside this try, and what it
        // throws reaches the caller.
        chosen->Executor->ExecuteCommand(command);
      } catch (const std::exception& error) {
        ReportException(error.what());
      }
    }
  }
  MarkUserAction();
  environment.RefreshToolbarStates();
}

void TCommandDispatcher::ExecuteCommandWithData(int32_t command, const TCommandData& data) {
  ICommandEnvironment& environment = Environment();
  environment.CloseCaretPopups();
  if (IsCommandEnabled(command)) {
    try {
      // A number the switch does not know does nothing here, so a plain command sent this way has
      // no effect.
      RunParameterised(command, data);
    } catch (const std::exception& error) {
      ReportException(error.what());
    }
  }
  MarkUserAction();
  environment.RefreshToolbarStates();
}

void TCommandDispatcher::ReportException(const std::string& message) {
  // A handler in OnException takes the message instead of the error box.
  if (OnException)
    OnException(message);
  else
    ShowErrorMsg("Exception:\r" + RichLiteral(message));
}

void TCommandDispatcher::ExecuteCommandWithText(int32_t command, const AnsiString& text) {
  ExecuteCommandWithData(command, TCommandData(text));
}

void TCommandDispatcher::ExecuteCommandWithNumber(int32_t command, int32_t value) {
  ExecuteCommandWithData(command, TCommandData(value));
}

// Unpacks the data into the type each command expects. Data of another type, or a missing document
// where one is needed, ends the command silently.
void TCommandDispatcher::RunParameterised(int32_t command, const TCommandData& data) {
  ICommandEnvironment& environment = Environment();
  TDoc* doc = CommandManager().CommandDoc();
  // get_if gives null when the data holds another type, so the cases below test the pointer before
  // using it.
  const auto* text = std::get_if<AnsiString>(&data);
  const auto* number = std::get_if<int32_t>(&data);
  // The commands that act on the document's text count toward its writing time.
  if (doc && (In(command, 203000, 205999) || In(command, 209000, 214999))) doc->CountEditingTime();
  switch (command) {
    case 200600:
      if (const auto* options = std::get_if<TAddToFavoritesOptions>(&data)) AddToFavorites(*options);
      return;
    case 202500:
      if (text) environment.FollowHyperlink(*text);
      return;
    case 203600:
      if (number) environment.ShowGoTo(*number);
      return;
    case 204000:
      if (const auto* conversion = std::get_if<TLayoutConversion>(&data); conversion && doc)
        environment.ConvertKeyboardLayout(*doc, *conversion);
      return;
    case 204500:
      // Missing text is passed on as an empty string instead of ending the command, unlike in the
      // other text commands.
      if (doc) environment.InsertPicturesFrom(*doc, text ? *text : AnsiString());
      return;
    case 206100:
      if (const auto* zoom = std::get_if<TZoomRecord>(&data); zoom && doc) {
        const int32_t percent = std::clamp<int32_t>(zoom->Percent, kMinZoom, kMaxZoom);
        // A mode other than 0 takes precedence and the percentage is then not applied to the
        // document; mode 0 means the plain percentage.
        if (zoom->Mode != 0)
          environment.SetZoomMode(*doc, zoom->Mode);
        else
          environment.ChangeZoom(*doc, percent);
        if (environment.InPrintPreview(*doc)) environment.SetPreviewZoom(percent, zoom->Mode);
        // Side by side with synchronised scrolling, the other document takes the same zoom,
        // which the pair keeps.
        TDoc* partner = FZoomingPartner || !Options().Internal.SideBySide_SyncScroll ? nullptr
                                                                                      : environment.SideBySidePartner(*doc);
        if (partner) {
          // Marks the nested call below, which would otherwise look up the partner's partner, come
          // back to this document and recurse without end.
          FZoomingPartner = true;
          try {
            // The nested call reads the command document afresh, so the partner has to be the
            // command document while it runs.
            TCommandDocScope commandDoc(*partner);
            RunParameterised(command, data);
          } catch (...) {
            // Without this reset, one failed zoom would leave the flag set and later zooms would
            // no longer reach the partner.
            FZoomingPartner = false;
            throw;
          }
          FZoomingPartner = false;
          // Written only after the partner's zoom succeeded; an exception leaves the stored pair
          // settings unchanged.
          Options().Internal.SideBySide_Zoom = percent;
          Options().Internal.SideBySide_ZoomKind = zoom->Mode;
        }
        environment.UpdateCommandStates();
      }
      return;
    case 206200:
      if (const auto* step = std::get_if<TZoomStepRecord>(&data); step && doc) {
        const int32_t current = environment.ZoomPercent(*doc);
        // From 100 with a step of 10 the result is 110 or 90, held within the zoom limits.
        const int32_t wanted = std::clamp(step->Direction ? current + step->Step : current - step->Step, kMinZoom, kMaxZoom);
        // At a limit nothing is left to do, and returning here also keeps the current zoom mode.
        if (wanted == current) return;
        // The mode is put back to 0 first, since a stepped zoom is a plain percentage.
        environment.SetZoomMode(*doc, 0);
        environment.SetZoomAround(*doc, wanted, step->AnchorX, step->AnchorY);
      }
      return;
    case 209050:
      if (text && doc) environment.ApplyStyleByName(*doc, *text);
      return;
    case 209100:
      if (number && doc) environment.EditTabs(*doc, *number);
      return;
    case 209150:
      if (number && doc) environment.SetOutlineLevel(*doc, *number);
      return;
    case 212100:
      if (text && doc) environment.ApplyFontSlot(*doc, 0, 0, *text);
      return;
    case 212200:
    case 212300:
    case 212400:
    case 212500: {
      static constexpr int32_t kSlots[] = {1, 15, 6, 7};
      // The position in the list follows from the number: 212300 gives (212300 - 212200) / 100 = 1
      // and so slot 15. A new case has to keep the spacing of 100 and the order of kSlots.
      if (number && doc) environment.ApplyFontSlot(*doc, kSlots[(command - 212200) / 100], *number, {});
      return;
    }
    default:
      return;
  }
}

// Puts a link to the document into the favourites folder or a subfolder of it. Problems with the
// folders or their names end it silently, before a link is made.
void TCommandDispatcher::AddToFavorites(const TAddToFavoritesOptions& options) {
  const std::filesystem::path favorites = Environment().FavoritesFolder();
  if (favorites.empty() || options.DocumentPath.empty()) return;
  // A subfolder of a subfolder is a path of plain names ("Sub/Inner"); each level is made when
  // missing and never entered through a link.
  std::error_code error;
  // Folders that exist already are not an error here.
  std::filesystem::create_directories(favorites, error);
  if (error) return;
  std::vector<AnsiString> parts;
  // An empty subfolder leaves parts empty, and the link then goes straight into the favourites
  // folder.
  if (!options.SubFolder.empty()) {
    size_t start = 0;
    for (;;) {
      const size_t slash = options.SubFolder.find('/', start);
      // Sub/Inner becomes Sub and Inner. A leading, trailing or doubled slash yields an empty
      // part, which is refused below.
      parts.push_back(options.SubFolder.substr(start, slash == AnsiString::npos ? AnsiString::npos : slash - start));
      if (slash == AnsiString::npos) break;
      start = slash + 1;
    }
  }
  // At most eight levels are accepted.
  if (parts.size() > 8) return;
  // The names are checked in full before the first folder is made, so a bad one further down
  // leaves no half-made path behind.
  for (const AnsiString& part : parts)
    if (part.empty() || !IsSafeFavoritesSubFolder(part)) return;
  std::filesystem::path folder = favorites;
  for (const AnsiString& part : parts) {
    folder /= part;
    // symlink_status looks at the entry itself; plain status would follow the link and report its
    // target. An entry that does not exist yet passes and is made next.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error))) return;
    std::filesystem::create_directory(folder, error);
    // A file that already has this name is caught by the directory test.
    if (error || !std::filesystem::is_directory(folder, error)) return;
  }
  // The link is a symbolic link to the document, named after its file.
  const std::filesystem::path link = folder / (options.DocumentPath.filename().string() + ".lnk");
  // create_symlink fails when the name exists, so an older link is removed first; remove deletes
  // the link itself and not the document it points to.
  std::filesystem::remove(link, error);
  std::filesystem::create_symlink(options.DocumentPath, link, error);
  CommandManager().Flags |= 0x20;
  Environment().InvalidateCommandStates();
}

// The answer behind greying as well as running. Ranges are tested by number, and a number outside
// them, such as 18000, is enabled.
bool TCommandDispatcher::IsCommandEnabled(int32_t command) {
  // A command whose feature is not built yet stays disabled wherever it is offered.
  if (IsCommandNotBuilt(command)) return false;
  TDoc* doc = CommandManager().CommandDoc();
  // Commands with data start at 200000 and have their own test, so the ranges below see only plain
  // ones.
  if (command > 199999) return ParameterisedTest(command, doc);
  if (In(command, 100, 2999)) return FileTest(command, doc);
  if (In(command, 3000, 5999)) return EditTest(command, doc);
  if (In(command, 6000, 8999)) return ViewTest(command, doc);
  if (In(command, 9000, 11999)) return ParagraphTest(command, doc);
  if (In(command, 12000, 14999)) return FontTest(command, doc);
  if (In(command, 15000, 17999)) return TableTest(command, doc);
  if (In(command, 90000, 92999)) return WindowTest(command, doc);
  if (In(command, 100000, 102999)) return command != 101210 || Environment().UpdateCheckAvailable();
  return true;
}

bool TCommandDispatcher::ParameterisedTest(int32_t command, TDoc* doc) {
  // These ranges need just a document; the next one also needs the caret away from a table row's
  // end mark. Other numbers pass, and RunParameterised still checks their data.
  if (In(command, 203000, 208999) || In(command, 215000, 217999)) return doc != nullptr;
  if (In(command, 209000, 214999)) return doc && !Environment().AtRowEndMark(*doc);
  return true;
}

// True in full screen mode when the given bit of the full screen setting is off; bit 3 is mask 8.
// The tests use it negated, to disable commands for parts not shown there.
bool TCommandDispatcher::FullScreenWithout(int bit) {
  return CommandManager().StateSource().FullScreen() && !(Environment().FullScreenGui() & (1 << bit));
}

bool TCommandDispatcher::FileTest(int32_t command, TDoc* doc) {
  static constexpr int32_t kAlways[] = {100, 105, 120, 122, 123, 125, 233, 340, 343, 345, 346, 351, 352, 635,
                                        650, 660, 1200, 1245, 1250, 1270};
  ICommandEnvironment& environment = Environment();
  // These commands work with no document open, so they are answered before the switch.
  if (OneOf(command, kAlways) || In(command, 640, 644) || In(command, 1000, 1099) || In(command, 1310, 1312))
    return true;
  switch (command) {
    case 180: return doc && environment.NeedsSaving(*doc);
    case 220: return environment.AnyDocNeedsSaving();
    case 360: return environment.MainWindowEnabled();
    case 706: return !FormatBrushOn();
    case 750: return doc && environment.InPrintPreview(*doc);
    case 814: return environment.HasIgnoredWords();
    case 816: return doc && environment.MisspelledAtCaret(*doc);
    case 828: return environment.SpellAsYouType();
    case 845: return doc && !environment.InPrintPreview(*doc);
    case 864: return doc && environment.HasSelection(*doc) && !environment.SelectionLanguageMixed(*doc);
    case 880: return doc && environment.ThesaurusAvailable(*doc);
    case 810:
    case 811: return false;
    case 1313:
    case 1314:
    case 1315: return environment.DocumentProjectOpen();
    case 1400: return doc && environment.HasWritingStatistics(*doc);
    case 1401: return environment.AnyWritingStatistics();
    // Numbers of this family without a rule of their own only need a document.
    default: return doc != nullptr;
  }
}

bool TCommandDispatcher::EditTest(int32_t command, TDoc* doc) {
  static constexpr int32_t kAlways[] = {3370, 3485, 3486, 5105, 5215};
  static constexpr int32_t kBodyOnly[] = {3002, 3022, 3080, 3081, 3082, 3083, 3805, 3810, 4600, 4620, 4630};
  static constexpr int32_t kCopyLike[] = {3340, 3345, 3420, 5250};
  static constexpr int32_t kPasteLike[] = {3360, 3380, 3381, 3382, 3383, 3384, 3400};
  ICommandEnvironment& environment = Environment();
  if (OneOf(command, kAlways)) return true;
  // The clip and clipboard tests come before the null check, as most of them need no document;
  // below that check doc may be dereferenced freely.
  if (command == 5200) return doc && environment.ChosenClip();
  // 5211 is left out on purpose by this condition and falls through to the default, where an open
  // document is enough.
  if (In(command, 5205, 5213) && command != 5211) return environment.ChosenClip();
  if (command == 3460) return environment.VavuroRuzeHasClips();
  if (!doc) return false;
  // Kept as a lambda so that the selection is examined only for the commands that ask.
  const auto rowEndsOnly = [&] { return environment.SelectionOnRowEndsOnly(*doc); };
  if (OneOf(command, kBodyOnly)) return !environment.EditingHeaderFooter(*doc) && !environment.InNoteStory(*doc);
  if (OneOf(command, kCopyLike)) return environment.HasSelection(*doc) && !rowEndsOnly();
  if (OneOf(command, kPasteLike)) {
    if (rowEndsOnly() || !environment.CanPaste()) return false;
    // 3381 to 3384 need more than something to paste: no selection, a place within one table, and
    // a table selection kind other than 255.
    return !In(command, 3381, 3384) || (!environment.HasSelection(*doc) && environment.SelectionWithinOneTable(*doc) &&
                                        CommandManager().TableSelectionKind != 255);
  }
  switch (command) {
    case 3440:
    case 3445: return environment.HasSelection(*doc) && !rowEndsOnly() && !environment.IsVavuroRuzeDoc(*doc);
    case 3480: return environment.VavuroRuzeHasClips() && !environment.IsVavuroRuzeDoc(*doc) && !rowEndsOnly();
    case 3500: return environment.HasSelection(*doc);
    // Needs both copied formats, so it reuses the tests of 9040 and 12040, including their refusal
    // at a row end mark.
    case 3511: return IsCommandEnabled(9040) && IsCommandEnabled(12040);
    case 3680: return !environment.EditingHeaderFooter(*doc) && environment.HasSelection(*doc) && !rowEndsOnly();
    case 3700: return environment.HasEmbeddedObjects(*doc);
    case 3840:
    case 3880: return environment.CanUndo(*doc);
    case 3860:
    case 3900: return environment.CanRedo(*doc);
    case 4225:
    case 4226: return !(environment.ViewMode(*doc) != 0 && environment.BrowseObjectKind() == 4);
    case 4510:
    case 4511: return !environment.EditingHeaderFooter(*doc) && environment.HasBookmarks(*doc);
    case 4530:
    case 4532:
    case 4533:
    case 4534:
    case 4535:
    case 4536: return environment.HasBookmarks(*doc);
    case 4531: return !environment.EditingHeaderFooter(*doc) && !environment.AtRowEndMark(*doc);
    case 4541:
    // Exactly one hyperlink: with two or more it would be unclear which is meant.
    case 4545: return environment.MenuObjects(*doc).Hyperlinks == 1;
    case 4900: return IsUpdatableFieldKind(environment.MenuObjects(*doc).FieldKind);
    case 5055:
    case 5056:
    case 5057:
    case 5058:
    case 5059:
    case 5060:
    case 5061:
    case 5062: return NoteMenuCommandApplies(command, environment.MenuObjects(*doc));
    case 4546: return CanJumpBack(*doc);
    case 4547: return CanJumpForward(*doc);
    case 4561: return HyperlinkShowsOtherThanTarget(*doc);
    case 5050: return !environment.EditingHeaderFooter(*doc);
    case 5051:
    case 5052: return !environment.EditingHeaderFooter(*doc);
    default: return true;
  }
}

bool TCommandDispatcher::ViewTest(int32_t command, TDoc* doc) {
  ICommandEnvironment& environment = Environment();
  // False without a document, so the tests before the null check can use it.
  const bool preview = doc && environment.InPrintPreview(*doc);
  if (command == 1310 || command == 6030 || command == 6400 || command == 7000) return true;
  if (In(command, 6040, 6042) || command == 6220 || command == 6263) return !FullScreenWithout(1) && !preview;
  if (command == 6250 || command == 6270 || command == 6280) return !FullScreenWithout(1);
  // Has to stand before the test of 6570 to 6583, which includes these two numbers and would not
  // ask whether the levels can shift.
  if (command == 6582 || command == 6583)
    return environment.DocumentMapHasEntries() && environment.DocumentMapCanShiftLevels(command == 6582 ? -1 : 1);
  if (In(command, 6570, 6583)) return environment.DocumentMapHasEntries();
  if (command == 6500) return !preview && !FullScreenWithout(4);
  if (!doc) return false;
  const int32_t view = environment.ViewMode(*doc);
  switch (command) {
    case 6000:
    case 8100:
    case 8101:
    case 8102:
    case 8110: return !preview;
    case 6020: return view == 0 && !preview;
    case 6060: return view != 2 && !FullScreenWithout(2);
    case 6065: return view == 0 && !FullScreenWithout(2);
    case 6080: {
      const int32_t mode = environment.ZoomMode(*doc);
      // Needs zoom mode 0, 3 or 4 and a view other than 2.
      return !FullScreenWithout(3) && (mode == 0 || mode == 3 || mode == 4) && view != 2;
    }
    case 6081: return !FullScreenWithout(3);
    case 6100: return !FullScreenWithout(5);
    case 6140: return !FullScreenWithout(6);
    case 6170:
    case 6172:
    case 6173: return view == 0;
    case 6171: return view != 2;
    case 6550:
    case 6551: return environment.DocumentMapHasEntries();
    case 8050: return environment.SelectionOutOfView(*doc);
    default:
      // 7300 to 8000 are enabled only while a header or footer is being edited.
      if (In(command, 7300, 8000)) return environment.EditingHeaderFooter(*doc);
      return true;
  }
}

bool TCommandDispatcher::ParagraphTest(int32_t command, TDoc* doc) {
  static constexpr int32_t kBrushOff[] = {9100, 9120, 9140, 9160, 9240, 9243, 9246, 9260, 9300, 9310, 9315, 9320, 9321, 9322};
  ICommandEnvironment& environment = Environment();
  if (!doc) return false;
  // At a row end mark there is no paragraph text to format, so only 9600 and 9625 stay enabled.
  if (environment.AtRowEndMark(*doc) && command != 9600 && command != 9625) return false;
  if (command == 9040) return environment.CopiedParagraphFormat();
  // These are disabled while the format brush is on, though they still need a document.
  if (OneOf(command, kBrushOff)) return !FormatBrushOn();
  // The list and style pages' commands need the page and its highlighted entry.
  if (In(command, 9330, 9335)) {
    if (command == 9332) return environment.ListPageShown();
    const TAutoList* highlighted = environment.HighlightedList(*doc);
    if (!highlighted) return false;
    // Only 9331 and 9333 go on to compare the highlighted list with the selection's; the others
    // are content with a highlighted entry.
    if (command != 9331 && command != 9333) return true;
    // The selection is not wholly in that list already.
    return doc->Edit.CurrentParFormat[psList] != static_cast<int32_t>(highlighted->Handle);
  }
  if (command == 9601 || command == 9609 || command == 9610 || command == 9615 || command == 9620)
    return environment.HighlightedStyle(*doc) >= 0;
  // 9340 and 9351 also lie in the range 9340 to 9380 tested below, so their stricter rules must
  // come first.
  if (command == 9340) return environment.HasLists(*doc) && CanPromoteListItem(*doc);
  if (command == 9351) return environment.HasLists(*doc) && PreviousEqualList(*doc, doc->Edit.Caret.Par) != 0;
  if (In(command, 9340, 9380) || In(command, 9530, 9535)) return environment.HasLists(*doc);
  return true;
}

bool TCommandDispatcher::FontTest(int32_t command, TDoc* doc) {
  static constexpr int32_t kBrushOff[] = {12150, 12220, 12240, 12260, 12280, 12300, 12320, 12340, 12360, 12380, 12400};
  ICommandEnvironment& environment = Environment();
  if (command == 12600) return true;
  // Only 12600 is answered before this, so the tests after it can rely on a document and on a
  // caret outside a row end mark.
  if (!doc || environment.AtRowEndMark(*doc)) return false;
  if (command == 12040) return environment.CopiedCharFormat();
  if (OneOf(command, kBrushOff)) return !FormatBrushOn();
  if (command == 12310) return environment.ViewMode(*doc) == 0 && !environment.EditingHeaderFooter(*doc);
  return true;
}

bool TCommandDispatcher::TableTest(int32_t command, TDoc* doc) {
  ICommandEnvironment& environment = Environment();
  if (command == 16119) return true;
  if (command == 15800) return !FormatBrushOn();
  if (In(command, 15810, 15830)) {
    // The palette page's commands act on its highlighted format.
    const TFormatPalManagerModel* page = FormatPalettePage();
    // 15810 is translated to the page's own number for editing the font; the others are passed on
    // unchanged. Without a page the commands are disabled.
    return page && page->CommandEnabled(command == 15810 ? TFormatPalManagerModel::kEditFont : command);
  }
  if (!doc) return false;
  const bool inTable = environment.SelectionWithinOneTable(*doc);
  switch (command) {
    case 15000: return environment.HasEmbeddedObjects(*doc);
    case 15500:
    case 15600:
    case 15670: return !environment.EditingHeaderFooter(*doc);
    case 15900: return true;
    case 16100: return !environment.InPrintPreview(*doc);
    // A row end mark under the caret matters only when nothing is selected.
    case 16150: return inTable && (environment.HasSelection(*doc) || !environment.AtRowEndMark(*doc));
    case 15660:
    case 15661:
    case 15675: return environment.HighlightedSection(*doc) >= 0;
    // Strictly greater than 0, as nothing comes before the first section; 15663 excludes the last
    // one in the same way.
    case 15662: return environment.HighlightedSection(*doc) > 0;
    case 15663: {
      const int32_t section = environment.HighlightedSection(*doc);
      return section >= 0 && section < doc->SectionCount() - 1;
    }
    case 15664: return doc->SectionCount() > 1 && environment.HighlightedSection(*doc) >= 0;
    default:
      // The offset from 15050, from 0 to 7, tells which reduction is meant.
      if (In(command, 15050, 15057)) return CanReducePictureColours(*doc, command - 15050);
      if (In(command, 15650, 15653)) return !environment.EditingHeaderFooter(*doc) && CaretSectionBreakKind(*doc) >= 0;
      // Reached only by numbers without a case of their own: 16100 and 16150 lie in this range too
      // but are decided in the switch, and 16119 at the top.
      if (In(command, 15910, 16156)) return inTable;
      return true;
  }
}

bool TCommandDispatcher::WindowTest(int32_t command, TDoc* doc) {
  const int32_t open = Environment().OpenDocCount();
  // One number per window in the list: 90105 needs one open document, 90107 three, and 90113 nine.
  if (In(command, 90105, 90113)) return open >= command - 90104;
  // With three or more documents the partner is chosen in the window list.
  if (command == 90400) return open >= 2;
  if (command == 90060) return doc && open > 0;
  if (command == 90080) return Environment().WindowsMinimizedByCommand();
  return doc != nullptr;
}

// Packs the conversion into the arguments of the editing command. Only its address is passed in
// Fifth, so the caller's object must live until the command returns.
void ConvertSelectionKeyboardLayout(TDoc& doc, const TLayoutConversion& conversion) {
  TConvertTextArgs args;
  args.Conversion = tcKeyboardLayout;
  args.Value = conversion.Kind;
  args.Fifth = &conversion;
  args.Flags = kConvertReselect;
  ::ExecuteCommand(doc, args);
}
