/*
 * Checks which template a new or opened document gets, what the built-in template files contain,
 * and how a template is listed or changed. Most tests first put files into the templates folder,
 * because the result depends on what exists there, then act through the fixture's dispatcher and
 * read the newest document back. Messages to the user collect in presenter.Shown, so an empty list
 * there means the step ran silently.
 */
#include "shell/documents/DocTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/DateTime.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditingTestSupport.h"
#include "editing/FieldUpdate.h"
#include "editing/UndoHistory.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "shell/documents/DispatcherStartUp.h"
#include "shell/ShellDocumentsTest.h"

namespace fs = std::filesystem;

namespace {

class DocTemplatesTest : public ShellDocumentsTest {
protected:
  // The document added last to the dispatcher. The list must not be empty, so calls come after an
  // ASSERT that a document was made or opened. A later creation changes what this returns, but not
  // what an earlier reference points to.
  const TDoc& Newest() const { return *dispatcher.Docs().back()->Doc; }
};

TEST_F(DocTemplatesTest, EachFormatHasItsDefaultTemplate) {
  TDefDocTemplates& templates = Options().General.Templates;
  templates.Template_DOC = "Letters/Doc.rtf";
  templates.Template_DOCX = "Docx.rtf";
  templates.Template_COD = "Secret.rtf";
  // Formats 1, 2 and 4 read the options set above; 0, 3 and 5 share Normal.rtf, and 6 has
  // Plain.rtf. The three configured names come back as they stand, although this test writes no
  // such files.
  const std::pair<int32_t, std::string> cases[] = {
      {0, "Normal.rtf"}, {1, "Letters/Doc.rtf"}, {2, "Docx.rtf"}, {3, "Normal.rtf"},
      {4, "Secret.rtf"}, {5, "Normal.rtf"},      {6, "Plain.rtf"},
  };
  for (const auto& [format, name] : cases) EXPECT_EQ(GetDefaultTemplateName(format), name) << format;

  // A stored "Brouillon.rtf" whose file is missing reads as the plain template.
  templates.Template_TXT = "Brouillon.rtf";
  EXPECT_EQ(GetDefaultTemplateName(6), "Plain.rtf");
  ASSERT_TRUE(CreateTemplatesFolder());
  // The option keeps its value and only the disk changes, so the different answer below shows that
  // the file's existence is looked up again on each call.
  testsupport::WriteFileBytes(GetTemplatesFolder() + "Brouillon.rtf", "{\\rtf1 x\\par}");
  EXPECT_EQ(GetDefaultTemplateName(6), "Brouillon.rtf");
}

TEST_F(DocTemplatesTest, TheNormalTemplateHoldsTheDefaultSheetAndPage) {
  CreateBuiltInTemplates();
  for (const char* name : {"Normal.rtf", "Plain.rtf", "Vavuro Ruze.rtf"})
    EXPECT_TRUE(fs::exists(GetTemplatesFolder() + name)) << name;
  ASSERT_TRUE(NewDocument(dispatcher, std::string(), 0, false));
  const TDoc& doc = Newest();
  const TStyleList& styles = doc.Styles();
  ASSERT_EQ(styles.Count(), 24);
  for (int32_t n = 1; n <= 9; ++n) {
    const int32_t index = styles.IndexOfStdId(n);
    // ASSERT stops the test here, because a negative index would be used on the style list in the
    // next line.
    ASSERT_GE(index, 0) << "Heading " << n;
    EXPECT_TRUE(styles[index]->IsHeading());
  }
  EXPECT_EQ(styles[0]->BuiltinId, 0);
  // Loading the template must not make the document look edited: it is flagged as new and Modified
  // is still 0.
  EXPECT_TRUE(doc.Flag(dfNewDocument));
  EXPECT_EQ(doc.Modified, 0);
  EXPECT_EQ(doc.FileName.extension(), ".rtf");
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(DocTemplatesTest, ADeletedPlainTemplateStillMakesAPlainDocumentSilently) {
  CreateBuiltInTemplates();
  // Only this one file goes missing, after all the built-in ones were made. Unlike a missing
  // template that the user configured, it must bring up no message.
  fs::remove(GetTemplatesFolder() + "Plain.rtf");
  ASSERT_TRUE(NewDocument(dispatcher, std::string(), 6, false));
  EXPECT_TRUE(presenter.Shown.empty());
  const TDoc& doc = Newest();
  EXPECT_EQ(doc.FormatId, 6);
  EXPECT_EQ(doc.FileName.extension(), ".txt");
  // The plain template's base style is monospaced: Normal differs from the NORMAL template's.
  ASSERT_TRUE(NewDocument(dispatcher, std::string(), 0, false));
  // Here doc is still the format 6 document, while Newest() already returns the format 0 document
  // made in the line above.
  EXPECT_NE(doc.Styles()[0]->CharFormat[csFont], Newest().Styles()[0]->CharFormat[csFont]);
}

// A plain text file takes the plain text template's styles and page as it opens; a rich text file
// keeps its own, and no template stays open behind either.
TEST_F(DocTemplatesTest, APlainTextFileOpensOnThePlainTextTemplate) {
  CreateBuiltInTemplates();
  // Replaces the built-in file with one that carries marks of its own, a style name and a page of
  // 10000 by 14000, so that the checks can tell this template from default settings.
  testsupport::WriteFileBytes(GetTemplatesFolder() + "Plain.rtf",
                              "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1 Quill Style;}}"
                              "\\paperw10000\\paperh14000\\pard\\s0 x\\par}");
  ASSERT_TRUE(dispatcher.OpenPath(Write("notes.txt", "Hello there").string()));
  const TDoc& text = Newest();
  // "Hello there" is 11 characters long; whatever the paragraph holds after it is left out of the
  // comparison.
  EXPECT_EQ(edittest::ParText(text, 0).substr(0, 11), "Hello there");
  EXPECT_GE(text.Styles().IndexOfName("Quill Style"), 0);
  EXPECT_EQ(text.SectionAt(0)->Page.Width, 10000);
  EXPECT_EQ(text.SectionAt(0)->Page.Height, 14000);
  ASSERT_TRUE(dispatcher.OpenPath(Write("letter.rtf", "{\\rtf1\\ansi Dear\\par}").string()));
  EXPECT_EQ(Newest().Styles().IndexOfName("Quill Style"), -1);
  EXPECT_EQ(dispatcher.DocCount(), 2) << "the template was freed after the load";
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(DocTemplatesTest, AMissingTemplateOfTheUserIsReportedOnceAndNormalServes) {
  // Format 0 takes its template from this option. The named file is not created here, so the load
  // fails and the fallback has to step in.
  Options().General.Templates.Template_RTF = "Gone.rtf";
  ASSERT_TRUE(NewDocument(dispatcher, std::string(), 0, false));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Cannot open file \"" + GetTemplatesFolder() + "Gone.rtf\".");
  EXPECT_EQ(Newest().Styles().Count(), 24);
}

TEST_F(DocTemplatesTest, AnEncryptedDocumentNeedsItsPasswordOrLeavesNothing) {
  EXPECT_FALSE(NewDocument(dispatcher, std::string(), 4, false));  // cancelled
  // A creation that fails must not leave a half-made document in the dispatcher's list.
  EXPECT_EQ(dispatcher.DocCount(), 0);
  host.Password = "secret word";
  ASSERT_TRUE(NewDocument(dispatcher, std::string(), 4, false));
  EXPECT_FALSE(dispatcher.Docs()[0]->Save.Password.empty());
  EXPECT_NE(dispatcher.Docs()[0]->Save.Password, "secret word");  // held scrambled
}

TEST_F(DocTemplatesTest, TheTemplateListTakesTheFolderTreeThenTheBuiltInOnesThenOpenDocuments) {
  ASSERT_TRUE(CreateTemplatesFolder());
  const std::string folder = GetTemplatesFolder();
  fs::create_directories(folder + "Letters");
  // Normal.rtf is both a file in the folder and a built-in name, which makes it the duplicate
  // case. Plain.rtf is not written, so its entry below can come only from the built-in names.
  for (const char* name : {"Letters/Memo.docx", "Report.ODT", "Normal.rtf", "picture.png", "notes.txt"})
    testsupport::WriteFileBytes(folder + name, "{\\rtf1 x\\par}");
  const std::vector<std::string> list = ListTemplates();
  ASSERT_EQ(list.size(), 5u) << "no picture, Normal.rtf once";
  EXPECT_EQ(list[0], folder + "Letters/Memo.docx") << "subfolders first";
  EXPECT_EQ(list.back(), folder + "Plain.rtf") << "a missing built-in template is listed all the same";
  EXPECT_EQ(std::count(list.begin(), list.end(), folder + "Normal.rtf"), 1);

  const fs::path document = Write("letter.rtf", "{\\rtf1 Dear\\par}");
  ASSERT_TRUE(dispatcher.OpenPath(document.string()));
  const std::vector<std::string> withDocs = ListTemplatesAndDocs(dispatcher);
  // The open document adds one entry to the five templates, and it goes to the end.
  ASSERT_EQ(withDocs.size(), 6u);
  EXPECT_EQ(withDocs.back(), document.string());
}

TEST_F(DocTemplatesTest, AChangeReachesTheDefaultTemplateOnlyAfterYes) {
  CreateBuiltInTemplates();
  const std::string normal = GetTemplatesFolder() + "Normal.rtf";
  // The raw bytes are kept so that answering No can be shown to leave the file untouched.
  const std::string before = testsupport::ReadFileBytes(normal);
  const auto change = [](TDoc& templateDoc) { templateDoc.DefaultTabWidth = 1234; };
  // The answer is scripted before the call, because the question is shown and answered inside it.
  presenter.Click(mbkNo);
  EXPECT_FALSE(ApplyToDefaultTemplate(dispatcher, "Do you want the current page settings to become the default page settings?", change));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  // The caller's question comes first, then two carriage returns and a sentence naming the
  // template file that would change.
  EXPECT_EQ(presenter.Shown[0].Text,
            "Do you want the current page settings to become the default page settings?\r\r"
            "This change will affect all new documents created from the \"Normal.rtf\" template.");
  EXPECT_EQ(testsupport::ReadFileBytes(normal), before);

  presenter.Click(mbkYes);
  EXPECT_TRUE(ApplyToDefaultTemplate(dispatcher, "Default?", change));
  EXPECT_NE(testsupport::ReadFileBytes(normal), before);
  // Follows the value all the way round: the callback sets 1234 in the template, the template is
  // saved to Normal.rtf, and a new document loads it from there.
  ASSERT_TRUE(NewDocument(dispatcher, std::string(), 0, false));
  EXPECT_EQ(Newest().DefaultTabWidth, 1234) << "new documents take the changed template";
}

TEST_F(DocTemplatesTest, ANewDocumentShowsTheTemplatesFieldsUpToDateWithNothingToUndo) {
  TDateTime day = 0;
  ASSERT_TRUE(TryEncodeDate(2031, 5, 6, day));
  // A fixed clock makes the DATE field give 2031, whatever day the test runs. The lambda holds its
  // own copy of the day.
  SetFieldClock([day] { return day; });
  ASSERT_TRUE(CreateTemplatesFolder());
  // The stored result 1999 is deliberately out of date, so it shows whether the field was updated.
  // The four backslashes become two in the RTF, which stand for the single one in the field's
  // switch.
  testsupport::WriteFileBytes(GetTemplatesFolder() + "Dated.rtf",
                              "{\\rtf1 Written {\\field{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt 1999}}\\par}");
  ASSERT_TRUE(NewDocument(dispatcher, "Dated.rtf", 0, true));
  // The clock is cleared before the text is read, so the 2031 found below must have been written
  // while the document was being created.
  SetFieldClock({});
  TDoc& doc = *dispatcher.Docs().back()->Doc;
  std::string text;
  // Codes below 32 are skipped, so that control characters do not get into the text being
  // searched.
  for (int32_t i = 0; i < doc.ParAt(0)->CharCount(); ++i)
    if (doc.ParAt(0)->CharCodes().Data()[i] >= 32) text += static_cast<char>(doc.ParAt(0)->CharCodes().Data()[i]);
  EXPECT_NE(text.find("2031"), std::string::npos) << text;
  EXPECT_EQ(text.find("1999"), std::string::npos) << text;
  // Updating the field rewrites text, yet it must count neither as a modification nor as an undo
  // step.
  EXPECT_EQ(doc.Modified, 0);
  EXPECT_FALSE(CanUndo(doc));
}

}  // namespace
