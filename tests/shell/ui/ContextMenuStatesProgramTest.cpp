// The document window's context menus and the checked commands follow the document, in the real
// program: the note-reference and note menus offer the Go to and Convert items that apply and
// carry them out, the field menu's Update recomputes the field, the submenus' labels count what
// they act on, the section-break kinds and the cell alignments show the one in force, and the
// list, hyphenation and header/footer commands show their state.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QMenu>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldRegistry.h"
#include "editing/TableOfContents.h"
#include "editing/NoteCommands.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

class ContextMenuStatesProgramTest : public programtest::TProgramTest {
protected:
  // The menus pop up without a loop of their own, so the test looks at them and closes them.
  void SetUp() override {
    // Read before the program moves the current folder.
    census = testsupport::ReadFileBytes(programtest::CensusDocument());
    TProgramTest::SetUp();
    TDocFormWidget::SetPopupsModal(false);
  }
  void TearDown() override {
    TDocFormWidget::SetPopupsModal(true);
    TProgramTest::TearDown();
  }
  std::string census;  // the document the command census runs on
  TDoc& Open(const std::string& rtf) {
    testsupport::WriteFileBytes(home / "menus.rtf", rtf);
    EXPECT_TRUE(DocDispatcherInstance()->OpenPath((home / "menus.rtf").string()));
    QApplication::processEvents();
    return *DocDispatcherInstance()->ActiveDoc();
  }
  // The position of text in the document's paragraphs (any story).
  static TDocPos Find(TDoc& doc, const char* text) {
    const std::u16string wanted = QString::fromUtf8(text).toStdU16String();
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
      const WideString par = GetParagraphTextW(doc, p);
      const size_t at = std::u16string(par.begin(), par.end()).find(wanted);
      if (at != std::u16string::npos) return TDocPos{p, static_cast<int32_t>(at), 0, 0};
    }
    ADD_FAILURE() << "no " << text;
    return TDocPos{};
  }
  static std::string ParText(TDoc& doc, int32_t par) {
    const WideString text = GetParagraphTextW(doc, par);
    return QString::fromStdU16String(std::u16string(text.begin(), text.end())).toStdString();
  }
  // The context menu the Menu key opens at the caret.
  QMenu* OpenContextMenu(TDoc& doc) { return programtest::OpenContextMenu(doc); }
  // The item of a command in the menu or its submenus (their states brought up to date).
  static QAction* ActionOf(QMenu& menu, int32_t tag) { return programtest::MenuActionOf(menu, tag); }
  // The submenu whose label item carries the tag.
  static QString SubmenuTitle(QMenu& menu, int32_t tag) {
    for (QAction* action : menu.actions())
      if (action->menu() && action->data().toInt() == tag) return action->text();
    for (QAction* action : menu.actions())
      if (QMenu* submenu = action->menu())
        if (QString title = SubmenuTitle(*submenu, tag); !title.isEmpty()) return title;
    return {};
  }
  // The fields (not bookmarks or notes) that stand in the text.
  static std::vector<TField*> FieldsOf(TDoc& doc, int kind = -1) {
    RefreshFieldIndex(doc);
    std::vector<TField*> fields;
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (TField* field = doc.FieldAt(i);
          field->Type == rtField && (kind < 0 || field->Kind == kind) && FieldInText(doc, field->Handle))
        fields.push_back(field);
    return fields;
  }
  static bool Offered(QMenu& menu, int32_t tag) {
    QAction* action = ActionOf(menu, tag);
    return action && action->isVisible() && action->isEnabled();
  }
  static void Save(QWidget& widget, const char* name) {
    EXPECT_TRUE(widget.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/%1").arg(QLatin1String(name))));
  }
  // The submenu that holds the command's item, as it shows.
  static void SaveSubmenu(QMenu& menu, int32_t tag, const char* name) {
    QAction* action = ActionOf(menu, tag);
    ASSERT_NE(action, nullptr);
    for (QAction* item : menu.actions())
      if (QMenu* submenu = item->menu(); submenu && submenu->actions().contains(action)) {
        submenu->adjustSize();
        Save(*submenu, name);
        return;
      }
  }
  // Runs the menu's item as a click would, the menu closed first.
  static void Choose(QMenu& menu, int32_t tag) {
    QAction* action = ActionOf(menu, tag);
    ASSERT_NE(action, nullptr) << tag;
    menu.hide();
    action->trigger();
    QApplication::processEvents();
  }
};

constexpr const char* kNotes =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard\\plain Foot{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Below the page.\\par} and "
    "end{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} After the text.\\par} here.\\par"
    "\\pard\\plain Dated {\\field{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt 1999}} now.\\par}";

// Over a footnote's reference: Go to Footnote and Convert to Endnote, not their endnote twins;
// Go to Footnote takes the caret into the note; over the note Go to Footnote Reference takes it
// back; Convert to Endnote makes it an endnote.
TEST_F(ContextMenuStatesProgramTest, TheNoteMenusOfferWhatAppliesAndDoIt) {
  TDoc& doc = Open(kNotes);
  const TDocPos foot = Find(doc, "Foot");
  SetSelection(doc, foot.Par, foot.Char + 4, 0, foot.Char + 5, foot.Par);
  QMenu* menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Offered(*menu, 5055));
  EXPECT_FALSE(Offered(*menu, 5056)) << "Go to Endnote over a footnote";
  EXPECT_TRUE(Offered(*menu, 5058)) << "Convert to Endnote";
  EXPECT_FALSE(Offered(*menu, 5057));
  EXPECT_FALSE(Offered(*menu, 5059));
  EXPECT_EQ(SubmenuTitle(*menu, 150224).toStdString(), "&Footnote Reference");
  Save(*menu, "context-note-reference.png");
  Choose(*menu, 5055);
  EXPECT_EQ(doc.StoryOfPar(doc.Edit.Caret.Par), stFootnotes);
  EXPECT_NE(ParText(doc, doc.Edit.Caret.Par).find("Below the page."), std::string::npos);

  // Inside the note: back to its reference.
  const TDocPos below = Find(doc, "Below");
  SetCaretPos(doc, TDocPos{below.Par, below.Char + 2, 0, 0}, cmDeselect);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Offered(*menu, 5060));
  EXPECT_FALSE(Offered(*menu, 5061));
  EXPECT_EQ(SubmenuTitle(*menu, 150225).toStdString(), "&Footnote");
  Save(*menu, "context-note.png");
  Choose(*menu, 5060);
  EXPECT_EQ(doc.Edit.Caret.Par, foot.Par);
  EXPECT_EQ(doc.Edit.Caret.Char, foot.Char + 4);

  // Convert to Endnote: both notes are endnotes now.
  SetSelection(doc, foot.Par, foot.Char + 4, 0, foot.Char + 5, foot.Par);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  Choose(*menu, 5058);
  EXPECT_TRUE(GetNotes(doc, stFootnotes).empty());
  EXPECT_EQ(GetNotes(doc, stEndnotes).size(), 2u);

  // Over both references, now endnotes: the one conversion back to footnotes, for both.
  const TDocPos here = Find(doc, " here.");
  SetSelection(doc, foot.Par, 0, 0, here.Char, foot.Par);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Offered(*menu, 5056)) << "two references: no Go to";
  EXPECT_TRUE(Offered(*menu, 5057));
  EXPECT_EQ(ActionOf(*menu, 5057)->text().section(QLatin1Char('\t'), 0, 0).toStdString(), "&Convert to Footnotes");
  EXPECT_EQ(SubmenuTitle(*menu, 150224).toStdString(), "&Endnote References (2)");
  Choose(*menu, 5057);
  EXPECT_EQ(GetNotes(doc, stFootnotes).size(), 2u);
  EXPECT_TRUE(GetNotes(doc, stEndnotes).empty());
}

// The field menu's Update recomputes the DATE field under it; its label names the field.
TEST_F(ContextMenuStatesProgramTest, TheFieldMenusUpdateRecomputesTheField) {
  TDoc& doc = Open(kNotes);
  const TDocPos year = Find(doc, "1999");
  SetCaretPos(doc, TDocPos{year.Par, year.Char + 2, 0, 0}, cmDeselect);
  QMenu* menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Offered(*menu, 4900));
  EXPECT_EQ(SubmenuTitle(*menu, 150220).toStdString(), "&Field (Current Date)");
  Save(*menu, "context-field.png");
  Choose(*menu, 4900);
  const std::string now = QDate::currentDate().toString(QStringLiteral("yyyy")).toStdString();
  EXPECT_EQ(ParText(doc, year.Par), "Dated " + now + " now.");
}

// The same on a dated field that follows a footnote's reference in its paragraph, with the day's
// full date as its picture: the field menu offers Update, and Update writes today's date.
TEST_F(ContextMenuStatesProgramTest, TheFieldMenusUpdateWorksOnAFieldAfterANoteReference) {
  TDoc& doc = Open(census);
  const TDocPos year = Find(doc, "2001");
  SetCaretPos(doc, TDocPos{year.Par, year.Char + 2, 0, 0}, cmDeselect);
  QMenu* menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  Save(*menu, "context-field-after-note.png");
  ASSERT_TRUE(Offered(*menu, 4900));
  Choose(*menu, 4900);
  const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  EXPECT_NE(ParText(doc, year.Par).find("Dated " + today + " here."), std::string::npos) << ParText(doc, year.Par);
}

// The text menu's section-break kinds check the kind of the break under the caret; the table
// menu's cell alignments check the one the cells share, and none when they differ.
TEST_F(ContextMenuStatesProgramTest, SectionBreakKindsAndCellAlignmentsShowTheOneInForce) {
  TDoc& doc = Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                   "\\sectd\\sbkeven\\pard\\plain First section.\\sect\\sectd\\sbkpage"
                   "\\trowd\\clvertalc\\cellx2000\\clvertalc\\cellx6000\\pard\\plain\\intbl\\qc one\\cell"
                   "\\pard\\plain\\intbl\\qc two\\cell\\row"
                   "\\trowd\\clvertalb\\cellx2000\\cellx6000\\pard\\plain\\intbl\\qr three\\cell"
                   "\\pard\\plain\\intbl four\\cell\\row"
                   "\\pard\\plain Last.\\par}");
  ASSERT_GE(doc.SectionCount(), 2);
  // The caret on the first section's break mark.
  const TDocPos first = Find(doc, "First section.");
  const TPar* par = doc.ParAt(first.Par);
  const TSection* section = par->GetSectionBreak();
  ASSERT_NE(section, nullptr) << "the first paragraph ends in a section break";
  SetCaretPos(doc, TDocPos{first.Par, par->CharCount() - 1, 0, 0}, cmDeselect);
  QMenu* menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  Save(*menu, "context-section-break.png");
  for (int32_t kind = 0; kind < 4; ++kind) {
    QAction* action = ActionOf(*menu, 15650 + kind);
    ASSERT_NE(action, nullptr) << 15650 + kind;
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->isChecked(), kind == section->Format.BreakKind) << 15650 + kind;
  }
  // Another kind chosen: the menu shows it next time.
  const int32_t before = section->Format.BreakKind;
  const int32_t chosen = before == sbOddPage ? sbContinuous : sbOddPage;
  Choose(*menu, 15650 + chosen);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(ActionOf(*menu, 15650 + chosen)->isChecked());
  EXPECT_FALSE(ActionOf(*menu, 15650 + before)->isChecked());
  menu->hide();
  // Inside the text, not on the mark: the kinds are not offered.
  SetCaretPos(doc, TDocPos{first.Par, 2, 0, 0}, cmDeselect);
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(15650));

  // Both cells of the first row: centred both ways.
  const TDocPos one = Find(doc, "one");
  const TDocPos two = Find(doc, "two");
  SetSelection(doc, one.Par, 0, 0, 3, two.Par);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  Save(*menu, "context-table-cells.png");
  for (int32_t tag = 16120; tag <= 16128; ++tag) {
    QAction* action = ActionOf(*menu, tag);
    ASSERT_NE(action, nullptr) << tag;
    EXPECT_EQ(action->isChecked(), tag == 16124) << tag;
  }
  menu->hide();
  // The second row's cells differ: nothing is checked.
  const TDocPos three = Find(doc, "three");
  const TDocPos four = Find(doc, "four");
  SetSelection(doc, three.Par, 0, 0, 4, four.Par);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  for (int32_t tag = 16120; tag <= 16128; ++tag) {
    QAction* action = ActionOf(*menu, tag);
    ASSERT_NE(action, nullptr) << tag;
    EXPECT_FALSE(action->isChecked()) << tag;
  }
  menu->hide();
  // The third cell alone: bottom right.
  SetCaretPos(doc, TDocPos{three.Par, 1, 0, 0}, cmDeselect);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(ActionOf(*menu, 16128)->isChecked());
  menu->hide();
}

// Bullets, Numbering and Outline show the caret paragraph's list; the list menu's label names its
// kind; automatic hyphenation shows whether the document hyphenates.
TEST_F(ContextMenuStatesProgramTest, ListAndHyphenationCommandsShowTheDocumentsState) {
  TDoc& doc = Open(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Symbol;}}"
      "{\\*\\listtable"
      "{\\list\\listsimple{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\f1}\\listid1}"
      "{\\list\\listsimple{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid2}"
      "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}\\listid3}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}"
      "{\\listoverride\\listid3\\ls3}}"
      "\\pard\\plain\\ls1 Bulleted\\par"
      "\\pard\\plain\\ls2 Numbered\\par"
      "\\pard\\plain\\ls3 Outlined\\par"
      "\\pard\\plain Plain\\par}");
  struct TCase {
    const char* Text;
    bool Bullets, Numbering, Outline;
    const char* Label;  // of the list menu; none outside lists
  };
  const TCase cases[] = {
      {"Bulleted", true, false, false, "Simple Bulleted &List"},
      {"Numbered", false, true, false, "Simple Numbered &List"},
      {"Outlined", false, true, true, "Outline &List"},
      {"Plain", false, false, false, nullptr},
  };
  for (const TCase& c : cases) {
    SetCaretPos(doc, TDocPos{Find(doc, c.Text).Par, 1, 0, 0}, cmDeselect);
    MainForm().UpdateCommandStates();
    EXPECT_EQ(CommandManager().IsCommandChecked(9320), c.Bullets) << c.Text;
    EXPECT_EQ(CommandManager().IsCommandChecked(9321), c.Numbering) << c.Text;
    EXPECT_EQ(CommandManager().IsCommandChecked(9322), c.Outline) << c.Text;
    if (auto* bullets = qobject_cast<TToolbarButton*>(Toolbars().FindControl(9320))) {
      EXPECT_EQ(bullets->Pressed(), c.Bullets) << c.Text;
    }
    if (!c.Label) continue;
    QMenu* menu = OpenContextMenu(doc);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SubmenuTitle(*menu, 150210).toStdString(), c.Label);
    if (c.Bullets) Save(*menu, "context-list.png");
    menu->hide();
  }
  EXPECT_FALSE(CommandManager().IsCommandChecked(875));
  CommandDispatcher().ExecuteCommand(875);
  EXPECT_TRUE(doc.AutoHyphenation);
  EXPECT_TRUE(CommandManager().IsCommandChecked(875));
}

// The list menu offers Promote only on an item below its list's first level, and Resume Previous
// List only after an earlier list equal to the item's; chosen there, each changes the item.
TEST_F(ContextMenuStatesProgramTest, PromoteAndResumeAreOfferedOnlyWhereTheyChangeTheItem) {
  TDoc& doc = Open(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
      "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}\\listid3}}"
      "{\\*\\listoverridetable{\\listoverride\\listid3\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid3\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls2}}"
      "\\pard\\plain\\ls1\\ilvl0 First top\\par"
      "\\pard\\plain\\ls1\\ilvl1 First inner\\par"
      "\\pard\\plain Between\\par"
      "\\pard\\plain\\ls2\\ilvl0 Second top\\par}");
  const int32_t firstList = doc.ParAt(Find(doc, "First top").Par)->Format[psList];
  ASSERT_NE(firstList, doc.ParAt(Find(doc, "Second top").Par)->Format[psList]) << "two lists";
  struct TCase {
    const char* Text;
    bool Promote, Resume;
  };
  const TCase cases[] = {
      {"First top", false, false},   // on the first level, in the first list
      {"First inner", true, false},  // below the first level
      {"Second top", false, true},   // after an equal list
  };
  for (const TCase& c : cases) {
    SetCaretPos(doc, TDocPos{Find(doc, c.Text).Par, 2, 0, 0}, cmDeselect);
    QMenu* menu = OpenContextMenu(doc);
    ASSERT_NE(menu, nullptr) << c.Text;
    EXPECT_EQ(Offered(*menu, 9340), c.Promote) << c.Text;
    EXPECT_EQ(Offered(*menu, 9351), c.Resume) << c.Text;
    EXPECT_TRUE(Offered(*menu, 9341)) << c.Text;
    menu->hide();
    QApplication::processEvents();
  }
  SetCaretPos(doc, TDocPos{Find(doc, "First inner").Par, 2, 0, 0}, cmDeselect);
  QMenu* menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  Choose(*menu, 9340);
  EXPECT_EQ(doc.ParAt(Find(doc, "First inner").Par)->Format[psListLevel], 0);
  SetCaretPos(doc, TDocPos{Find(doc, "Second top").Par, 2, 0, 0}, cmDeselect);
  menu = OpenContextMenu(doc);
  ASSERT_NE(menu, nullptr);
  Choose(*menu, 9351);
  EXPECT_EQ(doc.ParAt(Find(doc, "Second top").Par)->Format[psList], firstList) << "the item goes on with the first list";
}

// Select List Level names the level it selects, counted from one, and selects the items of the
// caret's list on that level only.
TEST_F(ContextMenuStatesProgramTest, SelectListLevelNamesTheCaretsLevelAndSelectsItsItems) {
  TDoc& doc = Open(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
      "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}\\listid3}}"
      "{\\*\\listoverridetable{\\listoverride\\listid3\\listoverridecount0\\ls1}}"
      "\\pard\\plain\\ls1\\ilvl0 Outer one\\par"
      "\\pard\\plain\\ls1\\ilvl1 Inner one\\par"
      "\\pard\\plain\\ls1\\ilvl0 Outer two\\par"
      "\\pard\\plain\\ls1\\ilvl1 Inner two\\par}");
  struct TCase {
    const char* Text;
    const char* Caption;
    const char* Selected[2];  // the items the command selects
  };
  const TCase cases[] = {
      {"Outer two", "Select List Le&vel 1", {"Outer one", "Outer two"}},
      {"Inner one", "Select List Le&vel 2", {"Inner one", "Inner two"}},
  };
  for (const TCase& c : cases) {
    SetCaretPos(doc, TDocPos{Find(doc, c.Text).Par, 2, 0, 0}, cmDeselect);
    QMenu* menu = OpenContextMenu(doc);
    ASSERT_NE(menu, nullptr) << c.Text;
    QAction* item = ActionOf(*menu, 9361);
    ASSERT_NE(item, nullptr) << c.Text;
    EXPECT_TRUE(item->isVisible()) << c.Text;
    EXPECT_EQ(item->text().toStdString(), c.Caption);
    Choose(*menu, 9361);
    ASSERT_EQ(doc.Edit.Selection.Count(), 2) << c.Text;
    for (int32_t i = 0; i < 2; ++i)
      EXPECT_EQ(doc.Edit.Selection.GetRange(i)->Start.Par, Find(doc, c.Selected[i]).Par) << c.Text;
  }
}

// Same as Previous shows whether the edited header is an earlier section's: entering the second
// section's header gives it one of its own (unchecked); Same as Previous then shows the first
// section's again (checked). The first section's header is always its own.
TEST_F(ContextMenuStatesProgramTest, SameAsPreviousIsCheckedForAnInheritedHeader) {
  TDoc& doc = Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                   "\\sectd\\sbkpage{\\header\\pard\\plain Top of every page.\\par}"
                   "\\pard\\plain First section.\\par\\sect\\sectd\\sbkpage\\pard\\plain Second section.\\par}");
  ASSERT_GE(doc.SectionCount(), 2);
  doc.PaginateRest();
  ASSERT_GE(doc.PageCount(), 2) << "the second section starts a page";
  SetCaretPos(doc, Find(doc, "First section."), cmDeselect);
  CommandDispatcher().ExecuteCommand(7200);
  ASSERT_TRUE(doc.IsEditingHeaderFooter());
  EXPECT_TRUE(CommandManager().IsCommandChecked(7200));
  EXPECT_FALSE(CommandManager().IsCommandChecked(7340)) << "the first section's header is its own";
  CommandDispatcher().ExecuteCommand(7200);
  ASSERT_FALSE(doc.IsEditingHeaderFooter());

  SetCaretPos(doc, Find(doc, "Second section."), cmDeselect);
  TDocPos located = doc.Edit.Caret;
  doc.LocatePosition(located, false);
  ASSERT_EQ(doc.SectionOfPage(located.Page), doc.SectionAt(1))
      << "page " << located.Page << " of " << doc.PageCount() << "; sections of pages 0, 1: " << doc.SectionOfPage(0)
      << " " << doc.SectionOfPage(1) << "; sections " << doc.SectionAt(0) << " " << doc.SectionAt(1);
  CommandDispatcher().ExecuteCommand(7200);
  ASSERT_TRUE(doc.IsEditingHeaderFooter());
  EXPECT_EQ(doc.SectionOfPage(doc.EditedHeaderFooterPage), doc.SectionAt(1)) << "the caret's page's header";
  EXPECT_FALSE(CommandManager().IsCommandChecked(7340));
  presenter.Click(mbkYes);  // "Do you want to remove this header/footer ...?"
  const TField* own = doc.EditedHeaderFooter;
  ASSERT_TRUE(CommandDispatcher().IsCommandEnabled(7340));
  CommandDispatcher().ExecuteCommand(7340);
  EXPECT_EQ(presenter.Shown.size(), 1u) << "the question was asked";
  EXPECT_NE(doc.EditedHeaderFooter, own) << "the first section's header is edited now";
  EXPECT_TRUE(CommandManager().IsCommandChecked(7340)) << "the second section shows the first one's header";
  MainForm().UpdateCommandStates();
  Save(MainForm(), "same-as-previous.png");
}

}  // namespace

constexpr const char* kLinkAndField =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard\\plain See {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt the target}} here.\\par"
    "\\pard\\plain Dated {\\field{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt 1999}} now.\\par}";

// Deactivate and Delete of the hyperlink menu, Convert To Text and Delete of the field menu:
// each changes the field under the caret as its item says, and one Undo takes it back.
TEST_F(ContextMenuStatesProgramTest, TheHyperlinkAndFieldMenusDeactivateConvertAndDelete) {
  struct TCase {
    int32_t Tag;
    const char* Within;  // text of the field the menu is opened on
    int32_t Par;
    const char* After;   // that paragraph's text afterwards
    int32_t Fields;      // fields of the document afterwards
  };
  const TCase cases[] = {
      {4560, "the target", 0, "See the target here.", 1},
      {4565, "the target", 0, "See  here.", 1},
      {4920, "1999", 1, "Dated 1999 now.", 1},
      {4925, "1999", 1, "Dated  now.", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tag);
    TDoc& doc = Open(kLinkAndField);
    RefreshFieldIndex(doc);
    const int32_t fieldsBefore = static_cast<int32_t>(FieldsOf(doc).size());
    ASSERT_EQ(fieldsBefore, 2);
    const std::string before = ParText(doc, c.Par);
    const TDocPos at = Find(doc, c.Within);
    SetCaretPos(doc, TDocPos{at.Par, at.Char + 2, 0, 0}, cmDeselect);
    QMenu* menu = OpenContextMenu(doc);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Offered(*menu, c.Tag));
    if (c.Tag == 4560) SaveSubmenu(*menu, c.Tag, "context-hyperlink.png");
    Choose(*menu, c.Tag);
    EXPECT_EQ(ParText(doc, c.Par), c.After);
    RefreshFieldIndex(doc);
    EXPECT_EQ(static_cast<int32_t>(FieldsOf(doc).size()), c.Fields);
    CommandDispatcher().ExecuteCommand(3840);  // Undo
    QApplication::processEvents();
    EXPECT_EQ(ParText(doc, c.Par), before);
    RefreshFieldIndex(doc);
    EXPECT_EQ(static_cast<int32_t>(FieldsOf(doc).size()), fieldsBefore);
    DocDispatcherInstance()->CloseDocument(doc);
  }
}

// The table-of-contents menu: Update Page Numbers Only puts a page number changed by hand back,
// Update Entire Table rebuilds the table from the headings as they now are, Convert To Text
// leaves the lines without the table's field and links, and Delete removes the table's lines;
// one Undo takes each back.
TEST_F(ContextMenuStatesProgramTest, TheTableOfContentsMenuUpdatesConvertsAndDeletes) {
  const std::string headings = testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "editing" / "headings.rtf");
  const auto openWithTable = [&]() -> TDoc& {
    TDoc& doc = Open(headings);
    doc.PaginateRest();
    SetCaretPos(doc, TDocPos{0, 0, 0, 0}, cmDeselect);
    TTocRequest request;
    request.Options.PageNum = true;
    request.Options.RightAlign = true;
    request.Options.Levels = 3;
    request.Options.ShowTitle = false;
    Options().Internal.TOC = request.Options;
    TInsertTableOfContentsArgs toc;
    toc.Options = &request;
    ExecuteCommand(doc, toc);
    EXPECT_EQ(toc.Entries, 3);
    SetCaretPos(doc, TDocPos{1, 2, 0, 0}, cmDeselect);
    return doc;
  };
  const auto choose = [&](TDoc& doc, int32_t tag) {
    QMenu* menu = OpenContextMenu(doc);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Offered(*menu, tag)) << tag;
    if (tag == 4620) SaveSubmenu(*menu, tag, "context-toc.png");
    Choose(*menu, tag);
  };
  const auto undo = [] {
    CommandDispatcher().ExecuteCommand(3840);
    QApplication::processEvents();
  };

  // The page break before "Details" goes: the table's page number for it is stale until the
  // page numbers are updated.
  TDoc& doc = openWithTable();
  ASSERT_EQ(ParText(doc, 1).find("Details"), 0u);
  ASSERT_EQ(ParText(doc, 1).back(), '2');
  const int32_t pageBreak = Find(doc, "Body one").Par + 1;
  TDeleteRangeArgs join;
  join.Start = TDocPos{pageBreak, 0, 0, 0};
  join.End = TDocPos{pageBreak + 1, 0, 0, 0};
  ExecuteCommand(doc, join);
  doc.PaginateRest();
  ASSERT_EQ(ParText(doc, 1).back(), '2');
  SetCaretPos(doc, TDocPos{1, 2, 0, 0}, cmDeselect);
  choose(doc, 4630);
  EXPECT_EQ(ParText(doc, 1).back(), '1') << ParText(doc, 1);
  EXPECT_EQ(FieldsOf(doc, fkPageRef).size(), 3u);

  // A heading deleted leaves the rebuilt table.
  const int32_t summary = Find(doc, "Body three").Par - 1;
  ASSERT_EQ(ParText(doc, summary), "Summary");
  TDeleteRangeArgs heading;
  heading.Start = TDocPos{summary, 0, 0, 0};
  heading.End = TDocPos{summary + 1, 0, 0, 0};
  ExecuteCommand(doc, heading);
  SetCaretPos(doc, TDocPos{1, 2, 0, 0}, cmDeselect);
  choose(doc, 4620);
  EXPECT_EQ(FieldsOf(doc, fkToc).size(), 1u);
  EXPECT_EQ(FieldsOf(doc, fkHyperlink).size(), 2u) << "two headings are left";
  EXPECT_EQ(ParText(doc, 2), "Contents go here");
  DocDispatcherInstance()->CloseDocument(doc);

  // Convert To Text: the lines stay, the field and the links go.
  TDoc& converted = openWithTable();
  const int32_t pars = converted.ParCount();
  choose(converted, 4650);
  EXPECT_TRUE(FieldsOf(converted, fkToc).empty());
  EXPECT_TRUE(FieldsOf(converted, fkHyperlink).empty());
  EXPECT_EQ(ParText(converted, 1).find("Details"), 0u);
  EXPECT_EQ(converted.ParCount(), pars);
  undo();
  EXPECT_EQ(FieldsOf(converted, fkToc).size(), 1u);
  DocDispatcherInstance()->CloseDocument(converted);

  // Delete: the three lines go, as one step.
  presenter.Click(mbkNo);  // the heading bookmarks stay
  TDoc& deleted = openWithTable();
  choose(deleted, 4655);
  EXPECT_TRUE(FieldsOf(deleted, fkToc).empty());
  EXPECT_EQ(ParText(deleted, 0), "Contents go here");
  EXPECT_EQ(deleted.ParCount(), pars - 3);
  undo();
  EXPECT_EQ(deleted.ParCount(), pars);
  EXPECT_EQ(FieldsOf(deleted, fkToc).size(), 1u);
  EXPECT_EQ(ParText(deleted, 1).find("Details"), 0u);
}
