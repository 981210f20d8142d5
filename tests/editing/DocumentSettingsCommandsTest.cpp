// Document-wide settings through the edit dispatcher: hyphenation options, the default
// language and the page-number format of sections, one undo step each, nothing for no change.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/Section.h"
#include "editing/DocumentSettingsCommands.h"
#include "editing/PageNumbering.h"

using namespace edittest;

namespace {

class DocumentSettingsCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterDocumentSettingsActions();
    RegisterPageNumberingActions();
  }
  // UndoSteps goes back to the start of the history, so the command under test must be the only
  // entry there. The final Redo leaves the document in its changed state, which callers rely on.
  static void ExpectOneStep(TDoc& doc, const std::string& before) {
    const std::string after = SerializeModel(doc);
    EXPECT_EQ(UndoSteps(doc), 1);
    EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));
    Redo(doc);
    EXPECT_EQ(SerializeModel(doc), after);
  }
};

TEST_F(DocumentSettingsCommandsTest, HyphenationOptionsTravelTogetherWithTheCapitalsFlag) {
  auto doc = MakeDoc({"text"});
  const std::string before = SerializeModel(*doc);
  // SerializeModel does not write HyphenateCaps, so comparing the models would miss it; the old
  // value is kept here and checked by hand after the undo.
  const uint8_t capsBefore = doc->HyphenateCaps;
  TChangeHyphOptionsArgs args;
  args.Values[0] = 1;  // automatic, capitals off
  args.Values[1] = 240;
  args.Values[2] = 2;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(doc->AutoHyphenation, 1);
  EXPECT_EQ(doc->HyphenateCaps, 0);
  EXPECT_EQ(doc->HyphenationZone, 240);
  EXPECT_EQ(doc->ConsecutiveHyphens, 2);
  ExpectOneStep(*doc, before);
  // ExpectOneStep ended with a redo, so one more undo is needed to see the old flag, and the redo
  // after it brings back the values that the repeated command must find in place.
  Undo(*doc);
  EXPECT_EQ(doc->HyphenateCaps, capsBefore);
  Redo(*doc);
  // The same values again record nothing.
  const uint32_t serial = GetLastOperationSerial(*doc);
  ExecuteCommand(*doc, args);
  EXPECT_EQ(GetLastOperationSerial(*doc), serial);
}

TEST_F(DocumentSettingsCommandsTest, TheDefaultLanguageChangesOnceAndUndoes) {
  auto doc = MakeDoc({"text"});
  const std::string before = SerializeModel(*doc);
  // Picks a value that differs from the present default, 1036 if that is 1031 and 1031 otherwise,
  // so that the first command has something to change.
  const int32_t language = doc->DefaultAttrs[csLanguage] == 1031 ? 1036 : 1031;
  TSetDefaultLanguageArgs args;
  args.Language = language;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(doc->DefaultAttrs[csLanguage], language);
  ExpectOneStep(*doc, before);
  const uint32_t serial = GetLastOperationSerial(*doc);
  ExecuteCommand(*doc, args);
  EXPECT_EQ(GetLastOperationSerial(*doc), serial);
}

TEST_F(DocumentSettingsCommandsTest, PageNumberingGoesToTheCaretsSectionOnly) {
  auto doc = MakeDoc({"one", "two", "three"});
  // Two sections: paragraphs 0 and 1, and paragraph 2.
  TSection* first = doc->AddSection(0);
  TPar& two = *doc->ParAt(1);
  // Character 3 of "two" is its paragraph mark; the record is taken out and a section break naming
  // the first section is put in its place, which makes paragraph 1 the end of that section.
  two.DeleteStream(two.CharToOffset(3), kRecordSize);
  two.AppendRecord(rcSectionBreak, static_cast<int32_t>(first->Handle));
  // The break was written straight into the stream, so the bounds are brought up to date before
  // sections are looked up by paragraph.
  doc->UpdateSectionBounds();
  ASSERT_EQ(doc->SectionCount(), 2);
  const std::string before = SerializeModel(*doc);
  doc->Edit.Caret = TDocPos{2, 1, 0, 0};
  // With no selection left, the caret in paragraph 2 decides which section is numbered.
  doc->Edit.Selection.Clear();
  TPageNumbering numbering;
  numbering.Format = pnUpperRoman;
  numbering.Start = 5;
  TSetPageNumberingArgs args;
  // The arguments hold a pointer, so numbering has to outlive both commands that use them.
  args.Numbering = &numbering;
  ExecuteCommand(*doc, args);
  const TSection* caretSection = doc->SectionOfPar(2);
  const TSection* otherSection = doc->SectionOfPar(0);
  ASSERT_NE(caretSection, otherSection);
  EXPECT_EQ(caretSection->PageNumberFormat, pnUpperRoman);
  EXPECT_EQ(caretSection->PageNumberRestart, 5);
  EXPECT_EQ(otherSection->PageNumberRestart, -1);
  ExpectOneStep(*doc, before);
  // A selection over both sections numbers both.
  doc->Edit.Selection.SetRange(0, 0, 2, 2);
  ExecuteCommand(*doc, args);
  // This is the check that shows the change: paragraph 2's section already had 5 from the first
  // command, while this one still had -1.
  EXPECT_EQ(doc->SectionOfPar(0)->PageNumberRestart, 5);
  EXPECT_EQ(doc->SectionOfPar(2)->PageNumberRestart, 5);
}

}  // namespace
