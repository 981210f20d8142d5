// File ▸ Document Properties in the running program with text outside any Western code page: a
// Greek title and a Japanese subject typed into the dialog survive saving as RTF and as DOCX,
// and the dialog shows them again in the documents opened from those files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <string>

#include "core/ui/DlgButtons.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/DocPropertiesForm.h"
#include "document/Doc.h"
#include "support/TypedText.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "ProgramTestSupport.h"

namespace fs = std::filesystem;
using namespace programtest;

namespace {

const QString kGreekTitle = QString::fromUtf8("Καλημέρα");
const QString kJapaneseSubject = QString::fromUtf8("文書のタイトル");

class DocumentInformationProgramTest : public TProgramTest {
protected:
  static void RunMenuItem(int32_t command) {
    MainForm().UpdateCommandStates();
    QAction* action = MainForm().FindMenuAction(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  // File ▸ Document Properties on the active document: act on the dialog, then OK or Cancel.
  static int ShowProperties(const std::function<void(TDocPropertiesForm&)>& act, bool ok) {
    int shown = 0;
    TOnNextModal<TDocPropertiesForm> watch([&](TDocPropertiesForm& form) {
      ++shown;
      act(form);
      form.DlgButtons()->Buttons[ok ? dbkOK : dbkCancel]->Click();
    });
    RunMenuItem(240);
    for (int i = 0; i < 250 && shown == 0; ++i) QTest::qWait(20);
    return shown;
  }
  // File ▸ Save As with the dialog's file type and the file's full name.
  void SaveAs(const fs::path& file, const QString& filter) {
    bool shown = false;
    AnswerNextFileDialog(
        [&, file, filter](QFileDialog& dialog) {
          dialog.selectNameFilter(filter);
          dialog.setDirectory(QString::fromStdString(file.parent_path().string()));
          auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          ASSERT_NE(box, nullptr);
          box->setText(QString::fromStdString(file.filename().string()));
        },
        "document-information-save-" + file.extension().string().substr(1) + ".png", &shown);
    RunMenuItem(200);
    for (int i = 0; i < 250 && !fs::exists(file); ++i) QTest::qWait(20);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(fs::exists(file)) << (presenter.Shown.empty() ? "" : presenter.Shown.front().Text);
  }
};

TEST_F(DocumentInformationProgramTest, AGreekTitleTypedInTheDialogSurvivesRtfAndDocx) {
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  PressInDocument(Qt::Key_A, Qt::NoModifier);

  // Typed as a person types, then Cancel: nothing changes; then OK.
  const WideString untitled = doc->Properties.Title;
  for (const bool ok : {false, true}) {
    ASSERT_EQ(ShowProperties(
                  [&](TDocPropertiesForm& form) {
                    form.TitleEdt->setFocus();
                    form.TitleEdt->selectAll();
                    testsupport::TypeText(*form.TitleEdt, kGreekTitle);
                    form.SubjEdt->setFocus();
                    form.SubjEdt->selectAll();
                    testsupport::TypeText(*form.SubjEdt, kJapaneseSubject);
                    if (ok) KeepPicture(form, "document-information-typed.png");
                  },
                  ok),
              1);
    EXPECT_EQ(doc->Properties.Title, ok ? kGreekTitle.toStdU16String() : untitled);
  }
  EXPECT_EQ(doc->Properties.Subject, kJapaneseSubject.toStdU16String());

  const fs::path saved = home / "saved";
  fs::create_directories(saved);
  SaveAs(saved / "greek.rtf", QStringLiteral("Rich Text Format (*.rtf)"));
  SaveAs(saved / "greek.docx", QStringLiteral("MS Word DOCX (*.docx)"));

  for (const char* name : {"greek.rtf", "greek.docx"}) {
    SCOPED_TRACE(name);
    TDoc* opened = OpenCopyWithCtrlO(saved / name);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Properties.Title, kGreekTitle.toStdU16String());
    EXPECT_EQ(opened->Properties.Subject, kJapaneseSubject.toStdU16String());
    QString title, subject;
    ASSERT_EQ(ShowProperties(
                  [&](TDocPropertiesForm& form) {
                    title = form.TitleEdt->text();
                    subject = form.SubjEdt->text();
                    KeepPicture(form, (std::string("document-information-reopened-") + (name + 6) + ".png").c_str());
                  },
                  false),
              1);
    EXPECT_EQ(title, kGreekTitle);
    EXPECT_EQ(subject, kJapaneseSubject);
  }
}

}  // namespace
