// The program's file dialogs on the offscreen platform: the folder history row, the read-only box
// and the preview panel.
#include "shell/ui/ExFileDialogProvider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

#include "core/FileList.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/paint/PaintContext.h"
#include "document/view/DocView.h"
#include "document/PictureServices.h"
#include "services/DocumentServices.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/ui/FilePreviewPanel.h"
#include "shell/ui/FolderHistoryForm.h"
#include "shell/ui/PreviewForms.h"
#include "support/BrokenPictureOdt.h"
#include "support/MessageScript.h"
#include "support/ScriptedPictureServices.h"
#include "support/FileDialogAnswers.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The dialogs run without a main window. A test fills in a TExOpenDialog and passes RunOpen a
// function that plays the user; the provider registered in SetUp calls it while the dialog is on
// screen, so the checks run inside Execute.
class ExFileDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetCommonDialogProvider(&provider);
    fs::create_directories(home / "docs");
  }
  // The provider is a member of the fixture, so the global pointer to it is withdrawn before it is
  // destroyed.
  void TearDown() override { SetCommonDialogProvider(nullptr); }

  // Runs an open dialog; while it shows, drive does what a user does.
  bool RunOpen(TExOpenDialog& dialog, const std::function<void(QFileDialog&)>& drive) {
    provider.WhileShown = [drive](QFileDialog& shown) {
      drive(shown);
      // A drive that neither accepts nor closes the dialog would leave Execute waiting, so the
      // dialog is cancelled for it. One that accepted keeps its result.
      if (shown.isVisible()) shown.reject();
    };
    return dialog.Execute();
  }

  TDocumentServices services;
  int32_t previewMode = pmReadable;
  // Bound to previewMode, which must be declared before it. A test sets the mode there before a
  // dialog opens and reads back what the user chose.
  TExFileDialogProvider provider{previewMode};
  testsupport::TempDir home;
  TFileList history{TFileList::Folders};
};

TEST_F(ExFileDialogTest, AHistoryFolderIsEnteredAndTheTypedNameStays) {
  for (int i = 0; i < 30; ++i) {
    fs::create_directories(home / ("folder" + std::to_string(i)));
    history.Add((home / ("folder" + std::to_string(i))).string(), TFileList::kMaxEntries);
  }
  TExOpenDialog open;
  open.FolderHistory = &history;
  open.SetInitialDir(home / "docs");
  // An ASSERT in the function below leaves that function and not the test, so this flag proves
  // that it ran to its end.
  bool checked = false;
  RunOpen(open, [&](QFileDialog& dialog) {
    QComboBox* combo = FolderHistoryCombo(dialog);
    ASSERT_NE(combo, nullptr);
    // Thirty folders and four fixed rows: row 30 is the separator, and row 31 removes obsolete
    // folders.
    EXPECT_EQ(combo->count(), 34);
    EXPECT_EQ(combo->maxVisibleItems(), 16);
    EXPECT_EQ(combo->itemText(31), "Remove Obsolete");
    // The object name that Qt's own, non-native file dialog gives its name field.
    QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("typed name.rtf"));
    // The fifth entry is the 25th folder (the newest stand first).
    combo->setCurrentIndex(5);
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so it is emitted by hand.
    emit combo->activated(5);
    QApplication::processEvents();
    // Rows count from 0 with the newest folder, folder29, on top, so row 5 is 29 - 5 = folder24.
    EXPECT_EQ(QDir(dialog.directory()), QDir(QString::fromStdString((home / "folder24").string())));
    EXPECT_EQ(name->text(), QStringLiteral("typed name.rtf"));
    EXPECT_EQ(combo->currentIndex(), 5) << "the current folder is selected in the row";
    // The separator only clears the selection.
    emit combo->activated(30);
    // Row 30 comes right after the thirty folders.
    EXPECT_EQ(combo->currentIndex(), -1);
    checked = true;
  });
  EXPECT_TRUE(checked);
}

TEST_F(ExFileDialogTest, RemoveObsoleteKeepsTheMissingFoldersOfRemovableMedia) {
  fs::create_directories(home / "kept");
  // Added oldest first, so the list reads kept, gone, letters from the top.
  history.Add("/media/stick/letters", TFileList::kMaxEntries);
  history.Add((home / "gone").string(), TFileList::kMaxEntries);
  history.Add((home / "kept").string(), TFileList::kMaxEntries);
  // Decides by the path alone, so the test needs no real removable drive.
  provider.OnRemovableMedia = [](const std::string& folder) { return folder.rfind("/media/", 0) == 0; };
  TExOpenDialog open;
  open.FolderHistory = &history;
  RunOpen(open, [&](QFileDialog& dialog) {
    QComboBox* combo = FolderHistoryCombo(dialog);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(QStringLiteral("Remove Obsolete"));
    ASSERT_GE(index, 0);
    emit combo->activated(index);
    // Two folders are left, with the same four fixed rows below them.
    EXPECT_EQ(combo->count(), 2 + 4);
  });
  // Both gone and the folder under /media/ are missing on disk; only the first is dropped, and the
  // order of the others stays.
  EXPECT_EQ(history.Paths(), (std::vector<std::string>{(home / "kept").string(), "/media/stick/letters"}));
}

TEST_F(ExFileDialogTest, TheReadOnlyBoxShowsOnlyWhenOfferedAndReportsItsTick) {
  testsupport::WriteFileBytes(home / "docs/a.rtf", "{\\rtf1 Alpha\\par}");
  TExOpenDialog open;
  open.Options = ofFileMustExist;
  open.SetInitialDir(home / "docs");
  // Goes in as whether the box is offered and comes out as whether it was ticked.
  open.OfferReadOnly = true;
  const auto tickAndOpen = [&](QFileDialog& dialog) {
    QCheckBox* box = ReadOnlyBox(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    // Accepting the dialog here makes Execute return true, and RunOpen then finds it already
    // closed.
    testsupport::AcceptFileDialogWith(dialog, (home / "docs/a.rtf").string());
  };
  ASSERT_TRUE(RunOpen(open, tickAndOpen));
  EXPECT_TRUE(open.OfferReadOnly);
  EXPECT_EQ(open.FileName, home / "docs/a.rtf");

  // Set again because the first run left it true.
  open.OfferReadOnly = false;
  RunOpen(open, [&](QFileDialog& dialog) {
    // The box exists even when it is not offered; it is merely hidden.
    ASSERT_NE(ReadOnlyBox(dialog), nullptr);
    EXPECT_FALSE(ReadOnlyBox(dialog)->isVisible());
  });
}

TEST_F(ExFileDialogTest, ThePreviewLoadsTheSelectionInItsMode) {
  // Of the document's properties only title and author are set, so the other rows must come out
  // empty.
  testsupport::WriteFileBytes(home / "docs/a.rtf", "{\\rtf1{\\info{\\title Quarterly report}{\\author Ann}}Alpha\\par}");
  previewMode = pmNone;
  TExOpenDialog open;
  open.SetInitialDir(home / "docs");
  RunOpen(open, [&](QFileDialog& dialog) {
    TFilePreviewPanel* panel = PreviewPanel(dialog);
    ASSERT_NE(panel, nullptr);
    // Wildcards are a filter: nothing to show.
    panel->ShowFile((home / "docs/*.rtf").string());
    EXPECT_TRUE(panel->NoneLbl->isVisible());
    EXPECT_EQ(panel->NoneLbl->text(), "(None)");
    // No preview: the selection is only remembered ...
    panel->ShowFile((home / "docs/a.rtf").string());
    EXPECT_FALSE(panel->Loaded());
    EXPECT_TRUE(panel->NoneLbl->isVisible());
    // ... and loaded once a preview is chosen.
    panel->ModeCmbBx->setCurrentIndex(pmReadable);
    // The panel changes its mode on this signal, so it is emitted after the index is set, as a
    // user's choice would do.
    emit panel->ModeCmbBx->activated(pmReadable);
    EXPECT_TRUE(panel->Loaded());
    ASSERT_NE(panel->Document(), nullptr);
    // The panel writes the choice back to the fixture's variable, which the next dialog would
    // start from.
    EXPECT_EQ(previewMode, pmReadable) << "the setting follows";
    EXPECT_FALSE(panel->NoneLbl->isVisible());
    // The properties: every row, "(None)" for what is not set.
    emit panel->ModeCmbBx->activated(pmProperties);
    const std::vector<TPreviewPropertyRow>& rows = panel->PropertyRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].Value, u"Quarterly report");
    EXPECT_EQ(rows[2].Value, u"Ann");
    // A property that is not set is kept as an empty value in its row, and the row itself stays.
    EXPECT_TRUE(rows[1].Value.empty());
    EXPECT_FALSE(panel->PreviewBtn->isVisible()) << "no large view of the properties";
  });
}

// How many pixels of the image are of the colour, and how many are dark (text).
int CountPixels(const QImage& image, QRgb color) {
  // The top byte of a pixel is its alpha; it is masked off so that only red, green and blue are
  // compared. Each comparison adds 0 or 1.
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
  return count;
}
int DarkPixels(const QImage& image) {
  // Grey runs from 0 to 255, and a value below 100 counts as dark, so the pale edges of smoothed
  // letters are left out.
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 100;
  return count;
}

TEST_F(ExFileDialogTest, TheSelectionIsDrawnReadableAndAsPages) {
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs28 ";
  for (int i = 0; i < 40; ++i) rtf += "Paragraph " + std::to_string(i) + " of the quarterly report, long enough to wrap in a narrow column.\\par ";
  rtf += "}";
  testsupport::WriteFileBytes(home / "docs/report.rtf", rtf);
  previewMode = pmReadable;
  TExOpenDialog open;
  open.SetInitialDir(home / "docs");
  bool checked = false;
  RunOpen(open, [&](QFileDialog& dialog) {
    dialog.resize(900, 520);
    TFilePreviewPanel* panel = PreviewPanel(dialog);
    ASSERT_NE(panel, nullptr);
    dialog.selectFile(QString::fromStdString((home / "docs/report.rtf").string()));
    QApplication::processEvents();
    // Called directly as well, so the checks do not depend on when the dialog reports its
    // selection.
    panel->ShowFile((home / "docs/report.rtf").string());
    ASSERT_TRUE(panel->Loaded());
    ASSERT_NE(panel->View(), nullptr);
    TDoc& doc = *panel->Document();
    // Readable: a draft column as wide as the box less 20 pixels, at 100 %.
    EXPECT_EQ(doc.ViewMode(), vmDraft1);
    const int column = panel->PaintBox->width() - 20;
    // The width is 15 units to a pixel. A box of 320 pixels gives a column of 300, thus 4500, and
    // the tolerance of 300 units allows for 20 pixels taken by the scroll bar.
    EXPECT_NEAR(doc.SectionAt(0)->Page.Width, column * 15, 15 * 20) << "the box narrowed by the scroll bar";
    EXPECT_EQ(doc.SectionAt(0)->Page.Height, kReadablePreviewPageHeight);
    EXPECT_EQ(panel->View()->ZoomPercent, 100);
    EXPECT_TRUE(panel->ScrollBar->isVisible());
    EXPECT_GT(panel->ScrollBar->maximum(), 0) << "forty wrapped paragraphs are taller than the box";
    QApplication::processEvents();
    // Unlike update, repaint draws before it returns, so Shown holds the current picture.
    panel->PaintBox->repaint();
    const QImage readable = panel->Shown();
    ASSERT_FALSE(readable.isNull());
    EXPECT_GT(DarkPixels(readable), 500) << "the text is drawn";
    // Scrolling shows another band of the text.
    panel->ScrollBar->setValue(panel->ScrollBar->maximum());
    panel->PaintBox->repaint();
    // The first picture was kept as an image of its own, so the two can be compared after
    // scrolling.
    EXPECT_NE(panel->Shown(), readable);
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/open-dialog-readable.png")));

    // Page layout: whole pages on the colour around pages, each framed.
    panel->ModeCmbBx->setCurrentIndex(pmPageLayout);
    emit panel->ModeCmbBx->activated(pmPageLayout);
    ASSERT_TRUE(panel->Loaded());
    ASSERT_NE(panel->View(), nullptr);
    EXPECT_EQ(panel->Document()->ViewMode(), vmPageLayout);
    EXPECT_EQ(panel->View()->ZoomMode, zmWholePage);
    EXPECT_LT(panel->View()->ZoomPercent, 100);
    panel->PaintBox->repaint();
    const QImage pages = panel->Shown();
    TPaintContext colours;
    colours.LoadActiveColorsAndOptions();
    // The colour has red in its lowest byte and blue in its third, while qRgb takes red first.
    // 0xC08040 thus becomes red 0x40, green 0x80, blue 0xC0.
    const QRgb around = qRgb(colours.InterpageSpace & 0xFF, (colours.InterpageSpace >> 8) & 0xFF, (colours.InterpageSpace >> 16) & 0xFF);
    EXPECT_EQ(pages.pixel(1, 1) & 0xFFFFFF, around & 0xFFFFFF) << "the corner lies outside the page";
    // At least an eighth of the picture must be white, a loose bound that does not depend on how
    // the pages are arranged.
    EXPECT_GT(CountPixels(pages, qRgb(255, 255, 255)), pages.width() * pages.height() / 8) << "the page is white";
    EXPECT_GT(DarkPixels(pages), 50) << "the page's text is drawn small";
    const TPage* first = panel->Document()->PageAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(first->ViewRect.Height(), panel->PaintBox->height()) << "a whole page fits";
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/open-dialog-pages.png")));

    // "Preview" shows the pages at 100 % over the whole screen; Esc closes it.
    ASSERT_TRUE(panel->PreviewBtn->isVisible());
    bool shown = false;
    // The click below opens a modal window and does not return until it closes. The checks are
    // therefore queued beforehand and run inside that window's event loop.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TDocPreviewForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      shown = true;
      EXPECT_EQ(form->View().ZoomPercent, 100);
      EXPECT_GT(form->VerticalBar()->maximum(), 0) << "two pages are taller than the screen";
      EXPECT_TRUE(form->grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/doc-preview-form.png")));
      QTest::keyClick(form, Qt::Key_End);
      EXPECT_EQ(form->VerticalBar()->value(), form->VerticalBar()->maximum());
      // Ends the modal window; without it the click would not return.
      QTest::keyClick(form, Qt::Key_Escape);
    });
    panel->PreviewBtn->click();
    // Shows that the queued function found the window, since its ASSERT could not stop the test
    // from there.
    EXPECT_TRUE(shown);
    checked = true;
  });
  EXPECT_TRUE(checked);
}

// The preview loads and draws files nobody opened: a picture that does not decode is drawn as
// nothing, never told about in a message that would stop the file dialog.
TEST_F(ExFileDialogTest, ThePreviewTellsNothingAboutADamagedPicture) {
  testsupport::TMessageScript messages;
  testsupport::WriteFileBytes(home / "docs/broken-picture.odt", testsupport::OdtWithBrokenPicture());
  for (int32_t mode : {int32_t(pmReadable), int32_t(pmPageLayout), int32_t(pmProperties)}) {
    // A copy, because the panel keeps its mode in the variable it is given, and the failure texts
    // should name the mode the round started with.
    int32_t shownMode = mode;
    TFilePreviewPanel panel(nullptr, shownMode, false);
    panel.resize(240, 260);
    panel.show();
    QApplication::processEvents();
    panel.ShowFile((home / "docs/broken-picture.odt").string());
    EXPECT_TRUE(panel.Loaded()) << "mode " << mode << ": the text loads without its picture";
    // Loading and drawing are separate steps, and neither may tell anything, so the panel is
    // painted too.
    panel.PaintBox->repaint();
    // Reports the text of each message and not just their number. Both lists are emptied
    // afterwards so that one mode's messages are not blamed on the next.
    for (const auto& shown : messages.Presenter.Shown) ADD_FAILURE() << "mode " << mode << " told: " << shown.Text;
    EXPECT_TRUE(messages.Presenter.PlainShown.empty()) << "mode " << mode;
    messages.Presenter.Shown.clear();
    messages.Presenter.PlainShown.clear();
  }
  // The flag is global: left set, it would silence the messages that follow.
  EXPECT_FALSE(MessagesSuppressed) << "messages are told again after the preview";
}

TEST_F(ExFileDialogTest, APictureIsScaledIntoThePanel) {
  testsupport::TScriptedPictureServices decoder;  // decodes any PNG file as a 400 x 300 picture
  decoder.AnyPicture = testsupport::TScriptedPictureServices::TAnyPicture{400, 300, 0x80, pkPng};
  RegisterPictureServices(&decoder);
  // The PNG signature followed by zeros. The scripted decoder supplies a 400 x 300 picture
  // whatever comes after the signature.
  testsupport::WriteFileBytes(home / "docs/p.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(16, '\0'));
  int32_t mode = pmNone;
  TFilePreviewPanel panel(nullptr, mode, true);
  panel.resize(212, 200);
  panel.show();
  QApplication::processEvents();
  panel.ShowFile((home / "docs/p.png").string());
  EXPECT_TRUE(panel.Loaded()) << "a picture dialog shows pictures in any mode";
  EXPECT_EQ(decoder.Decodes, 1);
  EXPECT_FALSE(panel.ModeCmbBx->isVisible());
  EXPECT_TRUE(panel.InfoLbl->text().startsWith(" (400x300), "));
  const QSize shown = panel.Shown().size();
  EXPECT_LE(shown.width(), panel.PaintBox->width());
  EXPECT_LE(shown.height(), panel.PaintBox->height());
  // At 4 to 3, width times 3 equals height times 4: 200 x 150 gives 600 on both sides. One pixel
  // of rounding in the height shifts that by 4, hence the tolerance.
  EXPECT_NEAR(shown.width() * 3, shown.height() * 4, 4) << "the proportions stay";
  // One side reaches the area less 4 pixels; which one depends on the shape of the area.
  EXPECT_TRUE(shown.width() == panel.PaintBox->width() - 4 || shown.height() == panel.PaintBox->height() - 4)
      << "as large as the area allows";
  // Shown again unchanged: not decoded again.
  panel.ShowFile((home / "docs/p.png").string());
  // The count is still 1, so the second call reused the picture decoded by the first.
  EXPECT_EQ(decoder.Decodes, 1);
  // "Preview": the picture in a window of its own, whole at 100 %; a click closes it.
  bool opened = false;
  // Queued before the click for the same reason as in the page preview: the window is modal, and
  // the mouse click in here is what closes it.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TImagePreviewForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    opened = true;
    EXPECT_TRUE(form->Zoomed());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Preview (zoom: 100%)"));
    QTest::mouseClick(form, Qt::LeftButton);
  });
  panel.PreviewBtn->click();
  EXPECT_TRUE(opened);
  // The decoder is a local variable, so its registration ends before it does.
  RegisterPictureServices(nullptr);
}

}  // namespace

namespace {

TEST(EdtFldrHistoryLstFrm, AddsRemovesAndLocks) {
  // Given out of order to show that the form sorts them.
  TEdtFldrHistoryLstFrm form({"/b/", "/a/", "/c/"}, false);
  EXPECT_EQ(form.windowTitle(), "Edit Folder History List");
  EXPECT_EQ(form.Folders(), (std::vector<std::string>{"/a/", "/b/", "/c/"})) << "sorted";
  EXPECT_EQ(form.LstBx->currentRow(), 0);
  // Takes the place of the folder chooser and answers without a trailing separator.
  form.ChooseFolder = [] { return std::string("/d"); };
  form.AddBtnClick();
  EXPECT_EQ(form.Folders().back(), "/d/") << "a separator is appended";
  EXPECT_EQ(form.LstBx->currentRow(), 3);
  form.AddBtnClick();
  // The second /d becomes /d/ too and matches the entry already there, so the list stays at four.
  EXPECT_EQ(form.Folders().size(), 4u) << "not twice";
  form.DelBtnClick();
  EXPECT_EQ(form.Folders(), (std::vector<std::string>{"/a/", "/b/", "/c/"}));
  // Row 3 was removed and no line follows it, so the selection moves up to row 2.
  EXPECT_EQ(form.LstBx->currentRow(), 2) << "the last line when the removed one was last";
  form.LstBx->setCurrentRow(0);
  // After each removal the next line takes the removed one's place, so three clicks from row 0
  // empty the list without selecting anew.
  form.DelBtnClick();
  form.DelBtnClick();
  form.DelBtnClick();
  EXPECT_TRUE(form.Folders().empty());
  // With no line left there is nothing to remove.
  EXPECT_FALSE(form.DelBtn->isEnabled());
  form.LockChkBx->setChecked(true);
  EXPECT_TRUE(form.Locked());
}

}  // namespace
