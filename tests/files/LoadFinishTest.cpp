/*
 * Checks what a load does after the format's reader has run: it closes or reopens the last
 * paragraph, restores the caret, sets a restored Safe Copy's format and evens out section options.
 * SetUp registers ScriptedReader in place of the RTF reader; a test fills the global Script and
 * calls Load, and LoadDocument then reaches ScriptedReader, which copies Script into the document.
 * Results are read from the fake document, with paragraphs rendered as text, and from FOptions.
 * Script and the reader registration outlive a single test, so SetUp resets the one and TearDown
 * puts back the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoadFakes.h"
#include "document/ContentStream.h"
#include "document/Section.h"
#include "files/DocBuilder.h"
#include "files/DocOpening.h"
#include "files/LoadFinish.h"
#include "files/LoadState.h"
#include "platform/FakeFileService.h"
#include "support/CompoundFileBuilder.h"

using namespace loadfakes;

namespace {

// What the scripted reader puts into the document: paragraphs of plain text, each closed by
// the given character kind (0: left open), and a caret to restore.
struct TScript {
  std::vector<std::pair<std::string, int>> Pars;
  int32_t CaretPar = 0;
  int32_t CaretChar = 0;
  int32_t ProtectedFormat = 0;
  // While this is false the reader leaves state.ProtectedFormat as the loader set it, which is not
  // the same as scripting a 0.
  bool Set = false;
};
TScript Script;

bool ScriptedReader(TLoadState& state) {
  TDocBuilder builder(state.Doc.Document(), DefaultCharAttrs);
  for (size_t i = 0; i < Script.Pars.size(); ++i) {
    // The document already has one paragraph when the reader starts, so only the second and later
    // entries open a new one; otherwise the result would begin with an empty paragraph.
    if (i > 0) builder.StartParagraph(DefaultParFormat);
    builder.AppendText(Script.Pars[i].first);
    const int end = Script.Pars[i].second;
    // The section-break record carries no live section: the finishing steps only look at codes.
    if (end == ccSectionBreak) builder.AppendRecord(rcSectionBreak, 0);
    else if (end != 0) builder.AppendSpecial(static_cast<uint8_t>(end));
  }
  state.CaretPar = Script.CaretPar;
  state.CaretChar = Script.CaretChar;
  if (Script.Set) state.ProtectedFormat = Script.ProtectedFormat;
  return true;
}

// Turns a paragraph into a short string to compare: text as it is, a section break as S, a
// paragraph mark as |, another record as its value in brackets. An open paragraph shows no closing
// sign, so "b" and "b|" differ.
std::string Render(const TPar& par) {
  std::string out;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text)
      out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
    else if (item.Kind == TStreamItemKind::Record)
      out += item.Code == rcSectionBreak ? "S" : item.Value == ccParMark ? "|" : "[" + std::to_string(item.Value) + "]";
  }
  return out;
}

class LoadFinishTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The old reader must be fetched before the next line replaces it, because TearDown has only
    // this copy to register again.
    FSaved = DocReaderOf(kFormatRtf);
    RegisterDocReader(kFormatRtf, ScriptedReader);
    Script = {};
    FServices.Files = &FFiles;
    FServices.Ui = &FUi;
    FServices.Dispatcher = &FDispatcher;
    // The content only has to lead the loader to the RTF reader; its x never reaches the document,
    // since ScriptedReader does not look at the file.
    FFiles.AddFile("/d.rtf", "{\\rtf1 x}");
  }
  void TearDown() override { RegisterDocReader(kFormatRtf, FSaved); }
  bool Load(TFakeDoc& doc) {
    // Fresh options keep the ParCount of an earlier load out of this one. They live in a member so
    // that the test can read them after the load.
    FOptions = TDocOpeningOptions();
    FOptions.FileName = "/d.rtf";
    return LoadDocument(doc, FOptions, FServices);
  }
  std::vector<std::string> Pars(const TFakeDoc& doc) {
    std::vector<std::string> pars;
    for (int32_t i = 0; i < doc.ParCount(); ++i) pars.push_back(Render(*doc.ParAt(i)));
    return pars;
  }

  TDocReader FSaved = nullptr;
  TMessages FMessages;
  TFakeFileService FFiles;
  TScriptedUi FUi;
  TScriptedDispatcher FDispatcher;
  TLoadServices FServices;
  TDocOpeningOptions FOptions;
};

using TStrings = std::vector<std::string>;

TEST_F(LoadFinishTest, LastParagraphIsClosedInADocumentWithAWindow) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, int>> Read;
    TStrings Expected;
    int32_t ParCount;
  } cases[] = {
      {"closed", {{"a", ccParMark}, {"b", ccParMark}}, {"a|", "b|"}, 2},
      {"no final mark", {{"a", ccParMark}, {"b", 0}}, {"a|", "b|"}, 2},
      {"empty last paragraph dropped", {{"a", ccParMark}, {"", 0}}, {"a|"}, 1},
      {"empty paragraph after a section break kept", {{"a", ccSectionBreak}, {"", 0}}, {"aS", "|"}, 2},
      {"final section break becomes a paragraph end", {{"a", ccParMark}, {"b", ccSectionBreak}}, {"a|", "b|"}, 2},
  };
  for (const TCase& c : cases) {
    Script.Pars = c.Read;
    // Declared inside the loop, so the document of the previous case is gone before /d.rtf is
    // opened again.
    TFakeDoc doc;
    doc.SetState(dlsHasWindow, true);
    ASSERT_TRUE(Load(doc)) << c.Name;
    EXPECT_EQ(Pars(doc), c.Expected) << c.Name;
    EXPECT_EQ(FOptions.ParCount, c.ParCount) << c.Name;
  }
}

TEST_F(LoadFinishTest, WindowlessDocumentsLeaveTheLastParagraphOpen) {
  Script.Pars = {{"a", ccParMark}, {"b", 0}};
  TFakeDoc doc;
  doc.SetState(dlsWindowless, true);
  ASSERT_TRUE(Load(doc));
  EXPECT_EQ(Pars(doc), (TStrings{"a|", "b"}));
  // ParCount follows the closed paragraphs: "b" is open, so only "a|" counts. Below, the section
  // break closes "bS" and the count is 2.
  EXPECT_EQ(FOptions.ParCount, 1);

  Script.Pars = {{"a", ccParMark}, {"b", ccSectionBreak}};
  FFiles.AddFile("/d.rtf", "{\\rtf1 x}");  // the first document still holds the old one
  TFakeDoc sections;
  sections.SetState(dlsWindowless, true);
  ASSERT_TRUE(Load(sections));
  EXPECT_EQ(Pars(sections), (TStrings{"a|", "bS"}));
  EXPECT_EQ(FOptions.ParCount, 2);
}

TEST_F(LoadFinishTest, InsertedContentLosesItsFinalParagraphEnd) {
  Script.Pars = {{"a", ccParMark}, {"b", ccParMark}};
  // Both paragraphs arrive closed. With the dispatcher inserting, the load takes the last mark off
  // again although the document has a window, and ParCount is 1, against 2 for the same script in
  // the "closed" case above.
  FDispatcher.Inserting = true;
  TFakeDoc doc;
  doc.SetState(dlsHasWindow, true);
  ASSERT_TRUE(Load(doc));
  EXPECT_EQ(Pars(doc), (TStrings{"a|", "b"}));
  EXPECT_EQ(FOptions.ParCount, 1);
}

TEST_F(LoadFinishTest, CaretIsRestoredOnlyWhenAsked) {
  Script.Pars = {{"one", ccParMark}, {"two", ccParMark}, {"three", ccParMark}};
  // Paragraph 1 is "two" with its mark, four characters, so its last position is 3 and a scripted
  // 99 becomes 3. Paragraph 500 becomes 2, and char 2 still fits into "three".
  struct TCase {
    bool SaveCaretPos;
    bool VavuroRuze;
    int32_t Par, Char;
    int32_t ExpectedPar, ExpectedChar;
  } cases[] = {
      {false, false, 1, 2, 0, 0},
      {true, false, 1, 2, 1, 2},
      {true, false, 500, 2, 2, 2},    // clamped to the last paragraph
      {true, false, 1, 99, 1, 3},     // to the paragraph's last character (its mark)
      {false, true, -5, -1, 0, 0},
      {false, true, 2, 1, 2, 1},      // the Vavuro Ruze always gets its caret back
  };
  for (const TCase& c : cases) {
    Script.CaretPar = c.Par;
    Script.CaretChar = c.Char;
    FServices.Settings.SaveCaretPos = c.SaveCaretPos;
    TFakeDoc doc;
    doc.SetState(dlsHasWindow, true);
    doc.SetState(dlsVavuroRuze, c.VavuroRuze);
    ASSERT_TRUE(Load(doc));
    EXPECT_TRUE(doc.Finished);
    EXPECT_EQ(doc.CaretPar, c.ExpectedPar) << c.Par << "," << c.Char;
    EXPECT_EQ(doc.CaretChar, c.ExpectedChar) << c.Par << "," << c.Char;
  }
}

TEST_F(LoadFinishTest, RestoredSafeCopyTakesTheProtectedFormat) {
  Script.Pars = {{"a", ccParMark}};
  Script.Set = true;
  Script.ProtectedFormat = kFormatDocx;
  TFakeDoc doc;
  doc.SetState(dlsRestoringSafeCopy, true);
  doc.Name = "/original.docx";
  ASSERT_TRUE(Load(doc));
  EXPECT_EQ(doc.Format, kFormatDocx);
  EXPECT_EQ(doc.Name, "/original.docx");  // a Safe Copy keeps the name it carries
  EXPECT_EQ(doc.SafeCopy, "/d.rtf");
  // The opened file is held as the Safe Copy's file, so the document itself has no file and its
  // size is 0.
  EXPECT_NE(doc.SafeCopyFile, nullptr);
  EXPECT_EQ(doc.File(), nullptr);
  EXPECT_EQ(doc.FileSize, 0);

  // An unknown name leaves the Safe Copy's own format.
  Script.ProtectedFormat = kUndefined;
  TFakeDoc other;
  other.SetState(dlsRestoringSafeCopy, true);
  FFiles.AddFile("/d.rtf", "{\\rtf1 y}");
  ASSERT_TRUE(Load(other));
  EXPECT_EQ(other.Format, kFormatRtf);
}

// A reader that leaves three sections whose document-wide page options disagree, as a file
// with per-section settings does.
bool DisagreeingSectionsReader(TLoadState& state) {
  // The scripted text comes first; the sections added below follow section 0, which the document
  // already has.
  ScriptedReader(state);
  TDoc& doc = state.Doc.Document();
  TSection* first = doc.SectionAt(0);
  first->Page.MirrorMargins = 1;
  first->Page.DiffOddEven = 1;
  first->Endnotes.Position = 0;
  for (int i = 0; i < 2; ++i) {
    TSection* later = doc.AddSection();
    later->InitDefaults();
    later->Page.MirrorMargins = 0;
    later->Page.DiffOddEven = 0;
    later->Endnotes.Position = 3;
    // The widths differ, 9000 and 9001, so copying the whole Page of the first section would be
    // noticed.
    later->Page.Width = 9000 + i;
  }
  return true;
}

TEST_F(LoadFinishTest, LaterSectionsShareTheFirstSectionsDocumentWideOptions) {
  // Replaces the reader SetUp registered; FSaved still holds the one from before, so TearDown
  // restores the right reader.
  RegisterDocReader(kFormatRtf, DisagreeingSectionsReader);
  Script.Pars = {{"a", ccParMark}};
  TFakeDoc doc;
  doc.SetState(dlsHasWindow, true);
  ASSERT_TRUE(Load(doc));
  const TDoc& model = doc.Document();
  ASSERT_EQ(model.SectionCount(), 3);
  for (int32_t i = 1; i < 3; ++i) {
    const TSection& section = *model.SectionAt(i);
    EXPECT_EQ(section.Page.MirrorMargins, 1) << i;
    EXPECT_EQ(section.Page.DiffOddEven, 1) << i;
    EXPECT_EQ(section.Endnotes.Position, 0) << i;
    EXPECT_EQ(section.Page.Width, 9000 + i - 1) << i;  // a section's own settings stay
  }
}

TEST(ClampRestoredCaret, Table) {
  // The last position is Length - 1, so char 10 in a length of 4 becomes 3. With LastPar -1 and
  // Length 0 both upper limits lie below 0, and 0 must win.
  struct TCase {
    int32_t Par, Char, LastPar, Length, ExpectedPar, ExpectedChar;
  } cases[] = {
      {500, 0, 9, 4, 9, 0}, {3, 10, 9, 4, 3, 3}, {-1, -1, 9, 4, 0, 0}, {0, 0, -1, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    const TCaretPos caret = ClampRestoredCaret(c.Par, c.Char, c.LastPar, c.Length);
    EXPECT_EQ(caret.Par, c.ExpectedPar);
    EXPECT_EQ(caret.Char, c.ExpectedChar);
  }
}

}  // namespace
