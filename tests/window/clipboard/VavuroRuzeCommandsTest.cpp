// Append to, Empty and Paste from Vavuro Ruze over the in-memory clipboard: each append goes on a
// paragraph of its own at the end, the new paragraph and the copy one undo step of the Vavuro
// Ruze; emptying needs a loaded Vavuro Ruze.
#include <gtest/gtest.h>

#include <string>

#include "ClipboardTestSupport.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingServices.h"
#include "editing/EditingTestSupport.h"
#include "editing/UndoHistory.h"
#include "platform/Clipboard.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"
#include "window/VavuroRuzeCommands.h"

using namespace edittest;

namespace {

class VavuroRuzeCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
    RegisterScratchCopy(&Scratch);
    RegisterVavuroRuzeAction();
  }
  void TearDown() override {
    RegisterScratchCopy(nullptr);
    RegisterClipboardManager(nullptr);
  }
  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  TVavuroRuzeScratchCopy Scratch;
};

TEST_F(VavuroRuzeCommandsTest, EachAppendGoesOnAParagraphOfItsOwnAsOneUndoStep) {
  EXPECT_FALSE(EmptyVavuroRuze()) << "nothing to empty before it is loaded";
  EXPECT_FALSE(VavuroRuzeHasClips());
  auto doc = MakeDoc({"first words here", "second line"});
  doc->Edit.Selection.SetRange(0, 0, 0, 5);
  ASSERT_TRUE(AppendToVavuroRuze(*doc));
  TDoc& held = Manager.GetVavuroRuze().Document();
  EXPECT_EQ(MainText(held), "first<2>\n");
  EXPECT_TRUE(VavuroRuzeHasClips());

  doc->Edit.Selection.SetRange(1, 0, 1, 6);
  ASSERT_TRUE(AppendToVavuroRuze(*doc));
  EXPECT_EQ(MainText(held), "first<2>\nsecond<2>\n");
  EXPECT_EQ(MainText(*doc), "first words here<2>\nsecond line<2>\n") << "the source stays";
  // The new paragraph and the copy go back together.
  Undo(held);
  EXPECT_EQ(MainText(held), "first<2>\n");

  // Paste from Vavuro Ruze puts its content at the caret in one step.
  auto target = MakeDoc({"xy"});
  target->Edit.Caret = TDocPos{0, 1, 0, 0};
  target->Edit.Selection.SetRange(0, 1, 0, 1);
  TPasteVavuroRuzeArgs paste;
  ExecuteCommand(*target, paste);
  EXPECT_EQ(MainText(*target), "x first y<2>\n") << "with the spacing of whole words";

  EXPECT_TRUE(EmptyVavuroRuze());
  EXPECT_FALSE(VavuroRuzeHasClips());
  EXPECT_EQ(MainText(held), "<2>\n");
}

}  // namespace
