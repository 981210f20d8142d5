// The clip library in the real program: a library the test makes in the data folder of its home,
// searched by the clip chooser that typed clip keys open, and shown on the side panel's Clip
// Library page, whose clips go into the document by a double click, by a drag or by Enter in the
// chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QClipboard>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "pictures/PngImage.h"
#include "document/Par.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/toolbars/ControlBoardModel.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/PreviewForms.h"
#include "shell/ui/SpellingLink.h"
#include "support/TestSupport.h"
#include "window/ClipLibrary.h"
#include "window/DocFormServices.h"
#include "window/ui/ClipChooserForm.h"
#include "window/ui/ClipLibPanel.h"
#include "window/ui/OrganizeClipLibForm.h"
#include "platform/Clipboard.h"
#include "window/DocFormDragDrop.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace fs = std::filesystem;

namespace {

// A PNG of the size in one colour (0xRRGGBB).
std::string ColouredPng(int32_t width, int32_t height, uint32_t rgb) {
  TPNGImage png;
  png.SetFormat(width, height, 24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) png.SetPixel(x, y, rgb);
  std::vector<uint8_t> bytes;
  png.SaveToStream(bytes);
  return std::string(bytes.begin(), bytes.end());
}

class ClipLibraryProgramTest : public programtest::TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    Folder = ClipLibrary().Folder();
    Write("Images/Star.png", ColouredPng(80, 40, 0xCC2020));
    Write("Images/Stamp.png", ColouredPng(20, 20, 0x2020CC));
    Write("Text/Standard letter.rtf", "{\\rtf1\\ansi Dear Sir,\\par}");
    Options().ClipLib.ReplaceAsYouType = true;
  }
  void TearDown() override {
    Options().ClipLib.ReplaceAsYouType = false;
    std::error_code error;
    fs::remove_all(Folder, error);
    TProgramTest::TearDown();
  }
  void Write(const std::string& relative, const std::string& bytes) {
    const fs::path file = fs::path(Folder) / relative;
    fs::create_directories(file.parent_path());
    testsupport::WriteFileBytes(file, bytes);
  }
  // Types into a new document's window; the chooser's pop-up when it shows.
  TClipChooserForm* TypeInNewDocument(const char* text) {
    CommandDispatcher().ExecuteCommand(100);
    QTest::qWait(50);
    TDocFormWidget* widget = DocFormWidgetOf(ActiveDocument());
    if (!widget) return nullptr;
    widget->Surface().setFocus();
    QTest::keyClicks(&widget->Surface(), text);
    QApplication::processEvents();
    auto* link = dynamic_cast<TSpellingLink*>(&TypingHelpers());
    TClipChooserForm* form = link ? link->ClipChooserForm() : nullptr;
    return form && form->isVisible() ? form : nullptr;
  }
  void KeepWithPopup(QWidget& popup, const char* name) {
    QImage shot = MainForm().grab().toImage();
    {
      QPainter painter(&shot);
      painter.drawPixmap(MainForm().mapFromGlobal(popup.pos()), popup.grab());
    }
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }
  // The side panel on its Clip Library page, as a person opens it: its page button.
  static TClipLibPanel* ShowClipPage() {
    auto board = [] { return dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard"))); };
    if (!board() || !board()->isVisible()) CommandDispatcher().ExecuteCommand(6500);
    if (!board()) return nullptr;
    EXPECT_TRUE(board()->PageButton(cbpClipLibrary)->isEnabled());
    QTest::mouseClick(board()->PageButton(cbpClipLibrary), Qt::LeftButton);
    Settle();
    return dynamic_cast<TClipLibPanel*>(board()->PageContent(cbpClipLibrary));
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
    MainForm().UpdateCommandStates();
    QApplication::processEvents();
  }
  static QTreeWidgetItem* Node(TClipLibPanel& page, const char* name) {
    const QList<QTreeWidgetItem*> found = page.Tree().findItems(
        QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  // A person clicks the folder in the tree.
  static void OpenFolder(TClipLibPanel& page, const char* name) {
    QTreeWidgetItem* node = Node(page, name);
    ASSERT_NE(node, nullptr) << name;
    page.Tree().scrollToItem(node);
    QTest::mouseClick(page.Tree().viewport(), Qt::LeftButton, Qt::NoModifier, page.Tree().visualItemRect(node).center());
    Settle();
  }
  static QPoint ItemCentre(TClipLibPanel& page, int row) { return page.List().visualItemRect(page.List().item(row)).center(); }
  static std::string ParText(TDoc& doc, int32_t par) {
    const TPar* p = doc.ParAt(par);
    if (!p) return {};
    const TMemory& codes = p->CharCodes();
    return std::string(reinterpret_cast<const char*>(codes.Data()), static_cast<size_t>(std::max(0, p->CharCount() - 1)));
  }
  std::string Folder;
};

// The bounds of the pixels darker than mid grey; empty (left > right) when there are none.
QRect InkBounds(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if ((c.red() + c.green() + c.blue()) / 3 >= 100) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A letter page with one-inch margins and one short line, aligned by the paragraph's control word.
std::string LetterClip(const char* alignment, const char* text) {
  return std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840"
                     "\\margl1440\\margr1440\\margt1440\\margb1440\\pard") +
         alignment + "\\plain\\fs24 " + text + "\\par}";
}

// The page shows the library's folders and the chosen folder's clips: as names with icons, as
// thumbnails in Images and Symbols (smaller ones in Symbols, without the preview), a long name
// cut and hinted whole, an empty folder saying so; the current clip's preview below.
TEST_F(ClipLibraryProgramTest, TheClipPageShowsFoldersClipsThumbnailsAndAPreview) {
  Write("Text/A letter with a very long name that cannot fit.rtf", "{\\rtf1\\ansi Long\\par}");
  Write("Symbols/Omega.png", ColouredPng(10, 10, 0x000000));
  fs::create_directories(fs::path(Folder) / "Empty");
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Tree().topLevelItemCount(), 1);
  QTreeWidgetItem* root = page->Tree().topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Clip Library"));
  ASSERT_EQ(root->childCount(), 4);
  EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Empty"));
  EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Text"));
  EXPECT_EQ(root->child(2)->text(0), QStringLiteral("Images"));
  EXPECT_EQ(root->child(3)->text(0), QStringLiteral("Symbols"));

  OpenFolder(*page, "Text");
  EXPECT_EQ(page->CurrentFolder(), Folder + "Text/");
  ASSERT_EQ(page->List().count(), 2);
  EXPECT_FALSE(page->ThumbnailMode());
  EXPECT_FALSE(page->ThumbnailsBox().isVisible()) << "only picture folders offer thumbnails";
  EXPECT_EQ(page->SelectedClip(), Folder + "Text/A letter with a very long name that cannot fit.rtf") << "the first clip";
  EXPECT_EQ(page->ClipHint(0), QStringLiteral("A letter with a very long name that cannot fit")) << "cut, so hinted whole";
  EXPECT_EQ(page->ClipHint(1), QString()) << "a name that fits has no hint";
  EXPECT_EQ(page->List().visualItemRect(page->List().item(0)).height(), 17);
  QTRY_VERIFY_WITH_TIMEOUT(!page->PreviewPending(), 5000);
  KeepPicture(*page, "clip-library-page-list.png");

  OpenFolder(*page, "Images");
  EXPECT_TRUE(page->ThumbnailMode());
  EXPECT_TRUE(page->ThumbnailsBox().isVisible());
  EXPECT_EQ(page->List().visualItemRect(page->List().item(0)).height(), 42);
  EXPECT_TRUE(page->PreviewPanel().isVisible());
  // The second picture, the star, as a person clicks it: its preview shows it.
  QTest::mouseClick(page->List().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(*page, 1));
  Settle();
  EXPECT_EQ(page->SelectedClip(), Folder + "Images/Star.png");
  QTRY_VERIFY_WITH_TIMEOUT(page->PreviewShown() && !page->PreviewPending(), 5000);
  const QImage preview = page->PreviewImage().pixmap().toImage();
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview.pixelColor(preview.width() / 2, preview.height() / 2).rgb() & 0xFFFFFF, 0xCC2020u) << "the star, scaled";
  KeepPicture(*page, "clip-library-page-thumbnails.png");
  // "Thumbnails" off: names in rows of 17 pixels, the clip kept; on again: thumbnails.
  QTest::mouseClick(&page->ThumbnailsBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, page->ThumbnailsBox().height() / 2));
  Settle();
  EXPECT_FALSE(Options().ClipLib.Thumbnails);
  EXPECT_FALSE(page->ThumbnailMode());
  EXPECT_EQ(page->List().visualItemRect(page->List().item(0)).height(), 17);
  EXPECT_EQ(page->SelectedClip(), Folder + "Images/Star.png");
  QTest::mouseClick(&page->ThumbnailsBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, page->ThumbnailsBox().height() / 2));
  Settle();
  EXPECT_TRUE(Options().ClipLib.Thumbnails);
  EXPECT_TRUE(page->ThumbnailMode());
  EXPECT_EQ(page->List().visualItemRect(page->List().item(0)).height(), 42);
  // "Show preview" off: the preview's box goes and the panel keeps only its row; on again.
  const int panelHeight = page->PreviewPanel().height();
  QTest::mouseClick(&page->ShowPreviewBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, page->ShowPreviewBox().height() / 2));
  Settle();
  EXPECT_FALSE(Options().ClipLib.Preview);
  EXPECT_FALSE(page->PreviewBox().isVisible());
  EXPECT_LT(page->PreviewPanel().height(), panelHeight);
  QTest::mouseClick(&page->ShowPreviewBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, page->ShowPreviewBox().height() / 2));
  Settle();
  EXPECT_TRUE(Options().ClipLib.Preview);
  EXPECT_TRUE(page->PreviewBox().isVisible());
  EXPECT_EQ(page->PreviewPanel().height(), panelHeight);
  QTRY_VERIFY_WITH_TIMEOUT(page->PreviewShown() && !page->PreviewPending(), 5000);

  OpenFolder(*page, "Symbols");
  EXPECT_TRUE(page->ThumbnailMode());
  EXPECT_EQ(page->List().visualItemRect(page->List().item(0)).height(), 34);
  EXPECT_FALSE(page->PreviewPanel().isVisible()) << "no preview for Symbols as thumbnails";

  OpenFolder(*page, "Empty");
  ASSERT_EQ(page->List().count(), 1);
  EXPECT_EQ(page->List().item(0)->text(), QStringLiteral("(No clips in this folder)"));
  EXPECT_FALSE(page->List().isEnabled());
  EXPECT_FALSE(page->ThumbnailsBox().isVisible());
  EXPECT_FALSE(page->PreviewButton().isVisible());
  EXPECT_EQ(page->SelectedClip(), "");
  EXPECT_FALSE(CommandDispatcher().IsCommandEnabled(5200)) << "no clip chosen";

  // A clip renamed on disk: the list takes the new name in place.
  OpenFolder(*page, "Text");
  QListWidgetItem* first = page->List().item(0);
  fs::rename(fs::path(Folder) / "Text/Standard letter.rtf", fs::path(Folder) / "Text/Standard reply.rtf");
  page->Refresh(true, false);
  ASSERT_EQ(page->List().count(), 2);
  EXPECT_EQ(page->List().item(0), first) << "the same items";
  EXPECT_EQ(page->List().item(1)->text(), QStringLiteral("Standard reply"));
}

// Two folders whose names differ only in case are two folders: clicking one after the other
// shows each one's own clips, and the current clip is the one the list shows.
TEST_F(ClipLibraryProgramTest, FoldersDifferingOnlyInCaseEachShowTheirOwnClips) {
  Write("Notes/Upper.rtf", "{\\rtf1\\ansi Upper\\par}");
  Write("notes/lower.rtf", "{\\rtf1\\ansi lower\\par}");
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  struct Case {
    const char* Folder;
    const char* Clip;
  };
  for (const Case& c : {Case{"Notes", "Notes/Upper.rtf"}, Case{"notes", "notes/lower.rtf"}, Case{"Notes", "Notes/Upper.rtf"}}) {
    OpenFolder(*page, c.Folder);
    EXPECT_EQ(page->CurrentFolder(), Folder + c.Folder + "/");
    ASSERT_EQ(page->List().count(), 1) << c.Folder;
    EXPECT_EQ(page->SelectedClip(), Folder + c.Clip);
  }
}

// A double click on a clip inserts it at the caret: a document clip's text, a picture clip as a
// picture; Delete asks before it deletes.
TEST_F(ClipLibraryProgramTest, ADoubleClickInsertsTheClipAndDeleteAsks) {
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TDoc& doc = ActiveDocument();
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  OpenFolder(*page, "Text");
  ASSERT_EQ(page->List().count(), 1);
  EXPECT_TRUE(CommandDispatcher().IsCommandEnabled(5200));
  QTest::mouseDClick(page->List().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(*page, 0));
  Settle();
  EXPECT_NE(ParText(doc, doc.StoryStart(stMain)).find("Dear Sir,"), std::string::npos) << ParText(doc, doc.StoryStart(stMain));
  EXPECT_TRUE(DocFormWidgetOf(doc)->Surface().hasFocus()) << "the focus goes back to the document";

  OpenFolder(*page, "Images");
  const int32_t objects = doc.ObjectCount();
  QTest::mouseDClick(page->List().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(*page, 1));
  Settle();
  EXPECT_EQ(doc.ObjectCount(), objects + 1) << "the star went in as a picture";

  presenter.Click(mbkNo);
  page->List().setFocus();
  QTest::keyClick(&page->List(), Qt::Key_Delete);
  Settle();
  ASSERT_FALSE(presenter.Shown.empty());
  EXPECT_EQ(presenter.Shown.back().Text, "Are you sure that you want to delete the \"Star\" clip?");
  EXPECT_TRUE(fs::exists(fs::path(Folder) / "Images/Star.png")) << "No keeps it";
}

// A clip dragged out of the list carries the private clip format alone, with no data; dropped on
// a document window (the offscreen platform runs no system drag, so the test hands the window the
// drag's data), the current clip goes in. The same data from another program is refused.
TEST_F(ClipLibraryProgramTest, ADraggedClipCarriesOnlyThePrivateFormatAndTheWindowInsertsIt) {
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TDoc& doc = ActiveDocument();
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  OpenFolder(*page, "Images");
  QWidget* list = page->List().viewport();
  const QPoint from = ItemCentre(*page, 0);
  QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, from);
  const int distance = QApplication::styleHints()->startDragDistance();
  QMouseEvent near(QEvent::MouseMove, QPointF(from + QPoint(distance - 1, 0)), list->mapToGlobal(QPointF(from + QPoint(distance - 1, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list, &near);
  EXPECT_EQ(page->List().findChild<QDrag*>(), nullptr) << "within the drag distance: no drag";
  QMouseEvent away(QEvent::MouseMove, QPointF(from + QPoint(distance, 0)), list->mapToGlobal(QPointF(from + QPoint(distance, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list, &away);
  QDrag* drag = page->List().findChild<QDrag*>();
  ASSERT_NE(drag, nullptr) << "the drag started";
  ASSERT_NE(drag->mimeData(), nullptr);
  EXPECT_EQ(drag->mimeData()->formats(), QStringList{QStringLiteral("application/x-quillora-cliplib")});
  EXPECT_TRUE(drag->mimeData()->data(QStringLiteral("application/x-quillora-cliplib")).isEmpty());
  QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, from + QPoint(distance, 0));
  EXPECT_EQ(page->SelectedClip(), Folder + "Images/Stamp.png");

  // The drag's data dropped on the document window: its drop target inserts the current clip.
  TDocFormWidget* window = DocFormWidgetOf(doc);
  ASSERT_NE(window, nullptr);
  const int32_t objects = doc.ObjectCount();
  TMemoryClipboard data;
  std::vector<TClipItem> items;
  for (const QString& format : drag->mimeData()->formats())
    if (format == QStringLiteral("application/x-quillora-cliplib")) items.push_back({cfClipLibrary, std::string()});
  data.SetForeignContent(items);
  TDocDropTarget target(*window->Form());
  ASSERT_NE(target.DragEnter(data, 0, {100, 60}, deCopy), deNone) << "the window takes the clip";
  EXPECT_NE(target.Drop(data, 0, {100, 60}), deNone);
  Settle();
  EXPECT_EQ(doc.ObjectCount(), objects + 1) << "the stamp went in";

  // The same format offered by another program (no source in this process): refused.
  QMimeData foreign;
  foreign.setData(QStringLiteral("application/x-quillora-cliplib"), QByteArray());
  QDragEnterEvent enter(QPoint(100, 60), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window->Surface(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDragLeaveEvent leave;
  QApplication::sendEvent(&window->Surface(), &leave);
  Settle();
  EXPECT_EQ(doc.ObjectCount(), objects + 1);
}

// Enter on the chooser's clip replaces the typed key by the clip, and one undo takes both back;
// Enter on a folder lists its clips.
TEST_F(ClipLibraryProgramTest, EnterInTheChooserInsertsTheClipInPlaceOfTheKey) {
  TClipChooserForm* form = TypeInNewDocument("Here *Stan");
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->List().count(), 1);
  TDoc& doc = ActiveDocument();
  const std::string recentBefore = Options().ClipLib.RecentClip;
  QWidget& surface = DocFormWidgetOf(doc)->Surface();
  QTest::keyClick(&surface, Qt::Key_Return);
  Settle();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ParText(doc, doc.StoryStart(stMain)).rfind("Here Dear Sir,", 0), 0u) << ParText(doc, doc.StoryStart(stMain));
  EXPECT_EQ(Options().ClipLib.RecentClip, recentBefore) << "the current clip comes back";
  QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(ParText(doc, doc.StoryStart(stMain)), "Here *Stan") << "one undo step";

  form = TypeInNewDocument("**Ima");
  ASSERT_NE(form, nullptr);
  QTest::keyClick(&DocFormWidgetOf(ActiveDocument())->Surface(), Qt::Key_Return);
  Settle();
  ASSERT_TRUE(form->isVisible());
  ASSERT_EQ(form->List().count(), 2) << "the folder's clips";
  EXPECT_EQ(form->List().iconSize(), QSize(40, 40));
  EXPECT_EQ(ParText(ActiveDocument(), ActiveDocument().StoryStart(stMain)), "**Ima") << "the key stays";
}

// Typed clip keys search the library the program keeps in the data folder: a clip key lists the
// clips of every folder, those of the Images folder as thumbnails of the pictures; a folder key
// lists folders.
TEST_F(ClipLibraryProgramTest, TypedClipKeysListTheLibrarysClipsWithThumbnailsAndItsFolders) {
  TClipChooserForm* form = TypeInNewDocument("Here *Sta");
  ASSERT_NE(form, nullptr) << "the chooser shows what the library holds";
  QListWidget& list = form->List();
  ASSERT_EQ(list.count(), 3);
  // In the order of their paths.
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("Stamp"));
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("Star"));
  EXPECT_EQ(list.item(2)->text(), QStringLiteral("Standard letter"));
  EXPECT_EQ(list.iconSize(), QSize(40, 40)) << "clips of the Images folder show thumbnails";
  // The star's thumbnail: its picture scaled to 40 x 20, red, in the middle of white.
  const QImage star = list.item(1)->icon().pixmap(40, 40).toImage();
  ASSERT_EQ(star.size(), QSize(40, 40));
  EXPECT_EQ(star.pixelColor(20, 20).rgb() & 0xFFFFFF, 0xCC2020u);
  EXPECT_EQ(star.pixelColor(20, 5).rgb() & 0xFFFFFF, 0xFFFFFFu) << "above the scaled picture";
  const QImage stamp = list.item(0)->icon().pixmap(40, 40).toImage();
  EXPECT_EQ(stamp.pixelColor(20, 20).rgb() & 0xFFFFFF, 0x2020CCu);
  EXPECT_EQ(stamp.pixelColor(5, 20).rgb() & 0xFFFFFF, 0xFFFFFFu) << "a small picture is not enlarged";
  KeepWithPopup(*form, "clip-library-chooser.png");

  form = TypeInNewDocument("**Ima");
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->List().count(), 1);
  EXPECT_EQ(form->List().item(0)->text(), QStringLiteral("Images"));
  EXPECT_EQ(form->List().item(0)->data(Qt::UserRole).toString().toStdString(), Folder + "Images/");
}

// A document clip outside the picture folders is previewed as its first page cut to its text:
// text at the page's left stays at the preview's left, a centred line is centred. The preview
// button shows the whole page at full size.
TEST_F(ClipLibraryProgramTest, ADocumentClipIsPreviewedAsItsPageCutToItsText) {
  Write("Text/Centred.rtf", LetterClip("\\qc", "Centred line"));
  Write("Text/Left.rtf", LetterClip("", "Left line"));
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  OpenFolder(*page, "Text");
  ASSERT_EQ(page->List().count(), 3);
  ASSERT_EQ(page->List().item(0)->text(), QStringLiteral("Centred"));
  ASSERT_EQ(page->List().item(1)->text(), QStringLiteral("Left"));
  struct TCase {
    int Row;
    bool Centred;
  } const cases[] = {{1, false}, {0, true}};
  for (const TCase& c : cases) {
    QTest::mouseClick(page->List().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(*page, c.Row));
    Settle();
    QTRY_VERIFY_WITH_TIMEOUT(page->PreviewShown() && !page->PreviewPending(), 10000);
    const QImage preview = page->PreviewImage().pixmap().toImage();
    ASSERT_FALSE(preview.isNull()) << c.Row;
    const QRect ink = InkBounds(preview);
    ASSERT_TRUE(ink.isValid()) << "the clip's text shows, row " << c.Row;
    EXPECT_LE(ink.top(), 8) << "blank rows above the text are cut, row " << c.Row;
    if (c.Centred) {
      EXPECT_NEAR(ink.center().x(), preview.width() / 2, 4) << "the line stays centred";
    } else {
      EXPECT_LE(ink.left(), 8) << "text at the page's left stays at the left";
      EXPECT_LT(ink.right(), preview.width() * 2 / 3);
    }
    if (!c.Centred) KeepPicture(*page, "clip-library-page-preview.png");
  }

  // The preview button: the page of the current clip (the centred one) at full size.
  bool shown = false, zoomed = true;
  QSize pageSize;
  programtest::TOnNextModal<TImagePreviewForm> watch([&](TImagePreviewForm& form) {
    shown = true;
    zoomed = form.Zoomed();
    if (const QLabel* label = form.findChild<QLabel*>()) pageSize = label->pixmap().size();
    form.reject();
  });
  ASSERT_TRUE(page->PreviewButton().isVisible());
  QTest::mouseClick(&page->PreviewButton(), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(zoomed) << "a page shows at full size";
  EXPECT_EQ(pageSize, QSize(816, 1056)) << "the whole letter page at 100 %";
}

// The chooser's preview button: a document clip's first page fitted to the window, a picture at
// full size; the chooser stays open meanwhile.
TEST_F(ClipLibraryProgramTest, TheChoosersPreviewButtonShowsTheHighlightedClip) {
  Write("Text/Standard letter.rtf", LetterClip("", "Dear Sir,"));
  struct TCase {
    const char* Typed;
    bool Zoomed;
    const char* Shot;
  } const cases[] = {{"Here *Stan", true, "clip-chooser-preview-document.png"}, {"Here *Star", false, "clip-chooser-preview-picture.png"}};
  for (const TCase& c : cases) {
    TClipChooserForm* form = TypeInNewDocument(c.Typed);
    ASSERT_NE(form, nullptr) << c.Typed;
    ASSERT_EQ(form->List().count(), 1) << c.Typed;
    ASSERT_TRUE(form->PreviewButton().isVisible());
    bool shown = false, zoomed = !c.Zoomed, chooserOpen = false;
    QImage picture;
    programtest::TOnNextModal<TImagePreviewForm> watch([&](TImagePreviewForm& preview) {
      shown = true;
      zoomed = preview.Zoomed();
      chooserOpen = form->isVisible();
      QApplication::processEvents();
      if (const QLabel* label = preview.findChild<QLabel*>())
        picture = label->pixmap().toImage();
      else
        picture = preview.grab().toImage();
      EXPECT_TRUE(preview.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + c.Shot)));
      preview.reject();
    });
    QTest::mouseClick(&form->PreviewButton(), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(shown) << c.Typed;
    EXPECT_EQ(zoomed, c.Zoomed) << c.Typed;
    EXPECT_TRUE(chooserOpen) << "the chooser stays while its preview shows";
    EXPECT_TRUE(form->isVisible()) << "and after it";
    ASSERT_FALSE(picture.isNull()) << c.Typed;
    if (c.Zoomed) {
      EXPECT_TRUE(InkBounds(picture).isValid()) << "the letter's text";
    } else {
      EXPECT_EQ(picture.size(), QSize(80, 40)) << "the star at its own size";
      EXPECT_EQ(picture.pixelColor(40, 20).rgb() & 0xFFFFFF, 0xCC2020u);
    }
    QTest::keyClick(&DocFormWidgetOf(ActiveDocument())->Surface(), Qt::Key_Escape);
    Settle();
  }
}

// "Copy to clipboard" on the page's command row puts the highlighted clip on the system
// clipboard: a document clip with its rich text, a plain-text clip as text alone, a picture clip
// as its picture alone. The document the person works in is not touched.
TEST_F(ClipLibraryProgramTest, CopyToClipboardPutsTheClipOnTheSystemClipboard) {
  Write("Text/Plain note.txt", "Just plain words");
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TDoc& doc = ActiveDocument();
  const std::string before = ParText(doc, doc.StoryStart(stMain));
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  auto* board = dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  ASSERT_NE(board, nullptr);
  QToolButton* copy = board->ToolbarButton(cbpClipLibrary, 5213);
  ASSERT_NE(copy, nullptr) << "the page's row offers Copy to clipboard";

  struct TCase {
    const char* Folder;
    int Row;
    const char* Clip;
    bool RichText;
    const char* Text;  // nullptr: a picture
  } const cases[] = {
      {"Text", 1, "Text/Standard letter.rtf", true, "Dear Sir,"},
      {"Text", 0, "Text/Plain note.txt", false, "Just plain words"},
      {"Images", 1, "Images/Star.png", false, nullptr},
  };
  for (const TCase& c : cases) {
    QApplication::clipboard()->setText(QStringLiteral("left by another program"));
    OpenFolder(*page, c.Folder);
    QTest::mouseClick(page->List().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(*page, c.Row));
    Settle();
    ASSERT_EQ(page->SelectedClip(), Folder + c.Clip);
    ASSERT_TRUE(copy->isEnabled()) << c.Clip;
    QTest::mouseClick(copy, Qt::LeftButton);
    Settle();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr) << c.Clip;
    SCOPED_TRACE(data->formats().join(QStringLiteral(", ")).toStdString());
    EXPECT_EQ(data->hasFormat(QStringLiteral("text/rtf")), c.RichText) << c.Clip;
    if (c.Text) {
      EXPECT_EQ(data->text().trimmed(), QString::fromUtf8(c.Text)) << c.Clip << ": the clip's text without its last mark";
      EXPECT_FALSE(data->hasImage()) << c.Clip;
    } else {
      EXPECT_FALSE(data->hasText()) << "a picture clip is its picture alone";
      const QImage picture = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
      EXPECT_EQ(picture.size(), QSize(80, 40));
      EXPECT_EQ(picture.pixelColor(40, 20).rgb() & 0xFFFFFF, 0xCC2020u);
    }
    if (c.RichText) {
      EXPECT_NE(data->data(QStringLiteral("text/rtf")).indexOf("Dear Sir,"), -1) << "the rich text holds the letter";
    }
  }
  EXPECT_EQ(ParText(doc, doc.StoryStart(stMain)), before) << "the open document is not touched";
  EXPECT_EQ(CommandManager().CommandDoc(), &doc) << "the command document is the active one again";
  EXPECT_TRUE(presenter.Shown.empty());
}

// "Clip Library Options" on the page's row: the library folder, "View..." opening it (and only
// it) on the desktop after making it again, the replace-as-you-type box taking effect at once,
// and the page rescanning the library after the dialog.
TEST_F(ClipLibraryProgramTest, ClipLibraryOptionsShowsTheFolderOpensItAndSetsReplacingAtOnce) {
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  auto* board = dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  ASSERT_NE(board, nullptr);
  QToolButton* options = board->ToolbarButton(cbpClipLibrary, 5215);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(options->isEnabled());
  // The desktop's file manager, recorded: what it is asked to open.
  QTextBrowser fileManager;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &fileManager, "setSource");
  // The folder is gone by the time View is pressed: it is made again first.
  std::error_code error;
  fs::remove_all(Folder, error);
  ASSERT_FALSE(fs::exists(Folder));
  Options().ClipLib.ReplaceAsYouType = false;
  bool shown = false, setAtOnce = false;
  QString folderText, caption;
  programtest::TOnNextModal<TOrganizeClipLibForm> watch([&](TOrganizeClipLibForm& form) {
    shown = true;
    caption = form.windowTitle();
    folderText = form.LocatEdt->text();
    EXPECT_TRUE(form.LocatEdt->isReadOnly());
    EXPECT_FALSE(form.RplcChkBx->isChecked());
    QTest::mouseClick(form.ViewFldrBtn, Qt::LeftButton);
    QTest::mouseClick(form.RplcChkBx, Qt::LeftButton);
    setAtOnce = Options().ClipLib.ReplaceAsYouType;
    KeepPicture(form, "clip-library-options.png");
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
  });
  QTest::mouseClick(options, Qt::LeftButton);
  Settle();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_TRUE(shown);
  EXPECT_EQ(caption, QStringLiteral("Clip Library Options"));
  EXPECT_EQ(folderText.toStdString() + "/", Folder);
  EXPECT_TRUE(setAtOnce) << "the box takes effect before the dialog closes";
  EXPECT_TRUE(Options().ClipLib.ReplaceAsYouType);
  const QUrl opened = fileManager.source();
  ASSERT_TRUE(opened.isLocalFile()) << opened.toString().toStdString();
  EXPECT_EQ(opened.toLocalFile().toStdString() + "/", Folder) << "the folder, nothing else";
  EXPECT_TRUE(fs::is_directory(Folder)) << "made again before it was opened";
  // After the dialog the page follows the library as it now is: the tree holds only what was
  // made again (the library folder and its Images folder).
  Settle();
  ASSERT_EQ(page->Tree().topLevelItemCount(), 1);
  ASSERT_EQ(page->Tree().topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(page->Tree().topLevelItem(0)->child(0)->text(0), QStringLiteral("Images"));
}

// "Edit clip" on the page's row: a document clip opens as a document, even with hyperlinks set
// to open on the desktop; a script in the library is refused and never started.
TEST_F(ClipLibraryProgramTest, EditClipOpensADocumentClipAndNeverStartsAScript) {
  Write("Text/tidy.sh", "#!/bin/sh\necho tidy\n");
  const bool inPlace = Options().LoadSave.OpenHLinksInPlace;
  Options().LoadSave.OpenHLinksInPlace = false;
  CommandDispatcher().ExecuteCommand(100);
  Settle();
  TClipLibPanel* page = ShowClipPage();
  ASSERT_NE(page, nullptr);
  auto* board = dynamic_cast<TControlBoard*>(MainForm().findChild<QWidget*>(QStringLiteral("ControlBoard")));
  ASSERT_NE(board, nullptr);
  QToolButton* edit = board->ToolbarButton(cbpClipLibrary, 5210);
  ASSERT_NE(edit, nullptr) << "the page's row offers Edit clip";
  // The desktop's opener, recorded: nothing may reach it.
  QTextBrowser desktop;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "setSource");
  OpenFolder(*page, "Text");
  ASSERT_EQ(page->List().count(), 2);
  // The script (after the letter in name order) first.
  QTest::mouseClick(page->List().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(*page, 1));
  Settle();
  ASSERT_EQ(page->SelectedClip(), Folder + "Text/tidy.sh");
  QTest::mouseClick(edit, Qt::LeftButton);
  Settle();
  ASSERT_FALSE(presenter.Shown.empty()) << "the refusal is told";
  EXPECT_NE(presenter.Shown.back().Text.find("never starts programs"), std::string::npos) << presenter.Shown.back().Text;
  EXPECT_TRUE(desktop.source().isEmpty()) << "nothing went to the desktop";

  QTest::mouseClick(page->List().viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(*page, 0));
  Settle();
  ASSERT_EQ(page->SelectedClip(), Folder + "Text/Standard letter.rtf");
  QTest::mouseClick(edit, Qt::LeftButton);
  TDoc* opened = nullptr;
  for (int i = 0; i < 250 && !opened; ++i) {
    QTest::qWait(20);
    opened = DocDispatcherInstance()->FindDocByName(Folder + "Text/Standard letter.rtf", true);
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  Options().LoadSave.OpenHLinksInPlace = inPlace;
  ASSERT_NE(opened, nullptr) << "the clip opened as a document";
  EXPECT_EQ(ParText(*opened, opened->StoryStart(stMain)), "Dear Sir,");
  EXPECT_TRUE(desktop.source().isEmpty());
}

}  // namespace
