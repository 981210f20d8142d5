#pragma once
// The main window's background work, on the main thread in small steps with time budgets: the
// idle pass (run whenever the event queue has emptied) and the main window's timers. Nothing
// runs while the program ends, during start-up, in an emergency close, or (for the timers) while
// a cancellable operation runs. Time comes from the command dispatcher's clock, which also
// tells how long the user has been idle.
//
// The idle pass runs the deferred emergency close first, puts a side-by-side pair back when
// asked, refreshes invalid command states, shows queued messages, keeps the status bar's counts
// and activates a document asked for; a document held by a search that pumps messages (its
// deferred-painting flag set) is neither counted, paginated nor written meanwhile; timer 1 paginates the active document in the background, timer 2
// sorts the font cache, timer 10 moves the status bar's spelling animation on and refreshes it
// while the active document is being checked, and timer 100 writes timed backups and Safe Copies
// and, once the user has been idle for five seconds, offers a spellchecker for each language met
// without one.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "shell/StatusBarValues.h"

class TCommandDispatcher;
class TDoc;
class TDocDispatcher;
class TEmergencyClose;
class THelpCommandExecutor;
class TWindowCommandExecutor;
class TOverusedWordsStore;

// The main window's timers.
enum TMainTimer : int {
  mtPagination = 1,     // 100 ms
  mtFontCache = 2,      // 15000 ms
  mtSpellingIcon = 10,  // 300 ms
  mtHook = 12,          // 150 ms
  mtHousekeeping = 100  // 100 ms
};
struct TMainTimerPeriod {
  int Id;
  int Milliseconds;
};
// The timers that have work here (the spelling, auto-scroll and hook timers run with the
// subsystems that own that work).
inline constexpr TMainTimerPeriod kMainTimers[] = {
    {mtPagination, 100}, {mtFontCache, 15000}, {mtSpellingIcon, 300}, {mtHook, 150}, {mtHousekeeping, 100}};

// What the background work asks of the main window and the program.
class IIdleHost {
public:
  virtual ~IIdleHost() = default;
  virtual bool Terminating() = 0;
  virtual bool StartingUp() = 0;
  // An operation that shows its progress and may be cancelled runs (its events reach the loop).
  virtual bool CancellableOperationRunning() = 0;
  virtual bool PaintingSuppressed() = 0;
  virtual bool CommandStatesInvalid() = 0;
  virtual void InvalidateCommandStates() = 0;
  virtual void UpdateCommandStates() = 0;
  virtual void SortFontCache() = 0;
  // After a change of the clipboard: the clipboard history and a collecting Vavuro Ruze take the
  // new content (a clipboard held by another program is tried again at the next pass).
  virtual void CollectClipboard() = 0;
  // The document bar's hovered tab that the mouse has left loses its hover and close button.
  virtual void LeaveHoveredDocTab() = 0;
  // Timer 2 also looks whether the installed fonts changed; when they did, the fonts are read
  // again and every document laid out again.
  virtual void CheckInstalledFonts() = 0;
  // The Vavuro Ruze document (it never gets a Safe Copy and is saved instead).
  virtual bool IsVavuroRuze(const TDoc&) = 0;
  // The Vavuro Ruze's document while it is loaded; nullptr when it is not.
  virtual TDoc* LoadedVavuroRuze() = 0;
  // Writes the Vavuro Ruze to its own file.
  virtual void SaveVavuroRuze() = 0;
  // The status bar shows a word or character count and is not hidden by full screen.
  virtual bool CountsShown() = 0;
  // The main window is enabled, no dialog holds it and no pop-up menu is open: a question may be
  // asked.
  virtual bool ReadyForQuestions() = 0;
  // Offers a spellchecker for each language met without one and not offered yet in this run;
  // the main window closes when an installer must run after it.
  virtual void OfferMissingSpellcheckers() = 0;
};

// The options show the status bar with a word or character count ("SBarPanels" bits 7 to 9).
bool StatusBarCountsShown();

// The verdict of the wrong-language check: with own misspellings found by the document's
// spellchecker, best by the spellchecker that found fewest, and characters in the text stories,
// the document probably holds text of the other language.
bool WrongLanguageSuspected(int32_t own, int32_t best, int32_t characters);

class TIdleWork {
public:
  TIdleWork(TCommandDispatcher& commands, TDocDispatcher& documents, IIdleHost& host);
  ~TIdleWork();
  TIdleWork(const TIdleWork&) = delete;
  TIdleWork& operator=(const TIdleWork&) = delete;

  // The idle pass; a call from within a running pass returns at once.
  void IdleHandler();
  // One tick of a timer.
  void Timer(int id);
  void SetEmergencyClose(TEmergencyClose* emergency) { FEmergency = emergency; }
  // The window commands put a side-by-side pair back from the idle pass when asked.
  void SetWindowCommands(TWindowCommandExecutor* windows) { FWindows = windows; }
  // A document to activate at the next idle pass (after a linked undo or redo in another
  // document); nothing when it has closed by then.
  void RequestActivation(TDoc& doc) { FDocToActivate = &doc; }
  // A tool window that follows the program's state (the character map, say) is called by timer 12
  // while it is installed; an empty function removes it.
  void SetTimerHook(std::function<void()> hook) { FTimerHook = std::move(hook); }
  // The languages' word-usage data, whose stored part the idle pass parses once the user has been
  // idle for five seconds while Zidad Uvud is on.
  void SetWordUsageData(TOverusedWordsStore* data) { FWordUsage = data; }
  // A tip asked for at start-up (the help commands' marker) is shown by the idle pass, its
  // sounds muted; the tips command clears the marker.
  void SetHelpCommands(THelpCommandExecutor* help) { FHelp = help; }

  // ---- the steps (public for their callers and tests)

  // The document asked for is activated when it is still open; side by side with synchronised
  // scrolling, the other document of the pair is scrolled to the active one's height.
  void ActivateRequestedDocument();

  // Timer 1: for a document with incomplete pagination after 300 ms of idleness, five more pages
  // at a time until it is complete or 50 ms have passed; the pagination fields are refreshed
  // after 5000 ms of idleness.
  void PaginateInBackground(TDoc& doc);
  // Timer 100: every open document whose backup interval has passed, that is modified and has
  // been edited since its last backup, is written to a temporary file that becomes its backup.
  void WriteTimedBackups();
  // Timer 100: every "AutoSave" minutes (never at 0) each open document writes its Safe Copy
  // when it changed since its last one, and a modified Vavuro Ruze is saved to its own file.
  void WriteSafeCopies();
  // Every open document writes its Safe Copy now when it changed since its last one (the
  // program is told to end).
  void WriteSafeCopiesNow();
  // Timer 100: after five seconds of idleness, while a question may be asked, the offer of a
  // spellchecker for the languages met without one.
  void OfferMissingSpellcheckers();

  // The idle pass's counts for the status bar: the paragraphs of the text stories whose counts
  // are not kept are counted, from the last one on, until 100 ms have passed; once every count
  // is kept, on one pass in ten (the random source decides) the document's totals are added up
  // again and the command states refreshed when they changed.
  void CountWords(TDoc& doc);
  // The document's totals as last added up; nullptr before.
  const TTextCounts* KeptCounts(const TDoc& doc) const;
  // The source of the one-in-ten draw (tests fix it).
  void SetRandomSource(std::function<uint32_t()> random) { FRandom = std::move(random); }

  // The wrong-language question for a document, asked at most once per document: on Yes all
  // text of the text stories that is not marked as no-proofing text takes the language, which
  // also becomes the document's default language, in one undoable operation.
  bool OfferLanguage(TDoc& doc, int32_t language, const std::string& languageName);

  // The frame of the spelling-status animation (0-5), moved on by timer 10.
  int SpellingAnimation() const { return FSpellingAnimation; }

  // When the last Safe Copies were written (clock milliseconds).
  uint32_t LastSafeCopies() const { return FLastSafeCopies; }

private:
  struct TBackupState {
    uint32_t LastBackup = 0;
    int32_t HistoryPosition = -1;
  };
  bool Stopped();
  // Writes the Safe Copies of the open documents; false when a held one was left for later.
  bool SaveSafeCopies(bool skipHeld);
  TBackupState& BackupStateOf(const TDoc& doc);
  bool WriteBackup(TDoc& doc);

  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  IIdleHost& FHost;
  TEmergencyClose* FEmergency = nullptr;
  TWindowCommandExecutor* FWindows = nullptr;
  std::function<void()> FTimerHook;
  TOverusedWordsStore* FWordUsage = nullptr;
  THelpCommandExecutor* FHelp = nullptr;
  TDoc* FDocToActivate = nullptr;  // compared with the open documents only, never followed first
  bool FInIdle = false;
  bool FBackingUp = false;
  int FSpellingAnimation = 0;
  uint32_t FLastSafeCopies = 0;
  std::map<const TDoc*, TBackupState> FBackups;
  std::map<const TDoc*, bool> FLanguageWarned;
  std::map<const TDoc*, TTextCounts> FCounts;
  std::function<uint32_t()> FRandom;
};
