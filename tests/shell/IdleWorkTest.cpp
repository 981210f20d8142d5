// The background work on a fake clock: the idle pass, background pagination, timed backups,
// Safe Copies and the emergency close after a failed sensitive operation.
#include "shell/desktop/IdleWork.h"

#include <algorithm>
#include <filesystem>

#include "core/Messages.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "core/OverusedWordsData.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Statistics.h"
#include "files/Backups.h"
#include "files/SafeCopies.h"
#include "shell/CommandFamilyFixture.h"
#include "core/RichMessage.h"
#include "shell/desktop/EmergencyClose.h"
#include "shell/documents/ShellDocHost.h"
#include "shell/StatusBarValues.h"
#include "shell/StatusPanels.h"
#include "support/RecordingEmergencyHost.h"
#include "support/RecordingIdleHost.h"

namespace fs = std::filesystem;

namespace {

class IdleWorkTest : public commandfamily::CommandFamilyTest {
protected:
  void SetUp() override {
    CommandFamilyTest::SetUp();
    commands.SetClock([this] { return Now += Advance; });
    commands.MarkUserAction();
    idle.SetEmergencyClose(&emergency);
    Options().LoadSave.BackupFolder = (home / "backups").string();
  }
  void Type(TDoc& doc, const char16_t* text) {
    TTypeTextArgs typing;
    typing.Text = text;
    ExecuteCommand(doc, typing);
  }
  size_t SafeCopyCount() {
    size_t count = 0;
    std::error_code error;
    for (const auto& file : fs::directory_iterator(SafeCopyFolder(), error))
      count += file.path().extension() == ".qad" ? 1 : 0;
    return count;
  }
  // Moves the clock on by whole minutes and runs timer 100.
  void AfterMinutes(double minutes) {
    Now += static_cast<uint32_t>(minutes * 60000);
    idle.Timer(mtHousekeeping);
  }

  uint32_t Now = 100000, Advance = 0;
  testsupport::TRecordingIdleHost idleHost;
  testsupport::TRecordingEmergencyHost emergencyHost;
  TEmergencyClose emergency{dispatcher, emergencyHost};
  TIdleWork idle{commands, dispatcher, idleHost};
};

TEST_F(IdleWorkTest, TheSpellingIconTimerRefreshesTheStatesOnlyWhileTheActiveDocumentIsChecked) {
  testsupport::TRecordingIdleHost host;
  TIdleWork work{commands, dispatcher, host};
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  for (const uint8_t state : {uint8_t{5}, uint8_t{2}, uint8_t{4}, uint8_t{5}}) {
    doc.BackgroundSpelling = state;
    work.Timer(mtSpellingIcon);
  }
  EXPECT_EQ(host.Invalidations, 2);
  // The animation moves on with every tick, over six frames.
  EXPECT_EQ(work.SpellingAnimation(), 4);
  work.Timer(mtSpellingIcon);
  work.Timer(mtSpellingIcon);
  EXPECT_EQ(work.SpellingAnimation(), 0);
}

TEST_F(IdleWorkTest, TimerTwelveCallsTheInstalledHookUntilItIsRemovedOrTheProgramEnds) {
  testsupport::TRecordingIdleHost host;
  TIdleWork work{commands, dispatcher, host};
  int calls = 0;
  work.Timer(mtHook);  // nothing installed
  work.SetTimerHook([&calls] { ++calls; });
  work.Timer(mtHook);
  work.Timer(mtHook);
  work.Timer(mtSpellingIcon);
  EXPECT_EQ(calls, 2);
  host.Ending = true;
  work.Timer(mtHook);
  EXPECT_EQ(calls, 2) << "not while the program ends";
  host.Ending = false;
  work.SetTimerHook(nullptr);
  work.Timer(mtHook);
  EXPECT_EQ(calls, 2);
  const auto period = std::find_if(std::begin(kMainTimers), std::end(kMainTimers),
                                   [](const TMainTimerPeriod& timer) { return timer.Id == mtHook; });
  ASSERT_NE(period, std::end(kMainTimers)) << "the window runs timer 12";
  EXPECT_EQ(period->Milliseconds, 150);
}

TEST_F(IdleWorkTest, TheFontCacheTimerAlsoLooksForChangedFonts) {
  testsupport::TRecordingIdleHost host;
  TIdleWork work{commands, dispatcher, host};
  work.Timer(mtPagination);
  work.Timer(mtHook);
  EXPECT_EQ(host.Calls, "");
  work.Timer(mtFontCache);
  EXPECT_EQ(host.Calls, "sort check ");
}

// Timer 100 offers spellcheckers for the languages met without one only once the user has been
// idle for five seconds, and only while a question may be asked; other timers and the idle pass
// never do.
TEST_F(IdleWorkTest, TheSpellcheckerOfferWaitsForFiveIdleSecondsAndAFreeWindow) {
  struct TCase {
    uint32_t IdleMs;
    bool Ready, Ending, OperationRunning;
    int Offers;
  };
  const TCase cases[] = {
      {4999, true, false, false, 0}, {5000, true, false, false, 1},  {60000, true, false, false, 1},
      {60000, false, false, false, 0},  // a dialog or pop-up menu is up
      {60000, true, true, false, 0},    // the program ends
      {60000, true, false, true, 0},    // a cancellable operation runs
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.IdleMs << " ms idle, ready " << c.Ready << ", ending " << c.Ending
                                    << ", operation " << c.OperationRunning);
    testsupport::TRecordingIdleHost host;
    host.Ready = c.Ready;
    host.Ending = c.Ending;
    host.OperationRunning = c.OperationRunning;
    TIdleWork work{commands, dispatcher, host};
    commands.MarkUserAction();
    Now += c.IdleMs;
    for (const TMainTimerPeriod& timer : kMainTimers)
      if (timer.Id != mtHousekeeping) work.Timer(timer.Id);
    work.IdleHandler();
    EXPECT_EQ(host.Offers, 0) << "only timer 100 offers";
    work.Timer(mtHousekeeping);
    EXPECT_EQ(host.Offers, c.Offers);
  }
}

TEST_F(IdleWorkTest, TheStoredWordUsageDataIsParsedAfterFiveIdleSecondsWhileZidadUvudIsOn) {
  TLangCustomData record;
  record.Lang = 9;
  record.Lists = {"go,goes,went\r\n", "", "", ""};
  TOverusedWordsOptions& stored = Options().OverusedWords;
  stored.RawCustomData = EncodeLangCustomData({record});
  stored.HaveRawCustomData = true;
  TOverusedWordsStore usage(stored);
  idle.SetWordUsageData(&usage);
  Options().Edit.ZidadUvud = true;
  Now += 4000;
  idle.IdleHandler();
  EXPECT_TRUE(usage.RawDataPending()) << "idle for four seconds only";
  Options().Edit.ZidadUvud = false;
  Now += 2000;
  idle.IdleHandler();
  EXPECT_TRUE(usage.RawDataPending()) << "not while Zidad Uvud is off";
  Options().Edit.ZidadUvud = true;
  idle.IdleHandler();
  EXPECT_FALSE(usage.RawDataPending());
  EXPECT_EQ(usage.GetOverusedWordsLangData(9).CustomFamilies, (std::vector<AnsiString>{"go,goes,went"}));
  idle.SetWordUsageData(nullptr);
  stored = TOverusedWordsOptions();
}

TEST_F(IdleWorkTest, ADocumentAskedForIsActivatedByTheNextIdlePassWhileStillOpen) {
  TDoc& first = Open("first.rtf", commandfamily::RtfOfParagraphs(300));
  TDoc& second = Open("second.rtf", commandfamily::RtfOfParagraphs(300));
  first.PaginateRest();
  second.PaginateRest();
  ASSERT_EQ(dispatcher.ActiveDoc(), &second);
  idle.RequestActivation(first);
  EXPECT_EQ(dispatcher.ActiveDoc(), &second) << "not at once";
  // Side by side with synchronised scrolling the other one comes to the activated one's height.
  dispatcher.Flags |= dfSideBySide;
  dispatcher.SideBySideFirst = &first;
  dispatcher.SideBySideSecond = &second;
  Options().Internal.SideBySide_SyncScroll = true;
  ViewOf(first).ScrollY = 900;
  idle.IdleHandler();
  EXPECT_EQ(dispatcher.ActiveDoc(), &first);
  EXPECT_EQ(ViewOf(second).ScrollY, 900);
  dispatcher.Flags &= static_cast<uint16_t>(~dfSideBySide);
  dispatcher.SideBySideFirst = dispatcher.SideBySideSecond = nullptr;
  // A document that closed before the pass is not looked for.
  idle.RequestActivation(second);
  dispatcher.CloseDocument(second);
  idle.IdleHandler();
  EXPECT_EQ(dispatcher.ActiveDoc(), &first);
}

TEST_F(IdleWorkTest, EachIdlePassLetsTheClipboardBeCollectedUnlessTheWorkIsStopped) {
  testsupport::TRecordingIdleHost host;
  TIdleWork work{commands, dispatcher, host};
  work.IdleHandler();
  work.IdleHandler();
  EXPECT_EQ(host.Collections, 2);
  host.Ending = true;
  work.IdleHandler();
  EXPECT_EQ(host.Collections, 2) << "nothing is collected while the program ends";
}

TEST_F(IdleWorkTest, CountsAreKeptPerParagraphAndAddedUpOnOnePassInTen) {
  Options().MainView.StatusBar = true;
  Options().View.SBarPanels = 1 << 9;
  uint32_t draw = 3;
  idle.SetRandomSource([&draw] { return draw; });
  TDoc& doc = Open("counted.rtf", commandfamily::RtfOfParagraphs(40, "Several words, of text"));
  ASSERT_EQ(dispatcher.ActiveDoc(), &doc);
  TDocRange stories;
  GetTextStoriesRange(doc, stories);
  const auto uncounted = [&] {
    int count = 0;
    for (int32_t p = stories.Start.Par; p <= stories.End.Par; ++p) count += (doc.ParAt(p)->Flags & pfCountsValid) ? 0 : 1;
    return count;
  };
  const auto whole = [&] {
    TDocStatistics stats;
    TScopedFlag quick(doc, dfQuickWordCount);
    ComputeStatistics(doc, stats);
    return stats;
  };
  idle.IdleHandler();
  EXPECT_EQ(uncounted(), 0);
  EXPECT_EQ(idle.KeptCounts(doc), nullptr) << "the draw was not 0: no sum yet";
  draw = 20;
  idle.IdleHandler();
  ASSERT_NE(idle.KeptCounts(doc), nullptr);
  const TDocStatistics expected = whole();
  EXPECT_EQ(idle.KeptCounts(doc)->Words, expected.Words);
  EXPECT_EQ(idle.KeptCounts(doc)->CharsWithoutSpaces, expected.CharsWithoutSpaces);
  EXPECT_EQ(idle.KeptCounts(doc)->CharsWithSpaces, expected.CharsWithSpaces);
  EXPECT_FALSE(doc.Edit.HasSelection()) << "the selection is given back";

  // The status bar takes the kept totals while the document stays as it was.
  TStatusBarValues status;
  status.KeptCounts = [this](const TDoc& counted) { return idle.KeptCounts(counted); };
  EXPECT_EQ(status.ValuesOf(doc, true, 1000).Words, expected.Words);

  // An edit leaves only its paragraphs to count again; the walk keeps to its 100 ms.
  for (int32_t p : {3, 9, 15, 21, 27}) {
    doc.Edit.Caret = TDocPos{p, 0, 0, 0};
    doc.Edit.Selection.SetRange(p, 0, p, 0);
    Type(doc, u"More words ");
  }
  EXPECT_EQ(uncounted(), 5);
  Advance = 60;
  idle.IdleHandler();
  const int left = uncounted();
  EXPECT_GT(left, 0) << "stopped after its budget";
  EXPECT_LT(left, 5);
  Advance = 0;
  draw = 0;
  idle.IdleHandler();
  EXPECT_EQ(uncounted(), 0);
  EXPECT_EQ(idle.KeptCounts(doc)->Words, expected.Words) << "the walk ended before the first paragraph: no sum yet";
  idle.IdleHandler();
  EXPECT_EQ(idle.KeptCounts(doc)->Words, whole().Words);
  EXPECT_EQ(idle.KeptCounts(doc)->Words, expected.Words + 10);
}

// A long document is not counted by the status bar itself (at start-up that took longer than
// showing the window): its count panels stay empty until the background work has added it up,
// and after an edit they show the last count until the next one.
TEST_F(IdleWorkTest, ALongDocumentIsCountedByTheBackgroundWorkAlone) {
  Options().MainView.StatusBar = true;
  Options().View.SBarPanels = 1 << 9;
  uint32_t draw = 0;
  idle.SetRandomSource([&draw] { return draw; });
  // About 110,000 characters.
  TDoc& doc = Open("long.rtf", commandfamily::RtfOfParagraphs(2000, "Several words of a longer text here, fifty chars"));
  TStatusBarValues status;
  status.KeptCounts = [this](const TDoc& counted) { return idle.KeptCounts(counted); };
  TStatusValues values = status.ValuesOf(doc, true, 1000);
  EXPECT_FALSE(values.CountsKnown);
  EXPECT_EQ(StatusPanelText(9, values), "");
  EXPECT_TRUE(status.CountsPending()) << "a later refresh takes the counts";
  for (int pass = 0; pass < 100 && !idle.KeptCounts(doc); ++pass) idle.IdleHandler();
  ASSERT_NE(idle.KeptCounts(doc), nullptr);
  TDocStatistics whole;
  {
    TScopedFlag quick(doc, dfQuickWordCount);
    ComputeStatistics(doc, whole);
  }
  ASSERT_EQ(whole.Words, 2000 * 10);
  values = status.ValuesOf(doc, true, 1100);
  EXPECT_TRUE(values.CountsKnown);
  EXPECT_EQ(values.Words, whole.Words);
  EXPECT_EQ(StatusPanelText(9, values), "Words: 20,000");
  EXPECT_FALSE(status.CountsPending());

  doc.Edit.Caret = TDocPos{5, 0, 0, 0};
  doc.Edit.Selection.SetRange(5, 0, 5, 0);
  Type(doc, u"More words ");
  values = status.ValuesOf(doc, true, 5000);
  EXPECT_TRUE(values.CountsKnown);
  EXPECT_EQ(values.Words, whole.Words) << "the last count until the background adds it up again";
  EXPECT_TRUE(status.CountsPending());
  for (int pass = 0; pass < 100 && idle.KeptCounts(doc)->Words == whole.Words; ++pass) idle.IdleHandler();
  values = status.ValuesOf(doc, true, 5100);
  EXPECT_EQ(values.Words, whole.Words + 2);
  EXPECT_FALSE(status.CountsPending());

  // A selection is counted at once, and the text's counts are not shown for it afterwards.
  doc.Edit.Selection.SetRange(0, 0, 0, 8);
  status.Forget();
  values = status.ValuesOf(doc, true, 7000);
  EXPECT_EQ(values.Words, 1);
  doc.Edit.Selection.SetRange(0, 0, 0, 0);
  Type(doc, u"x");
  values = status.ValuesOf(doc, true, 9000);
  EXPECT_FALSE(values.CountsKnown) << "the last count was of the selection";
}

TEST_F(IdleWorkTest, PaginationWaitsForIdlenessAndStepsFivePagesWithinItsBudget) {
  TDoc& doc = Open("long.rtf", commandfamily::RtfOfParagraphs(2000));
  doc.FreePagesFrom(0);
  ASSERT_FALSE(doc.Flag(dfLayoutComplete));
  commands.MarkUserAction();
  Now += 299;
  idle.Timer(mtPagination);
  EXPECT_EQ(doc.PageCount(), 0) << "the user was active 299 ms ago";
  // Every reading of the clock moves it on 20 ms: the budget of 50 ms allows three steps.
  Now += 1;
  Advance = 20;
  idle.Timer(mtPagination);
  Advance = 0;
  EXPECT_EQ(doc.PageCount(), 15);
  // Without time passing the rest comes in one tick.
  idle.Timer(mtPagination);
  EXPECT_TRUE(doc.Flag(dfLayoutComplete));
  EXPECT_GT(doc.PageCount(), 15);
}

// Side by side both documents show: the other one is paginated in the background too, and a
// document that is not of the pair is left for when it is active.
TEST_F(IdleWorkTest, SideBySideTheOtherDocumentIsPaginatedToo) {
  TDoc& other = Open("other.rtf", commandfamily::RtfOfParagraphs(600));
  TDoc& outside = Open("outside.rtf", commandfamily::RtfOfParagraphs(600));
  TDoc& active = Open("active.rtf", commandfamily::RtfOfParagraphs(600));
  ASSERT_EQ(dispatcher.ActiveDoc(), &active);
  for (TDoc* doc : {&other, &outside, &active}) doc->FreePagesFrom(0);
  dispatcher.SideBySideFirst = &other;
  dispatcher.SideBySideSecond = &active;
  dispatcher.Flags |= dfSideBySide;
  Now += 300;
  for (int i = 0; i < 3; ++i) idle.Timer(mtPagination);
  EXPECT_TRUE(active.Flag(dfLayoutComplete));
  EXPECT_TRUE(other.Flag(dfLayoutComplete));
  EXPECT_EQ(outside.PageCount(), 0);
  dispatcher.Flags &= static_cast<uint16_t>(~dfSideBySide);
  dispatcher.SideBySideFirst = dispatcher.SideBySideSecond = nullptr;
}

// A search that pumps messages holds its document (the deferred-painting flag pushed): the idle
// work leaves it alone, and does what it left once the flag is popped.
TEST_F(IdleWorkTest, ADocumentHeldByASearchIsNeitherCountedPaginatedNorWritten) {
  Options().MainView.StatusBar = true;
  Options().View.SBarPanels = 1 << 9;
  Options().LoadSave.Backup_MinDiff = 0;
  Options().LoadSave.AutoSave = 0;
  idle.SetRandomSource([] { return 0u; });
  TDoc& doc = Open("held.rtf", commandfamily::RtfOfParagraphs(2000));
  idle.Timer(mtHousekeeping);  // the backup interval starts now
  Options().LoadSave.AutoSave = 3;
  const size_t copiesBefore = SafeCopyCount();
  Type(doc, u"typed ");
  doc.FreePagesFrom(0);
  for (int32_t p = 0; p < doc.ParCount(); ++p) doc.ParAt(p)->Flags &= ~pfCountsValid;
  Now = std::max(Now, idle.LastSafeCopies()) + 3 * 60000;

  doc.PushFlagOn(dfPaintingDeferred);
  Now += 300;
  idle.Timer(mtPagination);
  idle.IdleHandler();
  idle.Timer(mtHousekeeping);
  EXPECT_EQ(doc.PageCount(), 0);
  EXPECT_EQ(idle.KeptCounts(doc), nullptr);
  EXPECT_FALSE(doc.ParAt(0)->Flags & pfCountsValid);
  EXPECT_TRUE(ListBackups(Options().LoadSave.BackupFolder).empty());
  EXPECT_EQ(SafeCopyCount(), copiesBefore);

  doc.PopFlag();
  idle.Timer(mtPagination);
  idle.IdleHandler();
  idle.Timer(mtHousekeeping);
  EXPECT_GT(doc.PageCount(), 0);
  EXPECT_NE(idle.KeptCounts(doc), nullptr);
  EXPECT_EQ(ListBackups(Options().LoadSave.BackupFolder).size(), 1u);
  EXPECT_EQ(SafeCopyCount(), copiesBefore + 1) << "the round left for the held document comes at once";
}

TEST_F(IdleWorkTest, TimedBackupsFollowTheIntervalAndSkipUnchangedDocuments) {
  struct Case {
    int32_t Index;
    double Minutes;
    bool Edit;
    size_t Backups;
    bool EditedBeforeSeen = false;  // typed before the backups' first look at the document
  };
  // Index 0 is one minute, index 2 five minutes.
  const Case cases[] = {{0, 0.9, true, 0},        {0, 1.0, true, 1}, {2, 4.5, true, 0}, {2, 5.0, true, 1},
                        {0, 3, false, 0},         {0, 0.9, true, 0, true}, {0, 1.0, true, 1, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    Options().LoadSave.Backup_MinDiff = c.Index;
    Options().LoadSave.BackupFolder = (home / ("backups" + std::to_string(n))).string();
    TDoc& doc = Open("b" + std::to_string(n++) + ".rtf", commandfamily::RtfOfParagraphs(2));
    if (c.EditedBeforeSeen) Type(doc, u"typed ");
    idle.Timer(mtHousekeeping);  // the interval starts now
    if (c.Edit && !c.EditedBeforeSeen) Type(doc, u"typed ");
    AfterMinutes(c.Minutes);
    const std::vector<TBackupFile> backups = ListBackups(Options().LoadSave.BackupFolder);
    ASSERT_EQ(backups.size(), c.Backups);
    if (c.Backups) {
      EXPECT_NE(testsupport::ReadFileBytes(backups[0].Path).find("typed"), std::string::npos);
    }
    dispatcher.CloseDocument(doc);
  }
}

TEST_F(IdleWorkTest, ABackupWaitsForTheNextEdit) {
  Options().LoadSave.Backup_MinDiff = 0;
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(2));
  idle.Timer(mtHousekeeping);
  Type(doc, u"typed ");
  AfterMinutes(1);
  ASSERT_EQ(ListBackups(Options().LoadSave.BackupFolder).size(), 1u);
  // Still modified, but at the same place in its history: no second backup.
  fs::remove_all(Options().LoadSave.BackupFolder);
  AfterMinutes(2);
  EXPECT_TRUE(ListBackups(Options().LoadSave.BackupFolder).empty());
}

// The Vavuro Ruze gets no timed backup while it is empty, even when modified and edited; a filled
// one is backed up under the Vavuro Ruze's own file name.
TEST_F(IdleWorkTest, AnEmptyVavuroRuzeGetsNoBackupAndAFilledOneIsKeptUnderItsName) {
  testsupport::TRecordingIdleHost host;
  TIdleWork own{commands, dispatcher, host};
  Options().LoadSave.Backup_MinDiff = 0;
  TDoc& doc = Open("collected.rtf", "{\\rtf1\\ansi \\par}");
  host.VavuroRuze = &doc;
  own.Timer(mtHousekeeping);
  Type(doc, u"x");
  TDeleteRangeArgs erase;
  erase.Start = TDocPos{0, 0, 0, 0};
  erase.End = TDocPos{0, 1, 0, 0};
  ExecuteCommand(doc, erase);
  ASSERT_TRUE(doc.Modified);
  ASSERT_EQ(doc.ParCount(), 1);
  Now += 60000;
  own.Timer(mtHousekeeping);
  EXPECT_TRUE(ListBackups(Options().LoadSave.BackupFolder).empty()) << "empty: no backup";
  Type(doc, u"gathered words");
  Now += 60000;
  own.Timer(mtHousekeeping);
  const std::vector<TBackupFile> backups = ListBackups(Options().LoadSave.BackupFolder);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].Group, "vavuro ruze.rtf");
  EXPECT_NE(testsupport::ReadFileBytes(backups[0].Path).find("gathered words"), std::string::npos);
}

TEST_F(IdleWorkTest, SafeCopiesComeEveryAutoSaveMinutesAndNeverAtZero) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(2));
  Type(doc, u"typed ");
  Options().LoadSave.AutoSave = 0;
  AfterMinutes(30);
  EXPECT_EQ(SafeCopyCount(), 0u);
  Options().LoadSave.AutoSave = 3;
  Now = idle.LastSafeCopies();
  AfterMinutes(2.9);
  EXPECT_EQ(SafeCopyCount(), 0u);
  AfterMinutes(0.1);
  EXPECT_EQ(SafeCopyCount(), 1u);
}

// The Vavuro Ruze has no Safe Copy: a round of Safe Copies saves it instead, only when it is
// loaded and modified, and never with "AutoSave" 0.
TEST_F(IdleWorkTest, ARoundOfSafeCopiesSavesAModifiedVavuroRuze) {
  testsupport::TRecordingIdleHost host;
  TIdleWork own{commands, dispatcher, host};
  TDoc& collected = Open("collected.rtf", "{\\rtf1\\ansi Clips\\par}");
  host.VavuroRuze = &collected;
  auto round = [&](double minutes) {
    Now += static_cast<uint32_t>(minutes * 60000);
    own.Timer(mtHousekeeping);
    return host.VavuroRuzeSaves;
  };
  Options().LoadSave.AutoSave = 3;
  Now = own.LastSafeCopies();
  ASSERT_FALSE(collected.Modified);
  host.VavuroRuzeLoaded = true;
  EXPECT_EQ(round(3), 0) << "unmodified";
  Type(collected, u"gathered ");
  host.VavuroRuzeLoaded = false;
  EXPECT_EQ(round(3), 0) << "not loaded";
  host.VavuroRuzeLoaded = true;
  EXPECT_EQ(round(1), 0) << "before the round is due";
  EXPECT_EQ(round(2), 1);
  EXPECT_EQ(SafeCopyCount(), 0u) << "no Safe Copy of the Vavuro Ruze itself";
  Options().LoadSave.AutoSave = 0;
  EXPECT_EQ(round(30), 1) << "AutoSave 0";
}

TEST_F(IdleWorkTest, AFailedSensitiveOperationClosesItsDocumentAtTheNextIdlePass) {
  struct Case {
    bool Modified, VavuroRuze;
    uint8_t Answer;
    size_t Messages;
    bool Saved;
  };
  const Case cases[] = {{true, false, mbkYes, 2, true},
                        {true, false, mbkNo, 2, false},
                        {false, false, mbkYes, 1, false},
                        {true, true, mbkYes, 1, false}};
  TShellDocHost host(dispatcher);
  host.ProvideEmergencyClose(&emergency);
  RegisterDocHost(&host);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    TDoc& doc = Open("doc" + std::to_string(n++) + ".rtf", commandfamily::RtfOfParagraphs(2));
    if (c.Modified) Type(doc, u"typed ");
    emergencyHost.VavuroRuze = c.VavuroRuze ? &doc : nullptr;
    emergencyHost.Saved.clear();
    emergencyHost.Events.clear();
    presenter.Shown.clear();
    dispatcher.EnterSensitiveOperation(doc);
    OpenDocList().SensitiveOperationFailed(doc, "broken");
    ASSERT_NE(dispatcher.Entry(doc), nullptr) << "still open while the operation unwinds";
    presenter.Click(mbkOK);
    presenter.Click(c.Answer);
    const fs::path file = doc.FileName;
    idle.IdleHandler();
    EXPECT_EQ(dispatcher.DocCount(), 0);
    EXPECT_FALSE(dispatcher.InSensitiveOperation());
    EXPECT_FALSE(emergency.Running());
    ASSERT_EQ(presenter.Shown.size(), c.Messages);
    EXPECT_EQ(presenter.Shown[0].Text, "Exception with message\r\"broken\"\rraised while executing sensitive "
                                       "operation. Document \"" + file.string() + "\" will be closed.");
    if (c.Messages > 1) {
      EXPECT_EQ(presenter.Shown[1].DlgType, mtError);
    }
    ASSERT_EQ(emergencyHost.Saved.size(), c.Saved ? 1u : 0u);
    if (c.Saved) {
      EXPECT_EQ(emergencyHost.Saved[0], home / ("doc" + std::to_string(n - 1) + "_Emergency saving.rtf"));
    }
    EXPECT_EQ(emergencyHost.Events, c.VavuroRuze ? "min vr-freed restore " : "min restore ");
  }
  RegisterDocHost(nullptr);
}

// The Vavuro Ruze's document is none of the open documents: its failure still closes it (its
// window hidden, its object freed) without offering a save.
TEST_F(IdleWorkTest, AFailedSensitiveOperationInTheVavuroRuzeFreesIt) {
  TShellDocHost host(dispatcher);
  host.ProvideEmergencyClose(&emergency);
  RegisterDocHost(&host);
  auto held = std::make_unique<TDoc>(true);
  held->InitNew();
  held->Modified = 1;
  emergencyHost.VavuroRuze = held.get();
  dispatcher.EnterSensitiveOperation(*held);
  OpenDocList().SensitiveOperationFailed(*held, "broken");
  presenter.Click(mbkOK);
  idle.IdleHandler();
  EXPECT_EQ(emergencyHost.Events, "min vr-freed restore ");
  ASSERT_EQ(presenter.Shown.size(), 1u) << "no save is offered";
  EXPECT_NE(presenter.Shown[0].Text.find("raised while executing sensitive operation"), std::string::npos);
  EXPECT_TRUE(emergencyHost.Saved.empty());
  EXPECT_FALSE(dispatcher.InSensitiveOperation());
  RegisterDocHost(nullptr);
}

// The closing message quotes the exception's text and names the document as they stand: a file
// name or an error holding carets or a placeholder shows them.
TEST_F(IdleWorkTest, TheEmergencyMessageQuotesErrorAndDocumentAsTheyStand) {
  const std::pair<const char*, const char*> cases[] = {
      {"no room for \"a^b.rtf\"", "plain.rtf"}, {"broken", "x^p%s.rtf"}, {"%s at ^^", "y^b.rtf"}};
  TShellDocHost host(dispatcher);
  host.ProvideEmergencyClose(&emergency);
  RegisterDocHost(&host);
  for (const auto& [error, name] : cases) {
    SCOPED_TRACE(name);
    TDoc& doc = Open(name, commandfamily::RtfOfParagraphs(1));
    presenter.Shown.clear();
    dispatcher.EnterSensitiveOperation(doc);
    OpenDocList().SensitiveOperationFailed(doc, error);
    presenter.Click(mbkOK);
    const fs::path file = doc.FileName;
    idle.IdleHandler();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(RichMessagePlainText(presenter.Shown[0].Text),
              "Exception with message\r\"" + std::string(error) +
                  "\"\rraised while executing sensitive operation. Document \"" + file.string() + "\" will be closed.");
  }
  RegisterDocHost(nullptr);
}

TEST_F(IdleWorkTest, TheIdlePassDoesNotRunWithinItself) {
  testsupport::TRecordingIdleHost host;
  host.StatesInvalid = true;
  TIdleWork work(commands, dispatcher, host);
  // Refreshing the command states lets the event loop empty again (a menu being rebuilt).
  host.AfterUpdate = [&work] { work.IdleHandler(); };
  work.IdleHandler();
  EXPECT_EQ(host.Updates, 1);
  work.IdleHandler();
  EXPECT_EQ(host.Updates, 2);
}

TEST(EmergencyNameTest, TheNameKeepsItsFolderAndExtension) {
  EXPECT_EQ(TEmergencyClose::EmergencyName("/a/b/Report.docx"), fs::path("/a/b/Report_Emergency saving.docx"));
  EXPECT_EQ(TEmergencyClose::EmergencyName("/a/Notes"), fs::path("/a/Notes_Emergency saving"));
}

}  // namespace

namespace {

TEST(WrongLanguageVerdictTest, FewerMisspellingsByEnoughPointToAnotherLanguage) {
  struct Case {
    int32_t Own, Best, Characters;
    bool Suspected;
  };
  const Case cases[] = {
      {40, 5, 7000, true},     // far fewer, and few for the text's length
      {9, 0, 7000, false},     // fewer than ten misspellings of its own: never below c - 10
      {30, 20, 7000, false},   // exactly c - 10 is not below
      {30, 19, 7000, true},
      {200, 181, 70000, false},  // 181 is not below 90 % of 200 (180)
      {200, 179, 70000, true},
      {40, 5, 350, false},     // 5 is not below 350 / 70
      {40, 4, 350, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrongLanguageSuspected(c.Own, c.Best, c.Characters), c.Suspected)
        << c.Own << " " << c.Best << " " << c.Characters;
}

TEST_F(IdleWorkTest, TheWrongLanguageQuestionIsAskedOnceAndYesSetsTheLanguage) {
  TDoc& doc = Open("lang.rtf", commandfamily::RtfOfParagraphs(3));
  presenter.Click(mbkNo);
  EXPECT_FALSE(idle.OfferLanguage(doc, 1036, "French (France)"));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("\r\rFrench (France)"), std::string::npos);
  EXPECT_FALSE(idle.OfferLanguage(doc, 1036, "French (France)")) << "asked once per document";
  EXPECT_EQ(presenter.Shown.size(), 1u);
  TDoc& other = Open("lang2.rtf", commandfamily::RtfOfParagraphs(3));
  presenter.Click(mbkYes);
  ASSERT_TRUE(idle.OfferLanguage(other, 1036, "French (France)"));
  EXPECT_EQ(GetLanguageAt(other, 0, 2), 1036);
  EXPECT_EQ(GetLanguageAt(other, 2, 2), 1036);
}

}  // namespace
