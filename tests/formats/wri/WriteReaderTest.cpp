// Windows Write files built in the tests, and the Write file of the corpus: text, fonts, character
// and paragraph properties, running heads, pictures and damaged files.
#include <gtest/gtest.h>

#include <filesystem>

#include "WriteTestSupport.h"
#include "core/FontManager.h"
#include "core/TabTables.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "files/LoadMessages.h"
#include "formats/LibreOfficeText.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

using writeread::Chp;
using writeread::Pap;
using writeread::TWriteOpen;
using writeread::TWriteSample;

namespace fs = std::filesystem;

namespace {

// The character format in force at the first text of a paragraph.
TCharFormat FormatAtText(const TPar& par) {
  // Starts from the defaults and applies each attribute record in stream order, a later one
  // overriding an earlier one for the same code. The first text item ends the walk, so changes
  // further on in the paragraph do not count. Without any text the result is the format after the
  // last record.
  TCharFormat format = DefaultCharAttrs;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) break;
    if (item.Kind == TStreamItemKind::Record && IsAttrCode(item.Code)) format[item.Code] = item.Value;
  }
  return format;
}

// The pictures a paragraph holds, in order.
std::vector<const TDocObject*> PicturesOf(const TDoc& doc, const TPar& par) {
  // A picture record carries only the object's handle, so the document's objects are searched for
  // it. A handle that matches no object adds nothing, which lets a test notice the loss by the
  // count.
  std::vector<const TDocObject*> pictures;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || item.Code != rcPicture) continue;
    for (int32_t i = 0; i < doc.ObjectCount(); ++i)
      if (doc.ObjectAt(i)->Handle == static_cast<uint32_t>(item.Value)) pictures.push_back(doc.ObjectAt(i));
  }
  return pictures;
}

// The program's document services (tab and font tables), with the test fonts.
class WriteReader : public testing::Test {
protected:
  // Declared before Fonts, so the services exist when the test fonts are set up and are still
  // there when those are taken down.
  TDocumentServices Services;
  rtftest::TFontEnvironment Fonts;
};
using WriteCorpus = WriteReader;

// A sample with text alone: with no runs and no fonts, Build writes neither property pages nor a
// font table.
TWriteSample Plain(const std::string& text) {
  TWriteSample file;
  file.Text = text;
  return file;
}

// In the expected strings a number in braces is a control character of the model and a bar is the
// end of a paragraph. Byte 12 becomes 8 and byte 11 becomes 7, while a tab stays 9. Text that does
// not end in CR LF gets no bar. The literals with a hex escape before "break" are split because
// the b, a hex digit, would otherwise be read as part of the escape.
TEST_F(WriteReader, TextAndControlBytesBecomeTheModelsCharacters) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Hello\tworld\r\nSecond\r\n", "Hello{9}world|Second|"},
      {"Page\x0C" "break\r\n", "Page{8}break|"},
      {"lone\nline feed\r\n", "loneline feed|"},          // a lone line feed is dropped
      {"bell\x07 and \x01 nul\r\n", "bell and  nul|"},     // other control bytes too
      {"line\x0B" "break\r\n", "line{7}break|"},          // byte 11 breaks the line
      {"no end", "no end"},
      {"caf\xE9\r\n", "caf\xE9|"},
  };
  for (const auto& c : cases) {
    TWriteOpen run(Plain(c.text).Build());
    ASSERT_TRUE(run.Ok) << c.text;
    EXPECT_EQ(run.Document.FormatId, kFormatWrite);
    EXPECT_EQ(run.Text(), c.expected);
  }
}

TEST_F(WriteReader, CharacterRunsOnSeveralPagesSetFontsSizesAndStyles) {
  TWriteSample file;
  // 71 fonts: 70 is the one whose number needs the high bits of byte 4.
  for (int i = 0; i < 70; ++i) file.Fonts.push_back(i == 6 ? "Times New Roman" : "Courier New");
  // Arial gets number 70, which is 64 + 6. Its low six bits are the same as those of font 6, so a
  // reader that ignored the high bits would come out at Times New Roman, and the first two cases
  // would show it.
  file.Fonts.push_back("Arial");
  const struct {
    const char* name;
    std::string chp;
    int slot;
    int32_t expected;
  } cases[] = {
      {"font 70", Chp(70), csFont, Fonts.Manager->IndexOfFont("Arial")},
      {"font 6", Chp(6), csFont, Fonts.Manager->IndexOfFont("Times New Roman")},
      {"size", Chp(0, 36), csSize, 36},
      {"bold", Chp(0, 24, true), csBold, 1},
      {"italic", Chp(0, 24, false, true), csItalic, 1},
      {"underline", Chp(0, 24, false, false, true), csUnderline, usSingle},
      {"hpsPos +4", Chp(0, 24, false, false, false, 4), csVertPos, 1},
      {"hpsPos -4", Chp(0, 24, false, false, false, -4), csVertPos, 2},
      {"hpsPos 0", Chp(0, 24, false, false, false, 0), csVertPos, 0},
      {"defaults", std::string(), csSize, DefaultCharAttrs[csSize]},
  };
  // Running end of the text so far, which is the limit of the run just added. The 2 stands for CR
  // LF: "font 70" ends at 9, and "font 6" after it at 17.
  uint32_t at = 0;
  for (const auto& c : cases) {
    file.Text += std::string(c.name) + "\r\n";
    at += static_cast<uint32_t>(std::string(c.name).size()) + 2;
    file.CharRuns.push_back({at, c.chp});
  }
  // Three runs a page: the runs go on from page to page.
  file.FodsPerPage = 3;
  // Ten runs at three a page make four character pages, the last with a single run.
  TWriteOpen run(file.Build());
  ASSERT_TRUE(run.Ok);
  // Keeps the ParAt calls below within the document, should fewer paragraphs come out than went
  // in.
  ASSERT_GE(run.Document.ParCount(), static_cast<int32_t>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TPar& par = *run.Document.ParAt(static_cast<int32_t>(i));
    EXPECT_EQ(rtftest::Chars(par), std::string(cases[i].name) + "|");
    EXPECT_EQ(FormatAtText(par)[cases[i].slot], cases[i].expected) << cases[i].name;
  }
}

TEST_F(WriteReader, WithoutAFontTableRunsKeepTheDefaultFont) {
  TWriteSample file = Plain("text\r\n");
  file.Fonts = {"Arial", "Arial"};
  // The header now gives the font table the page number pnMac, one past the last page, although
  // the table itself is written. Font 1 can then not be looked up, yet the size in the same run
  // must still apply.
  file.FontPageAtMac = true;
  file.CharRuns = {{6, Chp(1, 30)}};
  TWriteOpen run(file.Build());
  ASSERT_TRUE(run.Ok);
  const TCharFormat format = FormatAtText(*run.Document.ParAt(0));
  EXPECT_EQ(format[csFont], DefaultCharAttrs[csFont]);
  EXPECT_EQ(format[csSize], 30);
}

TEST_F(WriteReader, ParagraphRunsSetAlignmentIndentsSpacingAndTabs) {
  TWriteSample file;
  file.Text = "centred\r\nindented\r\ntabs\r\nplain\r\n";
  // Each limit is the end of a paragraph counted from the start of the text: 9, then 10 more for
  // "indented" with its CR LF, and so on up to 32. The last run has no properties and so stands
  // for the defaults. At two runs a page they fill two pages.
  file.ParaRuns = {{9, Pap(1)},
                   {19, Pap(3, 720, 1440, -360, 480)},
                   {25, Pap(0, 0, 0, 0, 240, 0, {{2880, true}, {1440, false}})},
                   {32, {}}};
  file.FodsPerPage = 2;
  TWriteOpen run(file.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "centred|indented|tabs|plain|");
  const TParFormat& centred = run.Document.ParAt(0)->Format;
  EXPECT_EQ(centred[psAlignment], paCentre);
  const TParFormat& indented = run.Document.ParAt(1)->Format;
  EXPECT_EQ(indented[psAlignment], paJustify);
  EXPECT_EQ(indented[psRightIndent], 720);
  EXPECT_EQ(indented[psLeftIndent], 1440);
  // Negative indents travel through the file as 16-bit two's complement: -360 is stored as 0xFE98
  // and must come back signed.
  EXPECT_EQ(indented[psFirstIndent], -360);
  EXPECT_EQ(indented[psLineSpacing], 480);
  const TParFormat& tabs = run.Document.ParAt(2)->Format;
  // The paragraph format holds only the key of a tab table, so the stops are fetched from the
  // manager. They were given as 2880 and then 1440, and are expected in order of position.
  const TTabTable* table = TabManager->GetTable(tabs[psTabs]);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Count(), 2);
  EXPECT_EQ(TabPosition(table->Stops[0]), 1440);
  EXPECT_EQ(TabKind(table->Stops[0]), tkLeft);
  EXPECT_EQ(TabPosition(table->Stops[1]), 2880);
  EXPECT_EQ(TabKind(table->Stops[1]), tkDecimal);
  EXPECT_EQ(run.Document.ParAt(3)->Format, DefaultParFormat);
}

TEST_F(WriteReader, RunningHeadsAreLeftOut) {
  // The two bits are tried singly and together, since either one is enough to take a paragraph out
  // of the text. Header and footer carry the same bits in each round, and the body between them,
  // with default properties, must remain.
  for (const uint8_t bits : {0x02, 0x04, 0x06}) {
    TWriteSample file;
    file.Text = "Header text\r\nBody\r\nFooter text\r\n";
    file.ParaRuns = {{13, Pap(1, 0, 0, 0, 240, bits)}, {19, {}}, {32, Pap(1, 0, 0, 0, 240, bits)}};
    TWriteOpen run(file.Build());
    ASSERT_TRUE(run.Ok) << int(bits);
    EXPECT_EQ(run.Text(), "Body|") << int(bits);
  }
}

TEST_F(WriteReader, AMetafileParagraphBecomesAPictureAndABitmapParagraphNothing) {
  // The data is kept apart so that the end of the test can compare it with what the loaded image
  // returns.
  const std::string metafileData = "\x01\x00\x09\x00\x00\x03metafile records";
  const struct {
    const char* name;
    std::string picture;
    bool placed;
  } cases[] = {
      {"metafile", writeread::Picture(8, 2880, 1440, 500, 2000, metafileData), true},
      {"bitmap", writeread::Picture(0xE3, 2880, 1440, 1000, 1000, "bitmap bits"), false},
      {"OLE", writeread::Picture(0xE4, 2880, 1440, 1000, 1000, "ole bits"), false},
      {"size past its paragraph", writeread::Picture(8, 2880, 1440, 1000, 1000, "short", 5000), false},
  };
  for (const auto& c : cases) {
    TWriteSample file;
    file.Text = "Before\r\n" + c.picture + "After\r\n";
    // The text in front takes 8 bytes with its CR LF, so the picture's bytes run from 8 to here,
    // and "After" with CR LF takes the next 7. The run between has bit 0x10, which marks its
    // paragraph as a picture rather than text.
    const auto pictureEnd = static_cast<uint32_t>(8 + c.picture.size());
    file.ParaRuns = {{8, {}}, {pictureEnd, Pap(0, 0, 0, 0, 240, 0x10)}, {pictureEnd + 7, {}}};
    TWriteOpen run(file.Build());
    ASSERT_TRUE(run.Ok) << c.name;
    // The picture paragraph adds no text and no paragraph end, whether or not its picture is kept.
    // A kept picture is looked for in paragraph 1, the second of the two.
    EXPECT_EQ(run.Text(), "Before|After|") << c.name;
    const std::vector<const TDocObject*> pictures = PicturesOf(run.Document, *run.Document.ParAt(1));
    ASSERT_EQ(pictures.size(), c.placed ? 1u : 0u) << c.name;
    // Without a picture there is no pictures[0] to look at.
    if (!c.placed) continue;
    const TDocObject& picture = *pictures[0];
    EXPECT_EQ(picture.Width, 2880);
    EXPECT_EQ(picture.Height, 1440);
    // Scales are thousandths in the file and per cent in the model: 500 becomes 50 and 2000
    // becomes 200. Width and height stay as they were, unscaled.
    EXPECT_EQ(picture.HScale, 50);
    EXPECT_EQ(picture.VScale, 200);
    const TDocObjectImage& image = *picture.Image;
    EXPECT_EQ(image.Kind, pkMetafile);
    EXPECT_EQ(image.WindowsMetafile, 1);
    EXPECT_EQ(image.MetafileHeader.MappingMode, 8);
    // These are the fixed extents that writeread::Picture puts in bytes 2 and 4 of the header.
    EXPECT_EQ(image.MetafileHeader.ExtentX, 2000);
    EXPECT_EQ(image.MetafileHeader.ExtentY, 1000);
    std::vector<uint8_t> data;
    ASSERT_TRUE(image.ReadData(data));
    EXPECT_EQ(std::string(data.begin(), data.end()), metafileData);
  }
}

// Damaged files open with what can be read, or are refused with the message; none crashes.
TEST_F(WriteReader, DamagedFilesOpenOrAreRefused) {
  TWriteSample sample;
  sample.Text = "First\r\nSecond\r\n";
  sample.CharRuns = {{7, Chp(0, 30, true)}, {15, Chp(1)}};
  sample.ParaRuns = {{7, Pap(1)}, {15, Pap(2)}};
  sample.Fonts = {"Arial", "Courier New"};
  const std::string good = sample.Build();
  // The header takes page 0 and the 15 bytes of text page 1, so the character runs are on page 2,
  // the paragraph runs on page 3 and the font table on page 4. Within the character page, byte 8
  // begins the first run's bfprop, byte 10 the second run's limit, and byte 127 is the count.
  const size_t charPage = 128 * 2;
  const struct {
    const char* name;
    size_t at;
    std::string bytes;
  } damages[] = {
      {"fcMac far beyond the file", 14, std::string("\xFF\xFF\xFF\x7F", 4)},
      {"fcMac inside the header", 14, std::string("\x10\x00\x00\x00", 4)},
      {"FOD count 255", charPage + 127, "\xFF"},
      {"bfprop outside the page", charPage + 8, "\x7E\x00"},
      {"fcLim going back", charPage + 10, std::string("\x00\x00\x00\x00", 4)},
      {"pnPara beyond pnMac", 18, "\xF0\x7F"},
      {"pnFfntb beyond pnMac", 28, "\xF0\x7F"},
      {"pnMac 1", 96, std::string("\x01\x00", 2)},
      {"font entry longer than the table", 128 * 4 + 2, "\xF0\x7F"},
  };
  for (const auto& d : damages) {
    std::string bytes = good;
    bytes.replace(d.at, d.bytes.size(), d.bytes);
    TWriteOpen run(bytes);
    // Both outcomes are accepted, but not a mixture: a file that opens shows no message, and a
    // refused one shows the error message.
    if (run.Ok) {
      EXPECT_EQ(run.Messages.Count(), 0u) << d.name;
    } else {
      EXPECT_TRUE(run.Messages.Shown(kMsgErrorOpeningDocument)) << d.name;
    }
  }
  // Cut short anywhere.
  for (size_t size = 0; size < good.size(); size += 37) {
    TWriteOpen run(good.substr(0, size));
    // A refusal must come with a message where the document was taken for a Write file; for other
    // refusals nothing is checked.
    if (!run.Ok && run.Document.FormatId == kFormatWrite) {
      EXPECT_GE(run.Messages.Count(), 1u) << size;
    }
  }
}

// Word for DOS files share Write's header: one is refused with a message that names it, and a
// Write file keeps opening, whatever of the DOS fields it carries besides.
TEST_F(WriteReader, AWordForDosFileIsRefusedWithAMessageNamingIt) {
  TWriteSample sample = Plain("Title\r\nText\r\n");
  sample.CharRuns = {{13, Chp(0)}};
  sample.ParaRuns = {{7, Pap(1)}, {13, Pap(0)}};
  const std::string write = sample.Build();
  // Patches a copy of the Write file without changing its length. The three words are overwritten
  // on each call, so a case that is to stay a Write file passes the real pnMac for word 96. An
  // empty style sheet name leaves the bytes from 30 on as they were.
  const auto with = [&write](uint16_t at96, uint16_t pages, uint16_t codePage, const std::string& styleSheet) {
    std::string file = write;
    file.replace(30, styleSheet.size(), styleSheet);
    writeread::Put16(file, 96, at96);
    writeread::Put16(file, 106, pages);
    writeread::Put16(file, 126, codePage);
    return file;
  };
  // The same value Build stored at 96: the file consists of whole 128-byte pages.
  const uint16_t pnMac = static_cast<uint16_t>(write.size() / 128);
  const struct {
    const char* name;
    std::string bytes;
    bool isWordForDos;
  } cases[] = {
      {"write", write, false},
      {"write naming a style sheet", with(pnMac, 0, 0, "NORMAL.STY"), false},
      {"write without a page count, naming a style sheet", with(0, 0, 0, "ALTREGIS.STY"), false},
      {"write with a page count, DOS fields besides", with(pnMac, 2, 850, "NORMAL.STY"), false},
      {"word for DOS", with(0, 2, 850, "NORMAL.STY"), true},
      {"word for DOS without a style sheet", with(0, 7, 437, ""), true},
  };
  for (const auto& c : cases) {
    TWriteOpen run(c.bytes);
    if (c.isWordForDos) {
      EXPECT_FALSE(run.Ok) << c.name;
      EXPECT_EQ(run.Messages.Count(), 1u) << c.name;
      EXPECT_TRUE(run.Messages.Shown(kMsgWordForDos)) << c.name;
      EXPECT_NE(run.Document.FormatId, kFormatWrite) << c.name;
    } else {
      ASSERT_TRUE(run.Ok) << c.name;
      EXPECT_EQ(run.Messages.Count(), 0u) << c.name;
      EXPECT_EQ(run.Text(), "Title|Text|") << c.name;
    }
  }
}

TEST_F(WriteReader, APreviewWithoutTextReadsNothing) {
  // The load still succeeds; it is only the text that stays away.
  TWriteOpen run(Plain("Some text\r\n").Build(), dlsPreview | dlsPreviewNoText);
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "");
}

// A file large enough to show progress: the reader counts its own steps, and the status bar
// keeps saying which document is loading.
TEST_F(WriteReader, ALargeFileKeepsTheLoadingMessageWhileItsProgressRuns) {
  // At 28 bytes a line, the loop ends after 39286 lines with 1100008 bytes.
  std::string text;
  while (text.size() <= 1100000) text += "A line of a long document.\r\n";
  TWriteOpen run(Plain(text).Build());
  ASSERT_TRUE(run.Ok);
  int starts = 0;
  for (const std::string& entry : run.Ui.Log) {
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    if (entry.rfind("start ", 0) != 0) continue;
    ++starts;
    EXPECT_NE(entry.find(" Loading document \"doc.wri\" ..."), std::string::npos) << entry;
  }
  EXPECT_GE(starts, 2) << "the load's progress, then the reader's";
  EXPECT_GT(run.Ui.ProgressDone, 0);
}

// The Write file of the corpus: its text equals LibreOffice's text conversion (tests/data/wri-text,
// where the README names the one character checked by hand). Its page count is 0 and its font
// table lies past its end: it opens all the same, without fonts.
TEST_F(WriteCorpus, TheCorpusFileReadsAsLibreOfficeReadsIt) {
  const fs::path file = testsupport::CorpusDir() / "wri" / "testMSWriteFile.wri";
  // The test is skipped, not failed, on a machine without the corpus.
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus folder " << file.parent_path();
  TWriteOpen run(testsupport::ReadFileBytes(file));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Messages.Count(), 0u);
  for (int32_t i = 0; i < run.Document.ParCount(); ++i) {
    const TPar& par = *run.Document.ParAt(i);
    uint32_t flags = scHandles;
    // The last paragraph of the main story is not asked for a paragraph end, since text that stops
    // without CR LF leaves none there. The handles are checked in all paragraphs.
    if (i != run.Document.StoryCount(stMain) - 1) flags |= scParagraph;
    EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), flags, &run.Document).Ok()) << i;
  }
  const std::string libreOffice =
      testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "wri-text" / "testMSWriteFile.txt");
  const std::string ours = run.MainPlainText();
  EXPECT_TRUE(libreofficetext::MatchesBarListLabels(ours, libreOffice))
      << "ours:        " << rtftest::NormalizeWhiteSpace(ours)
      << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(libreOffice);
}

}  // namespace
