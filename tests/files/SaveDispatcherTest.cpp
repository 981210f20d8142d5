// The save dispatcher: memory and file targets, the atomic replacement of the document's file,
// failure injection through the fake file service, the identity check and the format check.
#include <gtest/gtest.h>

#include "LoadFakes.h"
#include "SaveSupport.h"
#include "document/DocFlags.h"
#include "document/DocObject.h"
#include "editing/TextOperations.h"
#include "editing/UndoHistory.h"
#include "platform/FakeFileService.h"

using namespace savetest;
using loadfakes::TMessages;
using loadfakes::TScriptedUi;

namespace {

// The common start for the file saves: a modified document of two paragraphs whose file exists in
// the fake file service and is held open through Doc.File. WriteDocument reaches Files and Ui by
// way of Services. Messages takes the questions a save asks: a test queues the answers with Click
// before it saves, and reads from Shown and Count afterwards what was asked.
class SaveToFile : public ::testing::Test {
protected:
  SaveToFile() : Doc(true) {
    SetMainText(Doc, {"abc", "second line"});
    // The old bytes are RTF while Save writes plain text by default, so the comparisons with
    // kOriginal tell an untouched file from a replaced one.
    Files.AddFile("/d/a.txt", kOriginal);
    Doc.FileName = "/d/a.txt";
    // The open handle carries the identity the tests compare with the file now at the path: equal
    // while that file is the document's own, different once the path holds another one.
    Doc.File = Files.OpenReadWrite("/d/a.txt").File;
    Doc.Modified = 1;
    Services.Files = &Files;
    Services.Ui = &Ui;
  }

  // An empty file name stands for Doc.FileName, so saving under a new name only needs that field
  // changed. The range is taken at the time of the call, so a save after DeletePars covers just
  // the paragraphs that are left.
  uint8_t Save(int32_t format = kFormatPlainText, uint8_t flags = 0, const std::filesystem::path& file = {}) {
    TDocSavingOptions options;
    options.Format = format;
    options.Flags = flags;
    options.FileName = file;
    options.Range = MainTextRange(Doc);
    return WriteDocument(Doc, options, Services);
  }

  TMessages Messages;
  TFakeFileService Files;
  TScriptedUi Ui;
  TSaveServices Services;
  TDoc Doc;
};

TEST_F(SaveToFile, ReplacesTheFileKeepsItOpenAndClearsTheModifiedFlag) {
  // Kept by value, because the save puts another handle into Doc.File.
  const std::optional<TFileIdentity> before = Doc.File->OpenedIdentity();
  ASSERT_EQ(Save(), srSaved);
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, "abc\nsecond line");  // no final line break
  EXPECT_EQ(Files.FileNames().size(), 1u);
  EXPECT_EQ(Doc.Modified, 0);
  EXPECT_EQ(Doc.FormatId, kFormatPlainText);
  // 3 bytes for "abc", 1 for the line break and 11 for "second line" make 15: the size is that of
  // the written file, not of the one it replaced.
  EXPECT_EQ(Doc.FileSize, 15);
  ASSERT_NE(Doc.File, nullptr);
  // A new identity shows that another file took over the path instead of the old one being
  // rewritten in place. The next check shows that the document's handle moved to that new file as
  // well.
  EXPECT_NE(Doc.File->OpenedIdentity(), before);
  EXPECT_EQ(Doc.File->OpenedIdentity(), Files.IdentityOf("/d/a.txt"));
  EXPECT_EQ(Files.OpenReadOnly("/d/a.txt").Status, TFileOpenStatus::InUse);  // relocked
  EXPECT_EQ(Ui.ProgressText, "Saving document \"a.txt\" ...");
  EXPECT_EQ(Ui.ProgressTotal, 2);
  EXPECT_EQ(Ui.ProgressEnds, 1);
  // The second save of a shorter text gives a file of the new length.
  Doc.DeletePars(1, 1);
  Doc.Modified = 1;
  ASSERT_EQ(Save(), srSaved);
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, "abc");
}

// A successful save sets the save mark; with "UndoAfterSave" off the done operations go first.
TEST_F(SaveToFile, SavingSetsTheSaveMarkAndMayDiscardTheDoneOperations) {
  // Both rounds run on one document, so the second starts with the history the first one left. The
  // expected values are therefore read just before the save instead of being fixed numbers.
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    for (int i = 0; i < 3; ++i) {
      auto operation = std::make_unique<TOperation>(Doc, okTextInput);
      operation->Add(std::make_unique<TNullOperation>(Doc, 0));
      CommitOperation(Doc, std::move(operation));
    }
    // Undoing one operation leaves the history with done and undone ones. Only with both kinds
    // present can the second round show that the done ones go and the undone one survives.
    Undo(Doc, false);
    const int32_t current = Doc.Edit.LastDoneIndex;
    const size_t entries = UndoHistory(Doc).Operations.size();
    Services.Settings.UndoAfterSave = keep;
    ASSERT_EQ(Save(), srSaved);
    if (keep) {
      EXPECT_EQ(Doc.Edit.SaveIndex, current);
      EXPECT_EQ(UndoHistory(Doc).Operations.size(), entries);
    } else {
      EXPECT_EQ(Doc.Edit.LastDoneIndex, -1);
      // With the done operations gone, the saved state is the one before the first entry that is
      // left, which is index -1 for the last done operation and for the save mark alike.
      EXPECT_EQ(Doc.Edit.SaveIndex, -1);
      EXPECT_EQ(UndoHistory(Doc).Operations.size(), 1u) << "only the undone operation stays, to be redone";
    }
  }
}

TEST_F(SaveToFile, AWriteFailureCancelledLeavesTheOriginalAndTheDocumentModified) {
  // The limits put the failure at the very first byte, right after it, and further into the
  // output. The rounds share the fixture, which works because a failed save must leave it as it
  // found it.
  for (int64_t failAfter : {0, 1, 10}) {
    Files.WriteFaults.FailWritesAfter = failAfter;
    // -1 keeps the fault going, so that Retry meets it again; a count of 1, as in the retry test,
    // lets the second attempt through.
    Files.WriteFaults.Failures = -1;
    Messages.Presenter.Click(mbkRetry);  // fails again
    Messages.Presenter.Click(mbkCancel);
    EXPECT_EQ(Save(kFormatRtf), srFailed) << failAfter;
    // Shown is given the message with its %s unfilled. The finished text, with the file name in
    // it, is in Messages.Presenter.Shown.
    EXPECT_TRUE(Messages.Shown("Error writing file \"%s\"."));
    EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
    EXPECT_EQ(Files.FileNames().size(), 1u) << "the temporary file is removed";
    EXPECT_EQ(Doc.Modified, 1);
    // The document still holds the original file, so the next save finds its own file at the path
    // and has no reason to ask about another program.
    EXPECT_EQ(Doc.File->OpenedIdentity(), Files.IdentityOf("/d/a.txt"));
  }
}

TEST_F(SaveToFile, ACancelInTheMiddleOfALargeDocumentStopsTheWriter) {
  // Larger than the output buffer, so the failing write happens while the writer runs.
  Doc.DeletePars(1, 1);
  // SetMainText appends to the paragraphs it finds. Without emptying this one, "abc" and its
  // paragraph mark would stay in front of the first new line.
  Doc.ParAt(0)->DeleteStream(0, Doc.ParAt(0)->Stream.Size());
  SetMainText(Doc, std::vector<std::string>(3000, std::string(60, 'x')));
  for (int32_t format : {kFormatRtf, kFormatPlainText}) {
    Files.WriteFaults.FailWritesAfter = 1000;
    Files.WriteFaults.Failures = -1;
    Messages.Presenter.Click(mbkCancel);
    EXPECT_EQ(Save(format), srFailed) << format;
    EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
    EXPECT_EQ(Files.FileNames().size(), 1u);
    EXPECT_EQ(Doc.Modified, 1);
  }
  // One end for each of the two failed formats. This is counted before the good save below, which
  // ends a progress of its own.
  EXPECT_EQ(Ui.ProgressEnds, 2);  // the progress ends on failure too
  // -1 switches the write fault off. Failures is still -1 here, so this limit alone lets the save
  // succeed.
  Files.WriteFaults.FailWritesAfter = -1;
  ASSERT_EQ(Save(kFormatPlainText), srSaved);
  // 3000 paragraphs of 60 characters are 180000 bytes, and the line breaks between them take the
  // file above that.
  EXPECT_GT(Files.Find("/d/a.txt")->Data.size(), 180000u);
}

TEST_F(SaveToFile, ARetryAfterAWriteFailureCompletesTheFile) {
  // The first four bytes are "abc" and its line break, so the failure falls inside the text. The
  // complete text below shows that Retry neither loses nor repeats what was written before it.
  Files.WriteFaults.FailWritesAfter = 4;
  Files.WriteFaults.Failures = 1;
  Messages.Presenter.Click(mbkRetry);
  ASSERT_EQ(Save(), srSaved);
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, "abc\nsecond line");
  EXPECT_EQ(Doc.Modified, 0);
}

TEST_F(SaveToFile, AFailedRenameLeavesTheOriginal) {
  // Here the whole text is written and the last step, putting the new file in the old one's place,
  // fails. No answer is queued, since this failure offers no Retry.
  Files.WriteFaults.FailCommit = true;
  EXPECT_EQ(Save(), srFailed);
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
  EXPECT_EQ(Files.FileNames().size(), 1u);
  EXPECT_EQ(Doc.Modified, 1);
}

TEST_F(SaveToFile, AFileChangedByAnotherProgramIsOverwrittenOnlyAfterYes) {
  // Adding the path again puts a different file there, while Doc.File keeps the identity of the
  // one it opened. That difference is what raises the question.
  Files.AddFile("/d/a.txt", "replaced by another program");
  Messages.Presenter.Click(mbkNo);
  // A refusal gives srCancelled and not srFailed, so a caller can tell the user's No from an
  // error. The document stays modified and the question comes again at the next save.
  EXPECT_EQ(Save(), srCancelled);
  EXPECT_TRUE(Messages.Shown(kMsgEditedByAnother));
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, "replaced by another program");
  EXPECT_EQ(Doc.Modified, 1);
  Messages.Presenter.Click(mbkYes);
  EXPECT_EQ(Save(), srSaved);
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, "abc\nsecond line");
  // Once saved, the file is ours again: no question.
  const size_t asked = Messages.Count();
  EXPECT_EQ(Save(), srSaved);
  EXPECT_EQ(Messages.Count(), asked);
}

TEST_F(SaveToFile, SavingUnderANewNameKeepsTheNewFileAndLetsTheOldOneGo) {
  Files.AddFile("/d/other.txt", "an older file of that name");
  // Only the name changes; Doc.File still holds the old file open. The save has to notice that the
  // two differ, skip the identity question and then exchange the handle.
  Doc.FileName = "/d/other.txt";
  ASSERT_EQ(Save(), srSaved);
  EXPECT_EQ(Messages.Count(), 0u);  // no question: the old file is not the document's
  EXPECT_EQ(Files.Find("/d/other.txt")->Data, "abc\nsecond line");
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
  EXPECT_EQ(Doc.File->Path(), "/d/other.txt");
  EXPECT_EQ(Files.OpenReadWrite("/d/a.txt").Status, TFileOpenStatus::Ok);  // unlocked
}

TEST_F(SaveToFile, ACopyToAnotherFileLeavesTheDocumentAsItWas) {
  const std::optional<TFileIdentity> kept = Doc.File->OpenedIdentity();
  // With sfCopy the target is written in the same way, but the document does not adopt it: the
  // name, the handle and the modified flag are left alone.
  ASSERT_EQ(Save(kFormatPlainText, sfCopy, "/d/copy.txt"), srSaved);
  EXPECT_EQ(Files.Find("/d/copy.txt")->Data, "abc\nsecond line");
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
  EXPECT_EQ(Doc.Modified, 1);
  EXPECT_EQ(Doc.FileName, "/d/a.txt");
  EXPECT_EQ(Doc.File->OpenedIdentity(), kept);
  EXPECT_EQ(Files.OpenReadWrite("/d/copy.txt").Status, TFileOpenStatus::Ok);  // not kept open
}

TEST_F(SaveToFile, SafeCopyProgressNamesTheOriginal) {
  Services.Situation = ssSafeCopy;
  TDocSavingOptions options;
  options.Format = kFormatRtf;
  options.Flags = sfCopy;
  options.FileName = "/safe/a.rtf";
  // The original name goes to two places: without its folder into the progress text, and with its
  // full path into the RTF output.
  options.OrigFileName = "/d/a.txt";
  options.Range = MainTextRange(Doc);
  ASSERT_EQ(WriteDocument(Doc, options, Services), srSaved);
  EXPECT_EQ(Ui.ProgressText, "Creating a Safe Copy for \"a.txt\" ...");
  const std::string written = Files.Find("/safe/a.rtf")->Data;
  EXPECT_TRUE(Has(written, "{\\*\\autosavedorigname /d/a.txt}{\\*\\autosavedorigfmt RTF}")) << written;
  EXPECT_EQ(Doc.Modified, 1);
}

TEST_F(SaveToFile, AMemoryTargetTouchesNeitherFileNorState) {
  TMemory memory;
  // Bytes already in the memory show that the writer appends to it and does not start over.
  memory.Append("prefix", 6);
  ASSERT_EQ(WriteDocument(Doc, MemoryOptions(Doc, memory, kFormatPlainText), Services), srSaved);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size())),
            "prefixabc\nsecond line\n");  // memory keeps the final line break
  EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
  EXPECT_EQ(Doc.Modified, 1);
  EXPECT_EQ(Ui.ProgressStarts, 0);
}

TEST_F(SaveToFile, UnregisteredWritersFailWithoutTouchingTheFile) {
  for (int32_t format : {kFormatWordBinary, kFormatDocx, kFormatEncrypted}) {
    EXPECT_EQ(Save(format), srFailed) << format;
    EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
  }
  // RTF on its own can be saved; it is the sfHtml flag that leads to a failure here.
  EXPECT_EQ(Save(kFormatRtf, sfHtml), srFailed);
}

TEST_F(SaveToFile, ARangeOutsideTheDocumentFailsWithoutWriting) {
  TMemory memory;
  TDocSavingOptions options = MemoryOptions(Doc, memory, kFormatRtf);
  // Paragraphs count from 0, so ParCount() is the first index past the end, the smallest wrong
  // value. The start is tried with -1 in the same way.
  options.Range.End.Par = Doc.ParCount();
  EXPECT_EQ(WriteDocument(Doc, options, Services), srFailed);
  options.Range = MainTextRange(Doc);
  options.Range.Start.Par = -1;
  EXPECT_EQ(WriteDocument(Doc, options, Services), srFailed);
  options.Range = MainTextRange(Doc);
  // ToMemory stays set, so this asks for a memory target without giving one.
  options.Memory = nullptr;
  EXPECT_EQ(WriteDocument(Doc, options, Services), srFailed);
  EXPECT_EQ(memory.Size(), 0);
  // Whatever flags a save pushes must be popped on its failing paths too.
  EXPECT_EQ(Doc.FlagStackDepth(), 0);
}

TEST(SaveFormatCheck, PlainTextListsWhatIsLostAndWarnsOncePerDocument) {
  TMessages messages;
  TDoc doc(true);
  SetMainText(doc, {"plain", "bold"});
  doc.FileName = "/d/a.rtf";
  TSaveServices services;
  EXPECT_EQ(ListFormattingLoss(doc, nullptr, kFormatPlainText), "");
  // Three changes, one for each line of the list. The lines come in a fixed order, not in the
  // order of the changes: the bold is set first, yet paragraph formatting leads.
  doc.ParAt(1)->InsertRecord(0, csBold, 1);
  doc.ParAt(1)->Format.Set(psAlignment, paCentre);
  doc.ParAt(0)->AppendRecord(rcWideChar, 0x20AC);
  EXPECT_EQ(ListFormattingLoss(doc, nullptr, kFormatPlainText),
            "\r\n* Paragraph formatting.\r\n* Font formatting.\r\n* UNICODE characters that cannot be converted to ANSI.");
  EXPECT_EQ(ListFormattingLoss(doc, nullptr, kFormatRtf), "");
  messages.Presenter.Click(mbkNo);
  // True means that the save must not go on, here because the user answered No. False lets the
  // caller write the document.
  EXPECT_TRUE(CheckSaveFormat(doc, nullptr, kFormatPlainText, services));
  ASSERT_EQ(messages.Count(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_TRUE(messages[0].Text.rfind("\"/d/a.rtf\" contains formatting which will be lost", 0) == 0);
  EXPECT_FALSE(CheckSaveFormat(doc, nullptr, kFormatPlainText, services));  // shown once
  EXPECT_EQ(messages.Count(), 1u);
  // The warning already shown does not silence this refusal: a format without a writer is turned
  // down each time.
  EXPECT_TRUE(CheckSaveFormat(doc, nullptr, kFormatOdt, services));
  EXPECT_TRUE(messages.Shown("This version of Quillora does not support saving documents in the \"%s\""));
}

TEST(SaveFormatCheck, AWordSaveNamesHighlightColoursAndEmbeddedObjectsItCannotKeep) {
  // What each paragraph holds: an advanced highlight colour, an indexed one, an embedded object,
  // a picture; the loss the Word save names for the document.
  enum TContent { Plain, OddHighlight, IndexHighlight, Object, Picture };
  struct TCase {
    const char* Name;
    std::vector<TContent> Pars;
    std::string Loss;
  };
  const std::string highlight = "\r\n* Advanced highlight colors.";
  const std::string objects = "\r\n* Embedded objects (saved as pictures).";
  const TCase cases[] = {
      {"plain text", {Plain}, ""},
      {"one of the sixteen highlight colours", {IndexHighlight}, ""},
      {"a picture is written as it stands", {Picture, Plain}, ""},
      {"an embedded object", {Plain, Object}, objects},
      {"two objects name it once", {Object, Object}, objects},
      {"an advanced highlight colour", {OddHighlight}, highlight},
      {"both, the object first", {Object, Picture, OddHighlight}, highlight + objects},
      {"both, the highlight first", {OddHighlight, Object}, highlight + objects},
  };
  for (const TCase& test : cases) {
    TDoc doc(true);
    SetMainText(doc, std::vector<std::string>(test.Pars.size(), "text"));
    for (size_t i = 0; i < test.Pars.size(); ++i) {
      TPar& par = *doc.ParAt(static_cast<int32_t>(i));
      switch (test.Pars[i]) {
        case Plain: break;
        // 0x123456 is none of the sixteen indexed highlight colours, while 0x00FFFF is one of
        // them, so only the first counts as a loss.
        case OddHighlight: par.InsertRecord(0, csHighlight, 0x123456); break;
        case IndexHighlight: par.InsertRecord(0, csHighlight, 0x00FFFF); break;
        case Object:
          // The document takes ownership of the object; the record in the paragraph holds only its
          // handle.
          par.InsertRecord(1, rcObject, static_cast<int32_t>(doc.AddObject(std::make_unique<TDocOLEObject>(&doc))->Handle));
          break;
        case Picture:
          par.InsertRecord(1, rcPicture, static_cast<int32_t>(doc.AddObject(std::make_unique<TDocPicture>(&doc))->Handle));
          break;
      }
    }
    EXPECT_EQ(ListFormattingLoss(doc, nullptr, kFormatWordBinary), test.Loss) << test.Name;
    EXPECT_EQ(ListFormattingLoss(doc, nullptr, kFormatRtf), "") << test.Name;
  }
}

TEST(SaveFormatCheck, AFormatWithoutAWriterIsSteeredToAnother) {
  TMessages messages;
  TDoc doc(true);
  SetMainText(doc, {"text"});
  TSaveServices services;
  // The casts give the braced list a single element type, without which the loop could not deduce
  // it. 42 stands for a number that belongs to no known format and must be refused like the
  // others.
  for (const int32_t format : {int32_t{kFormatOdt}, int32_t{kFormatWrite}, int32_t{kFormatDocx}, int32_t{42}}) {
    EXPECT_FALSE(HasDocWriter(format)) << format;
    EXPECT_TRUE(CheckSaveFormat(doc, nullptr, format, services)) << format;
  }
  // One message per format on the same document, unlike the formatting warning, which comes once.
  EXPECT_EQ(messages.Count(), 4u);
  for (const int32_t format : {int32_t{kFormatRtf}, int32_t{kFormatEncrypted}, int32_t{kFormatPlainText}}) EXPECT_TRUE(HasDocWriter(format));
  RegisterDocWriter(kFormatDocx, [](TSaveContext&) -> uint8_t { return srSaved; });
  EXPECT_TRUE(HasDocWriter(kFormatDocx));
  EXPECT_FALSE(CheckSaveFormat(doc, nullptr, kFormatDocx, services));
  // The registration outlives this test, so it is taken back; the test that expects a DOCX save to
  // fail depends on there being no writer.
  RegisterDocWriter(kFormatDocx, nullptr);
  EXPECT_FALSE(HasDocWriter(kFormatDocx));
}

}  // namespace

namespace {

// A failed save says why, in the system's words: a full disk while writing, a folder where no
// file may be created, a rename that failed. The original file stays as it was.
TEST_F(SaveToFile, AFailedSaveGivesTheSystemsReason) {
  // Fault sets a single fault on the file service. Reason is the finished message: our sentence, a
  // carriage return and the system's words. It names the document's file, whichever step failed.
  struct TCase {
    const char* Name;
    void (*Fault)(TFakeFileService&);
    const char* Reason;
    bool AsksRetry;
  } cases[] = {
      {"disk full", [](TFakeFileService& files) { files.WriteFaults.FailWritesAfter = 10; },
       "Error writing file \"/d/a.txt\".\rNo space left on device.", true},
      {"no permission", [](TFakeFileService& files) { files.WriteFaults.FailCreate = true; },
       "Cannot create file \"/d/a.txt\".\rPermission denied.", true},
      {"rename failed", [](TFakeFileService& files) { files.WriteFaults.FailCommit = true; },
       "Error writing file \"/d/a.txt\".\rInput/output error.", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The reset comes first so that a case does not inherit the fault of the one before. It also
    // puts Failures back to its default, which is why that is set after it.
    Files.WriteFaults = {};
    Files.WriteFaults.Failures = -1;
    c.Fault(Files);
    Messages.Presenter.Shown.clear();
    // A failed rename asks nothing that needs an answer, so none is queued for it.
    if (c.AsksRetry) Messages.Presenter.Click(mbkCancel);
    EXPECT_EQ(Save(kFormatRtf), srFailed);
    ASSERT_FALSE(Messages.Presenter.Shown.empty());
    EXPECT_EQ(Messages.Presenter.Shown.back().Text, c.Reason);
    EXPECT_EQ(Files.Find("/d/a.txt")->Data, kOriginal);
  }
  Files.WriteFaults = {};
}

}  // namespace
