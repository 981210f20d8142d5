// The Vavuro Ruze and the scratch copy over the in-memory clipboard: several ranges copied and
// moved through a scratch document, the collected content pasted in one step (edit action 15),
// collecting as one undo step without history, and content from an encrypted document never
// collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "core/Options.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"
#include "platform/Clipboard.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"

using namespace cliptest;
using namespace edittest;

namespace {

class VavuroRuzeTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
    RegisterScratchCopy(&Scratch);
    RegisterVavuroRuzeAction();
    SavedEdit = Options().Edit;
  }
  void TearDown() override {
    Options().Edit = SavedEdit;
    RegisterScratchCopy(nullptr);
    RegisterClipboardManager(nullptr);
  }
  static void SelectTwo(TDoc& doc) {
    doc.Edit.Selection.SetRange(0, 0, 0, 5);
    doc.Edit.Selection.Insert(1, TDocRange{TDocPos{1, 0, 0, 0}, TDocPos{1, 5, 0, 0}});
  }
  std::string Text(TDoc& doc) {
    std::string text;
    for (int32_t i = doc.StoryStart(stMain); i <= doc.StoryEnd(stMain); ++i) text += ParText(doc, i) + "|";
    return text;
  }

  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  TVavuroRuzeScratchCopy Scratch;
  TEditOptions SavedEdit;
};

TEST_F(VavuroRuzeTest, AScratchCopyPutsEachRangeOnItsOwnLine) {
  auto doc = MakeDoc({"alpha beta", "gamma delta"});
  SelectTwo(*doc);
  TVavuroRuze scratch(doc.get());
  EXPECT_TRUE(scratch.IsEmpty());
  EXPECT_FALSE(scratch.HasClips());
  scratch.AddSelection(*doc);
  EXPECT_EQ(Text(scratch.Document()), "alpha<2>|gamma<2>|");
  EXPECT_TRUE(scratch.HasClips());
  // The source is not changed.
  EXPECT_EQ(Text(*doc), "alpha beta<2>|gamma delta<2>|");
  scratch.Clear();
  EXPECT_TRUE(scratch.IsEmpty());
}

TEST_F(VavuroRuzeTest, SeveralRangesMoveAsOneThroughTheScratchCopy) {
  auto doc = MakeDoc({"alpha beta", "gamma delta", "end"});
  SelectTwo(*doc);
  TCompoundFragment source;
  source.Assign(doc->Edit.Selection);
  TMoveOrCopyRangeArgs args;
  args.Fragment = &source;
  args.Start = source.GetRange(0)->Start;
  args.End = source.LastRange()->End;
  args.Target = TDocPos{2, 3, 0, 0};
  args.Flags = idSelectInserted;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(Text(*doc), "alpha beta<2>|gamma delta<2>|endalpha<2>|gamma<2>|");
  Undo(*doc);
  EXPECT_EQ(Text(*doc), "alpha beta<2>|gamma delta<2>|end<2>|");
}

TEST_F(VavuroRuzeTest, ItsContentPastesInOneStep) {
  auto from = MakeDoc({"first words", "second words"});
  SelectTwo(*from);
  Manager.GetVavuroRuze().AddSelection(*from);
  auto into = MakeDoc({"Into"});
  into->Edit.Caret = {0, 4, 0, 0};
  into->Edit.Selection.SetRange(0, 4, 0, 4);
  TPasteVavuroRuzeArgs args;
  ExecuteCommand(*into, args);
  EXPECT_EQ(Text(*into), "Intofirst<2>|secon<2>|");
  Undo(*into);
  EXPECT_EQ(Text(*into), "Into<2>|");
}

TEST_F(VavuroRuzeTest, CollectingIsOneUndoStepAndAddsNoHistory) {
  Options().Edit.ClprdHstr = true;
  Manager.VavuroRuzeCollecting = true;
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"one")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"two")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  // The same content again is no change.
  EXPECT_FALSE(Manager.CollectClipboard());
  TDoc& collected = Manager.GetVavuroRuze().Document();
  EXPECT_EQ(Text(collected), "one<2>|two<2>|");
  EXPECT_TRUE(Manager.History().empty());
  Undo(collected);
  EXPECT_EQ(Text(collected), "one<2>|");
  // Without collecting, the history takes the content.
  Manager.VavuroRuzeCollecting = false;
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"three")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  EXPECT_EQ(Manager.History().size(), 1u);
  EXPECT_EQ(Text(collected), "one<2>|");
}

TEST_F(VavuroRuzeTest, ContentCopiedFromAnEncryptedDocumentIsNotCollected) {
  Manager.VavuroRuzeCollecting = true;
  auto doc = MakeDoc({"secret words"});
  doc->FormatId = 4;
  doc->Edit.Selection.SetRange(0, 0, 0, 6);
  ASSERT_TRUE(CopyToClipboard(*doc));
  EXPECT_TRUE(Manager.CollectClipboard());
  EXPECT_TRUE(Manager.GetVavuroRuze().IsEmpty());
  // The same text from another program is collected.
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"secret")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  EXPECT_FALSE(Manager.GetVavuroRuze().IsEmpty());
}

}  // namespace
