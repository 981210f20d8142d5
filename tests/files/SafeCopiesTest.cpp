/*
 * Writes Safe Copies of a small document into a real temporary folder and checks their contents,
 * permissions, locking and removal. SaveSafeCopy puts the copy's name into State, later calls
 * rewrite that same file, and DiscardSafeCopy deletes it and empties the name, so one State has to
 * be passed through the whole sequence. FindSafeCopies then looks at the same folder as a later
 * start would. Messages and sounds are recorded, and a button click is scripted before the call
 * that asks the question.
 */
#include "files/SafeCopies.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "LoadFakes.h"
#include "SaveSupport.h"
#include "core/RichMessage.h"
#include "files/EncryptedDocument.h"
#include "files/EncryptionManager.h"
#include "platform/FileService.h"
#include "support/TestSupport.h"

using namespace savetest;

namespace {

namespace fs = std::filesystem;

// The mask drops the file type bits, so a regular file with owner read and write compares equal to
// 0600. A failed stat gives 0, which also fails that comparison.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class SafeCopies : public ::testing::Test {
protected:
  SafeCopies() {
    SetMainText(Doc, {"typed before the round"});
    Doc.FileName = "/docs/Report.rtf";
    // Without this mark no copy is due; the test of an unmodified document sets it back to 0.
    Doc.Modified = 1;
  }
  loadfakes::TMessages Messages;
  testsupport::TempDir Folder;
  TDoc Doc{true};
  TSafeCopyState State;
  TSaveServices Services;
};

TEST_F(SafeCopies, AModifiedDocumentGetsAPrivateLockedCopyRewrittenOnlyAfterChanges) {
  ASSERT_TRUE(SaveSafeCopy(Doc, State, Folder.Path(), "", Services));
  // Kept apart from State, because DiscardSafeCopy empties State.FileName and the last checks
  // still need the path.
  const fs::path copy = State.FileName;
  EXPECT_EQ(copy.parent_path(), Folder.Path());
  EXPECT_EQ(copy.extension(), ".qad");
  EXPECT_EQ(ModeOf(copy), 0600u);
  const std::string text = testsupport::ReadFileBytes(copy);
  EXPECT_TRUE(Has(text, "typed before the round"));
  EXPECT_TRUE(Has(text, "/docs/Report.rtf")) << "the document's name, for restoring";
  EXPECT_EQ(Doc.Modified, 1) << "a Safe Copy is no save";
  EXPECT_EQ(Doc.FileName, "/docs/Report.rtf");
  EXPECT_EQ(SystemFileService().OpenReadOnly(copy).Status, TFileOpenStatus::InUse) << "held by this instance";
  EXPECT_EQ(Messages.Shell.Sounds, std::vector<int>{kSoundSafeCopy});
  EXPECT_EQ(Messages.Shell.Invalidations, 1);

  // Doc.Modified is still 1 here, so being modified is not enough for a second copy:
  // ChangedSinceLast has to be set again, as is done below after the text grows.
  EXPECT_FALSE(SaveSafeCopy(Doc, State, Folder.Path(), "", Services)) << "nothing changed since";
  EXPECT_EQ(Messages.Shell.Sounds.size(), 1u) << "no sound without a copy";
  Doc.ParAt(0)->AppendText(" and after");
  State.ChangedSinceLast = true;
  ASSERT_TRUE(SaveSafeCopy(Doc, State, Folder.Path(), "", Services));
  EXPECT_EQ(State.FileName, copy);
  EXPECT_TRUE(Has(testsupport::ReadFileBytes(copy), " and after"));
  EXPECT_EQ(ModeOf(copy), 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()), 1)
      << "no temporary file is left behind";

  DiscardSafeCopy(State);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(State.FileName.empty());
}

TEST_F(SafeCopies, AnUnmodifiedDocumentGetsNone) {
  Doc.Modified = 0;
  EXPECT_FALSE(SaveSafeCopy(Doc, State, Folder.Path(), "", Services));
  EXPECT_TRUE(fs::is_empty(Folder.Path()));
}

TEST_F(SafeCopies, AnEncryptedDocumentGetsAnEncryptedCopyAndNoneWithoutAPassword) {
  Doc.FormatId = kFormatEncrypted;
  EXPECT_FALSE(SaveSafeCopy(Doc, State, Folder.Path(), "", Services));
  EXPECT_TRUE(fs::is_empty(Folder.Path())) << "a plain copy would give the text away";

  const std::string password = "safe copy password";
  // The save takes the password scrambled, while VerifyEncryptedDocument below is given the plain
  // one.
  ASSERT_TRUE(SaveSafeCopy(Doc, State, Folder.Path(), EncryptionManager().ScrambleString(password), Services));
  const std::string bytes = testsupport::ReadFileBytes(State.FileName);
  EXPECT_EQ(bytes.substr(0, 10), std::string(reinterpret_cast<const char*>(kEncryptedSignature), 10));
  EXPECT_FALSE(Has(bytes, "typed before the round"));
  // Serves the copy's bytes like a file: a read at or behind the end gives 0, and one that crosses
  // the end is cut short. With 100 bytes, offset 90 and count 32 give 10.
  const auto read = [&](int64_t offset, uint8_t* buffer, int64_t count) -> int64_t {
    if (offset >= static_cast<int64_t>(bytes.size())) return 0;
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(bytes.size()) - offset);
    std::copy_n(bytes.data() + offset, n, buffer);
    return n;
  };
  EXPECT_TRUE(VerifyEncryptedDocument(read, static_cast<int64_t>(bytes.size()), "copy", password, nullptr));
  DiscardSafeCopy(State);
}

// A copy that cannot be created asks to retry: Retry tries a new file, Cancel gives up quietly
// until the next round, which asks again.
TEST_F(SafeCopies, ACopyThatCannotBeCreatedOffersRetryAndCancel) {
  const fs::path folder = Folder / "not yet";
  Messages.Presenter.Click(mbkCancel);
  EXPECT_FALSE(SaveSafeCopy(Doc, State, folder, "", Services));
  ASSERT_EQ(Messages.Count(), 1u);
  std::vector<uint8_t> buttons = Messages[0].ButtonKinds;
  std::sort(buttons.begin(), buttons.end());
  std::vector<uint8_t> retryCancel{mbkRetry, mbkCancel};
  std::sort(retryCancel.begin(), retryCancel.end());
  EXPECT_EQ(buttons, retryCancel);
  const std::string text = RichMessagePlainText(Messages[0].Text);
  // Finding the prefix at position 0 means the text starts with it. The part of the name between
  // "Qul" and the extension is left open, and the last six characters are checked separately.
  EXPECT_EQ(text.rfind("Cannot create file \"" + folder.string() + "/Qul", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 6), ".qad\".") << text;
  EXPECT_TRUE(State.FileName.empty());

  // The folder appears while the question is up: Retry makes the copy there.
  Messages.Presenter.During([&] { fs::create_directories(folder); });
  // The first attempt fails for want of the folder, the callback makes it, and Retry then succeeds
  // within the same SaveSafeCopy call. The count of 2 includes the cancelled question above.
  Messages.Presenter.Click(mbkRetry);
  ASSERT_TRUE(SaveSafeCopy(Doc, State, folder, "", Services));
  EXPECT_EQ(Messages.Count(), 2u);
  EXPECT_EQ(State.FileName.parent_path(), folder);
  EXPECT_GT(fs::file_size(State.FileName), 0u);
}

TEST_F(SafeCopies, LeftOverCopiesAreFoundButNotThoseOfARunningInstanceNorEmptyOnes) {
  ASSERT_TRUE(SaveSafeCopy(Doc, State, Folder.Path(), "", Services));  // held: this instance lives
  testsupport::WriteFileBytes(Folder / "Qul1-0.qad", "{\\rtf1 left over}");
  testsupport::WriteFileBytes(Folder / "Qul1-1.qad", "");
  testsupport::WriteFileBytes(Folder / "notes.txt", "not a Safe Copy");
  // This one call both searches and deletes the empty copy, so the checks of what exists have to
  // follow it.
  EXPECT_EQ(FindSafeCopies(Folder.Path()), std::vector<fs::path>{Folder / "Qul1-0.qad"});
  EXPECT_FALSE(fs::exists(Folder / "Qul1-1.qad")) << "an empty copy is deleted";
  EXPECT_TRUE(fs::exists(State.FileName)) << "a living instance's copy is left alone";
  EXPECT_TRUE(fs::exists(Folder / "notes.txt"));
  // Once this document is saved its copy goes, and a later start finds only the left-over one.
  DiscardSafeCopy(State);
  EXPECT_EQ(FindSafeCopies(Folder.Path()), std::vector<fs::path>{Folder / "Qul1-0.qad"});
}

}  // namespace
