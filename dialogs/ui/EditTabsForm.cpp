/*
 * Runs two modal dialogs: one asks for a single tab position, the other edits a whole tab table.
 * The table dialog keeps its data in a model and uses its widgets as a view: a click or row change
 * calls the model, then FillList rebuilds the list where stops may have changed and UpdateControls
 * sets the rest. Both switch FUpdating off while they work, which mutes the handlers of signals
 * they cause. The model calls back into the position dialog when it needs a stop. The caller's
 * record is written after OK.
 */
#include "dialogs/ui/EditTabsForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>
#include <utility>

#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "core/ui/WideControls.h"
#include "dialogs/ui/FormatDialogControls.h"

namespace {

// An edit of a length in the measurement unit, 15 .. 31680 twips.
void SetUpPositionEdit(TUpDownEdit& edit, const TTabPositionModel& range) {
  // The limits come from the model in the measurement unit, so the edit, its limits and its suffix
  // agree as long as the range was made with the same unit.
  edit.Min = range.Min();
  edit.Max = range.Max();
  edit.SetNrOfDigitsAfterSeparator(2);
  edit.SetTailString(Wide(MeasurementSuffix(range.Unit())));
}

}  // namespace

// ---- TEditTabStopForm

TEditTabStopForm::TEditTabStopForm(std::optional<TTabStop> stop, QWidget* parent)
    : TStdDlgForm(parent, 199, 80), FModel(stop, MeasurementUnit()) {
  setWindowTitle(QStringLiteral("Tab position"));
  Position = TFormPosition::poScreenCenter;
  TabStopUpDnEdt = new TUpDownEdit(this);
  SetUpPositionEdit(*TabStopUpDnEdt, FModel);
  TabStopUpDnEdt->setGeometry(96, 10, 80, 22);
  BuddyLabel("&Tab position:", TabStopUpDnEdt)->setGeometry(8, 12, 86, 18);
  if (const std::optional<int32_t> initial = FModel.Initial()) TabStopUpDnEdt->SetValue(*initial);
  else TabStopUpDnEdt->SetEmpty(true);
  TabStopUpDnEdt->selectAll();
  TabStopUpDnEdt->setFocus();
}

TTabStop TEditTabStopForm::Stop() const {
  // EditInput gives a nested optional: the typed number is used when both levels hold a value,
  // otherwise the edit's own Value.
  const auto entered = EditInput(*TabStopUpDnEdt);
  return FModel.StopOf(entered && *entered ? **entered : TabStopUpDnEdt->Value());
}

// Cancel leaves without any check. For other senders a bad entry is reported and the modal result
// is put back to mrNone, so the dialog stays open for a correction.
void TEditTabStopForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  if (TabStopUpDnEdt->IsValid()) return;
  TabStopUpDnEdt->ReportInvalid();
  SetModalResult(mrNone);
}

std::optional<TTabStop> EditTabPosition(std::optional<TTabStop> stop, QWidget* parent) {
  TEditTabStopForm form(stop, parent ? parent : MainFormWidget());
  if (form.ShowModal() != mrOk) return std::nullopt;
  return form.Stop();
}

// ---- TEditTabsForm

TEditTabsForm::TEditTabsForm(const TTabsRecord& tabs, bool hideDefault, TTabManager& manager, QWidget* parent)
    : TStdDlgForm(parent, 370, 247), FResult(tabs) {
  // The model asks for positions through this callback, which parents the position dialog to this
  // form. The captured pointer stays good because the form owns the model.
  FModel = std::make_unique<TEditTabsModel>(tabs, manager, hideDefault,
                                            [this](std::optional<TTabStop> stop) { return EditTabPosition(stop, this); });
  setWindowTitle(QStringLiteral("Tabs"));
  SetHelpTopic(11000);
  Position = TFormPosition::poScreenCenter;

  TabStopLstBx = new QListWidget(this);
  TabStopLstBx->setGeometry(8, 26, 120, 120);
  BuddyLabel("&Tab positions:", TabStopLstBx)->setGeometry(8, 6, 120, 18);
  DefTabStopUpDnEdt = new TUpDownEdit(this);
  SetUpPositionEdit(*DefTabStopUpDnEdt, TTabPositionModel(std::nullopt, MeasurementUnit()));
  DefTabStopUpDnEdt->setGeometry(8, 176, 96, 22);
  DefTabStopLbl = BuddyLabel("Default tab &positions:", DefTabStopUpDnEdt);
  DefTabStopLbl->setGeometry(8, 156, 150, 18);
  DefTabStopUpDnEdt->SetValue(TwipsToMeasurement(tabs.DefaultTabWidth));
  if (hideDefault) {
    DefTabStopLbl->hide();
    DefTabStopUpDnEdt->hide();
    // The arrows are a widget of their own beside the edit.
    DefTabStopUpDnEdt->UpDown()->hide();
  }

  auto* alignment = new QGroupBox(QStringLiteral("Alignment"), this);
  alignment->setGeometry(140, 6, 104, 140);
  FAlignment = new QButtonGroup(this);
  int top = 20;
  // Each button's group id is its kind, so idClicked hands SetKind the value directly and
  // UpdateControls finds the button to check by comparing ids.
  for (auto [button, caption, kind] : {std::tuple{&LeftAlignRadBtn, "&left", tkLeft},
                                       std::tuple{&CenterAlignRadBtn, "&center", tkCenter},
                                       std::tuple{&RightAlignRadBtn, "&right", tkRight},
                                       std::tuple{&DecimalAlignRadBtn, "d&ecimal", tkDecimal},
                                       std::tuple{&BarAlignRadBtn, "&bar", tkBar}}) {
    *button = new QRadioButton(QString::fromUtf8(caption), alignment);
    (*button)->setGeometry(8, top, 90, 20);
    FAlignment->addButton(*button, kind);
    top += 23;
  }
  auto* leader = new QGroupBox(QStringLiteral("Leader"), this);
  leader->setGeometry(252, 6, 110, 140);
  FLeader = new QButtonGroup(this);
  top = 20;
  for (auto [button, caption, kind] : {std::tuple{&NoneLeaderRadBtn, "&1 none", tlNone},
                                       std::tuple{&DotsLeaderRadBtn, "&2 ..........", tlDots},
                                       std::tuple{&HyphenLeaderRadBtn, "&3 ----------", tlHyphens},
                                       std::tuple{&UlineLeaderRadBtn, "&4 _____", tlUnderline}}) {
    *button = new QRadioButton(QString::fromUtf8(caption), leader);
    (*button)->setGeometry(8, top, 96, 20);
    FLeader->addButton(*button, kind);
    top += 23;
  }
  AddTabStopBtn = new QPushButton(QStringLiteral("&Add..."), this);
  EditTabStopBtn = new QPushButton(QStringLiteral("&Modify..."), this);
  DelTabStopBtn = new QPushButton(QStringLiteral("&Delete"), this);
  // Level with the default positions' box, below its label, which may run on past x 140.
  int left = 140;
  for (QPushButton* button : {AddTabStopBtn, EditTabStopBtn, DelTabStopBtn}) {
    button->setGeometry(left, 175, 70, 24);
    left += 75;
  }

  // setCurrentRow and clear can raise this signal too. Without the flag, refreshing the list would
  // call Select and UpdateControls again from inside UpdateControls.
  connect(TabStopLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FUpdating) return;
    FModel->Select(row);
    UpdateControls();
  });
  // Going through click() keeps the button's state in force: a disabled button ignores it.
  connect(TabStopLstBx, &QListWidget::itemDoubleClicked, this, [this] { EditTabStopBtn->click(); });
  connect(FAlignment, &QButtonGroup::idClicked, this, [this](int kind) {
    if (!FUpdating) return;
    FModel->SetKind(kind);
    UpdateControls();
  });
  connect(FLeader, &QButtonGroup::idClicked, this, [this](int leaderKind) {
    if (!FUpdating) return;
    FModel->SetLeader(leaderKind);
    UpdateControls();
  });
  connect(AddTabStopBtn, &QPushButton::clicked, this, [this] {
    FModel->Add();
    FillList();
    UpdateControls();
  });
  connect(EditTabStopBtn, &QPushButton::clicked, this, [this] {
    FModel->Modify();
    FillList();
    UpdateControls();
  });
  connect(DelTabStopBtn, &QPushButton::clicked, this, [this] {
    FModel->Delete();
    FillList();
    UpdateControls();
  });
  FillList();
  UpdateControls();
  TabStopLstBx->setFocus();
}

TEditTabsForm::~TEditTabsForm() = default;

void TEditTabsForm::SelectStop(int index) {
  FModel->Select(index);
  UpdateControls();
}

// Rebuilds the rows in table order, so a row number equals the stop's index in the model. The
// default width edit serves as formatter, giving list and edits the same digits and suffix, and so
// must exist before the first call. The current row is lost here; UpdateControls must follow.
void TEditTabsForm::FillList() {
  FUpdating = false;
  TabStopLstBx->clear();
  for (TTabStop stop : FModel->Table().Stops)
    TabStopLstBx->addItem(WideToQString(DefTabStopUpDnEdt->FormatValue(TwipsToMeasurement(TabPosition(stop)))));
  FUpdating = true;
}

void TEditTabsForm::UpdateControls() {
  FUpdating = false;
  const TEditTabsModel& model = *FModel;
  TabStopLstBx->setCurrentRow(model.Selected());
  for (QAbstractButton* button : FAlignment->buttons()) button->setEnabled(model.AlignmentEnabled());
  for (QAbstractButton* button : FLeader->buttons()) button->setEnabled(model.LeaderEnabled());
  // An exclusive group cannot show no choice; it is left open while it is set.
  for (auto [group, checked] : {std::pair{FAlignment, model.CheckedKind()}, std::pair{FLeader, model.CheckedLeader()}}) {
    // If the checked value matches no id, all buttons of the group end up off.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == checked);
    group->setExclusive(true);
  }
  EditTabStopBtn->setEnabled(model.EditEnabled());
  DelTabStopBtn->setEnabled(model.EditEnabled());
  FUpdating = true;
}

void TEditTabsForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  // A hidden default width cannot be corrected by the user, so it is not validated.
  if (!FModel->HideDefault() && !DefTabStopUpDnEdt->IsValid()) {
    DefTabStopUpDnEdt->ReportInvalid();
    SetModalResult(mrNone);
    return;
  }
  const auto entered = EditInput(*DefTabStopUpDnEdt);
  const int32_t value = entered && *entered ? **entered : DefTabStopUpDnEdt->Value();
  FResult = FModel->Accept(value, MeasurementUnit());
  // A dialog button keeps the modal result it has; a sender that is not a dialog button gets mrOk
  // set here.
  if (!button) SetModalResult(mrOk);
}

bool EditTabs(TTabsRecord& tabs, TTabManager& manager, int32_t preselect, bool hideDefault) {
  TEditTabsForm form(tabs, hideDefault, manager, MainFormWidget());
  // kUndefined skips the call and keeps the selection the model made itself.
  if (preselect != kUndefined) form.SelectStop(preselect);
  // Cancel returns before the assignment, so the caller's record stays as it was.
  if (form.ShowModal() != mrOk) return false;
  tabs = form.Result();
  return true;
}
