// The "Footnote & Endnote" form: the kind enables its location and numbering, symbols show the
// start number as marks, Insert and Apply give their results with the choices, options-only
// mode hides what inserts, a note-less selection outside the main text disables the mark, and
// "Convert Notes" offers only what there is to convert.
#include "dialogs/ui/FootnoteForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "core/ui/WideControls.h"

namespace {

// The common starting point: each test changes fields of its own copy before building a form from
// it. Nothing here says that the document has notes, so the fields for that keep their defaults.
TFootnoteFrm::TSetup NoteSetup() {
  TFootnoteFrm::TSetup setup;
  setup.Footnotes = kDefaultFootnoteOptions;
  setup.Endnotes = kDefaultEndnoteOptions;
  setup.Choices = {{"Whole document", atWholeDocument}, {"Selected sections", atSelectedSections}};
  // This value is deliberately not among the two Choices above. The form has to fall back to an
  // offered one, and the first test expects atSelectedSections.
  setup.ApplyTo = atSelectedText;
  return setup;
}

TEST(FootnoteFrm, TheKindDrivesTheListsAndSymbolsShowTheStartAsMarks) {
  TFootnoteFrm form(NoteSetup());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), "Footnote & Endnote");
  EXPECT_TRUE(form.FootRadBtn->isChecked());
  EXPECT_TRUE(form.FootLocatCmbBx->isEnabled());
  EXPECT_FALSE(form.EndLocatCmbBx->isEnabled());
  EXPECT_EQ(form.NumberingCmbBx->count(), 3);
  EXPECT_EQ(form.ApplyTo(), atSelectedSections) << "a remembered text choice";
  EXPECT_EQ(form.StartAtUpDnEdt->text(), "1");

  // Both kinds share the numbering list and the start edit, so switching the kind refills them
  // from the other kind's options. The start number is 1 both times, shown as "1" for footnotes
  // and as "i" for endnotes.
  QTest::mouseClick(form.EndRadBtn, Qt::LeftButton);
  EXPECT_EQ(form.Choice().Kind, nkEndnote);
  EXPECT_FALSE(form.FootLocatCmbBx->isEnabled());
  EXPECT_TRUE(form.EndLocatCmbBx->isEnabled());
  EXPECT_EQ(form.NumberingCmbBx->count(), 2) << "no restart each page for endnotes";
  EXPECT_EQ(form.StartAtUpDnEdt->text(), "i");

  // Symbols: 5 shows as two marks.
  form.NumFmtCmbBx->setCurrentIndex(5);
  // QComboBox emits activated only when the user picks an item, not for setCurrentIndex, so the
  // signal is sent by hand to make the form take the new format.
  emit form.NumFmtCmbBx->activated(5);
  EXPECT_EQ(form.StartAtUpDnEdt->text(), "*") << "1 as one mark";
  form.StartAtUpDnEdt->selectAll();
  form.StartAtUpDnEdt->SetValue(5);
  form.StartAtUpDnEdt->ShowValue();
  // textEdited likewise comes only from typing. SetValue and ShowValue put 5 into the edit as
  // marks, and this signal makes the form read it back into the endnote options.
  emit form.StartAtUpDnEdt->textEdited(form.StartAtUpDnEdt->text());
  EXPECT_EQ(form.Choice().Endnotes.FirstNumber, 5);
  // The marks are not a tally: 1 is one asterisk, while 5 is two and not five. The number itself
  // is kept as 5 in FirstNumber.
  EXPECT_EQ(form.StartAtUpDnEdt->text(), "**");
  EXPECT_EQ(form.Choice().Footnotes.NumberFormat, 0) << "the footnotes keep theirs";
  EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/footnote-form.png")));

  QTest::keyClicks(form.CustomMarkEdtW, "#");
  EXPECT_EQ(form.Choice().Mark, u"#");
  // Apply closes with its own result, and the choices made above remain readable through Choice().
  QTest::mouseClick(form.ApplyBtn, Qt::LeftButton);
  EXPECT_EQ(form.Result(), frApply);
}

// Three forms are built in turn from one setup variable, with its fields changed in between. Each
// form is meant to see the values as they stood when it was constructed.
TEST(FootnoteFrm, OptionsOnlyHidesWhatInsertsAndOutsideTheTextTheMarkIsOff) {
  TFootnoteFrm::TSetup setup = NoteSetup();
  setup.OptionsOnly = true;
  TFootnoteFrm options(setup);
  options.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
  EXPECT_FALSE(options.InsBtn->isVisible());
  EXPECT_FALSE(options.CustomMarkEdtW->isVisible());
  EXPECT_FALSE(options.ApplyCmbBx->isVisible());
  EXPECT_FALSE(options.ConvertBtn->isVisible());
  EXPECT_EQ(options.ApplyBtn->text(), "OK");
  // An invalid start number keeps the form open and says why.
  TScriptedMessagePresenter presenter;
  // There is no fixture here, so the presenter is installed just around the click. It is a local
  // object and must be taken out again before it is destroyed, or later messages would go to a
  // dangling pointer.
  SetMessagePresenter(&presenter);
  options.StartAtUpDnEdt->setText("x");
  QTest::mouseClick(options.ApplyBtn, Qt::LeftButton);
  SetMessagePresenter(nullptr);
  // frCancelled is also what Result() gives while no button has been accepted, so here it shows
  // that the refused OK left no result.
  EXPECT_EQ(options.Result(), frCancelled);
  EXPECT_EQ(presenter.Shown.size(), 1u);

  // OptionsOnly is switched off again so that the insert controls are present, and the checks
  // below can tell disabled from hidden.
  setup.OptionsOnly = false;
  setup.InMainText = false;
  TFootnoteFrm header(setup);
  header.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
  EXPECT_FALSE(header.InsBtn->isEnabled());
  EXPECT_FALSE(header.CustomMarkEdtW->isEnabled());
  EXPECT_FALSE(header.ConvertBtn->isEnabled()) << "no notes";
  // The Insert result comes with a valid start number.
  setup.InMainText = true;
  TFootnoteFrm insert(setup);
  insert.show();
  QTest::mouseClick(insert.InsBtn, Qt::LeftButton);
  EXPECT_EQ(insert.Result(), frInsert);
}

// The first constructor argument says whether there are footnotes, the second whether there are
// endnotes. Swapping needs both, so (false, true) leaves a single conversion, which is also
// preselected.
TEST(ConvertNotesForm, OnlyTheConversionsThatHaveNotesAreOffered) {
  TConvertNotesForm endnotesOnly(false, true);
  EXPECT_FALSE(endnotesOnly.F2ERadBtn->isEnabled());
  EXPECT_TRUE(endnotesOnly.E2FRadBtn->isEnabled());
  EXPECT_FALSE(endnotesOnly.SwapRadBtn->isEnabled());
  EXPECT_TRUE(endnotesOnly.E2FRadBtn->isChecked());
  // Choice() numbers the conversions: 1 turns endnotes into footnotes and 2 swaps the kinds. With
  // both kinds present, the form starts on footnotes to endnotes.
  EXPECT_EQ(endnotesOnly.Choice(), 1);
  TConvertNotesForm both(true, true);
  EXPECT_TRUE(both.F2ERadBtn->isChecked());
  both.SwapRadBtn->setChecked(true);
  EXPECT_EQ(both.Choice(), 2);
}

}  // namespace
