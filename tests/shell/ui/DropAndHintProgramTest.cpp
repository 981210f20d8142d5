// Files dropped from a file manager and the tool tips over notes and links, in the real program:
// a uri-list of an RTF and a PNG inserts both where it is dropped (with Ctrl, a hyperlink to
// each) as one step to undo; a note reference's tip shows its note, cut at 1024 characters, and
// a link to a bookmark in a numbered paragraph shows the paragraph's number with its sentence.
// Hovered toolbar and side-panel buttons show their hints as words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/FieldRegistry.h"
#include "editing/UndoHistory.h"
#include "ProgramTestSupport.h"
#include "core/ui/HintWindow.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/ControlBoard.h"
#include "support/ShownHint.h"
#include "shell/ui/MainForm.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/MouseTestSupport.h"
#include "window/ui/DocFormWidget.h"

namespace {

class DropAndHintProgramTest : public programtest::TProgramTest {
protected:
  // Opens the RTF through the program's open path; returns its document.
  TDoc& OpenText(const std::string& name, const std::string& rtf) {
    const std::filesystem::path path = home / name;
    std::ofstream(path, std::ios::binary) << rtf;
    EXPECT_TRUE(MainForm().OpenPath(path.string()));
    QApplication::processEvents();
    Widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
    EXPECT_NE(Widget, nullptr);
    return *Widget->Form()->Document();
  }
  TDocForm& Form() { return *Widget->Form(); }
  QWidget& Surface() { return Widget->Surface(); }
  std::string ParText(TDoc& doc, int32_t index) {
    TPar* par = doc.ParAt(index);
    par->BuildUnicodeText();
    const char16_t* chars = par->UnicodeChars();
    std::string text;
    for (int32_t i = 0; i < par->CharCount(); ++i) text += chars[i] < 128 ? static_cast<char>(chars[i]) : '?';
    return text;
  }
  std::string AllText(TDoc& doc) {
    std::string text;
    for (int32_t p = 0; p < doc.ParCount(); ++p) text += ParText(doc, p) + "|";
    return text;
  }
  // A drop of the urls at the character with the keys, as a file manager sends it.
  Qt::DropAction DropUrls(TDoc& doc, const QList<QUrl>& urls, int32_t par, int32_t ch, Qt::KeyboardModifiers keys) {
    const TPoint point = mousetest::CharBoundaryPoint(Form(), doc, par, ch);
    const QPoint at(point.X + 1, point.Y);
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&Surface(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&Surface(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&Surface(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QApplication::processEvents();
    QTest::qWait(20);
    return drop.dropAction();
  }
  TDocFormWidget* Widget = nullptr;
};

constexpr const char* kPlainTarget =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard Files: here\\par}";

TEST_F(DropAndHintProgramTest, AUriListOfAnRtfAndAPngInsertsBothOrWithCtrlLinksToThem) {
  const std::filesystem::path rtf = testsupport::DataDir() / "rtf" / "accent.rtf";
  const std::filesystem::path png = testsupport::DataDir() / "pictures" / "grey2.png";
  ASSERT_TRUE(std::filesystem::exists(rtf));
  ASSERT_TRUE(std::filesystem::exists(png));
  const QList<QUrl> urls{QUrl::fromLocalFile(QString::fromStdString(rtf.string())),
                         QUrl::fromLocalFile(QString::fromStdString(png.string()))};
  TDoc& doc = OpenText("target.rtf", kPlainTarget);
  const std::string before = AllText(doc);
  ASSERT_EQ(doc.ObjectCount(), 0);

  DropUrls(doc, urls, 0, 7, Qt::NoModifier);
  const std::string inserted = AllText(doc);
  EXPECT_NE(inserted.find("un caf"), std::string::npos) << inserted;
  EXPECT_NE(inserted.find("au coin"), std::string::npos) << inserted;
  EXPECT_EQ(doc.ObjectCount(), 1) << "the picture is inserted too";
  EXPECT_EQ(inserted.rfind("Files: ", 0), 0u) << "inserted at the drop point: " << inserted;
  EXPECT_NE(inserted.find("here"), std::string::npos);
  // Each file joins the list of its kind that the Insert File and Insert Picture buttons offer.
  ASSERT_GT(OptionsHolder().InsertDoc_Files.Count(), 0);
  EXPECT_EQ(OptionsHolder().InsertDoc_Files[0], rtf.string());
  ASSERT_GT(OptionsHolder().InsertPicture_Files.Count(), 0);
  EXPECT_EQ(OptionsHolder().InsertPicture_Files[0], png.string());
  EXPECT_EQ(OptionsHolder().InsertDoc_Files.Count() + OptionsHolder().InsertPicture_Files.Count(), 2);
  Widget->FlushPaint();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/dropped-files-inserted.png")));
  Undo(doc);
  EXPECT_EQ(AllText(doc), before) << "one step takes the whole drop back";

  // With Ctrl each file becomes a hyperlink to it, on a paragraph of its own.
  DropUrls(doc, urls, 0, 7, Qt::ControlModifier);
  RefreshFieldIndex(doc);
  std::vector<AnsiString> links;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == rtField && doc.FieldAt(i)->Kind == fkHyperlink) links.push_back(doc.FieldAt(i)->Text);
  ASSERT_EQ(links.size(), 2u) << AllText(doc);
  // At the drop point, a paragraph end between the two.
  EXPECT_EQ(AllText(doc), "Files: " + rtf.string() + "\x02|" + png.string() + "here\x02|");
  EXPECT_NE(links[0].find("accent.rtf"), AnsiString::npos) << links[0];
  EXPECT_NE(links[1].find("grey2.png"), AnsiString::npos) << links[1];
  EXPECT_EQ(doc.ObjectCount(), 0) << "nothing inserted from the files themselves";
  Widget->FlushPaint();
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/dropped-files-linked.png")));
  Undo(doc);
  EXPECT_EQ(AllText(doc), before);
}

// A note of 1200 characters, a second note of twenty short paragraphs, and a link to a bookmark
// at the start of a numbered paragraph.
std::string NotesAndNumberedTarget() {
  std::string longNote;
  for (int i = 0; i < 120; ++i) longNote += "note word ";
  std::string shortParagraphs;
  for (int i = 1; i <= 20; ++i) shortParagraphs += (i > 1 ? "\\par " : "") + std::string("p") + std::to_string(i);
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
         "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
         "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
         "\\pard Long{\\super\\chftn{\\footnote\\pard{\\super\\chftn} " + longNote + "}} and short"
         "{\\super\\chftn{\\footnote\\pard{\\super\\chftn} " + shortParagraphs + "}} notes.\\par"
         "\\pard See {\\field{\\*\\fldinst HYPERLINK \\\\l \"target\"}{\\fldrslt the target}} now.\\par"
         "\\pard\\ls1\\ilvl0 {\\*\\bkmkstart target}Numbered{\\*\\bkmkend target} target sentence.\\par}";
}

TEST_F(DropAndHintProgramTest, ANotesTipIsItsTextCutAt1024AndALinksTipGivesTheParagraphsNumber) {
  TDoc& doc = OpenText("notes.rtf", NotesAndNumberedTarget());
  RefreshFieldIndex(doc);
  std::vector<TField*> references;
  TField* link = nullptr;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* field = doc.FieldAt(i);
    if (field->Type == rtNoteRef) references.push_back(field);
    if (field->Type == rtField && field->Kind == fkHyperlink) link = field;
  }
  ASSERT_EQ(references.size(), 2u);
  ASSERT_NE(link, nullptr);
  // A point in the right half of the character at the position, whose nearest boundary is after it.
  const auto middleOf = [&](TDocPos pos) {
    const TPoint left = mousetest::CharBoundaryPoint(Form(), doc, pos.Par, pos.Char);
    const TPoint right = mousetest::CharBoundaryPoint(Form(), doc, pos.Par, pos.Char + 1);
    return TPoint{(left.X + 3 * right.X) / 4, left.Y};
  };
  const auto tipAt = [&](TDocPos pos) { return Form().HintAt(middleOf(pos)); };
  std::sort(references.begin(), references.end(),
            [&](TField* a, TField* b) { return GetFieldRange(doc, *a).Start.Char < GetFieldRange(doc, *b).Start.Char; });

  // The long note: its text trimmed, cut at 1024 characters with "..." after.
  const TDocHint longTip = tipAt(GetFieldRange(doc, *references[0]).Start);
  ASSERT_TRUE(longTip.Shown);
  ASSERT_EQ(longTip.Text.size(), 1024u + 3u);
  std::u16string expected;
  while (expected.size() < 1024) expected += u"note word ";
  expected.resize(1024);
  EXPECT_EQ(longTip.Text, expected + u"...");
  EXPECT_EQ(longTip.AskAgainAfter, 50);

  // The note of twenty paragraphs: its first and sixteen more, each after a carriage return.
  const TDocHint shortTip = tipAt(GetFieldRange(doc, *references[1]).Start);
  ASSERT_TRUE(shortTip.Shown);
  std::u16string paragraphs = u"p1";
  for (int i = 2; i <= 17; ++i) paragraphs += u"\rp" + std::u16string(1, u'0' + i / 10).substr(i < 10 ? 1 : 0) + std::u16string(1, u'0' + i % 10);
  EXPECT_EQ(shortTip.Text, paragraphs);

  // The link to the numbered paragraph's bookmark: the number, then the sentence without its stop.
  const TDocRange linkRange = GetFieldRange(doc, *link);
  const TDocHint linkTip = tipAt({linkRange.Start.Par, linkRange.Start.Char + 2, 0, 0});
  ASSERT_TRUE(linkTip.Shown);
  const TField* target = doc.FindBookmark("target");
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->Start.Char, 0);
  const std::u16string number = doc.ParAt(target->Start.Par)->GetListNumberText();
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(number.substr(0, 2), u"1.");
  EXPECT_EQ(linkTip.Text, number + u"Numbered target sentence" + u"\r\rUse Ctrl+Click to follow hyperlink");

  // The tool tip the window shows for it.
  const TPoint point = middleOf(GetFieldRange(doc, *references[1]).Start);
  const QPoint at(point.X, point.Y);
  QHelpEvent help(QEvent::ToolTip, at, Surface().mapToGlobal(at));
  QApplication::sendEvent(&Surface(), &help);
  ASSERT_NE(testsupport::ShownHintWindow(), nullptr);
  EXPECT_TRUE(testsupport::ShownHintText().startsWith(QStringLiteral("p1\np2\n"))) << testsupport::ShownHintText().toStdString();
  QTest::qWait(20);
  Widget->FlushPaint();
  // The window with the tip drawn where it stands.
  QImage shot = MainForm().grab().toImage();
  QPainter painter(&shot);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top == testsupport::ShownHintWindow())
      painter.drawPixmap(top->pos() - MainForm().mapToGlobal(QPoint(0, 0)), top->grab());
  painter.end();
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/note-reference-tip.png")));
  QTest::keyClick(&Surface(), Qt::Key_Shift);
}

// Hovering a toolbar button or a side-panel button shows its hint as words, never the markup
// that keeps Qt from reading the text as rich text.
TEST_F(DropAndHintProgramTest, HoveredToolbarAndSidePanelButtonsShowTheirHintsAsText) {
  DocumentSurface();
  if (!MainForm().findChild<TControlBoard*>()) CommandDispatcher().ExecuteCommand(6500);
  QApplication::processEvents();
  auto* board = MainForm().findChild<TControlBoard*>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->isVisible());
  std::vector<QToolButton*> buttons;
  for (QToolButton* button : MainForm().ToolbarArea().findChildren<QToolButton*>())
    if (button->isVisible() && !button->toolTip().isEmpty()) buttons.push_back(button);
  const size_t onToolbars = buttons.size();
  ASSERT_GT(onToolbars, 5u);
  for (QToolButton* button : board->findChildren<QToolButton*>())
    if (button->isVisible() && !button->toolTip().isEmpty()) buttons.push_back(button);
  ASSERT_GT(buttons.size(), onToolbars + 2);
  for (QToolButton* button : buttons) {
    const QPoint local(3, 3);
    QHelpEvent help(QEvent::ToolTip, local, button->mapToGlobal(local));
    QApplication::sendEvent(button, &help);
    THintWindow* hint = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<THintWindow*>(widget); window && window->isVisible()) hint = window;
    ASSERT_NE(hint, nullptr) << button->toolTip().toStdString();
    const QString shown = QString::fromStdU16String(hint->Text());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(QStringLiteral("<qt")) || shown.contains(QStringLiteral("<p ")) ||
                 shown.contains(QStringLiteral("&lt;")) || shown.contains(QStringLiteral("&amp;")))
        << shown.toStdString();
  }
  KeepPicture(MainForm(), "hovered-button-hint.png");
}

// Files dropped on the main window open one by one as documents, whatever their extension: the
// format is found from the content. A web page is no format of its own and opens as plain text;
// a sound file looks binary, so the person is asked first, and No leaves no window for it.
TEST_F(DropAndHintProgramTest, AWebPageDroppedOnTheMainWindowOpensAsTextAndASoundFileIsAskedAbout) {
  const std::filesystem::path page = home / "Page.HTM";
  std::ofstream(page, std::ios::binary) << "<html><body><p>Dropped <b>page</b></p></body></html>";
  const std::filesystem::path sound = home / "song.mp3";
  {
    std::ofstream out(sound, std::ios::binary);
    const char frame[] = {'\xFF', '\xFB', '\x90', '\x64', '\x00', '\x00', '\x01', '\x02'};
    for (int i = 0; i < 64; ++i) out.write(frame, sizeof frame);
  }
  presenter.Click(mbkNo);  // not as plain text
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(page.string())),
                QUrl::fromLocalFile(QString::fromStdString(sound.string()))});
  const QPoint at(MainForm().width() / 2, MainForm().height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&MainForm(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&MainForm(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  QApplication::processEvents();

  TDoc* opened = DocDispatcherInstance()->FindDocByName(page.string(), true);
  ASSERT_NE(opened, nullptr) << "the web page is opened as a document";
  EXPECT_EQ(AllText(*opened).rfind("<html><body><p>Dropped <b>page</b>", 0), 0u) << AllText(*opened);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].Text.find("song.mp3"), std::string::npos) << presenter.Shown[0].Text;
  EXPECT_NE(presenter.Shown[0].Text.find("as a plain text document?"), std::string::npos) << presenter.Shown[0].Text;
  EXPECT_EQ(DocDispatcherInstance()->FindDocByName(sound.string(), true), nullptr) << "no document for the sound";
}

}  // namespace
