// The save commands over a fake file service, with a scripted save dialog and a recording host.
#include "files/SaveCommands.h"

#include <gtest/gtest.h>

#include <deque>

#include "LoadFakes.h"
#include "SaveSupport.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/DocTestSupport.h"
#include "core/FileDialogs.h"
#include "editing/EditingServices.h"
#include "editing/Selection.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "files/EncryptionManager.h"
#include "files/PictureSaving.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureFormatServices.h"
#include "files/DocOpening.h"
#include "files/RichTextMemory.h"
#include "files/rtf/RtfReader.h"
#include "platform/FakeFileService.h"
#include "support/Fixtures.h"
#include "support/RecordingSaveCommandHost.h"
#include "support/RecordingSaveHost.h"
#include "support/ScriptedCommonDialogs.h"
#include "support/ScriptedPictureDialog.h"
#include "support/ScriptedSaveDialog.h"
#include "support/ScriptedScratchCopy.h"
#include "support/TestSupport.h"

using namespace savetest;
using loadfakes::TMessages;

namespace {

namespace fs = std::filesystem;

// Starts each test with a modified RTF document that holds /d/a.rtf open in the fake file service.
// The file still has its original bytes, so a test can tell a save from a refusal by comparing
// Data with kOriginal. Dialog answers and host replies are set before the command runs, and what
// was offered or asked is read afterwards.
class SaveCommands : public ::testing::Test {
protected:
  SaveCommands() {
    SetMainText(Doc, {"saved text"});
    Files.AddFile("/d/a.rtf", kOriginal);
    Doc.FileName = "/d/a.rtf";
    // The file has to be added before it can be opened. The document then holds a handle to it, as
    // after a normal opening.
    Doc.File = Files.OpenReadWrite("/d/a.rtf").File;
    Doc.FormatId = kFormatRtf;
    Doc.Modified = 1;
    Commands.Dialog = &Dialog;
    Commands.Host = &Host;
    Commands.Services.Files = &Files;
  }
  // A missing file gives "#none" rather than an empty string, so it cannot be mistaken for a file
  // that was written empty. The string is static because the function returns a reference.
  const std::string& Data(const fs::path& name) {
    static const std::string kNone = "#none";
    const TFakeFileService::TFile* file = Files.Find(name);
    return file ? file->Data : kNone;
  }

  TMessages Messages;
  TFakeFileService Files;
  // Declared after Files, so it is destroyed first and lets go of its open file while the service
  // still exists.
  TDoc Doc{true};
  TDocSaveState State;
  testsupport::TScriptedSaveDialog Dialog;
  testsupport::TRecordingSaveCommandHost Host;
  TSaveCommands Commands;
};

TEST_F(SaveCommands, SaveInPlaceBacksUpFirstAndDropsTheSafeCopy) {
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  EXPECT_TRUE(Has(Data("/d/a.rtf"), "saved text"));
  EXPECT_EQ(Host.Backups, std::vector<fs::path>{"/d/a.rtf"});
  EXPECT_EQ(Host.SafeCopiesDiscarded, 1);
  EXPECT_TRUE(Dialog.Offered.empty());
  ASSERT_NE(Doc.File, nullptr);
  EXPECT_EQ(Doc.Modified, 0);

  // A refused backup stops the save and leaves the file as it was.
  Files.AddFile("/d/b.rtf", kOriginal);
  // The first file has been overwritten by now, so the refusal is tried on a second one that still
  // has its original bytes. The successful save also cleared Modified, which is set again.
  Doc.FileName = "/d/b.rtf";
  Doc.File = Files.OpenReadWrite("/d/b.rtf").File;
  Doc.Modified = 1;
  Host.BackupRefused = true;
  EXPECT_EQ(SaveDocument(Doc, State, Commands), srCancelled);
  EXPECT_EQ(Data("/d/b.rtf"), kOriginal);
  EXPECT_EQ(Doc.Modified, 1);
}

TEST_F(SaveCommands, ReadOnlyGoesThroughSaveAsWhichRefusesItsOwnName) {
  State.OpenedReadOnly = true;
  // The first answer is the document's own name. It is refused with the same message that opened
  // the sequence, and the dialog runs again for the second answer; hence two messages and two
  // offers.
  Dialog.Answers = {{"/d/a.rtf"}, {"/d/other.rtf"}};
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  ASSERT_EQ(Messages.Count(), 2u);
  EXPECT_EQ(Messages[0].Text, "Document \"/d/a.rtf\" was opened as read-only.");
  EXPECT_EQ(Messages[1].Text, "Document \"/d/a.rtf\" was opened as read-only.") << "its own name is refused";
  EXPECT_EQ(Dialog.Offered.size(), 2u);
  EXPECT_EQ(Dialog.Offered[0].Title, "Save Document As");
  EXPECT_EQ(Data("/d/a.rtf"), kOriginal);
  EXPECT_TRUE(Has(Data("/d/other.rtf"), "saved text"));
  EXPECT_EQ(Doc.FileName, "/d/other.rtf");
  // The document now belongs to the new file, so the read-only mark of the old one must not follow
  // it.
  EXPECT_FALSE(State.OpenedReadOnly);
  EXPECT_TRUE(Host.Backups.empty()) << "nothing was there to back up";
}

TEST_F(SaveCommands, ANameOfAnotherOpenDocumentIsRefusedAndCancelKeepsEverything) {
  Host.OpenElsewhere = {"/d/open.rtf"};
  // The empty second answer stands for Cancel. It is needed because a refused name brings the
  // dialog back instead of ending the command.
  Dialog.Answers = {{"/d/open.rtf"}, {}};
  EXPECT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srCancelled);
  ASSERT_EQ(Messages.Count(), 1u);
  // Shown is given the message with its %s left in, while Messages[i].Text holds the finished text
  // with the name filled in.
  EXPECT_TRUE(Messages.Shown("You cannot overwrite open documents. A document with same name (\"%s\")"));
  EXPECT_EQ(Doc.FileName, "/d/a.rtf");
  EXPECT_EQ(Files.Find("/d/open.rtf"), nullptr);
}

TEST_F(SaveCommands, TemporaryCopyAsksWhetherToOverwriteTheOtherApplicationsChanges) {
  // The document works on a copy; the other program has let go of the file meanwhile.
  Files.AddFile("/tmp/q/copy.rtf", kOriginal);
  // The handle is on the copy while Doc.FileName still names /d/a.rtf, so a save has to go back to
  // the named file and not to the one that is open.
  Doc.File = Files.OpenReadWrite("/tmp/q/copy.rtf").File;
  Doc.SetFlag(dfTemporaryCopy, true);
  Messages.Presenter.Click(mbkYes);
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  EXPECT_TRUE(Messages.Shown("Document \"%s\" has been edited by another application."));
  EXPECT_TRUE(Dialog.Offered.empty()) << "Yes saves under its own name";
  EXPECT_TRUE(Has(Data("/d/a.rtf"), "saved text"));
  EXPECT_FALSE(Doc.Flag(dfTemporaryCopy));

  // Still held by the other program: the warning, then the dialog.
  Doc.SetFlag(dfTemporaryCopy, true);
  Doc.Modified = 1;
  // The named file is marked as held by the other program, and the document gives up the handle it
  // got from the save above, so that the conflict comes from outside.
  Files.Find("/d/a.rtf")->InUse = true;
  Doc.File.reset();
  Dialog.Answers = {{}};
  EXPECT_EQ(SaveDocument(Doc, State, Commands), srCancelled);
  EXPECT_TRUE(Messages.Shown("File \"%s\" is used by another program."));
  // Offers add up over the whole test. The first half made none, so this one belongs to the second
  // save.
  EXPECT_EQ(Dialog.Offered.size(), 1u);
}

TEST_F(SaveCommands, ANewDocumentIsAskedForANameInTheDocumentsFolder) {
  Doc.FileName = "Document1.rtf";
  // A new document has a bare name and no open file; the flag below sends the save to the dialog.
  Doc.File.reset();
  Doc.SetFlag(dfNewDocument, true);
  Dialog.Answers = {{"/home/u/Documents/Letter.rtf"}};
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  EXPECT_EQ(Dialog.Offered[0].FileName, "/home/u/Documents/Document1.rtf");
  EXPECT_FALSE(Doc.Flag(dfNewDocument));
  EXPECT_NE(Doc.File, nullptr);

  // A file in the temporary folder is proposed under the documents folder.
  Doc.FileName = "/tmp/q/attachment.rtf";
  Doc.Modified = 1;
  Dialog.Answers = {{}};
  // Set beforehand to show that going through the dialog clears it, even though the dialog is
  // cancelled and nothing is saved.
  Doc.SetFlag(dfFormatLossWarned, true);
  EXPECT_EQ(SaveDocument(Doc, State, Commands), srCancelled);
  EXPECT_EQ(Dialog.Offered[1].FileName, "/home/u/Documents/attachment.rtf");
  EXPECT_FALSE(Doc.Flag(dfFormatLossWarned));
}

TEST_F(SaveCommands, SaveAsProposesTheDocumentsFolderWhenTheSettingAsks) {
  // Each case is cancelled, so the document keeps its name and the next case starts from the same
  // place. The setting moves the proposal to the documents folder unless the document was restored
  // from a Safe Copy.
  struct TCase {
    bool UseDocFolder;
    bool RestoredFromSafeCopy;
    const char* Expected;
  } cases[] = {
      {true, false, "/home/u/Documents/a.rtf"},
      {true, true, "/d/a.rtf"},  // a restored Safe Copy keeps its document's place
      {false, false, "/d/a.rtf"},
  };
  for (const TCase& c : cases) {
    Commands.UseDocFolder = c.UseDocFolder;
    State.RestoredFromSafeCopy = c.RestoredFromSafeCopy;
    Dialog.Answers = {{}};
    EXPECT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srCancelled);
    ASSERT_FALSE(Dialog.Offered.empty());
    EXPECT_EQ(Dialog.Offered.back().FileName, c.Expected) << c.UseDocFolder << c.RestoredFromSafeCopy;
  }
  EXPECT_EQ(Data("/d/a.rtf"), kOriginal);
}

// The time spent writing and the characters typed are kept under the file's name by every
// successful save, so that the document brings them back when it is opened again.
TEST_F(SaveCommands, ASuccessfulSaveKeepsTheWritingStatisticsUnderTheFilesName) {
  doctest::FakeHost writing;
  // Makes the recording host the document host for the length of this test; the statistics reach
  // it from inside the save.
  doctest::ScopedDocHost scope(&writing);
  // The record is kept in seconds, so 7400 ms arrive there as 7.
  Doc.EditingTimeMs = 7400;
  Doc.TypedChars = 30;
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  ASSERT_EQ(writing.Records.size(), 1u);
  EXPECT_EQ(writing.Records[0].file, "/d/a.rtf");
  EXPECT_EQ(writing.Records[0].seconds, 7);
  EXPECT_EQ(writing.Records[0].typed, 30);

  // Save As keeps them under the new name; a cancelled one keeps nothing.
  Dialog.Answers = {{}, {"/d/renamed.rtf"}};
  EXPECT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srCancelled);
  EXPECT_EQ(writing.Records.size(), 1u);
  ASSERT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srSaved);
  ASSERT_EQ(writing.Records.size(), 2u);
  EXPECT_EQ(writing.Records[1].file, "/d/renamed.rtf");

  // A refused backup saves nothing and keeps nothing.
  Doc.Modified = 1;
  Host.BackupRefused = true;
  EXPECT_EQ(SaveDocument(Doc, State, Commands), srCancelled);
  EXPECT_EQ(writing.Records.size(), 2u);
}

// The DOCX file itself is left alone. After the message the dialog proposes the same name with the
// RTF extension, and since the fixture already put a file at /d/a.rtf, that file is the one backed
// up and replaced.
TEST_F(SaveCommands, AFormatWithoutAWriterIsSteeredToTheDefaultFormat) {
  Commands.UseDocFolder = false;  // the proposed name stays in the document's folder
  Files.AddFile("/d/a.docx", kOriginal);
  Doc.FileName = "/d/a.docx";
  Doc.File = Files.OpenReadWrite("/d/a.docx").File;
  Doc.FormatId = kFormatDocx;
  // The answer gives the format as well as the name, because the document's own format is DOCX
  // until the save has succeeded.
  Dialog.Answers = {{"/d/a.rtf", kFormatRtf}};
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  EXPECT_TRUE(Messages.Shown("This version of Quillora does not support saving documents in the \"%s\""));
  ASSERT_EQ(Dialog.Offered.size(), 1u);
  EXPECT_EQ(Dialog.Offered[0].FileName, "/d/a.rtf");
  EXPECT_EQ(Dialog.Offered[0].Format, kFormatRtf);
  EXPECT_EQ(Data("/d/a.docx"), kOriginal);
  EXPECT_EQ(Doc.FormatId, kFormatRtf);
  EXPECT_EQ(Host.Backups, std::vector<fs::path>{"/d/a.rtf"}) << "the file about to be overwritten";
}

TEST_F(SaveCommands, ARemovableMediumKeepsNoOpenFile) {
  Files.AddFile("/media/stick/a.rtf", "old").Removable = true;
  Dialog.Answers = {{"/media/stick/a.rtf"}};
  ASSERT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srSaved);
  EXPECT_EQ(Doc.FileName, "/media/stick/a.rtf");
  EXPECT_EQ(Doc.File, nullptr);
  EXPECT_TRUE(Has(Data("/media/stick/a.rtf"), "saved text"));
  // Zero covers the old file too: the handle on /d/a.rtf has been released along with the move to
  // the new name.
  EXPECT_EQ(Files.OpenHandles(), 0);
}

TEST_F(SaveCommands, EncryptedSaveAsAsksThePasswordAndCancelSavesNothing) {
  // Two equal answers, one for each call. The first call ends at the password question, because
  // the host has no password to give yet, and must not leave a file behind.
  Dialog.Answers = {{"/d/secret.cod", kFormatEncrypted}, {"/d/secret.cod", kFormatEncrypted}};
  EXPECT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srCancelled);
  EXPECT_EQ(Host.PasswordQuestions, 1);
  EXPECT_EQ(Files.Find("/d/secret.cod"), nullptr);
  Host.Passwords = {"correct horse"};
  ASSERT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srSaved);
  // State keeps the password scrambled, so it has to be unscrambled before it is compared.
  EXPECT_EQ(EncryptionManager().UnscrambleString(State.Password), "correct horse");
  EXPECT_EQ(Data("/d/secret.cod").substr(0, 10), std::string(reinterpret_cast<const char*>(kEncryptedSignature), 10));
  EXPECT_EQ(Doc.FormatId, kFormatEncrypted);
}

TEST_F(SaveCommands, SaveCopyAsLeavesTheDocumentItsOwnFileAndPassword) {
  // The document has a password of its own before the copy asks for another. Writing the copy must
  // not replace it, or later saves of the document would use the copy's password.
  State.Password = EncryptionManager().ScrambleString("document password");
  Host.Passwords = {"copy password"};
  Dialog.Answers = {{"/d/copy.cod", kFormatEncrypted}};
  ASSERT_EQ(SaveDocumentCopyAs(Doc, State, Commands), srSaved);
  EXPECT_EQ(Dialog.Offered[0].Title, "Save Copy As...");
  EXPECT_EQ(Dialog.Offered[0].FileName, "/home/u/Documents/a.rtf");
  EXPECT_EQ(Doc.FileName, "/d/a.rtf");
  EXPECT_EQ(Doc.FormatId, kFormatRtf);
  // Still modified: a copy does not count as a save of the document, whose own file has not been
  // written.
  EXPECT_EQ(Doc.Modified, 1);
  EXPECT_EQ(EncryptionManager().UnscrambleString(State.Password), "document password");
  EXPECT_EQ(Data("/d/copy.cod").substr(0, 10), std::string(reinterpret_cast<const char*>(kEncryptedSignature), 10));
  EXPECT_EQ(Data("/d/a.rtf"), kOriginal);
}

TEST_F(SaveCommands, TemplatesGoUnderTheTemplatesFolderOnly) {
  // The templates folder is made and checked on the real disk, while the documents themselves are
  // written to the fake file service and read back through Data.
  testsupport::TempDir real;
  Host.Templates = real / "Templates";
  // Of the three answers two are refused. The second begins with the Templates path as text, but
  // its ".." leads to Templates2, so the check has to resolve the path and compare whole folder
  // names. The third lies in a subfolder and is accepted.
  Dialog.Answers = {{"/d/elsewhere.rtf"}, {real / "Templates" / ".." / "Templates2" / "x.rtf"},
                    {real / "Templates" / "Letters" / "Letter.rtf"}};
  ASSERT_EQ(SaveDocumentAsTemplate(Doc, State, Commands), srSaved);
  EXPECT_TRUE(fs::is_directory(real / "Templates")) << "made when missing";
  EXPECT_EQ(Dialog.Offered[0].Title, "Save Document As Template...");
  EXPECT_EQ(Dialog.Offered[0].FileName, real / "Templates" / "a.rtf");
  ASSERT_EQ(Messages.Count(), 2u);
  EXPECT_EQ(Messages[0].Text, "Document templates should be stored under this folder (or any of its subfolders):\r\r" +
                                  (real / "Templates").string());
  EXPECT_EQ(Messages[1].Text, Messages[0].Text) << "a neighbour whose name starts alike is outside too";
  EXPECT_TRUE(Has(Data(real / "Templates" / "Letters" / "Letter.rtf"), "saved text"));
  EXPECT_EQ(Doc.FileName, "/d/a.rtf") << "the document keeps its own file";
  EXPECT_EQ(Doc.Modified, 1);
}

TEST_F(SaveCommands, ATemplatesFolderThatCannotBeMadeFails) {
  testsupport::TempDir real;
  // A regular file stands where a parent folder would be needed, so creating the folder below it
  // must fail. The command then ends before it shows the dialog.
  testsupport::WriteFileBytes(real / "file", "x");
  Host.Templates = real / "file" / "Templates";
  EXPECT_EQ(SaveDocumentAsTemplate(Doc, State, Commands), srFailed);
  EXPECT_TRUE(Messages.Shown("Cannot create folder \"%s\"."));
  EXPECT_TRUE(Dialog.Offered.empty());
}

TEST_F(SaveCommands, SaveAllSavesOnlyTheDocumentsThatNeedIt) {
  TDoc unchanged(true);
  SetMainText(unchanged, {"unchanged"});
  Files.AddFile("/d/u.rtf", kOriginal);
  unchanged.FileName = "/d/u.rtf";
  unchanged.File = Files.OpenReadWrite("/d/u.rtf").File;
  unchanged.Modified = 0;
  TDocSaveState unchangedState;
  // The result counts the documents saved: the unmodified one is passed over, so two documents
  // give 1. The backups below confirm that its file was not touched either.
  EXPECT_EQ(SaveAllDocuments({{&unchanged, &unchangedState}, {&Doc, &State}}, Commands), 1);
  EXPECT_EQ(Data("/d/u.rtf"), kOriginal);
  EXPECT_TRUE(Has(Data("/d/a.rtf"), "saved text"));
  EXPECT_EQ(Host.Backups, std::vector<fs::path>{"/d/a.rtf"});
}

TEST_F(SaveCommands, ANewDocumentCanBeNamedAfterItsFirstSentence) {
  Doc.FileName = "Document1.rtf";
  Doc.File.reset();
  Doc.SetFlag(dfNewDocument, true);
  Commands.FileNameFromDoc = true;
  // Cancelling is enough here, since the proposed name is known once the dialog has been offered.
  // The text has no sentence end, so all of "saved text" becomes the name.
  Dialog.Answers = {{}};
  EXPECT_EQ(SaveDocument(Doc, State, Commands), srCancelled);
  ASSERT_EQ(Dialog.Offered.size(), 1u);
  EXPECT_EQ(Dialog.Offered[0].FileName, "/home/u/Documents/saved text.rtf");
}

TEST_F(SaveCommands, PropertiesAreOfferedOnceBeforeSavingAndAlwaysBeforeSaveAs) {
  Commands.OfferDocProp = true;
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  ASSERT_EQ(Host.OfferedTitles.size(), 1u);
  EXPECT_EQ(Host.OfferedTitles[0], u"saved text") << "an empty title is proposed from the text";
  // The recording host fills in this subject when it is asked. Finding it in the file as well
  // shows that the properties are asked for before the document is written.
  EXPECT_EQ(Doc.Properties.Subject, u"asked");
  EXPECT_TRUE(Has(Data("/d/a.rtf"), "asked"));
  Doc.Modified = 1;
  ASSERT_EQ(SaveDocument(Doc, State, Commands), srSaved);
  EXPECT_EQ(Host.OfferedTitles.size(), 1u) << "offered only once";

  // Save As asks every time; cancelling the properties cancels the save.
  Host.PropertiesAnswer = false;
  // This answer has to stay unused: the properties come before the dialog, and cancelling them
  // ends the command.
  Dialog.Answers = {{"/d/b.rtf"}};
  EXPECT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srCancelled);
  EXPECT_EQ(Host.OfferedTitles.size(), 2u);
  EXPECT_TRUE(Dialog.Offered.empty());
  EXPECT_EQ(Files.Find("/d/b.rtf"), nullptr);

  // Plain text keeps no properties: nothing is asked.
  Doc.FormatId = kFormatPlainText;
  // The host would still answer no, so a result of true shows that it was not asked and that the
  // save may go on.
  EXPECT_TRUE(AskDocProperties(Doc, State, Commands, true));
  EXPECT_EQ(Host.OfferedTitles.size(), 2u);
}

// Adds a second document of three paragraphs from which selections are saved. Recents is connected
// to the commands, so a format or folder used in one save shows up in the proposal of the next.
class SaveSelection : public SaveCommands {
protected:
  SaveSelection() {
    SetMainText(Source, {"First part.", "Chosen words. More after.", "Last part."});
    Source.Properties.Title = u"Whole document";
    Source.FileName = "/d/a.rtf";
    Source.Modified = 1;
    Commands.Recents = &Recents;
    // Keeps the documents folder out of the proposals, so that they follow the folder used last.
    Commands.UseDocFolder = false;
  }
  TSaveRecents Recents;
  TDoc Source{true};
};

TEST_F(SaveSelection, WritesOnlyTheSelectionUnderItsOwnTitleAndLeavesTheDocumentAlone) {
  // Paragraph and character of the start, then of the end, with the end not included: characters 0
  // to 13 of the second paragraph are "Chosen words." with its full stop.
  Source.Edit.Selection.SetRange(1, 0, 1, 13);
  Recents.LastSelectionFile = "/e/earlier.txt";
  Dialog.Answers = {{"/e/part.txt", kFormatPlainText}};
  ASSERT_EQ(SaveSelectionAs(Source, State, Commands), srSaved);
  ASSERT_EQ(Dialog.Offered.size(), 1u);
  EXPECT_EQ(Dialog.Offered[0].Title, "Save Selection As");
  EXPECT_EQ(Dialog.Offered[0].FileName.parent_path(), "/e") << "the folder of the last saved selection";
  // The earlier file was a .txt, yet RTF is proposed: the format comes from
  // Recents.SelectionFormat, not from the last file's extension.
  EXPECT_EQ(Dialog.Offered[0].Format, kFormatRtf);
  EXPECT_EQ(Data("/e/part.txt"), "Chosen words.");
  EXPECT_EQ(Source.FileName, "/d/a.rtf");
  EXPECT_EQ(Source.FormatId, kFormatRtf);
  EXPECT_EQ(Source.Modified, 1);
  EXPECT_EQ(Data("/d/a.rtf"), kOriginal);
  EXPECT_EQ(Recents.SelectionFormat, kFormatPlainText);

  // The next selection is proposed in the format used last; the title from the selection goes
  // into the new file only.
  Source.Edit.Selection.SetRange(1, 0, 2, 4);
  Dialog.Answers = {{"/e/part.rtf", kFormatRtf}};
  ASSERT_EQ(SaveSelectionAs(Source, State, Commands), srSaved);
  EXPECT_EQ(Dialog.Offered[1].Format, kFormatPlainText);
  EXPECT_EQ(Dialog.Offered[1].FileName.extension(), ".txt");
  const std::string& rtf = Data("/e/part.rtf");
  EXPECT_TRUE(Has(rtf, "{\\title Chosen words}")) << rtf;
  EXPECT_TRUE(Has(rtf, "Last"));
  EXPECT_FALSE(Has(rtf, "First part"));
  EXPECT_FALSE(Has(rtf, "Last part"));
  EXPECT_EQ(Source.Properties.Title, u"Whole document");
}

TEST_F(SaveSelection, AnOpenDocumentsNameEndsIt) {
  Source.Edit.Selection.SetRange(1, 0, 1, 13);
  Host.OpenElsewhere = {"/d/open.rtf"};
  // The second answer would be accepted if it were asked for. Unlike Save As, saving a selection
  // ends at the first refused name, so it stays unused.
  Dialog.Answers = {{"/d/open.rtf"}, {"/d/other.rtf"}};
  EXPECT_EQ(SaveSelectionAs(Source, State, Commands), srCancelled);
  EXPECT_TRUE(Messages.Shown("You cannot overwrite open documents."));
  EXPECT_EQ(Dialog.Offered.size(), 1u) << "not asked again";
  EXPECT_EQ(Files.Find("/d/other.rtf"), nullptr);
}

// A selection of several ranges is written through the scratch copy, which joins its ranges.
TEST_F(SaveSelection, SeveralRangesGoThroughTheScratchCopy) {
  // The first range covers "First"; the second, inserted at index 1, covers "Last" in the third
  // paragraph. The paragraph between them is in neither.
  Source.Edit.Selection.SetRange(0, 0, 0, 5);
  TDocRange last;
  last.Start = {2, 0};
  last.End = {2, 4};
  Source.Edit.Selection.Insert(1, last);
  // One answer for each of the two saves, so that they differ in nothing but the registered
  // scratch copy.
  Dialog.Answers = {{"/e/two.txt", kFormatPlainText}, {"/e/two.txt", kFormatPlainText}};
  // Without a scratch copy the selection cannot be written: the save fails and leaves no file.
  EXPECT_EQ(SaveSelectionAs(Source, State, Commands), srFailed);
  EXPECT_EQ(Files.Find("/e/two.txt"), nullptr);

  testsupport::TScriptedScratchCopy scratch;
  scratch.RichText = "{\\rtf1 First\\par Last\\par}";
  TFilesRichTextMemory richText;
  RegisterScratchCopy(&scratch);
  RegisterRichTextMemory(&richText);
  // Registered readers are shared by the whole program. The previous one is remembered here and
  // put back after the save, so that other tests find what they expect.
  const TDocReader reader = DocReaderOf(kFormatRtf);
  RegisterDocReader(kFormatRtf, ReadRtfDocument);
  EXPECT_EQ(SaveSelectionAs(Source, State, Commands), srSaved);
  RegisterDocReader(kFormatRtf, reader);
  // The scratch copy and the rich text memory are local to this test, so their registrations have
  // to be withdrawn before they go out of scope.
  RegisterScratchCopy(nullptr);
  RegisterRichTextMemory(nullptr);
  EXPECT_EQ(Data("/e/two.txt"), "First\nLast") << "without the last paragraph mark";
}

TEST_F(SaveSelection, CellsGoThroughTheScratchCopyOnlyForDocx) {
  TFilesRichTextMemory richText;
  const TDocReader reader = DocReaderOf(kFormatRtf);
  RegisterDocReader(kFormatRtf, ReadRtfDocument);
  TDoc table(true);
  TMemory rtf;
  // One table row with the cells A and B, followed by an ordinary paragraph. Reading it as RTF
  // makes the table, so the RTF reader has to be registered until ReadRichText is done.
  const std::string text = "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row \\pard after\\par}";
  rtf.Append(text.data(), static_cast<int32_t>(text.size()));
  ASSERT_TRUE(richText.ReadRichText(table, rtf));
  RegisterDocReader(kFormatRtf, reader);
  ASSERT_TRUE(table.IsTablePar(0) && table.IsTablePar(1));
  // From the start of the first cell to the end of the second, which IsCellSelection must accept
  // as cells; otherwise the counts below would prove nothing about cells.
  const TDocRange cells{table.GetCellRange(0).Start, table.GetCellRange(1).End};
  table.Edit.Selection.SetRange(cells.Start.Par, cells.Start.Char, cells.End.Par, cells.End.Char);
  ASSERT_TRUE(IsCellSelection(table, table.Edit.Selection));
  testsupport::TScriptedScratchCopy scratch;  // only counts the selections it is asked for
  RegisterScratchCopy(&scratch);
  EXPECT_FALSE(SaveSelectionToFile(table, Commands, "/e/cells.docx", kFormatDocx, ""));
  EXPECT_EQ(scratch.Calls, 1);
  // The result is left unchecked, since what matters is that the count of scratch copy calls does
  // not rise.
  SaveSelectionToFile(table, Commands, "/e/cells.rtf", kFormatRtf, "");
  EXPECT_EQ(scratch.Calls, 1) << "other formats write the cells as they stand";
  RegisterScratchCopy(nullptr);
}

// In the fourth case the slash, the colon and the opening quote each become a space. Next to the
// spaces already there this gives two before "about" and two before "x", while the end of the
// sentence is dropped. The long text is cut to 50 characters, and text made of full stops alone
// gives an empty name.
TEST(ClipNames, TheSelectionsFirstSentenceWithoutItsEndAndWithoutFileNameCharacters) {
  struct Case {
    const char* Text;
    // Character offsets in the paragraph. The name comes from the selected part alone: 0 to 6
    // gives "Chosen", not the whole sentence.
    int32_t From, To;
    const char* Name;
  };
  const Case cases[] = {
      {"Chosen words. More after.", 0, 25, "Chosen words"},
      {"Chosen words. More after.", 0, 6, "Chosen"},
      {"Chosen words. More after.", 14, 25, "More after"},
      {"Dear Sir/Madam: about \"x\"?!", 0, 28, "Dear Sir Madam  about  x"},
      {"An endless sentence that goes on and on well beyond fifty characters", 0, 68,
       "An endless sentence that goes on and on well beyon"},
      {"...", 0, 3, ""},
  };
  for (const Case& c : cases) {
    TDoc doc(true);
    SetMainText(doc, {c.Text});
    doc.Edit.Selection.SetRange(0, c.From, 0, c.To);
    EXPECT_EQ(SuggestedClipName(doc), c.Name) << c.Text;
  }
}

TEST_F(SaveSelection, AClipOfTextIsNamedFromItsSentenceAndStaysInTheLibrary) {
  testsupport::TempDir library;
  // The library's folders are real, while the clip's text goes to the fake file service and is
  // read back through Data.
  fs::create_directories(library / "Letters");
  TClipLibraryRecents recents;
  testsupport::TRecordingSaveHost sounds;
  Commands.Services.Host = &sounds;
  testsupport::TScriptedPictureDialog pictures;
  Source.Edit.Selection.SetRange(1, 0, 1, 25);
  const fs::path inside = library / "Letters" / "Greeting.txt";
  // The first place lies outside the library, so it brings a message and a second dialog; the clip
  // is written to the second.
  Dialog.Answers = {{"/elsewhere/x.rtf", kFormatRtf}, {inside, kFormatPlainText}};
  ASSERT_EQ(AddToClipLibrary(Source, State, Commands, pictures, library.Path(), recents), srSaved);
  ASSERT_EQ(Dialog.Offered.size(), 2u) << "a place outside the library is asked again";
  EXPECT_EQ(Dialog.Offered[0].Title, "Add To Clip Library");
  EXPECT_EQ(Dialog.Offered[0].FileName, library / "Chosen words.rtf");
  EXPECT_TRUE(Messages.Shown("Clips must be saved to the \"%s\" folder, or any of its subfolders."));
  EXPECT_EQ(Files.Find("/elsewhere/x.rtf"), nullptr);
  EXPECT_EQ(Data(inside), "Chosen words. More after.");
  EXPECT_EQ(recents.LastClip, inside);
  // Kept relative to the library. The next clip is proposed in this subfolder.
  EXPECT_EQ(recents.DocumentSubfolder, "Letters");
  EXPECT_EQ(sounds.Sounds, std::vector<int32_t>{kSoundSaved});
  EXPECT_TRUE(pictures.Offered.empty());
  EXPECT_EQ(Source.FileName, "/d/a.rtf");

  // Without a name to suggest, the first free "Clip N" of the subfolder used last, in the format
  // used last.
  testsupport::WriteFileBytes(library / "Letters" / "Clip 1.txt", "taken");
  // Selects the single space between the two sentences, which leaves nothing to make a name from.
  // "Clip 1.txt" is taken, so the proposal moves on to number 2.
  Source.Edit.Selection.SetRange(1, 13, 1, 14);
  Dialog.Answers = {{}};
  EXPECT_EQ(AddToClipLibrary(Source, State, Commands, pictures, library.Path(), recents), srCancelled);
  EXPECT_EQ(Dialog.Offered.back().FileName, library / "Letters" / "Clip 2.txt");
}

TEST_F(SaveSelection, ASinglePictureGoesToTheLibrarysImagesAsTheFirstFreeClipNumber) {
  RegisterPictureServices(&PictureFormatServices());
  testsupport::TempDir library;
  TDoc doc(true);
  TDocPicture* picture =
      CreatePictureFromFile(doc, (testsupport::DataDir() / "pictures" / "rgb.png").string(), kDetectPictureKind, 0);
  ASSERT_NE(picture, nullptr);
  TPar* par = doc.ParAt(doc.StoryStart(stMain));
  // Empties the paragraph, then rebuilds it as one picture record and a paragraph mark. The
  // selection from 0 to 1 therefore holds the picture and nothing else.
  par->AssignStream(nullptr, 0);
  par->AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
  par->AppendRecord(rcSpecialChar, ccParMark);
  doc.Edit.Selection.SetRange(0, 0, 0, 1);
  fs::create_directories(library / "Images");
  testsupport::WriteFileBytes(library / "Images" / "Clip 1.png", "taken");
  TClipLibraryRecents recents;
  recents.PictureSubfolder = "Gone";  // a subfolder that no longer exists gives way to "Images"
  testsupport::TScriptedPictureDialog pictures;
  // The first answer lies outside the library and is refused; the second is the place that was
  // proposed.
  pictures.Answers = {{"/elsewhere/p.png"}, {library / "Images" / "Clip 2.png"}};
  ASSERT_EQ(AddToClipLibrary(doc, State, Commands, pictures, library.Path(), recents), srSaved);
  ASSERT_EQ(pictures.Offered.size(), 2u);
  EXPECT_EQ(pictures.Titles[0], "Add To Clip Library");
  EXPECT_EQ(pictures.Offered[0], library / "Images" / "Clip 2.png");
  EXPECT_TRUE(Messages.Shown("Clips must be saved to the"));
  EXPECT_FALSE(fs::exists("/elsewhere/p.png"));
  std::vector<uint8_t> stored;
  picture->Image->ReadData(stored);
  // The clip must hold the picture's stored bytes unchanged. Comparing inside EXPECT_TRUE keeps a
  // mismatch from printing the binary data.
  EXPECT_TRUE(testsupport::ReadFileBytes(library / "Images" / "Clip 2.png") == std::string(stored.begin(), stored.end()));
  EXPECT_EQ(recents.PictureSubfolder, "Images");
  EXPECT_TRUE(Dialog.Offered.empty()) << "no document dialog for a picture";
  RegisterPictureServices(nullptr);
}

TEST_F(SaveCommands, AMissingProviderIsAnErrorThatNamesIt) {
  // Everything else stays in place, so the error can come from the missing dialog alone.
  Commands.Dialog = nullptr;
  EXPECT_THROW(
      {
        try {
          // EXPECT_THROW checks the type but not the text. The inner catch therefore looks at the
          // message and throws the error on; without that the outer check would see no exception.
          SaveDocument(Doc, State, Commands);
        } catch (const std::logic_error& error) {
          EXPECT_TRUE(Has(error.what(), "save dialog"));
          throw;
        }
      },
      std::logic_error);
}

}  // namespace

namespace {

TEST(CommonSaveDocDialog, OffersTheFormatsThatHaveAWriterAndMapsTheFilterBack) {
  TMessages messages;
  testsupport::TScriptedCommonDialogs dialogs;
  // The provider is a local object shared through a global registration, so it is taken back at
  // the end of the test.
  SetCommonDialogProvider(&dialogs);
  TCommonSaveDocDialog dialog;
  TSaveDialogRequest request;
  request.Title = "Save Document As";
  request.FileName = "/d/Letter.txt";
  request.Format = kFormatPlainText;
  dialogs.Answer.Files = {"/e/Letter.cod"};
  // Filter numbers start at 1 and count the formats offered, here RTF, encrypted and plain text.
  // The answer 2 thus comes back as the encrypted format, and the plain text request goes in as 3.
  dialogs.Answer.FilterIndex = 2;
  ASSERT_TRUE(dialog.Run(request));
  std::vector<std::string> patterns;
  for (const TDialogFilter& filter : dialogs.Request.Filters) patterns.push_back(filter.Patterns.at(0));
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.rtf", "*.cod", "*.txt"})) << "no writer for DOC and DOCX here";
  EXPECT_EQ(dialogs.Request.FilterIndex, 3);
  EXPECT_EQ(dialogs.Request.Title, "Save Document As");
  EXPECT_EQ(dialogs.Request.InitialDir, "/d");
  EXPECT_EQ(dialogs.Request.FileName, "Letter.txt");
  EXPECT_TRUE(dialogs.Request.Save);
  EXPECT_EQ(request.FileName, "/e/Letter.cod");
  EXPECT_EQ(request.Format, kFormatEncrypted);

  // No file chosen means the dialog was cancelled, which Run reports as false.
  dialogs.Answer.Files.clear();
  EXPECT_FALSE(dialog.Run(request));
  SetCommonDialogProvider(nullptr);
}

// The Vavuro Ruze: Save writes its own file without a dialog and it keeps its name; Save As
// writes a copy under a new name, proposed in the format the last selection was saved in, and
// remembers the chosen format for the next selection while the Vavuro Ruze keeps its name.
TEST_F(SaveCommands, TheVavuroRuzeSavesToItsOwnFileAndSaveAsWritesACopy) {
  // Its writing record goes by its name, not by its file's.
  doctest::FakeHost writing;
  RegisterDocHost(&writing);
  State.VavuroRuze = true;
  Doc.FileName = VavuroRuzeFileName();
  Doc.File.reset();
  const uint8_t saved = SaveDocument(Doc, State, Commands);
  // Taken back before the result is checked: a failing ASSERT leaves the test at once, and the
  // registration would then point to a host that is gone.
  RegisterDocHost(nullptr);
  ASSERT_EQ(saved, srSaved);
  ASSERT_EQ(writing.Records.size(), 1u);
  EXPECT_EQ(writing.Records[0].file, "Vavuro Ruze");
  EXPECT_TRUE(Has(Data(VavuroRuzeFileName()), "saved text"));
  EXPECT_TRUE(Dialog.Offered.empty());
  EXPECT_TRUE(Host.Backups.empty());
  EXPECT_EQ(Doc.FileName, VavuroRuzeFileName());

  TSaveRecents recents;
  recents.SelectionFormat = kFormatPlainText;
  Commands.Recents = &recents;
  // The chosen format differs from the proposed plain text, so the check of SelectionFormat below
  // shows that the choice is remembered and not the proposal.
  Dialog.Answers = {{"/d/kept.rtf", kFormatRtf}};
  ASSERT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srSaved);
  ASSERT_EQ(Dialog.Offered.size(), 1u);
  EXPECT_EQ(Dialog.Offered[0].Title, "Save Document As");
  EXPECT_EQ(Dialog.Offered[0].Format, kFormatPlainText);
  EXPECT_EQ(Dialog.Offered[0].FileName.extension(), ".txt");
  EXPECT_NE(Dialog.Offered[0].FileName.filename(), VavuroRuzeFileName().filename()) << "a new name";
  EXPECT_TRUE(Has(Data("/d/kept.rtf"), "saved text"));
  EXPECT_EQ(Doc.FileName, VavuroRuzeFileName()) << "the Vavuro Ruze keeps its own name";
  EXPECT_EQ(Doc.File, nullptr) << "and holds no file open";
  EXPECT_EQ(recents.SelectionFormat, kFormatRtf);
  // Cancelled: nothing is written and the format stays.
  Dialog.Answers = {{}};
  EXPECT_EQ(SaveDocumentAs(Doc, State, Commands, Doc.FileName, true), srCancelled);
  EXPECT_EQ(recents.SelectionFormat, kFormatRtf);
  // Save Copy As proposes a new name as well, never the Vavuro Ruze's own file.
  Dialog.Offered.clear();
  Dialog.Answers = {{}};
  EXPECT_EQ(SaveDocumentCopyAs(Doc, State, Commands), srCancelled);
  ASSERT_EQ(Dialog.Offered.size(), 1u);
  EXPECT_NE(Dialog.Offered[0].FileName.filename(), VavuroRuzeFileName().filename());
}

}  // namespace
