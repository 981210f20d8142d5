/*
 * Edits the column layout of a section in FChoice, a working copy that the caller receives only
 * after OK. The form manager is given two callbacks: GetDataFromControl takes the value of the
 * control that changed into FChoice, and SetDataToControls writes FChoice out to the controls and
 * repaints the presets and the preview. Writing happens with the manager's Reacting flag off, so
 * that the form's own updates are kept apart from the user's input. Preset boxes and preview keep
 * no layout themselves; they read it from the form whenever they paint.
 */
#include "dialogs/ui/ColumnEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/DlgFormManager.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FormatDialogControls.h"
#include "document/paint/Thumbnails.h"
#include "platform/ui/QtCanvas.h"

namespace {

void DrawPage(QWidget& widget, const TPageParams& page, const TSectFormat& format, int32_t applyTo) {
  TQtCanvas canvas(&widget, true);
  DrawPagePreview(canvas, TRect{0, 0, widget.width(), widget.height()}, page, &format, nullptr, applyTo, 0);
}

// One preset drawn as a miniature page; framed twice when the working layout equals it.
class TColumnPresetBox : public QWidget {
public:
  // Strong focus lets the Tab key reach the box as well as a click.
  TColumnPresetBox(TColumnEditForm& form, int index, QWidget* parent) : QWidget(parent), FForm(form), FIndex(index) {
    setFocusPolicy(Qt::StrongFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    TPageParams page;
    InitPageParams(page);
    page.Height = page.Height * 3 / 4;
    // The preset is computed for this sample page's text width, not for the document's page, so
    // the miniature looks the same whatever the section's margins are.
    TSectFormat preset = ColumnDialogPresets(page.Width - page.Left - page.Right)[static_cast<size_t>(FIndex)];
    // Only the local copy gets the extra 360 twips (a quarter inch), so the drawn gap is wider
    // than the one ApplyPreset will set.
    if (FIndex == 1 || FIndex == 2) preset.Spacing += 360;
    {
      // Qt allows one active painter per widget, so the block ends this one before DrawPage opens
      // its canvas on the same widget.
      QPainter background(this);
      background.fillRect(rect(), palette().color(QPalette::Base));
    }
    DrawPage(*this, page, preset, 0);
    if (FForm.Choice().PresetShown() != FIndex) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    // A one-pixel pen draws one pixel past the rectangle's width and height: for a box of 60 by 56
    // a rectangle of 59 by 55 just fits. The second frame lies one pixel further in.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) FForm.PresetClicked(FIndex);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    FForm.PresetClicked(FIndex);
    if (TDlgButton* ok = FForm.DlgButtons()->Buttons[dbkOK]) ok->Click();
  }
  // A mouse click can bring both this event and mousePressEvent; PresetClicked returns early on
  // the second call once the preset is the one shown.
  void focusInEvent(QFocusEvent*) override { FForm.PresetClicked(FIndex); }

private:
  TColumnEditForm& FForm;
  int FIndex;
};

// The caret's page with the working columns.
class TColumnPreview : public QWidget {
public:
  TColumnPreview(TColumnEditForm& form, QWidget* parent) : QWidget(parent), FForm(form) {}

protected:
  void paintEvent(QPaintEvent*) override {
    TSectFormat format = FForm.Choice().Format;
    if (format.ColumnCount == kUndefined) format.ColumnCount = 1;
    if (format.EqualWidths == kUndefined) format.EqualWidths = 1;
    if (format.LineBetween == kUndefined) format.LineBetween = 0;
    DrawPage(*this, FForm.Choice().Page, format, FForm.ApplyTo());
  }

private:
  TColumnEditForm& FForm;
};

// An edit with its spin arrows, which stand beside it as a widget of their own.
void ShowEdit(TUpDownEdit& edit, bool shown) {
  edit.setVisible(shown);
  edit.UpDown()->setVisible(shown);
}

TUpDownEdit* MeasureEdit(QWidget* parent, int32_t max, const WideString& tail) {
  auto* edit = new TUpDownEdit(parent);
  edit->Min = 0;
  // The limit is in the displayed unit, not in twips, and so must be converted by the caller.
  edit->Max = max;
  edit->SetNrOfDigitsAfterSeparator(2);
  edit->SetTailString(tail);
  return edit;
}

int32_t ValueOf(const QCheckBox& box) {
  // A partial check stands for a mixed setting and becomes kUndefined; otherwise checked gives 1
  // and unchecked 0.
  return box.checkState() == Qt::PartiallyChecked ? kUndefined : box.checkState() == Qt::Checked ? 1 : 0;
}

}  // namespace

TColumnEditForm::TColumnEditForm(const TSectFormat& format, const TPageParams& page, const TApplyToChoices& choices,
                                 int32_t applyTo, QWidget* parent)
    : TStdDlgForm(parent, 436, 352), FChoice(format, page), FManager(new TDlgFormManager(this)) {
  setWindowTitle(QStringLiteral("Columns"));
  SetHelpTopic(15100);
  Position = TFormPosition::poScreenCenter;

  auto* patterns = new QGroupBox(QStringLiteral("Patterns"), this);
  patterns->setGeometry(8, 4, 420, 104);
  for (int k = 0; k < kColumnPresets; ++k) {
    PresetLstBx[k] = new TColumnPresetBox(*this, k, patterns);
    PresetLstBx[k]->setGeometry(12 + k * 81, 22, 60, 56);
    auto* label = new QLabel(QString::fromUtf8(kColumnPresetCaptions[static_cast<size_t>(k)]), patterns);
    label->setBuddy(PresetLstBx[k]);
    label->setGeometry(12 + k * 81, 80, 64, 18);
  }

  const int32_t unit = MeasurementUnit();
  const WideString tail = Wide(MeasurementSuffix(unit));
  // At least one twip goes into the conversion, so a zero or negative text width cannot give the
  // edits a negative maximum.
  const int32_t widest = TwipsToMeasurement(std::max(FChoice.TextWidth(), 1), unit);
  ColCountUpDnEdt = new TUpDownEdit(this);
  ColCountUpDnEdt->Min = 1;
  ColCountUpDnEdt->Max = kMaxColumns;
  ColCountUpDnEdt->Increment = 1;
  ColCountUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  ColCountUpDnEdt->setGeometry(136, 116, 48, 22);
  BuddyLabel("&Number of columns:", ColCountUpDnEdt)->setGeometry(8, 118, 126, 18);
  LineBetweenChkBx = new QCheckBox(QStringLiteral("Line &between"), this);
  LineBetweenChkBx->setGeometry(8, 144, 200, 20);

  auto* widths = new QGroupBox(QStringLiteral("Width and spacing"), this);
  widths->setGeometry(8, 168, 240, 136);
  ColNoLbl = new QLabel(QStringLiteral("Col #:"), widths);
  ColNoLbl->setGeometry(8, 20, 40, 16);
  for (int r = 0; r < kColumnRows; ++r) {
    ColLbl[r] = new QLabel(widths);
    ColLbl[r]->setGeometry(8, 40 + r * 26, 30, 22);
    ColLbl[r]->setFrameShape(QFrame::Panel);
    ColLbl[r]->setFrameShadow(QFrame::Sunken);
    ColLbl[r]->setAlignment(Qt::AlignCenter);
    ColWidthUpDnEdt[r] = MeasureEdit(widths, widest, tail);
    ColWidthUpDnEdt[r]->setGeometry(52, 40 + r * 26, 64, 22);
    ColSpacingUpDnEdt[r] = MeasureEdit(widths, widest, tail);
    ColSpacingUpDnEdt[r]->setGeometry(140, 40 + r * 26, 64, 22);
  }
  ColWidthLbl = BuddyLabel("W&idth:", ColWidthUpDnEdt[0]);
  ColWidthLbl->setGeometry(52, 20, 80, 16);
  ColSpacingLbl = BuddyLabel("&Spacing:", ColSpacingUpDnEdt[0]);
  ColSpacingLbl->setGeometry(140, 20, 80, 16);
  ScrlBar = new QScrollBar(Qt::Vertical, widths);
  ScrlBar->setGeometry(224, 40, 12, 74);
  ScrlBar->setMinimum(0);
  EqualWidthChkBx = new QCheckBox(QStringLiteral("&Equal column width"), widths);
  EqualWidthChkBx->setGeometry(8, 116, 200, 18);

  ApplyToCmbBx = new QComboBox(this);
  ApplyToCmbBx->setGeometry(256, 136, 172, 24);
  BuddyLabel("&Apply to:", ApplyToCmbBx)->setGeometry(256, 116, 120, 18);
  for (const auto& [caption, code] : choices) ApplyToCmbBx->addItem(QString::fromStdString(caption), code);
  const int shown = ApplyToCmbBx->findData(applyTo);
  // A code not among the choices falls back to the first item. With no items at all the index
  // stays -1, which ApplyTo answers with atWholeDocument.
  ApplyToCmbBx->setCurrentIndex(shown >= 0 ? shown : 0);
  ApplyToCmbBx->setEnabled(ApplyToCmbBx->count() > 1);

  PreviewGrpBx = new QGroupBox(QStringLiteral("Preview"), this);
  PreviewGrpBx->setGeometry(256, 166, 172, 138);
  PreviewImg = new TColumnPreview(*this, PreviewGrpBx);
  PreviewImg->setGeometry(3, 16, 166, 119);

  for (TUpDownEdit* edit : {ColCountUpDnEdt, ColWidthUpDnEdt[0], ColWidthUpDnEdt[1], ColWidthUpDnEdt[2],
                            ColSpacingUpDnEdt[0], ColSpacingUpDnEdt[1], ColSpacingUpDnEdt[2]}) {
    FManager->AddEdit(edit);
    // textEdited comes from typing only, not from text set by code, so the spin arrows need their
    // own hook in OnSpin.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { FManager->ControlChanged(edit); });
    edit->OnSpin = [this](TUpDownEdit* sender) { FManager->ControlChanged(sender); };
  }
  for (QCheckBox* box : {LineBetweenChkBx, EqualWidthChkBx})
    connect(box, &QCheckBox::clicked, this, [this, box] { FManager->ControlChanged(box); });
  // Unlike clicked and textEdited, valueChanged also fires when code moves the bar, as
  // SetDataToControls does; that happens while Reacting is false.
  connect(ScrlBar, &QScrollBar::valueChanged, this, [this] { FManager->ControlChanged(ScrlBar); });
  connect(ApplyToCmbBx, &QComboBox::activated, this, [this] { FManager->ControlChanged(ApplyToCmbBx); });
  FManager->OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
  FManager->OnGetDataFromControls = [this](QObject* sender) { GetDataFromControl(sender); };
  SetDataToControls();
  // Turned on after the first fill. SetDataToControls puts back the value it found, so it could
  // not have switched this on itself.
  FManager->Reacting = true;
  // A preset box takes its layout when it gets the focus: the form starts in the count.
  ColCountUpDnEdt->setFocus();
}

TColumnEditForm::~TColumnEditForm() = default;

int32_t TColumnEditForm::ApplyTo() const {
  return ApplyToCmbBx->currentIndex() < 0 ? atWholeDocument : ApplyToCmbBx->currentData().toInt();
}

void TColumnEditForm::PresetClicked(int index) {
  // Focus, press and double click may all ask for the same preset; without this check each would
  // apply it and refresh the form again.
  if (FChoice.PresetShown() == index) return;
  FChoice.ApplyPreset(index);
  FManager->KeepNothing = true;
  // Must come before the refresh, because SetDataToControls skips edits that the manager does not
  // accept. KeepNothing is held through both steps and cleared afterwards, so it affects this
  // preset change alone.
  FManager->CollectInvalidEdits();
  SetDataToControls();
  FManager->KeepNothing = false;
}

// Only the sender's value is taken over; the other controls are not read, so unfinished text in
// them cannot reach FChoice. Widths and spacings are converted from the displayed unit to twips
// here.
void TColumnEditForm::GetDataFromControl(QObject* sender) {
  // An edit's number: nothing while it is empty or invalid.
  const auto number = [](const TUpDownEdit& edit) {
    // EditInput answers on two levels: no outer value means invalid text, an outer value without
    // an inner one means an empty edit. Both end up as no number.
    const auto value = EditInput(edit);
    return value ? *value : std::nullopt;
  };
  if (sender == ColCountUpDnEdt) {
    // An invalid count is reported at once, an empty one is passed over, and either way FChoice
    // keeps its last count. Widths and spacings are passed over silently in both cases.
    if (!EditInput(*ColCountUpDnEdt)) ColCountUpDnEdt->ReportInvalid();
    else if (const auto count = number(*ColCountUpDnEdt)) FChoice.SetCount(*count);
  } else if (sender == LineBetweenChkBx) {
    FChoice.SetLineBetween(ValueOf(*LineBetweenChkBx));
  } else if (sender == EqualWidthChkBx) {
    FChoice.SetEqualWidths(ValueOf(*EqualWidthChkBx));
  } else if (sender == ScrlBar) {
    FChoice.ScrollTo(ScrlBar->value());
  }
  // r is a row on the form, not a column number; which column it stands for depends on the scroll
  // position held in FChoice.
  for (int r = 0; r < kColumnRows; ++r) {
    if (sender == ColWidthUpDnEdt[r]) {
      if (const auto width = number(*ColWidthUpDnEdt[r])) FChoice.SetWidth(r, MeasurementToTwips(*width));
    } else if (sender == ColSpacingUpDnEdt[r]) {
      if (const auto spacing = number(*ColSpacingUpDnEdt[r])) FChoice.SetSpacing(r, MeasurementToTwips(*spacing));
    }
  }
}

void TColumnEditForm::SetDataToControls() {
  // Saved and restored rather than set to true, since the constructor calls this before reacting
  // has begun.
  const bool reacting = FManager->Reacting;
  FManager->Reacting = false;
  const auto write = [this](TUpDownEdit* edit, int32_t value) {
    // The edit being changed is left alone, as rewriting it would reformat the number under the
    // user's hands, for example after the first digit of 12. Edits with text that is not accepted
    // keep it too, so it can be corrected.
    if (FManager->ChangedControl == edit || !FManager->IsEditAccepted(edit)) return;
    edit->SetValue(value);
    edit->ShowValue();
  };
  const bool mixed = FChoice.CountMixed();
  const int32_t count = FChoice.Count();
  if (mixed) {
    // Sections with different counts have no single number to show, so the box is emptied, unless
    // the user is just typing in it.
    if (FManager->ChangedControl != ColCountUpDnEdt) ColCountUpDnEdt->SetEmpty(true);
  } else {
    write(ColCountUpDnEdt, count);
  }
  // The third state is offered only while the setting is mixed; once it is 0 or 1, clicks switch
  // between those two.
  LineBetweenChkBx->setTristate(FChoice.Format.LineBetween == kUndefined);
  LineBetweenChkBx->setCheckState(CheckOf(FChoice.Format.LineBetween));
  // A single column has nothing to separate or equalize. With a mixed count the box stays,
  // although the rows' headings are hidden.
  LineBetweenChkBx->setVisible(mixed || count > 1);
  EqualWidthChkBx->setTristate(FChoice.Format.EqualWidths == kUndefined);
  EqualWidthChkBx->setCheckState(CheckOf(FChoice.Format.EqualWidths));
  EqualWidthChkBx->setVisible(mixed || count > 1);
  ColNoLbl->setVisible(!mixed);
  ColWidthLbl->setVisible(!mixed);
  ColSpacingLbl->setVisible(!mixed && count > 1);
  ScrlBar->setVisible(FChoice.ScrollBarShown());
  ScrlBar->setEnabled(FChoice.ScrollBarEnabled());
  // The maximum goes first because Qt clamps the value to the range: with an old maximum of 0,
  // setting the value 2 first would leave the bar at 0.
  ScrlBar->setMaximum(FChoice.ScrollMax());
  ScrlBar->setValue(FChoice.FirstShown());
  for (int r = 0; r < kColumnRows; ++r) {
    const TColumnsChoice::TRow row = FChoice.Row(r);
    ColLbl[r]->setVisible(row.Shown);
    ShowEdit(*ColWidthUpDnEdt[r], row.Shown);
    ShowEdit(*ColSpacingUpDnEdt[r], row.Shown && row.SpacingShown);
    // The edits of a hidden row keep their old contents; they are written again when the row next
    // appears.
    if (!row.Shown) continue;
    // Columns count from 0 in the model and from 1 on the form, so Column 2 is labelled 3.
    ColLbl[r]->setText(QString::number(row.Column + 1));
    ColWidthUpDnEdt[r]->setEnabled(row.WidthEnabled);
    ColSpacingUpDnEdt[r]->setEnabled(row.SpacingEnabled);
    write(ColWidthUpDnEdt[r], TwipsToMeasurement(row.Width));
    write(ColSpacingUpDnEdt[r], TwipsToMeasurement(row.Spacing));
  }
  // Any change may make the layout equal a preset or stop equalling it, so the frames of all boxes
  // are redrawn.
  for (QWidget* box : PresetLstBx) box->update();
  PreviewImg->update();
  FManager->Reacting = reacting;
}

void TColumnEditForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // Cancel must work with invalid text in the edits, so it skips validation. Any other sender is
  // validated, and a failure resets the result to mrNone, which keeps the form open.
  if (button && button->Kind() == dbkCancel) return;
  if (!FManager->ValidateEdits()) SetModalResult(mrNone);
}

bool EditColumns(TSectFormat& format, const TPageParams& page, const TApplyToChoices& choices, int32_t& applyTo) {
  TColumnEditForm form(format, page, choices, applyTo, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  // The whole working format is copied, so fields still kUndefined reach the caller as such and
  // must not be taken for real values.
  format = form.Choice().Format;
  applyTo = form.ApplyTo();
  return true;
}
