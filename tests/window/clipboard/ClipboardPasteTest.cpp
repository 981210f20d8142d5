// Pastes from the clipboard through the edit dispatcher: another program's RTF (with and
// without its trailing zero byte, under either MIME name's format), UTF-16 text with non-Latin
// characters, a copy pasted back, an empty clip, and one undo step per paste.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "core/Options.h"
#include "editing/EditingTestSupport.h"
#include "editing/AttributeQueries.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/TableTestSupport.h"
#include "editing/UndoHistory.h"
#include "platform/Clipboard.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"

using namespace cliptest;
using namespace edittest;

namespace {

class ClipboardPasteTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
  }
  void TearDown() override { RegisterClipboardManager(nullptr); }

  // The main text copied as UTF-16 text (through the plain-text writer).
  std::string CopiedText(TDoc& doc) {
    const int32_t last = doc.StoryEnd(stMain);
    doc.Edit.Selection.SetRange(doc.StoryStart(stMain), 0, last, doc.ParAt(last)->CharCount() - 1);
    EXPECT_TRUE(CopyToClipboard(doc));
    for (const TClipItem& item : Clipboard.Items())
      if (item.first == cfUnicodeText) return item.second;
    return {};
  }

  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
};

TEST_F(ClipboardPasteTest, NonLatinTextPastesIntactAndUndoesInOneStep) {
  const std::u16string text = u"Gr\u00FC\u00DFe \u041F\u0440\u0438\u0432\u0435\u0442 \u65E5\u672C \u03B1\u03B2";
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(text)}, {cfText, "Gr??e ?????? ?? ??"}});
  auto doc = MakeDoc({""});
  const std::string before = SerializeModel(*doc);
  PasteFromClipboard(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(CopiedText(*doc), Utf16(text));
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
  Redo(*doc);
  EXPECT_EQ(SerializeModel(*doc), after);
}

TEST_F(ClipboardPasteTest, TextLinesBecomeParagraphsInTheFormattingAtTheCaret) {
  Clipboard.SetForeignContent({{cfText, std::string("one\r\ntwo\0junk", 12)}});
  auto doc = MakeDoc({"ab"});
  doc->Edit.Caret = TDocPos{0, 1, 0, 0};
  doc->Edit.Selection.Clear();
  PasteFromClipboard(*doc);
  // Whole words from the clipboard are spaced apart from the word they meet.
  EXPECT_EQ(MainText(*doc), "aone<2>\ntwo b<2>\n");
}

// Text goes in in the language the clipboard names for it; a bare primary language gets its
// default sub-language.
TEST_F(ClipboardPasteTest, PastedTextTakesTheClipboardsLanguage) {
  struct Case {
    std::string Locale;
    int32_t Language;
  };
  auto doc = MakeDoc({""});
  const int32_t own = GetLanguageAt(*doc, 0, 0);
  const Case cases[] = {
      {std::string("\x07\0\0\0", 4), 0x0407},
      {std::string("\x09\x08\0\0", 4), 0x0809},
      {std::string("\x0C\0", 2), own},  // too short to be one
      {std::string(), own},               // none offered
  };
  for (const Case& c : cases) {
    std::vector<TClipItem> items = {{cfUnicodeText, Utf16(u"Wort")}};
    if (!c.Locale.empty()) items.emplace_back(cfLocale, c.Locale);
    Clipboard.SetForeignContent(items);
    ASSERT_TRUE(Manager.Open(0));
    EXPECT_EQ(Manager.GetClipboardLocale(), c.Language == own ? 0 : c.Language);
    Manager.Close();
    auto target = MakeDoc({""});
    target->Edit.Caret = TDocPos{0, 0, 0, 0};
    target->Edit.Selection.SetRange(0, 0, 0, 0);
    UpdateCurrentFormat(*target);
    PasteFromClipboard(*target);
    ASSERT_EQ(ParText(*target, 0), "Wort<2>");
    EXPECT_EQ(GetLanguageAt(*target, 0, 1), c.Language) << c.Language;
  }
}

TEST_F(ClipboardPasteTest, AnEmptyClipPastesNothingAndRecordsNothing) {
  for (const std::vector<TClipItem>& items : std::vector<std::vector<TClipItem>>{
           {{cfUnicodeText, ""}}, {{cfText, std::string(1, '\0')}}, {{cfRichText, "{\\rtf1\\ansi }"}}, {}}) {
    Clipboard.SetForeignContent(items);
    auto doc = MakeDoc({"keep"});
    const std::string before = SerializeModel(*doc);
    PasteFromClipboard(*doc);
    EXPECT_EQ(SerializeModel(*doc), before);
    EXPECT_FALSE(CanUndo(*doc));
    EXPECT_FALSE(Manager.IsOpen());
  }
}

TEST_F(ClipboardPasteTest, ACopyPastedIntoAnotherDocumentEqualsItsSource) {
  auto source = LoadRtf(testsupport::DataDir() / "rtf" / "bold-italic.rtf");
  ASSERT_NE(source, nullptr);
  // Up to the last paragraph that holds text.
  int32_t last = source->StoryEnd(stMain);
  while (last > 0 && source->ParAt(last)->CharCount() <= 1) --last;
  ASSERT_GT(last, source->StoryStart(stMain));
  // Whole paragraphs, the last without its mark.
  source->Edit.Selection.SetRange(source->StoryStart(stMain), 0, last, source->ParAt(last)->CharCount() - 1);
  ASSERT_TRUE(CopyToClipboard(*source));
  auto target = MakeDoc({""});
  PasteFromClipboard(*target);
  ASSERT_EQ(target->StoryCount(stMain), last + 1) << MainText(*source) << "----\n" << MainText(*target);
  for (int32_t p = 0; p <= last; ++p) {
    TModelWriter a, b;
    WriteParagraph(a, *source->ParAt(p));
    WriteParagraph(b, *target->ParAt(p));
    if (p == last) {
      // The last paragraph's mark and format are those of the paragraph it went into.
      for (std::string* out : {&a.Out, &b.Out}) {
        *out = out->substr(4 + 2 * sizeof(TParFormat::Slots) + 1);
        *out = out->substr(0, out->rfind("r23,2,"));
        // Attribute changes right before the mark belong to the mark.
        for (size_t at = out->rfind('a'); at != std::string::npos && out->find_first_not_of("0123456789,-", at + 1) == std::string::npos;
             at = out->rfind('a'))
          out->resize(at);
      }
    }
    EXPECT_EQ(a.Out, b.Out) << "paragraph " << p;
  }
}

// The paragraphs' texts without their ending characters; a table at the end of a pasted clip is
// followed by the paragraph it went into.
std::string Texts(const TDoc& doc, bool dropFinalEmpty) {
  int32_t end = doc.StoryEnd(stMain);
  if (dropFinalEmpty && end > 0 && doc.IsTablePar(end - 1) && doc.ParAt(end)->CharCount() <= 1) --end;
  std::string text;
  for (int32_t p = doc.StoryStart(stMain); p <= end; ++p) {
    const std::string par = ParText(doc, p);
    const bool mark = par.size() >= 3 && par.compare(par.size() - 3, 3, "<2>") == 0;
    text += par.substr(0, par.size() - (mark ? 3 : 0)) + "\n";
  }
  return text;
}

TEST_F(ClipboardPasteTest, AnotherProgramsRtfPastesWithTheTextTheFileOpensWith) {
  QUILLORA_NEEDS_CORPUS();
  // The text as the file has it, without spacing adjustments.
  const bool wise = Options().Edit.WiseCutPaste;
  Options().Edit.WiseCutPaste = false;
  const std::filesystem::path folder = testsupport::CorpusDir() / "rtf";
  for (const char* name : {"heading.rtf", "accent.rtf", "testRTF.rtf", "table_simple.rtf", "list_complex.rtf"}) {
    auto opened = LoadRtf(folder / name);
    ASSERT_NE(opened, nullptr) << name;
    const std::string bytes = ReadBytes(folder / name);
    for (const std::string& clip : {bytes, bytes + std::string(1, '\0')}) {
      Clipboard.SetForeignContent({{cfRichText, clip}});
      auto doc = MakeDoc({""});
      PasteFromClipboard(*doc);
      EXPECT_EQ(Texts(*doc, true), Texts(*opened, false)) << name << " zero byte " << (clip.size() > bytes.size());
    }
  }
  Options().Edit.WiseCutPaste = wise;
}

// Whole rows of a table copied and pasted at an empty paragraph: the table arrives with every
// row and its row ends, and the paragraph it went into follows it.
TEST_F(ClipboardPasteTest, RowsPastedAtAnEmptyParagraphKeepTheirLastRowEnd) {
  auto source = tabletest::TableDoc(2, 3);
  const int32_t lastEnd = tabletest::RowEndPar(3, 1);
  source->Edit.Selection.SetRange(tabletest::CellPar(3, 0, 0), 0, lastEnd, source->ParAt(lastEnd)->CharCount());
  ASSERT_TRUE(CopyToClipboard(*source));
  for (const char* before : {"", "text"}) {
    auto target = before[0] ? MakeDoc({before, ""}) : MakeDoc({""});
    const int32_t at = target->StoryEnd(stMain);
    target->Edit.Caret = TDocPos{at, 0, 0, 0};
    target->Edit.Selection.SetRange(at, 0, at, 0);
    PasteFromClipboard(*target);
    const TTableMap map(*target, at);
    ASSERT_TRUE(map.Valid()) << before;
    ASSERT_EQ(map.RowCount(), 2) << before;
    for (int32_t row = 0; row < 2; ++row) {
      ASSERT_EQ(map.Rows[static_cast<size_t>(row)].CellCount(), 3) << before << " row " << row;
      EXPECT_TRUE(target->IsRowEndPar(map.Rows[static_cast<size_t>(row)].End)) << before << " row " << row;
    }
    EXPECT_EQ(ParText(*target, map.CellRange(1, 2).Start.Par), "r1c2<4>") << before;
    // After the table: the empty paragraph it went into.
    const int32_t after = map.Rows[1].End + 1;
    ASSERT_LE(after, target->StoryEnd(stMain)) << before << " the paragraph after the table";
    EXPECT_FALSE(target->IsTablePar(after));
    EXPECT_EQ(ParText(*target, after), "<2>") << before;
  }
}

}  // namespace
