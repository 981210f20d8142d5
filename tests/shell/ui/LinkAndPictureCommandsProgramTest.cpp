// Commands of the document window's menus and keys that need the right text under the caret:
// Back and Forward (Alt+Left, Alt+Right) step through the links followed in the document, the
// hyperlink menu's Convert To URL shows the link's address as its text, and the picture menu's
// Reduce Quality offers exactly the colour counts below the picture's own and reduces it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QProgressBar>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramTestSupport.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "editing/CaretMoves.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/MainForm.h"
#include "window/ui/DocFormWidget.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

std::string ParText(TDoc& doc, int32_t par) {
  const TDocRange range{TDocPos{par, 0, 0, 0}, TDocPos{par, doc.ParAt(par)->CharCount() - 1, 0, 0}};
  return QString::fromStdU16String(GetRangeTextW(doc, range, false)).toStdString();
}

class LinkAndPictureCommandsProgramTest : public TProgramTest {
protected:
  // Writes the RTF to a file of its own and opens it as a person does.
  TDoc& Open(const std::string& rtf) {
    const fs::path file = home / "source" / "links.rtf";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << rtf;
    TDoc* doc = OpenCopyWithCtrlO(file);
    EXPECT_NE(doc, nullptr);
    return *doc;
  }
  // The item of the command in the context menu opened at the caret, its state brought up to
  // date; nullptr when the menu does not hold it.
  QAction* ContextItem(TDoc& doc, int32_t command) {
    DocFormWidgetOf(doc)->SetPopupsModal(false);
    QMenu* menu = OpenContextMenu(doc);
    if (!menu) return nullptr;
    FMenus.push_back(menu);
    return MenuActionOf(*menu, command);
  }
  void CloseMenus() {
    for (QMenu* menu : FMenus) menu->hide();
    FMenus.clear();
    QApplication::processEvents();
  }
  void TearDown() override {
    CloseMenus();
    TProgramTest::TearDown();
  }

private:
  std::vector<QMenu*> FMenus;
};

TEST_F(LinkAndPictureCommandsProgramTest, BackAndForwardStepThroughTheLinksFollowed) {
  TDoc& doc = Open(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
      "\\pard\\plain See {\\field{\\*\\fldinst HYPERLINK \\\\l \"terms\"}{\\fldrslt the terms}} below.\\par"
      "\\pard\\plain Filler.\\par"
      "\\pard\\plain {\\*\\bkmkstart terms}Terms{\\*\\bkmkend terms} apply.\\par}");
  ASSERT_EQ(ParText(doc, 2), "Terms apply.");
  SetCaretPos(doc, TDocPos{0, 6, 0, 0}, cmDeselect);
  MainForm().UpdateCommandStates();
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(4546)) << "nothing followed yet";
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(4547));
  QAction* open = ContextItem(doc, 4545);
  ASSERT_NE(open, nullptr);
  open->trigger();
  CloseMenus();
  ASSERT_EQ(doc.Edit.Caret.Par, 2) << "the link went to its bookmark";
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(4546));
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(4547));
  PressInDocument(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(doc.Edit.Caret.Par, 0) << "Back returns to the link";
  EXPECT_EQ(doc.Edit.Caret.Char, 4);
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(4546));
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(4547));
  PressInDocument(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(doc.Edit.Caret.Par, 2) << "Forward follows the link again";
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(4546));
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(4547));
}

TEST_F(LinkAndPictureCommandsProgramTest, ConvertToUrlShowsTheLinksAddressAsItsText) {
  TDoc& doc = Open(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
      "\\pard\\plain Read {\\field{\\*\\fldinst HYPERLINK \"http://example.org/guide.html\"}{\\fldrslt the guide}} now.\\par"
      "\\pard\\plain And {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt http://example.org/}}.\\par}");
  struct TCase {
    int32_t Par, Char;
    bool Enabled;
    const char* After;
  };
  const TCase cases[] = {
      {1, 6, false, "And http://example.org/."},  // its text is its address already
      {0, 7, true, "Read http://example.org/guide.html now."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.After);
    SetCaretPos(doc, TDocPos{c.Par, c.Char, 0, 0}, cmDeselect);
    QAction* convert = ContextItem(doc, 4561);
    ASSERT_NE(convert, nullptr) << "the hyperlink menu has Convert To URL";
    EXPECT_EQ(convert->isEnabled(), c.Enabled);
    if (convert->isEnabled()) convert->trigger();
    CloseMenus();
    EXPECT_EQ(ParText(doc, c.Par), c.After);
  }
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(ParText(doc, 0), "Read the guide now.") << "one Ctrl+Z takes it back";
}

// A picture of 512 colours: every colour count of the menu lies below it; reduced to 8 colours,
// only 2 and 4 stay offered.
TEST_F(LinkAndPictureCommandsProgramTest, ReduceQualityOffersTheColourCountsBelowThePicturesAndReducesIt) {
  const std::string png = ManyColoursPngHex();
  ASSERT_FALSE(png.empty());
  TDoc& doc = Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\plain A picture: "
                   "{\\pict\\pngblip\\picw32\\pich16\\picwgoal480\\pichgoal240 " +
                   png + "}\\par}");
  SetSelection(doc, 0, 11, 0, 12, 0);
  std::vector<TSelectedObject> selected;
  ASSERT_TRUE(GetSelectedObjects(doc, &selected));
  ASSERT_EQ(selected.size(), 1u);
  TDocObject& picture = *selected.front().Object;
  ASSERT_GT(picture.Image->ColorCount(), 256) << "(the count stops above 256)";
  for (int32_t command = 15050; command <= 15057; ++command) {
    QAction* item = ContextItem(doc, command);
    ASSERT_NE(item, nullptr) << command;
    EXPECT_TRUE(item->isEnabled()) << command;
    EXPECT_TRUE(item->isVisible()) << command;
    CloseMenus();
  }
  QAction* eight = ContextItem(doc, 15052);
  ASSERT_NE(eight, nullptr);
  // The status-bar progress moves while the picture's rows are counted and mapped, not only
  // when the reduction has ended.
  std::vector<int> steps;
  QProgressBar& bar = MainForm().ProgressBar();
  const QMetaObject::Connection watching =
      QObject::connect(&bar, &QProgressBar::valueChanged, [&steps](int value) { steps.push_back(value); });
  eight->trigger();
  QObject::disconnect(watching);
  CloseMenus();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), bar.maximum()) << "ended full";
  EXPECT_GT(std::count_if(steps.begin(), steps.end(), [&bar](int value) { return value > 0 && value < bar.maximum(); }), 3)
      << "the bar moved along the rows";
  EXPECT_EQ(MainForm().GetStatusText(), "Processing image ...");
  ASSERT_NE(picture.Image, nullptr);
  EXPECT_LE(picture.Image->ColorCount(), 8);
  SetSelection(doc, 0, 11, 0, 12, 0);
  MainForm().UpdateCommandStates();
  for (int32_t command = 15050; command <= 15057; ++command)
    EXPECT_EQ(CommandDispatcher().IsCommandEnabled(command), command < 15052) << command;
  KeepPicture(MainForm(), "reduce-quality-8-colours.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_GT(picture.Image->ColorCount(), 256) << "Ctrl+Z gives the picture back";
}

}  // namespace
