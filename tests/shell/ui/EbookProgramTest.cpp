// E-books in the real program: Save As eBook from the File menu through the eBook save dialog,
// the Save As eBook dialog with its margins and font exceptions dialogs writes a book; Preview
// hands a written book to the desktop's opener, and without a reader says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/EbookDialogs.h"
#include "shell/ui/MainForm.h"
#include "ProgramTestSupport.h"
#include "formats/epub/EpubTestSupport.h"
#include "support/FileDialogAnswers.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs each test with a private bin folder at the head of PATH, so that the xdg-mime script
// written by Reader is found before the system's. OpenReport supplies the document, and ChooseFile
// prepares the answer for the file dialog that the save command opens first. Answers are prepared
// before the command runs, because the test's own code does not go on until the modal dialogs have
// closed.
class EbookProgramTest : public programtest::TProgramTest {
protected:
  EbookProgramTest() : TProgramTest(1000, 700) {}

  void SetUp() override {
    TProgramTest::SetUp();
    // The desktop's MIME database: a stand-in xdg-mime first on the path.
    bin = home.Path() / "bin";
    fs::create_directories(bin);
    // Copied into a string because setenv replaces the value that getenv points to. An unset PATH
    // is kept as an empty string, and TearDown then sets it to that.
    path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", path.c_str(), 1);
    TProgramTest::TearDown();
  }

  // Writes the xdg-mime script, replacing the one from an earlier call. With a reader it prints a
  // desktop entry's name and ends with 0; without one it prints nothing and ends with 4. Before
  // the first call bin is empty, so a lookup goes on to the rest of PATH.
  void Reader(bool installed) {
    testsupport::WriteFileBytes(bin / "xdg-mime", installed ? "#!/bin/sh\necho reader.desktop\n" : "#!/bin/sh\nexit 4\n");
    // A newly written file has no execute permission, and without it the shell script could not be
    // run.
    fs::permissions(bin / "xdg-mime", fs::perms::owner_all);
  }

  // Opens a report of four paragraphs, two of them in style 1. The title and author in its info
  // group are what the eBook dialog is later expected to fill in by itself.
  TDoc& OpenReport() {
    const std::string rtf = std::string("{\\rtf1\\ansi\\deff0") + epubtest::kFontTable +
                            "{\\info{\\title Quarterly report}{\\author Ann Example}}"
                            "\\pard\\s1 Results\\par\\pard The {\\b results} are in.\\par"
                            "\\pard\\s1 Outlook\\par\\pard Good.\\par}";
    const fs::path source = home.Path() / "Report.rtf";
    testsupport::WriteFileBytes(source, rtf);
    EXPECT_TRUE(DocDispatcherInstance()->OpenDocumentFile(source, 7, omOrdinary));
    QTest::qWait(30);
    return *DocDispatcherInstance()->ActiveDoc();
  }

  // Answers the eBook save dialog with a name in the home folder.
  void ChooseFile(const char* name) {
    // The answer runs later, when the dialog opens, and holds only the pointer to the name; the
    // callers pass string literals, which live long enough.
    AnswerNextFileDialog(
        [this, name](QFileDialog& dialog) {
          saveTitle = dialog.windowTitle().toStdString();
          dialog.setDirectory(QString::fromStdString(home.Path().string()));
          // The name goes straight into the line edit of Qt's own file dialog, found by its object
          // name. It has no folder, so it counts from the directory set just before.
          dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(name));
        },
        "save-as-ebook-file.png", &fileShown);
  }

  fs::path bin;
  std::string path;
  std::string saveTitle;
  bool fileShown = false;
};

// Follows one save through four dialogs: file name, eBook form, margins and font exceptions. The
// last two open from within the form, so their handlers are set up inside the form's handler, each
// just before the click that opens its dialog. A second run, cancelled, shows that the typed
// values were remembered.
TEST_F(EbookProgramTest, SaveAsEbookFromTheFileMenuWritesABookWithTheDialogsChoices) {
  TDoc& doc = OpenReport();
  QAction* item = MainForm().FindMenuAction(231);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled()) << "the command is built";
  ChooseFile("Report.epub");
  bool formShown = false, marginsShown = false, exceptionsShown = false;
  programtest::TOnNextModal<TSaveAsEbookDialog> form([&](TSaveAsEbookDialog& dialog) {
    formShown = true;
    EXPECT_EQ(dialog.Edit(efTitle)->text().toStdString(), "Quarterly report");
    EXPECT_EQ(dialog.Edit(efAuthor)->text().toStdString(), "Ann Example");
    dialog.Edit(efPublisher)->setText(QStringLiteral("Example Press"));
    // The month has one digit, so this is refused; 2012-07-31 is accepted further down.
    dialog.Edit(efDate)->setText(QStringLiteral("2012-7-31"));
    EXPECT_EQ(dialog.CoverBox()->count(), 2) << "(None) and Load from file: the report has no large picture";
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/save-as-ebook.png")));
    // A date of the wrong form keeps the dialog open.
    QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    ASSERT_FALSE(presenter.Shown.empty());
    EXPECT_EQ(presenter.Shown.back().Text, kEbookBadDate);
    dialog.Edit(efDate)->setText(QStringLiteral("2012-07-31"));
    // The margins, typed with a comma.
    dialog.MarginsBox()->setChecked(true);
    EXPECT_TRUE(dialog.MarginsButton()->isEnabled());
    programtest::TOnNextModal<TEbookMarginsDialog> margins([&](TEbookMarginsDialog& m) {
      marginsShown = true;
      // Field 1 is the left margin: the comma typed here comes back with a point, as "1.5" in
      // EbookMargL.
      m.Edit(1)->setText(QStringLiteral("1,5"));
      QApplication::processEvents();
      EXPECT_TRUE(m.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/save-as-ebook-margins.png")));
      m.OkButton()->click();
    });
    dialog.MarginsButton()->click();
    // Fonts saved and embedded, Arial never.
    dialog.FontsBox()->setCurrentIndex(2);
    // isHidden looks at the button's own flag and not at whether its parents are on screen.
    EXPECT_FALSE(dialog.ExceptionsButton()->isHidden());
    programtest::TOnNextModal<TEbookEmbedDialog> exceptions([&](TEbookEmbedDialog& e) {
      exceptionsShown = true;
      const auto found = e.List()->findItems(QStringLiteral("Liberation Sans"), Qt::MatchExactly);
      // The list may lack this font on some machines. Nothing is ticked then, and the test goes
      // on, since it checks only that the dialog was shown.
      if (!found.isEmpty()) found.front()->setCheckState(Qt::Checked);
      QApplication::processEvents();
      EXPECT_TRUE(e.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/save-as-ebook-exceptions.png")));
      e.OkButton()->click();
    });
    dialog.ExceptionsButton()->click();
    // The date is valid now, so this second Save closes the form and lets trigger return.
    dialog.SaveButton()->click();
  });
  item->trigger();
  QTest::qWait(50);
  EXPECT_TRUE(fileShown);
  EXPECT_EQ(saveTitle, "Save Document As eBook...");
  EXPECT_TRUE(formShown);
  EXPECT_TRUE(marginsShown);
  EXPECT_TRUE(exceptionsShown);
  const fs::path book = home.Path() / "Report.epub";
  ASSERT_TRUE(fs::exists(book));
  EXPECT_EQ(Options().LoadSave.EbookMargL, "1.5");
  // The remembered name is that of the source document, not of the book written from it.
  EXPECT_EQ(Options().LoadSave.Ebook_LastSavedDoc, doc.FileName.string());
  EXPECT_EQ(Options().LoadSave.EbookFntSave, 2);
  const std::string bytes = testsupport::ReadFileBytes(book);
  // A zip entry starts with a header of 30 bytes, then its name and data. The 8 characters of
  // "mimetype" and the 20 of "application/epub+zip" make 28, and they stand here only if this
  // entry comes first, uncompressed and with no extra field.
  EXPECT_EQ(bytes.substr(30, 28), "mimetypeapplication/epub+zip");
  if (epubtest::HasEpubcheck()) {
    EXPECT_EQ(epubtest::EpubcheckErrors(book), "");
  }
  // The next time the dialog shows what was typed.
  ChooseFile("Again.epub");
  std::string publisher;
  programtest::TOnNextModal<TSaveAsEbookDialog> again([&](TSaveAsEbookDialog& dialog) {
    publisher = dialog.Edit(efPublisher)->text().toStdString();
    // Queued, so the dialog is rejected from its own event loop after this handler has returned.
    QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
  });
  CommandDispatcher().ExecuteCommand(231);
  QTest::qWait(50);
  EXPECT_EQ(publisher, "Example Press");
  EXPECT_FALSE(fs::exists(home.Path() / "Again.epub"));
}

// Runs the same preview twice, first with a reader and then without. Each round has a new opener,
// script and message list, so nothing from the first round can satisfy the second.
TEST_F(EbookProgramTest, PreviewHandsTheBookToTheReaderOrSaysThereIsNone) {
  OpenReport();
  for (const bool installed : {true, false}) {
    // The desktop's opener, recorded: what it is asked to show.
    QTextBrowser opener;
    // The handler holds for the whole process and calls setSource on the browser, whose source
    // then tells which file was to be opened. It is unset at the end of the round, while the
    // browser still exists.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "setSource");
    Reader(installed);
    presenter.Shown.clear();
    ChooseFile("Preview.epub");
    bool shown = false;
    programtest::TOnNextModal<TSaveAsEbookDialog> form([&](TSaveAsEbookDialog& dialog) {
      shown = true;
      dialog.PreviewButton()->click();
      QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
    });
    CommandDispatcher().ExecuteCommand(231);
    QTest::qWait(50);
    EXPECT_TRUE(shown);
    // If nothing was opened the source is an empty URL, which gives an empty path.
    const fs::path shownBook = opener.source().toLocalFile().toStdString();
    if (installed) {
      EXPECT_EQ(shownBook.extension(), ".epub") << opener.source().toString().toStdString();
      EXPECT_NE(shownBook.parent_path(), home.Path()) << "a temporary book, never beside the document";
      EXPECT_TRUE(fs::exists(shownBook));
    } else {
      ASSERT_FALSE(presenter.Shown.empty());
      EXPECT_EQ(presenter.Shown.back().Text, kEbookNoReader);
      EXPECT_TRUE(shownBook.empty()) << "nothing was opened";
    }
    EXPECT_FALSE(fs::exists(home.Path() / "Preview.epub")) << "cancelled";
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  }
}

TEST_F(EbookProgramTest, ACoverLoadedFromAFileInTheDialogBecomesTheDocumentsFirstParagraphAndOneUndoTakesItBack) {
  TDoc& doc = OpenReport();
  const int32_t pars = doc.ParCount();
  const int32_t firstChars = doc.ParAt(0)->CharCount();
  const fs::path picture = home.Path() / "cover.png";
  fs::copy_file(testsupport::SourceDir() / "tests" / "data" / "html" / "red.png", picture);
  // A copy from before the dialog: the note boxes are compared with it after Save, and it is put
  // back at the end because the options are shared by the whole program.
  const TLoadSaveOptions before = Options().LoadSave;
  ChooseFile("Covered.epub");
  bool formShown = false, pictureShown = false;
  programtest::TOnNextModal<TSaveAsEbookDialog> form([&](TSaveAsEbookDialog& dialog) {
    formShown = true;
    TEbookCoverComboBox& covers = *dialog.CoverBox();
    ASSERT_EQ(covers.count(), 2) << "(None) and Load from file";
    EXPECT_EQ(covers.currentIndex(), 0);
    // Load from file, the last entry, reached with the keyboard.
    {
      programtest::TOnNextModal<QFileDialog> chooser([&](QFileDialog& files) {
        pictureShown = true;
        EXPECT_EQ(files.windowTitle(), QStringLiteral("Open Picture"));
        testsupport::AcceptFileDialogWith(files, picture.string());
      });
      covers.setFocus();
      // From "(None)" at 0 the key moves to entry 1, the last of the two, and that opens the
      // picture dialog.
      QTest::keyClick(&covers, Qt::Key_Down);
      // Runs the event loop for up to 100 turns of 20 ms, two seconds, and stops once the picture
      // has been chosen. The handler has to stay in scope until then.
      for (int i = 0; i < 100 && !pictureShown; ++i) QTest::qWait(20);
    }
    QApplication::processEvents();
    EXPECT_EQ(covers.count(), 3) << "the file's entry before Load from file";
    EXPECT_EQ(covers.currentIndex(), 1);
    // The two note boxes set their settings at once.
    auto* numbers = dialog.findChild<QCheckBox*>(QStringLiteral("NoteContNumChkBx"));
    auto* brackets = dialog.findChild<QCheckBox*>(QStringLiteral("EncloseNoteRefChkBx"));
    ASSERT_TRUE(numbers && brackets);
    // The boxes' starting state is read, not assumed, so the checks hold whichever way the options
    // stood.
    const bool wasNumbers = numbers->isChecked(), wasBrackets = brackets->isChecked();
    QTest::mouseClick(numbers, Qt::LeftButton);
    QTest::mouseClick(brackets, Qt::LeftButton);
    EXPECT_EQ(Options().LoadSave.EbookNoteContNum, !wasNumbers);
    EXPECT_EQ(Options().LoadSave.EbookEncloseNoteRef, !wasBrackets);
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/save-as-ebook-cover-from-file.png")));
    dialog.SaveButton()->click();
  });
  CommandDispatcher().ExecuteCommand(231);
  QTest::qWait(50);
  ASSERT_TRUE(formShown);
  EXPECT_TRUE(pictureShown);
  EXPECT_TRUE(fs::exists(home.Path() / "Covered.epub"));
  EXPECT_EQ(Options().LoadSave.EbookNoteContNum, !before.EbookNoteContNum) << "kept after Save";
  // The picture, fitted to the page, alone in a new centred first paragraph.
  ASSERT_EQ(doc.ParCount(), pars + 1);
  // The picture and the paragraph end.
  EXPECT_EQ(doc.ParAt(0)->CharCount(), 2);
  EXPECT_EQ(doc.ParAt(0)->Format[psAlignment], 1);
  ASSERT_GE(doc.ObjectCount(), 1);
  EXPECT_EQ(doc.ObjectAt(0)->FitToPage, 1);
  // One step to undo.
  Undo(doc);
  QTest::qWait(20);
  EXPECT_EQ(doc.ParCount(), pars);
  EXPECT_EQ(doc.ParAt(0)->CharCount(), firstChars);
  EXPECT_EQ(doc.ParAt(0)->Format[psAlignment], 0);
  Options().LoadSave = before;
}

// The size is not simply proportional: each 48 dpi more adds 33 pixels, so 62 at 96 dpi becomes 95
// and then 128, not 124.
TEST_F(EbookProgramTest, CoverThumbnailsFollowTheScreensResolution) {
  const int32_t saved = ScreenLogPixelsY;
  const struct {
    int32_t Dpi;
    int Size;
  } cases[] = {{96, 62}, {144, 95}, {192, 128}};
  for (const auto& c : cases) {
    // Set before the box is built, since its icon size is checked against the same resolution; a
    // new box is made for each case.
    ScreenLogPixelsY = c.Dpi;
    EXPECT_EQ(TEbookCoverComboBox::ThumbSize(), c.Size) << c.Dpi;
    TEbookCoverComboBox box(nullptr);
    EXPECT_EQ(box.iconSize(), QSize(c.Size, c.Size)) << c.Dpi;
  }
  ScreenLogPixelsY = saved;
}

// The cover list opens with as many rows as fit between the box and the bottom of the screen,
// and at least three when the box stands low.
TEST_F(EbookProgramTest, TheCoverListShowsTheRowsThatFitBelowTheBox) {
  // Twelve entries are more than either case can show, so the space on the screen decides the
  // number of rows.
  std::vector<TAvailableCover> covers(12);
  covers.front().Caption = "(None)";
  covers.back().Caption = "Load\r\nfrom\r\nfile...";
  QWidget window;
  auto* box = new TEbookCoverComboBox(&window);
  box->Fill(covers, 0);
  window.resize(200, box->sizeHint().height() + 20);
  window.show();
  QTest::qWait(50);
  const QRect screen = window.screen()->availableGeometry();
  const int row = TEbookCoverComboBox::ThumbSize();
  const struct {
    int Room;  // pixels below the box
    int Rows;
  } cases[] = {{5 * row + row / 2, 5}, {row, 3}};
  // With rows of 62 pixels the first case leaves 341 below the box: five whole rows, the half row
  // not counted. The second leaves 62, enough for one, and the minimum of three applies.
  for (const auto& c : cases) {
    // Measured from the top of the window's frame, which is also what move places, so the title
    // bar's height cancels out and exactly Room pixels remain below the box.
    const int boxBottom = box->mapToGlobal(QPoint(0, box->height())).y() - window.y();
    window.move(screen.left(), screen.bottom() - c.Room - boxBottom);
    QTest::qWait(50);
    box->showPopup();
    QTest::qWait(50);
    EXPECT_EQ(box->maxVisibleItems(), c.Rows) << c.Room;
    // Three rows do not fit below the box in the other case, so the list's place is checked only
    // here.
    if (c.Rows == 5) {
      const QRect list = box->view()->window()->geometry();
      EXPECT_LE(list.bottom(), screen.bottom()) << "the list stays on the screen";
      EXPECT_GE(list.height(), 5 * row) << "five rows shown";
    }
    box->hidePopup();
  }
}

}  // namespace
