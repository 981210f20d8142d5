// Round trips: RTF read, written and read again gives an equal document, for every file of the
// corpus and for random documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../LoadFakes.h"
#include "RtfReaderSupport.h"
#include "RtfReadBack.h"
#include "../SaveSupport.h"
#include "document/AutoList.h"
#include "document/DocCompare.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "support/DocPropertiesSamples.h"
#include "support/Fixtures.h"
#include "support/ScriptedPictureServices.h"
#include "support/TestSupport.h"

using namespace savetest;
using rtftest::TFontEnvironment;
using rtftest::ReadInto;
namespace fs = std::filesystem;

namespace {

// Written to memory and to a file (raw 8-bit text) and read back, the document is the same.
void ExpectRoundTrip(TDoc& doc, const std::string& what) {
  TDocCompareOptions compare;
  compare.Properties = true;
  const std::string escaped = WriteToMemory(doc);
  ASSERT_NE(escaped, "#failed") << what;
  TDoc again(true);
  ASSERT_TRUE(ReadInto(again, escaped)) << what;
  EXPECT_EQ(CompareDocs(doc, again, compare), "") << what << "\n" << escaped;

  TFakeFileService files;
  TSaveServices services;
  services.Files = &files;
  TDocSavingOptions options;
  options.Flags = sfCopy;
  options.FileName = "/raw.rtf";
  options.Range = MainTextRange(doc);
  ASSERT_EQ(WriteDocument(doc, options, services), srSaved) << what;
  const std::string raw = files.Find("/raw.rtf")->Data;
  TDoc third(true);
  ASSERT_TRUE(ReadInto(third, raw)) << what;
  EXPECT_EQ(CompareDocs(doc, third, compare), "") << what << " (raw)\n" << raw;
}

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "rtf"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RtfRoundTrip, EveryCorpusFileReadsBackAsTheSameDocument) {
  QUILLORA_NEEDS_CORPUS();
  TFontEnvironment fonts;
  loadfakes::TMessages messages;
  // Pictures stay as read: nothing decodes them and no metafile is rendered into a PNG.
  testsupport::TScriptedPictureServices pictures;
  pictures.PlaysMetafiles = false;
  RegisterPictureServices(&pictures);
  struct TUnregister {
    ~TUnregister() { RegisterPictureServices(nullptr); }
  } unregister;
  const std::vector<fs::path> files = CorpusFiles();
  ASSERT_FALSE(files.empty());
  int read = 0;
  for (const fs::path& file : files) {
    TDoc doc(true);
    if (!ReadInto(doc, testsupport::ReadFileBytes(file))) continue;  // refused files have nothing to write
    ++read;
    ExpectRoundTrip(doc, file.filename().string());
  }
  EXPECT_GE(read, 40);
}

// Title, subject, author, last saved by, keywords and comments in Greek and Japanese come back
// as written, from memory and from a file; a character above U+7FFF is a negative \u number, and
// the 8-bit group older readers take holds the user's code page.
TEST(RtfRoundTrip, DocumentInformationInAnyScriptSurvives) {
  TFontEnvironment fonts;
  for (const testsupport::TPropertiesSample& sample : testsupport::ScriptPropertiesSamples()) {
    SCOPED_TRACE(sample.What);
    TDoc doc(true);
    SetMainText(doc, {"x"});
    doc.Properties = sample.Properties;
    const std::string rtf = WriteToMemory(doc);
    TDoc again(true);
    ASSERT_TRUE(ReadInto(again, rtf));
    EXPECT_EQ(testsupport::PropertiesTextDifference(doc.Properties, again.Properties), "") << rtf;
    ExpectRoundTrip(doc, sample.What);
  }
  TDoc doc(true);
  SetMainText(doc, {"x"});
  doc.Properties.Title = u"\u039A\u03B1 caf\u00E9 \uD55C";  // Greek, Latin, Hangul
  const std::string rtf = WriteToMemory(doc);
  EXPECT_NE(rtf.find("{\\upr{\\title ?? caf\\'e9 ?}{\\*\\ud{\\title \\u922?\\u945? caf\\u233? \\u-10916?}}}"),
            std::string::npos)
      << rtf;
}

// Information written by other programs: 8-bit text in the code page the file declares, and
// the Unicode twin of an "upr" pair in place of its 8-bit text.
TEST(RtfRoundTrip, DocumentInformationOfOtherProgramsReadsInItsCodePage) {
  TFontEnvironment fonts;
  const struct {
    const char* What;
    std::string Rtf;
    WideString Title;
  } cases[] = {
      {"Greek code page", "{\\rtf1\\ansi\\ansicpg1253{\\info{\\title \\'ca\\'e1\\'eb}}x\\par}", u"\u039A\u03B1\u03BB"},
      {"Unicode twin", "{\\rtf1\\ansi{\\info{\\upr{\\title ???}{\\*\\ud{\\title \\u25991?\\u26360?\\u-10916?}}}}x\\par}",
       u"\u6587\u66F8\uD55C"},
      {"escapes in the title", "{\\rtf1\\ansi{\\info{\\title \\u922?\\u945?}}x\\par}", u"\u039A\u03B1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TDoc doc(true);
    ASSERT_TRUE(ReadInto(doc, c.Rtf));
    EXPECT_EQ(doc.Properties.Title, c.Title);
  }
}

// Whether a section keeps its endnotes at its end or hands them on to the end of the document
// survives writing and reading, in the first section and in a later one.
TEST(RtfRoundTrip, EndnotesHereKeepsItsMeaning) {
  TFontEnvironment fonts;
  for (uint8_t first : {0, 1})
    for (uint8_t second : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "sections " << int(first) << ", " << int(second));
      TDoc doc(true);
      SetMainText(doc, {"one", "two"});
      TSection* ended = doc.SectionAt(0);
      TSection* next = doc.AddSection(-1, ended);
      TPar& par = *doc.ParAt(0);
      par.DeleteStream(par.Stream.Size() - kRecordSize, kRecordSize);
      par.AppendRecord(rcSectionBreak, static_cast<int32_t>(ended->Handle));
      ended->Page.SuppressEndnotes = first;
      next->Page.SuppressEndnotes = second;
      ExpectRoundTrip(doc, "endnotes");
      TDoc again(true);
      ASSERT_TRUE(ReadInto(again, WriteToMemory(doc)));
      ASSERT_EQ(again.SectionCount(), 2);
      EXPECT_EQ(again.SectionAt(0)->Page.SuppressEndnotes, first);
      EXPECT_EQ(again.SectionAt(1)->Page.SuppressEndnotes, second);
    }
}

// The language coding a document keeps is written after the default language and read back;
// a document without one writes none.
TEST(RtfRoundTrip, LanguageCodingSurvives) {
  TFontEnvironment fonts;
  TDoc doc(true);
  SetMainText(doc, {"text"});
  EXPECT_EQ(WriteToMemory(doc).find("\\deflangcoding"), std::string::npos);
  doc.LanguageCoding = 1049;
  const std::string rtf = WriteToMemory(doc);
  EXPECT_NE(rtf.find("\\deflangcoding1049"), std::string::npos) << rtf;
  EXPECT_LT(rtf.find("\\deflang"), rtf.find("\\deflangcoding1049")) << rtf;
  TDoc again(true);
  ASSERT_TRUE(ReadInto(again, rtf));
  EXPECT_EQ(again.LanguageCoding, 1049);
}

// The document's default language (Format > Default Language) is what \\deflang says, written
// and read back; a document that has none writes the program's.
TEST(RtfRoundTrip, TheDocumentsDefaultLanguageSurvives) {
  TFontEnvironment fonts;
  TDoc doc(true);
  SetMainText(doc, {"texte"});
  EXPECT_NE(WriteToMemory(doc).find("\\deflang" + std::to_string(DefaultCharAttrs[csLanguage])), std::string::npos);
  doc.DefaultAttrs[csLanguage] = 1036;
  const std::string rtf = WriteToMemory(doc);
  EXPECT_NE(rtf.find("\\deflang1036"), std::string::npos) << rtf;
  TDoc again(true);
  ASSERT_TRUE(ReadInto(again, rtf));
  EXPECT_EQ(again.DefaultAttrs[csLanguage], 1036);
}

// Characters of a symbol font, shown through the font layer's table when no face has them, stay
// the font's codes in the document: written and read back, the bytes, the character of its own
// and the list's bullet keep their font and code.
TEST(RtfRoundTrip, SymbolFontCharactersKeepTheirFontAndCode) {
  TFontEnvironment fonts;
  TDoc doc(true);
  ASSERT_TRUE(ReadInto(doc, testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "wingdings-bullets.rtf")));
  ExpectRoundTrip(doc, "wingdings-bullets.rtf");
  const std::string rtf = WriteToMemory(doc);
  EXPECT_NE(rtf.find("\\fcharset2 Wingdings;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\'fc"), std::string::npos) << rtf;
}

// Paragraph shading and borders survive writing and reading, through every change from one
// paragraph to the next: added, taken away, other sides, another colour; a style's too.
TEST(RtfRoundTrip, ParagraphShadingAndBordersReadBack) {
  TFontEnvironment fonts;
  TDoc doc(true);
  const std::vector<std::string> texts = {"plain", "dark band", "black band", "band and box", "bottom rule",
                                          "double top", "top and bottom", "plain again", "styled", "last"};
  SetMainText(doc, texts);
  TStyle* normal = doc.Styles().AddNew();
  normal->Name = normal->DisplayName = "Normal";
  TStyle* boxed = doc.Styles().AddNew();
  boxed->Name = boxed->DisplayName = "Boxed";
  boxed->BasedOn = 0;
  SetParShading(boxed->ParFormat, true, 0xDDEEFF);
  SetParBorder(boxed->ParFormat, pbAllSides, 1, 10, 0x112233);
  const auto decorate = [&](int index, auto change) {
    TParFormat format = doc.ParAt(index)->Format;
    change(format);
    doc.ParAt(index)->Format = format;
  };
  decorate(1, [](TParFormat& f) { SetParShading(f, true, 0x7D491F); });
  decorate(2, [](TParFormat& f) { SetParShading(f, true, 0x000000); });
  decorate(3, [](TParFormat& f) {
    SetParShading(f, true, 0x7D491F);
    SetParBorder(f, pbAllSides, 1, 15, 0x0000FF);
  });
  decorate(4, [](TParFormat& f) { SetParBorder(f, pbBottom, 1, 15, 0x0000FF); });
  decorate(5, [](TParFormat& f) { SetParBorder(f, pbTop, 3, 30, 0); });
  decorate(6, [](TParFormat& f) { SetParBorder(f, pbTop | pbBottom, 3, 30, 0); });
  decorate(8, [&](TParFormat& f) {
    f[psStyle] = 1;
    SetParShading(f, true, 0xDDEEFF);
    SetParBorder(f, pbAllSides, 1, 10, 0x112233);
  });
  ExpectRoundTrip(doc, "paragraph decoration");
  TDoc again(true);
  ASSERT_TRUE(ReadInto(again, WriteToMemory(doc)));
  ASSERT_EQ(again.ParCount(), doc.ParCount());
  EXPECT_EQ(ParDecoration(again.ParAt(2)->Format), (TParDecoration{true, 0x000000}));
  EXPECT_EQ(ParDecoration(again.ParAt(6)->Format), (TParDecoration{false, 0, pbTop | pbBottom, 3, 30, 0}));
  EXPECT_EQ(ParDecoration(again.ParAt(7)->Format), TParDecoration{});
  const TStyle* style = again.Styles().At(1);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(ParDecoration(style->ParFormat), (TParDecoration{true, 0xDDEEFF, pbAllSides, 1, 10, 0x112233}));
}

TEST(RtfRoundTrip, RandomDocumentsReadBackAsTheSameDocument) {
  TFontEnvironment fonts;
  loadfakes::TMessages messages;
  const int32_t faces[] = {fonts.Font("Times New Roman", 0), fonts.Font("Arial", 0), fonts.Font("Courier New", 0)};
  const int32_t colors[] = {0x0000FF, 0x00FF00, 0x123456, static_cast<int32_t>(kAutoColor)};
  const uint8_t specials[] = {ccTab, ccLineBreak, ccNonBreakingSpace, ccNonBreakingHyphen, ccEmDash,
                              ccEnDash, ccOptionalHyphen, ccEnSpace, ccEmSpace, ccQuarterEmSpace, ccPageBreak,
                              ccColumnBreak};
  std::mt19937 random(20261214);
  int withLists = 0;
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 60; ++round) {
    TDoc doc(true);
    const int pars = 1 + pick(5);
    std::vector<std::string> empty(static_cast<size_t>(pars));
    SetMainText(doc, empty);
    const int styleCount = pick(4);
    for (int i = 0; i < styleCount; ++i) {
      TStyle* style = doc.Styles().AddNew();
      style->Name = i == 0 ? "Normal" : "Style " + std::to_string(i);
      style->DisplayName = style->Name;
      if (i > 0) {
        style->BasedOn = pick(i);
        style->NextStyle = pick(2) ? pick(styleCount) : -1;
        if (pick(2)) style->CharFormat[csBold] = pick(2);
        if (pick(2)) style->CharFormat[csSize] = 16 + 2 * pick(10);
        if (pick(2)) style->ParFormat[psLeftIndent] = 360 * pick(3);
        if (pick(3) == 0) style->HotKey = 0x04 | static_cast<uint32_t>('A' + pick(26)) << 8;  // Ctrl+letter
      }
    }
    std::vector<TAutoList*> lists;
    for (int n = pick(3); n > 0; --n) {
      TAutoList* list = doc.NewList();
      list->Type = pick(2) ? ltSingleLevel : ltMultiLevel;
      for (int level = 0; level < list->CountedLevels(); ++level) {
        TListLevel& entry = list->Levels[level];
        entry.NumberFormat = pick(3) == 0 ? nfBullet : pick(5);
        entry.StartValue = 1 + pick(3);
        entry.LevelText = entry.NumberFormat == nfBullet ? WideString(u"\u2022") : WideString(1, static_cast<char16_t>(level)) + u".";
        entry.Follow = static_cast<uint8_t>(pick(3));
        entry.Alignment = pick(3);
        entry.ParFormat[psLeftIndent] = 360 * (level + 1);
        entry.ParFormat[psFirstIndent] = -360;
      }
      lists.push_back(list);
    }
    for (int p = 0; p < pars; ++p) {
      TPar& par = *doc.ParAt(p);
      if (!lists.empty() && pick(2)) {
        TAutoList* list = lists[static_cast<size_t>(pick(static_cast<int>(lists.size())))];
        par.Format.Set(psList, static_cast<int32_t>(list->Handle));
        par.Format.Set(psListLevel, list->IsSingleLevel() ? 0 : pick(3));
      }
      par.DeleteStream(0, par.Stream.Size());
      TParFormat format = par.Format;
      if (styleCount > 0) format[psStyle] = pick(styleCount);
      format[psFirstIndent] = pick(3) == 0 ? -360 : 0;
      format[psLeftIndent] = pick(2) * 720;
      format[psRightIndent] = pick(2) * 360;
      format[psAlignment] = pick(4);
      format[psKeepNext] = pick(4) == 0;
      format[psKeepTogether] = pick(4) == 0;
      format[psPageBreakBefore] = pick(6) == 0;
      format[psSpaceBefore] = pick(3) * 120;
      format[psSpaceAfter] = pick(3) == 0 ? -20 : pick(3) * 120;
      if (pick(3) == 0) {
        format[psLineSpacing] = 360;
        format[psLineMultiple] = pick(2);
      }
      par.Format = format;
      const int pieces = pick(8);
      for (int k = 0; k < pieces; ++k) {
        switch (pick(6)) {
          case 0: {
            std::string text;
            // En dash, em dash and no-break space are special characters in the model, never
            // plain bytes.
            for (int n = 1 + pick(12); n > 0; --n) {
              const int byte = 32 + pick(224);
              if (byte != 150 && byte != 151 && byte != 160) text.push_back(static_cast<char>(byte));
            }
            par.AppendText(text);
            break;
          }
          case 1: par.AppendRecord(static_cast<uint8_t>(csBold + pick(3)), pick(2)); break;
          case 2: par.AppendRecord(csSize, 16 + 2 * pick(10)); break;
          case 3: par.AppendRecord(csFont, faces[pick(3)]); break;
          case 4: par.AppendRecord(pick(2) ? csColor : csHighlight, colors[pick(4)]); break;
          default:
            if (pick(2))
              par.AppendRecord(rcSpecialChar, specials[pick(static_cast<int>(sizeof specials))]);
            else
              par.AppendRecord(rcWideChar, 0x100 + pick(0xD700));
            break;
        }
      }
      par.AppendRecord(rcSpecialChar, ccParMark);
    }
    if (pick(2)) {
      doc.Properties.Title = UserAnsiToWide("Report " + std::to_string(round));
      doc.Properties.Keywords = u"caf\xe9 {braces} \\ \u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u6587\u66F8";
      doc.Properties.Author = pick(2) ? u"Ann" : u"";
    }
    ExpectRoundTrip(doc, "round " + std::to_string(round));
    if (HasFailure()) break;
    if (Has(WriteToMemory(doc), "\\listtable")) ++withLists;
  }
  EXPECT_GE(withLists, 20);  // the rounds do exercise list tables
}

}  // namespace

namespace {

// The list labels of the main text, "" for a paragraph without one.
std::vector<std::string> ListLabels(TDoc& doc) {
  std::vector<std::string> labels;
  for (int32_t i = 0; i < doc.StoryCount(stMain); ++i) {
    TPar& par = *doc.ParAt(i);
    std::string label;
    if (par.HasListNumber())
      for (const char16_t c : par.GetListNumberText())
        if (c > u' ') label += static_cast<char>(c);
    labels.push_back(label);
  }
  return labels;
}

// A paragraph of a numbered style taken out of its list ("\ls0", as a DOCX paragraph with
// numId 0 is read) stays without a number when read, and after our save and reload: the writer
// says "\ls0" again. LibreOffice reads the file the same way (tests/data/rtf-text/list-gap.txt,
// soffice --headless --convert-to "txt:Text (encoded):UTF8" list-gap.rtf).
TEST(RtfRoundTrip, AParagraphTakenOutOfItsStylesListStaysUnnumbered) {
  TFontEnvironment fonts;
  TDoc doc(true);
  ASSERT_TRUE(ReadInto(doc, testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "list-gap.rtf")));
  const std::vector<std::string> expected = {"1.", "", "2.", "3."};
  EXPECT_EQ(ListLabels(doc), expected);
  std::string libreOffice = testsupport::ReadFileBytes(testsupport::DataDir() / "rtf-text" / "list-gap.txt");
  EXPECT_NE(libreOffice.find("\nTwoThree\n"), std::string::npos) << libreOffice;
  EXPECT_NE(libreOffice.find("2. Four"), std::string::npos) << libreOffice;
  const std::string written = WriteToMemory(doc);
  EXPECT_NE(written.find("\\ls0"), std::string::npos) << written;
  TDoc again(true);
  ASSERT_TRUE(ReadInto(again, written));
  EXPECT_EQ(ListLabels(again), expected) << written;
}

// A list whose last paragraph stands one level down (tests/data/rtf/list-last-level.rtf) keeps
// that level when read, written and read again: the writer gives the last paragraph its
// "\ilvl" as it gives every other. LibreOffice 7.4 reads the levels of every paragraph but the
// document's last as we do (tests/data/rtf-text/list-last-level.txt, soffice --headless
// --convert-to "txt:Text (encoded):UTF8" list-last-level.rtf); the last it reads at the first
// level, from any RTF file, its own included, unless another paragraph follows.
TEST(RtfRoundTrip, TheLastParagraphOfAListKeepsItsLevel) {
  TFontEnvironment fonts;
  TDoc doc(true);
  ASSERT_TRUE(ReadInto(doc, testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "list-last-level.rtf")));
  const auto levels = [](TDoc& read) {
    std::vector<int32_t> found;
    for (int32_t i = 0; i < read.StoryCount(stMain); ++i) found.push_back(read.ParAt(i)->Format[psListLevel]);
    return found;
  };
  const std::vector<int32_t> expectedLevels = {0, 1, 2, 1};
  const std::vector<std::string> expectedLabels = {"1.", "a)", "i.", "b)"};
  ASSERT_EQ(levels(doc), expectedLevels);
  EXPECT_EQ(ListLabels(doc), expectedLabels);
  std::string libreOffice = testsupport::ReadFileBytes(testsupport::DataDir() / "rtf-text" / "list-last-level.txt");
  if (libreOffice.rfind("\xEF\xBB\xBF", 0) == 0) libreOffice.erase(0, 3);  // the byte-order mark
  for (const char* line : {"\n    1. One\n", "\n        a) Two\n", "\n            i. Three\n"})
    EXPECT_NE(("\n" + libreOffice).find(line), std::string::npos) << line << libreOffice;
  const std::string written = WriteToMemory(doc);
  const size_t last = written.rfind("Four");
  ASSERT_NE(last, std::string::npos) << written;
  const size_t previous = written.rfind("Three", last);
  ASSERT_NE(previous, std::string::npos) << written;
  EXPECT_NE(written.substr(previous, last - previous).find("\\ilvl1"), std::string::npos) << written;
  TDoc again(true);
  ASSERT_TRUE(ReadInto(again, written));
  EXPECT_EQ(levels(again), expectedLevels) << written;
  EXPECT_EQ(ListLabels(again), expectedLabels) << written;
}

}  // namespace
