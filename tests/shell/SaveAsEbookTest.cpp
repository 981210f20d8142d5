// Save As eBook headless: the dates the dialog takes, the metadata kept per document (and the
// publisher and rights a new document takes from the last book), Cancel putting the settings
// back, the margins and font exceptions dialogs, the cover list, Preview without a reader and
// KindleGen started from an argument list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/EditingTestSupport.h"
#include "editing/InsertFile.h"
#include "files/InsertedFileReading.h"
#include "shell/commands/SaveAsEbook.h"
#include "support/DocPropertiesSamples.h"
#include "support/ScriptedEbookDialogs.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace edittest;

namespace {

// The settings and the metadata store are shared by the whole process, so each test starts with no
// metadata records and no last saved book, and what was there is put back at the end. Without
// that, a publisher typed in one test would turn up in the next.
class SaveAsEbookTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    Saved = Options().LoadSave;
    SavedMeta = Options().EbookMeta;
    Options().EbookMeta.clear();
    Options().LoadSave.Ebook_LastSavedDoc.clear();
    // A cover from a file goes in as an inserted picture file.
    TLoadServices services;
    // The services hold just the address of LoadUi. It is declared before FileReader, so it is
    // destroyed after the reader that was made with it.
    services.Ui = &LoadUi;
    FileReader = std::make_unique<TLoadingFileReader>(services);
    RegisterInsertedFileReader(FileReader.get());
  }
  void TearDown() override {
    // Runs while FileReader still exists. Left registered, the pointer would outlive the reader,
    // which is destroyed with the fixture.
    RegisterInsertedFileReader(nullptr);
    Options().LoadSave = Saved;
    Options().EbookMeta = SavedMeta;
  }
  // Wraps the body in a minimal RTF frame with one font and loads it from a real file. The name
  // matters: a book without other metadata takes its title from it.
  std::unique_ptr<TDoc> Read(const std::string& name, const std::string& body = "\\pard Text.\\par") {
    const fs::path file = folder.Path() / name;
    testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + body + "}");
    return LoadRtf(file);
  }

  testsupport::TempDir folder;
  testsupport::TScriptedEbookDialogs dialogs;
  TLoadSaveOptions Saved;
  std::vector<TEbookMetaRecord> SavedMeta;
  TSilentLoadUi LoadUi;
  std::unique_ptr<TLoadingFileReader> FileReader;
};

}  // namespace

TEST(SaveAsEbookFields, Dates) {
  // Accepted are a year, a year and month, or a full date, with four, two and two digits. Month
  // and day are checked by range alone: "2012-02-31" passes because 31 is a possible day, while
  // "2012-01-32" does not. The year 0000 is refused.
  const struct {
    const char* Date;
    bool Valid;
  } cases[] = {{"1995", true},        {"2002-05", true},     {"2012-07-31", true}, {"2012-7-31", false},
               {"2012-02-31", true},  {"0000", false},       {"10000", false},     {"2012-13", false},
               {"2012-00-10", false}, {"2012-01-32", false}, {"12-01-01", false},  {"2012/01/01", false},
               {"20a2", false},       {"9999-12-31", true}};
  for (const auto& c : cases) EXPECT_EQ(IsValidEbookDate(c.Date), c.Valid) << c.Date;
  // Point and comma both serve as the decimal sign, and spaces around the number do no harm. A
  // sign, a unit or a second comma makes the text invalid.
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
  // The field with the unknown tag says it is 2 bytes long, so the decoder has to step over "ab"
  // to land on the real record. The explicit count of 6 keeps the zero bytes, at which a plain
  // literal would end.
  DecodeEbookMetadata("XYZ" + std::string("\x02\0\0\0ab", 6) + record, read, false);
  EXPECT_EQ(read, fields);
  TEbookFields some;
  // With true as the last argument the decoder takes over the publisher and rights but leaves the
  // title empty. This is how a new document inherits from another book.
  DecodeEbookMetadata(record, some, true);
  EXPECT_EQ(some[efTitle], "");
  EXPECT_EQ(some[efPublisher], "Press");
  EXPECT_EQ(some[efRights], "All rights");
  // A length past the end stops the reading without harm.
  TEbookFields damaged;
  // These four bytes give a length of 0x7FFFFFFF with no data behind it, so the length must be
  // compared with what is left before anything is read.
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
  // Without a Fill nothing is typed, so Seen shows what the form found for itself: the record kept
  // at the first save.
  dialogs.Fill = nullptr;
  ASSERT_TRUE(SaveDocAsEbookCmd(*first, dialogs));
  EXPECT_EQ(dialogs.Seen[efPublisher], "Example Press");
  EXPECT_EQ(dialogs.Seen[efSubject], "Reports");
  // This document has no record of its own. Publisher and rights come from the book saved last,
  // the title comes from its own file name, and the subject stays empty.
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
    // The form takes its fields from the document when it is built, so each sample needs a new
    // one. None of them is saved, so no kept record can stand in for the document's information.
    TEbookForm form(*doc, dialogs, folder.Path() / "Doc.epub");
    EXPECT_EQ(form.Fields[efTitle], WideToUtf8String(sample.Properties.Title));
    EXPECT_EQ(form.Fields[efAuthor], WideToUtf8String(sample.Properties.Author));
    EXPECT_EQ(form.Fields[efSubject], WideToUtf8String(sample.Properties.Subject));
    EXPECT_EQ(form.Fields[efDescription], WideToUtf8String(sample.Properties.Comments));
  }
}

// Validate returns the index of the field at fault, or -1 when there is none, and shows the
// message itself. Save refuses under the same conditions and then writes no file.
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
  // 31 February passes the range check, so this date is good enough to save with.
  form.Fields[efDate] = "2012-02-31";
  EXPECT_EQ(form.Validate(), -1);
  EXPECT_TRUE(form.Save());
  EXPECT_TRUE(fs::exists(folder.Path() / "Doc.epub"));
}

TEST_F(SaveAsEbookTest, CancelPutsTheSettingsBackAndWritesNothing) {
  auto doc = Read("Doc.rtf");
  // Each of these starts at a value other than the one Fill sets below (false against true, 1
  // against 2, true against false), so a setting that is not put back shows up.
  Options().LoadSave.EbookSaveMarg = false;
  Options().LoadSave.EbookFntSave = 1;
  Options().LoadSave.EbookNoteContNum = true;
  dialogs.Answer = folder.Path() / "Doc.epub";
  dialogs.SaveInForm = false;
  // The margins and exceptions dialogs write to the options while the form is still open. Cancel
  // therefore has to restore a copy taken earlier; just dropping the form would not be enough.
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
  // This test sets neither the margin nor the exceptions before the command, so the fixture's copy
  // holds the values that must return.
  EXPECT_EQ(Options().LoadSave.EbookMargL, Saved.EbookMargL);
  EXPECT_EQ(Options().LoadSave.EbookFntSave, 1);
  EXPECT_EQ(Options().LoadSave.EbookFntEmbedEx, Saved.EbookFntEmbedEx);
  EXPECT_TRUE(Options().LoadSave.EbookNoteContNum);
  EXPECT_TRUE(Options().EbookMeta.empty());
  // Cancel of the save dialog: no form at all.
  dialogs.Answer.clear();
  // Shown counts up across calls, so it is reset here to tell whether the second call opens a
  // form.
  dialogs.Shown = 0;
  EXPECT_FALSE(SaveDocAsEbookCmd(*doc, dialogs));
  EXPECT_EQ(dialogs.Shown, 0);
}

TEST_F(SaveAsEbookTest, MarginsRefuseTheFirstBadNumberInOrder) {
  TLoadSaveOptions options;
  TEbookPgMargForm form(options);
  EXPECT_EQ(form.Margins[0], "0.5");
  // The order is top, left and then the rest, so index 1 is the left margin. Both "x" and "-2" are
  // bad, and Accept returns 1 for the first of them. The numbers are checked before any is stored,
  // which is why the left margin stays "0.5".
  form.Margins = {"1", "x", "-2", "3"};
  EXPECT_EQ(form.Accept(dialogs), 1);
  EXPECT_EQ(dialogs.Messages.back(), kEbookBadNumber);
  EXPECT_EQ(options.EbookMargL, "0.5") << "nothing stored";
  // The comma of "2,25" is stored as a point, so the options keep one form whatever was typed.
  form.Margins = {"1", "2,25", "3", "4"};
  form.Unit = 4;
  EXPECT_EQ(form.Accept(dialogs), -1);
  EXPECT_EQ(options.EbookMargT, "1");
  EXPECT_EQ(options.EbookMargL, "2.25");
  EXPECT_EQ(options.EbookMargUnit, 4);
  // The exceptions: stored names the system lacks are kept and listed, sorted.
  options.EbookFntEmbedEx = "Zapf||Arial";
  // Names joins the system's fonts with the stored ones, which "||" separates, and Checked runs
  // parallel to it. Arial and Zapf were stored and are ticked; Times New Roman is not.
  TEbookEmbedForm embed(options, {"Times New Roman", "Arial"});
  EXPECT_EQ(embed.Names, (std::vector<std::string>{"Arial", "Times New Roman", "Zapf"}));
  EXPECT_EQ(embed.Checked, (std::vector<bool>{true, false, true}));
  // Accept writes back just the ticked names, in list order. Zapf survives although the system
  // lacks it.
  embed.Checked = {false, true, true};
  embed.Accept();
  EXPECT_EQ(options.EbookFntEmbedEx, "Times New Roman||Zapf");
}

TEST_F(SaveAsEbookTest, PreviewWithoutAReaderSaysSoAndKindleGenGetsAnArgumentList) {
  auto doc = Read("Doc.rtf");
  // The quotes in the name would break a command line put together as text, so they show whether
  // the path reaches KindleGen whole.
  TEbookForm form(*doc, dialogs, folder.Path() / "Doc \"quoted\".epub");
  // A missing reader is no failure: Preview still returns true, shows its message and opens
  // nothing.
  EXPECT_TRUE(form.Preview());
  EXPECT_EQ(dialogs.Messages.back(), kEbookNoReader);
  EXPECT_TRUE(dialogs.Opened.empty());
  dialogs.Reader = "reader.desktop";
  EXPECT_TRUE(form.Preview());
  ASSERT_EQ(dialogs.Opened.size(), 1u);
  EXPECT_TRUE(fs::exists(dialogs.Opened.front()));
  // The preview book goes to another folder, so looking at it cannot overwrite a book at the
  // chosen place.
  EXPECT_NE(dialogs.Opened.front().parent_path(), folder.Path());
  // KindleGen beside the program: started with the book as its one argument.
  dialogs.Program = folder.Path();
  EXPECT_TRUE(form.Save());
  EXPECT_TRUE(dialogs.Started.empty()) << "no KindleGen there";
  // A file of this name in the program's folder is what makes Save start KindleGen. The scripted
  // dialogs record the program and its arguments in Started.
  testsupport::WriteFileBytes(folder.Path() / "kindlegen", "#!/bin/sh\n");
  EXPECT_TRUE(form.Save());
  ASSERT_EQ(dialogs.Started.size(), 1u);
  EXPECT_EQ(dialogs.Started.front().first, folder.Path() / "kindlegen");
  EXPECT_EQ(dialogs.Started.front().second, (std::vector<std::string>{(folder.Path() / "Doc \"quoted\".epub").string()}));
}

TEST_F(SaveAsEbookTest, TheCoverListOffersLargePicturesOnly) {
  auto doc = Read("Doc.rtf");
  TEbookForm form(*doc, dialogs, folder.Path() / "Doc.epub");
  // The two fixed entries frame the list: (None) is at index 0 and Load from file comes last.
  // Candidates go between them, so the index of the last entry moves with their number.
  ASSERT_EQ(form.Covers.size(), 2u) << "(None) and Load from file";
  EXPECT_EQ(form.Covers.front().Caption, "(None)");
  EXPECT_EQ(form.Covers.back().Caption, "Load\r\nfrom\r\nfile...");
  EXPECT_EQ(form.CoverIndex, 0u);
  EXPECT_EQ(form.Settings().Cover, ecNone);
}

namespace {

// RTF carries picture data as hex digits, two to a byte.
std::string Hex(const std::string& bytes) {
  std::string hex;
  for (const char c : bytes) {
    char two[3];
    // The cast matters where char is signed: the byte 0x89 that opens a PNG would otherwise print
    // as "ffffff89" and be cut to "ff". The buffer holds two digits and the closing zero.
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
    hex += two;
  }
  return hex;
}

std::string RedPng() { return testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "html" / "red.png"); }

// A picture of red.png shown at the size in twips (3000 twips are 200 pixels).
std::string Picture(int twips) {
  // At 15 twips to a pixel, 4500 twips are 300 pixels and 2250 are 150. The space after the last
  // number ends the control word; without it the first hex digits would be read as part of the
  // height.
  return "{\\pict\\pngblip\\picw8\\pich6\\picwgoal" + std::to_string(twips) + "\\pichgoal" + std::to_string(twips) + " " +
         Hex(RedPng()) + "}";
}

// A bookmark that starts and ends at the same place encloses nothing. This is how the document
// records that it wants no cover.
bool EmptyRange(const TField& field) { return field.Start.Par == field.End.Par && field.Start.Char == field.End.Char; }

}  // namespace

TEST_F(SaveAsEbookTest, ChoosingNoCoverIsKeptInTheDocumentAndShownNextTime) {
  auto doc = Read("Cover.rtf", "\\pard " + Picture(4500) + "\\par\\pard Story.\\par");
  {
    // The block ends this form before the next one is built, so the later form has to find the
    // choice in the document.
    TEbookForm form(*doc, dialogs, folder.Path() / "Cover.epub");
    ASSERT_EQ(form.Covers.size(), 3u) << "(None), the large picture and Load from file";
    EXPECT_EQ(form.CoverIndex, 1u) << "without a choice the first candidate is the cover";
    form.SelectCover(0);
    ASSERT_TRUE(form.Save());
  }
  const TField* bookmark = doc->FindBookmark(kEbookCoverBookmark);
  ASSERT_NE(bookmark, nullptr);
  EXPECT_TRUE(EmptyRange(*bookmark));
  EXPECT_EQ(bookmark->Start.Par, 0);
  EXPECT_EQ(bookmark->Start.Char, 0);
  TEbookForm next(*doc, dialogs, folder.Path() / "Cover.epub");
  EXPECT_EQ(next.CoverIndex, 0u) << "(None) stays the choice";
  EXPECT_EQ(next.Settings().Cover, ecNone);
  // Saving again with the same choice changes nothing.
  EXPECT_FALSE(next.ApplyCoverChoice());
}

TEST_F(SaveAsEbookTest, ChoosingTheSecondPictureMarksItWithTheBookmark) {
  auto doc = Read("Two.rtf", "\\pard " + Picture(4500) + "\\par\\pard Text " + Picture(3000) + " more.\\par");
  TEbookForm form(*doc, dialogs, folder.Path() / "Two.epub");
  ASSERT_EQ(form.Covers.size(), 4u);
  // Index 2 is the second picture, after (None) and the first one.
  form.SelectCover(2);
  ASSERT_TRUE(form.Save());
  const TField* bookmark = doc->FindBookmark(kEbookCoverBookmark);
  ASSERT_NE(bookmark, nullptr);
  EXPECT_EQ(bookmark->Start.Par, 1);
  // "Text " takes characters 0 to 4, so the picture is character 5, and the bookmark runs from 5
  // to 6 because a picture counts as one character.
  EXPECT_EQ(bookmark->Start.Char, 5);
  EXPECT_EQ(bookmark->End.Char, 6);
  TEbookForm next(*doc, dialogs, folder.Path() / "Two.epub");
  EXPECT_EQ(next.CoverIndex, 2u);
  // Choosing the first one instead moves the bookmark: one bookmark of that name remains.
  next.SelectCover(1);
  ASSERT_TRUE(next.ApplyCoverChoice());
  bookmark = doc->FindBookmark(kEbookCoverBookmark);
  ASSERT_NE(bookmark, nullptr);
  EXPECT_EQ(bookmark->Start.Par, 0);
  EXPECT_EQ(bookmark->Start.Char, 0);
  // FindBookmark returns a single field and would not reveal a leftover, so the fields are counted
  // one by one.
  int32_t marks = 0;
  for (int32_t i = 0; i < doc->FieldCount(); ++i)
    if (const TField* field = doc->FieldAt(i); field != nullptr && field->Type == rtBookmark && field->Text == kEbookCoverBookmark)
      ++marks;
  EXPECT_EQ(marks, 1);
}

TEST_F(SaveAsEbookTest, ACoverFromAFileBecomesTheCentredFirstParagraphAndTheNextChoice) {
  auto doc = Read("Plain.rtf", "\\pard Story.\\par");
  const fs::path file = folder.Path() / "cover.png";
  testsupport::WriteFileBytes(file, RedPng());
  dialogs.CoverFile = file;
  // Taken before the save, which adds a paragraph to the document itself.
  const int32_t pars = doc->ParCount();
  {
    TEbookForm form(*doc, dialogs, folder.Path() / "Plain.epub");
    ASSERT_EQ(form.Covers.size(), 2u);
    // With two entries, index 1 is still Load from file. Selecting it asks for a file and puts the
    // new entry in its place; Load from file moves on to 2, and the choice stays at 1.
    form.SelectCover(1);  // Load from file
    ASSERT_EQ(form.Covers.size(), 3u) << "a file entry before Load from file";
    EXPECT_EQ(form.CoverIndex, 1u);
    EXPECT_EQ(form.Covers[1].FileName, file);
    ASSERT_TRUE(form.Save());
  }
  ASSERT_EQ(doc->ParCount(), pars + 1);
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], 1);
  EXPECT_EQ(doc->ParAt(0)->CharCount(), 2) << "the picture and the paragraph mark";
  ASSERT_GE(doc->ObjectCount(), 1);
  EXPECT_EQ(doc->ObjectAt(0)->FitToPage, 1);
  EXPECT_EQ(doc->ParAt(1)->Format[psAlignment], 0) << "the text keeps its own paragraph";
  // The book was written with it as its cover, once: no cover page of the file besides.
  const std::string book = testsupport::ReadFileBytes(folder.Path() / "Plain.epub");
  // A zip archive stores the names of its entries uncompressed, so a plain search through the
  // book's bytes finds them.
  EXPECT_NE(book.find("Ops/images/cover.jpg"), std::string::npos);
  TEbookForm next(*doc, dialogs, folder.Path() / "Plain.epub");
  ASSERT_EQ(next.Covers.size(), 3u);
  EXPECT_EQ(next.CoverIndex, 1u) << "the inserted picture is the first candidate and the choice";
  // The cover is now a picture in the document, so its entry no longer names a file.
  EXPECT_TRUE(next.Covers[1].FileName.empty());
}

TEST_F(SaveAsEbookTest, CoverListCases) {
  // A bookmark over a picture that has shrunk below the size of a cover: listed, not chosen.
  auto doc = Read("Shrunk.rtf", "\\pard {\\*\\bkmkstart _ebook_cover}" + Picture(2250) + "{\\*\\bkmkend _ebook_cover}\\par");
  {
    TEbookForm form(*doc, dialogs, folder.Path() / "Shrunk.epub");
    // The picture is 150 pixels wide, less than the 200 that were enough above. The bookmark over
    // it still brings it into the list, but the choice falls back to (None).
    ASSERT_EQ(form.Covers.size(), 3u);
    EXPECT_NE(form.Covers[1].Picture, nullptr);
    EXPECT_FALSE(form.Covers[1].Chosen);
    EXPECT_EQ(form.CoverIndex, 0u);
  }
  // A file the picture decoders do not take leaves the list as it was.
  const fs::path text = folder.Path() / "notes.png";
  // The name ends in ".png" but the content is text, so the refusal has to come from reading the
  // data.
  testsupport::WriteFileBytes(text, "not a picture");
  dialogs.CoverFile = text;
  TEbookForm form(*doc, dialogs, folder.Path() / "Shrunk.epub");
  form.SelectCover(form.Covers.size() - 1);
  EXPECT_EQ(form.Covers.size(), 3u);
  EXPECT_EQ(form.CoverIndex, 0u);
  ASSERT_FALSE(dialogs.Messages.empty());
  EXPECT_NE(dialogs.Messages.back().find("Error opening picture"), std::string::npos);
}

// The record for this document goes under a fixed key in place of its file name, and the last
// saved book is noted under the same key.
TEST_F(SaveAsEbookTest, TheVavuroRuzesMetadataIsKeptUnderItsOwnKey) {
  auto doc = Read("Clips.rtf");
  dialogs.VavuroRuze = doc.get();
  dialogs.Answer = folder.Path() / "Clips.epub";
  dialogs.Fill = [](TEbookForm& form) { form.Fields[efPublisher] = "Clip Press"; };
  ASSERT_TRUE(SaveDocAsEbookCmd(*doc, dialogs));
  EXPECT_EQ(Options().LoadSave.Ebook_LastSavedDoc, kEbookVavuroRuzeKey);
  ASSERT_EQ(Options().EbookMeta.size(), 1u);
  EXPECT_EQ(Options().EbookMeta.front().FileName, kEbookVavuroRuzeKey);
  // Saved under another name, it is still the same record.
  doc->FileName = folder.Path() / "Elsewhere.rtf";
  dialogs.Fill = nullptr;
  ASSERT_TRUE(SaveDocAsEbookCmd(*doc, dialogs));
  EXPECT_EQ(dialogs.Seen[efPublisher], "Clip Press");
  // A second record would mean that the new file name had been used as the key.
  EXPECT_EQ(Options().EbookMeta.size(), 1u);
}
