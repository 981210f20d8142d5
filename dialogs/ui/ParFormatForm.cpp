/*
 * Builds the two-page paragraph dialog and keeps its controls in step with a format model. User
 * input goes through Changed to the form manager, whose callbacks are GetDataFromControl, which
 * puts one control's value into the model, and SetDataToControls, which shows the whole model
 * again. A slot may be undefined; it then appears as an empty edit, a combo box without selection
 * or a partly checked box. OK, Default and Copy first have the manager validate the edits. The
 * caller's format is replaced only on OK.
 */
#include "dialogs/ui/ParFormatForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/NumberEditText.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/DlgFormManager.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FormatDialogControls.h"

namespace {

// The edits hold whole numbers in hundredths of what they show, so 1250 stands for 12.5. The
// bounds are in hundredths too.
TUpDownEdit* NumberEdit(QWidget* parent, int32_t min, int32_t max, const WideString& tail) {
  auto* edit = new TUpDownEdit(parent);
  edit->Min = min;
  edit->Max = max;
  edit->SetNrOfDigitsAfterSeparator(2);
  edit->SetTailString(tail);
  return edit;
}

// A label with its box at the next column; the label's key moves the focus to the box.
void AddLabelled(QGridLayout& grid, const char* caption, QWidget* box, int row, int column) {
  grid.addWidget(BuddyLabel(caption, box), row, column);
  grid.addWidget(box, row, column + 1);
}

}  // namespace

// The model and the manager are made before any control, because the code below asks the model for
// its state and registers the edits with the manager. The page height is raised to at least 1.
TParFormatForm::TParFormatForm(QWidget* parent, const TParFormat& format, uint8_t flags, int32_t textWidth,
                                 int32_t pageHeight)
    : TStdDlgForm(parent, 486, 310),
      FModel(std::make_unique<TParaFormatModel>(format, flags)),
      FManager(new TDlgFormManager(this)),
      FPageHeight(std::max(pageHeight, 1)) {
  setWindowTitle(QStringLiteral("Paragraph Format"));
  Position = TFormPosition::poScreenCenter;
  Pages = new QTabWidget(this);
  Pages->setGeometry(8, 8, 470, 250);
  auto* indents = new QWidget;
  auto* breaks = new QWidget;
  Pages->addTab(indents, QStringLiteral("  Indents && Intervals  "));
  Pages->addTab(breaks, QStringLiteral("  Line && Page Breaks  "));

  const int32_t unit = MeasurementUnit();
  const WideString unitTail = Wide(MeasurementSuffix(unit));
  // Indents are bounded by the text width, expressed in the user's unit. Negative ones may reach
  // as far out as positive ones reach in.
  const int32_t width = TwipsToMeasurement(std::max(textWidth, 1), unit);
  auto* grid = new QGridLayout(indents);
  grid->setHorizontalSpacing(28);  // room for the spin arrows beside the edits
  // ... and beside the edits of the last column, at the page's right edge.
  const QMargins margins = grid->contentsMargins();
  grid->setContentsMargins(margins.left(), margins.top(), margins.right() + 20, margins.bottom());
  AlignCmbBx = new QComboBox(indents);
  // The list position is stored in the alignment slot as it is, so the order of the items must not
  // change.
  AlignCmbBx->addItems({QStringLiteral("Left"), QStringLiteral("Centered"), QStringLiteral("Right"), QStringLiteral("Justified")});
  OutlineLvlCmbBx = new QComboBox(indents);
  // Here the position is not the value, so each item carries its own. Body text is first with 9,
  // and "Level 3" is at position 3 with the value 2. Reading uses currentData and showing uses
  // findData.
  OutlineLvlCmbBx->addItem(QStringLiteral("Body text"), 9);
  for (int level = 1; level <= 9; ++level) OutlineLvlCmbBx->addItem(QStringLiteral("Level %1").arg(level), level - 1);
  OutlineLvlCmbBx->setEnabled(!FModel->OutlineFixed());
  AddLabelled(*grid, "&Alignment:", AlignCmbBx, 0, 0);
  AddLabelled(*grid, "&Outline level:", OutlineLvlCmbBx, 0, 2);
  LIUpDnEdt = NumberEdit(indents, -width, width, unitTail);
  RIUpDnEdt = NumberEdit(indents, -width, width, unitTail);
  FICmbBx = new QComboBox(indents);
  // The position is cast to TFirstLine and back, so the items must keep the order of that enum.
  FICmbBx->addItems({QStringLiteral("(none)"), QStringLiteral("Indent"), QStringLiteral("Outdent")});
  // The amount has no sign: Indent or Outdent in the combo box gives the direction, hence the
  // lower bound of 0.
  FIUpDnEdt = NumberEdit(indents, 0, width, unitTail);
  AddLabelled(*grid, "&Left:", LIUpDnEdt, 1, 0);
  AddLabelled(*grid, "&First line:", FICmbBx, 1, 2);
  AddLabelled(*grid, "&Right:", RIUpDnEdt, 2, 0);
  AddLabelled(*grid, "a&t:", FIUpDnEdt, 2, 2);
  const int32_t pageHeightPt100 = TwipsToPt100(FPageHeight);
  // The lower bound is -100 because that is the number automatic spacing is parsed to. The upper
  // bound is the page height: 15840 twips are 792 pt, or 79200.
  SpaceBeforeUpDnEdt = NumberEdit(indents, -100, pageHeightPt100, Wide(" pt"));
  SpaceAfterUpDnEdt = NumberEdit(indents, -100, pageHeightPt100, Wide(" pt"));
  for (TUpDownEdit* edit : {SpaceBeforeUpDnEdt, SpaceAfterUpDnEdt}) {
    edit->Increment = 100;
    // "Auto" in any case stands for automatic spacing.
    edit->OnParseText = [](const WideString& text, int32_t& value) {
      // Text other than "Auto" is answered with false and the value is left alone, so plain
      // numbers are not claimed here.
      QString typed = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).trimmed();
      if (typed.compare(QStringLiteral("Auto"), Qt::CaseInsensitive) != 0) return false;
      value = -100;
      return true;
    };
  }
  AddLabelled(*grid, "&Before:", SpaceBeforeUpDnEdt, 3, 0);
  AddLabelled(*grid, "Aft&er:", SpaceAfterUpDnEdt, 4, 0);
  LineSpacingCmbBx = new QComboBox(indents);
  // The position is cast to TLineSpacing, so this order is fixed as well.
  LineSpacingCmbBx->addItems({QStringLiteral("Single"), QStringLiteral("1.5 lines"), QStringLiteral("Double"),
                              QStringLiteral("At least"), QStringLiteral("Exactly"), QStringLiteral("Multiple")});
  // These bounds suit a number of lines, 0.10 to 20.00. SetDataToControls replaces them, and the
  // suffix, when the mode changes to points.
  LineSpacingValUpDnEdt = NumberEdit(indents, 10, 2000, WideString());
  AddLabelled(*grid, "Line &spacing:", LineSpacingCmbBx, 3, 2);
  grid->addWidget(LineSpacingValUpDnEdt, 4, 3);
  ContextSpaceChkBx = new QCheckBox(QStringLiteral("Don't add space between paragraphs of the same st&yle"), indents);
  grid->addWidget(ContextSpaceChkBx, 5, 0, 1, 4);
  grid->setRowStretch(6, 1);

  auto* column = new QVBoxLayout(breaks);
  auto check = [this, breaks, column](const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), breaks);
    column->addWidget(box);
    return box;
  };
  KeepWithNextChkBx = check("Keep with &next paragraph");
  KeepIntactChkBx = check("Keep lines &together");
  PageBreakChkBx = check("Page &break before");
  WidowOrphanChkBx = check("&Widow/Orphan control");
  DontHyphChkBx = check("Do not &hyphenate");
  column->addStretch(1);

  // Three states with patterns, or for a slot that arrives undefined.
  for (int slot : {psNoSpaceSameStyle, psKeepNext, psKeepTogether, psPageBreakBefore, psWidowControl, psNoHyphenation}) {
    // The lookup returns the member pointers, so all six boxes must have been created by now.
    QCheckBox* box = CheckBoxOfSlot(slot);
    box->setTristate(FModel->Patterns() || FModel->Format[slot] == kUndefined);
    // The clicked signal comes from the user only; setCheckState in SetDataToControls does not
    // raise it. The same goes for textEdited and activated below.
    connect(box, &QCheckBox::clicked, this, [this, box] { Changed(box); });
  }
  for (TUpDownEdit* edit : {LIUpDnEdt, RIUpDnEdt, FIUpDnEdt, SpaceBeforeUpDnEdt, SpaceAfterUpDnEdt, LineSpacingValUpDnEdt}) {
    FManager->AddEdit(edit);
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { Changed(edit); });
    edit->OnSpin = [this](TUpDownEdit* sender) { Changed(sender); };
  }
  for (QComboBox* box : {AlignCmbBx, OutlineLvlCmbBx, FICmbBx, LineSpacingCmbBx})
    connect(box, &QComboBox::activated, this, [this, box] { Changed(box); });
  AddUndefinedMenu(AlignCmbBx, psAlignment);
  AddUndefinedMenu(OutlineLvlCmbBx, psOutlineLevel);
  AddUndefinedMenu(LIUpDnEdt, psLeftIndent);
  AddUndefinedMenu(RIUpDnEdt, psRightIndent);
  // The first-line choice and its amount are two views of one slot, so either menu makes both
  // undefined.
  AddUndefinedMenu(FICmbBx, psFirstIndent);
  AddUndefinedMenu(FIUpDnEdt, psFirstIndent);
  AddUndefinedMenu(SpaceBeforeUpDnEdt, psSpaceBefore);
  AddUndefinedMenu(SpaceAfterUpDnEdt, psSpaceAfter);
  AddUndefinedMenu(LineSpacingCmbBx, psLineMultiple);
  AddUndefinedMenu(LineSpacingValUpDnEdt, psLineSpacing);

  DefBtn = new QPushButton(QStringLiteral("&Default..."), this);
  DefBtn->setGeometry(8, 274, 80, 26);
  CopyFrmtBtn = new QPushButton(QStringLiteral("Copy"), this);
  CopyFrmtBtn->setGeometry(94, 274, 60, 26);
  PasteFrmtBtn = new QPushButton(QStringLiteral("Paste"), this);
  PasteFrmtBtn->setGeometry(160, 274, 60, 26);
  connect(DefBtn, &QPushButton::clicked, this, [this] {
    // Nothing is handed on while an edit holds input that fails validation.
    if (!FManager->ValidateEdits()) return;
    SetDataToControls();
    // The style is cleared in a copy, so the receiver gets a format without a style while the
    // dialog keeps its own.
    TParFormat format = FModel->Format;
    format[psStyle] = kUndefined;
    if (OnDefault) OnDefault(format);
  });
  connect(CopyFrmtBtn, &QPushButton::clicked, this, [this] {
    if (!FManager->ValidateEdits()) return;
    FModel->Copy();
    // The refresh also sets the state of the Paste button, which can become available through this
    // copy.
    SetDataToControls();
    if (OnCopiedFormatChanged) OnCopiedFormatChanged();
  });
  connect(PasteFrmtBtn, &QPushButton::clicked, this, [this] {
    // Pasting replaces the model's values, so the edits are not validated first. KeepNothing is
    // set just for this refresh, and the invalid edits are collected before it because writeEdit
    // skips an edit the manager has not accepted.
    FModel->Paste();
    FManager->KeepNothing = true;
    FManager->CollectInvalidEdits();
    SetDataToControls();
    FManager->KeepNothing = false;
  });
  FManager->OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
  FManager->OnGetDataFromControls = [this](QObject* sender) { GetDataFromControl(sender); };
  SetDataToControls();
  // Turned on last, so that building and filling the controls is not taken for user input.
  FManager->Reacting = true;
  AlignCmbBx->setFocus();
}

TParFormatForm::~TParFormatForm() = default;

// Gives null for a slot without a check box. The callers use the result unchecked, so they may
// pass only these six slots.
QCheckBox* TParFormatForm::CheckBoxOfSlot(int slot) const {
  switch (slot) {
    case psNoSpaceSameStyle: return ContextSpaceChkBx;
    case psKeepNext: return KeepWithNextChkBx;
    case psKeepTogether: return KeepIntactChkBx;
    case psPageBreakBefore: return PageBreakChkBx;
    case psWidowControl: return WidowOrphanChkBx;
    case psNoHyphenation: return DontHyphChkBx;
    default: return nullptr;
  }
}

// The menu's action changes the model directly and then refreshes, so controls that depend on the
// same slot follow.
void TParFormatForm::AddUndefinedMenu(QWidget* control, int slot) {
  AddUndefinedStateMenu(*control, slot, FModel->Patterns(), [this, slot] {
    FModel->SetUndefined(slot);
    SetDataToControls();
  });
}

void TParFormatForm::Changed(QObject* control) { FManager->ControlChanged(control); }

// Handles just the control that changed. EditInput answers on two levels: no result leaves the
// model as it was, while a result without a value is passed on as "no value". Indents are
// converted from the user's unit to twips on the way.
void TParFormatForm::GetDataFromControl(QObject* sender) {
  TParaFormatModel& model = *FModel;
  const auto toTwips = [](std::optional<int32_t> value) {
    return value ? std::optional<int32_t>(MeasurementToTwips(*value)) : std::nullopt;
  };
  const auto comboValue = [](const QComboBox& box) {
    // No selection means no value, not the first item.
    return box.currentIndex() < 0 ? std::optional<int32_t>() : std::optional<int32_t>(box.currentIndex());
  };
  if (sender == AlignCmbBx) {
    model.SetSlot(psAlignment, comboValue(*AlignCmbBx));
  } else if (sender == OutlineLvlCmbBx) {
    model.SetSlot(psOutlineLevel, OutlineLvlCmbBx->currentIndex() < 0
                                      ? std::optional<int32_t>()
                                      : std::optional<int32_t>(OutlineLvlCmbBx->currentData().toInt()));
  } else if (sender == LIUpDnEdt) {
    if (const auto input = EditInput(*LIUpDnEdt)) model.TypeLeft(toTwips(*input));
  } else if (sender == RIUpDnEdt) {
    if (const auto input = EditInput(*RIUpDnEdt)) model.TypeRight(toTwips(*input));
  } else if (sender == FICmbBx) {
    if (FICmbBx->currentIndex() >= 0) model.ChooseFirstLine(static_cast<TFirstLine>(FICmbBx->currentIndex()));
    // The choice may bring a new amount, so the edit is accepted here; otherwise the refresh would
    // pass over it and leave the old text standing.
    FManager->AcceptEdit(FIUpDnEdt);
  } else if (sender == FIUpDnEdt) {
    if (const auto input = EditInput(*FIUpDnEdt)) model.TypeFirstLineAmount(toTwips(*input));
  } else if (sender == SpaceBeforeUpDnEdt) {
    // Spacing is in hundredths of a point whatever the user's unit is, so it is not converted.
    // "Auto" arrives as -100.
    if (const auto input = EditInput(*SpaceBeforeUpDnEdt)) model.TypeSpacing(psSpaceBefore, *input);
  } else if (sender == SpaceAfterUpDnEdt) {
    if (const auto input = EditInput(*SpaceAfterUpDnEdt)) model.TypeSpacing(psSpaceAfter, *input);
  } else if (sender == LineSpacingCmbBx) {
    if (LineSpacingCmbBx->currentIndex() >= 0)
      model.ChooseLineSpacing(static_cast<TLineSpacing>(LineSpacingCmbBx->currentIndex()));
    // As with the first line, a new kind of spacing may bring a new value, which the edit must be
    // free to show.
    FManager->AcceptEdit(LineSpacingValUpDnEdt);
  } else if (sender == LineSpacingValUpDnEdt) {
    if (const auto input = EditInput(*LineSpacingValUpDnEdt)) model.TypeLineSpacing(*input);
  } else {
    for (int slot : {psNoSpaceSameStyle, psKeepNext, psKeepTogether, psPageBreakBefore, psWidowControl, psNoHyphenation})
      if (sender == CheckBoxOfSlot(slot)) {
        const Qt::CheckState state = CheckBoxOfSlot(slot)->checkState();
        // A partly checked box stands for an undefined slot; the other two states are stored as 1
        // and 0.
        model.SetSlot(slot, state == Qt::PartiallyChecked ? std::optional<int32_t>()
                                                          : std::optional<int32_t>(state == Qt::Checked ? 1 : 0));
      }
  }
}

// Shows the whole model, since one input can alter several controls. Reacting is off meanwhile and
// then gets back its former value, so the call also fits where it was off already, as in the
// constructor.
void TParFormatForm::SetDataToControls() {
  const bool reacting = FManager->Reacting;
  FManager->Reacting = false;
  const TParaFormatModel& model = *FModel;
  const TParFormat& format = model.Format;
  const auto writeEdit = [this](TValidationEdit* edit, std::optional<int32_t> value, bool autoText = false) {
    // The edit being changed is skipped so its text is not rewritten under the user's cursor. An
    // edit that is not accepted keeps what was typed.
    if (FManager->ChangedControl == edit || !FManager->IsEditAccepted(edit)) return;
    if (!value) {
      edit->SetEmpty(true);
    } else if (autoText) {
      edit->setText(QStringLiteral("Auto"));
    } else {
      edit->SetValue(*value);
      edit->ShowValue();
    }
  };
  const auto measured = [](std::optional<int32_t> twips) {
    return twips ? std::optional<int32_t>(TwipsToMeasurement(*twips)) : std::nullopt;
  };
  AlignCmbBx->setCurrentIndex(format[psAlignment] == kUndefined ? -1 : format[psAlignment]);
  // An undefined slot selects nothing, and so does a level the list does not hold, because
  // findData then answers -1.
  OutlineLvlCmbBx->setCurrentIndex(format[psOutlineLevel] == kUndefined ? -1 : OutlineLvlCmbBx->findData(format[psOutlineLevel]));
  writeEdit(LIUpDnEdt, measured(model.LeftShown()));
  writeEdit(RIUpDnEdt, measured(format[psRightIndent] == kUndefined ? std::nullopt : std::optional<int32_t>(format[psRightIndent])));
  const std::optional<TFirstLine> first = model.FirstLineChoice();
  FICmbBx->setCurrentIndex(first ? static_cast<int>(*first) : -1);
  writeEdit(FIUpDnEdt, measured(model.FirstLineAmount()));
  // The flag makes the edit read "Auto" in place of a number.
  writeEdit(SpaceBeforeUpDnEdt, TParaFormatModel::SpacingPt100(format[psSpaceBefore]), format[psSpaceBefore] == kAutoSpacing);
  writeEdit(SpaceAfterUpDnEdt, TParaFormatModel::SpacingPt100(format[psSpaceAfter]), format[psSpaceAfter] == kAutoSpacing);
  const std::optional<TLineSpacing> spacing = model.LineSpacingChoice();
  LineSpacingCmbBx->setCurrentIndex(spacing ? static_cast<int>(*spacing) : -1);
  // This has to come before the value is written below, so that the number appears with the right
  // suffix and within the right bounds.
  if (model.LinesMode() != FLinesMode) {
    // The edit's bounds and suffix follow its mode.
    FLinesMode = model.LinesMode();
    LineSpacingValUpDnEdt->Min = 10;
    // The maximum never falls below the minimum of 10: a page height of 1 twip would give only 5
    // hundredths of a point.
    LineSpacingValUpDnEdt->Max = FLinesMode ? 2000 : std::max(TwipsToPt100(FPageHeight), 10);
    LineSpacingValUpDnEdt->SetTailString(FLinesMode ? WideString() : Wide(" pt"));
  }
  writeEdit(LineSpacingValUpDnEdt, model.LineSpacingValue());
  for (int slot : {psNoSpaceSameStyle, psKeepNext, psKeepTogether, psPageBreakBefore, psWidowControl, psNoHyphenation})
    CheckBoxOfSlot(slot)->setCheckState(CheckOf(format[slot]));
  PasteFrmtBtn->setEnabled(TParaFormatModel::CanPaste());
  FManager->Reacting = reacting;
}

// Cancel closes without validation, so bad input cannot hold the user in the dialog. For any other
// sender a failed validation resets the modal result and the dialog stays open.
void TParFormatForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  if (!FManager->ValidateEdits()) SetModalResult(mrNone);
}

bool EditParaFormat(TParFormat& format, uint8_t flags, int32_t textWidth, int32_t pageHeight,
                    const std::function<void(TParFormatForm&)>& prepare) {
  TParFormatForm form(MainFormWidget(), format, flags, textWidth, pageHeight);
  form.SetHelpTopic(kParFormatHelp);
  // Runs before the dialog is shown, which lets the caller set callbacks such as OnDefault in
  // time.
  if (prepare) prepare(form);
  if (form.ShowModal() != mrOk) return false;
  // Reached on OK only; after any other result the caller's format is unchanged.
  format = form.Result();
  return true;
}
