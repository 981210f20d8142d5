// Format ▸ Apply Document Template and Edit ▸ Paste Special in the running program: the
// template's styles previewed and applied as one step that one Ctrl+Z takes back, and rich text
// another program put on the clipboard pasted as RTF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/ui/DlgButtons.h"
#include "dialogs/ApplyTemplateModel.h"
#include "dialogs/ui/ApplyTemplateForm.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/DocPropertiesForm.h"
#include "dialogs/ui/PasteSpecialForm.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/DocCompare.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/UndoHistory.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;
using namespace programtest;

namespace {

// These tests open a copy of a document and run a menu command on it, while a handler registered
// beforehand works the dialog that the command brings up. The handlers pass their findings back
// through captured locals such as a shown counter, so each handler has to be in place before its
// command is triggered. After that the tests wait for the counter and check the document itself:
// its difference from a second load, its undo operations, its text and formatting, or its
// properties.
class TemplateAndPasteProgramTest : public TProgramTest {
protected:
  // The menu item of a command, enabled, triggered as a click on it does.
  static void RunMenuItem(int32_t command) {
    MainForm().UpdateCommandStates();
    QAction* action = MainForm().FindMenuAction(command);
    // A failed ASSERT returns from this helper only, not from the calling test. The caller then
    // waits in vain for its dialog and stops at its own check of shown.
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  // Joins the main story's paragraphs, last one included, without adding separators. Codes below
  // 32 become newlines and the other bytes are copied unconverted, so searches should stick to
  // plain ASCII.
  std::string Text() {
    std::string text;
    for (int32_t p = ActiveDocument().StoryStart(stMain); p <= ActiveDocument().StoryEnd(stMain); ++p) {
      const TPar* par = ActiveDocument().ParAt(p);
      for (int32_t i = 0; i < par->CharCount(); ++i) {
        const uint8_t code = par->CharCodes().Data()[i];
        text += code >= 32 ? static_cast<char>(code) : '\n';
      }
    }
    return text;
  }
};

TEST_F(TemplateAndPasteProgramTest, ApplyTemplatePreviewsAndAppliesTheDefaultTemplateAsOneStep) {
  const fs::path fixture = testsupport::DataDir() / "dialogs" / "template-target.rtf";
  ASSERT_NE(OpenCopyWithCtrlO(fixture), nullptr);
  // What the document was, read again from the same file.
  TDocDispatcher& documents = *DocDispatcherInstance();
  TDoc& doc = ActiveDocument();
  TOpenDoc reread;
  reread.Doc = std::make_unique<TDoc>(true);
  // The baseline is loaded into a separate TDoc, so edits to the active document leave it alone.
  // The comparison below must come out empty first, or later differences would prove nothing.
  ASSERT_TRUE(documents.LoadInto(reread, fixture, 7, false));
  ASSERT_EQ(CompareDocs(doc, *reread.Doc), "");
  const size_t operations = UndoHistory(doc).Operations.size();
  int shown = 0;
  bool previewed = false;
  // A failed ASSERT inside this lambda leaves just the lambda, before the click on OK is reached.
  TOnNextModal<TApplyTemplateForm> apply([&](TApplyTemplateForm& form) {
    ++shown;
    form.PreviewChkBx->setChecked(true);
    const QList<QListWidgetItem*> normal = form.DocLstBx->findItems(QStringLiteral("Template \"Normal.rtf\""), Qt::MatchExactly);
    ASSERT_EQ(normal.size(), 1);
    for (int row = 0; row < form.DocLstBx->count(); ++row)
      EXPECT_NE(form.DocLstBx->item(row)->text().toStdString(), "Document \"" + fixture.filename().string() + "\"")
          << "the active document is never offered";
    form.DocLstBx->setCurrentItem(normal.front());
    // Lets events queued by the selection run before the preview is examined.
    QApplication::processEvents();
    // Asks for both the model's flag and a real difference from the baseline, and must be read
    // before OK, while the choice is still only a preview.
    previewed = form.Model().PreviewApplied() && CompareDocs(doc, *reread.Doc) != "";
    KeepPicture(form, "apply-template.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  RunMenuItem(15500);
  // Waits at most 200 × 20 ms, about 4 seconds, and stops as soon as the handler has run.
  for (int i = 0; i < 200 && shown == 0; ++i) QTest::qWait(20);
  ASSERT_EQ(shown, 1);
  EXPECT_TRUE(previewed) << "the choice shows on the document while the dialog is open";
  // Exactly one more operation than before the dialog, so the preview may not leave an undo step
  // of its own. Being an ASSERT, it also keeps back() off an empty list.
  ASSERT_EQ(UndoHistory(doc).Operations.size(), operations + 1);
  EXPECT_EQ(UndoHistory(doc).Operations.back()->Kind, TApplyTemplateModel::kOperationKind);
  EXPECT_NE(CompareDocs(doc, *reread.Doc), "");
  QTest::qWait(50);
  KeepPicture(MainForm(), "apply-template-applied.png");
  PressInDocument(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(CompareDocs(doc, *reread.Doc), "") << "one Ctrl+Z restores";
}

TEST_F(TemplateAndPasteProgramTest, PasteSpecialPastesTheRichTextAnotherProgramCopied) {
  ASSERT_NE(OpenCopyWithCtrlO(CensusDocument()), nullptr);
  // The paste goes in at the caret, and the character offsets checked at the end are counted back
  // from there.
  PressInDocument(Qt::Key_End, Qt::ControlModifier);
  // Another program's copy: rich text and its plain form.
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/rtf"), QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain {\\b Bolded} end}"));
  data->setText(QStringLiteral("Plain Bolded end"));
  // The clipboard takes ownership of data, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
  QApplication::processEvents();
  int shown = 0;
  TOnNextModal<TPasteSpecialForm> paste([&](TPasteSpecialForm& form) {
    ++shown;
    QStringList lines;
    for (int row = 0; row < form.FmtLstBx->count(); ++row) lines << form.FmtLstBx->item(row)->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("Rich Text Format"))) << lines.join(',').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Plain UNICODE Text")));
    const QList<QListWidgetItem*> rtf = form.FmtLstBx->findItems(QStringLiteral("Rich Text Format"), Qt::MatchExactly);
    ASSERT_EQ(rtf.size(), 1);
    form.FmtLstBx->setCurrentItem(rtf.front());
    KeepPicture(form, "paste-special.png");
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  RunMenuItem(3400);
  for (int i = 0; i < 200 && shown == 0; ++i) QTest::qWait(20);
  ASSERT_EQ(shown, 1);
  QApplication::processEvents();
  const std::string text = Text();
  const size_t at = text.find("Plain Bolded end");
  ASSERT_NE(at, std::string::npos) << text;
  // The bold run came with it: the caret stands behind "end"; "Bolded" is bold, "end" is not.
  int32_t par = ActiveDocument().Edit.Caret.Par;
  const int32_t endChar = ActiveDocument().Edit.Caret.Char;
  TCharFormat bolded{}, plain{};
  // Counting back from the caret, "end" takes 1 to 3, the space 4, and 5 is the last letter of
  // "Bolded". With the caret at 16, this reads character 11 and the next call reads 15.
  GetCharAttrsAt(ActiveDocument(), TDocPos{par, endChar - 5, 0, 0}, bolded);
  GetCharAttrsAt(ActiveDocument(), TDocPos{par, endChar - 1, 0, 0}, plain);
  EXPECT_EQ(bolded[csBold], 1);
  EXPECT_NE(plain[csBold], 1);
}

// File ▸ Document Properties: Cancel leaves the record, OK writes the five texts back.
TEST_F(TemplateAndPasteProgramTest, DocumentPropertiesFromTheFileMenu) {
  ASSERT_NE(OpenCopyWithCtrlO(CensusDocument()), nullptr);
  // A copy, not a reference, so it keeps the old values once OK has changed the record.
  const TDocProperties before = ActiveDocument().Properties;
  // Cancel has to come first: both passes compare with the same earlier copy, and after an OK the
  // title would no longer match it.
  for (const bool ok : {false, true}) {
    int shown = 0;
    TOnNextModal<TDocPropertiesForm> properties([&](TDocPropertiesForm& form) {
      ++shown;
      // Both passes type the same texts, so the button alone decides whether they reach the
      // document.
      form.TitleEdt->setText(QStringLiteral("Census of the commands"));
      form.KeywordsEdt->setText(QStringLiteral("census, commands"));
      if (ok) KeepPicture(form, "document-properties.png");
      form.DlgButtons()->Buttons[ok ? dbkOK : dbkCancel]->Click();
    });
    RunMenuItem(240);
    for (int i = 0; i < 200 && shown == 0; ++i) QTest::qWait(20);
    ASSERT_EQ(shown, 1);
    const TDocProperties& after = ActiveDocument().Properties;
    EXPECT_EQ(after.Title, ok ? u"Census of the commands" : before.Title);
    EXPECT_EQ(after.Keywords, ok ? u"census, commands" : before.Keywords);
    // The handler leaves these two fields alone, so they must be unchanged after OK as well as
    // after Cancel.
    EXPECT_EQ(after.Author, before.Author);
    EXPECT_EQ(after.LastSavedBy, before.LastSavedBy);
  }
}

}  // namespace
