// Inserting files through the edit dispatcher: documents of other formats with their paragraph
// formats (and, into an empty document, their page settings), plain text with its breaks,
// pictures detected by content and scaled to the page, and one undo step each.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Section.h"
#include "editing/FieldRegistry.h"
#include "document/StyleList.h"
#include "editing/EditingHost.h"
#include "editing/InsertFile.h"
#include "editing/Paste.h"
#include "editing/TextEditActions.h"
#include "files/DocOpening.h"
#include "files/InsertedFileReading.h"
#include "support/MessageScript.h"
#include "support/Fixtures.h"
#include "support/ScriptedEditingHost.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

class InsertFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterPasteActions();
    TLoadServices services;
    services.Ui = &Ui;
    Reader = std::make_unique<TLoadingFileReader>(services);
    RegisterInsertedFileReader(Reader.get());
  }
  void TearDown() override { RegisterInsertedFileReader(nullptr); }

  static void ExpectOneStep(TDoc& doc, const std::string& before) {
    const std::string after = SerializeModel(doc);
    EXPECT_EQ(UndoSteps(doc), 1);
    EXPECT_EQ(SerializeModel(doc), before) << FirstDifference(before, SerializeModel(doc));
    Redo(doc);
    EXPECT_EQ(SerializeModel(doc), after) << FirstDifference(after, SerializeModel(doc));
  }

  testsupport::TMessageScript Messages;
  testsupport::TempDir Folder;
  TSilentLoadUi Ui;
  std::unique_ptr<TLoadingFileReader> Reader;
};

TEST_F(InsertFileTest, ATwoParagraphDocumentKeepsBothAlignmentsAndGivesAnEmptyDocumentItsPageSize) {
  const auto file = Folder / "two.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\paperw9000\\paperh11000\\margl1000\\margr1000\\sectfullsaved "
                                    "\\pard\\qc Centred\\par\\pard\\qr Right\\par}");
  auto doc = MakeDoc({""});
  const std::string before = SerializeModel(*doc);
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  EXPECT_EQ(MainText(*doc), "Centred<2>\nRight<2>\n");
  EXPECT_EQ(doc->ParAt(0)->Format[psAlignment], 1);
  EXPECT_EQ(doc->ParAt(1)->Format[psAlignment], 2);
  EXPECT_EQ(doc->SectionAt(0)->Page.Width, 9000);
  EXPECT_EQ(doc->SectionAt(0)->Page.Height, 11000);
  EXPECT_EQ(doc->SectionAt(0)->Page.Left, 1000);
  ExpectOneStep(*doc, before);
}

// A document with a style this one lacks and a footnote: the style comes along (the paragraph
// names it here), the note's text goes into the footnote story linked to its reference, and one
// undo takes all of it back.
TEST_F(InsertFileTest, AStyleThisDocumentLacksAndTheFootnotesComeAlong) {
  const auto file = Folder / "noted.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s20\\qc\\b Fancy Title;}}"
                                    "\\pard\\s20\\qc\\b Title\\par"
                                    "\\pard\\plain body{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} Note text.}} end\\par}");
  auto doc = MakeDoc({"text"});
  ASSERT_LT(doc->Styles().IndexOfName("Fancy Title"), 0);
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.Clear();
  const std::string before = SerializeModel(*doc);
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  const int32_t fancy = doc->Styles().IndexOfName("Fancy Title");
  ASSERT_GE(fancy, 0);
  int32_t titlePar = -1;
  for (int32_t p = doc->StoryStart(stMain); p <= doc->StoryEnd(stMain); ++p)
    if (ParText(*doc, p).find("Title") != std::string::npos) titlePar = p;
  ASSERT_GE(titlePar, 0);
  EXPECT_EQ(doc->ParAt(titlePar)->Format[psStyle], fancy);
  ASSERT_EQ(doc->StoryCount(stFootnotes), 1);
  EXPECT_NE(ParText(*doc, doc->StoryStart(stFootnotes)).find("Note text."), std::string::npos);
  const TField* reference = nullptr;
  for (int32_t i = 0; i < doc->FieldCount(); ++i)
    if (doc->FieldAt(i)->Type == rtNoteRef) reference = doc->FieldAt(i);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(reference->NoteText, nullptr);
  EXPECT_EQ(reference->NoteText->Reference, reference);
  EXPECT_EQ(doc->StoryOfPar(reference->Start.Par), stMain);
  EXPECT_EQ(doc->StoryOfPar(reference->NoteText->Start.Par), stFootnotes);
  ExpectOneStep(*doc, before);
}

// A list of the source that this document does not know comes with its paragraphs (the source's
// last paragraph goes into the paragraph at the caret, which keeps its own format).
TEST_F(InsertFileTest, AListOfTheSourceIsRegisteredHere) {
  const auto file = Folder / "listed.rtf";
  testsupport::WriteFileBytes(
      file, "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
            "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid7}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
            "\\pard\\ls1\\fi-360\\li720 first item\\par\\pard\\ls1\\fi-360\\li720 second item\\par"
            "\\pard after\\par}");
  auto doc = MakeDoc({"text"});
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.Clear();
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  int32_t items = 0;
  int32_t list = 0;
  for (int32_t p = doc->StoryStart(stMain); p <= doc->StoryEnd(stMain); ++p) {
    if (ParText(*doc, p).find("item") == std::string::npos) continue;
    ++items;
    const int32_t handle = doc->ParAt(p)->Format[psList];
    EXPECT_NE(doc->ListOfHandle(static_cast<uint32_t>(handle)), nullptr) << p;
    if (list == 0) list = handle;
    EXPECT_EQ(handle, list) << "both items stay in one list";
  }
  EXPECT_EQ(items, 2);
}

TEST_F(InsertFileTest, IntoADocumentWithTextThePageSettingsStay) {
  const auto file = Folder / "two.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\paperw9000 \\pard\\qc Centred\\par}");
  auto doc = MakeDoc({"text"});
  const int32_t width = doc->SectionAt(0)->Page.Width;
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.Clear();
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  EXPECT_EQ(doc->SectionAt(0)->Page.Width, width);
  EXPECT_NE(MainText(*doc).find("Centred"), std::string::npos);
}

TEST_F(InsertFileTest, PlainTextKeepsItsTabsAndBreaks) {
  const auto file = Folder / "plain.txt";
  testsupport::WriteFileBytes(file, "one\ttwo\r\nthree\fpage\r\n");
  auto doc = MakeDoc({"start"});
  const std::string before = SerializeModel(*doc);
  doc->Edit.Caret = TDocPos{0, 5, 0, 0};
  doc->Edit.Selection.Clear();
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  const std::string text = MainText(*doc);
  EXPECT_NE(text.find("one<9>two"), std::string::npos) << text;
  EXPECT_NE(text.find("three<8>page"), std::string::npos) << text;
  ExpectOneStep(*doc, before);
}

TEST_F(InsertFileTest, AJpegPictureNamedPngIsInsertedAsJpegAndFitsThePage) {
  const auto file = Folder / "photo.png";
  testsupport::WriteFileBytes(file, testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / "photo.jpg"));
  auto doc = MakeDoc({""});
  const std::string before = SerializeModel(*doc);
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  ASSERT_EQ(doc->ObjectCount(), 1);
  const TDocObject& picture = *doc->ObjectAt(0);
  EXPECT_EQ(picture.Image->Kind, pkJpeg);
  EXPECT_EQ(picture.HScale, 100);  // small: not enlarged
  EXPECT_EQ(ParText(*doc, 0), "<10><2>");
  EXPECT_TRUE(Messages.Presenter.Shown.empty());
  // The picture stays registered for redo; the model without the object table comes back.
  const auto withoutObjects = [](const std::string& model) { return model.substr(0, model.rfind(';')); };
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(withoutObjects(SerializeModel(*doc)), withoutObjects(before));
  EXPECT_EQ(ParText(*doc, 0), "<2>");
  Redo(*doc);
  EXPECT_EQ(SerializeModel(*doc), after);
}

TEST_F(InsertFileTest, AFileThatCannotBeReadInsertsAndRecordsNothing) {
  auto doc = MakeDoc({"text"});
  EXPECT_FALSE(InsertFile(*doc, Folder / "missing.rtf", 7));
  EXPECT_FALSE(CanUndo(*doc));
}

TEST(FitPictureScale, PicturesShrinkToFitButNeverGrow) {
  EnsureServices();
  struct TCase {
    int32_t Width, Height, AreaWidth, AreaHeight, Scale;
  } cases[] = {
      {150000, 1500, 9000, 12960, 6},     // 10000 by 100 pixels on a 9000-twip page: by width
      {1500, 1500, 9000, 12960, 100},     // small: stays
      {9000, 25920, 9000, 12960, 50},     // by height
      {18001, 100, 9000, 12960, 50},      // rounded to nearest
  };
  TDoc doc(true);
  for (const TCase& c : cases) {
    TDocPicture picture(&doc);
    picture.Width = c.Width;
    picture.Height = c.Height;
    FitPictureScale(doc, picture, c.AreaWidth, c.AreaHeight);
    EXPECT_EQ(picture.HScale, c.Scale) << c.Width << "x" << c.Height;
    EXPECT_EQ(picture.VScale, c.Scale);
  }
}


// The text of a header or footer container of a section.
std::string ContainerText(TDoc& doc, const TField* container) {
  std::string text;
  if (!container) return text;
  const TDocRange range = GetFieldRange(doc, *container);
  for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) text += ParText(doc, p) + "\n";
  return text;
}

// A document of two sections: the first section comes as a section of its own with its page
// size and its header; the second's text joins the section at the insertion point.
TEST_F(InsertFileTest, SectionBreaksComeAsSectionsWithTheirHeaders) {
  const auto file = Folder / "sections.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\paperw12240\\paperh15840 "
                                    "\\sectd\\sbkpage\\pgwsxn9000\\pghsxn11000{\\header\\pard First header\\par}"
                                    "\\pard One\\sect"
                                    "\\sectd\\sbknone{\\header\\pard Second header\\par}\\pard Two\\par}");
  auto doc = MakeDoc({"start", "end"});
  doc->Edit.Caret = TDocPos{1, 0, 0, 0};
  doc->Edit.Selection.Clear();
  const std::string before = SerializeModel(*doc);
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  doc->UpdateSectionBounds();
  ASSERT_EQ(doc->SectionCount(), 2);
  EXPECT_EQ(MainText(*doc), "start<2>\nOne<3>\nTwo end<2>\n");
  const TSection* first = doc->SectionAt(0);
  EXPECT_EQ(first->LastPar, 1);
  EXPECT_EQ(first->Page.Width, 9000);
  EXPECT_EQ(ContainerText(*doc, first->HeaderFooter[hfOddHeader]), "First header<2>\n");
  EXPECT_EQ(doc->StoryOfPar(first->HeaderFooter[hfOddHeader]->Start.Par), stHeadersFooters);
  const TSection* second = doc->SectionAt(1);
  EXPECT_EQ(second->FirstPar, 2);
  EXPECT_NE(second->Page.Width, 9000) << "the section at the insertion point keeps its settings";
  EXPECT_EQ(second->HeaderFooter[hfOddHeader], nullptr) << "and its (absent) header";
  ExpectOneStep(*doc, before);
}

// Into an empty document: the source's last section's page size, headers and footers.
TEST_F(InsertFileTest, AnEmptyDocumentTakesTheSourcesHeadersAndFooters) {
  const auto file = Folder / "headed.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\paperw10000\\paperh14000\\ftnrestart\\sectfullsaved "
                                    "{\\stylesheet{\\*\\cs5\\additive\\super\\b footnote reference;}}"
                                    "{\\header\\pard Running head\\par}{\\footer\\pard Foot line\\par}"
                                    "\\pard Body\\par}");
  auto doc = MakeDoc({""});
  const std::string before = SerializeModel(*doc);
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  const TSection* section = doc->SectionAt(0);
  EXPECT_EQ(section->Page.Width, 10000);
  EXPECT_EQ(ContainerText(*doc, section->HeaderFooter[hfOddHeader]), "Running head<2>\n");
  EXPECT_EQ(ContainerText(*doc, section->HeaderFooter[hfOddFooter]), "Foot line<2>\n");
  EXPECT_EQ(section->Footnotes.Restart, 1) << "the source's note options";
  EXPECT_EQ(doc->NoteRefFormats[0][csBold], 1) << "the source's note marks";
  EXPECT_EQ(doc->NoteRefFormats[0][csVertPos], 1);
  ExpectOneStep(*doc, before);

  // Into a document with text the headers of the last section stay behind.
  auto full = MakeDoc({"text"});
  full->Edit.Caret = TDocPos{0, 4, 0, 0};
  full->Edit.Selection.Clear();
  ASSERT_TRUE(InsertFile(*full, file, 7));
  EXPECT_EQ(full->SectionAt(0)->HeaderFooter[hfOddHeader], nullptr);
  EXPECT_EQ(full->StoryCount(stHeadersFooters), 0);
}

// Rich text that does not say its section's setup is complete (a fragment, or another
// program's file) leaves an empty document its own page setup, headers and note options.
TEST_F(InsertFileTest, AnEmptyDocumentKeepsItsSectionsForAFragment) {
  const auto file = Folder / "fragment.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\paperw10000\\ftnrestart{\\header\\pard Head\\par}\\pard Body\\par}");
  auto doc = MakeDoc({""});
  const TPageParams page = doc->SectionAt(0)->Page;
  ASSERT_TRUE(InsertFile(*doc, file, 7));
  EXPECT_EQ(MainText(*doc), "Body<2>\n");
  EXPECT_EQ(doc->SectionAt(0)->Page.Width, page.Width);
  EXPECT_EQ(doc->SectionAt(0)->HeaderFooter[hfOddHeader], nullptr);
  EXPECT_EQ(doc->SectionAt(0)->Footnotes.Restart, 0);
}

// The document dispatcher's option keeps an empty document's own section settings.
TEST_F(InsertFileTest, AnEmptyDocumentKeepsItsSectionsWhenTheProgramSaysSo) {
  testsupport::TScriptedEditingHost host;
  host.TakesSourceSections = false;
  RegisterEditingHost(&host);
  const auto file = Folder / "wide.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\paperw10000\\ftnrestart\\sectfullsaved{\\header\\pard Head\\par}\\pard Body\\par}");
  auto doc = MakeDoc({""});
  const TPageParams page = doc->SectionAt(0)->Page;
  const bool inserted = InsertFile(*doc, file, 7);
  RegisterEditingHost(nullptr);
  ASSERT_TRUE(inserted);
  EXPECT_EQ(MainText(*doc), "Body<2>\n");
  EXPECT_EQ(doc->SectionAt(0)->Page.Width, page.Width);
  EXPECT_EQ(doc->SectionAt(0)->HeaderFooter[hfOddHeader], nullptr);
  EXPECT_EQ(doc->SectionAt(0)->Footnotes.Restart, 0);
}

}  // namespace
