// Save As Web Page headless: picture names and folders, a second export beside the first,
// Cancel keeping the options, clipboard copies, and note numbers made continuous for the page
// while the sections keep their own rules, whether the export works or fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "editing/EditingTestSupport.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "shell/commands/SaveAsWebPage.h"
#include "support/ScriptedWebPageDialogs.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace edittest;

namespace {

// Turns the bytes into the hex digits that RTF expects after a picture's control words, two for
// each byte.
std::string PictureHex(const std::string& bytes) {
  std::string hex;
  for (const char c : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
    hex += two;
  }
  return hex;
}

// The tests share the process-wide web page options, so each starts from fresh ones and the
// earlier ones return afterwards. The scripted dialogs answer in the user's place, and pages and
// pictures go into a temporary folder.
class SaveAsWebPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    SavedOptions = Options().SaveAsWeb;
    Options().SaveAsWeb = TSaveAsWebOptions{};
    // Set after the reset, so the tests that expect a separate picture folder do not depend on the
    // default.
    Options().SaveAsWeb.SepFldr = true;
  }
  void TearDown() override { Options().SaveAsWeb = SavedOptions; }

  // The file is Report.rtf whatever the body, so a second call in the same test would overwrite
  // the first document's file.
  std::unique_ptr<TDoc> Read(const std::string& body) {
    const fs::path file = folder.Path() / "Report.rtf";
    testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + body + "}");
    return LoadRtf(file);
  }
  // Gives a heading and then a PNG and a JPEG in one paragraph, each 120 by 90 twips, which is 8
  // by 6 pixels. The JPEG's bytes are kept in Jpeg so that a test can compare the exported file
  // with them.
  std::unique_ptr<TDoc> ReadReport() {
    Jpeg = testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "html" / "blue.jpg");
    const std::string png = testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "html" / "red.png");
    return Read("\\pard Report\\par\\pard {\\pict\\pngblip\\picw8\\pich6\\picwgoal120\\pichgoal90 " + PictureHex(png) +
                "}{\\pict\\jpegblip\\picw8\\pich6\\picwgoal120\\pichgoal90 " + PictureHex(Jpeg) + "}\\par");
  }

  testsupport::TempDir folder;
  testsupport::TScriptedWebPageDialogs dialogs;
  TSaveAsWebOptions SavedOptions;
  std::string Jpeg;
};

// One counter runs through the pictures whatever their type: the PNG comes first in the text and
// gets 1, the JPEG gets 2. The folder takes its name from the page, Report.htm giving
// Report_files, and the JPEG arrives byte for byte.
TEST_F(SaveAsWebPageTest, PicturesGoIntoTheSeparateFolderInTextOrder) {
  auto doc = ReadReport();
  ASSERT_TRUE(doc);
  dialogs.Answer = folder.Path() / "Report.htm";
  ASSERT_TRUE(SaveDocAsWebPage(*doc, dialogs));
  EXPECT_EQ(dialogs.Proposed.extension(), ".htm");
  const std::string page = testsupport::ReadFileBytes(folder.Path() / "Report.htm");
  EXPECT_NE(page.find("src=\"Report_files/Img000001.png\" width=\"8\" height=\"6\""), std::string::npos) << page;
  EXPECT_NE(page.find("src=\"Report_files/Img000002.jpg\""), std::string::npos) << page;
  EXPECT_TRUE(fs::exists(folder.Path() / "Report_files" / "Img000001.png"));
  EXPECT_EQ(testsupport::ReadFileBytes(folder.Path() / "Report_files" / "Img000002.jpg"), Jpeg);
}

TEST_F(SaveAsWebPageTest, WithoutASeparateFolderPicturesLieBesideThePageAndASecondExportTakesFreeNumbers) {
  auto doc = ReadReport();
  ASSERT_TRUE(doc);
  Options().SaveAsWeb.SepFldr = false;
  dialogs.Answer = folder.Path() / "Report.htm";
  ASSERT_TRUE(SaveDocAsWebPage(*doc, dialogs));
  ASSERT_TRUE(fs::exists(folder.Path() / "Img000001.png"));
  ASSERT_TRUE(fs::exists(folder.Path() / "Img000002.jpg"));
  // The same picture written again would have the same bytes, so the time of writing is what
  // reveals an overwritten PNG.
  const auto firstTime = fs::last_write_time(folder.Path() / "Img000001.png");
  dialogs.Answer = folder.Path() / "Second.htm";
  ASSERT_TRUE(SaveDocAsWebPage(*doc, dialogs));
  const std::string second = testsupport::ReadFileBytes(folder.Path() / "Second.htm");
  // A number is taken when no file of that name and extension is there: Img000002.jpg is, so the
  // PNG takes 2 and the JPEG 3.
  EXPECT_NE(second.find("src=\"Img000002.png\""), std::string::npos) << second;
  EXPECT_NE(second.find("src=\"Img000003.jpg\""), std::string::npos) << second;
  EXPECT_EQ(testsupport::ReadFileBytes(folder.Path() / "Img000002.jpg"), Jpeg) << "the first export's JPEG stays";
  EXPECT_EQ(fs::last_write_time(folder.Path() / "Img000001.png"), firstTime) << "the first export's files are kept";
}

TEST_F(SaveAsWebPageTest, CancelKeepsTheStoredOptions) {
  auto doc = ReadReport();
  ASSERT_TRUE(doc);
  Options().SaveAsWeb.Author = "Before";
  const TSaveAsWebOptions before = Options().SaveAsWeb;
  dialogs.Answer = folder.Path() / "Report.htm";
  // Makes the form end without saving, after Fill has already made its changes.
  dialogs.SaveInForm = false;
  // The changes go in through a plain field, two setters and the storing of the page fields, so
  // the comparison afterwards covers each of these ways.
  dialogs.Fill = [&](TSaveAsWebForm& form) {
    form.Author = "Changed";
    form.SetBackgroundColor(0x00FF00);
    form.SetSeparateFolder(false);
    form.StoreWebPageFields();
  };
  EXPECT_FALSE(SaveDocAsWebPage(*doc, dialogs));
  EXPECT_EQ(dialogs.Shown, 1);
  EXPECT_EQ(Options().SaveAsWeb.Author, before.Author);
  EXPECT_EQ(Options().SaveAsWeb.BkClr, before.BkClr);
  EXPECT_EQ(Options().SaveAsWeb.SepFldr, before.SepFldr);
  EXPECT_FALSE(fs::exists(folder.Path() / "Report.htm"));
  // Cancel in the file dialog ends the command before the form.
  dialogs.Answer.clear();
  EXPECT_FALSE(SaveDocAsWebPage(*doc, dialogs));
  // Still 1 from the first call, so the second one ended without showing the form.
  EXPECT_EQ(dialogs.Shown, 1);
}

TEST_F(SaveAsWebPageTest, AMissingBackgroundPictureStopsSaveWithAWarning) {
  auto doc = ReadReport();
  ASSERT_TRUE(doc);
  TSaveAsWebForm form(*doc, Options().SaveAsWeb, dialogs, folder.Path() / "Report.htm");
  dialogs.Picture = folder.Path() / "gone.png";
  // Browsing takes the name without looking for the file. The check comes with Save and with the
  // preview, and both refuse until the picture is cleared.
  form.BrowsePicture();
  EXPECT_EQ(form.PictureText(), (folder.Path() / "gone.png").string());
  EXPECT_TRUE(form.CanClearPicture());
  EXPECT_FALSE(form.Save());
  ASSERT_EQ(dialogs.Warnings.size(), 1u);
  EXPECT_EQ(dialogs.Warnings[0], "Cannot open file \"" + (folder.Path() / "gone.png").string() + "\".");
  EXPECT_FALSE(form.PreviewInBrowser());
  EXPECT_TRUE(dialogs.Opened.empty());
  form.ClearPicture();
  EXPECT_EQ(form.PictureText(), "(None)");
  EXPECT_TRUE(form.PreviewInBrowser());
  ASSERT_EQ(dialogs.Opened.size(), 1u);
  EXPECT_TRUE(fs::exists(dialogs.Opened[0]));
  // The preview keeps the page's own file name.
  EXPECT_EQ(dialogs.Opened[0].filename(), "Report.htm");
}

TEST_F(SaveAsWebPageTest, TheBackgroundPictureIsCopiedFirstAndNamedOnTheBody) {
  auto doc = ReadReport();
  ASSERT_TRUE(doc);
  const fs::path tile = folder.Path() / "Tile.PNG";
  testsupport::WriteFileBytes(tile, testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "html" / "red.png"));
  Options().SaveAsWeb.BkImg = tile.string();
  // The colour holds red in its lowest byte, so 0x00FFFF is full red and green with no blue, which
  // the page calls yellow.
  Options().SaveAsWeb.BkClr = 0x00FFFF;
  dialogs.Answer = folder.Path() / "Report.htm";
  ASSERT_TRUE(SaveDocAsWebPage(*doc, dialogs));
  const std::string page = testsupport::ReadFileBytes(folder.Path() / "Report.htm");
  // The background is copied before the text's pictures and takes number 1, so the document's PNG
  // moves to 2. The copy's extension is in lower case although the source is Tile.PNG.
  EXPECT_NE(page.find("<body bgcolor=yellow background=\"Report_files/Img000001.png\">"), std::string::npos) << page;
  EXPECT_NE(page.find("src=\"Report_files/Img000002.png\""), std::string::npos) << page;
  EXPECT_TRUE(fs::exists(folder.Path() / "Report_files" / "Img000001.png"));
}

// No dialog or form takes part here: the document is written straight to memory with the flags and
// the situation of a clipboard copy.
TEST_F(SaveAsWebPageTest, ClipboardCopiesNamePicturesByTheTickInTheClipFolder) {
  auto doc = ReadReport();
  ASSERT_TRUE(doc);
  TMemory out;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Range = MainTextRange(*doc);
  options.Flags = sfHtml | sfCopy;
  TSaveServices services;
  services.Situation = ssClipboardCopy;
  ASSERT_EQ(WriteDocument(*doc, options, services), srSaved);
  const std::string page(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
  // The first group is the folder and the second the digits ahead of the six-digit picture number.
  // The second group is used again below, because both pictures of one copy must share it.
  const std::regex picture("src=\"file://([^\"]*/QulHTMLClip/)Img(\\d+)000001\\.png\"");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(page, match, picture)) << page;
  EXPECT_NE(page.find("Img" + match[2].str() + "000002.jpg"), std::string::npos) << page;
  EXPECT_TRUE(fs::exists(fs::path(match[1].str()) / ("Img" + match[2].str() + "000001.png")));
  EXPECT_EQ(page.find("bgcolor"), std::string::npos);
  // A second copy empties the folder first.
  ASSERT_EQ(WriteDocument(*doc, options, services), srSaved);
  size_t files = 0;
  // Two files, where four would mean that the first copy's pictures were still there.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(match[1].str())) ++files;
  EXPECT_EQ(files, 2u);
}

// Two sections that restart their footnote numbers: the page numbers the notes 1, 2, 3.
TEST_F(SaveAsWebPageTest, NotesAreNumberedContinuouslyAndTheSectionsKeepTheirRulesWhateverHappens) {
  // The first section has one note and the second has two. By their own rules they would be
  // numbered 1, 1, 2; the page has to show 1, 2, 3.
  auto doc = Read("\\sftnrestart\\pard one{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} a}\\par"
                  "\\sect\\sftnrestart\\pard two{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} b}"
                  " three{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} c}\\par");
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->SectionCount(), 2);
  // Reads the restart rule of each section in order: 1 restarts the numbers, 0 lets them run on.
  const auto rules = [&] {
    std::vector<int> out;
    for (int32_t s = 0; s < doc->SectionCount(); ++s) out.push_back(doc->SectionAt(s)->Footnotes.Restart);
    return out;
  };
  const std::vector<int> before = rules();
  ASSERT_EQ(before, (std::vector<int>{1, 1}));
  dialogs.Answer = folder.Path() / "Notes.htm";
  ASSERT_TRUE(SaveDocAsWebPage(*doc, dialogs));
  const std::string page = testsupport::ReadFileBytes(folder.Path() / "Notes.htm");
  const std::regex reference("<a id=\"_\\d+\"></a><a href=\"#_\\d+\">(?:<[^>]*>)*(\\d)(?:<[^>]*>)*</a>");
  std::string numbers;
  // The text is cut at the first horizontal line, so that links further down are not counted as
  // references. Without such a line the whole page is searched.
  const std::string mainText = page.substr(0, page.find("<hr"));
  for (auto it = std::sregex_iterator(mainText.begin(), mainText.end(), reference); it != std::sregex_iterator(); ++it)
    numbers += (*it)[1].str();
  EXPECT_EQ(numbers, "123") << page;
  EXPECT_EQ(rules(), before);
  // An export that ends in an error leaves the rules as they were too.
  try {
    // The scope sets the sections to continuous numbers when it is built and restores their rules
    // when it is destroyed. The exception destroys it on the way to the handler, so the rules are
    // back before the last check.
    TContinuousNotesScope continuous(*doc);
    EXPECT_EQ(rules(), (std::vector<int>{0, 0}));
    throw std::runtime_error("the write failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(rules(), before);
}

}  // namespace
