// Small documents written as Word files and read back by our own Word reader: the style sheet
// keeps what each style sets itself, and names come back as they were.
#include "WordFileSupport.h"

#include <cstdlib>
#include <sstream>

#include "core/CodePages.h"
#include "document/DocCompare.h"
#include "document/StyleList.h"
#include "formats/PropertySet.h"
#include "formats/doc/WordWriter.h"
#include "support/DocPropertiesSamples.h"
#include "support/Fixtures.h"

using namespace wordtest;

namespace {

// The paragraph grpprl (istd first) of the named style in the file's style sheet; empty when
// there is none.
TBytes StyleParagraphGrpprl(const TWordFile& file, const std::u16string& name) {
  const TBytes stsh = file.Block(wfStshf);
  if (stsh.size() < 4) return {};
  const size_t cstd = ReadLE16(stsh.data() + 2);
  size_t at = 2 + static_cast<size_t>(ReadLE16(stsh.data()));
  for (size_t i = 0; i < cstd && at + 2 <= stsh.size(); ++i) {
    if (at % 2) ++at;
    const size_t cb = ReadLE16(stsh.data() + at);
    const size_t std = at + 2;
    at = std + cb;
    if (cb < 12 || at > stsh.size()) continue;
    const size_t cch = ReadLE16(stsh.data() + std + 10);
    std::u16string own;
    for (size_t k = 0; k < cch && std + 12 + 2 * k + 2 <= at; ++k) own += ReadLE16(stsh.data() + std + 12 + 2 * k);
    if (own != name) continue;
    size_t upx = 12 + 2 * cch + 2;
    if (upx % 2) ++upx;
    if (std + upx + 2 > at) return {};
    const size_t size = ReadLE16(stsh.data() + std + upx);
    if (std + upx + 2 + size > at) return {};
    return TBytes(stsh.begin() + static_cast<long>(std + upx + 2), stsh.begin() + static_cast<long>(std + upx + 2 + size));
  }
  return {};
}

class WordWriterReadBack : public ::testing::Test {
protected:
  TDocumentServices FServices;
};

TEST_F(WordWriterReadBack, AStyleKeepsTheSlotsItSetsAndNoOthers) {
  struct TCase {
    const char* Name;
    const char* Sheet;
  };
  const TCase cases[] = {
      {"a sheet that sets nothing", "{\\s0 Normal;}{\\s1\\sbasedon0 Plain;}"},
      {"a font only in the base", "{\\s0\\f1 Normal;}{\\s1\\sbasedon0\\b Strong;}"},
      {"the base's font set again", "{\\s0\\f1 Normal;}{\\s1\\sbasedon0\\f1\\i Again;}"},
      {"size, colour and language", "{\\s0\\fs20\\lang1036 Normal;}{\\s1\\sbasedon0\\cf1\\fs28 Red;}"},
      {"paragraph slots", "{\\s0\\sa120 Normal;}{\\s1\\sbasedon0\\qc\\li720\\keepn Centred;}"},
      {"a second root style", "{\\s0 Normal;}{\\s2\\ul Loose;}"},
      {"a numbered style", "{\\s0 Normal;}{\\s1\\sbasedon0\\ls1\\ilvl0 Numbered;}"},
      {"a style numbered at its third level", "{\\s0 Normal;}{\\s1\\sbasedon0\\ls1\\ilvl2 Numbered;}"},
  };
  // One numbered list for the numbered styles.
  const std::string lists =
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}"
      "{\\levelnumbers\\'01;}\\fi-360\\li1440}{\\listlevel\\levelnfc2\\levelstartat1{\\leveltext\\'02\\'02.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li2160}\\listid7}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf("\\s1 one\\par\\s0 two\\par", std::string("{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet") +
                                                           c.Sheet + "}" + lists));
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    // The numbered styles hold their list in the document written.
    if (std::string(c.Sheet).find("\\ls1") != std::string::npos) {
      EXPECT_TRUE(doc->Styles()[1]->HasList());
    }
    AsTheWordFileKeepsStyles(*doc);
    EXPECT_EQ(CompareDocs(*doc, again), "");
  }
}

// Text in a face's Cyrillic or Japanese variant keeps the variant where its characters need no
// other: the spaces and digits between the words (ASCII, in every set), punctuation the variant's
// own code page holds (quotation marks and dashes in Windows-1251, whether the file is 8-bit or
// UTF-16) and a character no code page holds, which the file stores in the font given.
TEST_F(WordWriterReadBack, TextKeepsItsFontVariantWhereTheVariantHoldsIt) {
  struct TCase {
    const char* Name;
    const char* Body;
  };
  const TCase cases[] = {
      {"spaces between Cyrillic words", "\\f2 \\'c0\\'e1\\'e2 \\'e3\\'e4 \\'e5\\par"},
      {"digits and a space after Cyrillic", "\\f2 \\'c0\\'e1 2011 \\'e2\\par"},
      {"spaces between Japanese words", "\\f3 \\'82\\'a0 \\'82\\'a2 \\'82\\'a4\\par"},
      {"a character no code page holds", "\\f2 \\'c0\\'e1\\u9786?\\'e2\\par"},
      {"quotation marks around Cyrillic words", "\\f2 \\'93\\'c0\\'e1\\'94 \\'e2\\par"},
      {"a dash and quotation marks in Cyrillic text", "\\f2 \\'c0 \\'96 \\'ab\\'e1\\'bb\\par"},
      {"quotation marks in a Cyrillic font in an 8-bit file", "\\f2 \\'93 2011\\'94\\par"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
                          "{\\f2\\froman\\fcharset204 Times New Roman;}{\\f3\\fswiss\\fcharset128 Arial;}}"
                          "{\\stylesheet{\\s0 Normal;}}" +
                          std::string(c.Body) + "}");
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    AsTheWordFileKeepsStyles(*doc);
    AsTheWordReaderBindsFonts(*doc);
    EXPECT_EQ(CompareDocs(*doc, again), "");
  }
}

// The characters of symbol fonts (Wingdings and the like), which the font layer shows through
// its table of characters, keep their font and code through a Word file: as bytes of the font, as
// characters of their own and as a list's bullet.
TEST_F(WordWriterReadBack, SymbolFontCharactersKeepTheirFontAndCode) {
  auto doc = DocFromRtf(testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "wingdings-bullets.rtf"));
  ASSERT_TRUE(doc);
  TDoc again(true);
  ASSERT_FALSE(WriteAndReadBack(*doc, again).empty()) << "written and read back";
  // Each character in a font named Wingdings as its code (a byte of the font as U+F000 + byte),
  // then each list's bullet with its font.
  const auto symbols = [](TDoc& d) {
    std::vector<std::string> out;
    for (int32_t p = 0; p < d.StoryCount(stMain); ++p) {
      TPar& par = *d.ParAt(p);
      TStreamWalker walker(par.Stream);
      TStreamItem item;
      std::string font;
      while (walker.Next(item)) {
        if (item.Kind == TStreamItemKind::Text) {
          for (int32_t k = 0; k < item.Length && font == "Wingdings"; ++k)
            out.push_back(std::to_string(p) + ":" + std::to_string(0xF000 + par.Stream.Data()[item.Offset + k]));
        } else if (item.Code == csFont) {
          font = item.Value >= 0 && item.Value < FontManager->FontCount() ? FontManager->FontName(item.Value) : "";
        } else if (item.Code == rcWideChar && font == "Wingdings") {
          const uint32_t code = static_cast<uint32_t>(item.Value & 0xFFFF);
          out.push_back(std::to_string(p) + ":" + std::to_string(code < 0x100 ? 0xF000 + code : code));
        }
      }
      const int32_t list = par.Format[psList];
      if (IsDefined(list) && list != 0 && d.ListOfHandle(static_cast<uint32_t>(list)) != nullptr) {
        const TListLevel& level = d.ListOfHandle(static_cast<uint32_t>(list))->Levels[0];
        const int32_t f = level.CharFormat[csFont];
        const uint32_t code = level.LevelText.empty() ? 0 : level.LevelText[0];
        out.push_back(std::to_string(p) + " bullet " + (IsDefined(f) ? FontManager->FontName(f) : "") + ":" +
                      std::to_string(code < 0x100 ? 0xF000 + code : code));
      }
    }
    return out;
  };
  const std::vector<std::string> written = symbols(*doc);
  EXPECT_EQ(written, (std::vector<std::string>{"0:61692", "1:61692", "2 bullet Wingdings:61692", "3 bullet Wingdings:61692",
                                               "4:61692", "4:61558"}));
  EXPECT_EQ(symbols(again), written);
}

// A note's own number at the start of its text is a label in the note-reference style; the
// Word file keeps the run in that style, so the reading marks it as a label again, and the
// reference in the text takes its run as before. A run in the style keeps its own formats where
// they differ from the style's.
TEST_F(WordWriterReadBack, NoteLabelsInNoteTextsReadBackAsLabels) {
  struct TCase {
    const char* Name;
    const char* Body;
  };
  const TCase cases[] = {
      {"a footnote", "One{\\cs15\\super\\chftn}{\\footnote\\pard\\plain\\s1{\\cs15\\super\\chftn} Note.} two.\\par"},
      {"an endnote", "One{\\cs16\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain\\s1{\\cs16\\super\\chftn} End.} two.\\par"},
      {"a label with a no-break space in its run",
       "One{\\cs15\\super\\chftn}{\\footnote\\pard\\plain\\s1{\\cs15\\super\\chftn\\~}Note.} two.\\par"},
      {"a label without the style's superscript",
       "One{\\cs15\\super\\chftn}{\\footnote\\pard\\plain\\s1{\\cs15\\chftn} Note.} two.\\par"},
      {"a footnote reference beside an endnote reference",
       "One{\\cs15\\super\\chftn}{\\footnote\\pard\\plain\\s1{\\cs15\\super\\chftn} Note.}"
       "{\\cs16\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain\\s1{\\cs16\\super\\chftn} End.} two.\\par"},
      {"labels around a reference",
       "One{\\cs15 (}{\\cs16\\super\\chftn}{\\footnote\\pard\\plain\\s1{\\cs15\\super\\chftn} Note.}{\\cs15 )} two.\\par"},
      {"two footnotes", "A{\\cs15\\super\\chftn}{\\footnote\\pard\\plain\\s1{\\cs15\\super\\chftn} First.} "
                        "B{\\cs15\\super\\chftn}{\\footnote\\pard\\plain\\s1{\\cs15\\super\\chftn} Second.}\\par"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(c.Body, "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\fs20 footnote text;}"
                                      "{\\*\\cs15\\super Footnote Reference;}{\\*\\cs16\\super Endnote Reference;}}"));
    int32_t labels = 0;
    for (int32_t i = 0; i < doc->FieldCount(); ++i) labels += doc->FieldAt(i)->Type == rtNoteLabel ? 1 : 0;
    ASSERT_GT(labels, 0) << "the RTF reading has its labels";
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    AsTheWordFileKeepsStyles(*doc);
    AsTheWordReaderBindsFonts(*doc);
    EXPECT_EQ(CompareDocs(*doc, again), "");
  }
}

// A paragraph taken out of the list its style numbers (list 0) stays out of it, and the last
// section, which no break ends, keeps the default break however the one before it ends.
TEST_F(WordWriterReadBack, ListsAndSectionBreaksOfTheStylesAndSectionsReadBack) {
  const std::string lists =
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid7}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
  struct TCase {
    const char* Name;
    const char* Body;
    int32_t Unlisted;  // the paragraph taken out of its style's list, -1 for none
  };
  const TCase cases[] = {
      {"a paragraph out of its style's list", "\\s1 one\\par two\\par three\\par", 1},
      {"the first paragraph out of its style's list", "\\s1 one\\par two\\par", 0},
      {"a continuous break before the last section", "\\sectd one\\sect\\sectd\\sbknone two\\par", -1},
      {"continuous breaks before two sections",
       "\\sectd one\\sect\\sectd\\sbknone two\\sect\\sectd\\sbknone three\\par", -1},
      {"an odd-page break before the last section", "\\sectd one\\sect\\sectd\\sbkodd two\\par", -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto doc = DocFromRtf(Rtf(c.Body, "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\ls1\\ilvl0 Numbered;}}" + lists));
    if (c.Unlisted >= 0) {
      ASSERT_TRUE(doc->Styles()[1]->HasList());
      doc->ParAt(c.Unlisted)->Format.Set(psList, 0);
    }
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    AsTheWordFileKeepsStyles(*doc);
    AsTheWordFileKeepsLists(*doc);
    EXPECT_EQ(CompareDocs(*doc, again), "");
  }
}

// A style based on a numbered style is not numbered itself (a style's list is its own), and its
// paragraphs keep their indents, which the numbered style's level does not give them.
TEST_F(WordWriterReadBack, AStyleOutOfItsBasesListReadsBack) {
  const std::string lists =
      "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid7}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
  const char* bodies[] = {
      "\\s2 plain\\par",
      "\\s1 numbered\\par\\s2 plain\\par\\s1 numbered\\par",
      "\\s2\\fi-200\\li400 own indents\\par",
      "\\s3 a style based on the plain one\\par",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    auto doc = DocFromRtf(Rtf(body, "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\ls1\\ilvl0 Numbered;}"
                                    "{\\s2\\sbasedon1 Plain;}{\\s3\\sbasedon2\\sa120 Plainer;}}" + lists));
    ASSERT_TRUE(doc->Styles()[1]->HasList());
    // Both forms of "no list of its own".
    doc->Styles()[2]->ParFormat[psList] = 0;
    doc->Styles()[3]->ParFormat[psList] = kUndefined;
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    AsTheWordFileKeepsStyles(*doc);
    AsTheWordFileKeepsLists(*doc);
    EXPECT_EQ(CompareDocs(*doc, again), "");
    // In the file the styles based on the numbered one name list 0 (a reader of the file takes a
    // style's list from its base), the numbered one its list, Normal none.
    TWordFile file(bytes);
    const auto list = [&](const std::u16string& name) -> int {
      const std::unique_ptr<TSprm> sprm = FindSprm(Sprms(StyleParagraphGrpprl(file, name), 2), 0x460B);
      return sprm == nullptr ? -1 : ReadLE16(sprm->Operand.data());
    };
    EXPECT_EQ(list(u"Plain"), 0);
    EXPECT_GT(list(u"Numbered"), 0);
    EXPECT_EQ(list(u"Plainer"), 0);
    EXPECT_EQ(list(u"Normal"), -1);
  }
}

// The line spacing and its rule share one sprm: a paragraph or style that sets one of them writes
// the other as its style (or its base) shows it, never a default.
TEST_F(WordWriterReadBack, OneHalfOfTheLineSpacingKeepsTheOtherAsTheStyleShowsIt) {
  const char* sheet = "{\\stylesheet{\\s0\\sl360\\slmult1 Normal;}{\\s1\\sbasedon0\\sl480\\slmult1 Double;}"
                      "{\\s2\\sbasedon0\\sl480\\slmult0 Exact;}{\\s3\\sbasedon0 Rule only;}}";
  const char* bodies[] = {
      "\\s1\\sl480\\slmult0 the rule changed\\par",
      "\\s2\\sl300\\slmult0 the value changed\\par",
      "\\s3 a style that sets the rule only\\par",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    auto doc = DocFromRtf(Rtf(body, sheet));
    // Its base's value with a rule of its own.
    doc->Styles()[3]->ParFormat[psLineSpacing] = kUndefined;
    doc->Styles()[3]->ParFormat[psLineMultiple] = 0;
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    for (int32_t i = 0; i < doc->Styles().Count(); ++i) {
      TParFormat written, read;
      doc->Styles()[i]->GetFormats(nullptr, &written);
      again.Styles()[i]->GetFormats(nullptr, &read);
      EXPECT_EQ(read[psLineSpacing], written[psLineSpacing]) << doc->Styles()[i]->Name;
      EXPECT_EQ(read[psLineMultiple], written[psLineMultiple]) << doc->Styles()[i]->Name;
    }
    EXPECT_EQ(again.ParAt(0)->Format[psLineSpacing], doc->ParAt(0)->Format[psLineSpacing]);
    EXPECT_EQ(again.ParAt(0)->Format[psLineMultiple], doc->ParAt(0)->Format[psLineMultiple]);
  }
}

// A style that shows none of its base's tab stops (no stops of its own) deletes them in the file:
// it and the styles based on it read back without them, its base with them.
TEST_F(WordWriterReadBack, AStyleWithoutItsBasesTabStopsReadsBackWithoutThem) {
  const char* sheets[] = {
      "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\tx720\\tqr\\tx1440 Tabbed;}{\\s2\\sbasedon1 Bare;}"
      "{\\s3\\sbasedon2\\sa120 Below;}}",
      "{\\stylesheet{\\s0\\tx360 Normal;}{\\s1\\sbasedon0\\tx720\\tqr\\tx1440 Tabbed;}{\\s2\\sbasedon1 Bare;}"
      "{\\s3\\sbasedon2\\sa120 Below;}}",
  };
  for (const char* sheet : sheets) {
    SCOPED_TRACE(sheet);
    auto doc = DocFromRtf(Rtf("\\s2 a\\tab b\\par\\s3 c\\tab d\\par\\s1 e\\tab f\\par", sheet));
    doc->Styles()[2]->ParFormat[psTabs] = -1;
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    AsTheWordFileKeepsStyles(*doc);
    EXPECT_EQ(CompareDocs(*doc, again), "");
  }
}

// A row's end is a paragraph of its own in a Word file, with the paragraph format it had.
TEST_F(WordWriterReadBack, ARowsEndKeepsItsParagraphFormat) {
  const char* bodies[] = {
      "\\trowd\\cellx2000\\pard\\intbl\\sl276\\slmult1 a\\cell\\row\\pard after\\par",
      "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\qc\\sa120 a\\cell b\\cell\\row\\pard\\plain after\\par",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    auto doc = DocFromRtf(Rtf(body, "{\\stylesheet{\\s0 Normal;}}"));
    TDoc again(true);
    const TBytes bytes = WriteAndReadBack(*doc, again);
    ASSERT_FALSE(bytes.empty()) << "written and read back";
    AsTheWordFileKeepsStyles(*doc);
    EXPECT_EQ(CompareDocs(*doc, again), "");
  }
}

TEST_F(WordWriterReadBack, StyleNamesComeBackWithTheirOwnCharacters) {
  auto doc = DocFromRtf(Rtf("\\s1 x", "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 Body Text;}{\\s2\\sbasedon0 Caf\\'e9;}}"));
  const TBytes bytes = WriteWord(*doc);
  TDoc again(true);
  ASSERT_TRUE(ReadWordBack(again, bytes));
  std::vector<AnsiString> names;
  for (int32_t i = 0; i < again.Styles().Count(); ++i) names.push_back(again.Styles()[i]->Name);
  EXPECT_EQ(names, (std::vector<AnsiString>{"Normal", "Body Text", "Caf\xE9"}));
}

// The document's default language (Format > Default Language) is kept in the DOP and read back.
TEST_F(WordWriterReadBack, TheDocumentsDefaultLanguageReadsBack) {
  for (const int32_t language : {1049, 1031, 1041}) {
    SCOPED_TRACE(language);
    auto doc = DocFromRtf(Rtf("x", "\\deflang" + std::to_string(language)));
    ASSERT_EQ(doc->DefaultAttrs[csLanguage], language);
    TDoc again(true);
    ASSERT_NE(again.DefaultAttrs[csLanguage], language);
    ASSERT_FALSE(WriteAndReadBack(*doc, again).empty());
    EXPECT_EQ(again.DefaultAttrs[csLanguage], language);
  }
}

// The six texts in Greek and Japanese are written to the associated strings (UTF-16) and the
// summary information (UTF-8, code page 65001) and come back as written.
TEST_F(WordWriterReadBack, DocumentInformationInAnyScriptReadsBack) {
  for (const testsupport::TPropertiesSample& sample : testsupport::ScriptPropertiesSamples()) {
    SCOPED_TRACE(sample.What);
    auto doc = DocFromRtf(Rtf("x"));
    ASSERT_NE(doc, nullptr);
    doc->Properties = sample.Properties;
    const TBytes bytes = WriteWord(*doc);
    TWordFile file(bytes);
    ASSERT_TRUE(file.Ok);
    TPropertySetTexts summary;
    ASSERT_TRUE(ParsePropertySet(file.Summary.data(), file.Summary.size(), summary));
    EXPECT_EQ(summary.CodePage, 65001);
    EXPECT_EQ(summary.Texts[2], WideToUtf8String(sample.Properties.Title));
    EXPECT_EQ(summary.Texts[6], WideToUtf8String(sample.Properties.Comments));
    TDoc again(true);
    ASSERT_TRUE(ReadWordBack(again, bytes));
    EXPECT_EQ(testsupport::PropertiesTextDifference(doc->Properties, again.Properties), "");
  }
}

// Each paragraph of the main text as its label, a space and its text (white space squeezed).
std::vector<std::string> LabelledLines(TDoc& doc) {
  std::vector<std::string> lines;
  for (int32_t i = doc.StoryStart(stMain); i <= doc.StoryEnd(stMain); ++i) {
    TPar& par = *doc.ParAt(i);
    par.BuildUnicodeText();
    WideString text = par.HasListNumber() ? par.GetListNumberText() + u" " : WideString();
    for (int32_t k = 0; k < par.CharCount(); ++k)
      if (par.UnicodeChars()[k] >= u' ') text += par.UnicodeChars()[k];
    AnsiString utf8;
    WideToUtf8(text, utf8);
    std::istringstream words(utf8);
    std::string line;
    for (std::string word; words >> word;) line += (line.empty() ? "" : " ") + word;
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Outline-numbered headings at another level than their style's, and one in another list at its
// style's level, keep their numbers in the file: a list paragraph writes its list and its level
// together (another program takes a level without its list for the style's, and a list without
// its level at the list's first level). tests/data/rtf/heading-levels.rtf is the document;
// tests/data/doc/heading-levels-saved.doc what the writer saves of it
// (QUILLORA_REWRITE_FIXTURES=1 writes it anew) and tests/data/doc-text/heading-levels-saved.txt
// LibreOffice 7.4's reading of that file, the byte-order mark dropped:
//   soffice -env:UserInstallation=file:///tmp/lo-profile --headless
//     --convert-to 'txt:Text (encoded):UTF8' --outdir tests/data/doc-text tests/data/doc/heading-levels-saved.doc
// (with the level alone written it read "2.", "2.1", "2.2" and "5." for "1.2", "1.2.1", "2." and
// "5.1").
TEST_F(WordWriterReadBack, HeadingsAtAnotherLevelThanTheirStylesKeepTheirNumbers) {
  const std::filesystem::path data = testsupport::SourceDir() / "tests" / "data";
  auto doc = DocFromRtf(testsupport::ReadFileBytes(data / "rtf" / "heading-levels.rtf"));
  const std::vector<std::string> ours = LabelledLines(*doc);
  const std::vector<std::string> expected = {"1. Chapter", "1.1 Section", "1.2 Heading one at level two",
                                             "1.2.1 Heading two at level three", "2. Heading two at level one",
                                             "5.1 Other list at its style level", "Body"};
  ASSERT_EQ(ours, expected);
  TDoc again(true);
  const TBytes bytes = WriteAndReadBack(*doc, again);
  ASSERT_FALSE(bytes.empty());
  const char* rewrite = std::getenv("QUILLORA_REWRITE_FIXTURES");
  if (rewrite != nullptr && std::string(rewrite) == "1")
    testsupport::WriteFileBytes(data / "doc" / "heading-levels-saved.doc", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(LabelledLines(again), ours);

  // In the file every list paragraph that names its list or its level names both.
  TWordFile file(bytes);
  ASSERT_TRUE(file.Ok);
  const std::vector<TRun> runs = file.Runs(true);
  ASSERT_GE(runs.size(), ours.size());
  int both = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    SCOPED_TRACE(ours[i]);
    const std::vector<TSprm> sprms = Sprms(runs[i].Grpprl, 2);
    const bool level = FindSprm(sprms, 0x260A) != nullptr, list = FindSprm(sprms, 0x460B) != nullptr;
    EXPECT_EQ(level, list);
    both += level && list ? 1 : 0;
  }
  EXPECT_EQ(both, 4) << "the four headings away from their style's level or list";

  // LibreOffice's reading of the saved file: the same numbers.
  const std::string saved = testsupport::ReadFileBytes(data / "doc" / "heading-levels-saved.doc");
  TDoc stored(true);
  ASSERT_TRUE(ReadWordBack(stored, TBytes(saved.begin(), saved.end())));
  EXPECT_EQ(LabelledLines(stored), ours) << "the stored file is the writer's";
  std::istringstream libreOffice(testsupport::ReadFileBytes(data / "doc-text" / "heading-levels-saved.txt"));
  std::vector<std::string> theirs;
  for (std::string line; std::getline(libreOffice, line);) {
    std::istringstream words(line);
    std::string squeezed;
    for (std::string word; words >> word;) squeezed += (squeezed.empty() ? "" : " ") + word;
    theirs.push_back(squeezed);
  }
  while (!theirs.empty() && theirs.back().empty()) theirs.pop_back();
  EXPECT_EQ(theirs, ours);
}

}  // namespace
