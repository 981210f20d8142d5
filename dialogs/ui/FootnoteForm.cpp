/*
 * Edits the options of footnotes and endnotes, and asks how to convert one kind into the other.
 * The constructor builds the controls from a setup and connects them. After that an edited option
 * goes through Changed into FChoice, and Fill writes FChoice back to the controls, with FFilling
 * stopping the two from triggering each other. Close checks the start number, records the result
 * code and ends the modal run, after which EditFootnoteOptions hands the form to its caller unless
 * it was cancelled. Callbacks belong on the form before it is shown, because showing it runs Fill
 * again.
 */
#include "dialogs/ui/FootnoteForm.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/Messages.h"
#include "core/NumberEditText.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/FormatDialogControls.h"

namespace {

// Each item carries its record value as item data, so the form looks entries up by value and the
// order of the list does not matter.
void FillCombo(QComboBox& box, const std::vector<TNoteChoiceItem>& items) {
  box.clear();
  for (const TNoteChoiceItem& item : items) box.addItem(QString::fromUtf16(item.Text.data(), static_cast<qsizetype>(item.Text.size())), item.Value);
}

// A value that is not in the list gives index -1, which leaves the box with nothing selected
// instead of showing a wrong entry.
void ShowValue(QComboBox& box, int32_t value) { box.setCurrentIndex(box.findData(value)); }

// A radio button whose double click acts as "&Insert" while that is enabled.
class TNoteKindButton : public QRadioButton {
public:
  TNoteKindButton(const QString& text, QWidget* parent, std::function<void()> doubleClick)
      : QRadioButton(text, parent), FDoubleClick(std::move(doubleClick)) {}

protected:
  // The first click of the pair has already checked the button, so its kind is selected by the
  // time the callback runs.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QRadioButton::mouseDoubleClickEvent(event);
    if (FDoubleClick) FDoubleClick();
  }

private:
  std::function<void()> FDoubleClick;
};

}  // namespace

TFootnoteFrm::TFootnoteFrm(const TSetup& setup, QWidget* parent)
    : TFormEx(parent), FChoice(setup.Footnotes, setup.Endnotes, setup.Kind) {
  FMarks[0] = setup.Marks[0];
  FMarks[1] = setup.Marks[1];
  setWindowTitle(QStringLiteral("Footnote & Endnote"));
  SetHelpTopic(37600);
  Position = TFormPosition::poScreenCenter;
  setFixedSize(352, 322);

  LocationGrpBx = new QGroupBox(QStringLiteral("Location"), this);
  LocationGrpBx->setGeometry(8, 4, 336, 80);
  // InsBtn is created further down; the lambda holds only the form and reads the member when a
  // double click comes.
  const auto insertByDoubleClick = [this] {
    if (InsBtn->isEnabled()) InsBtn->click();
  };
  FootRadBtn = new TNoteKindButton(QStringLiteral("&Footnotes:"), LocationGrpBx, insertByDoubleClick);
  FootRadBtn->setGeometry(10, 22, 110, 22);
  FootLocatCmbBx = new QComboBox(LocationGrpBx);
  FootLocatCmbBx->setGeometry(126, 20, 200, 24);
  EndRadBtn = new TNoteKindButton(QStringLiteral("&Endnotes:"), LocationGrpBx, insertByDoubleClick);
  EndRadBtn->setGeometry(10, 50, 110, 22);
  EndLocatCmbBx = new QComboBox(LocationGrpBx);
  EndLocatCmbBx->setGeometry(126, 48, 200, 24);
  // The location lists depend on a fixed kind and are filled once, unlike the numbering list,
  // which Fill rebuilds for the chosen kind.
  FillCombo(*FootLocatCmbBx, NoteLocationItems(nkFootnote));
  FillCombo(*EndLocatCmbBx, NoteLocationItems(nkEndnote));

  FormatGrpBx = new QGroupBox(QStringLiteral("Format"), this);
  FormatGrpBx->setGeometry(8, 88, 336, 148);
  NumFmtCmbBx = new QComboBox(FormatGrpBx);
  NumFmtCmbBx->setGeometry(126, 20, 200, 24);
  NumFmtCmbBx->setFont(QFont(QStringLiteral("Arial")));
  FillCombo(*NumFmtCmbBx, NoteNumberFormatItems());
  // BuddyLabel puts the label in the combo's own parent, so its position counts from the corner of
  // the group box, like the combo's.
  BuddyLabel("Number for&mat:", NumFmtCmbBx)->setGeometry(10, 24, 110, 18);
  CustomMarkEdtW = new TEditW(FormatGrpBx);
  CustomMarkEdtW->setGeometry(126, 50, 110, 24);
  CustomMarkLbl = BuddyLabel("&Custom mark:", CustomMarkEdtW);
  CustomMarkLbl->setGeometry(10, 54, 110, 18);
  SymbBtn = new QPushButton(QStringLiteral("&Symbol..."), FormatGrpBx);
  SymbBtn->setGeometry(242, 50, 84, 24);
  StartAtUpDnEdt = new TUpDownEdit(FormatGrpBx);
  StartAtUpDnEdt->Min = 1;
  StartAtUpDnEdt->Max = kMaxNoteStartNumber;
  StartAtUpDnEdt->Increment = 1;
  StartAtUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  StartAtUpDnEdt->setFont(QFont(QStringLiteral("Arial")));
  StartAtUpDnEdt->setGeometry(126, 80, 86, 24);
  BuddyLabel("S&tart at:", StartAtUpDnEdt)->setGeometry(10, 84, 110, 18);
  FntBtn = new QPushButton(QStringLiteral("F&ont..."), FormatGrpBx);
  FntBtn->setGeometry(242, 80, 84, 24);
  NumberingCmbBx = new QComboBox(FormatGrpBx);
  NumberingCmbBx->setGeometry(126, 112, 200, 24);
  BuddyLabel("&Numbering:", NumberingCmbBx)->setGeometry(10, 116, 110, 18);

  ApplyCmbBx = new QComboBox(this);
  ApplyCmbBx->setGeometry(134, 244, 210, 24);
  ApplyLbl = BuddyLabel("Appl&y changes to:", ApplyCmbBx);
  ApplyLbl->setGeometry(8, 248, 124, 18);
  for (const auto& [caption, code] : setup.Choices) ApplyCmbBx->addItem(QString::fromStdString(caption), code);
  // A code missing from the choices gives -1 and falls back to the first entry. With no choices at
  // all the box stays without a current entry, which ApplyTo() handles.
  const int shown = ApplyCmbBx->findData(NoteApplyToShown(setup.ApplyTo, setup.Choices));
  ApplyCmbBx->setCurrentIndex(shown >= 0 ? shown : 0);

  InsBtn = new QPushButton(QStringLiteral("&Insert"), this);
  InsBtn->setGeometry(8, 284, 76, 28);
  InsBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setGeometry(92, 284, 76, 28);
  ApplyBtn = new QPushButton(QStringLiteral("&Apply"), this);
  ApplyBtn->setGeometry(176, 284, 76, 28);
  ConvertBtn = new QPushButton(QStringLiteral("Con&vert..."), this);
  ConvertBtn->setGeometry(260, 284, 84, 28);

  if (setup.OptionsOnly) {
    for (QWidget* hidden : {static_cast<QWidget*>(InsBtn), static_cast<QWidget*>(CustomMarkLbl),
                            static_cast<QWidget*>(CustomMarkEdtW), static_cast<QWidget*>(SymbBtn),
                            static_cast<QWidget*>(ConvertBtn), static_cast<QWidget*>(ApplyLbl),
                            static_cast<QWidget*>(ApplyCmbBx)})
      hidden->hide();
    // The Apply button takes the part of OK here, so accepting the options-only form still gives
    // frApply.
    ApplyBtn->setText(QStringLiteral("OK"));
    ApplyBtn->setDefault(true);
    // Both buttons move up 60 to y = 224 and widen to 102: this one spans 130 to 232, and Cancel
    // starts at 240 after a gap of 8.
    ApplyBtn->setGeometry(176 - 46, 284 - 60, 76 + 26, 28);
    CancelBtn->setGeometry(260 - 20, 284 - 60, 76 + 26, 28);
    // The rows below the custom mark close up over it.
    for (QWidget* moved : FormatGrpBx->findChildren<QWidget*>())
      if (moved->y() >= 80) moved->move(moved->x(), moved->y() - 25);
    // Rows at y = 80 or lower have moved up by 25, so the start edit goes from 80 to 55 and the
    // numbering box from 112 to 87. Shrinking the group from 148 to 123 keeps the same 12 pixels
    // below the last row.
    FormatGrpBx->resize(FormatGrpBx->width(), FormatGrpBx->height() - 25);
    setFixedSize(width(), height() - 60);
  } else if (!setup.InMainText) {
    for (QWidget* disabled : {static_cast<QWidget*>(CustomMarkLbl), static_cast<QWidget*>(CustomMarkEdtW),
                              static_cast<QWidget*>(SymbBtn), static_cast<QWidget*>(InsBtn)})
      disabled->setEnabled(false);
  }
  ConvertBtn->setEnabled(setup.HasNotes);

  // A switch of kind fires toggled on both buttons, the cleared one and the checked one. Changed
  // looks at the state of EndRadBtn and not at the sender, so both signals give the same kind.
  connect(FootRadBtn, &QRadioButton::toggled, this, [this] { Changed(FootRadBtn); });
  connect(EndRadBtn, &QRadioButton::toggled, this, [this] { Changed(EndRadBtn); });
  // The activated signal comes only from a choice by the user, so the index changes made in
  // ShowValue do not come back through it.
  for (QComboBox* box : {FootLocatCmbBx, EndLocatCmbBx, NumFmtCmbBx, NumberingCmbBx})
    connect(box, &QComboBox::activated, this, [this, box] { Changed(box); });
  connect(StartAtUpDnEdt, &QLineEdit::textEdited, this, [this] { Changed(StartAtUpDnEdt); });
  StartAtUpDnEdt->OnSpin = [this](TUpDownEdit* sender) { Changed(sender); };
  connect(CustomMarkEdtW, &QLineEdit::textEdited, this, [this] { Changed(CustomMarkEdtW); });
  connect(InsBtn, &QPushButton::clicked, this, [this] { Close(frInsert); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Close(frApply); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(SymbBtn, &QPushButton::clicked, this, [this] { SymbolClick(); });
  connect(FntBtn, &QPushButton::clicked, this, [this] { FontClick(); });
  connect(ConvertBtn, &QPushButton::clicked, this, [this] {
    // Only the caption changes: the button still rejects the form, and the result stays
    // frCancelled even after a conversion.
    if (OnConvert && OnConvert()) CancelBtn->setText(QStringLiteral("Close"));
  });
  (FChoice.Kind == nkEndnote ? EndRadBtn : FootRadBtn)->setChecked(true);
  Fill();
}

TFootnoteFrm::~TFootnoteFrm() = default;

// The constructor's Fill runs before a caller can set OnChooseSymbol. Without this second pass the
// Symbol button would stay disabled until some option changed.
void TFootnoteFrm::showEvent(QShowEvent* event) {
  Fill();  // the handlers are set by now
  TFormEx::showEvent(event);
}

int32_t TFootnoteFrm::ApplyTo() const {
  return ApplyCmbBx->currentIndex() < 0 ? atWholeDocument : ApplyCmbBx->currentData().toInt();
}

void TFootnoteFrm::Fill() {
  // While this is set, Changed returns at once, so signals raised by the filling cannot write
  // half-updated controls back into FChoice.
  FFilling = true;
  const bool footnotes = FChoice.Kind == nkFootnote;
  ShowValue(*FootLocatCmbBx, FChoice.Footnotes.Position);
  ShowValue(*EndLocatCmbBx, FChoice.Endnotes.Position);
  // Both locations are shown, but only that of the chosen kind can be changed.
  FootLocatCmbBx->setEnabled(footnotes);
  EndLocatCmbBx->setEnabled(!footnotes);
  ShowValue(*NumFmtCmbBx, FChoice.Selected().NumberFormat);
  // The start edit shows numbers in the kind's format; a new display kind starts empty.
  const int32_t display = FChoice.StartDisplayKind();
  // FStartKind remembers the kind the edit was last switched to. The old text goes before
  // NumberKind changes, so that text written in one number format is not left to be read in
  // another.
  if (display != FStartKind) {
    StartAtUpDnEdt->ReactToChange = false;
    StartAtUpDnEdt->clear();
    StartAtUpDnEdt->NumberKind = display;
    StartAtUpDnEdt->ReactToChange = true;
    FStartKind = display;
  }
  // The text is rewritten only when it is invalid or stands for another number, so an edit that
  // already holds the right value keeps its text.
  if (!StartAtUpDnEdt->IsValid() || StartAtUpDnEdt->Value() != FChoice.Selected().FirstNumber) {
    StartAtUpDnEdt->SetValue(FChoice.Selected().FirstNumber);
    StartAtUpDnEdt->ShowValue();
  }
  // The numbering choices differ by kind. Refilling drops the current entry, so the value has to
  // be shown again afterwards.
  FillCombo(*NumberingCmbBx, NoteNumberingItems(FChoice.Kind));
  ShowValue(*NumberingCmbBx, FChoice.Selected().Restart);
  // Testing the mark edit as well keeps the button disabled when the constructor disabled the
  // custom mark row, since Fill runs after every option change.
  SymbBtn->setEnabled(static_cast<bool>(OnChooseSymbol) && CustomMarkEdtW->isEnabled());
  FFilling = false;
}

// Stores the sender's value in FChoice and then refreshes all controls, because one option can
// affect what others show. The two text edits return early so that a refresh does not disturb
// typing.
void TFootnoteFrm::Changed(QObject* sender) {
  if (FFilling) return;
  const auto value = [](const QComboBox& box) { return box.currentData().toInt(); };
  if (sender == FootRadBtn || sender == EndRadBtn) {
    FChoice.SetKind(EndRadBtn->isChecked() ? nkEndnote : nkFootnote);
  } else if (sender == FootLocatCmbBx) {
    FChoice.Footnotes.Position = value(*FootLocatCmbBx);
  } else if (sender == EndLocatCmbBx) {
    FChoice.Endnotes.Position = value(*EndLocatCmbBx);
  } else if (sender == NumFmtCmbBx) {
    FChoice.Selected().NumberFormat = value(*NumFmtCmbBx);
  } else if (sender == NumberingCmbBx) {
    FChoice.SetNumbering(value(*NumberingCmbBx));
  } else if (sender == StartAtUpDnEdt) {
    // Invalid text leaves the last good number in FChoice; the next Fill puts that number back
    // into the edit.
    if (StartAtUpDnEdt->IsValid()) FChoice.SetStartNumber(StartAtUpDnEdt->Value());
    return;  // what is being typed stays
  } else if (sender == CustomMarkEdtW) {
    FChoice.TypeMark(CustomMarkEdtW->GetTextW());
    // SymbolClick may have left the edit in a symbol's font, so typed text switches it back to the
    // dialog font.
    CustomMarkEdtW->setFont(QFont(QStringLiteral("MS Shell Dlg 2")));
    return;
  }
  Fill();
}

void TFootnoteFrm::SymbolClick() {
  if (!OnChooseSymbol) return;
  // The picker starts from the previous symbol only if the mark came from it; for a typed mark it
  // gets an empty font and character 0. Both are local copies, so cancelling the picker changes
  // nothing in FChoice.
  AnsiString font = FChoice.SymbolPicked ? FChoice.MarkFont : AnsiString();
  char16_t symbol = FChoice.SymbolPicked && !FChoice.Mark.empty() ? FChoice.Mark[0] : char16_t{0};
  if (!OnChooseSymbol(font, symbol)) return;
  FChoice.PickSymbol(symbol, font);
  FFilling = true;
  CustomMarkEdtW->setFont(QFont(QString::fromStdString(font)));
  // The edit shows the mark as FChoice now holds it, not the raw character from the picker.
  CustomMarkEdtW->SetTextW(FChoice.Mark);
  FFilling = false;
}

void TFootnoteFrm::FontClick() {
  if (!OnFont) return;
  TCharFormat& mark = FMarks[FChoice.Kind == nkEndnote ? 1 : 0];
  // The dialog works on a copy, so the kind's mark format changes only when OnFont answers true.
  // The start number's text serves as the preview.
  TCharFormat edited = mark;
  if (OnFont(edited, StartAtUpDnEdt->text())) mark = edited;
}

// An invalid start number is reported and keeps the form open, for Insert and Apply alike. FResult
// is set only here, so closing the form any other way leaves it at frCancelled.
void TFootnoteFrm::Close(int result) {
  if (!StartAtUpDnEdt->IsValid()) {
    StartAtUpDnEdt->ReportInvalid();
    return;
  }
  FChoice.SetStartNumber(StartAtUpDnEdt->Value());
  FResult = result;
  SetModalResult(mrOk);
}

int EditFootnoteOptions(const TFootnoteFrm::TSetup& setup, const std::function<void(TFootnoteFrm&)>& prepare,
                        const std::function<void(const TFootnoteFrm&)>& written) {
  // The form lives only for this call, so written must copy what it needs and not keep the
  // reference.
  TFootnoteFrm form(setup, MainFormWidget());
  if (prepare) prepare(form);
  form.ShowModal();
  const int result = form.Result();
  if (result != frCancelled && written) written(form);
  return result;
}

namespace {

// A radio button whose double click presses OK.
class TConversionButton : public QRadioButton {
public:
  TConversionButton(const QString& text, TStdDlgForm& form) : QRadioButton(text, &form), FForm(form) {}

protected:
  // Clicking the real OK button sends a double click along the same path as an ordinary OK.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QRadioButton::mouseDoubleClickEvent(event);
    if (isEnabled()) FForm.DlgButtons()->Buttons[dbkOK]->Click();
  }

private:
  TStdDlgForm& FForm;
};

}  // namespace

TConvertNotesForm::TConvertNotesForm(bool footnotes, bool endnotes, QWidget* parent) : TStdDlgForm(parent, 300, 118) {
  setWindowTitle(QStringLiteral("Convert Notes"));
  Position = TFormPosition::poScreenCenter;
  F2ERadBtn = new TConversionButton(QStringLiteral("Convert all &footnotes to endnotes"), *this);
  E2FRadBtn = new TConversionButton(QStringLiteral("Convert all &endnotes to footnotes"), *this);
  SwapRadBtn = new TConversionButton(QStringLiteral("&Swap footnotes and endnotes"), *this);
  int top = 10;
  for (QRadioButton* button : {F2ERadBtn, E2FRadBtn, SwapRadBtn}) {
    button->setGeometry(12, top, 276, 20);
    top += 24;
  }
  // With footnotes only, just the first choice is enabled; swapping needs both kinds. The button
  // checked at the start is an enabled one as long as at least one kind exists, which
  // ChooseNoteConversion makes sure of.
  F2ERadBtn->setEnabled(footnotes);
  E2FRadBtn->setEnabled(endnotes);
  SwapRadBtn->setEnabled(footnotes && endnotes);
  (footnotes ? F2ERadBtn : E2FRadBtn)->setChecked(true);
}

int TConvertNotesForm::Choice() const {
  if (SwapRadBtn->isChecked()) return 2;
  return E2FRadBtn->isChecked() ? 1 : 0;
}

// With no notes of either kind the dialog is not shown, and the answer is the same -1 as for a
// cancel.
int ChooseNoteConversion(bool footnotes, bool endnotes) {
  if (!footnotes && !endnotes) return -1;
  TConvertNotesForm form(footnotes, endnotes, MainFormWidget());
  return form.ShowModal() == mrOk ? form.Choice() : -1;
}
