// The status bar's values of an opened document: the counts follow edits, but at most once a
// second while the document keeps changing; the caret's place and language.
#include "document/Doc.h"
#include "editing/EditDispatcher.h"
#include "files/SafeCopies.h"
#include "files/SaveContext.h"
#include "shell/ShellDocumentsTest.h"
#include "shell/StatusBarValues.h"

namespace {

// Documents are opened through the dispatcher and text is typed by running the editing command, so
// the modified state and the caret change the way they do in real editing.
class StatusBarValuesTest : public ShellDocumentsTest {
protected:
  // The document just opened is the last in the dispatcher's list, which keeps owning it; the
  // reference is good while the document stays open.
  TDoc& Open(const std::string& rtf) {
    EXPECT_TRUE(dispatcher.OpenPath(Write("status.rtf", rtf).string()));
    return *dispatcher.Docs().back()->Doc;
  }
  void Type(TDoc& doc, const std::u16string& text) {
    TTypeTextArgs args;
    args.Text = text;
    ExecuteCommand(doc, args);
  }
};

TEST_F(StatusBarValuesTest, CountsWaitASecondWhileTheDocumentKeepsChanging) {
  TDoc& doc = Open("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\lang1033 one two three\\par}");
  TStatusBarValues status;
  // The last argument is the time in milliseconds, passed in so that the test needs no real
  // waiting; the second becomes InsertMode. The first call has nothing to hold back and counts at
  // once.
  TStatusValues values = status.ValuesOf(doc, true, 10'000);
  EXPECT_EQ(values.Words, 3);
  EXPECT_FALSE(status.CountsPending());
  EXPECT_EQ(values.CaretPage, 1);
  EXPECT_EQ(values.Line, 1);
  EXPECT_EQ(values.Column, 1);
  EXPECT_FALSE(values.Modified);

  Type(doc, u"zero ");
  // Just 400 ms after the last count, the words stay at 3, while the column is already 1 + 5 = 6.
  values = status.ValuesOf(doc, true, 10'400);
  EXPECT_EQ(values.Words, 3);  // held back
  EXPECT_TRUE(status.CountsPending());
  EXPECT_TRUE(values.Modified);
  EXPECT_EQ(values.Column, 6);
  // 11'000 - 10'000 is exactly one second, which is enough.
  values = status.ValuesOf(doc, true, 11'000);
  EXPECT_EQ(values.Words, 4);
  EXPECT_FALSE(status.CountsPending());
  // Unchanged, the counts are not taken again and nothing waits.
  values = status.ValuesOf(doc, false, 11'100);
  EXPECT_EQ(values.Words, 4);
  EXPECT_FALSE(status.CountsPending());
  EXPECT_FALSE(values.InsertMode);
}

TEST_F(StatusBarValuesTest, TheStatusIconsShowAWrittenSafeCopy) {
  TDoc& doc = Open("{\\rtf1\\ansi one\\par}");
  TOpenDoc& entry = *dispatcher.Docs().back();
  TStatusBarValues status;
  TStatusValues values = status.ValuesOf(entry, true, 10'000);
  EXPECT_TRUE(StatusIcons(values).empty());
  Type(doc, u"two ");
  // Writes the copy's state into the entry, which is why ValuesOf is given the entry here and not
  // the bare document.
  ASSERT_TRUE(SaveSafeCopy(doc, entry.SafeCopy, SafeCopyFolder(), std::string(), TSaveServices()));
  values = status.ValuesOf(entry, true, 12'000);
  EXPECT_EQ(StatusIcons(values), std::vector<int>{0});
  EXPECT_FALSE(values.Encrypted);
  EXPECT_FALSE(values.RestoredFromSafeCopy);
}

}  // namespace
