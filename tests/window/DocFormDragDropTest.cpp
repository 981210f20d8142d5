// Text dragged within and between document windows and data dropped into them, with the real
// editing and the in-memory clipboard: the effect of the keys, drops inside the dragged range,
// a move into another document undone from either side, refused drops, dropped files, the two
// refusals of notes, the auto-scroll's rest while a drag hovers and the side-by-side partner
// that follows a drop.
#include <gtest/gtest.h>

#include <functional>

#include "DocFormFixture.h"
#include "MouseTestSupport.h"
#include "window/clipboard/ClipboardTestSupport.h"
#include "core/Options.h"
#include "document/DocFlags.h"
#include "editing/EditingStartUp.h"
#include "editing/EditingTestSupport.h"
#include "document/Services.h"
#include "files/DocFormats.h"
#include "files/RichTextMemory.h"
#include "files/rtf/RtfReader.h"
#include "pictures/PictureFormatServices.h"
#include "editing/InsertFile.h"
#include "editing/UndoHistory.h"
#include "files/InsertedFileReading.h"
#include "files/DocOpening.h"
#include "core/ScriptedMessagePresenter.h"
#include "editing/Selection.h"
#include "files/DocLoadTarget.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"
#include "window/DocFormCursors.h"
#include "window/DocFormDragDrop.h"
#include "support/ScriptedDragRunner.h"

using namespace cliptest;
using namespace edittest;

namespace {

class DragDropTest : public windowtest::DocFormTest {
protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // The editing, the RTF reader and writer and the pictures, over the fixture's layout.
    StartEditing();
    RegisterPictureServices(&PictureFormatServices());
    RegisterDocReader(kFormatRtf, ReadRtfDocument);
    RegisterRichTextMemory(&RichText);
    RegisterWindowEditing(nullptr);
    // The shell's file drops: each file inserted into the document, or a hyperlink to it.
    Shell.InsertsDroppedFiles = true;
    RegisterClipboardManager(&Manager);
    RegisterDragRunner(&Runner);
    TLoadServices services;
    services.Ui = &Ui;
    Reader = std::make_unique<TLoadingFileReader>(services);
    RegisterInsertedFileReader(Reader.get());
    SavedEdit = Options().Edit;
    Options().Edit.SelWholeWords = false;
  }
  void TearDown() override {
    Others.clear();
    Options().Edit = SavedEdit;
    RegisterInsertedFileReader(nullptr);
    RegisterDragRunner(nullptr);
    RegisterClipboardManager(nullptr);
    RegisterRichTextMemory(nullptr);
    RegisterDocReader(kFormatRtf, nullptr);
    RegisterPictureServices(nullptr);
    StopEditing();
    DocFormTest::TearDown();
  }

  // The fixture's document with one paragraph, shown.
  TDoc& Open(const std::string& text) {
    Par(text);
    Show(0, 0);
    return *Doc;
  }
  // A second document in its own window, with the same page, shown.
  TDoc& OpenOther(const std::string& text) {
    Others.push_back(std::make_unique<TDoc>(false));
    TDoc& doc = *Others.back();
    OpenDocWindow(doc);
    doc.SectionAt(0)->Page = Doc->SectionAt(0)->Page;
    doc.UpdatePageTextWidths();
    TPar* par = doc.ParAt(0);
    par->DeleteStream(0, par->Stream.Size());
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    doc.Paginate(0, TDoc::kPaginateAll);
    doc.SetFlag(dfWindowReady, true);
    FormOf(doc).UpdateLayout();
    doc.Edit.Caret = {0, 0, 0, 0};
    doc.Edit.Selection.SetRange(0, 0, 0, 0);
    return doc;
  }
  static TDocForm& FormOf(TDoc& doc) { return *dynamic_cast<TDocForm*>(doc.Window()); }
  static TPoint At(TDoc& doc, int32_t par, int32_t ch, int32_t dx = 0) {
    return mousetest::CharBoundaryPoint(FormOf(doc), doc, par, ch, dx);
  }
  static void Select(TDoc& doc, int32_t from, int32_t to) {
    doc.Edit.Selection.SetRange(0, from, 0, to);
    doc.Edit.Caret = {0, to, 0, 0};
    doc.LocatePosition(doc.Edit.Caret, false);
  }
  // Presses inside the selection, moves to the point and (optionally) releases there.
  void Drag(TDoc& doc, TPoint from, TPoint to, uint16_t keys = 0, bool release = true) {
    TDocForm& form = FormOf(doc);
    form.LButtonDown({from, static_cast<uint16_t>(mkLButton | keys), false, Clock += 10});
    form.MouseMove({{from.X + 3, from.Y}, static_cast<uint16_t>(mkLButton | keys), false, Clock += 10});
    form.MouseMove({to, static_cast<uint16_t>(mkLButton | keys), false, Clock += 10});
    if (release) form.LButtonUp({to, keys, false, Clock += 10});
  }
  // The data a drag out of the document hands out: its selection as RTF.
  std::vector<TClipItem> DraggedData(TDoc& doc) {
    std::string rtf;
    EXPECT_TRUE(Manager.RenderSelectionFormat(doc, cfRichText, rtf));
    return {{cfRichText, rtf}};
  }
  uint8_t DropInto(TDoc& doc, const std::vector<TClipItem>& items, TPoint point, uint16_t keys = 0,
                   uint8_t allowed = deCopy | deMove) {
    TMemoryClipboard data;
    data.SetForeignContent(items);
    TDocDropTarget target(FormOf(doc));
    target.DragEnter(data, keys, point, allowed);
    target.DragOver(keys, point);
    return target.Drop(data, keys, point);
  }

  TFilesRichTextMemory RichText;
  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  testsupport::TScriptedDragRunner Runner;
  TSilentLoadUi Ui;
  std::unique_ptr<TLoadingFileReader> Reader;
  TEditOptions SavedEdit;
  std::vector<std::unique_ptr<TDoc>> Others;
  uint32_t Clock = 1000;
};

TEST(DropEffect, KeysAgainstTheEffectsTheSourceAllows) {
  struct Case {
    uint16_t Keys;
    uint8_t Allowed;
    uint8_t Effect;
  };
  const Case cases[] = {
      {0, deCopy | deMove, deMove},           {mkControl, deCopy | deMove, deCopy},
      {mkShift, deCopy | deMove, deMove},     {mkControl | mkShift, deCopy | deMove, deMove},
      {0, deCopy, deCopy},                    {mkControl, deCopy, deCopy},
      {mkShift, deCopy, deCopy},              {0, deMove, deMove},
      {mkControl, deMove, deMove},            {0, deNone, deNone},
      {mkControl, deNone, deNone},            {mkLButton | mkControl, deCopy | deMove, deCopy},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DropEffectFor(c.Keys, c.Allowed), c.Effect) << c.Keys << " " << int(c.Allowed);
}

TEST_F(DragDropTest, ADropInsideItsOwnRangeOnlyDeselectsWithCtrlAtAnEdgeItCopies) {
  TDoc& doc = Open("Hello world again");
  Select(doc, 6, 11);
  Drag(doc, At(doc, 0, 8, 1), At(doc, 0, 10, 1));
  EXPECT_FALSE(doc.Edit.HasSelection());
  EXPECT_EQ(ParText(doc, 0), "Hello world again<2>");
  EXPECT_EQ(Runner.Runs, 0);
  // Ctrl at the range's start copies.
  Select(doc, 6, 11);
  Drag(doc, At(doc, 0, 8, 1), At(doc, 0, 6), mkControl);
  EXPECT_EQ(ParText(doc, 0), "Hello world world again<2>");
  // A plain drag elsewhere moves.
  Select(doc, 0, 6);
  Drag(doc, At(doc, 0, 2, 1), At(doc, 0, 23));
  EXPECT_EQ(ParText(doc, 0), "world world again Hello<2>");
  Undo(doc);
  EXPECT_EQ(ParText(doc, 0), "Hello world world again<2>");
}

TEST_F(DragDropTest, AMoveToAnotherWindowIsUndoneFromEitherDocument) {
  TDoc& source = Open("Keep moved text");
  TDoc& target = OpenOther("Target here");
  Runner.Script = [&](TDocForm& form, uint8_t allowed, bool&) {
    return DropInto(target, DraggedData(*form.Document()), At(target, 0, 6), 0, allowed);
  };
  for (int round = 0; round < 2; ++round) {
    Select(source, 5, 11);
    // Out of the window: the toolkit's drag runs and the drop moves the text.
    Drag(source, At(source, 0, 7, 1), {-40, -40}, 0, false);
    ASSERT_EQ(Runner.Runs, round + 1);
    EXPECT_EQ(ParText(source, 0), "Keep text<2>");
    EXPECT_EQ(ParText(target, 0), "Target moved here<2>");
    EXPECT_FALSE(FormOf(source).IsTrackingMouse());
    // One undo in either document restores both.
    Undo(round == 0 ? source : target);
    EXPECT_EQ(ParText(source, 0), "Keep moved text<2>");
    EXPECT_EQ(ParText(target, 0), "Target here<2>");
  }
}

TEST_F(DragDropTest, ARefusedOrEmptyDropLeavesTheSourceText) {
  TDoc& source = Open("Keep moved text");
  TDoc& target = OpenOther("Target here");
  const std::vector<std::vector<TClipItem>> refused = {
      {},                                    // nothing that can be dropped
      {{cfUnicodeText, std::string()}},      // accepted, but the paste records nothing
  };
  for (const auto& items : refused) {
    Runner.Script = [&](TDocForm&, uint8_t allowed, bool&) { return DropInto(target, items, At(target, 0, 6), 0, allowed); };
    Select(source, 5, 11);
    Drag(source, At(source, 0, 7, 1), {-40, -40}, 0, false);
    EXPECT_EQ(ParText(source, 0), "Keep moved text<2>");
    EXPECT_EQ(ParText(target, 0), "Target here<2>");
  }
  // With drag and drop switched off nothing is accepted.
  Options().Edit.DragDrop = false;
  EXPECT_EQ(DropInto(target, {{cfUnicodeText, Utf16(u"x")}}, At(target, 0, 6)), deNone);
  EXPECT_EQ(ParText(target, 0), "Target here<2>");
}

TEST_F(DragDropTest, DroppedFilesAreInsertedOrLinkedAndOnlyLocalFilesAreTaken) {
  TDoc& target = Open("Files: ");
  const std::string rtf = (testsupport::DataDir() / "rtf").string();
  const std::string firstRtf = (testsupport::DataDir() / "rtf" / "accent.rtf").string();
  const std::string firstPng = (testsupport::DataDir() / "pictures" / "grey1.png").string();
  const std::string list = firstRtf + '\0' + firstPng + '\0' + "/no/such/file.rtf" + '\0' + rtf + '\0' + "relative.rtf" + '\0';
  const int32_t parsBefore = target.ParCount();
  const uint8_t effect = DropInto(target, {{cfHDrop, list}}, At(target, 0, 7));
  ASSERT_EQ(Shell.Dropped.size(), 1u);
  EXPECT_EQ(Shell.Dropped[0].first, (std::vector<std::string>{firstRtf, firstPng}));
  EXPECT_EQ(Shell.Dropped[0].second, 1);
  EXPECT_NE(effect, deNone);
  EXPECT_GT(target.ParCount() + static_cast<int32_t>(ParText(target, 0).size()), parsBefore + 7);
  // With Ctrl each becomes a hyperlink.
  DropInto(target, {{cfHDrop, list}}, At(target, 0, 2), mkControl);
  ASSERT_EQ(Shell.Dropped.size(), 2u);
  EXPECT_EQ(Shell.Dropped[1].second, 2);
  EXPECT_EQ(Shell.Dropped[1].first.size(), 2u);
}

TEST_F(DragDropTest, ADragOverRepeatedAtOnePointLetsTheAutoScrollRest) {
  doctest::FakeHost host;
  RegisterDocHost(&host);
  TDoc& target = Open("Target here");
  TDocForm& form = FormOf(target);
  TMemoryClipboard data;
  data.SetForeignContent({{cfUnicodeText, Utf16(u"x")}});
  TDocDropTarget drop(form);
  const TRect area = form.TextArea();
  const TPoint edge{area.Left + 50, area.Top + 2};
  host.Tick = 1000;
  drop.DragEnter(data, 0, edge, deCopy | deMove);
  drop.DragOver(0, edge);
  ASSERT_EQ(form.AutoScrollTick(), 1000u);
  // The drag machinery asks again while the pointer rests: the rest goes on.
  host.Tick = 1150;
  drop.DragOver(0, edge);
  EXPECT_EQ(form.AutoScrollTick(), 1000u);
  // A real move starts it afresh.
  host.Tick = 1180;
  drop.DragOver(0, {edge.X + 5, edge.Y});
  EXPECT_EQ(form.AutoScrollTick(), 1180u);
  drop.DragLeave();
  RegisterDocHost(nullptr);
}

TEST_F(DragDropTest, AMoveDroppedIntoADocumentSideBySideTakesItsPartnerAlong) {
  doctest::FakeHost host;  // two documents side by side
  RegisterDocHost(&host);
  TDoc& source = Open("Keep moved text");
  std::string longText;
  for (int i = 0; i < 400; ++i) longText += "word ";
  TDoc& target = OpenOther(longText);
  TDoc& partner = OpenOther(longText);
  host.SideBySide[0] = &target;
  host.SideBySide[1] = &partner;
  host.Active = &source;
  FirstView(target)->ScrollTo(0, 120);
  ASSERT_EQ(FirstView(target)->ScrollY, 120);
  ASSERT_EQ(FirstView(partner)->ScrollY, 0) << "the target is not the active document: nothing follows yet";
  Runner.Script = [&](TDocForm& form, uint8_t allowed, bool&) {
    // A word well inside the part of the target shown.
    return DropInto(target, DraggedData(*form.Document()), At(target, 0, 480), 0, allowed);
  };
  Select(source, 5, 11);
  Drag(source, At(source, 0, 7, 1), {-40, -40}, 0, false);
  ASSERT_EQ(Runner.Runs, 1);
  EXPECT_EQ(ParText(source, 0), "Keep text<2>");
  ASSERT_GT(FirstView(target)->ScrollY, 0);
  EXPECT_EQ(FirstView(partner)->ScrollY, FirstView(target)->ScrollY) << "the partner lines up with the receiver";
  RegisterDocHost(nullptr);
}

TEST_F(DragDropTest, NotesRefuseADropOfTheirLastMarkAndOfBreaksOrReferences) {
  Open("unused");
  // A document with two footnotes, shown in a window of its own.
  Others.push_back(std::make_unique<TDoc>(false));
  TDoc& doc = *Others.back();
  OpenDocWindow(doc);
  {
    TDocLoadTarget target(doc);
    TDocOpeningOptions options;
    options.FileName = (testsupport::SourceDir() / "tests" / "data" / "editing" / "note-styles.rtf").string();
    TLoadServices services;
    services.Ui = &Ui;
    ASSERT_TRUE(LoadDocument(target, options, services));
  }
  doc.Paginate(0, TDoc::kPaginateAll);
  doc.SetFlag(dfWindowReady, true);
  FormOf(doc).UpdateLayout();
  ASSERT_GT(doc.StoryCount(stFootnotes), 0);
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  const auto text = [&] {
    std::string all;
    for (int32_t p = 0; p < doc.ParCount(); ++p) all += ParText(doc, p) + "|";
    return all;
  };
  const std::string before = text();
  // The notes, their last paragraph marks included, dropped into the main text.
  const int32_t note = doc.StoryStart(stFootnotes), lastNote = doc.StoryEnd(stFootnotes);
  doc.Edit.Selection.SetRange(note, 0, lastNote, doc.ParAt(lastNote)->CharCount());
  ASSERT_TRUE(SelectionHasNoteEnd(doc));
  doc.Edit.Caret = {0, 2, 0, 0};
  EXPECT_TRUE(FormOf(doc).DropDraggedSelection(0, true));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.");
  // Main text holding a note reference, dropped into a note.
  doc.Edit.Selection.SetRange(0, 0, 0, 6);
  doc.Edit.Caret = {note, 1, 0, 0};
  EXPECT_TRUE(FormOf(doc).DropDraggedSelection(0, true));
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text, "This operation is not possible on footnotes/endnotes.");
  EXPECT_EQ(text(), before) << "neither drop changed the document";
  EXPECT_FALSE(CanUndo(doc));
  // The same text without the reference goes into the note.
  doc.Edit.Selection.SetRange(0, 0, 0, 3);
  doc.Edit.Caret = {note, 1, 0, 0};
  EXPECT_TRUE(FormOf(doc).DropDraggedSelection(mkControl, true));
  EXPECT_EQ(presenter.Shown.size(), 2u);
  EXPECT_NE(text(), before);
  SetMessagePresenter(nullptr);
}

}  // namespace

TEST_F(DragDropTest, TheDragPromptSaysWhatADropWouldDoAndSoundsOnceForTheWindowsOwnDrag) {
  TDoc& doc = Open("Hello world again");
  const auto promptSounds = [&] {
    return std::count_if(Helpers.Played.begin(), Helpers.Played.end(), [](const auto& p) { return p.first == 10000; });
  };
  // The window's own drag: one prompt sound for the drag, the prompt by the Ctrl key.
  struct Own {
    uint16_t Keys;
    const char* Prompt;
  };
  for (const Own& c : {Own{0, "Move to where?   Hold the Ctrl key down to copy"}, Own{mkControl, "Copy to where?"}}) {
    Helpers.Played.clear();
    Select(doc, 6, 11);
    Drag(doc, At(doc, 0, 8, 1), At(doc, 0, 2), c.Keys, false);
    ASSERT_FALSE(Shell.Status.empty());
    EXPECT_EQ(Shell.Status.back(), c.Prompt);
    EXPECT_EQ(promptSounds(), 1);
    FormOf(doc).CancelMode();
  }
  // A drag from outside: no prompt sound; a clip of the clip library is inserted, else the
  // effect the keys ask for among those the source allows is named.
  struct Outside {
    bool Clip;
    uint16_t Keys;
    uint8_t Allowed;
    const char* Prompt;
  };
  const Outside cases[] = {
      {false, 0, deCopy | deMove, "Move to where?   Hold the Ctrl key down to copy"},
      {false, mkControl, deCopy | deMove, "Copy to where?"},
      {false, 0, deCopy, "Copy to where?"},
      {true, 0, deCopy | deMove, "Insert to where?"},
      {true, mkControl, deCopy, "Insert to where?"},
  };
  for (const Outside& c : cases) {
    Helpers.Played.clear();
    Shell.Status.clear();
    TMemoryClipboard data;
    std::vector<TClipItem> items{{cfUnicodeText, Utf16(u"x")}};
    if (c.Clip) items.push_back({cfClipLibrary, "clip"});
    data.SetForeignContent(items);
    TDocDropTarget target(FormOf(doc));
    const TPoint point = At(doc, 0, 3);
    target.DragEnter(data, c.Keys, point, c.Allowed);
    target.DragOver(c.Keys, {point.X + 4, point.Y});
    ASSERT_FALSE(Shell.Status.empty()) << c.Clip << " " << c.Keys;
    EXPECT_EQ(Shell.Status.back(), c.Prompt) << c.Clip << " " << c.Keys << " " << int(c.Allowed);
    EXPECT_EQ(promptSounds(), 0);
    target.DragLeave();
  }
}

TEST_F(DragDropTest, CtrlPressedOrReleasedDuringADragDecidesWhetherTheDropCopies) {
  TDoc& doc = Open("Hello world again");
  TDocForm& form = FormOf(doc);
  // Ctrl held at the press, let go before the release: the text moves.
  Select(doc, 0, 6);
  Drag(doc, At(doc, 0, 2, 1), At(doc, 0, 17), mkControl, false);
  form.KeyUp({vkControl, 0, false});
  EXPECT_EQ(Host().Cursor, crDragText);
  EXPECT_EQ(Shell.Status.back(), "Move to where?   Hold the Ctrl key down to copy");
  form.LButtonUp({At(doc, 0, 17), 0, false, Clock += 10});
  EXPECT_EQ(ParText(doc, 0), "world again Hello<2>");
  // Ctrl pressed during the drag: the cursor and the prompt say copy, and the drop copies.
  Select(doc, 0, 6);
  Drag(doc, At(doc, 0, 2, 1), At(doc, 0, 18), 0, false);
  EXPECT_EQ(Host().Cursor, crDragText);
  form.KeyDown({vkControl, ksCtrl, false});
  EXPECT_EQ(Host().Cursor, crDupText);
  EXPECT_EQ(Shell.Status.back(), "Copy to where?");
  form.LButtonUp({At(doc, 0, 18), mkControl, false, Clock += 10});
  EXPECT_EQ(ParText(doc, 0), "world again Hello world<2>");
}

TEST_F(DragDropTest, ADragOutThatComesBackGoesOnEvenWhenTheFocusLeftMeanwhile) {
  TDoc& doc = Open("Hello world again");
  TDocForm& form = FormOf(doc);
  Runner.Script = [&](TDocForm& source, uint8_t, bool& cameBack) {
    // The drag loop had the focus for a while, and the pointer came back into the window.
    source.FocusOut();
    cameBack = true;
    return deNone;
  };
  Select(doc, 0, 6);
  Drag(doc, At(doc, 0, 2, 1), {-40, -40}, 0, false);
  ASSERT_EQ(Runner.Runs, 1);
  EXPECT_TRUE(form.IsTrackingMouse());
  // Back inside, the drag goes on as the window's own: the release moves the text.
  form.MouseMove({At(doc, 0, 17), mkLButton, false, Clock += 10});
  form.LButtonUp({At(doc, 0, 17), 0, false, Clock += 10});
  EXPECT_EQ(ParText(doc, 0), "world again Hello<2>");
}
