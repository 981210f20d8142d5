/*
 * Drives the program's background work from two entry points, IdleHandler and Timer, which both
 * give way when Stopped says so. Counting and pagination watch the clock and leave their progress
 * in the document itself, so the next call goes on where the last one ended. What must outlast a
 * call, such as the time of a backup or the totals of a count, sits in maps keyed by the
 * document's address; backups and counts drop the entries of closed documents first. Counting and
 * the language change put the selection and caret back when they are done.
 */
#include "shell/desktop/IdleWork.h"

#include <limits>
#include <random>
#include <utility>
#include <system_error>

#include "core/DataLocations.h"
#include "core/EventSounds.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "document/Doc.h"
#include "document/CompoundFragment.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldUpdate.h"
#include "editing/Statistics.h"
#include "editing/UndoHistory.h"
#include "files/Backups.h"
#include "files/DocFormats.h"
#include "files/SafeCopies.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "platform/Locale.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/desktop/EmergencyClose.h"
#include "shell/commands/HelpCommands.h"
#include "shell/commands/WindowCommands.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPaginationIdle = 300, kPaginationBudget = 50, kPaginationFieldsIdle = 5000;
constexpr int32_t kPagesPerStep = 5;
constexpr uint32_t kWordUsageIdle = 5000, kSpellcheckerOfferIdle = 5000;
constexpr uint8_t kOptMsgWrongLanguage = 50, kLanguageOperation = 40;
constexpr int32_t kNoProofing = 1024;
constexpr uint8_t kSpellingChecking = 5;
constexpr uint32_t kCountingBudget = 100;

// A document held by work that pumps messages (a search) is left alone: its text, selection and
// pages stay as that work put them until it ends.
bool Held(const TDoc& doc) { return doc.Flag(dfPaintingDeferred); }

// The reentrancy guard of one step.
class TBusy {
public:
  // The flag is cleared unconditionally at the end, so callers test it before they make a guard: a
  // second guard on the same flag would clear it while the first still needs it.
  explicit TBusy(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TBusy() { FFlag = false; }

private:
  bool& FFlag;
};

}  // namespace

TIdleWork::TIdleWork(TCommandDispatcher& commands, TDocDispatcher& documents, IIdleHost& host)
    : FCommands(commands), FDocuments(documents), FHost(host), FLastSafeCopies(commands.Ticks()) {}

TIdleWork::~TIdleWork() = default;

bool TIdleWork::Stopped() {
  return FHost.Terminating() || FHost.StartingUp() || (FEmergency && FEmergency->Running());
}

void TIdleWork::IdleHandler() {
  if (FInIdle) return;
  TBusy busy(FInIdle);
  // A failed sensitive operation has unwound: its document closes now.
  if (FEmergency && FEmergency->Pending() && !FHost.Terminating()) FEmergency->RunPending();
  // Asked only after the pending close has had its turn, because that close can change the answer.
  if (Stopped()) return;
  FHost.CollectClipboard();
  // The main window has its new size by now: a pair asked for goes side by side again.
  if (FWindows) FWindows->RestoreSideBySide();
  if (FHost.CommandStatesInvalid() && !FHost.PaintingSuppressed()) FHost.UpdateCommandStates();
  FHost.LeaveHoveredDocTab();
  if (FHelp && FHelp->TipsAtStartUp()) {
    TMutedEventSounds muted;
    FCommands.ExecuteCommand(101100);
  }
  // Messages raised where no dialog could open, one per pass.
  if (DeferredMessageCount() > 0) ShowNextDeferredMessage();
  if (FHost.CountsShown())
    if (TDoc* doc = FDocuments.ActiveDoc(); doc && !Held(*doc)) CountWords(*doc);
  if (FDocToActivate) ActivateRequestedDocument();
  if (FWordUsage && Options().Edit.ZidadUvud && FWordUsage->RawDataPending() && FCommands.UserIdleFor(kWordUsageIdle))
    FWordUsage->GetOverusedWordsLangData(UserDefaultLcid());
}

void TIdleWork::ActivateRequestedDocument() {
  // The request is cleared first, so it is spent even when the document has closed, and a request
  // made during the activation is kept for the next pass.
  TDoc* requested = std::exchange(FDocToActivate, nullptr);
  TOpenDoc* entry = nullptr;
  for (const auto& open : FDocuments.Docs())
    if (open->Doc.get() == requested) entry = open.get();
  if (!entry) return;
  FDocuments.ActivateDoc(*entry->Doc);
  TDoc* active = FDocuments.ActiveDoc();
  TDoc* partner = active ? FDocuments.SideBySidePartner(*active) : nullptr;
  if (!partner || !Options().Internal.SideBySide_SyncScroll) return;
  TDocView* view = FirstView(*active);
  TDocView* other = FirstView(*partner);
  // Only the height is carried over; the partner keeps its own horizontal position. With the
  // active view at 500 and an offset of -120 the partner goes to 380.
  if (view && other) other->ScrollTo(other->ScrollX, view->ScrollY + view->SyncScrollOffset);
}

bool StatusBarCountsShown() {
  constexpr int32_t kCountPanels = (1 << 7) | (1 << 8) | (1 << 9);
  return Options().MainView.StatusBar && (Options().View.SBarPanels & kCountPanels) != 0;
}

// Works in two stages. Paragraphs without valid counts are counted backwards, each as a temporary
// selection, until the budget is spent. The totals are added up only in a pass that found nothing
// left to count or has just counted the first paragraph. With paragraphs 0 to 9 and the time used
// up at 4, the next pass skips 9 to 4 and goes on at 3.
void TIdleWork::CountWords(TDoc& doc) {
  const uint32_t start = FCommands.Ticks();
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  bool computed = false;
  int32_t lastComputed = -1;
  TCompoundFragment selection;
  TDocPos caret{};
  for (int32_t p = stories.End.Par; p >= stories.Start.Par; --p) {
    TPar* par = doc.ParAt(p);
    if (!par || (par->Flags & pfCountsValid)) continue;
    if (!computed) {
      selection.Assign(doc.Edit.Selection);
      caret = doc.Edit.Caret;
    }
    // The paragraph alone is the selection the count is taken of.
    doc.Edit.Selection.SetRange(p, 0, p, par->CharCount());
    TDocStatistics stats;
    {
      TScopedFlag quick(doc, dfQuickWordCount);
      ComputeStatistics(doc, stats);
    }
    int32_t* counts = par->LanguageState().StatusCounts;
    counts[0] = stats.Words;
    counts[1] = stats.CharsWithoutSpaces;
    counts[2] = stats.CharsWithSpaces;
    par->Flags |= pfCountsValid;
    computed = true;
    lastComputed = p;
    // Tested after the counts are stored, so a pass that finds work finishes at least one
    // paragraph, however long it is. The unsigned difference stays right when the clock wraps:
    // from 0xFFFFFFF0 to 0x10 gives 32.
    if (FCommands.Ticks() - start > kCountingBudget) break;
  }
  if (computed) {
    doc.Edit.Selection.Assign(selection);
    doc.Edit.Caret = caret;
  }
  if (computed && lastComputed != stories.Start.Par) return;
  if (!FRandom) FRandom = [engine = std::minstd_rand(FCommands.Ticks() | 1u)]() mutable { return static_cast<uint32_t>(engine()); };
  if (FRandom() % 10 != 0) return;
  // Documents that closed are forgotten.
  std::erase_if(FCounts, [this](const auto& entry) {
    for (const auto& open : FDocuments.Docs())
      if (open->Doc.get() == entry.first) return false;
    return true;
  });
  TTextCounts sum;
  for (int32_t p = stories.Start.Par; p <= stories.End.Par; ++p) {
    const TPar* par = doc.ParAt(p);
    if (!par) continue;
    const int32_t* counts = par->LanguageStateOrBlank().StatusCounts;
    sum.Words += counts[0];
    sum.CharsWithoutSpaces += counts[1];
    sum.CharsWithSpaces += counts[2];
  }
  sum.Serial = GetLastOperationSerial(doc);
  sum.DoneIndex = doc.Edit.LastDoneIndex;
  sum.Modified = doc.Modified;
  // The entry is made here when the document has none. The comparison needs the old values, so it
  // must come before the assignment.
  TTextCounts& kept = FCounts[&doc];
  const bool changed = kept.Words != sum.Words || kept.CharsWithoutSpaces != sum.CharsWithoutSpaces ||
                       kept.CharsWithSpaces != sum.CharsWithSpaces || kept.Modified < 0;
  kept = sum;
  if (changed) FHost.InvalidateCommandStates();
}

// The pointer leads into the map: the next totals overwrite what it points to, and it dies with
// the entry once the document is found closed. Read it at once and do not store it.
const TTextCounts* TIdleWork::KeptCounts(const TDoc& doc) const {
  auto found = FCounts.find(&doc);
  return found == FCounts.end() ? nullptr : &found->second;
}

void TIdleWork::Timer(int id) {
  if (Stopped() || FHost.CancellableOperationRunning()) return;
  switch (id) {
    case mtPagination:
      if (TDoc* doc = FDocuments.ActiveDoc()) {
        if (!Held(*doc)) PaginateInBackground(*doc);
        // Side by side the other document shows as well.
        if (TDoc* partner = FDocuments.SideBySidePartner(*doc); partner && !Held(*partner)) PaginateInBackground(*partner);
      }
      break;
    case mtFontCache:
      FHost.SortFontCache();
      FHost.CheckInstalledFonts();
      break;
    case mtSpellingIcon:
      FSpellingAnimation = (FSpellingAnimation + 1) % 6;
      // While the active document is being checked its spelling state is shown moving.
      if (TDoc* doc = FDocuments.ActiveDoc(); doc && doc->BackgroundSpelling == kSpellingChecking)
        FHost.InvalidateCommandStates();
      break;
    case mtHook:
      if (FTimerHook) FTimerHook();
      break;
    case mtHousekeeping:
      WriteTimedBackups();
      WriteSafeCopies();
      OfferMissingSpellcheckers();
      break;
    default: break;
  }
}

void TIdleWork::OfferMissingSpellcheckers() {
  if (!FCommands.UserIdleFor(kSpellcheckerOfferIdle) || !FHost.ReadyForQuestions()) return;
  FHost.OfferMissingSpellcheckers();
}

void TIdleWork::PaginateInBackground(TDoc& doc) {
  if (doc.Window() && doc.Window()->IsTrackingMouse()) return;
  if (!doc.Flag(dfLayoutComplete) && FCommands.UserIdleFor(kPaginationIdle)) {
    const uint32_t start = FCommands.Ticks();
    // With 12 pages present one step asks for 12 to 16. The clock is read only between steps, so a
    // tick that gets here does at least one step and may overrun the budget by the last one.
    do {
      const int32_t pages = doc.PageCount();
      doc.Paginate(pages, pages + kPagesPerStep - 1);
      if (doc.PageCount() == pages) break;  // nothing more came
    } while (!doc.Flag(dfLayoutComplete) && FCommands.Ticks() - start < kPaginationBudget);
  }
  // Tested anew instead of as an else branch: a layout completed just above can have its fields
  // refreshed in the same tick.
  if (doc.Flag(dfLayoutComplete) && FCommands.UserIdleFor(kPaginationFieldsIdle)) RefreshPaginationFields(doc);
}

TIdleWork::TBackupState& TIdleWork::BackupStateOf(const TDoc& doc) {
  auto found = FBackups.find(&doc);
  if (found == FBackups.end()) {
    // The interval counts from the moment the document was first seen; no backup of it exists
    // yet, so an edit made before that moment still gets one.
    constexpr int32_t kNoBackupYet = std::numeric_limits<int32_t>::min();
    found = FBackups.emplace(&doc, TBackupState{FCommands.Ticks(), kNoBackupYet}).first;
  }
  return found->second;
}

void TIdleWork::WriteTimedBackups() {
  const TLoadSaveOptions& options = Options().LoadSave;
  if (!options.CreateBackup || FBackingUp) return;
  TBusy busy(FBackingUp);
  // Documents that closed are forgotten.
  std::erase_if(FBackups, [this](const auto& entry) {
    for (const auto& open : FDocuments.Docs())
      if (open->Doc.get() == entry.first) return false;
    return true;
  });
  const uint32_t interval = static_cast<uint32_t>(BackupIntervalMinutes(options.Backup_MinDiff)) * 60000u;
  for (const auto& entry : FDocuments.Docs()) {
    TDoc& doc = *entry->Doc;
    TBackupState& state = BackupStateOf(doc);
    if (FCommands.Ticks() - state.LastBackup < interval || Held(doc)) continue;
    // The time of the last backup is left alone here. Once the interval has passed, the next edit
    // therefore gets its backup at the following tick and does not wait for another interval.
    if (!doc.Modified || doc.Edit.LastDoneIndex == state.HistoryPosition) continue;
    if (FHost.IsVavuroRuze(doc) && doc.ParCount() <= 1 && doc.ParAt(0)->CharCount() <= 1) continue;
    // The time is set before the write, the history position only after it succeeded. A failed
    // write thus waits a full interval but still counts as work without a backup. The return
    // leaves the documents further down the list to the next tick.
    state.LastBackup = FCommands.Ticks();
    if (!WriteBackup(doc)) return;  // tried again at its next interval
    state.HistoryPosition = doc.Edit.LastDoneIndex;
  }
}

// Writes the document to a temporary file, hands that to BackupDocument under the document's own
// name and then deletes it. False means that there was no temporary name or that the write failed.
bool TIdleWork::WriteBackup(TDoc& doc) {
  // Formats without a writer of their own are kept as RTF.
  const bool asRtf = doc.FormatId == kFormatOdt || doc.FormatId == kFormatWrite || !HasDocWriter(doc.FormatId);
  TDocSavingOptions saving;
  saving.Format = asRtf ? kFormatRtf : doc.FormatId;
  saving.Range = MainTextRange(doc);
  saving.OrigFileName = doc.FileName;
  saving.FileName = UniqueTempFileNameOfKind(0);
  // Written on the side: the document stays modified under its own name and format.
  saving.Flags = sfCopy;
  if (saving.FileName.empty()) return false;
  TSaveServices services;
  services.Situation = ssBackup | (FHost.IsVavuroRuze(doc) ? ssVavuroRuze : 0u);
  if (WriteDocument(doc, saving, services) != srSaved) return false;
  // The name has to fit the content: "Letter.odt", written as RTF, is handed over as "Letter.rtf".
  TBackupRequest request;
  if (FHost.IsVavuroRuze(doc))
    request.OrigName = "Vavuro Ruze.rtf";
  else
    request.OrigName = asRtf ? fs::path(doc.FileName).replace_extension(".rtf") : doc.FileName;
  request.SourceFile = saving.FileName;
  TBackupSettings settings = BackupSettingsOf(Options().LoadSave);
  TBackupHost host;
  host.SettingsChanged = [](const TBackupSettings& changed) { StoreBackupSettings(changed, Options().LoadSave); };
  BackupDocument(request, settings, host);
  std::error_code error;
  fs::remove(saving.FileName, error);
  return true;
}

void TIdleWork::WriteSafeCopies() {
  const int32_t minutes = Options().LoadSave.AutoSave;
  if (minutes <= 0) return;
  const uint32_t now = FCommands.Ticks();
  if (now - FLastSafeCopies < static_cast<uint32_t>(minutes) * 60000u) return;
  // A held document gets its copy at a later tick; the round ends when every one had its turn.
  if (!SaveSafeCopies(true)) return;
  // The Vavuro Ruze has no Safe Copy: what it collected is kept by saving it.
  if (TDoc* vavuroRuze = FHost.LoadedVavuroRuze(); vavuroRuze && vavuroRuze->Modified) {
    if (Held(*vavuroRuze)) return;
    FHost.SaveVavuroRuze();
  }
  // Reached only after a complete round; the early returns keep the old time, so the next tick
  // tries again. The time is the one read before the writing, so slow writes do not push the next
  // round back.
  FLastSafeCopies = now;
}

// Held documents are written too, as no later tick can be counted on. The time of the last round
// stays as it was.
void TIdleWork::WriteSafeCopiesNow() { SaveSafeCopies(false); }

bool TIdleWork::SaveSafeCopies(bool skipHeld) {
  TSaveServices services;
  services.Situation = ssSafeCopy;
  const fs::path folder = SafeCopyFolder();
  bool all = true;
  for (const auto& entry : FDocuments.Docs()) {
    if (FHost.IsVavuroRuze(*entry->Doc)) continue;
    if (skipHeld && Held(*entry->Doc)) {
      all = false;
      continue;
    }
    SaveSafeCopy(*entry->Doc, entry->SafeCopy, folder, entry->Save.Password, services);
  }
  return all;
}

// All three limits must hold. Up to 100 own misspellings the margin of 10 decides, above that the
// tenth: 40 needs a best below 30, 200 a best below 180. With 10 or fewer of its own, or fewer
// than 70 characters, a document is never suspected, since best would have to be negative.
bool WrongLanguageSuspected(int32_t own, int32_t best, int32_t characters) {
  return best < own - 10 && best < own * 90 / 100 && best < characters / 70;
}

bool TIdleWork::OfferLanguage(TDoc& doc, int32_t language, const std::string& languageName) {
  bool& warned = FLanguageWarned[&doc];
  if (warned) return false;
  // Marked before the question opens, so neither a No nor a call made meanwhile asks again.
  warned = true;
  const std::string question =
      "This document contains text that is potentially marked as belonging to a wrong language or dialect. As a "
      "result, the Quillora AutoCorrect, spellchecker, and various tools might work incorrectly regarding this "
      "document.\r\rDoes this document contain text belonging exclusively to the following language/dialect:\r\r" +
      languageName;
  if (AskOptionalYesNo(question, kOptMsgWrongLanguage) != mrYes) return false;
  TCompoundFragment saved;
  saved.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  // Text marked as no-proofing keeps its mark: the language goes on the runs between.
  std::vector<TDocRange> runs;
  TDocPos start = stories.Start;
  for (int32_t par = stories.Start.Par; par <= stories.End.Par; ++par) {
    const TPar* paragraph = doc.ParAt(par);
    if (!paragraph) break;
    const int32_t count = paragraph->CharCount();
    for (int32_t ch = 0; ch < count; ++ch) {
      if (GetLanguageAt(doc, par, ch) != kNoProofing) continue;
      // The comparison keeps out the empty runs between neighbouring marked characters. With
      // characters 4 and 5 marked, the runs are 0 to 4 and from 6 onwards. A run goes on across
      // paragraph ends until the next marked character.
      if (ComparePositions(start, TDocPos{par, ch, 0, 0}) < 0) runs.push_back({start, TDocPos{par, ch, 0, 0}});
      start = TDocPos{par, ch + 1, 0, 0};
    }
  }
  if (ComparePositions(start, stories.End) < 0) runs.push_back({start, stories.End});
  bool first = true;
  for (const TDocRange& run : runs) {
    TFormatFontArgs format;
    format.Range = &run;
    ClearCharFormat(format.Attrs);
    format.Attrs[csLanguage] = language;
    // The first command starts the operation and the later ones are linked to it, so the order
    // matters: a linked command needs one before it to belong to.
    if (first) {
      SetKindOverride(doc, kLanguageOperation);
      ::ExecuteCommand(doc, format);
    } else {
      ExecuteLinkedCommand(doc, kLanguageOperation, format);
    }
    first = false;
  }
  TSetDefaultLanguageArgs defaultLanguage;
  defaultLanguage.Language = language;
  // When there was no run, as in a text marked throughout, the default language is an operation of
  // its own.
  if (first)
    ::ExecuteCommand(doc, defaultLanguage);
  else
    ExecuteLinkedCommand(doc, kLanguageOperation, defaultLanguage);
  doc.Edit.Selection.Assign(saved);
  doc.Edit.Caret = caret;
  return true;
}
