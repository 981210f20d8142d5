// "Import Addresses from CSV File": an invalid file gives its message without the dialog; an
// exported file shows its columns ticked as preselected, a box dragged with the mouse moves to
// another address line, unticking a column rebuilds the template, and OK hands back the addresses
// and remembers the choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "core/Options.h"
#include "core/RichMessage.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/ImportCSVForm.h"
#include "support/TestSupport.h"

namespace {

// Acts on the next modal form of type T, however late it comes.
template <class T>
void OnNextModal(std::function<void(T&)> act, bool* shown) {
  // The timer has no parent, so it outlives this call and frees itself through deleteLater once a
  // form of type T was found.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act, shown] {
    // The cast gives null both when no modal widget is active and when the active one has another
    // type; either way the timer keeps running and looks again 20 ms later.
    auto* form = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!form) return;
    // Stopped before act runs, because act processes events itself and a timer still running would
    // then enter act a second time on the same form.
    timer->stop();
    timer->deleteLater();
    *shown = true;
    act(*form);
  });
  // Only starts the polling and returns. The timeouts arrive later, inside the event loop the
  // modal form runs, so shown and everything act refers to must still be alive then.
  timer->start(20);
}

class ImportCSVFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessagePresenter(&Presenter);
    // The options are shared by the whole program and OK in the dialog writes the chosen columns
    // and template into them, so a copy is kept for TearDown to put back.
    Saved = Options().Internal.Envelopes;
  }
  void TearDown() override {
    Options().Internal.Envelopes = Saved;
    // The presenter is a member of the fixture and dies with it, so the global pointer is cleared
    // first.
    SetMessagePresenter(nullptr);
  }
  TScriptedMessagePresenter Presenter;
  TEnvelopeOptions Saved;
  testsupport::TempDir dir;
};

TEST_F(ImportCSVFormTest, AnInvalidFileSaysSoWithoutTheDialog) {
  // A header row with no address below it is the smallest file that is refused.
  testsupport::WriteFileBytes(dir / "one-line.csv", "Name,Street\r\n");
  TAddressList result;
  EXPECT_FALSE(ImportCsvAddresses(dir / "one-line.csv", result));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text,
            "Quillora cannot import addresses from \"one-line.csv\" because it is not a valid CSV file, or it contains no "
            "information to import.");
  EXPECT_TRUE(result.empty());
}

TEST_F(ImportCSVFormTest, TheRefusalNamesTheFileAsTyped) {
  // The names hold characters that message codes or format strings are made of, such as ^p and %s.
  // They must come out in the plain text exactly as they stand here.
  for (const std::string name : {"a^b.csv", "^p%s.csv", "x^^.csv"}) {
    SCOPED_TRACE(name);
    // One presenter serves all three names; without clearing it the count of 1 below would fail
    // from the second name on.
    Presenter.Shown.clear();
    testsupport::WriteFileBytes(dir / name, "Name,Street\r\n");
    TAddressList result;
    EXPECT_FALSE(ImportCsvAddresses(dir / name, result));
    ASSERT_EQ(Presenter.Shown.size(), 1u);
    EXPECT_EQ(RichMessagePlainText(Presenter.Shown[0].Text),
              "Quillora cannot import addresses from \"" + name +
                  "\" because it is not a valid CSV file, or it contains no information to import.");
  }
}

TEST_F(ImportCSVFormTest, ColumnsAreTickedDraggedAndImported) {
  const auto file = testsupport::SourceDir() / "tests" / "data" / "addressbooks" / "english-export.csv";
  bool shown = false;
  // Set up before the import is called, since ImportCsvAddresses does not return until the dialog
  // is closed.
  OnNextModal<TImportCSVForm>(
      [](TImportCSVForm& form) {
        EXPECT_EQ(form.windowTitle(), "Import Addresses from CSV File");
        ASSERT_EQ(form.ValNameLstBx->count(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(form.ValNameLstBx->item(i)->checkState(), Qt::Checked) << i;
        EXPECT_EQ(form.SampleMemo->toPlainText(), "\"Ann Lee\"\n\"1 Main St Apt 2\"\nParis 75001\nFrance\n");
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/import-csv-form.png")));
        // Drag "Home Country/Region" (row 3) up to the end of row 0.
        TCsvTemplateBox* box = form.TemplatePaintBx;
        const TImportCSVModel& model = form.Model();
        // Chosen and BoxRects are read with the same index, so this check makes sure the rectangle
        // taken next is the country's.
        ASSERT_EQ(model.Chosen[5], "Home Country/Region");
        const TImportCSVModel::TBox country = model.BoxRects[5];
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier,
                          QPoint((country.Left + country.Right) / 2, (country.Top + country.Bottom) / 2));
        ASSERT_TRUE(box->Dragging);
        // The drop point is 20 pixels from the right edge, past the end of the name, and half a
        // row down, which puts it within row 0.
        QTest::mouseMove(box, QPoint(box->width() - 20, 10 + model.RowHeight / 2));
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 20, 10 + model.RowHeight / 2));
        EXPECT_FALSE(box->Dragging);
        // France joins the name's line, and the line it leaves empty disappears from the sample.
        EXPECT_EQ(form.SampleMemo->toPlainText(), "\"Ann Lee\" France\n\"1 Main St Apt 2\"\nParis 75001\n");
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/import-csv-form-dragged.png")));
        // Unticking the state column rebuilds the template from the ticked columns.
        form.ValNameLstBx->item(4)->setCheckState(Qt::Unchecked);
        // Closes the dialog, which lets the ImportCsvAddresses call below return.
        form.DlgButtons()->Buttons[dbkOK]->Click();
      },
      &shown);
  TAddressList result;
  ASSERT_TRUE(ImportCsvAddresses(file, result));
  // Proves that the steps above ran at all; if no dialog had come, their expectations would have
  // been skipped in silence.
  ASSERT_TRUE(shown);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[1].Title, "Bob Ray");
  EXPECT_EQ(Options().Internal.Envelopes.CSVNames, "Name||Home Street||Home City||Home Postal Code||Home Country/Region");
  // Five digits for the five names left. The country's is 3 again, the row it had before the drag,
  // so the rebuild does not keep boxes moved by hand.
  EXPECT_EQ(Options().Internal.Envelopes.CSVTemplate, "01123");
}

}  // namespace
