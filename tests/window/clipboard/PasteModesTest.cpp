// The paste modes over the in-memory clipboard: the choice of the mode, the table modes (new
// columns up to the row limit, cells over cells, text over cells, tab-separated values, rows
// appended), pictures from the clipboard and from an HTML clip's link, and files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "core/Options.h"
#include "editing/PasteData.h"
#include "document/FieldSyntax.h"
#include "document/Field.h"
#include "editing/FieldRegistry.h"
#include "editing/FieldUpdate.h"
#include "document/FormatDefaults.h"
#include "core/DateTime.h"
#include "document/Line.h"
#include "document/layout/ParLines.h"
#include "editing/AttributeQueries.h"
#include "editing/TextQueries.h"
#include "core/FontManager.h"
#include "editing/Selection.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/DocumentSettingsCommands.h"
#include "editing/EditingTestSupport.h"
#include "editing/NoteCommands.h"
#include "editing/Paste.h"
#include "editing/PasteSources.h"
#include "editing/TableTestSupport.h"
#include "files/InsertedFileReading.h"
#include "files/LoadFixups.h"
#include "platform/CfHtml.h"
#include "platform/Clipboard.h"
#include "support/MessageScript.h"
#include "support/Fixtures.h"
#include "support/ScriptedEditingHost.h"
#include "support/ScriptedLoadUi.h"
#include "support/ScriptedPictureDownloader.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"

using namespace cliptest;
using namespace edittest;
using namespace tabletest;

namespace {

// An RTF table of rows × columns cells named "<prefix><row><col>", 1000 twips each.
std::string RtfTable(int rows, int columns, const std::string& prefix, int selType = -1) {
  std::string rtf = "{\\rtf1\\ansi";
  if (selType >= 0) rtf += "\\tblseltype" + std::to_string(selType);
  rtf += " ";
  for (int r = 0; r < rows; ++r) {
    rtf += "\\trowd";
    for (int c = 0; c < columns; ++c) rtf += "\\cellx" + std::to_string(1000 * (c + 1));
    for (int c = 0; c < columns; ++c) rtf += "\\pard\\intbl " + prefix + std::to_string(r) + std::to_string(c) + "\\cell ";
    rtf += "\\row ";
  }
  return rtf + "}";
}

// The text of a paragraph without its ending record.
std::string CellText(const TDoc& doc, int32_t par) {
  std::string text = ParText(doc, par);
  const size_t end = text.rfind('<');
  return end == std::string::npos ? text : text.substr(0, end);
}

class PasteModesTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
    TLoadServices services;
    services.Ui = &Ui;
    services.Downloader = &Downloader;
    Reader = std::make_unique<TLoadingFileReader>(services);
    RegisterInsertedFileReader(Reader.get());
  }
  void TearDown() override {
    RegisterInsertedFileReader(nullptr);
    RegisterClipboardManager(nullptr);
  }

  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  TSilentLoadUi Ui;
  testsupport::TScriptedPictureDownloader Downloader;
  std::unique_ptr<TLoadingFileReader> Reader;
};

TEST(PasteModeChoiceTest, TheFirstRuleThatAppliesChoosesTheMode) {
  struct Case {
    const char* Name;
    TPasteModeFacts Facts;
    int32_t Mode;
    bool Normalize;
  };
  auto facts = [](auto change) {
    TPasteModeFacts f;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"plain caret", facts([](TPasteModeFacts&) {}), 3360, false},
      {"column block", facts([](TPasteModeFacts& f) { f.ColumnBlockClip = true; f.HasSelection = true; }), 3399, false},
      {"cells clip", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.ClipTableSelType = 0; }), 3383, false},
      {"columns, first row", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.ClipTableSelType = 1; f.CaretRowIsFirst = true; }), 3382, false},
      {"columns, later row", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.ClipTableSelType = 1; }), 3383, false},
      {"rows", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.ClipTableSelType = 2; }), 3381, false},
      {"table at row end", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.ClipTableSelType = 3; f.CaretOnRowEnd = true; }), 3383, false},
      {"single table", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.IsSingleTable = true; }), 3381, false},
      {"text with tables", facts([](TPasteModeFacts& f) { f.DocHasTable = true; }), 3384, false},
      {"plain text keeps", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.PlainText = true; }), 3360, false},
      {"as environment keeps", facts([](TPasteModeFacts& f) { f.DocHasTable = true; f.Mode = 3380; }), 3380, false},
      {"dropped into a cell", facts([](TPasteModeFacts& f) { f.AtCaret = true; f.HasSelection = true; f.CaretInTable = true; f.ClipTableSelType = 0; }), 3383, false},
      {"at caret keeps", facts([](TPasteModeFacts& f) { f.AtCaret = true; f.HasSelection = true; }), 3360, false},
      {"table over cells", facts([](TPasteModeFacts& f) { f.HasSelection = true; f.SelectionInOneTable = true; f.IsSingleTable = true; f.RangeCount = 1; }), 3390, false},
      {"rows over rows", facts([](TPasteModeFacts& f) {
         f.HasSelection = f.SelectionInOneTable = f.IsSingleTable = f.SingleRange = f.EndsAtRowEnd = true;
         f.ClipTableSelType = 2; f.TargetTableSelType = 3; f.RangeCount = 1; }), 3360, true},
      {"text over cells", facts([](TPasteModeFacts& f) { f.HasSelection = f.SelectionInOneTable = f.DistinctWholeCells = true; f.RangeCount = 3; }), 3391, false},
      {"text in a cell", facts([](TPasteModeFacts& f) { f.HasSelection = f.SelectionInOneTable = true; f.RangeCount = 1; }), 3392, false},
      {"several ranges", facts([](TPasteModeFacts& f) { f.HasSelection = true; f.RangeCount = 2; }), 3392, false},
      {"one range", facts([](TPasteModeFacts& f) { f.HasSelection = true; f.RangeCount = 1; f.Mode = 3380; }), 3380, false},
  };
  for (const Case& c : cases) {
    const TPasteModeChoice choice = ChoosePasteMode(c.Facts);
    EXPECT_EQ(choice.Mode, c.Mode) << c.Name;
    EXPECT_EQ(choice.NormalizeTable, c.Normalize) << c.Name;
  }
}

TEST_F(PasteModesTest, NewColumnsStopAtTheRowLimit) {
  for (const int cells : {53, 54}) {
    testsupport::TMessageScript messages;
    auto doc = TableDoc(1, cells);
    Caret(*doc, CellPar(cells, 0, 0));
    Clipboard.SetForeignContent({{cfRichText, RtfTable(1, 10, "n", 1)}});
    const std::string before = SerializeModel(*doc);
    PasteFromClipboard(*doc);
    TTableMap map(*doc, CellPar(cells, 0, 0));
    if (cells == 53) {
      EXPECT_TRUE(messages.Presenter.Shown.empty());
      ASSERT_TRUE(map.Valid());
      EXPECT_EQ(map.Rows[0].CellCount(), 63);
      EXPECT_EQ(CellText(*doc, map.Rows[0].CellFirst[0]), "n00");
      EXPECT_EQ(CellText(*doc, map.Rows[0].CellFirst[9]), "n09");
      EXPECT_EQ(CellText(*doc, map.Rows[0].CellFirst[10]), "r0c0");
      EXPECT_EQ(UndoSteps(*doc), 1);
      EXPECT_EQ(SerializeModel(*doc), before);
    } else {
      EXPECT_EQ(messages.Presenter.Shown.size(), 1u);
      EXPECT_EQ(SerializeModel(*doc), before);
      EXPECT_EQ(map.Rows[0].CellCount(), 54);
    }
  }
}

TEST_F(PasteModesTest, ATwoCellTableOverFiveCellsFillsThemInTurn) {
  auto doc = TableDoc(1, 5);
  SelectCells(*doc, {CellPar(5, 0, 0), CellPar(5, 0, 1), CellPar(5, 0, 2), CellPar(5, 0, 3), CellPar(5, 0, 4)});
  Clipboard.SetForeignContent({{cfRichText, RtfTable(1, 2, "x")}});
  const std::string before = SerializeModel(*doc);
  PasteFromClipboard(*doc);
  const char* expected[] = {"x00", "x01", "x00", "x01", "x00"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(CellText(*doc, CellPar(5, 0, c)), expected[c]) << c;
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
}

TEST_F(PasteModesTest, TextOverCellsRepeatsItsParagraphsAndSplitsTabs) {
  struct Case {
    std::u16string Text;
    int Cells;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {u"one\r\ntwo", 3, {"one", "two", "one"}},
      {u"a\tb\r\nc\td\r\n", 4, {"a", "b", "c", "d"}},
      {u"solo", 2, {"solo", "solo"}},
  };
  for (const Case& c : cases) {
    auto doc = TableDoc(1, c.Cells);
    std::vector<int32_t> pars;
    for (int k = 0; k < c.Cells; ++k) pars.push_back(CellPar(c.Cells, 0, k));
    SelectCells(*doc, pars);
    Clipboard.SetForeignContent({{cfUnicodeText, Utf16(c.Text)}});
    const std::string before = SerializeModel(*doc);
    PasteFromClipboard(*doc);
    for (int k = 0; k < c.Cells; ++k) EXPECT_EQ(CellText(*doc, CellPar(c.Cells, 0, k)), c.Expected[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(UndoSteps(*doc), 1);
    EXPECT_EQ(SerializeModel(*doc), before);
  }
}

TEST_F(PasteModesTest, PasteCellsInTheLastRowAppendsTheRowsTheClipNeeds) {
  auto doc = TableDoc(2, 3);
  Caret(*doc, CellPar(3, 1, 0));
  Clipboard.SetForeignContent({{cfRichText, RtfTable(2, 2, "p")}});
  PasteFromClipboard(*doc, 3383);
  TTableMap map(*doc, CellPar(3, 0, 0));
  ASSERT_EQ(map.RowCount(), 3);
  EXPECT_EQ(CellText(*doc, map.Rows[1].CellFirst[0]), "p00");
  EXPECT_EQ(CellText(*doc, map.Rows[1].CellFirst[1]), "p01");
  EXPECT_EQ(CellText(*doc, map.Rows[1].CellFirst[2]), "r1c2");
  EXPECT_EQ(CellText(*doc, map.Rows[2].CellFirst[0]), "p10");
  EXPECT_EQ(CellText(*doc, map.Rows[0].CellFirst[0]), "r0c0");
}

TEST_F(PasteModesTest, AWholeTableOutsideTablesGoesInBeforeTheCaretParagraph) {
  auto doc = TableDoc(1, 2);
  const int32_t after = RowEndPar(2, 0) + 1;
  Caret(*doc, after, 2);
  Clipboard.SetForeignContent({{cfRichText, RtfTable(1, 2, "t")}});
  PasteFromClipboard(*doc);
  EXPECT_EQ(CellText(*doc, after), "t00");
  EXPECT_TRUE(doc->IsRowEndPar(after + 2));
  EXPECT_EQ(CellText(*doc, after + 3), "after");
}

TEST_F(PasteModesTest, APngOnTheClipboardBecomesAPicture) {
  const std::string png = ReadBytes(testsupport::DataDir() / "pictures" / "grey1.png");
  ASSERT_FALSE(png.empty());
  Clipboard.SetForeignContent({{cfBitmap, png}});
  auto doc = MakeDoc({"text"});
  doc->Edit.Caret = TDocPos{0, 4, 0, 0};
  doc->Edit.Selection.Clear();
  PasteFromClipboard(*doc);
  EXPECT_EQ(doc->ObjectCount(), 1);
  EXPECT_EQ(UndoSteps(*doc), 1);
  // Bytes that are no picture paste nothing.
  Clipboard.SetForeignContent({{cfBitmap, "not a picture"}});
  auto other = MakeDoc({"text"});
  PasteFromClipboard(*other);
  EXPECT_EQ(other->ObjectCount(), 0);
  EXPECT_FALSE(CanUndo(*other));
}

// A pasted picture takes the character attributes in force where it went in.
TEST_F(PasteModesTest, APastedPictureTakesTheAttributesAtTheCaret) {
  Clipboard.SetForeignContent({{cfBitmap, ReadBytes(testsupport::DataDir() / "pictures" / "grey1.png")}});
  auto doc = MakeDoc({"text"});
  TFormatFontArgs bold;
  const TDocRange whole{TDocPos{0, 0, 0, 0}, TDocPos{0, 4, 0, 0}};
  bold.Range = &whole;
  ClearCharFormat(bold.Attrs);
  bold.Attrs[csBold] = 1;
  bold.Attrs[csColor] = 0x0000FF;
  ExecuteCommand(*doc, bold);
  doc->Edit.Selection.SetRange(0, 2, 0, 2);
  doc->Edit.Caret = TDocPos{0, 2, 0, 0};
  UpdateCurrentFormat(*doc);
  PasteFromClipboard(*doc);
  ASSERT_EQ(doc->ObjectCount(), 1);
  TCharFormat attrs;
  GetCharAttrsAt(*doc, TDocPos{0, 2, 0, 0}, attrs);
  EXPECT_EQ(ParText(*doc, 0).substr(0, 2), "te");
  EXPECT_EQ(attrs[csBold], 1);
  EXPECT_EQ(attrs[csColor], 0x0000FF);
}

TEST_F(PasteModesTest, AnHtmlClipsWebPictureIsFetchedOnlyWithTheSettingOn) {
  const std::string png = ReadBytes(testsupport::DataDir() / "pictures" / "grey1.png");
  const std::string downloaded = ReadBytes(testsupport::DataDir() / "pictures" / "palette.png");
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(downloaded.empty());
  Downloader.Bytes = downloaded;
  const bool setting = Options().LoadSave.DnldImgsFromWeb;
  // Only an "http" picture is fetched, and only with the setting on; an "https" one gives the
  // clipboard's bitmap.
  for (const std::string scheme : {"http", "https"}) {
    const std::string html = "Version:0.9\r\nSourceURL:" + scheme + "://example.org/page.html\r\n<img src=\"pics/a.png\">";
    for (const bool on : {true, false}) {
      SCOPED_TRACE(scheme + (on ? " on" : " off"));
      const bool fetched = on && scheme == "http";
      Options().LoadSave.DnldImgsFromWeb = on;
      Downloader.Urls.clear();
      Clipboard.SetForeignContent({{cfHtml, html}, {cfBitmap, png}});
      auto doc = MakeDoc({""});
      PasteFromClipboard(*doc);
      ASSERT_EQ(doc->ObjectCount(), 1);
      auto reference = MakeDoc({""});
      Clipboard.SetForeignContent({{cfBitmap, fetched ? downloaded : png}});
      PasteFromClipboard(*reference);
      ASSERT_EQ(reference->ObjectCount(), 1);
      EXPECT_EQ(doc->ObjectAt(0)->Width, reference->ObjectAt(0)->Width);
      EXPECT_EQ(doc->ObjectAt(0)->Height, reference->ObjectAt(0)->Height);
      EXPECT_EQ(Downloader.Urls, fetched ? std::vector<std::string>{"http://example.org/pics/a.png"} : std::vector<std::string>{});
      // The download's file is gone.
      for (const auto& file : Downloader.Files) EXPECT_FALSE(std::filesystem::exists(file));
    }
  }
  Options().LoadSave.DnldImgsFromWeb = setting;
}

TEST_F(PasteModesTest, TheStatusBarNamesTheWebPictureWhileItIsFetched) {
  testsupport::TScriptedLoadUi ui;
  ui.ShortenToFileName = false;
  TLoadServices services;
  services.Ui = &ui;
  services.Downloader = &Downloader;
  TLoadingFileReader reader(services);
  RegisterInsertedFileReader(&reader);
  Downloader.Bytes = ReadBytes(testsupport::DataDir() / "pictures" / "palette.png");
  int modeDuring = -1;
  std::string textDuring;
  Downloader.During = [&] {
    modeDuring = ui.Mode;
    textDuring = ui.StatusText;
  };
  const bool setting = Options().LoadSave.DnldImgsFromWeb;
  Options().LoadSave.DnldImgsFromWeb = true;
  Clipboard.SetForeignContent(
      {{cfHtml, "Version:0.9\r\n<img src=\"http://user:secret@example.org/pics/a.png?size=2#top\">"},
       {cfBitmap, ReadBytes(testsupport::DataDir() / "pictures" / "grey1.png")}});
  auto doc = MakeDoc({""});
  PasteFromClipboard(*doc);
  Options().LoadSave.DnldImgsFromWeb = setting;
  EXPECT_EQ(doc->ObjectCount(), 1);
  EXPECT_EQ(modeDuring, 2);
  EXPECT_EQ(textDuring, "Retrieving \"example.org/pics/a.png?size=2\" ...");
  // The panels come back afterwards.
  EXPECT_EQ(ui.Mode, 0);
  RegisterInsertedFileReader(Reader.get());
}

TEST(LinkedPicturePathTest, LocalFilesOnlyForLocalClips) {
  struct Case {
    const char* Src;
    const char* Source;
    bool Ok;
    const char* Web;
    const char* File;
  };
  const Case cases[] = {
      {"http://a.org/x.png", "", true, "http://a.org/x.png", ""},
      {"https://a.org/x.png", "http://b.org/", true, "https://a.org/x.png", ""},
      {"x.png", "http://b.org/dir/page.html", true, "http://b.org/dir/x.png", ""},
      {"file:///tmp/x.png", "", true, "", "/tmp/x.png"},
      {"file://localhost/tmp/x.png", "", true, "", "/tmp/x.png"},
      {"file://server/tmp/x.png", "", false, "", ""},
      {"file:///etc/passwd", "http://evil.example/", false, "", ""},
      {"/tmp/x.png", "http://evil.example/", true, "http://evil.example/tmp/x.png", ""},
      {"ftp://a.org/x.png", "", false, "", ""},
      {"", "", false, "", ""},
      {"x.png", "", false, "", ""},  // no address to be relative to
  };
  for (const Case& c : cases) {
    std::string web;
    std::filesystem::path file;
    EXPECT_EQ(LinkedPicturePath(c.Src, c.Source, web, file), c.Ok) << c.Src << " from " << c.Source;
    EXPECT_EQ(web, c.Web) << c.Src;
    EXPECT_EQ(file.string(), c.File) << c.Src;
  }
  EXPECT_EQ(FirstPictureSource("<p><img alt=\"a\" src=\"  pics/a b.png \" width=3>"), "pics/a b.png");
  EXPECT_EQ(FirstPictureSource("<img src=\"x{y}.png\">"), "x");
  EXPECT_EQ(FirstPictureSource("<img srcset=\"x\">"), "");
}

TEST_F(PasteModesTest, FilesOnTheClipboardGoToTheDispatcherAsDroppedFiles) {
  testsupport::TScriptedEditingHost host;  // the files a paste hands to the document dispatcher
  RegisterEditingHost(&host);
  Clipboard.SetForeignContent({{cfHDrop, std::string("/tmp/a.rtf\0/tmp/b c.txt\0", 24)}});
  auto doc = MakeDoc({"text"});
  PasteFromClipboard(*doc);
  RegisterEditingHost(nullptr);
  EXPECT_EQ(host.Dropped, (std::vector<std::filesystem::path>{"/tmp/a.rtf", "/tmp/b c.txt"}));
  EXPECT_FALSE(CanUndo(*doc));
}

// Web content asked for by name goes in as the text of its fragment, in the formatting at the
// caret, one undo step; the page around the fragment stays out.
TEST_F(PasteModesTest, WebContentAsSuchPastesTheTextOfItsFragment) {
  const std::string page =
      "<html><head><style>p{color:red}</style></head><body>Before\r\n<!--StartFragment-->\r\n"
      "<p>Caf\xC3\xA9 &amp; <b>bar</b></p><p>\xD0\x9C\xD0\xB8\xD1\x80&#x21;</p>\r\n<!--EndFragment-->\r\nAfter</body></html>";
  Clipboard.SetForeignContent({{cfHtml, MakeCfHtml(page)}, {cfUnicodeText, Utf16(u"other")}});
  auto doc = MakeDoc({""});
  const std::string before = SerializeModel(*doc);
  PasteFromClipboard(*doc, 3360, cfHtml);
  EXPECT_FALSE(Manager.IsOpen());
  ASSERT_EQ(doc->StoryCount(stMain), 2);
  // Read back through a copy of the whole text.
  doc->Edit.Selection.SetRange(0, 0, 1, doc->ParAt(1)->CharCount() - 1);
  ASSERT_TRUE(CopyToClipboard(*doc));
  std::string copied;
  for (const TClipItem& item : Clipboard.Items())
    if (item.first == cfUnicodeText) copied = item.second;
  EXPECT_EQ(copied, Utf16(u"Caf\u00E9 & bar\r\n\u041C\u0438\u0440!"));
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(SerializeModel(*doc), before);
}

// A column block goes into the caret's line and the lines below it at the caret's column; lines
// the story lacks are added as paragraphs that take the rest at their start. One undo step.
TEST_F(PasteModesTest, AColumnBlockGoesInAtTheCaretsColumnLineByLine) {
  struct Case {
    std::vector<std::string> Text;
    std::string Expected;
  };
  const Case cases[] = {
      {{"0123456", "abcdefg", "xyz", "last"}, "012AA3456<2>\nabcBBdefg<2>\nxyzCC<2>\nlast<2>\n"},
      {{"0123456"}, "012AA3456<2>\nBB<2>\nCC<2>\n"},
  };
  for (const Case& c : cases) {
    // Copied from another document as a column block of three lines.
    auto source = MakeDoc({"AAx", "BBx", "CCx"});
    source->Edit.Selection.SetRange(0, 0, 0, 2);
    source->Edit.Selection.Insert(1, TDocRange{TDocPos{1, 0, 0, 0}, TDocPos{1, 2, 0, 0}});
    source->Edit.Selection.Insert(2, TDocRange{TDocPos{2, 0, 0, 0}, TDocPos{2, 2, 0, 0}});
    source->Edit.Selection.ColumnBlock = 1;
    ASSERT_TRUE(CopyToClipboard(*source));
    auto doc = MakeDoc(c.Text);
    // Not laid out: each character counts as one column.
    for (int32_t p = 0; p < doc->ParCount(); ++p) doc->ParAt(p)->InvalidateLines();
    doc->Edit.Caret = TDocPos{0, 3, 0, 0};
    doc->Edit.Selection.SetRange(0, 3, 0, 3);
    const std::string before = SerializeModel(*doc);
    PasteFromClipboard(*doc);
    EXPECT_EQ(MainText(*doc), c.Expected);
    EXPECT_EQ(UndoSteps(*doc), 1);
    EXPECT_EQ(SerializeModel(*doc), before);
  }
}

// Laid out in a proportional font, each line of the block starts where the caret stood across.
TEST_F(PasteModesTest, AColumnBlockKeepsTheCaretsHorizontalOffsetInLaidOutLines) {
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"X\r\nY")}, {cfColumnBlock, "\x01"}});
  testsupport::TempDir folder;
  testsupport::WriteFileBytes(folder / "lines.rtf", "{\\rtf1 iiiiiiiiiiii\\par WWWWWWWWWWWW\\par}");
  auto doc = LoadRtf(folder / "lines.rtf");
  ASSERT_NE(doc, nullptr);
  doc->PaginateRest();
  const auto offset = [&](int32_t par, int32_t ch) {
    const TLine& line = *doc->ParAt(par)->Lines[0];
    const std::vector<int32_t> positions = LinePositions(line);
    return positions[static_cast<size_t>(ch)] - positions[0];
  };
  const int32_t x = offset(0, 8);
  const int32_t wide = offset(1, 1);
  doc->Edit.Caret = TDocPos{0, 8, 0, 0};
  doc->Edit.Selection.SetRange(0, 8, 0, 8);
  PasteFromClipboard(*doc);
  doc->PaginateRest();
  ASSERT_EQ(ParText(*doc, 0), "iiiiiiiiXiiii<2>");
  const std::string second = ParText(*doc, 1);
  const size_t y = second.find('Y');
  ASSERT_NE(y, std::string::npos) << second;
  EXPECT_GT(y, 0u);
  EXPECT_LT(y, 8u);  // fewer wide letters than narrow ones reach as far
  EXPECT_LE(std::abs(offset(1, static_cast<int32_t>(y)) - x), wide / 2 + 1) << second;
}

// A file group descriptor of one item, its first descriptor flagged (FD_LINKUI when link).
std::string FileGroup(uint32_t items, bool link) {
  std::string bytes(4 + 592, '\0');
  bytes[0] = static_cast<char>(items);
  if (link) bytes[5] = '\x80';  // flags 0x8000
  return bytes;
}

// A dragged internet shortcut becomes a hyperlink whose text is its address; a file group that is
// no single link is not offered at all.
TEST_F(PasteModesTest, ADraggedInternetShortcutBecomesAHyperlink) {
  const std::string shortcut = "[InternetShortcut]\r\nURL=http://example.org/a?b=1\r\n";
  Clipboard.SetForeignContent({{cfFileGroupDescriptor, FileGroup(1, true)}, {cfFileContents, shortcut}});
  auto doc = MakeDoc({"x"});
  doc->Edit.Caret = TDocPos{0, 1, 0, 0};
  doc->Edit.Selection.SetRange(0, 1, 0, 1);
  PasteFromClipboard(*doc);
  EXPECT_NE(ParText(*doc, 0).find("http://example.org/a?b=1"), std::string::npos) << ParText(*doc, 0);
  RefreshFieldIndex(*doc);
  ASSERT_EQ(doc->FieldCount(), 1);
  EXPECT_EQ(doc->FieldAt(0)->Kind, 88);
  EXPECT_EQ(UndoSteps(*doc), 1);

  for (const std::string& group : {FileGroup(1, false), FileGroup(2, true), std::string("\x01\0\0")}) {
    Clipboard.SetForeignContent({{cfFileGroupDescriptor, group}, {cfFileContents, shortcut}});
    ASSERT_TRUE(Manager.Open(0));
    EXPECT_FALSE(Manager.HasFormat(cfFileGroupDescriptor));
    EXPECT_EQ(Manager.GetDataKind(), cdkNone);
    Manager.Close();
    auto other = MakeDoc({"x"});
    PasteFromClipboard(*other);
    EXPECT_FALSE(CanUndo(*other));
  }
}

TEST(InternetShortcutTest, TheAddressIsTheUrlLineOfItsSection) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"[InternetShortcut]\r\nURL=http://a.org/\r\n"s, "http://a.org/"},
      {"[{000214A0-0000-0000-C000-000000000046}]\nURL=wrong\n[InternetShortcut]\nIconIndex=0\nurl= http://b.org/x  \n"s,
       "http://b.org/x"},
      {"URL=http://c.org/\0junk"s, "http://c.org/"},
      {"[Other]\nURL=http://d.org/\n"s, ""},
      {"no address"s, ""},
      {""s, ""},
  };
  for (const auto& [text, url] : cases) EXPECT_EQ(InternetShortcutUrl(text), url) << text;
}

// One character in a font pasted (edit action 14, source kind 4) after the first character.
void PasteCharacterAfterFirst(TDoc& doc, int32_t code, const char* fontName) {
  doc.Edit.Caret = TDocPos{0, 1, 0, 0};
  doc.Edit.Selection.SetRange(0, 1, 0, 1);
  UpdateCurrentFormat(doc);
  TPasteData data;
  data.SourceKind = psCharacter;
  data.CharCode = code;
  data.FontName = fontName;
  TPasteArgs args;
  args.Data = &data;
  ExecuteCommand(doc, args);
}

// One character from the symbol table: a private-use character is shown through a SYMBOL field
// that names its font; another goes in as it is. One undo step each.
TEST_F(PasteModesTest, APrivateUseCharacterGoesInUnderASymbolField) {
  struct Case {
    int32_t Code;
    int32_t Fields;
  };
  for (const Case& c : {Case{0xF04A, 1}, Case{0x00E9, 0}}) {
    auto doc = MakeDoc({"ab"});
    PasteCharacterAfterFirst(*doc, c.Code, "Symbol");
    EXPECT_EQ(doc->ParAt(0)->CharCount(), 4) << c.Code;
    RefreshFieldIndex(*doc);
    ASSERT_EQ(doc->FieldCount(), c.Fields) << c.Code;
    if (c.Fields == 1) {
      EXPECT_EQ(doc->FieldAt(0)->Kind, fkSymbol);
      EXPECT_EQ(doc->FieldAt(0)->Text, BuildSymbolInstruction(0xF04A, "Symbol"));
    }
    EXPECT_EQ(UndoSteps(*doc), 1);
  }
}

TEST_F(PasteModesTest, ACharacterGoesInAsAByteOfItsCodePageUnderAFontOfThatCharset) {
  struct Case {
    int32_t Code;
    const char* Font;
    const char* Byte;  // as the paragraph stores it
    int32_t Charset;
    std::u16string Text;
  };
  const Case cases[] = {
      {0x0416, "Arial", "\xC6", 204, u"a\u0416b"},  // Cyrillic capital zhe
      {0x03A9, "Arial", "\xD9", 161, u"a\u03A9b"},  // Greek capital omega
      // Without a font the typing font moves: it is a Cyrillic one here, and e acute is no letter
      // of that charset.
      {0x00E9, "", "\xE9", 0, u"a\u00E9b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    auto doc = MakeDoc({"ab"});
    // The whole paragraph in a Cyrillic font.
    const TDocRange all{TDocPos{0, 0, 0, 0}, TDocPos{0, 2, 0, 0}};
    TFormatFontArgs font;
    font.Range = &all;
    for (int slot = 0; slot < kCharSlotCount; ++slot) font.Attrs[slot] = kUndefined;
    font.Attrs[csFont] = FontManager->GetFontIndex("Liberation Serif", 204, false);
    ExecuteCommand(*doc, font);
    PasteCharacterAfterFirst(*doc, c.Code, c.Font);
    EXPECT_EQ(ParText(*doc, 0), std::string("a") + c.Byte + "b<2>");
    // (The attribute query answers for the character before an index: 2 is the pasted one.)
    TCharFormat attrs;
    GetParCharAttrs(*doc, *doc->ParAt(0), 2, attrs);
    EXPECT_EQ(FontManager->CharsetOf(attrs[csFont]), c.Charset);
    if (*c.Font) {
      EXPECT_EQ(FontManager->Font(attrs[csFont]).Name, c.Font);
    }
    EXPECT_EQ(GetParagraphTextW(*doc, 0), c.Text);
    // The neighbours keep their font; no field; one undo step.
    GetParCharAttrs(*doc, *doc->ParAt(0), 3, attrs);
    EXPECT_EQ(FontManager->CharsetOf(attrs[csFont]), 204);
    RefreshFieldIndex(*doc);
    EXPECT_EQ(doc->FieldCount(), 0);
    EXPECT_EQ(UndoSteps(*doc), 2);  // the font of the set-up and the paste
  }
}

TEST_F(PasteModesTest, TheLastMarkOfANoteIsNeverPastedOver) {
  testsupport::TMessageScript messages;
  auto doc = MakeDoc({"one two three"});
  doc->Edit.Selection.SetRange(0, 4, 0, 7);
  doc->Edit.Caret = TDocPos{0, 7, 0, 0};
  TNoteOptionsRecord options;
  options.Story = 1;
  options.Mark = u"*";
  TInsertNoteArgs note;
  note.Options = &options;
  ExecuteCommand(*doc, note);
  const int32_t par = doc->StoryStart(stFootnotes);
  ASSERT_GE(par, 0);
  doc->Edit.Selection.SetRange(par, 0, par, doc->ParAt(par)->CharCount());
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"x")}});
  const std::string before = SerializeModel(*doc);
  PasteFromClipboard(*doc);
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("last paragraph mark of a footnote/endnote"), std::string::npos);
  EXPECT_EQ(SerializeModel(*doc), before);
}

}  // namespace

namespace {

// ---- clips of the clip library

TEST(ClipFormattingTest, AClipsParagraphsTakeTheDestinationsFormatWhereTheirsIsTheDefault) {
  TParFormat clip = DefaultParFormat;
  TParFormat destination = DefaultParFormat;
  destination[psFirstIndent] = 360;
  destination[psLeftIndent] = 720;
  destination[psLineSpacing] = 480;
  destination[psAlignment] = 3;
  destination[psSpaceAfter] = 120;
  destination[psStyle] = 5;
  destination[psTabs] = 2;
  destination[psInTable] = 1;
  clip[psSpaceAfter] = 240;     // its own: kept
  clip[psKeepNext] = kUndefined;  // differs within the clip: left
  clip[psLeftIndent] = 200;     // one of the pair is its own: the pair goes to the destination's
  const TParFormat result = ClipParagraphFormat(clip, destination);
  EXPECT_EQ(result[psFirstIndent], 360);
  EXPECT_EQ(result[psLeftIndent], 720);
  // Line spacing at the default pair stays.
  EXPECT_EQ(result[psLineSpacing], kUndefined);
  EXPECT_EQ(result[psLineMultiple], kUndefined);
  EXPECT_EQ(result[psAlignment], 3);
  EXPECT_EQ(result[psSpaceAfter], kUndefined);
  EXPECT_EQ(result[psKeepNext], kUndefined);
  for (const int slot : {psStyle, psTabs, psInTable}) EXPECT_EQ(result[slot], kUndefined) << slot;
}

TEST(ClipFormattingTest, AClipsCharactersTakeTheDestinationsSizeLanguageAndDefaults) {
  const auto charsetOf = [](int32_t font) { return font == 9 ? 2 : font == 7 ? 204 : 0; };
  TCharFormat clip = DefaultCharAttrs;
  TCharFormat destination = DefaultCharAttrs;
  clip[csFont] = 1;
  destination[csFont] = 3;
  clip[csSize] = 40;
  destination[csSize] = 22;
  clip[csLanguage] = 0x407;
  destination[csLanguage] = 0x409;
  clip[csBold] = 1;  // its own
  destination[csBold] = 0;
  destination[csItalic] = 1;  // the clip's is the default: the destination's
  clip[csColor] = kUndefined;  // differs within the clip
  destination[csColor] = 0xFF;
  TCharFormat result = ClipCharAttrs(clip, destination, false, charsetOf);
  EXPECT_EQ(result[csFont], 3);
  EXPECT_EQ(result[csSize], 22);
  EXPECT_EQ(result[csLanguage], 0x409);
  EXPECT_EQ(result[csBold], kUndefined);
  EXPECT_EQ(result[csItalic], 1);
  EXPECT_EQ(result[csColor], kUndefined);
  // The font stays for a symbol font, another character set, or a clip of the "Symbols" folder.
  EXPECT_EQ(ClipCharAttrs(clip, destination, true, charsetOf)[csFont], kUndefined);
  clip[csFont] = 9;
  EXPECT_EQ(ClipCharAttrs(clip, destination, false, charsetOf)[csFont], kUndefined);
  clip[csFont] = 7;
  EXPECT_EQ(ClipCharAttrs(clip, destination, false, charsetOf)[csFont], kUndefined);
}

// A clip brings its computed fields up to date and takes the destination's size; with Ctrl held
// it keeps its size, and other pastes update nothing.
TEST_F(PasteModesTest, AClipOfTheClipLibraryUpdatesItsFieldsAndAdaptsItsFormatting) {
  TDateTime day = 0;
  ASSERT_TRUE(TryEncodeDate(2026, 12, 14, day));
  SetFieldClock([day] { return day; });
  testsupport::TScriptedEditingHost host;  // says whether a clip of the clip library is going in
  RegisterEditingHost(&host);
  const TOptions saved = Options();
  Options().General.UsrName = "Bea";
  // An author field of a clip shows the user's name.
  const std::string clip = "{\\rtf1\\ansi\\fs40 {\\field{\\*\\fldinst DATE \\\\@ \"yyyy-MM-dd\"}{\\fldrslt old}} day "
                           "{\\field{\\*\\fldinst AUTHOR}{\\fldrslt someone}}\\par}";
  struct Case {
    bool Clip;
    bool Ctrl;
    const char* Result;
    bool OwnSize;
  };
  for (const Case& c : {Case{true, false, "2026-12-14", false}, Case{true, true, "2026-12-14", true}, Case{false, false, "old", true}}) {
    host.Insertion = TClipLibraryInsertion{c.Clip, c.Ctrl, false};
    Clipboard.SetForeignContent({{cfRichText, clip}});
    auto doc = MakeDoc({"x"});
    doc->Edit.Caret = TDocPos{0, 1, 0, 0};
    doc->Edit.Selection.SetRange(0, 1, 0, 1);
    TCharFormat destination;
    GetCharAttrsAt(*doc, TDocPos{0, 0, 0, 0}, destination);
    ASSERT_NE(destination[csSize], 40);
    PasteFromClipboard(*doc);
    const std::string text = ParText(*doc, 0);
    EXPECT_NE(text.find(c.Result), std::string::npos) << text;
    EXPECT_NE(text.find(c.Clip ? "Bea" : "someone"), std::string::npos) << text;
    const size_t day = text.find("day");
    ASSERT_NE(day, std::string::npos);
    TCharFormat attrs;
    GetCharAttrsAt(*doc, TDocPos{0, static_cast<int32_t>(day), 0, 0}, attrs);
    EXPECT_EQ(attrs[csSize], c.OwnSize ? 40 : destination[csSize]) << c.Clip << c.Ctrl;
    EXPECT_EQ(UndoSteps(*doc), 1);
  }
  RegisterEditingHost(nullptr);
  SetFieldClock({});
  Options() = saved;
}

}  // namespace

// Pasted text keeps the language it was copied in, unless the document was given a default
// language of its own: then all of it takes that one.
TEST_F(PasteModesTest, PastedTextTakesTheDocumentsOwnDefaultLanguage) {
  const std::string clip = "{\\rtf1\\ansi\\deflang1033 \\lang1031 Hallo Welt\\par}";
  const struct {
    int32_t DocumentLanguage;  // 0: none given
    int32_t Expected;
  } cases[] = {{0, 0x407}, {0x40C, 0x40C}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.DocumentLanguage);
    auto doc = MakeDoc({"text"});
    if (row.DocumentLanguage != 0) {
      TSetDefaultLanguageArgs language;
      language.Language = row.DocumentLanguage;
      ExecuteCommand(*doc, language);
    }
    EXPECT_EQ(DocumentDefaultLanguage(*doc), row.DocumentLanguage);
    Clipboard.SetForeignContent({{cfRichText, clip}});
    doc->Edit.Caret = TDocPos{0, 4, 0, 0};
    doc->Edit.Selection.SetRange(0, 4, 0, 4);
    PasteFromClipboard(*doc);
    const size_t hallo = ParText(*doc, 0).find("Hallo Welt");
    ASSERT_NE(hallo, std::string::npos) << ParText(*doc, 0);
    // A position answers the attributes in force there, those of the character before it.
    for (const size_t ch : {hallo + 1, hallo + 4, hallo + 7, hallo + 10})
      EXPECT_EQ(GetLanguageAt(*doc, 0, static_cast<int32_t>(ch)), row.Expected) << ch;
    EXPECT_EQ(GetLanguageAt(*doc, 0, 0), DefaultCharAttrs[csLanguage]);
  }
}
