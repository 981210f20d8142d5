/*
 * Runs the file and colour dialogs for real and answers them from a timer. Execute blocks in the
 * dialog's own event loop, so each test first queues its answer with WhenShown, then calls
 * Execute, and afterwards checks what the answer recorded and what the dialog object and the
 * options now hold.
 */
#include "core/ui/CommonDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>

#include <functional>

#include "core/Options.h"
#include "core/ui/Forms.h"
#include "support/FileDialogAnswers.h"
#include "support/TestSupport.h"

namespace {

// Registers the Qt dialogs for each test and keeps the two options that the dialogs write. Both
// are put back afterwards, so the tests do not depend on their order. The provider is unregistered
// in TearDown, before the Dialogs member is destroyed.
class CommonDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    SetCommonDialogProvider(&Dialogs);
    SavedSize = Options().Internal.OpenDlgSize;
    SavedColors = Options().Colors.CustomColors;
  }
  void TearDown() override {
    SetCommonDialogProvider(nullptr);
    Options().Internal.OpenDlgSize = SavedSize;
    Options().Colors.CustomColors = SavedColors;
  }
  // Runs action on the dialog of type T once it is up.
  template <typename T>
  void WhenShown(std::function<void(T&)> action) {
    // The timer fires only once an event loop runs, which is the one inside Execute. The action is
    // captured by value because WhenShown has returned by then.
    QTimer::singleShot(0, [action] {
      auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      action(*dialog);
    });
  }

  TQtCommonDialogs Dialogs;
  int32_t SavedSize = 0;
  std::array<uint32_t, 16> SavedColors{};
};

TEST_F(CommonDialogs, TheFileDialogOpensAtTheRememberedSizeAndReturnsSeveralFiles) {
  testsupport::TempDir folder;
  testsupport::WriteFileBytes(folder / "a.rtf", "{\\rtf1}");
  testsupport::WriteFileBytes(folder / "b.rtf", "{\\rtf1}");
  testsupport::WriteFileBytes(folder / "c.txt", "text");
  // Two percentages in one number: 0x4B is 75, in the upper and the lower 16 bits.
  Options().Internal.OpenDlgSize = 0x4B004B;

  TOpenDialog dialog;
  dialog.Options = ofAllowMultiSelect | ofFileMustExist;
  // Pairs of description and pattern, with a bar after each part.
  dialog.Filter = "Rich Text|*.rtf|All files|*.*|";
  dialog.SetInitialDir(folder.Path().string() + "/");
  const TScreenRect screen = ActiveScreenRect();
  QRect seen, frame;
  bool native = true;
  QString directory;
  WhenShown<QFileDialog>([&](QFileDialog& shown) {
    seen = shown.geometry();
    frame = shown.frameGeometry();
    // The answer works on Qt's own widgets, so the dialog must not be the platform's.
    native = !shown.testOption(QFileDialog::DontUseNativeDialog);
    directory = shown.directory().absolutePath();
    shown.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/file-dialog.png"));
    // Half the screen differs from the stored 75 %, so the new value shows that the size is saved
    // on closing.
    shown.resize(screen.Width / 2, screen.Height / 2);
    testsupport::AcceptFileDialogWith(shown, "\"a.rtf\" \"b.rtf\"");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_FALSE(native);
  EXPECT_EQ(directory.toStdString(), folder.Path().string());
  // 75 % of the screen each way, centred.
  EXPECT_EQ(seen.width(), (screen.Width * 75 + 50) / 100);
  EXPECT_EQ(seen.height(), (screen.Height * 75 + 50) / 100);
  // The frame's corner is placed, but the centring is reckoned with the size of the content,
  // without the frame.
  EXPECT_EQ(frame.x(), screen.Left + (screen.Width - seen.width()) / 2);
  EXPECT_EQ(frame.y(), screen.Top + (screen.Height - seen.height()) / 2);
  EXPECT_EQ(dialog.Files, (std::vector<std::filesystem::path>{folder / "a.rtf", folder / "b.rtf"}));
  // With several files chosen, FileName is the first of them.
  EXPECT_EQ(dialog.FileName, folder / "a.rtf");
  // Filters count from 1, as FilterIndex = 2 for the second one in the save dialog also shows.
  EXPECT_EQ(dialog.FilterIndex, 1);
  EXPECT_EQ(Options().Internal.OpenDlgSize, (50 << 16) | 50);

  // The next dialog opens at the size the user left, and Cancel keeps the file name.
  WhenShown<QFileDialog>([&](QFileDialog& shown) {
    seen = shown.geometry();
    shown.reject();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(seen.width(), screen.Width / 2);
  EXPECT_EQ(dialog.FileName, folder / "a.rtf");
  // Cancel empties the list of files although FileName keeps its earlier value.
  EXPECT_TRUE(dialog.Files.empty());
}

TEST_F(CommonDialogs, TheSaveDialogTakesTheChosenFilterAndDefaultExtension) {
  testsupport::TempDir folder;
  TSaveDialog dialog;
  // A description that shows its pattern already is not shown with it twice.
  dialog.Filter = "Rich Text|*.rtf|Text (*.txt)|*.txt|";
  dialog.FilterIndex = 2;
  dialog.DefaultExt = "txt";
  dialog.SetInitialDir(folder.Path());
  QString filter;
  QStringList filters;
  WhenShown<QFileDialog>([&](QFileDialog& shown) {
    filter = shown.selectedNameFilter();
    filters = shown.nameFilters();
    // The name is typed without an extension, so DefaultExt has to supply "txt".
    testsupport::AcceptFileDialogWith(shown, "letter");
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(filter, QStringLiteral("Text (*.txt)"));
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Rich Text (*.rtf)"), QStringLiteral("Text (*.txt)")}));
  EXPECT_EQ(dialog.FilterIndex, 2);
  EXPECT_EQ(dialog.FileName, folder / "letter.txt");
}

// Every filter names its patterns once, in the blank-separated form that Qt reads: a description
// that shows its patterns with other separators is not shown with them a second time, and one
// whose brackets hold something else keeps them and gets the patterns after.
TEST_F(CommonDialogs, EachFilterShowsItsPatternsOnceInTheFormTheDialogReads) {
  struct TCase {
    const char* Filter;  // one entry of the program's filter string
    const char* Shown;
  };
  const TCase cases[] = {
      {"Web Page (*.htm; *.html)|*.htm;*.html", "Web Page (*.htm *.html)"},
      {"Pictures (*.png,*.jpg)|*.png;*.jpg", "Pictures (*.png *.jpg)"},
      {"Text (*.txt)|*.txt", "Text (*.txt)"},
      {"Documents|*.rtf;*.doc", "Documents (*.rtf *.doc)"},
      {"All files (*.*)|*.*", "All files (*)"},
      {"Other order (*.html;*.htm)|*.htm;*.html", "Other order (*.htm *.html)"},
      {"Fewer shown (*.htm)|*.htm;*.html", "Fewer shown (*.htm) (*.htm *.html)"},
      {"Copies (made by the backup)|*.bak", "Copies (made by the backup) (*.bak)"},
  };
  testsupport::TempDir folder;
  TOpenDialog dialog;
  // The entries are joined into one filter string, each closed by a bar as the dialog expects.
  for (const TCase& c : cases) dialog.Filter += std::string(c.Filter) + "|";
  dialog.SetInitialDir(folder.Path().string() + "/");
  QStringList filters;
  // The filters are read while the dialog is up; rejecting it then is enough, as no file is
  // needed.
  WhenShown<QFileDialog>([&](QFileDialog& shown) {
    filters = shown.nameFilters();
    shown.reject();
  });
  EXPECT_FALSE(dialog.Execute());
  QStringList expected;
  for (const TCase& c : cases) expected << QString::fromUtf8(c.Shown);
  // Brackets are rewritten only if they hold the same patterns, in whatever order. "(*.htm)" lacks
  // one of two and so stays as text with the full list after it. "*.*" becomes "*", which also
  // matches names without a dot.
  EXPECT_EQ(filters, expected);
}

TEST_F(CommonDialogs, TheColourDialogShowsAndKeepsTheSixteenCustomColours) {
  // Sixteen different greys, so that a colour in the wrong slot is noticed.
  for (size_t i = 0; i < 16; ++i) Options().Colors.CustomColors[i] = 0x010101u * uint32_t(i);
  Options().Colors.CustomColors[3] = 0x0000FF;  // red as COLORREF
  TColorDialog dialog;
  // A COLORREF has blue in the highest of its three bytes and red in the lowest, the reverse of
  // the usual RRGGBB.
  dialog.Color = 0xFF0000;  // blue
  QColor initial, custom3;
  WhenShown<QColorDialog>([&](QColorDialog& shown) {
    initial = shown.currentColor();
    custom3 = QColorDialog::customColor(3);
    // Changes a slot while the dialog is open, as a user would; it must reach the options once the
    // dialog is accepted.
    QColorDialog::setCustomColor(5, QColor(0, 128, 0));
    shown.setCurrentColor(QColor(10, 20, 30));
    static_cast<QDialog&>(shown).accept();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(initial, QColor(0, 0, 255));
  EXPECT_EQ(custom3, QColor(255, 0, 0));
  // 30, 20 and 10 are 0x1E, 0x14 and 0x0A, written blue first.
  EXPECT_EQ(dialog.Color, 0x1E140Au);
  EXPECT_EQ(Options().Colors.CustomColors[5], 0x008000u);
  // A slot that was not touched survives the way to Qt's colours and back.
  EXPECT_EQ(Options().Colors.CustomColors[3], 0x0000FFu);
}

}  // namespace
