// The Vavuro Ruze and the scratch copy over the in-memory clipboard: several ranges copied and
// moved through a scratch document, the collected content pasted in one step (edit action 15),
// collecting as one undo step without history, content from an encrypted document or from the
// Vavuro Ruze itself never collected, whole columns copied as a table of those columns, and the
// Vavuro Ruze's start from its template or from its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipboardTestSupport.h"
#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/EventSounds.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/DocumentSettingsCommands.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/SectionCommands.h"
#include "editing/EditingTestSupport.h"
#include "editing/TableQueries.h"
#include "files/SaveCommands.h"
#include "editing/TableTestSupport.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"
#include "platform/Clipboard.h"
#include "support/ScriptedEditingHost.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"
#include "window/VavuroRuze.h"

using namespace cliptest;
using namespace edittest;

namespace {

class VavuroRuzeTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterClipboardManager(&Manager);
    RegisterScratchCopy(&Scratch);
    RegisterVavuroRuzeAction();
    SavedEdit = Options().Edit;
  }
  void TearDown() override {
    Options().Edit = SavedEdit;
    RegisterScratchCopy(nullptr);
    RegisterClipboardManager(nullptr);
  }
  static void SelectTwo(TDoc& doc) {
    doc.Edit.Selection.SetRange(0, 0, 0, 5);
    doc.Edit.Selection.Insert(1, TDocRange{TDocPos{1, 0, 0, 0}, TDocPos{1, 5, 0, 0}});
  }
  std::string Text(TDoc& doc) {
    std::string text;
    for (int32_t i = doc.StoryStart(stMain); i <= doc.StoryEnd(stMain); ++i) text += ParText(doc, i) + "|";
    return text;
  }

  TMemoryClipboard Clipboard;
  TClipboardManager Manager{Clipboard};
  TVavuroRuzeScratchCopy Scratch;
  TEditOptions SavedEdit;
};

TEST_F(VavuroRuzeTest, AScratchCopyPutsEachRangeOnItsOwnLine) {
  auto doc = MakeDoc({"alpha beta", "gamma delta"});
  SelectTwo(*doc);
  TVavuroRuze scratch(doc.get());
  EXPECT_TRUE(scratch.IsEmpty());
  EXPECT_FALSE(scratch.HasClips());
  scratch.AddSelection(*doc);
  EXPECT_EQ(Text(scratch.Document()), "alpha<2>|gamma<2>|");
  EXPECT_TRUE(scratch.HasClips());
  // The source is not changed.
  EXPECT_EQ(Text(*doc), "alpha beta<2>|gamma delta<2>|");
  scratch.Clear();
  EXPECT_TRUE(scratch.IsEmpty());
}

// Emptied, the Vavuro Ruze keeps no bookmark and its text properties start afresh (an author
// becomes the user); one undo brings the content and the bookmark back.
TEST_F(VavuroRuzeTest, EmptyingLeavesNoBookmarkAndFreshTextProperties) {
  TVavuroRuze& vavuroRuze = Manager.GetVavuroRuze();
  TDoc& held = vavuroRuze.Document();
  auto from = MakeDoc({"kept words"});
  from->Edit.Selection.SetRange(0, 0, 0, 10);
  vavuroRuze.AddSelection(*from);
  ASSERT_EQ(Text(held), "kept words<2>|");
  held.Edit.Caret = TDocPos{0, 10, 0, 0};
  held.Edit.Selection.SetRange(0, 10, 0, 10);
  TInsertBookmarkArgs mark;
  mark.Name = "AtTheEnd";
  ExecuteCommand(held, mark);
  ASSERT_NE(held.FindBookmark("AtTheEnd"), nullptr);
  held.Properties.Title = u"Collected";
  held.Properties.Author = u"Someone";
  const AnsiString user = Options().General.UsrName;
  Options().General.UsrName = "Ann User";
  vavuroRuze.Clear();
  EXPECT_TRUE(vavuroRuze.IsEmpty());
  EXPECT_EQ(held.FindBookmark("AtTheEnd"), nullptr);
  EXPECT_EQ(held.Properties.Title, u"");
  EXPECT_EQ(held.Properties.Author, u"Ann User");
  Undo(held);
  EXPECT_EQ(Text(held), "kept words<2>|");
  EXPECT_NE(held.FindBookmark("AtTheEnd"), nullptr) << "one step brings both back";
  Options().General.UsrName = user;
}

TEST_F(VavuroRuzeTest, SeveralRangesMoveAsOneThroughTheScratchCopy) {
  auto doc = MakeDoc({"alpha beta", "gamma delta", "end"});
  SelectTwo(*doc);
  TCompoundFragment source;
  source.Assign(doc->Edit.Selection);
  TMoveOrCopyRangeArgs args;
  args.Fragment = &source;
  args.Start = source.GetRange(0)->Start;
  args.End = source.LastRange()->End;
  args.Target = TDocPos{2, 3, 0, 0};
  args.Flags = idSelectInserted;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(Text(*doc), "alpha beta<2>|gamma delta<2>|endalpha<2>|gamma<2>|");
  Undo(*doc);
  EXPECT_EQ(Text(*doc), "alpha beta<2>|gamma delta<2>|end<2>|");
}

TEST_F(VavuroRuzeTest, ItsContentPastesInOneStep) {
  auto from = MakeDoc({"first words", "second words"});
  SelectTwo(*from);
  Manager.GetVavuroRuze().AddSelection(*from);
  auto into = MakeDoc({"Into"});
  into->Edit.Caret = {0, 4, 0, 0};
  into->Edit.Selection.SetRange(0, 4, 0, 4);
  TPasteVavuroRuzeArgs args;
  ExecuteCommand(*into, args);
  EXPECT_EQ(Text(*into), "Intofirst<2>|secon<2>|");
  Undo(*into);
  EXPECT_EQ(Text(*into), "Into<2>|");
}

TEST_F(VavuroRuzeTest, CollectingIsOneUndoStepAndAddsNoHistory) {
  Options().Edit.ClprdHstr = true;
  Manager.VavuroRuzeCollecting = true;
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"one")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"two")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  // The same content again is no change.
  EXPECT_FALSE(Manager.CollectClipboard());
  TDoc& collected = Manager.GetVavuroRuze().Document();
  EXPECT_EQ(Text(collected), "one<2>|two<2>|");
  EXPECT_TRUE(Manager.History().empty());
  Undo(collected);
  EXPECT_EQ(Text(collected), "one<2>|");
  // Without collecting, the history takes the content.
  Manager.VavuroRuzeCollecting = false;
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"three")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  EXPECT_EQ(Manager.History().size(), 1u);
  EXPECT_EQ(Text(collected), "one<2>|");
}

TEST_F(VavuroRuzeTest, ContentCopiedFromAnEncryptedDocumentIsNotCollected) {
  Manager.VavuroRuzeCollecting = true;
  auto doc = MakeDoc({"secret words"});
  doc->FormatId = 4;
  doc->Edit.Selection.SetRange(0, 0, 0, 6);
  ASSERT_TRUE(CopyToClipboard(*doc));
  EXPECT_TRUE(Manager.CollectClipboard());
  EXPECT_TRUE(Manager.GetVavuroRuze().IsEmpty());
  // The same text from another program is collected.
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"secret")}});
  EXPECT_TRUE(Manager.CollectClipboard());
  EXPECT_FALSE(Manager.GetVavuroRuze().IsEmpty());
}

TEST_F(VavuroRuzeTest, ThreeOfFiveColumnsCopyAsATableOfThoseColumns) {
  auto doc = tabletest::TableDoc(2, 5);
  // Columns 1 to 3 (of 0 to 4), whole, in both rows.
  std::vector<int32_t> cells;
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t column = 1; column <= 3; ++column) cells.push_back(tabletest::CellPar(5, row, column));
  tabletest::SelectCells(*doc, cells);
  ASSERT_EQ(GetTableSelType(*doc), tsColumns);
  TVavuroRuze scratch(doc.get());
  scratch.AddSelection(*doc);
  TDoc& copy = scratch.Document();
  const TTableMap map(copy, copy.StoryStart(stMain));
  ASSERT_TRUE(map.Valid());
  ASSERT_EQ(map.RowCount(), 2);
  for (int32_t row = 0; row < 2; ++row) {
    ASSERT_EQ(map.Rows[static_cast<size_t>(row)].CellCount(), 3) << row;
    for (int32_t cell = 0; cell < 3; ++cell)
      EXPECT_EQ(ParText(copy, map.CellRange(row, cell).Start.Par),
                "r" + std::to_string(row) + "c" + std::to_string(cell + 1) + "<4>")
          << row << " " << cell;
  }
  // The source keeps its five columns.
  EXPECT_EQ(TTableMap(*doc, tabletest::CellPar(5, 0, 0)).Rows[0].CellCount(), 5);
}

// Whole rows gathered into the (empty) Vavuro Ruze and pasted from it at an empty paragraph:
// the table keeps every row with its row end.
TEST_F(VavuroRuzeTest, GatheredRowsKeepTheirLastRowEnd) {
  auto doc = tabletest::TableDoc(2, 3);
  const int32_t lastEnd = tabletest::RowEndPar(3, 1);
  doc->Edit.Selection.SetRange(tabletest::CellPar(3, 0, 0), 0, lastEnd, doc->ParAt(lastEnd)->CharCount());
  Manager.GetVavuroRuze().AddSelection(*doc);
  const auto checkTable = [](TDoc& target, int32_t at, const char* where) {
    const TTableMap map(target, at);
    ASSERT_TRUE(map.Valid()) << where;
    ASSERT_EQ(map.RowCount(), 2) << where;
    for (int32_t row = 0; row < 2; ++row) {
      EXPECT_EQ(map.Rows[static_cast<size_t>(row)].CellCount(), 3) << where << " row " << row;
      EXPECT_TRUE(target.IsRowEndPar(map.Rows[static_cast<size_t>(row)].End)) << where << " row " << row;
    }
  };
  TDoc& held = Manager.GetVavuroRuze().Document();
  checkTable(held, held.StoryStart(stMain), "gathered");
  auto into = MakeDoc({""});
  into->Edit.Caret = {0, 0, 0, 0};
  into->Edit.Selection.SetRange(0, 0, 0, 0);
  TPasteVavuroRuzeArgs args;
  ExecuteCommand(*into, args);
  checkTable(*into, 0, "pasted");
}

TEST_F(VavuroRuzeTest, WhatIsCopiedFromItselfIsNotCollectedAgainAndAnUnchangedClipboardIsNotOpened) {
  Manager.VavuroRuzeCollecting = true;
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"first")}});
  ASSERT_TRUE(Manager.CollectClipboard());
  TDoc& collected = Manager.GetVavuroRuze().Document();
  ASSERT_EQ(Text(collected), "first<2>|");
  // Copying out of the Vavuro Ruze changes the clipboard, but the content does not come back.
  collected.Edit.Selection.SetRange(0, 0, 0, 5);
  ASSERT_TRUE(CopyToClipboard(collected));
  EXPECT_TRUE(Manager.CollectClipboard()) << "the content is new to the history";
  EXPECT_EQ(Text(collected), "first<2>|");
  // Nothing changed since: the clipboard is not even opened.
  Clipboard.BusyCount = 1;
  EXPECT_FALSE(Manager.CollectClipboard());
  EXPECT_EQ(Clipboard.BusyCount, 1);
  // New content while another program holds the clipboard: taken at the next pass.
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"second")}});
  EXPECT_FALSE(Manager.CollectClipboard());
  EXPECT_EQ(Clipboard.BusyCount, 0);
  EXPECT_TRUE(Manager.CollectClipboard());
  EXPECT_EQ(Text(collected), "first<2>|second<2>|");
}

// Collecting while the Vavuro Ruze's caret stands elsewhere asks where the content goes: Yes
// appends it at the end, No inserts it at the caret, Cancel collects nothing.
TEST_F(VavuroRuzeTest, CollectingAsksWhereToPasteWhenTheCaretIsNotAtTheEnd) {
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  // Inserted before a word, the content keeps a space from it.
  Options().Edit.WiseCutPaste = true;
  Manager.VavuroRuzeCollecting = true;
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"one")}});
  ASSERT_TRUE(Manager.CollectClipboard());
  EXPECT_TRUE(presenter.Shown.empty()) << "the caret was at the end";
  TDoc& collected = Manager.GetVavuroRuze().Document();
  const auto caretToStart = [&] {
    collected.Edit.Caret = TDocPos{0, 0, 0, 0};
    collected.Edit.Selection.SetRange(0, 0, 0, 0);
  };
  struct Case {
    uint8_t Answer;
    const char16_t* Text;
    const char* Expected;
  };
  const Case cases[] = {{mbkCancel, u"two", "one<2>|"},
                        {mbkYes, u"three", "one<2>|three<2>|"},
                        {mbkNo, u"four", "<2>|four one<2>|three<2>|"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    caretToStart();
    presenter.Click(c.Answer);
    Clipboard.SetForeignContent({{cfUnicodeText, Utf16(c.Text)}});
    Manager.CollectClipboard();
    ASSERT_FALSE(presenter.Shown.empty());
    EXPECT_NE(presenter.Shown.back().Text.find("about to paste clipboard data into the Vavuro Ruze"), std::string::npos);
    EXPECT_EQ(Text(collected), c.Expected);
  }
  SetMessagePresenter(nullptr);
}

// Emptied, the Vavuro Ruze takes its template's section, page, styles and first paragraph
// format again and loses its headers and footers, in the same one step to undo.
TEST_F(VavuroRuzeTest, EmptyingTakesTheTemplatesFormatsAndDropsHeadersInOneStep) {
  TVavuroRuze& vavuroRuze = Manager.GetVavuroRuze();
  TDoc& held = vavuroRuze.Document();
  auto from = MakeDoc({"kept words"});
  from->Edit.Selection.SetRange(0, 0, 0, 10);
  vavuroRuze.AddSelection(*from);
  // What the collection came to differ in: a wide page, two columns, a header, an indent.
  held.SectionAt(0)->Page.Width = 16840;
  held.SectionAt(0)->Format.ColumnCount = 2;
  held.ParAt(0)->Format.Set(psLeftIndent, 1440);
  held.Edit.Caret = TDocPos{0, 0, 0, 0};
  const int32_t parsWithoutHeaders = held.ParCount();
  ToggleHeaderFooter(held, -1, nullptr);
  ToggleHeaderFooter(held, -1, nullptr);
  ASSERT_NE(held.SectionAt(0)->HeaderFooter[hfOddHeader], nullptr);
  ASSERT_GT(held.ParCount(), parsWithoutHeaders);
  const int32_t stylesBefore = held.Styles().Count();
  auto templDoc = MakeDoc({"From the template"});
  TDoc& templ = *templDoc;
  testsupport::TScriptedEditingHost host;
  host.Template = &templ;
  templ.SectionAt(0)->Page.Width = 11906;
  templ.SectionAt(0)->Page.Left = 1134;
  templ.SectionAt(0)->Format.ColumnCount = 3;
  templ.Styles().AddNew()->Name = "Clip note";
  templ.ParAt(0)->Format.Set(psLeftIndent, 360);
  templ.ParAt(0)->Format.Set(psSpaceAfter, 240);
  RegisterEditingHost(&host);
  vavuroRuze.Clear();
  RegisterEditingHost(nullptr);
  EXPECT_TRUE(vavuroRuze.IsEmpty());
  EXPECT_EQ(host.TemplatesAsked, std::vector<AnsiString>{"Vavuro Ruze.rtf"});
  EXPECT_EQ(held.SectionAt(0)->Page.Width, 11906);
  EXPECT_EQ(held.SectionAt(0)->Page.Left, 1134);
  EXPECT_EQ(held.SectionAt(0)->Format.ColumnCount, 3);
  EXPECT_EQ(held.Styles().Count(), templ.Styles().Count());
  EXPECT_GE(held.Styles().IndexOfName("Clip note"), 0);
  EXPECT_EQ(held.ParAt(0)->Format[psLeftIndent], 360);
  EXPECT_EQ(held.ParAt(0)->Format[psSpaceAfter], 240);
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) EXPECT_EQ(held.SectionAt(0)->HeaderFooter[slot], nullptr);
  // The header's text is gone; the deletion keeps only its story's closing mark.
  EXPECT_LE(held.ParCount(), parsWithoutHeaders + 1);
  for (int32_t p = 1; p < held.ParCount(); ++p) EXPECT_EQ(ParText(held, p), "<2>");
  Undo(held);
  EXPECT_EQ(Text(held), "kept words<2>|");
  EXPECT_EQ(held.SectionAt(0)->Page.Width, 16840);
  EXPECT_EQ(held.SectionAt(0)->Format.ColumnCount, 2);
  EXPECT_EQ(held.Styles().Count(), stylesBefore);
  EXPECT_LT(held.Styles().IndexOfName("Clip note"), 0);
  EXPECT_EQ(held.ParAt(0)->Format[psLeftIndent], 1440);
  EXPECT_NE(held.SectionAt(0)->HeaderFooter[hfOddHeader], nullptr) << "one step brings the header back";
}

// The emptied Vavuro Ruze takes the template's first characters, but a language it was given of
// its own stays over the template's.
TEST_F(VavuroRuzeTest, EmptyingKeepsTheVavuroRuzesOwnLanguageOverTheTemplates) {
  auto templDoc = MakeDoc({"Vorlage"});
  TDoc& templ = *templDoc;
  testsupport::TScriptedEditingHost host;
  host.Template = &templ;
  TFormatFontArgs german;
  ClearCharFormat(german.Attrs);
  german.Attrs[csLanguage] = 0x407;
  german.Attrs[csBold] = 1;
  TDocRange all;
  MakeDocRange(0, 0, 0, templ.ParAt(0)->CharCount(), all);
  german.Range = &all;
  ExecuteCommand(templ, german);
  const struct {
    int32_t OwnLanguage;  // 0: none given
    int32_t Expected;
  } cases[] = {{0, 0x407}, {0x40C, 0x40C}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.OwnLanguage);
    TVavuroRuze& vavuroRuze = Manager.GetVavuroRuze();
    TDoc& held = vavuroRuze.Document();
    if (row.OwnLanguage != 0) {
      TSetDefaultLanguageArgs language;
      language.Language = row.OwnLanguage;
      ExecuteCommand(held, language);
    }
    auto from = MakeDoc({"collected"});
    from->Edit.Selection.SetRange(0, 0, 0, 9);
    vavuroRuze.AddSelection(*from);
    ASSERT_FALSE(vavuroRuze.IsEmpty());
    RegisterEditingHost(&host);
    vavuroRuze.Clear();
    RegisterEditingHost(nullptr);
    ASSERT_TRUE(vavuroRuze.IsEmpty());
    TCharFormat attrs;
    held.ParAt(0)->CharAttrsAt(0, attrs);
    EXPECT_EQ(attrs[csLanguage], row.Expected);
    EXPECT_EQ(attrs[csBold], 1) << "the template's other attributes come all the same";
  }
}

// Collecting needs the main window enabled, and takes nothing this program copied while the
// Vavuro Ruze is the active document; the history takes the content all the same.
TEST_F(VavuroRuzeTest, NothingIsCollectedWhileTheMainWindowIsDisabledOrFromTheActiveVavuroRuze) {
  Options().Edit.ClprdHstr = true;
  Options().General.DocsToKeep = 10;
  Manager.VavuroRuzeCollecting = true;
  TDoc& collected = Manager.GetVavuroRuze().Document();
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"held back")}});
  TClipboardManager::TCollectionState disabled;
  disabled.MainWindowEnabled = false;
  EXPECT_TRUE(Manager.CollectClipboard(disabled));
  EXPECT_TRUE(Manager.GetVavuroRuze().IsEmpty());
  EXPECT_EQ(Manager.History().size(), 0u) << "collecting keeps the history out";
  // Copied in this program while the Vavuro Ruze is active: not collected.
  auto doc = MakeDoc({"words from elsewhere"});
  doc->Edit.Selection.SetRange(0, 0, 0, 5);
  ASSERT_TRUE(CopyToClipboard(*doc));
  TClipboardManager::TCollectionState vavuroRuzeActive;
  vavuroRuzeActive.ActiveDoc = &collected;
  EXPECT_TRUE(Manager.CollectClipboard(vavuroRuzeActive));
  EXPECT_TRUE(Manager.GetVavuroRuze().IsEmpty());
  // The same from another program is collected, and so is this program's copy with another
  // document active.
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"foreign")}});
  EXPECT_TRUE(Manager.CollectClipboard(vavuroRuzeActive));
  doc->Edit.Selection.SetRange(0, 6, 0, 10);
  ASSERT_TRUE(CopyToClipboard(*doc));
  TClipboardManager::TCollectionState otherActive;
  otherActive.ActiveDoc = doc.get();
  EXPECT_TRUE(Manager.CollectClipboard(otherActive));
  EXPECT_EQ(Text(collected), "foreign<2>|from<2>|");
}

// Unless it collects plain text, a collected paragraph takes the first style of the default
// template of its kind (plain or rich text); the steps are one undo step and play no sound until
// the collected sound.
TEST_F(VavuroRuzeTest, ACollectedParagraphTakesTheDefaultTemplatesFirstStyleWithSoundsMuted) {
  // Reading the default template plays sound 1, as the dispatcher reading a document does.
  auto templ = MakeDoc({"template"});
  testsupport::TScriptedEditingHost host;
  host.DefaultTemplate = templ.get();
  host.DefaultTemplateSound = 1;
  TStyle& first = *templ->Styles()[0];
  first.CharFormat[csSize] = 40;
  first.ParFormat[psSpaceAfter] = 360;
  RegisterEditingHost(&host);
  Manager.VavuroRuzeCollecting = true;
  TDoc& collected = Manager.GetVavuroRuze().Document();
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"one")}});
  ASSERT_TRUE(Manager.CollectClipboard());
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"two")}});
  ASSERT_TRUE(Manager.CollectClipboard());
  ASSERT_EQ(Text(collected), "one<2>|two<2>|");
  EXPECT_EQ(host.DefaultsAsked, (std::vector<int32_t>{6, 6})) << "plain text takes the plain-text template";
  TCharFormat attrs;
  GetCharAttrsAt(collected, TDocPos{1, 1, 0, 0}, attrs);
  EXPECT_EQ(attrs[csSize], 40);
  EXPECT_EQ(collected.ParAt(1)->Format[psSpaceAfter], 360);
  // Each sound with whether it was muted.
  const std::vector<testsupport::TScriptedEditingHost::TSound> sounds{{1, true}, {2380, false}, {1, true}, {2380, false}};
  EXPECT_EQ(host.PlayedSounds, sounds);
  // One undo takes back the new paragraph, its formats and the paste.
  Undo(collected);
  EXPECT_EQ(Text(collected), "one<2>|");
  GetCharAttrsAt(collected, TDocPos{0, 1, 0, 0}, attrs);
  EXPECT_EQ(attrs[csSize], 40) << "the first collection's own step stays";
  // Rich text asks for the rich-text template; collecting plain text asks for none.
  Clipboard.SetForeignContent({{cfRichText, "{\\rtf1\\ansi rich\\par}"}});
  ASSERT_TRUE(Manager.CollectClipboard());
  EXPECT_EQ(host.DefaultsAsked.back(), 0);
  Options().Edit.VavuroRuzeCollectsPlainText = true;
  const size_t asked = host.DefaultsAsked.size();
  Clipboard.SetForeignContent({{cfUnicodeText, Utf16(u"plain")}});
  ASSERT_TRUE(Manager.CollectClipboard());
  EXPECT_EQ(host.DefaultsAsked.size(), asked);
  EXPECT_EQ(Text(collected), "one<2>|rich<2>|plain<2>|");
  RegisterEditingHost(nullptr);
}

TEST_F(VavuroRuzeTest, ItStartsAsItsTemplateOrAsWhatItsFileKept) {
  // A home of its own: no user's collection is read or touched, and none is there to start with.
  struct TOwnHome {
    testsupport::TempDir Home;
    TOwnHome() {
      testsupport::UseAsHome(Home);
      TProgramLocation location;
      location.ProgramFileName = (Home / "bin/quillora").string();
      location.ProgramFolder = (Home / "bin/").string();
      SetProgramLocation(location);
    }
    ~TOwnHome() { SetProgramLocation(TProgramLocation{}); }
  } ownHome;
  ASSERT_FALSE(std::filesystem::exists(VavuroRuzeFileName()));
  auto templ = MakeDoc({"From the template"});
  testsupport::TScriptedEditingHost host;
  host.Template = templ.get();
  RegisterEditingHost(&host);
  {
    TClipboardManager manager{Clipboard};
    TDoc& fromTemplate = manager.GetVavuroRuze().Document();
    EXPECT_EQ(host.TemplatesAsked, std::vector<AnsiString>{"Vavuro Ruze.rtf"});
    EXPECT_EQ(Text(fromTemplate), "From the template<2>|");
    EXPECT_EQ(fromTemplate.FileName, VavuroRuzeFileName());
    EXPECT_FALSE(CanUndo(fromTemplate)) << "the template's content is no step to undo";
  }
  {
    // What an earlier run kept in the file comes back, unmodified and without the file open.
    std::filesystem::create_directories(VavuroRuzeFileName().parent_path());
    testsupport::WriteFileBytes(VavuroRuzeFileName(), "{\\rtf1\\ansi Kept before\\par Second clip\\par}");
    TClipboardManager manager{Clipboard};
    TDoc& kept = manager.GetVavuroRuze().Document();
    EXPECT_EQ(Text(kept), "Kept before<2>|Second clip<2>|");
    EXPECT_EQ(kept.Modified, 0);
    EXPECT_EQ(kept.File, nullptr);
    std::filesystem::remove(VavuroRuzeFileName());
  }
  RegisterEditingHost(nullptr);
  // Without templates the Vavuro Ruze is an empty new document.
  TClipboardManager manager{Clipboard};
  EXPECT_TRUE(manager.GetVavuroRuze().IsEmpty());
}

}  // namespace
