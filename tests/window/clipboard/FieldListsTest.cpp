// The Select and Copy items of the field menus: the fields' ranges become the selection, and a
// copy of hyperlinks offers their addresses as text while the selection comes back afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "editing/EditingTestSupport.h"
#include "editing/FieldRegistry.h"
#include "platform/Clipboard.h"
#include "support/RecordingWindowShell.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"
#include "window/DocFormServices.h"
#include "window/FieldLists.h"

using namespace cliptest;
using namespace edittest;

namespace {

class FieldListsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
    RegisterWindowShell(&Shell);
    const std::filesystem::path file = Folder / "links.rtf";
    std::ofstream(file, std::ios::binary)
        << "{\\rtf1\\ansi See {\\field{\\*\\fldinst HYPERLINK \"http://a.example/x\" \\\\l \"top\"}{\\fldrslt first}}"
           " and {\\field{\\*\\fldinst HYPERLINK \"mailto:b@example.org\"}{\\fldrslt second}}"
           " or {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} end.\\par}";
    Doc = LoadRtf(file);
    ASSERT_TRUE(Doc);
    // The copy command as the program runs it.
    Shell.EveryCommandEnabled = true;
    Shell.RunCommand = [this](int32_t command) {
      if (command != 3340 || !Doc) return;
      EXPECT_TRUE(Doc->Flag(dfNoSelectionRepaint));
      LinksDuringCopy = ClipboardManager().HyperlinksForCopy != nullptr;
      CopyToClipboard(*Doc);
    };
    RefreshFieldIndex(*Doc);
    for (int32_t i = 0; i < Doc->FieldCount(); ++i) {
      TField* field = Doc->FieldAt(i);
      if (field->Type != rtField) continue;
      (field->Kind == fkHyperlink ? Links : Others).push_back(field);
    }
    ASSERT_EQ(Links.size(), 2u);
    ASSERT_EQ(Others.size(), 1u);
  }
  void TearDown() override {
    Doc.reset();
    RegisterWindowShell(nullptr);
    RegisterClipboardManager(nullptr);
  }
  std::string Copied(int32_t format) const {
    for (const TClipItem& item : Clipboard.Items())
      if (item.first == format) return item.second;
    return {};
  }

  testsupport::TempDir Folder;
  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  testsupport::TRecordingWindowShell Shell;
  bool LinksDuringCopy = false;
  std::unique_ptr<TDoc> Doc;
  std::vector<TField*> Links, Others;
};

TEST_F(FieldListsTest, SelectingFieldsSelectsTheirRangesInTextOrder) {
  SelectFields(*Doc, {Links[1], Links[0]});
  ASSERT_EQ(Doc->Edit.Selection.Count(), 2);
  const TDocRange first = GetFieldRange(*Doc, *Links[0]);
  const TDocRange second = GetFieldRange(*Doc, *Links[1]);
  EXPECT_TRUE(SamePosition(Doc->Edit.Selection.GetRange(0)->Start, first.Start));
  EXPECT_TRUE(SamePosition(Doc->Edit.Selection.GetRange(0)->End, first.End));
  EXPECT_TRUE(SamePosition(Doc->Edit.Selection.GetRange(1)->Start, second.Start));
  EXPECT_TRUE(SamePosition(Doc->Edit.Caret, second.End));
  // The same field twice is one range.
  SelectFields(*Doc, {Others[0], Others[0]});
  EXPECT_EQ(Doc->Edit.Selection.Count(), 1);
}

TEST_F(FieldListsTest, CopyingHyperlinksOffersTheirAddressesAndKeepsTheSelection) {
  Doc->Edit.Selection.SetRange(0, 1, 0, 2);
  Doc->Edit.Caret = TDocPos{0, 2, 0, 0};
  const struct {
    std::vector<TField*> List;
    bool Hyperlinks;
    std::string Text;
  } cases[] = {
      {{Links[0]}, true, "http://a.example/x#top"},
      {{Links[1]}, true, "mailto:b@example.org"},
      // More than one: every hyperlink of what the list selects.
      {{Links[0], Links[1]}, true, "http://a.example/x#top\r\nmailto:b@example.org"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Text);
    LinksDuringCopy = false;
    CopyFields(*Doc, row.List, row.Hyperlinks);
    EXPECT_TRUE(LinksDuringCopy);
    EXPECT_EQ(Copied(cfText), row.Text);
    EXPECT_EQ(Copied(cfUnicodeText), Utf16(std::u16string(row.Text.begin(), row.Text.end())));
    EXPECT_FALSE(Copied(cfRichText).empty());
    EXPECT_EQ(Manager.HyperlinksForCopy, nullptr);
    ASSERT_EQ(Doc->Edit.Selection.Count(), 1);
    EXPECT_TRUE(SamePosition(Doc->Edit.Selection.GetRange(0)->Start, TDocPos{0, 1, 0, 0}));
    EXPECT_TRUE(SamePosition(Doc->Edit.Caret, TDocPos{0, 2, 0, 0}));
    EXPECT_FALSE(Doc->Flag(dfNoSelectionRepaint));
  }
  // Another field list copies the fields' text as it stands.
  CopyFields(*Doc, Others, false);
  EXPECT_FALSE(LinksDuringCopy);
  EXPECT_EQ(Copied(cfText), "1");
  EXPECT_EQ(Shell.Commands, std::vector<int32_t>(4, 3340));
}

}  // namespace
