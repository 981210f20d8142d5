// Save As eBook headless: the dates the dialog takes, the metadata kept per document (and the
// publisher and rights a new document takes from the last book), Cancel putting the settings
// back, the margins and font exceptions dialogs, the cover list, Preview without a reader and
// KindleGen started from an argument list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Options.h"
#include "document/Doc.h"
#include "editing/EditingTestSupport.h"
#include "shell/commands/SaveAsEbook.h"
#include "support/DocPropertiesSamples.h"
#include "support/ScriptedEbookDialogs.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace edittest;

namespace {

class SaveAsEbookTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    Saved = Options().LoadSave;
    SavedMeta = Options().EbookMeta;
    Options().EbookMeta.clear();
    Options().LoadSave.Ebook_LastSavedDoc.clear();
  }
  void TearDown() override {
    Options().LoadSave = Saved;
    Options().EbookMeta = SavedMeta;
  }
  std::unique_ptr<TDoc> Read(const std::string& name, const std::string& body = "\\pard Text.\\par") {
    const fs::path file = folder.Path() / name;
    testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + body + "}");
    return LoadRtf(file);
  }

  testsupport::TempDir folder;
  testsupport::TScriptedEbookDialogs dialogs;
  TLoadSaveOptions Saved;
  std::vector<TEbookMetaRecord> SavedMeta;
};

}  // namespace

TEST(SaveAsEbookFields, Dates) {
  const struct {
    const char* Date;
    bool Valid;
  } cases[] = {{"1995", true},        {"2002-05", true},     {"2012-07-31", true}, {"2012-7-31", false},
               {"2012-02-31", true},  {"0000", false},       {"10000", false},     {"2012-13", false},
               {"2012-00-10", false}, {"2012-01-32", false}, {"12-01-01", false},  {"2012/01/01", false},
               {"20a2", false},       {"9999-12-31", true}};
  for (const auto& c : cases) EXPECT_EQ(IsValidEbookDate(c.Date), c.Valid) << c.Date;
  for (const char* margin : {"0.5", "1,5", "0", " 2 "}) EXPECT_TRUE(IsValidEbookMargin(margin)) << margin;
  for (const char* margin : {"", "-1", "1.5cm", "abc", "1,5,5"}) EXPECT_FALSE(IsValidEbookMargin(margin)) << margin;
}

TEST(SaveAsEbookFields, MetadataRecordsKeepTheFieldsAndSkipWhatTheyDoNotKnow) {
  TEbookFields fields;
  fields[efTitle] = "Title \xC3\xA9";
  fields[efPublisher] = "Press";
  fields[efRights] = "All rights";
  fields[efDate] = "1995";
  const std::string record = EncodeEbookMetadata(fields);
  EXPECT_EQ(record.substr(0, 3), "TTL");
  EXPECT_EQ(record.substr(3, 4), std::string("\x0E\0\0\0", 4)) << "seven UTF-16 units";
  TEbookFields read;
  DecodeEbookMetadata("XYZ" + std::string("\x02\0\0\0ab", 6) + record, read, false);
  EXPECT_EQ(read, fields);
  TEbookFields some;
  DecodeEbookMetadata(record, some, true);
  EXPECT_EQ(some[efTitle], "");
  EXPECT_EQ(some[efPublisher], "Press");
  EXPECT_EQ(some[efRights], "All rights");
  // A length past the end stops the reading without harm.
  TEbookFields damaged;
  DecodeEbookMetadata("TTL\xFF\xFF\xFF\x7F", damaged, false);
  EXPECT_EQ(damaged[efTitle], "");
}

TEST_F(SaveAsEbookTest, TheSecondSaveShowsWhatWasTypedAndTheNextDocumentTakesPublisherAndRights) {
  auto first = Read("First.rtf");
  dialogs.Answer = folder.Path() / "First.epub";
  dialogs.Fill = [](TEbookForm& form) {
    form.Fields[efPublisher] = "Example Press";
    form.Fields[efRights] = "CC BY";
    form.Fields[efSubject] = "Reports";
  };
  ASSERT_TRUE(SaveDocAsEbookCmd(*first, dialogs));
  EXPECT_EQ(dialogs.Proposed.extension(), ".epub");
  EXPECT_TRUE(fs::exists(dialogs.Answer));
  EXPECT_EQ(dialogs.Seen[efTitle], "First") << "the file's name without folder and extension";
  EXPECT_EQ(dialogs.Seen[efDate].size(), 10u) << "today";
  dialogs.Fill = nullptr;
  ASSERT_TRUE(SaveDocAsEbookCmd(*first, dialogs));
  EXPECT_EQ(dialogs.Seen[efPublisher], "Example Press");
  EXPECT_EQ(dialogs.Seen[efSubject], "Reports");
  auto second = Read("Second.rtf");
  dialogs.Answer = folder.Path() / "Second.epub";
  ASSERT_TRUE(SaveDocAsEbookCmd(*second, dialogs));
  EXPECT_EQ(dialogs.Seen[efTitle], "Second");
  EXPECT_EQ(dialogs.Seen[efPublisher], "Example Press");
  EXPECT_EQ(dialogs.Seen[efRights], "CC BY");
  EXPECT_EQ(dialogs.Seen[efSubject], "") << "only publisher and rights come from the other book";
}

// A book's title, author, subject and description start from the document's information, in
// whatever script it is written.
TEST_F(SaveAsEbookTest, TheDocumentsInformationInAnyScriptFillsTheFields) {
  auto doc = Read("Doc.rtf");
  for (const testsupport::TPropertiesSample& sample : testsupport::ScriptPropertiesSamples()) {
    SCOPED_TRACE(sample.What);
    doc->Properties = sample.Properties;
    TEbookForm form(*doc, dialogs, folder.Path() / "Doc.epub");
    EXPECT_EQ(form.Fields[efTitle], WideToUtf8String(sample.Properties.Title));
    EXPECT_EQ(form.Fields[efAuthor], WideToUtf8String(sample.Properties.Author));
    EXPECT_EQ(form.Fields[efSubject], WideToUtf8String(sample.Properties.Subject));
    EXPECT_EQ(form.Fields[efDescription], WideToUtf8String(sample.Properties.Comments));
  }
}

TEST_F(SaveAsEbookTest, ValidationKeepsTheDialogOpen) {
  auto doc = Read("Doc.rtf");
  TEbookForm form(*doc, dialogs, folder.Path() / "Doc.epub");
  form.Fields[efTitle] = "";
  EXPECT_EQ(form.Validate(), efTitle);
  EXPECT_EQ(dialogs.Messages.back(), kEbookNoTitle);
  EXPECT_FALSE(form.Save());
  EXPECT_FALSE(fs::exists(folder.Path() / "Doc.epub"));
  form.Fields[efTitle] = "T";
  form.Fields[efDate] = "2012-7-31";
  EXPECT_EQ(form.Validate(), efDate);
  EXPECT_EQ(dialogs.Messages.back(), kEbookBadDate);
  form.Fields[efDate] = "2012-02-31";
  EXPECT_EQ(form.Validate(), -1);
  EXPECT_TRUE(form.Save());
  EXPECT_TRUE(fs::exists(folder.Path() / "Doc.epub"));
}

TEST_F(SaveAsEbookTest, CancelPutsTheSettingsBackAndWritesNothing) {
  auto doc = Read("Doc.rtf");
  Options().LoadSave.EbookSaveMarg = false;
  Options().LoadSave.EbookFntSave = 1;
  Options().LoadSave.EbookNoteContNum = true;
  dialogs.Answer = folder.Path() / "Doc.epub";
  dialogs.SaveInForm = false;
  dialogs.Fill = [](TEbookForm& form) {
    form.SetSaveMargins(true);
    form.SetupMargins();
    form.SetFontSave(2);
    EXPECT_TRUE(form.ShowsEmbedExceptions());
    form.EditExceptions();
    form.SetNoteContNum(false);
    EXPECT_EQ(Options().LoadSave.EbookMargL, "1.5") << "taken at once, with \".\"";
    EXPECT_EQ(Options().LoadSave.EbookFntEmbedEx, "Arial");
  };
  EXPECT_FALSE(SaveDocAsEbookCmd(*doc, dialogs));
  EXPECT_FALSE(fs::exists(dialogs.Answer));
  EXPECT_FALSE(Options().LoadSave.EbookSaveMarg);
  EXPECT_EQ(Options().LoadSave.EbookMargL, Saved.EbookMargL);
  EXPECT_EQ(Options().LoadSave.EbookFntSave, 1);
  EXPECT_EQ(Options().LoadSave.EbookFntEmbedEx, Saved.EbookFntEmbedEx);
  EXPECT_TRUE(Options().LoadSave.EbookNoteContNum);
  EXPECT_TRUE(Options().EbookMeta.empty());
  // Cancel of the save dialog: no form at all.
  dialogs.Answer.clear();
  dialogs.Shown = 0;
  EXPECT_FALSE(SaveDocAsEbookCmd(*doc, dialogs));
  EXPECT_EQ(dialogs.Shown, 0);
}

TEST_F(SaveAsEbookTest, MarginsRefuseTheFirstBadNumberInOrder) {
  TLoadSaveOptions options;
  TEbookPgMargForm form(options);
  EXPECT_EQ(form.Margins[0], "0.5");
  form.Margins = {"1", "x", "-2", "3"};
  EXPECT_EQ(form.Accept(dialogs), 1);
  EXPECT_EQ(dialogs.Messages.back(), kEbookBadNumber);
  EXPECT_EQ(options.EbookMargL, "0.5") << "nothing stored";
  form.Margins = {"1", "2,25", "3", "4"};
  form.Unit = 4;
  EXPECT_EQ(form.Accept(dialogs), -1);
  EXPECT_EQ(options.EbookMargT, "1");
  EXPECT_EQ(options.EbookMargL, "2.25");
  EXPECT_EQ(options.EbookMargUnit, 4);
  // The exceptions: stored names the system lacks are kept and listed, sorted.
  options.EbookFntEmbedEx = "Zapf||Arial";
  TEbookEmbedForm embed(options, {"Times New Roman", "Arial"});
  EXPECT_EQ(embed.Names, (std::vector<std::string>{"Arial", "Times New Roman", "Zapf"}));
  EXPECT_EQ(embed.Checked, (std::vector<bool>{true, false, true}));
  embed.Checked = {false, true, true};
  embed.Accept();
  EXPECT_EQ(options.EbookFntEmbedEx, "Times New Roman||Zapf");
}

TEST_F(SaveAsEbookTest, PreviewWithoutAReaderSaysSoAndKindleGenGetsAnArgumentList) {
  auto doc = Read("Doc.rtf");
  TEbookForm form(*doc, dialogs, folder.Path() / "Doc \"quoted\".epub");
  EXPECT_TRUE(form.Preview());
  EXPECT_EQ(dialogs.Messages.back(), kEbookNoReader);
  EXPECT_TRUE(dialogs.Opened.empty());
  dialogs.Reader = "reader.desktop";
  EXPECT_TRUE(form.Preview());
  ASSERT_EQ(dialogs.Opened.size(), 1u);
  EXPECT_TRUE(fs::exists(dialogs.Opened.front()));
  EXPECT_NE(dialogs.Opened.front().parent_path(), folder.Path());
  // KindleGen beside the program: started with the book as its one argument.
  dialogs.Program = folder.Path();
  EXPECT_TRUE(form.Save());
  EXPECT_TRUE(dialogs.Started.empty()) << "no KindleGen there";
  testsupport::WriteFileBytes(folder.Path() / "kindlegen", "#!/bin/sh\n");
  EXPECT_TRUE(form.Save());
  ASSERT_EQ(dialogs.Started.size(), 1u);
  EXPECT_EQ(dialogs.Started.front().first, folder.Path() / "kindlegen");
  EXPECT_EQ(dialogs.Started.front().second, (std::vector<std::string>{(folder.Path() / "Doc \"quoted\".epub").string()}));
}

TEST_F(SaveAsEbookTest, TheCoverListOffersLargePicturesOnly) {
  auto doc = Read("Doc.rtf");
  TEbookForm form(*doc, dialogs, folder.Path() / "Doc.epub");
  ASSERT_EQ(form.Covers.size(), 2u) << "(None) and Load from file";
  EXPECT_EQ(form.Covers.front().Caption, "(None)");
  EXPECT_EQ(form.Covers.back().Caption, "Load\r\nfrom\r\nfile...");
  EXPECT_EQ(form.CoverIndex, 0u);
  EXPECT_EQ(form.Settings().Cover, ecNone);
}
