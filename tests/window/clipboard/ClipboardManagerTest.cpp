// The clipboard manager over the in-memory clipboard: how offered formats are classified and
// read, what a copy offers, change detection, the close question, and pastes of text and RTF
// through the edit dispatcher, one undo step each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "editing/EditingTestSupport.h"
#include "editing/TableTestSupport.h"
#include "platform/Clipboard.h"
#include "support/MessageScript.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "editing/Calculator.h"
#include "window/ClipboardManager.h"
#include "files/SaveDispatcher.h"
#include "formats/html/HtmlWriter.h"

using namespace cliptest;
using namespace edittest;

namespace {

class ClipboardManagerTest : public ::testing::Test {
protected:
  // CopyToClipboard takes only the document and reaches the manager through this registration, so
  // it has to be in place before a test copies anything.
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
  }
  // Withdraws the pointer while the manager still exists; the fixture's members are destroyed only
  // after TearDown.
  void TearDown() override { RegisterClipboardManager(nullptr); }

  // Opens on a clipboard that another program filled with these formats.
  void Offer(const std::vector<TClipItem>& items) {
    // An Open on a manager that is already open keeps the formats it found before. Without this
    // Close, a second Offer in the same test would still see the first one's formats. The manager
    // is left open for the test to query.
    Manager.Close();
    Clipboard.SetForeignContent(items);
    ASSERT_TRUE(Manager.Open(0));
  }
  // For tests that look only at which formats are offered and in what order; the data is a dummy.
  void OfferFormats(const std::vector<int32_t>& formats) {
    std::vector<TClipItem> items;
    for (const int32_t format : formats) items.emplace_back(format, "x");
    Offer(items);
  }

  // The formats the last copy put on the clipboard.
  std::vector<int32_t> Copied(TDoc& doc) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(CopyToClipboard(doc));
    std::vector<int32_t> formats;
    for (const TClipItem& item : Clipboard.Items()) formats.push_back(item.first);
    return formats;
  }
  // Gives an empty string both for a format that is absent and for one without data, so a test
  // that must tell them apart checks the list of formats too.
  std::string CopiedBytes(int32_t format) {
    for (const TClipItem& item : Clipboard.Items())
      if (item.first == format) return item.second;
    return {};
  }

  // Declared before the manager, which is constructed on it, and therefore destroyed after it.
  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
};

// Plain text gives way to a picture or a file list offered after it, and rich text wins even from
// the last place. HTML with a column block mark counts as nothing to paste.
TEST_F(ClipboardManagerTest, DataKindsFollowTheOfferedOrder) {
  struct Case {
    std::vector<int32_t> Formats;
    int32_t Kind;
  };
  const Case cases[] = {
      {{cfText, cfBitmap}, cdkPicture},             // a picture after text is a picture
      {{cfBitmap, cfText}, cdkPicture},
      {{cfText, cfBitmap, cfRichText}, cdkRichText}, // RTF anywhere wins
      {{cfRichText}, cdkRichText},
      {{cfUnicodeText, cfText}, cdkText},
      {{cfText, cfHDrop}, cdkFiles},
      {{cfHtml, cfColumnBlock}, cdkNone},
      {{}, cdkNone},
  };
  for (const Case& c : cases) {
    OfferFormats(c.Formats);
    EXPECT_EQ(Manager.GetDataKind(), c.Kind) << ::testing::PrintToString(c.Formats);
    // Both shortcuts have to agree with the kind: text offered together with a picture is not
    // "plain text only".
    EXPECT_EQ(Manager.HasPasteableData(), c.Kind != cdkNone);
    EXPECT_EQ(Manager.HasPlainTextOnly(), c.Kind == cdkText);
  }
}

// The text format and the paste format are separate answers. Text with a bitmap still gives cfText
// as its text but pastes the bitmap, and -1 means that no text is offered.
TEST_F(ClipboardManagerTest, TextPrefersUtf16AndPasteFormatsFollowTheKind) {
  struct Case {
    std::vector<int32_t> Formats;
    int32_t Text, Paste;
  };
  const Case cases[] = {
      {{cfText, cfUnicodeText}, cfUnicodeText, cfUnicodeText},
      {{cfText}, cfText, cfText},
      {{cfText, cfBitmap}, cfText, cfBitmap},
      {{cfRichText, cfUnicodeText}, cfUnicodeText, cfRichText},
      {{cfHDrop}, -1, cfHDrop},
      {{cfDib}, -1, cfDib},
  };
  for (const Case& c : cases) {
    OfferFormats(c.Formats);
    EXPECT_EQ(Manager.FindTextFormat(), c.Text) << ::testing::PrintToString(c.Formats);
    EXPECT_EQ(Manager.GetPasteFormat(), c.Paste) << ::testing::PrintToString(c.Formats);
  }
}

TEST_F(ClipboardManagerTest, AMissingFormatFallsBackInThePreferenceOrder) {
  Offer({{cfRichText, "{\\rtf1 x}"}, {cfUnicodeText, Utf16(u"x")}});
  // The format goes in as the wish and comes back as what was read. The bitmap is not offered, so
  // it changes to UTF-16 text, although rich text stands first on the clipboard.
  int32_t format = cfBitmap;
  std::string bytes;
  ASSERT_TRUE(Manager.GetDataOrFallback(format, bytes));
  EXPECT_EQ(format, cfUnicodeText);
  EXPECT_EQ(bytes, Utf16(u"x"));
  Offer({});
  // Set again because the call above overwrote it.
  format = cfText;
  EXPECT_FALSE(Manager.GetDataOrFallback(format, bytes));
}

TEST_F(ClipboardManagerTest, OpenWaitsForABusyClipboardAndDoesNotNest) {
  Clipboard.BusyCount = 3;
  EXPECT_TRUE(Manager.Open(2000));
  EXPECT_TRUE(Clipboard.Held());
  // A second Open while open keeps the formats found by the first.
  Clipboard.SetForeignContent({{cfText, "late"}});
  // The second Open succeeds without looking at the clipboard again, so the late text stays
  // unseen. Opens are not counted either: the single Close below releases the clipboard.
  EXPECT_TRUE(Manager.Open(0));
  EXPECT_FALSE(Manager.HasFormat(cfText));
  Manager.Close();
  EXPECT_FALSE(Clipboard.Held());
  Clipboard.BusyCount = 1000000;
  EXPECT_FALSE(Manager.Open(0));
  EXPECT_FALSE(Manager.IsOpen());
}

// Each ClipboardChanged call is judged against the content seen before, so the order of the offers
// matters.
TEST_F(ClipboardManagerTest, TheSameTextTwiceIsNoChangeAFileListAlwaysIs) {
  Offer({{cfUnicodeText, Utf16(u"one")}});
  EXPECT_TRUE(Manager.ClipboardChanged());
  // The two zero bytes end the UTF-16 text; what follows them must not make the same text look
  // new.
  Offer({{cfUnicodeText, Utf16(u"one") + std::string(2, '\0') + "junk"}});
  EXPECT_FALSE(Manager.ClipboardChanged());
  Offer({{cfUnicodeText, Utf16(u"two")}});
  EXPECT_TRUE(Manager.ClipboardChanged());
  // The length of 7 takes in the terminating zero after the six characters of the path. The second
  // question below comes without a new offer and is still answered with a change.
  Offer({{cfHDrop, std::string("/tmp/a", 7)}});
  EXPECT_TRUE(Manager.ClipboardChanged());
  EXPECT_TRUE(Manager.ClipboardChanged());
}

TEST_F(ClipboardManagerTest, ACopyOffersRtfAndBothTextsAndMarksNonWholeWords) {
  auto doc = MakeDoc({"Hello world", "again"});
  // The end of a range is exclusive: 0 to 5 is "Hello", a whole word, so the copy carries no mark.
  // Starting at 1 gives "ello" and adds cfNonWholeWords.
  doc->Edit.Selection.SetRange(0, 0, 0, 5);
  EXPECT_EQ(Copied(*doc), (std::vector<int32_t>{cfRichText, cfUnicodeText, cfText}));
  EXPECT_EQ(CopiedBytes(cfUnicodeText), Utf16(u"Hello"));
  EXPECT_EQ(CopiedBytes(cfText), "Hello");
  EXPECT_EQ(CopiedBytes(cfRichText).rfind("{\\rtf1", 0), 0u);
  EXPECT_TRUE(Clipboard.OwnsContent());
  // Half a word.
  doc->Edit.Selection.SetRange(0, 1, 0, 5);
  EXPECT_EQ(Copied(*doc), (std::vector<int32_t>{cfRichText, cfUnicodeText, cfText, cfNonWholeWords}));
  // Without RTF.
  Manager.CopyWithoutRichText = true;
  // Back to the whole word, or the mark would show up in this list and the next ones.
  doc->Edit.Selection.SetRange(0, 0, 0, 5);
  EXPECT_EQ(Copied(*doc), (std::vector<int32_t>{cfUnicodeText, cfText}));
  Manager.CopyWithoutRichText = false;
  // HTML asked for: the web page comes first, its fragment holding the copied word.
  Manager.CopyAsHtml = true;
  EXPECT_EQ(Copied(*doc), (std::vector<int32_t>{cfHtml, cfRichText, cfUnicodeText, cfText}));
  EXPECT_NE(CopiedBytes(cfHtml).find("<!--StartFragment-->"), std::string::npos);
  // Without the web-page writer no HTML is offered.
  RegisterDocWriter(kHtmlWriter, nullptr);
  EXPECT_EQ(Copied(*doc), (std::vector<int32_t>{cfRichText, cfUnicodeText, cfText}));
  // The writer is registered outside the fixture, so it has to be put back or later tests would
  // find no HTML writer.
  RegisterDocWriter(kHtmlWriter, WriteHtml);
  Manager.CopyAsHtml = false;
  // A column block.
  doc->Edit.Selection.ColumnBlock = 1;
  // The mark is there although "Hello" is a whole word: a column block carries it regardless.
  EXPECT_EQ(Copied(*doc), (std::vector<int32_t>{cfRichText, cfUnicodeText, cfText, cfColumnBlock, cfNonWholeWords}));
}

// A copy that has nothing to offer must fail before it empties the clipboard, or the other
// program's data would be lost.
TEST_F(ClipboardManagerTest, NothingSelectedCopiesNothingAndLeavesTheClipboard) {
  Clipboard.SetForeignContent({{cfText, "theirs"}});
  auto doc = MakeDoc({"text"});
  doc->Edit.Selection.Clear();
  EXPECT_FALSE(CopyToClipboard(*doc));
  ASSERT_EQ(Clipboard.Items().size(), 1u);
  EXPECT_EQ(Clipboard.Items()[0].second, "theirs");
}

TEST_F(ClipboardManagerTest, SeveralRangesGoAsOneCopyWithALineBreakBetweenThem) {
  auto doc = MakeDoc({"alpha beta", "gamma"});
  doc->Edit.Selection.SetRange(0, 0, 0, 5);
  doc->Edit.Selection.Insert(1, TDocRange{TDocPos{1, 0, 0, 0}, TDocPos{1, 5, 0, 0}});
  // Both ranges are whole words, yet a copy of several ranges is marked as not whole words.
  EXPECT_EQ(Copied(*doc), (std::vector<int32_t>{cfRichText, cfUnicodeText, cfText, cfNonWholeWords}));
  EXPECT_EQ(CopiedBytes(cfUnicodeText), Utf16(u"alpha\r\ngamma"));
  // 8-bit text ends its lines as the plain-text writer does.
  EXPECT_EQ(CopiedBytes(cfText), "alpha\ngamma");
  const std::string rtf = CopiedBytes(cfRichText);
  EXPECT_NE(rtf.find("alpha"), std::string::npos);
  EXPECT_LT(rtf.find("alpha"), rtf.find("gamma"));
  EXPECT_EQ(rtf.find("beta"), std::string::npos);
  // The document itself is untouched.
  EXPECT_EQ(ParText(*doc, 0), "alpha beta<2>");
  EXPECT_EQ(ParText(*doc, 1), "gamma<2>");
}

TEST_F(ClipboardManagerTest, WholeCellsCarryTheirTableSelectionKind) {
  auto doc = tabletest::TableDoc(2, 3);
  // The whole second row.
  tabletest::SelectCells(*doc, {tabletest::CellPar(3, 1, 0), tabletest::CellPar(3, 1, 1), tabletest::CellPar(3, 1, 2)});
  doc->Edit.Selection.SetRange(tabletest::CellPar(3, 1, 0), 0, tabletest::RowEndPar(3, 1), 0);
  const std::vector<int32_t> formats = Copied(*doc);
  ASSERT_FALSE(formats.empty());
  EXPECT_EQ(formats.back(), cfTableSelectionType);
  // The kind travels twice, as a single byte in its own format and as the number after \tblseltype
  // in the RTF. The expected value can be asked for after the copy because the selection still
  // stands.
  EXPECT_EQ(CopiedBytes(cfTableSelectionType), std::string(1, static_cast<char>(GetTableSelType(*doc))));
  EXPECT_NE(CopiedBytes(cfRichText).find("\\tblseltype" + std::to_string(GetTableSelType(*doc))), std::string::npos);
}

TEST_F(ClipboardManagerTest, AtCloseDataFromAnEncryptedDocumentIsAskedAbout) {
  testsupport::TMessageScript messages;
  auto doc = MakeDoc({"secret text"});
  doc->FormatId = 4;
  doc->Edit.Selection.SetRange(0, 0, 0, 6);
  ASSERT_TRUE(CopyToClipboard(*doc));
  // Cancel stops the closing and keeps the data; No, further down, lets it go on and empties the
  // clipboard.
  messages.Presenter.Click(mbkCancel);
  EXPECT_FALSE(Manager.CheckOnExit());
  EXPECT_FALSE(Clipboard.Items().empty());
  messages.Presenter.Click(mbkNo);
  EXPECT_TRUE(Manager.CheckOnExit());
  EXPECT_TRUE(Clipboard.Items().empty());
  EXPECT_EQ(messages.Presenter.Shown.size(), 2u);
  // Another program's data, or a plain document's, is not asked about.
  doc->FormatId = 0;
  // What counts is the document's format at the moment of the copy. This copy is made with format
  // 0, so no question comes and the count of shown messages stays at 2.
  ASSERT_TRUE(CopyToClipboard(*doc));
  EXPECT_TRUE(Manager.CheckOnExit());
  doc->FormatId = 4;
  ASSERT_TRUE(CopyToClipboard(*doc));
  // Replaces the copy just made from the encrypted document, so the manager no longer has data of
  // its own to ask about.
  Clipboard.SetForeignContent({{cfText, "theirs"}});
  EXPECT_TRUE(Manager.CheckOnExit());
  EXPECT_EQ(messages.Presenter.Shown.size(), 2u);
}

// SetText is called between Open and Close. An empty text leaves the clipboard with no items at
// all rather than with an empty cfText.
TEST_F(ClipboardManagerTest, SetTextOffersTheTextAlone) {
  ASSERT_TRUE(Manager.Open(0));
  Manager.SetText("");
  Manager.Close();
  EXPECT_TRUE(Clipboard.Items().empty());
  ASSERT_TRUE(Manager.Open(0));
  Manager.SetText("12.5");
  Manager.Close();
  ASSERT_EQ(Clipboard.Items().size(), 1u);
  EXPECT_EQ(Clipboard.Items()[0], (TClipItem{cfText, "12.5"}));
}

TEST_F(ClipboardManagerTest, ASinglePictureCopiesAsRtfAndItsPictureWithoutText) {
  auto doc = LoadRtf(testsupport::DataDir() / "rtf" / "picture.rtf");
  ASSERT_NE(doc, nullptr);
  // The first picture character of the main text.
  TDocRange picture{};
  bool found = false;
  for (int32_t p = doc->StoryStart(stMain); p <= doc->StoryEnd(stMain) && !found; ++p)
    for (int32_t c = 0; c < doc->ParAt(p)->CharCount() && !found; ++c)
      if (doc->ParAt(p)->CharCodes().Data()[c] == ccPicture) {
        // A picture takes up one character, so the range c to c + 1 holds it and nothing else. Any
        // neighbouring text would bring the text formats into the copy.
        picture = TDocRange{TDocPos{p, c, 0, 0}, TDocPos{p, c + 1, 0, 0}};
        found = true;
      }
  ASSERT_TRUE(found);
  doc->Edit.Selection.SetRange(picture.Start.Par, picture.Start.Char, picture.End.Par, picture.End.Char);
  const std::vector<int32_t> formats = Copied(*doc);
  ASSERT_GE(formats.size(), 2u);
  EXPECT_EQ(formats[0], cfRichText);
  EXPECT_EQ(formats[1], cfBitmap);
  EXPECT_EQ(std::count(formats.begin(), formats.end(), cfUnicodeText), 0);
  EXPECT_EQ(std::count(formats.begin(), formats.end(), cfText), 0);
  const std::string bytes = CopiedBytes(cfBitmap);
  // rfind with position 0 tests for a prefix. The casts in the JPEG check are needed because a
  // signed char would hold 0xFF as -1 and never equal it.
  const bool png = bytes.rfind("\x89PNG", 0) == 0;
  const bool jpeg = bytes.size() > 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8;
  EXPECT_TRUE(png || jpeg);
}

}  // namespace

namespace {

// Renders straight into strings without a copy. Characters 6 to 11 are "world", so the words
// before and after it must be cut off in the RTF as well.
TEST_F(ClipboardManagerTest, ARangeStartingInsideARunRendersOnlyThatRange) {
  auto doc = MakeDoc({"Hello world again"});
  doc->Edit.Selection.SetRange(0, 6, 0, 11);
  std::string rtf, text;
  ASSERT_TRUE(Manager.RenderSelectionFormat(*doc, cfRichText, rtf));
  ASSERT_TRUE(Manager.RenderSelectionFormat(*doc, cfText, text));
  EXPECT_EQ(text, "world");
  EXPECT_NE(rtf.find("world"), std::string::npos);
  EXPECT_EQ(rtf.find("again"), std::string::npos);
  EXPECT_EQ(rtf.find("Hello"), std::string::npos);
}

}  // namespace

namespace {

// The Calculate command's sum reaches the clipboard through the registered manager as 8-bit
// text marked as not whole words; an error leaves the clipboard as it was.
TEST_F(ClipboardManagerTest, TheCalculatorsSumGoesOnTheClipboardAsTextThatIsNotWholeWords) {
  testsupport::TMessageScript messages;
  auto doc = MakeDoc({"1", "2", "3"});
  // Runs from the start of the first paragraph to the end of the third, so the sum is 1 + 2 + 3 =
  // 6.
  doc->Edit.Selection.SetRange(0, 0, 2, 1);
  CalculateSelection(*doc);
  std::vector<int32_t> formats;
  for (const TClipItem& item : Clipboard.Items()) formats.push_back(item.first);
  EXPECT_EQ(formats, (std::vector<int32_t>{cfText, cfNonWholeWords}));
  EXPECT_EQ(CopiedBytes(cfText), "6");
  // The calculation has to close the manager after writing, or the clipboard would stay held.
  EXPECT_FALSE(Manager.IsOpen());

  auto wrong = MakeDoc({"5 - -3"});
  wrong->Edit.Selection.SetRange(0, 0, 0, 6);
  CalculateSelection(*wrong);
  // The one message belongs to the failed calculation, so the sum before it was put on the
  // clipboard without any message.
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(CopiedBytes(cfText), "6") << "an error leaves the clipboard as it was";
}

}  // namespace
