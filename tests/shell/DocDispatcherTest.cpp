/*
 * Tests how the document dispatcher opens, orders, activates and closes documents, and how it
 * takes in dropped files, pictures and links. A test typically writes small files, calls the
 * dispatcher, then compares its document list with what the recording placement, host and
 * presenter of the base fixture have noted. Answers to questions are queued with presenter.Click
 * before the call that asks, because the question is answered inside that call. Options and the
 * recent list are reached through global accessors, so a test that replaces shared data puts it
 * back. Callbacks hung on host or placement are cleared once they are no longer wanted.
 */
#include "shell/documents/DocDispatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/DataLocations.h"
#include "core/Shortcuts.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/UndoHistory.h"
#include "files/SaveCommands.h"
#include "services/DocumentServices.h"
#include "shell/documents/DocPlacement.h"
#include "shell/documents/DocTemplates.h"
#include "support/TestSupport.h"
#include "shell/ShellDocumentsTest.h"

namespace fs = std::filesystem;

namespace {

using testsupport::WriteFileBytes;

// Adds nothing to the base fixture; the name of its own makes these tests a separate suite.
// dispatcher, placement, host, presenter and home are all inherited.
class DocDispatcherTest : public ShellDocumentsTest {};

TEST_F(DocDispatcherTest, DocumentsOpenInOrderAndTheLastIsActive) {
  const fs::path a = Write("a.rtf", "{\\rtf1 Alpha\\par}"), b = Write("b.rtf", "{\\rtf1 Beta\\par}");
  EXPECT_TRUE(dispatcher.OpenPath(a.string()));
  EXPECT_TRUE(dispatcher.OpenPath(b.string()));
  ASSERT_EQ(dispatcher.DocCount(), 2);
  EXPECT_EQ(dispatcher.Docs()[0]->Doc->FileName, a);
  EXPECT_EQ(dispatcher.Docs()[1]->Doc->FileName, b);
  EXPECT_EQ(dispatcher.ActiveDoc(), dispatcher.Docs()[1]->Doc.get());
  ASSERT_EQ(placement.Added.size(), 2u);
  EXPECT_EQ(placement.Captions[dispatcher.Docs()[1]->Doc.get()], "b.rtf");
  EXPECT_EQ(placement.Active, dispatcher.Docs()[1]->Doc.get());
  // The front of the recent list is the latest entry, so b stands before a although a was opened
  // first.
  EXPECT_EQ(OptionsHolder().RecentDocs.Paths().front(), b.string());
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(DocDispatcherTest, ADraggedTabMovesItsDocumentInTheList) {
  std::vector<TDoc*> docs;
  for (const char* name : {"a.rtf", "b.rtf", "c.rtf"}) {
    ASSERT_TRUE(dispatcher.OpenPath(Write(name, "{\\rtf1 x\\par}").string()));
    docs.push_back(dispatcher.Docs().back()->Doc.get());
  }
  const auto order = [this] {
    std::vector<TDoc*> now;
    for (const auto& entry : dispatcher.Docs()) now.push_back(entry->Doc.get());
    return now;
  };
  // The count is taken after the three openings, so that the check below measures the move alone.
  const int changes = host.ListChanges;
  // The second argument is the index the document has afterwards: a leaves place 0 and lands at 2,
  // turning a, b, c into b, c, a. The same pair reversed undoes the move.
  dispatcher.MoveDoc(0, 2);
  EXPECT_EQ(order(), (std::vector<TDoc*>{docs[1], docs[2], docs[0]}));
  EXPECT_EQ(host.ListChanges, changes + 1) << "the window list follows";
  dispatcher.MoveDoc(2, 0);
  EXPECT_EQ(order(), docs);
  // With three documents the valid indexes are 0 to 2, so -1 falls below the range, 3 is one past
  // it, and 1 to 1 is a move onto itself.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 3}, {1, 1}}) dispatcher.MoveDoc(from, to);
  EXPECT_EQ(order(), docs) << "out of range or in place: nothing moves";
  // The document opened last stays active through the moves: activity belongs to the document and
  // not to its index.
  EXPECT_EQ(dispatcher.ActiveDoc(), docs[2]);
}

// The revert question names the file twice, as it is named.
TEST_F(DocDispatcherTest, TheRevertQuestionNamesTheFileAsTyped) {
  // Carets and percent signs could be taken for codes while the message is put together. The names
  // must come out letter for letter, with a doubled caret still doubled and %s not filled in.
  for (const char* name : {"a^b.rtf", "^p%s.rtf", "x^^.rtf"}) {
    SCOPED_TRACE(name);
    // Messages pile up over the passes, so the list is emptied to let the size check below count
    // this pass alone.
    presenter.Shown.clear();
    const fs::path file = Write(name, "{\\rtf1 Alpha\\par}");
    ASSERT_TRUE(dispatcher.OpenPath(file.string()));
    // The flag is what makes the second opening of the same file ask; an unmodified document would
    // just be activated.
    dispatcher.ActiveDoc()->Modified = 1;
    presenter.Click(mbkNo);
    EXPECT_FALSE(dispatcher.OpenPath(file.string()));
    ASSERT_EQ(presenter.Shown.size(), 1u);
    EXPECT_EQ(RichMessagePlainText(presenter.Shown[0].Text),
              "You are trying to open \"" + file.string() +
                  "\". This document is already being edited in Quillora.\rDo you want to ignore all possible changes "
                  "made to the currently open document and revert to the version of \"" + file.string() +
                  "\" that was last saved on your hard drive?");
    // The document stays open after No, so its flag is cleared to start the next pass without an
    // edited document left from this one.
    dispatcher.ActiveDoc()->Modified = 0;
  }
}

TEST_F(DocDispatcherTest, AnOpenUntouchedDocumentIsOnlyActivatedAndMovesUpTheRecentList) {
  const fs::path a = Write("a.rtf", "{\\rtf1 Alpha\\par}"), b = Write("b.rtf", "{\\rtf1 Beta\\par}");
  ASSERT_TRUE(dispatcher.OpenPath(a.string()));
  ASSERT_TRUE(dispatcher.OpenPath(b.string()));
  // False means that no document was loaded, not that the request failed: the open one still comes
  // to the front, in the window area and in the recent list.
  EXPECT_FALSE(dispatcher.OpenPath(a.string()));
  EXPECT_EQ(dispatcher.DocCount(), 2);
  EXPECT_EQ(dispatcher.ActiveDoc()->FileName, a);
  EXPECT_EQ(OptionsHolder().RecentDocs.Paths().front(), a.string());
  EXPECT_TRUE(presenter.Shown.empty());

  // A modified one asks; No keeps the edited document.
  dispatcher.ActiveDoc()->Modified = 1;
  presenter.Click(mbkNo);
  EXPECT_FALSE(dispatcher.OpenPath(a.string()));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("is already being edited in Quillora"), std::string::npos);
  EXPECT_EQ(dispatcher.DocCount(), 2);
  EXPECT_EQ(dispatcher.ActiveDoc()->Modified, 1);
  // Yes reverts to the file: a fresh document at the end of the list.
  presenter.Click(mbkYes);
  // Reverting drops the edited entry and appends a newly loaded one, so the list goes from a, b to
  // b, a and the count stays at 2.
  EXPECT_TRUE(dispatcher.OpenPath(a.string()));
  ASSERT_EQ(dispatcher.DocCount(), 2);
  EXPECT_EQ(dispatcher.Docs()[1]->Doc->FileName, a);
  EXPECT_EQ(dispatcher.Docs()[1]->Doc->Modified, 0);
}

TEST_F(DocDispatcherTest, TheEmptyStartUpDocumentClosesOnlyWhenUntouched) {
  const fs::path a = Write("a.rtf", "{\\rtf1 Alpha\\par}");
  // The untouched new document gives way to the first file opened, which leaves a count of 1 and
  // one removed window.
  ASSERT_TRUE(dispatcher.NewDocumentQuietly());
  ASSERT_TRUE(dispatcher.OpenPath(a.string()));
  ASSERT_EQ(dispatcher.DocCount(), 1);
  EXPECT_EQ(dispatcher.Docs()[0]->Doc->FileName, a);
  EXPECT_EQ(placement.Removed, 1);

  dispatcher.CloseDocument(*dispatcher.Docs()[0]->Doc);
  // The counter goes back to zero to repeat the starting state of the first half, so that the
  // Modified flag is what makes the difference: this time the new document stays and the count
  // reaches 2.
  dispatcher.CreatedCount = 0;
  ASSERT_TRUE(dispatcher.NewDocumentQuietly());
  dispatcher.Docs()[0]->Doc->Modified = 1;  // typed into
  ASSERT_TRUE(dispatcher.OpenPath(a.string()));
  EXPECT_EQ(dispatcher.DocCount(), 2);
}

TEST_F(DocDispatcherTest, TheLimitStopsOpeningButNotRestoringSafeCopies) {
  const fs::path a = Write("a.rtf", "{\\rtf1 Alpha\\par}");
  ASSERT_TRUE(dispatcher.OpenPath(a.string()));
  // A Safe Copy of the modified document, as a crashed run leaves it.
  TOpenDoc& entry = *dispatcher.Docs()[0];
  // The copy is made from a modified document, the state in which a restored one comes back.
  entry.Doc->Modified = 1;
  ASSERT_TRUE(SaveSafeCopy(*entry.Doc, entry.SafeCopy, SafeCopyFolder(), std::string(), TSaveServices()));
  // The path is kept here because the entry's own record of it is wiped below, and the restore
  // needs it.
  const fs::path copy = entry.SafeCopy.FileName;
  // The file is released and the name forgotten before the close, so that CloseDocument has no
  // copy to tidy away and the file is still on disk for the restore.
  entry.SafeCopy.File.reset();
  entry.SafeCopy.FileName.clear();  // left behind, as after a crash
  dispatcher.CloseDocument(*entry.Doc);

  while (dispatcher.DocCount() < kMaxOpenDocs) dispatcher.AdoptNewDocument(dispatcher.MakeOpenDoc());
  const fs::path b = Write("b.rtf", "{\\rtf1 Beta\\par}");
  EXPECT_FALSE(dispatcher.OpenPath(b.string()));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("no more than 100 documents can be opened together"), std::string::npos);
  // Creating a document is held to the same limit as opening one, and the count below shows that
  // the refusal added nothing.
  EXPECT_FALSE(NewDocument(dispatcher, std::string(), 0, false));
  EXPECT_EQ(dispatcher.DocCount(), kMaxOpenDocs);

  // The restore mode passes the limit, so the list ends one above kMaxOpenDocs. A copy left by a
  // crash can thus be recovered even when the list is full.
  EXPECT_TRUE(dispatcher.OpenDocumentFile(copy, 7, omRestoreSafeCopy));
  ASSERT_EQ(dispatcher.DocCount(), kMaxOpenDocs + 1);
  const TOpenDoc& restored = *dispatcher.Docs().back();
  EXPECT_TRUE(restored.Save.RestoredFromSafeCopy);
  // The restored document takes the name of the file it was a copy of, while its entry goes on
  // using the existing copy file as its Safe Copy.
  EXPECT_EQ(restored.Doc->FileName, a);
  EXPECT_EQ(restored.SafeCopy.FileName, copy);
  EXPECT_EQ(dispatcher.CaptionOf(restored), "a.rtf (restored)");
}

TEST_F(DocDispatcherTest, FileNamesAreToldByTheirExtensions) {
  // One row holds a name and the expected answer of the four classifiers. 255 in Picture means
  // that the name is no picture; the other values are picture formats, and two spellings such as
  // .JPG and .jpeg share one.
  struct TCase {
    const char* Name;
    bool Project, Document;
    int Picture;
    bool WebOrMedia;
  };
  // The mixed-case rows show that case does not count. In /d.rtf/x and /d.htm/x the dot belongs to
  // the folder, so the file has no extension. An extension must match as a whole: .midi is taken
  // and .mid is not.
  const TCase cases[] = {
      {"/d/x.qdpr", true, false, 255, false}, {"/d/x.QDPR", true, false, 255, false},
      {"/d/x.Rtf", false, true, 255, false},  {"/d/x.docx", false, true, 255, false},
      {"/d/x.JPG", false, false, 3, false},   {"/d/x.jpeg", false, false, 3, false},
      {"/d/x.tiff", false, false, 6, false},  {"/d/x.tga", false, false, 9, false},
      {"/d.rtf/x", false, false, 255, false}, {"/d/x", false, false, 255, false},
      {"/d/x.htm", false, false, 255, true},  {"/d/x.HTML", false, false, 255, true},
      {"/d/x.shtml", false, false, 255, true}, {"/d/x.xml", false, false, 255, true},
      {"/d/x.cgi", false, false, 255, true},  {"/d/x.pl", false, false, 255, true},
      {"/d/x.php", false, false, 255, true},  {"/d/x.asp", false, false, 255, true},
      {"/d/x.wav", false, false, 255, true},  {"/d/x.midi", false, false, 255, true},
      {"/d/x.wmv", false, false, 255, true},  {"/d/x.avi", false, false, 255, true},
      {"/d/x.Mp3", false, false, 255, true},  {"/d/x.mpg", false, false, 255, true},
      {"/d/x.mpeg", false, false, 255, true}, {"/d/x.mid", false, false, 255, false},
      {"/d/x.mp4", false, false, 255, false}, {"/d.htm/x", false, false, 255, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(IsProjectFile(c.Name), c.Project) << c.Name;
    EXPECT_EQ(IsDocumentFileName(c.Name), c.Document) << c.Name;
    EXPECT_EQ(PictureFormatFromFileName(c.Name), c.Picture) << c.Name;
    EXPECT_EQ(IsWebOrMediaFileName(c.Name), c.WebOrMedia) << c.Name;
  }
}

TEST_F(DocDispatcherTest, ClosingTheActiveDocumentActivatesAnotherAndTheLastClearsIt) {
  ASSERT_TRUE(dispatcher.OpenPath(Write("a.rtf", "{\\rtf1 A\\par}").string()));
  ASSERT_TRUE(dispatcher.OpenPath(Write("b.rtf", "{\\rtf1 B\\par}").string()));
  // The active document is b, the last one opened, so the close has to pick a new active one, and
  // a is the one left.
  dispatcher.CloseDocument(*dispatcher.ActiveDoc());
  ASSERT_EQ(dispatcher.DocCount(), 1);
  EXPECT_EQ(dispatcher.ActiveDoc(), dispatcher.Docs()[0]->Doc.get());
  // LastClosed stays 0 while a document remains and becomes 1 with the close that empties the
  // list.
  EXPECT_EQ(host.LastClosed, 0);
  dispatcher.CloseDocument(*dispatcher.ActiveDoc());
  EXPECT_EQ(dispatcher.ActiveDoc(), nullptr);
  EXPECT_EQ(host.LastClosed, 1) << "the host hears that no document is left";
  EXPECT_EQ(placement.Removed, 2);
}

TEST_F(DocDispatcherTest, TheLastDocumentLeavesPrintPreviewAsItCloses) {
  ASSERT_TRUE(dispatcher.OpenPath(Write("a.rtf", "{\\rtf1 A\\par}").string()));
  ASSERT_TRUE(dispatcher.OpenPath(Write("b.rtf", "{\\rtf1 B\\par}").string()));
  // The test owns the views, keyed by their documents. A view is built on a reference to its
  // document, so it has to be destroyed before that document is.
  std::map<TDoc*, std::unique_ptr<TDocView>> views;
  for (const auto& entry : dispatcher.Docs()) {
    TDocView& view = *views.emplace(entry->Doc.get(), std::make_unique<TDocView>(*entry->Doc)).first->second;
    // The draft mode is set before the preview, because the preview switches the document to page
    // layout. Leaving the preview must bring back this earlier mode, which the last check looks
    // for.
    view.SetViewMode(vmDraft1);
    view.SetPreviewMode(true);
  }
  std::map<TDoc*, std::pair<int, int>> seen;  // preview and view mode as the window goes
  // The callback runs while the document still exists, so it can read the final state first and
  // then destroy the view that refers to it.
  placement.OnRemove = [&](TDoc& doc) {
    seen[&doc] = {doc.PrintPreview, doc.ViewMode()};
    views.erase(&doc);
  };
  TDoc* first = dispatcher.Docs()[0]->Doc.get();
  TDoc* second = dispatcher.Docs()[1]->Doc.get();
  dispatcher.CloseDocument(*second);  // another document stays: still previewed
  EXPECT_EQ(seen[second], std::make_pair(1, int{vmPageLayout}));
  dispatcher.CloseDocument(*first);
  EXPECT_EQ(seen[first], std::make_pair(0, int{vmDraft1}));
  // The callback refers to local variables of this test, while placement belongs to the fixture
  // and outlives them. Left in place, it could be called later with dangling references.
  placement.OnRemove = nullptr;
}

TEST_F(DocDispatcherTest, APictureOpensInANewDocumentNamedAfterIt) {
  // The content is no image at all: the extension alone makes the dispatcher treat the file as a
  // picture, and the insertion itself is left to the host.
  const fs::path picture = Write("Holiday.JPG", "not decoded here");
  // The insertion leaves a step to undo, as a paste does.
  host.InsertAction = [](TDoc& doc, const fs::path&) {
    TTypeTextArgs text;
    text.Text = u"P";
    ExecuteCommand(doc, text);
  };
  ASSERT_TRUE(dispatcher.OpenPath(picture.string()));
  host.InsertAction = nullptr;
  ASSERT_EQ(dispatcher.DocCount(), 1);
  const TDoc& doc = *dispatcher.Docs()[0]->Doc;
  EXPECT_EQ(host.Inserted, std::vector<fs::path>{picture});
  // The picture's extension is replaced, so Holiday.JPG gives Holiday.rtf.
  EXPECT_EQ(doc.FileName.filename(), "Holiday.rtf");
  EXPECT_EQ(doc.Modified, 0);
  // An index below zero means that no done step is left, although the insertion above typed a
  // letter through an undoable command. The dispatcher therefore has to drop that step, and clear
  // Modified, after inserting.
  EXPECT_LT(doc.Edit.LastDoneIndex, 0) << "the picture is no step to undo";
  EXPECT_EQ(placement.Captions[dispatcher.Docs()[0]->Doc.get()], "Holiday.rtf");
  // A second one of the same name keeps the new document's own name.
  ASSERT_TRUE(dispatcher.OpenPath(picture.string()));
  EXPECT_NE(dispatcher.Docs()[1]->Doc->FileName.filename(), "Holiday.rtf");
}

TEST_F(DocDispatcherTest, DroppedFilesOpenOrGoIntoTheActiveDocument) {
  const fs::path a = Write("a.rtf", "{\\rtf1 A\\par}"), b = Write("b.rtf", "{\\rtf1 B\\par}");
  // Mode 0 opens the dropped files as documents of their own; mode 1 inserts them into the active
  // document in the order in which they were dropped and leaves the list as it is.
  dispatcher.DropFiles({a.string(), b.string()}, 0);
  EXPECT_EQ(dispatcher.DocCount(), 2);
  dispatcher.DropFiles({a.string(), b.string()}, 1);
  EXPECT_EQ(host.Inserted, (std::vector<fs::path>{a, b}));
  EXPECT_EQ(dispatcher.DocCount(), 2);
  // Inserting with nothing open makes a new document first.
  while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
  // The record still holds the two files of the earlier drop, which would spoil the comparison
  // below.
  host.Inserted.clear();
  dispatcher.DropFiles({a.string()}, 1);
  EXPECT_EQ(dispatcher.DocCount(), 1);
  EXPECT_EQ(host.Inserted, std::vector<fs::path>{a});
}

TEST_F(DocDispatcherTest, DroppedLinksStandForTheirTargetsAndInternetShortcutsForTheirUrl) {
  const fs::path a = Write("a.rtf", "{\\rtf1 A\\par}");
  const fs::path link = home / "To A.lnk";
  ASSERT_TRUE(CreateShellLink(link, a, "", a.parent_path(), ""));
  const fs::path shortcut = Write("Site.URL", "[InternetShortcut]\r\nURL=http://example.org/a b\r\nIconIndex=0\r\n");
  // When files are to be opened, a shell link is replaced by its target, while an internet
  // shortcut is passed on under its own name.
  EXPECT_EQ(DroppedFileNames({link.string(), shortcut.string()}, 0),
            (std::vector<std::string>{a.string(), shortcut.string()}));
  // For insertion the shortcut is replaced by a newly written file that holds the URL and nothing
  // else, with the blank in it kept; an ordinary document passes through unchanged.
  const std::vector<std::string> inserted = DroppedFileNames({shortcut.string(), a.string()}, 1);
  ASSERT_EQ(inserted.size(), 2u);
  EXPECT_NE(inserted[0], shortcut.string());
  EXPECT_EQ(testsupport::ReadFileBytes(inserted[0]), "http://example.org/a b") << "the URL alone, in a file of its own";
  EXPECT_EQ(inserted[1], a.string());
  // The file made for the URL is still there after the call, so the test deletes it.
  fs::remove(inserted[0]);
}

TEST_F(DocDispatcherTest, OneUndoTakesBackAWholeDrop) {
  const fs::path a = Write("a.rtf", "{\\rtf1 A\\par}"), b = Write("b.rtf", "{\\rtf1 B\\par}");
  // Each insertion goes at the end: these documents have no view to move their caret.
  host.InsertAction = [](TDoc& doc, const fs::path& file) {
    // The end of the text is the last paragraph at an offset equal to its character count; in a
    // new document that is paragraph 0, offset 0.
    const int32_t last = doc.ParCount() - 1;
    SetCaretPos(doc, TDocPos{last, doc.ParAt(last)->CharCount(), 0, 0}, 0);
    TTypeTextArgs text;
    // Widening one char at a time is right for plain ASCII, which the stems a and b are.
    for (const char c : file.stem().string()) text.Text += static_cast<char16_t>(c);
    ExecuteCommand(doc, text);
  };
  // Mode 1 inserts the files one after the other into the same paragraph; mode 2 inserts them as
  // hyperlinks with a paragraph end between them.
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
    dispatcher.DropFiles({a.string(), b.string()}, mode);
    ASSERT_EQ(dispatcher.DocCount(), 1);
    TDoc& doc = *dispatcher.ActiveDoc();
    const int32_t pars = doc.ParCount();
    EXPECT_EQ(pars, mode == 2 ? 2 : 1) << "hyperlinks are parted by a paragraph end";
    // The letters of the document, paragraph marks left out.
    std::string letters;
    // Codes below 32 are control characters, paragraph marks among them. Skipping them lets both
    // modes give ab, whether the letters share a paragraph or stand in two.
    for (int32_t p = 0; p < pars; ++p)
      for (int32_t i = 0; i < doc.ParAt(p)->CharCount(); ++i)
        if (doc.ParAt(p)->CharCodes().Data()[i] >= 32) letters += static_cast<char>(doc.ParAt(p)->CharCodes().Data()[i]);
    EXPECT_EQ(letters, "ab");
    // One undo has to take back both insertions and, in mode 2, the paragraph end too. CanUndo
    // must then be false, so no part of the drop may remain as a step of its own.
    Undo(doc);
    EXPECT_EQ(doc.ParCount(), 1);
    EXPECT_EQ(doc.ParAt(0)->CharCount(), 0);
    EXPECT_FALSE(CanUndo(doc));
  }
}

// The reserved name shows the Vavuro Ruze's own document: its window enters the area without a
// tab or a recent entry and becomes the active one; closing it only hides the window, the
// document lives on and shows again.
TEST_F(DocDispatcherTest, TheVavuroRuzeShowsWithoutATabAndClosingHidesIt) {
  ASSERT_TRUE(dispatcher.OpenPath(Write("a.rtf", "{\\rtf1 Alpha\\par}").string()));
  TDoc* const other = dispatcher.ActiveDoc();
  // The test owns this document and lends it to the host by pointer, so the dispatcher must
  // neither list it nor free it.
  TDoc held(false);
  held.InitNew();
  host.VavuroRuze = &held;
  const size_t recent = OptionsHolder().RecentDocs.Paths().size();
  // Its writing record goes by its name.
  const std::vector<TWritingRecord> records = Options().WritingData;
  // Two records compete: one goes by the file name, the other by the shown name. The second must
  // win, and its 75 seconds become 75000 milliseconds, with 40 typed characters.
  Options().WritingData = {{VavuroRuzeFileName().string(), 9, 9, 1}, {"Vavuro Ruze", 75, 40, 1}};
  EXPECT_TRUE(dispatcher.OpenDocumentFile(kVavuroRuzePath, 7, omOrdinary));
  // The options outlive this test. The check above is an EXPECT, which does not leave the test on
  // failure, so the old records come back either way.
  Options().WritingData = records;
  EXPECT_EQ(held.EditingTimeMs, 75000);
  EXPECT_EQ(held.TypedChars, 40);
  EXPECT_EQ(dispatcher.ShownVavuroRuze(), &held);
  EXPECT_EQ(dispatcher.DocCount(), 1) << "not among the documents with tabs";
  EXPECT_EQ(dispatcher.Entry(held), nullptr);
  EXPECT_EQ(dispatcher.ActiveDoc(), &held);
  EXPECT_EQ(placement.Active, &held);
  EXPECT_EQ(placement.Captions[&held], "Vavuro Ruze");
  EXPECT_FALSE(placement.Maximised[&held]) << "shown in normal state";
  EXPECT_EQ(OptionsHolder().RecentDocs.Paths().size(), recent);
  // Asked again: only activated.
  dispatcher.SetActiveDoc(other);
  // False again means that nothing new was shown. The count of added windows stays at 2, one for
  // a.rtf and one for this document.
  EXPECT_FALSE(dispatcher.OpenDocumentFile(kVavuroRuzePath, 7, omOrdinary));
  EXPECT_EQ(dispatcher.ActiveDoc(), &held);
  EXPECT_EQ(placement.Added.size(), 2u);

  // The count is noted before the close, so that the check below shows whether this close removed
  // a window or merely hid it.
  const int removed = placement.Removed;
  dispatcher.CloseDocument(held);
  EXPECT_EQ(dispatcher.ShownVavuroRuze(), nullptr);
  EXPECT_EQ(placement.Hidden, std::vector<TDoc*>{&held});
  EXPECT_EQ(placement.Removed, removed) << "the window is not freed";
  EXPECT_TRUE(host.Closing.empty()) << "the document is not freed";
  EXPECT_EQ(dispatcher.ActiveDoc(), other);
  EXPECT_EQ(dispatcher.DocCount(), 1);
  // Hidden, it can no longer be the active document; shown again it is.
  dispatcher.SetActiveDoc(&held);
  // The request to activate a hidden document is ignored and the active one stays as it was.
  EXPECT_EQ(dispatcher.ActiveDoc(), other);
  EXPECT_TRUE(dispatcher.OpenDocumentFile(kVavuroRuzePath, 7, omOrdinary));
  EXPECT_EQ(dispatcher.ActiveDoc(), &held);
  // Closed once more so that the dispatcher no longer shows the document when the local variable
  // is destroyed.
  dispatcher.CloseDocument(held);
}

// Without a clipboard manager the Vavuro Ruze cannot be shown, and the error names what is missing.
TEST_F(DocDispatcherTest, TheVavuroRuzeNeedsItsProvider) {
  // The exception is caught by hand because its text is checked as well as its type.
  try {
    dispatcher.OpenDocumentFile(kVavuroRuzePath, 7, omOrdinary);
    FAIL() << "shown without a provider";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("clipboard manager"), std::string::npos) << error.what();
  }
  // The failed attempt must leave no half-shown document behind.
  EXPECT_EQ(dispatcher.ShownVavuroRuze(), nullptr);
}

}  // namespace
