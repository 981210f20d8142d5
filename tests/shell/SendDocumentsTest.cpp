// Mailing and zipping open documents, with a recording mail launcher and ZIP writers.
#include "shell/commands/SendDocuments.h"

#include <filesystem>

#include "core/DataLocations.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "formats/ZipArchive.h"
#include "platform/FileService.h"
#include "shell/CommandFamilyFixture.h"
#include "support/FailingArchiveWriter.h"
#include "support/RecordingMailLauncher.h"
#include "support/ScriptedLoadUi.h"
#include "support/ScriptedSendCommandHost.h"

namespace fs = std::filesystem;

namespace {

// Each hand-off to the mail program is recorded as one argument list in mail.Calls, with
// "--attach" before each file, so the paths stand at the odd indexes: one document gives [1], two
// give [1] and [3].
class SendDocumentsTest : public commandfamily::CommandFamilyTest {
protected:
  // Typing runs as a real editing command, so the document counts as modified and sending it needs
  // a written copy. The word "typed" also serves as a marker to look for in that copy.
  void Type(TDoc& doc) {
    TTypeTextArgs typing;
    typing.Text = u"typed ";
    ExecuteCommand(doc, typing);
  }
  // Counts only the direct entries of the temporary folder, so a test can compare the number
  // before and after a send. A folder that can't be opened gives 0 instead of an exception,
  // because the iterator is made with an error code.
  size_t TempEntries() {
    size_t count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(GetTempFolder(), error)) count += entry.exists() ? 1 : 0;
    return count;
  }
  testsupport::TRecordingMailLauncher mail;
};

TEST_F(SendDocumentsTest, AnUnchangedDocumentGoesAsItsOwnFileAModifiedOneAsACopyOfTheSameName) {
  TDoc& doc = Open("report.rtf", commandfamily::RtfOfParagraphs(2));
  ASSERT_TRUE(SendByEmail(dispatcher, {0}, mail));
  ASSERT_EQ(mail.Calls.size(), 1u);
  EXPECT_EQ(mail.Calls[0], (std::vector<std::string>{"--attach", doc.FileName.string()}));
  Type(doc);
  ASSERT_TRUE(SendByEmail(dispatcher, {0}, mail));
  ASSERT_EQ(mail.Calls[1].size(), 2u);
  const fs::path copy = mail.Calls[1][1];
  EXPECT_EQ(copy.filename(), "report.rtf");
  EXPECT_NE(copy, doc.FileName);
  // Kept for the mail program, which reads it later.
  EXPECT_TRUE(fs::exists(copy));
  // The copy has to hold the edited text in memory; the file on disk still lacks the typed word.
  EXPECT_NE(testsupport::ReadFileBytes(copy).find("typed"), std::string::npos);
}

TEST_F(SendDocumentsTest, TwoDocumentsOfOneNameKeepTheirNames) {
  fs::create_directories(home / "x");
  fs::create_directories(home / "y");
  TDoc& a = Open("x/same.rtf", commandfamily::RtfOfParagraphs(2));
  TDoc& b = Open("y/same.rtf", commandfamily::RtfOfParagraphs(2));
  // Both documents are modified so that both need a copy; unmodified ones would go as their own
  // files, which already lie in different folders.
  Type(a);
  Type(b);
  ASSERT_TRUE(SendByEmail(dispatcher, {0, 1}, mail));
  ASSERT_EQ(mail.Calls[0].size(), 4u);
  const fs::path first = mail.Calls[0][1], second = mail.Calls[0][3];
  EXPECT_EQ(first.filename(), "same.rtf");
  EXPECT_EQ(second.filename(), "same.rtf");
  // Two files of one name can't share a folder, so keeping both names means a separate folder for
  // each copy.
  EXPECT_NE(first.parent_path(), second.parent_path());
  EXPECT_TRUE(fs::exists(first) && fs::exists(second));
}

TEST_F(SendDocumentsTest, WithoutTheMailProgramTheMessageAndNoCopy) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(2));
  Type(doc);
  mail.Installed = false;
  // The document is already modified, so a send that wrote its copy before looking for the mail
  // program would raise this count.
  const size_t before = TempEntries();
  EXPECT_FALSE(SendByEmail(dispatcher, {0}, mail));
  EXPECT_TRUE(mail.Calls.empty());
  EXPECT_EQ(TempEntries(), before);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, kMsgNoMailProgram);
  // A hand-off that fails takes its copies away again.
  mail.Installed = true;
  // Here the program is found but fails to start, which is noticed only after the copy exists; the
  // count must still come back to its earlier value.
  mail.Starts = false;
  EXPECT_FALSE(SendByEmail(dispatcher, {0}, mail));
  EXPECT_EQ(TempEntries(), before);
}

TEST_F(SendDocumentsTest, ZippingKeepsBothNamesAndAFailedZipLeavesNoFile) {
  fs::create_directories(home / "x");
  fs::create_directories(home / "y");
  Open("x/same.rtf", commandfamily::RtfOfParagraphs(2));
  TDoc& b = Open("y/same.rtf", commandfamily::RtfOfParagraphs(2));
  // One document stays unmodified and the other is edited, so the archive is filled from both
  // kinds.
  Type(b);
  testsupport::TScriptedLoadUi ui;
  TZipArchiveWriter writer(ui);
  const fs::path zip = home / "both.zip";
  ASSERT_TRUE(ZipDocuments(dispatcher, {0, 1}, zip, writer));
  // Each file shows its progress under the name it gets in the archive.
  std::vector<std::string> shown;
  // A start entry reads "start <maximum> <text>". The search from index 6 finds the space after
  // the maximum, so "start 60 Zipping" gives "Zipping". Step entries are dropped, which keeps the
  // check independent of the progress amounts.
  for (const std::string& entry : ui.Log) {
    if (entry.rfind("start ", 0) == 0) shown.push_back(entry.substr(entry.find(' ', 6) + 1));
    else if (entry.rfind("step", 0) != 0) shown.push_back(entry);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Zipping file \"same.rtf\" ...", "end filled",
                                             "Zipping file \"same (2).rtf\" ...", "end filled"}));
  EXPECT_GT(ui.ProgressDone, 0);
  TFileOpenResult opened = SystemFileService().OpenReadOnly(zip);
  ASSERT_TRUE(opened.File);
  TZipArchive archive(*opened.File);
  ASSERT_TRUE(archive.Open());
  EXPECT_EQ(archive.EntryCount(), 2);
  EXPECT_GE(archive.Find("same.rtf"), 0);
  EXPECT_GE(archive.Find("same (2).rtf"), 0);
  // With a writer that fails, ZipDocuments must report the failure, abandon the archive exactly
  // once and leave nothing at the target path.
  testsupport::TFailingArchiveWriter failing;
  const fs::path broken = home / "broken.zip";
  EXPECT_FALSE(ZipDocuments(dispatcher, {0, 1}, broken, failing));
  EXPECT_EQ(failing.Abandoned, 1);
  EXPECT_FALSE(fs::exists(broken));
}

// Gives -1 when the file can't be opened or isn't a readable archive, which keeps those cases
// apart from an empty archive with 0 entries. The opened file is declared before the archive that
// reads from it, so it is destroyed after it.
int EntriesOf(const fs::path& zip) {
  TFileOpenResult opened = SystemFileService().OpenReadOnly(zip);
  if (!opened.File) return -1;
  TZipArchive archive(*opened.File);
  return archive.Open() ? archive.EntryCount() : -1;
}

// Through the commands: the names the Zip dialog proposes, the zipped mail of one or all
// documents with its archive kept in a folder of its own for the mail program, and the archive
// taken away again when the hand-off fails.
TEST_F(SendDocumentsTest, TheZipCommandsProposeTheirNamesAndAZippedMailKeepsItsArchive) {
  Open("a.rtf", commandfamily::RtfOfParagraphs(2));
  Open("b.rtf", commandfamily::RtfOfParagraphs(2));
  // Opened last, this is the active document, which is why the commands for a single document
  // propose and send "c.zip".
  Type(Open("c.rtf", commandfamily::RtfOfParagraphs(2)));
  testsupport::TScriptedSendCommandHost names;
  testsupport::TScriptedLoadUi ui;
  TZipArchiveWriter writer(ui);
  TSendCommandExecutor send(commands, dispatcher, mail, writer, names);
  // Command 202 zips the active document and 225 zips all of them. The host has no answer yet,
  // which counts as a cancelled dialog: the names are proposed but no archive is written.
  send.ExecuteCommand(202);
  send.ExecuteCommand(225);
  EXPECT_EQ(names.Proposed, (std::vector<std::string>{"c.zip", "3_Documents.zip"}));
  EXPECT_FALSE(fs::exists(home / "c.zip")) << "cancelled: nothing written";
  names.Answer = home / "all.zip";
  send.ExecuteCommand(225);
  EXPECT_EQ(EntriesOf(home / "all.zip"), 3);
  names.Answer = home / "one.zip";
  send.ExecuteCommand(202);
  EXPECT_EQ(EntriesOf(home / "one.zip"), 1);

  // Commands 305 and 325 mail the active document and all documents as one archive, so there is a
  // single attachment either way. The archive of three is called "3_docs.zip" here, not
  // "3_Documents.zip" as in the dialog.
  send.ExecuteCommand(305);
  ASSERT_EQ(mail.Calls.size(), 1u);
  ASSERT_EQ(mail.Calls[0].size(), 2u);
  const fs::path one = mail.Calls[0][1];
  EXPECT_EQ(one.filename(), "c.zip");
  EXPECT_EQ(EntriesOf(one), 1) << "kept for the mail program";
  send.ExecuteCommand(325);
  ASSERT_EQ(mail.Calls.size(), 2u);
  const fs::path all = mail.Calls[1][1];
  EXPECT_EQ(all.filename(), "3_docs.zip");
  EXPECT_EQ(EntriesOf(all), 3);
  EXPECT_NE(one.parent_path(), all.parent_path()) << "each in a folder of its own";
  EXPECT_TRUE(fs::exists(one)) << "an earlier archive stays too";

  // The launcher records the call even when the start fails, so the path it was given can still be
  // used to check that the whole folder is gone.
  mail.Starts = false;
  send.ExecuteCommand(305);
  ASSERT_EQ(mail.Calls.size(), 3u);
  EXPECT_FALSE(fs::exists(fs::path(mail.Calls[2][1]).parent_path())) << "a failed hand-off takes it away";
  mail.Installed = false;
  // Only the increase is checked, since earlier steps may have shown messages. The call count
  // stays at 3 because a missing program is noticed before any hand-off.
  const size_t shown = presenter.Shown.size();
  send.ExecuteCommand(325);
  EXPECT_EQ(mail.Calls.size(), 3u);
  ASSERT_EQ(presenter.Shown.size(), shown + 1);
  EXPECT_EQ(presenter.Shown.back().Text, kMsgNoMailProgram);
}

}  // namespace
