// The clip chooser's pop-up on the screen over a scripted clip library: shown without taking the
// focus below the typed key with its label, the clips by name and the preview button; folders
// without the button; near the bottom of the screen above the key's line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

#include <string>
#include <vector>

#include "support/ScriptedClipLibrarySearch.h"
#include "window/ClipChooser.h"
#include "window/ui/ClipChooserForm.h"

namespace {

// Two letter clips in a library of two picture folders.
testsupport::TScriptedClipLibrarySearch TwoLetterLibrary() {
  testsupport::TScriptedClipLibrarySearch library;
  // Given out of name order on purpose: "Letter foot" has to come first in the list.
  library.Clips = {"/lib/Text/Letter head.rtf", "/lib/Text/Letter foot.rtf"};
  library.Folders = {"/lib/Images/", "/lib/Imaginary/"};
  return library;
}

TEST(ClipChooserForm, ShowsTheClipsBelowTheKeyWithoutTakingTheFocus) {
  QLineEdit editor;
  editor.show();
  editor.activateWindow();
  editor.setFocus();
  QApplication::processEvents();
  QWidget* focused = QApplication::focusWidget();
  testsupport::TScriptedClipLibrarySearch library = TwoLetterLibrary();
  TClipChooser chooser(library);
  // The chooser is filled before the form is shown, as the form takes its rows and label from it.
  // One asterisk looks for clips, two for folders; the end position matches the key's length, 4
  // for "*Let" and 5 for "**Ima".
  ASSERT_TRUE(chooser.ShowForTypedKey(u"*Let", TDocPos{0, 0, 0, 0}, TDocPos{0, 4, 0, 0}));
  TClipChooserForm form;
  std::string previewed;
  form.Preview = [&](const std::string& clip) { previewed = clip; };
  form.ShowChooser(chooser, QPoint(100, 120), 18, true);
  QApplication::processEvents();
  ASSERT_TRUE(form.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), focused);
  EXPECT_TRUE(form.windowFlags() & Qt::ToolTip);
  EXPECT_EQ(form.List().focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(form.pos(), QPoint(100, 120));
  EXPECT_EQ(form.Label().text(), QStringLiteral("Press Enter to insert highlighted clip:"));
  ASSERT_EQ(form.List().count(), 2);
  EXPECT_EQ(form.List().item(0)->text(), QStringLiteral("Letter foot"));
  EXPECT_EQ(form.List().currentRow(), 0);
  EXPECT_TRUE(form.PreviewButton().isVisible());
  // QRect's right() is the last pixel inside, so 1 is added to reach the edge and 5 for the gap: a
  // label ending at pixel 204 puts the button at 210. The same sum gives the form's width from the
  // button.
  EXPECT_EQ(form.PreviewButton().x(), form.Label().geometry().right() + 1 + 5);
  EXPECT_EQ(form.width(), form.PreviewButton().geometry().right() + 1 + 5);
  EXPECT_FALSE(form.PreviewButton().icon().isNull()) << "the PREVSMALL glyph";
  form.PreviewButton().click();
  // The callback gets the highlighted clip's full path, though its row shows only the name without
  // folder and extension.
  EXPECT_EQ(previewed, "/lib/Text/Letter foot.rtf");
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/clip-chooser.png")));
  // Folders: the other label, no preview button, their pictures. An inactive chooser hides the
  // pop-up.
  std::vector<int32_t> pictures;
  // Records each id asked for, so the comparison below checks which pictures the form wants, in
  // what order, and that none is requested twice. The filled pixmap it returns gives the rows an
  // icon that is not null.
  form.ToolbarPicture = [&](int32_t id) {
    pictures.push_back(id);
    QPixmap picture(16, 16);
    picture.fill(Qt::darkYellow);
    return picture;
  };
  // The same chooser and form are used again, so the clips' label, rows and preview button all
  // have to give way to those for folders.
  ASSERT_TRUE(chooser.ShowForTypedKey(u"**Ima", TDocPos{0, 0, 0, 0}, TDocPos{0, 5, 0, 0}));
  form.ShowChooser(chooser, QPoint(100, 120), 18, true);
  EXPECT_EQ(pictures, (std::vector<int32_t>{1000001020, 1000001000}));
  EXPECT_FALSE(form.List().item(0)->icon().isNull());
  EXPECT_EQ(form.Label().text(), QStringLiteral("Press Enter to open highlighted folder:"));
  EXPECT_FALSE(form.PreviewButton().isVisible());
  EXPECT_EQ(form.List().item(1)->text(), QStringLiteral("Imaginary"));
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/clip-chooser-folders.png")));
  chooser.Hide();
  form.ShowChooser(chooser, QPoint(100, 120), 18, true);
  EXPECT_FALSE(form.isVisible());
}

TEST(ClipChooserForm, NearTheBottomItOpensAboveTheKeysLine) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  testsupport::TScriptedClipLibrarySearch library = TwoLetterLibrary();
  TClipChooser chooser(library);
  ASSERT_TRUE(chooser.ShowForTypedKey(u"*Let", TDocPos{0, 0, 0, 0}, TDocPos{0, 4, 0, 0}));
  TClipChooserForm form;
  // Close to the right edge as well as the bottom, so one showing tests both the move above the
  // line and the shift to the left.
  const QPoint caret(available.right() - 10, available.bottom() - 5);
  form.ShowChooser(chooser, caret, 18, false);
  QApplication::processEvents();
  EXPECT_EQ(form.y() + form.height(), caret.y() - 18);
  // Left plus width is the edge just past the last pixel, which right() would miss by one: on an
  // area from 0 and 1920 wide the caret is at 1909, and the form has to end at 1920.
  EXPECT_EQ(form.x() + form.width(), available.left() + available.width()) << "kept on the screen";
}

}  // namespace
