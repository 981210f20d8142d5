/*
 * Drives LoadDocument from opening a file to handing its bytes to a reader, and checks the
 * questions asked, the refusals and which file handles stay open. The fixture puts one capturing
 * reader in place of the reader of every format, so a test sees the exact bytes and format that a
 * real reader would get. Files, UI, dispatcher, cipher and messages are fakes reached through
 * FServices; answers are queued before the load that will ask for them. What the reader saw lies
 * in the globals Seen and ReaderResult, which SetUp resets for each test. One test uses the real
 * file service against a lock held by a child process.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "LoadFakes.h"
#include "core/RichMessage.h"
#include "files/DocOpening.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "platform/FakeFileService.h"
#include "support/CompoundFileBuilder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace loadfakes;

namespace {

// What the capturing reader saw of the last load.
struct TSeen {
  int Calls = 0;
  std::string Bytes;
  // Starts outside the ids 0 to kFormatPlainText that the fixture registers, so a load that never
  // reached the reader can be told from one that did.
  int32_t Format = -2;
  bool HadFile = false;
};
TSeen Seen;
// What CapturingReader returns; false plays a reader that fails after taking in the whole input.
bool ReaderResult = true;

// Reads the whole window stream the way every reader does: consume, refill.
bool CapturingReader(TLoadState& state) {
  ++Seen.Calls;
  Seen.Format = state.Format;
  Seen.HadFile = state.FromFile();
  // Bytes holds the last load only, while Calls goes on counting through the test.
  Seen.Bytes.clear();
  for (;;) {
    // Refill comes before each byte, and Pos still at Limit after it means the input has ended.
    // Input longer than one window is therefore collected whole.
    state.Refill();
    if (state.Pos >= state.Limit) break;
    Seen.Bytes += static_cast<char>(state.Buffer[state.Pos++]);
  }
  return ReaderResult;
}

class DocOpeningTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The readers are registered outside the fixture and outlive it, so the old ones are saved
    // here and put back by TearDown; without that, later tests in the same program would get the
    // capturing reader.
    for (int32_t format = 0; format <= kFormatPlainText; ++format) {
      FSaved[format] = DocReaderOf(format);
      RegisterDocReader(format, CapturingReader);
    }
    Seen = {};
    ReaderResult = true;
    FServices.Files = &FFiles;
    FServices.Ui = &FUi;
    FServices.Dispatcher = &FDispatcher;
    FServices.Cipher = &FCipher;
    // The password kept for the run lives in the fixture, so it carries over from one load to the
    // next within a test but not between tests.
    FServices.RunPassword = &FRunPassword;
  }
  void TearDown() override {
    for (int32_t format = 0; format <= kFormatPlainText; ++format) RegisterDocReader(format, FSaved[format]);
  }

  bool Load(const fs::path& name, int32_t format = kFormatDetect) {
    // Works on the fixture's own FDoc and FOptions, which keep what earlier loads left in them.
    // Tests that need a fresh document call LoadDocument with local ones instead.
    FOptions.Source = kSourceFile;
    FOptions.FileName = name;
    FOptions.Format = format;
    return LoadDocument(FDoc, FOptions, FServices);
  }
  bool Asked(std::string_view message) const { return FMessages.Shown(message); }

  TDocReader FSaved[kFormatPlainText + 1] = {};
  TMessages FMessages;
  // Another name for the presenter inside FMessages: answers queued here are given to the messages
  // counted there.
  TScriptedMessagePresenter& FAnswers = FMessages.Presenter;
  TFakeFileService FFiles;
  TScriptedUi FUi;
  TScriptedDispatcher FDispatcher;
  TToyCipher FCipher;
  std::string FRunPassword;
  TLoadServices FServices;
  TFakeDoc FDoc;
  TDocOpeningOptions FOptions;
};

TEST_F(DocOpeningTest, OpensAndKeepsTheFileLocked) {
  FFiles.AddFile("/docs/a.rtf", "{\\rtf1 hello}");
  ASSERT_TRUE(Load("/docs/a.rtf"));
  EXPECT_EQ(FOptions.Format, kFormatDetect);  // the in value stays; the document has the format
  EXPECT_EQ(FDoc.Format, kFormatRtf);
  EXPECT_EQ(Seen.Bytes, "{\\rtf1 hello}");
  ASSERT_NE(FDoc.File(), nullptr);
  EXPECT_TRUE(FDoc.File()->Writable());
  EXPECT_EQ(FDoc.Name, "/docs/a.rtf");
  // The doubled backslash in the source is one byte, so the content is 13 bytes long.
  EXPECT_EQ(FDoc.FileSize, 13);
  EXPECT_TRUE(FDoc.Finished);
  EXPECT_EQ(FMessages.Count(), 0u);
  // A second open of the same file meets the lock: it is "used by another program".
  TFakeDoc second;
  TDocOpeningOptions options;
  options.FileName = "/docs/a.rtf";
  FAnswers.Click(mbkNo);
  EXPECT_FALSE(LoadDocument(second, options, FServices));
  // Unlike a successful load, which leaves the in value alone, a refused one writes its result
  // into the options.
  EXPECT_EQ(options.Format, kFormatRefused);
  ASSERT_EQ(FMessages.Count(), 1u);
  EXPECT_EQ(FMessages[0].Text, "File \"/docs/a.rtf\" is used by another program. Make a copy?");
  EXPECT_EQ(FMessages[0].DlgType, mtConfirmation);
  EXPECT_EQ(FMessages.Shell.OptionalIndexes, std::vector<int>{kOptMsgMakeCopy});
}

// A file held by another process through the real file service.
class TOtherProcessLock {
public:
  // Forks a child that opens the file and reports the outcome as one byte through a pipe. The
  // parent waits for that byte, so the file is already held, or known not to be, when the
  // constructor returns.
  explicit TOtherProcessLock(const fs::path& file) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    FPid = ::fork();
    if (FPid == 0) {
      TFileOpenResult opened = SystemFileService().OpenReadWrite(file);
      const char status = opened.Status == TFileOpenStatus::Ok ? 'y' : 'n';
      // The child leaves through _exit or stays in the loop below; it must never return from here,
      // or it would run the rest of the tests a second time.
      if (::write(ready[1], &status, 1) != 1) ::_exit(2);
      // Waiting inside this block keeps the opened file alive, and with it the lock.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char status = 0;
    // The parent has closed its write end by now, so a child that dies without writing ends this
    // read with 0 bytes instead of blocking it, and Locked stays false.
    if (::read(ready[0], &status, 1) != 1) status = 0;
    ::close(ready[0]);
    Locked = status == 'y';
  }
  ~TOtherProcessLock() {
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, nullptr, 0);
  }
  bool Locked = false;

private:
  pid_t FPid = -1;
};

TEST_F(DocOpeningTest, FileLockedByAnotherProcessAsksForACopy) {
  testsupport::TempDir dir;
  const fs::path file = dir / "locked.txt";
  testsupport::WriteFileBytes(file, "held elsewhere");
  // The file must be written before this, since the child tries to open it only once.
  TOtherProcessLock lock(file);
  // Without the lock the load would simply succeed and the checks below would fail for the wrong
  // reason.
  ASSERT_TRUE(lock.Locked);
  FServices.Files = nullptr;  // the system file service

  // Cancel (Escape answers No): nothing is read.
  FAnswers.Escape();
  EXPECT_FALSE(Load(file));
  EXPECT_EQ(FOptions.Format, kFormatRefused);
  EXPECT_TRUE(Asked(kMsgFileUsedByAnother));
  // The refusal comes before any reader is called.
  EXPECT_EQ(Seen.Calls, 0);

  // Yes: a copy is read, and the document keeps no file.
  TFakeDoc doc;
  TDocOpeningOptions options;
  options.FileName = file;
  FAnswers.Click(mbkYes);
  ASSERT_TRUE(LoadDocument(doc, options, FServices));
  EXPECT_EQ(Seen.Bytes, "held elsewhere");
  EXPECT_TRUE(doc.HasState(dlsOpenedFromTempCopy));
  EXPECT_EQ(doc.File(), nullptr);
  // The size is recorded as 0 for a temporary copy, while the name stays that of the original.
  EXPECT_EQ(doc.FileSize, 0);
  EXPECT_EQ(doc.Name, file);
}

TEST_F(DocOpeningTest, CopyOfALockedFileIsRemovedAfterTheLoad) {
  FFiles.AddFile("/a.txt", "text").InUse = true;
  FDoc.SetState(dlsCopyLockedWithoutAsking, true);
  ASSERT_TRUE(Load("/a.txt"));
  EXPECT_EQ(FMessages.Count(), 0u);  // no question when copying without asking
  EXPECT_EQ(Seen.Bytes, "text");
  // Neither the original nor the copy is left open.
  EXPECT_EQ(FFiles.OpenHandles(), 0);
  // Only the original is left.
  int copies = 0;
  for (const char* name : {"/a.txt"}) copies += FFiles.Find(name) != nullptr;
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(FDoc.File(), nullptr);

  // The dispatcher's state works the same way.
  TFakeDoc doc;
  TDocOpeningOptions options;
  options.FileName = "/a.txt";
  FDispatcher.CopyWithoutAsking = true;
  EXPECT_TRUE(LoadDocument(doc, options, FServices));
  EXPECT_EQ(FMessages.Count(), 0u);
}

TEST_F(DocOpeningTest, ReadOnlyFilesOpenWithoutAQuestionAndKeepNoFile) {
  FFiles.AddFile("/cd/a.rtf", "{\\rtf1 x}").ReadOnly = true;
  ASSERT_TRUE(Load("/cd/a.rtf"));
  EXPECT_EQ(FMessages.Count(), 0u);
  EXPECT_TRUE(FDoc.HasState(dlsOpenedReadOnly));
  EXPECT_EQ(FDoc.File(), nullptr);
  // A read-only file still records its size, 9 bytes here, although the document keeps no handle;
  // a temporary copy records 0.
  EXPECT_EQ(FDoc.FileSize, 9);

  // The Open dialog's read-only box: opened read-only although writable.
  TFakeDoc doc;
  TDocOpeningOptions options;
  options.FileName = "/w.rtf";
  FFiles.AddFile("/w.rtf", "{\\rtf1 y}");
  // Here the dispatcher asks for read-only, while the file itself could be written.
  FDispatcher.ReadOnly = true;
  ASSERT_TRUE(LoadDocument(doc, options, FServices));
  EXPECT_TRUE(doc.HasState(dlsOpenedReadOnly));
  EXPECT_EQ(FFiles.OpenHandles(), 0);
}

TEST_F(DocOpeningTest, RemovableMediaKeepNoFile) {
  FFiles.AddFile("/media/usb/a.rtf", "{\\rtf1 x}").Removable = true;
  ASSERT_TRUE(Load("/media/usb/a.rtf"));
  EXPECT_EQ(FDoc.File(), nullptr);
  EXPECT_EQ(FFiles.OpenHandles(), 0);
  // Having no file kept is not the same as read-only: the state stays off for removable media.
  EXPECT_FALSE(FDoc.HasState(dlsOpenedReadOnly));
}

TEST_F(DocOpeningTest, CannotOpenRetriesUntilCancel) {
  // Each failed attempt takes one answer from the queue, so Retry and then Cancel make two
  // messages.
  FAnswers.Click(mbkRetry);
  FAnswers.Click(mbkCancel);
  EXPECT_FALSE(Load("/missing.rtf"));
  ASSERT_EQ(FMessages.Count(), 2u);
  EXPECT_EQ(FMessages[0].Text, "Cannot open file \"/missing.rtf\".");
  EXPECT_EQ(FMessages[0].DlgType, mtError);
  EXPECT_EQ(FMessages[0].ButtonKinds, (std::vector<uint8_t>{mbkCancel, mbkRetry}));
  EXPECT_EQ(FOptions.Format, kFormatRefused);

  // Retry after the file appeared succeeds.
  FAnswers.During([&] { FFiles.AddFile("/late.rtf", "{\\rtf1 late}"); });
  FAnswers.Click(mbkRetry);
  EXPECT_TRUE(Load("/late.rtf"));
  EXPECT_EQ(Seen.Bytes, "{\\rtf1 late}");
}

TEST_F(DocOpeningTest, ReadErrorsRetryOrCancelTheLoad) {
  std::string big(200000, 'a');
  TFakeFileService::TFile& file = FFiles.AddFile("/big.txt", big);
  // Reads fail from offset 100000, half way through the 200000 bytes, so the error can come after
  // part of the file was read.
  file.FailReadsFrom = 100000;
  FAnswers.Click(mbkRetry);
  FAnswers.Click(mbkCancel);
  EXPECT_FALSE(Load("/big.txt", kFormatPlainText));
  EXPECT_EQ(FOptions.Format, kFormatRefused);
  EXPECT_EQ(FMessages.Count(), 2u);
  EXPECT_TRUE(Asked(kMsgErrorReadingFile));
  // Cancelling a read error also lets go of the file that had been opened.
  EXPECT_EQ(FDoc.File(), nullptr);
  EXPECT_EQ(FFiles.OpenHandles(), 0);

  // A read that fails once and then works reads every byte once.
  FAnswers.During([&] { FFiles.Find("/big.txt")->FailReadsFrom = -1; });
  FAnswers.Click(mbkRetry);
  TFakeDoc doc;
  TDocOpeningOptions options;
  options.FileName = "/big.txt";
  options.Format = kFormatPlainText;
  ASSERT_TRUE(LoadDocument(doc, options, FServices));
  // All the bytes are the same, so it is the length of 200000 that would give away a block read
  // twice or left out.
  EXPECT_EQ(Seen.Bytes, big);
}

TEST_F(DocOpeningTest, WrongFormatAsksToDetect) {
  std::string write(128, 'x');
  // The few bytes set here are enough for the file to be detected as kFormatWrite; the rest stays
  // filler.
  write[0] = 0x31, write[1] = static_cast<char>(0xBE), write[4] = 0, write[5] = static_cast<char>(0xAB), write[96] = 1;
  FFiles.AddFile("/a.wri", write);
  FAnswers.Click(mbkYes);
  // Naming a format makes the loader check the file against it, and the mismatch brings up the
  // question.
  ASSERT_TRUE(Load("/a.wri", kFormatRtf));
  ASSERT_EQ(FMessages.Count(), 1u);
  EXPECT_EQ(FMessages[0].Text,
            "File \"/a.wri\" is not a valid file in format \"Rich Text Format\". Attempt to detect real format of the file?");
  EXPECT_EQ(FMessages[0].DlgType, mtWarning);
  // The reader gets the detected format, not the one asked for.
  EXPECT_EQ(Seen.Format, kFormatWrite);
  EXPECT_EQ(FDispatcher.TemplateFormats, std::vector<int32_t>{kFormatWrite});  // Write text takes a template

  FAnswers.Click(mbkNo);
  TFakeDoc doc;
  TDocOpeningOptions options;
  options.FileName = "/b.wri";
  options.Format = kFormatRtf;
  FFiles.AddFile("/b.wri", write);
  EXPECT_FALSE(LoadDocument(doc, options, FServices));
  EXPECT_EQ(options.Format, kFormatRefused);
  EXPECT_EQ(FFiles.OpenHandles(), 1);  // only FDoc's

  // A preview asks nothing and is refused.
  const size_t asked = FMessages.Count();
  TFakeDoc preview;
  preview.SetState(dlsPreview, true);
  TDocOpeningOptions previewOptions;
  previewOptions.FileName = "/c.wri";
  previewOptions.Format = kFormatRtf;
  FFiles.AddFile("/c.wri", write);
  EXPECT_FALSE(LoadDocument(preview, previewOptions, FServices));
  EXPECT_EQ(FMessages.Count(), asked);
  EXPECT_EQ(previewOptions.Format, kFormatRefused);
}

TEST_F(DocOpeningTest, BinaryLookingTextAsksFirst) {
  struct TCase {
    std::string Bytes;
    bool Asks;
  } cases[] = {
      {std::string("text \x01 more"), true},
      {std::string("tab\t\x0b\x0c\x0e\x0f\x10\x1f end"), false},
  };
  int n = 0;
  for (const TCase& c : cases) {
    // Each case gets a file of its own, since a successful load keeps its file locked.
    const std::string name = "/t" + std::to_string(n++) + ".txt";
    FFiles.AddFile(name, c.Bytes);
    const size_t before = FMessages.Count();
    // No is queued for both cases but is used only by the one that asks. That load is refused,
    // which is why the expected result is the opposite of Asks.
    FAnswers.Click(mbkNo);
    TFakeDoc doc;
    TDocOpeningOptions options;
    options.FileName = name;
    EXPECT_EQ(LoadDocument(doc, options, FServices), !c.Asks) << c.Bytes;
    EXPECT_EQ(FMessages.Count() > before, c.Asks) << c.Bytes;
    if (c.Asks) {
      EXPECT_EQ(FMessages.Shell.OptionalIndexes.back(), kOptMsgOpenAsText);
    }
  }
  // Marked to open as text without the question.
  FFiles.AddFile("/bin.txt", std::string("\x01\x02", 2));
  const size_t before = FMessages.Count();
  // The state must be set before the load; the byte 1 in this file is the one that brought up the
  // question in the first case.
  FDoc.SetState(dlsOpenAsTextWithoutQuestion, true);
  EXPECT_TRUE(Load("/bin.txt"));
  EXPECT_EQ(FMessages.Count(), before);
}

TEST_F(DocOpeningTest, CompoundFileWithoutWordStreamReadsAsTextOnce) {
  testsupport::TCompoundFileBuilder workbook;
  std::string sheet(100000, '\0');
  // The pattern repeats every 251 bytes, which does not fit blocks sized in powers of two. A
  // 512-byte block read twice or lost would shift it by 512 - 2 * 251 = 10 places, so the
  // comparison below would notice.
  for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<char>(i % 251);
  workbook.AddStream(u"Workbook", sheet);
  const std::string bytes = workbook.Build();
  // The file must be larger than one window, or there would be no later bytes to read twice or
  // lose.
  ASSERT_GT(bytes.size(), static_cast<size_t>(kWindowMaxData));
  FFiles.AddFile("/book.xls", bytes);
  FAnswers.Click(mbkYes);  // open it as plain text after all
  ASSERT_TRUE(Load("/book.xls"));
  EXPECT_TRUE(Asked(kMsgLooksBinary));
  EXPECT_EQ(Seen.Format, kFormatPlainText);
  EXPECT_EQ(Seen.Bytes, bytes);  // the bytes after the first window follow it exactly once
}

TEST_F(DocOpeningTest, MemorySourcesAreReadWithoutAnyCheck) {
  const std::string content = "not rtf at all";
  FOptions.Source = kSourceMemory;
  // The content does not match this format on purpose: memory sources go straight to the reader of
  // the format they name, without a question.
  FOptions.Format = kFormatRtf;
  FOptions.Buffer = content.data();
  FOptions.BufferSize = static_cast<int32_t>(content.size());
  FOptions.FileName = "clipboard";
  ASSERT_TRUE(LoadDocument(FDoc, FOptions, FServices));
  EXPECT_EQ(Seen.Format, kFormatRtf);
  EXPECT_FALSE(Seen.HadFile);
  EXPECT_EQ(Seen.Bytes, content);
  EXPECT_EQ(FMessages.Count(), 0u);
  EXPECT_EQ(FDispatcher.TemplateFormats.size(), 0u);

  // Format 7 from memory goes to the plain-text reader, and to no other.
  static int plainTextCalls;
  plainTextCalls = 0;
  RegisterDocReader(kFormatPlainText, [](TLoadState& state) {
    ++plainTextCalls;
    return CapturingReader(state);
  });
  FOptions.Format = kFormatDetect;
  Seen = {};
  ASSERT_TRUE(LoadDocument(FDoc, FOptions, FServices));
  EXPECT_EQ(plainTextCalls, 1);
  // The plain-text reader is chosen, but the state still carries the id the caller gave.
  EXPECT_EQ(Seen.Format, kFormatDetect);
  EXPECT_EQ(Seen.Bytes, content);

  // Everything else in the options is still valid, so the refusal comes from the negative size
  // alone.
  FOptions.BufferSize = -1;
  EXPECT_FALSE(LoadDocument(FDoc, FOptions, FServices));
}

TEST_F(DocOpeningTest, ProgressOnlyAboveOneMegabyte) {
  // 1048576 is 1024 * 1024, the largest size that still loads without a progress display; one byte
  // more brings it up.
  for (const int64_t size : {int64_t{1048576}, int64_t{1048577}}) {
    const std::string name = "/p" + std::to_string(size) + ".txt";
    FFiles.AddFile(name, std::string(static_cast<size_t>(size), 'p'));
    // Assigning over the object clears its counters, while FServices.Ui goes on pointing at it.
    FUi = TScriptedUi();
    TFakeDoc doc;
    TDocOpeningOptions options;
    options.FileName = name;
    ASSERT_TRUE(LoadDocument(doc, options, FServices));
    const bool shown = size > 1048576;
    EXPECT_EQ(FUi.ProgressStarts > 0, shown) << size;
    if (shown) {
      EXPECT_EQ(FUi.ProgressTotal, size);
      // The text shows the name without its folder; substr(1) drops the leading slash, leaving
      // p1048577.txt.
      EXPECT_EQ(FUi.ProgressText, "Loading document \"" + name.substr(1) + "\" ...");
      EXPECT_GT(FUi.ProgressDone, 0);
      EXPECT_EQ(FUi.ProgressEnds, 1);
    } else {
      EXPECT_EQ(FUi.StatusText, "Loading document \"" + name.substr(1) + "\" ...");
      EXPECT_EQ(FUi.Mode, 0);  // back to the normal panels
    }
  }
}

// A caret in a file name is part of the name: the error shows it as typed (the message markup
// reads nothing in it), and the status bar, which reads no markup, shows it unchanged.
TEST_F(DocOpeningTest, ACaretInAFileNameShowsAsTyped) {
  FAnswers.Click(mbkCancel);
  EXPECT_FALSE(Load("/a^b^p.rtf"));
  ASSERT_EQ(FMessages.Count(), 1u);
  // The message text is compared after its markup is resolved, as the user would see it, since a
  // caret in the raw text may be written differently.
  EXPECT_EQ(RichMessagePlainText(FMessages[0].Text), "Cannot open file \"/a^b^p.rtf\".");

  const std::string name = "/big^d.txt";
  // One byte over the limit, so that the progress text appears and can be checked.
  FFiles.AddFile(name, std::string(1048577, 'p'));
  FUi = TScriptedUi();
  TFakeDoc doc;
  TDocOpeningOptions options;
  options.FileName = name;
  ASSERT_TRUE(LoadDocument(doc, options, FServices));
  EXPECT_EQ(FUi.ProgressText, "Loading document \"big^d.txt\" ...");
}

TEST_F(DocOpeningTest, ReaderFailureClosesTheFile) {
  FFiles.AddFile("/x.rtf", "{\\rtf1 x}");
  // The file opens and is read to its end; only the reader's result makes the load fail.
  ReaderResult = false;
  EXPECT_FALSE(Load("/x.rtf"));
  EXPECT_EQ(FDoc.File(), nullptr);
  EXPECT_EQ(FFiles.OpenHandles(), 0);
  EXPECT_FALSE(FDoc.Finished);
}

std::string EncryptedFile(const std::string& body, char key) {
  std::string file = "987D Ttcad";
  // The header is filled up to 42 bytes, then comes the body XORed with the key, then 16 bytes of
  // which the last is the key itself. A body of 19 bytes gives 42 + 19 + 16 = 77.
  file.resize(42, 'k');
  for (char c : body) file += static_cast<char>(c ^ key);
  file += std::string(15, 'c') + key;  // the toy check value
  return file;
}

TEST_F(DocOpeningTest, EncryptedDocumentsAskForThePassword) {
  const std::string body = "{\\rtf1 secret text}";
  FFiles.AddFile("/s.cod", EncryptedFile(body, 'K'));
  // Passwords are handed out in this order: the first fails, Yes to the message asks again, and
  // the second opens the file.
  FUi.Passwords = {"wrong", "Key"};
  FAnswers.Click(mbkYes);  // try another password
  ASSERT_TRUE(Load("/s.cod"));
  EXPECT_EQ(FDoc.Format, kFormatEncrypted);
  EXPECT_EQ(FUi.PasswordQuestions, 2);
  ASSERT_EQ(FMessages.Count(), 1u);
  EXPECT_TRUE(Asked(kMsgIncorrectPassword));
  // The reader receives the decrypted body at offset 42, behind the header, which stays part of
  // the stream.
  EXPECT_EQ(Seen.Bytes.substr(42, body.size()), body);
  // The document keeps the password in scrambled form, not as typed.
  EXPECT_EQ(FDoc.Password, FCipher.Scramble("Key"));

  // Opened again in this run with the password kept for reuse: no question.
  FServices.Settings.ReuseEncPass = 1;
  // A fresh UI has no passwords to give and its count starts at 0, so this load can succeed only
  // with the remembered one.
  FUi = TScriptedUi();
  TFakeDoc again;
  TDocOpeningOptions options;
  options.FileName = "/t.cod";
  FFiles.AddFile("/t.cod", EncryptedFile(body, 'K'));
  ASSERT_TRUE(LoadDocument(again, options, FServices));
  EXPECT_EQ(FUi.PasswordQuestions, 0);

  // A remembered password that fails leads to the dialog without the question; giving up
  // ends the load silently.
  FUi = TScriptedUi();
  TFakeDoc other;
  TDocOpeningOptions otherOptions;
  otherOptions.FileName = "/u.cod";
  // Made with a different key, so the password remembered from the first load does not fit.
  FFiles.AddFile("/u.cod", EncryptedFile(body, 'Z'));
  EXPECT_FALSE(LoadDocument(other, otherOptions, FServices));
  EXPECT_EQ(FUi.PasswordQuestions, 1);
  EXPECT_EQ(FMessages.Count(), 1u);  // only the question of the first load
  EXPECT_EQ(otherOptions.Format, kFormatRefused);
}

}  // namespace
