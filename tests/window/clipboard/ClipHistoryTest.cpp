// The clipboard history over the in-memory clipboard: the texts it shows, the numbered names of
// contents without text, the number of items kept, pasting an item again, file lists and binary
// data read back whole, and content copied from an encrypted document kept off the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "core/Options.h"
#include "editing/EditingTestSupport.h"
#include "editing/UndoHistory.h"
#include "platform/Clipboard.h"
#include "support/TestSupport.h"
#include "window/ClipHistory.h"
#include "window/ClipboardManager.h"

using namespace cliptest;
using namespace edittest;

namespace {

std::string Narrow(const WideString& text) { return std::string(text.begin(), text.end()); }

class ClipHistoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
    Saved = Options().General.DocsToKeep;
  }
  void TearDown() override {
    Options().General.DocsToKeep = Saved;
    RegisterClipboardManager(nullptr);
  }
  // Another program puts the content there; the history takes it.
  void Collect(const std::vector<TClipItem>& items) {
    Clipboard.SetForeignContent(items);
    ASSERT_TRUE(Manager.Open(0));
    Manager.AddHistoryItem();
    Manager.Close();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& item : Manager.History()) texts.push_back(Narrow(item->DisplayText()));
    return texts;
  }

  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  int32_t Saved = 10;
};

TEST(ClipDisplayText, FirstNonBlankLineWithinSeventyFiveCharactersQuoted) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"hello", "\"hello\""},
      {u"  \t\r\n  first line\r\nsecond", "\"first line\""},
      {u"one\ntwo", "\"one\""},
      {u"   \r\n   ", ""},
      {u"", ""},
      {u"cut\0hidden", "\"cut\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Narrow(ClipDisplayText(text)), expected);
  // 200 characters that start with blanks and a blank line: the first line, cut within the
  // first 75 characters, with "..." after it.
  std::u16string longText = u"   \r\n";
  while (longText.size() < 200) longText += u"abcdefghij";
  const std::string shown = Narrow(ClipDisplayText(longText));
  EXPECT_EQ(shown, "\"" + std::string(Narrow(longText.substr(5, 70))) + "...\"");
}

TEST_F(ClipHistoryTest, ContentsWithoutTextAreNumberedAndTheCounterNeverRestarts) {
  Collect({{cfBitmap, "\x89PNG picture bytes"}});
  Collect({{cfClipLibrary, "x"}, {cfHDrop, std::string("/tmp/a\0", 7)}});
  Collect({{cfUnicodeText, Utf16(u"some text")}});
  Collect({{cfBitmap, "\x89PNG other picture"}});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Clip 3 (picture)", "\"some text\"", "Clip 2", "Clip 1 (picture)"}));
}

TEST_F(ClipHistoryTest, DocsToKeepDropsTheOldestAndAPastedItemMovesToTheFront) {
  Options().General.DocsToKeep = 3;
  for (const char16_t* text : {u"one", u"two", u"three", u"four"}) Collect({{cfUnicodeText, Utf16(text)}});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"\"four\"", "\"three\"", "\"two\""}));
  // The dropped item's file went with it.
  auto doc = MakeDoc({"Target"});
  doc->Edit.Caret = {0, 6, 0, 0};
  doc->Edit.Selection.SetRange(0, 6, 0, 6);
  Manager.PasteHistoryItem(*doc, 2);
  EXPECT_EQ(ParText(*doc, 0), "Target two<2>");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"\"two\"", "\"four\"", "\"three\""}));
  // One undo step, and the clipboard itself was not read.
  Undo(*doc);
  EXPECT_EQ(ParText(*doc, 0), "Target<2>");
  EXPECT_EQ(Clipboard.Items().size(), 1u);
  // No history without a number to keep.
  Options().General.DocsToKeep = 0;
  Collect({{cfUnicodeText, Utf16(u"five")}});
  EXPECT_EQ(Manager.History().size(), 3u);
}

TEST_F(ClipHistoryTest, FileListsAndBinaryDataComeBackWhole) {
  const std::string files("/home/a b/one.rtf\0/home/two.png\0", 32);
  Collect({{cfHDrop, files}});
  std::string bytes;
  ASSERT_TRUE(Manager.History().front()->LoadData(bytes));
  EXPECT_EQ(bytes, files);
  EXPECT_EQ(ReadBytes(Manager.History().front()->FileName()), "file:///home/a%20b/one.rtf\r\nfile:///home/two.png\r\n");
  const std::string binary("\x89PNG\0\0\x01\x02\0end", 12);
  Collect({{cfBitmap, binary}});
  ASSERT_TRUE(Manager.History().front()->LoadData(bytes));
  EXPECT_EQ(bytes, binary);
  // Texts end at their terminating zero.
  Collect({{cfText, std::string("abc\0junk", 8)}});
  ASSERT_TRUE(Manager.History().front()->LoadData(bytes));
  EXPECT_EQ(bytes, "abc");
}

TEST_F(ClipHistoryTest, ItemFilesArePrivateAndGoWithTheirItems) {
  Options().General.DocsToKeep = 1;
  Collect({{cfUnicodeText, Utf16(u"first")}});
  const std::string file = Manager.History().front()->FileName();
  ASSERT_FALSE(file.empty());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Collect({{cfUnicodeText, Utf16(u"second")}});
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ClipHistoryTest, ContentCopiedFromAnEncryptedDocumentNeverReachesTheDisk) {
  auto doc = MakeDoc({"secret words"});
  doc->FormatId = kFormatEncrypted;
  doc->Edit.Selection.SetRange(0, 0, 0, 6);
  ASSERT_TRUE(CopyToClipboard(*doc));
  ASSERT_TRUE(Manager.Open(0));
  Manager.AddHistoryItem();
  Manager.Close();
  ASSERT_EQ(Manager.History().size(), 1u);
  const TClipHistoryItem& item = *Manager.History().front();
  EXPECT_TRUE(item.FileName().empty());
  std::string bytes;
  ASSERT_TRUE(item.LoadData(bytes));
  EXPECT_NE(bytes.find("secret"), std::string::npos);
  // Once another program owns the clipboard, its content goes to a file again.
  Collect({{cfUnicodeText, Utf16(u"public")}});
  EXPECT_FALSE(Manager.History().front()->FileName().empty());
}

}  // namespace
