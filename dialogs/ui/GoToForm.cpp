/*
 * Shows a TGoToModel in the Go To window and passes the user's choices back to it. Input handlers
 * hand a change to the model and, except for the bookmark box, call UpdateControls, which
 * refreshes the model on the active document and sets the controls from it. FReacting is raised
 * while code changes the controls, so that their signals are not taken for user input. The form
 * asks the host for the document at each action, so it follows whichever one is active.
 */
#include "dialogs/ui/GoToForm.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/CodePages.h"
#include "core/Options.h"
#include "core/ui/ValidationEdit.h"
#include "core/ui/WideControls.h"
#include "document/Doc.h"

namespace {

constexpr int32_t kGoToHelpTopic = 6100;

QString Text(const char* text) { return QString::fromUtf8(text); }

// Bookmark names are AnsiString and need a code page conversion, while Text is for the UTF-8
// captions; swapping the two would garble letters outside ASCII.
QString AnsiText(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, 0, wide);
  return WideToQString(wide);
}

}  // namespace

TGoToForm::TGoToForm(QWidget* parent, IGoToHost& host) : TFloatingNonModalForm(parent), FHost(host) {
  setWindowTitle(QStringLiteral("Go To"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetHelpTopic(kGoToHelpTopic);
  setFixedSize(430, 176);
  auto* goToLbl = new QLabel(QStringLiteral("G&o to:"), this);
  goToLbl->setGeometry(10, 8, 130, 18);
  GoToLstBx = new QListWidget(this);
  GoToLstBx->setGeometry(10, 26, 130, 140);
  goToLbl->setBuddy(GoToLstBx);
  NumLbl = new QLabel(this);
  NumLbl->setGeometry(152, 8, 268, 18);
  NumUpDnEdt = new TUpDownEdit(this);
  NumUpDnEdt->setGeometry(152, 26, 250, 22);
  NumUpDnEdt->Min = 1;
  NumUpDnEdt->Max = 1;
  NumUpDnEdt->Increment = 1;
  // The box does not check the range itself: GoClick lets the model refuse a number and shows the
  // model's message.
  NumUpDnEdt->RangeCheck = false;
  NumUpDnEdt->SetNrOfDigitsAfterSeparator(0);
  NumUpDnEdt->SetEmpty(true);
  NameCmbBx = new QComboBox(this);
  NameCmbBx->setGeometry(152, 26, 268, 24);
  SortByLbl = new QLabel(QStringLiteral("&Sort bookmarks by:"), this);
  SortByLbl->setGeometry(152, 60, 130, 18);
  SortByNameRadBtn = new QRadioButton(QStringLiteral("Na&me"), this);
  SortByNameRadBtn->setGeometry(290, 58, 60, 22);
  SortByLocatRadBtn = new QRadioButton(QStringLiteral("&Location"), this);
  SortByLocatRadBtn->setGeometry(350, 58, 75, 22);
  SortByLbl->setBuddy(SortByNameRadBtn);
  PrevBtn = new QPushButton(QStringLiteral("&Previous"), this);
  PrevBtn->setGeometry(152, 140, 84, 26);
  GoToBtn = new QPushButton(QStringLiteral("&Next"), this);
  GoToBtn->setGeometry(244, 140, 84, 26);
  GoToBtn->setDefault(true);
  GoToBtn->setAutoDefault(true);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(336, 140, 84, 26);

  // A row of -1 means no current row, for which item() returns nullptr. The number box is emptied
  // under FReacting, otherwise its textChanged would run a second update in the middle of this
  // one.
  connect(GoToLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FReacting || row < 0) return;
    FModel.SelectKind(GoToLstBx->item(row)->data(Qt::UserRole).toInt());
    FReacting = true;
    NumUpDnEdt->SetEmpty(true);
    FReacting = false;
    UpdateControls();
  });
  connect(NumUpDnEdt, &QLineEdit::textChanged, this, [this] {
    if (FReacting) return;
    FModel.SetNumberText(NumUpDnEdt->text().trimmed().toStdString());
    UpdateControls();
  });
  // Rebuilding the names in UpdateControls also changes the index, with -1 on clear(); the guard
  // keeps those passing values out of the model.
  connect(NameCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!FReacting) FModel.SetBookmarkIndex(index);
  });
  // The option is stored before the host is told, and the controls are updated last, so both
  // already see the new order. It hangs on clicked, which setChecked does not emit, so the update
  // cannot come back here.
  const auto sortClick = [this](int32_t sort) {
    if (FReacting) return;
    Options().Internal.BkmkSort = sort;
    FHost.BookmarkSortChanged();
    UpdateControls();
  };
  connect(SortByNameRadBtn, &QRadioButton::clicked, this, [sortClick] { sortClick(0); });
  connect(SortByLocatRadBtn, &QRadioButton::clicked, this, [sortClick] { sortClick(1); });
  connect(GoToBtn, &QPushButton::clicked, this, [this] { GoClick(); });
  connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { hide(); });
}

// Call it with FReacting raised, since clear() and setCurrentRow() both emit currentRowChanged.
// The list is rebuilt only when its kinds differ. Each row carries its kind as data because the
// two numbers can differ: with kinds 0 and 2 listed, row 1 stands for kind 2.
void TGoToForm::FillKinds(TDoc* doc) {
  const std::vector<int32_t> kinds = TGoToModel::ListedKinds(doc);
  bool same = GoToLstBx->count() == static_cast<int>(kinds.size());
  for (int row = 0; same && row < GoToLstBx->count(); ++row)
    same = GoToLstBx->item(row)->data(Qt::UserRole).toInt() == kinds[static_cast<size_t>(row)];
  if (!same) {
    GoToLstBx->clear();
    for (const int32_t kind : kinds) {
      auto* item = new QListWidgetItem(Text(kGoToTargets[kind].Line), GoToLstBx);
      item->setData(Qt::UserRole, kind);
    }
  }
  for (int row = 0; row < GoToLstBx->count(); ++row)
    if (GoToLstBx->item(row)->data(Qt::UserRole).toInt() == FModel.Kind()) GoToLstBx->setCurrentRow(row);
}

void TGoToForm::UpdateControls() {
  TDoc* doc = FHost.ActiveDocument();
  // The flag is simply lowered at the end, not restored, so a caller that raised it itself must
  // not count on it after this call.
  FReacting = true;
  // The refresh comes first: the kinds, captions, names and enabled states below are all read from
  // the model.
  FModel.Refresh(doc);
  FillKinds(doc);
  NumLbl->setText(Text(FModel.NumCaption()));
  const bool byName = FModel.ChoosesByName();
  NumLbl->setBuddy(byName ? static_cast<QWidget*>(NameCmbBx) : static_cast<QWidget*>(NumUpDnEdt));
  NumUpDnEdt->setVisible(!byName);
  NameCmbBx->setVisible(byName);
  SortByLbl->setVisible(byName);
  SortByNameRadBtn->setVisible(byName);
  SortByLocatRadBtn->setVisible(byName);
  if (byName) {
    const std::vector<AnsiString>& names = FModel.BookmarkNames();
    bool same = NameCmbBx->count() == static_cast<int>(names.size());
    for (int i = 0; same && i < NameCmbBx->count(); ++i) same = NameCmbBx->itemText(i) == AnsiText(names[static_cast<size_t>(i)]);
    if (!same) {
      NameCmbBx->clear();
      for (const AnsiString& name : names) NameCmbBx->addItem(AnsiText(name));
    }
    // Adding the first item to an emptied combo box makes it current, so the model's index is set
    // only after the list is complete.
    NameCmbBx->setCurrentIndex(FModel.BookmarkIndex());
  } else {
    // Max never falls below the box's Min of 1: a maximum of 0 gives 1, a maximum of 12 stays 12.
    NumUpDnEdt->Max = std::max(FModel.Maximum(), 1);
  }
  // Only the value 1 means location; anything else counts as sorting by name, so exactly one
  // button is checked.
  SortByNameRadBtn->setChecked(Options().Internal.BkmkSort != 1);
  SortByLocatRadBtn->setChecked(Options().Internal.BkmkSort == 1);
  PrevBtn->setEnabled(FModel.PreviousEnabled());
  GoToBtn->setText(Text(FModel.GoCaption()));
  GoToBtn->setEnabled(FModel.GoEnabled());
  FReacting = false;
}

void TGoToForm::ShowGoToForm() {
  // Header/footer editing is left before the update, so the controls show the document as it is
  // afterwards.
  if (TDoc* doc = FHost.ActiveDocument(); doc && doc->IsEditingHeaderFooter()) FHost.LeaveHeaderFooter(*doc);
  UpdateControls();
  if (isVisible()) {
    raise();
    activateWindow();
  } else {
    ShowFloating();
  }
  (FModel.ChoosesByName() ? static_cast<QWidget*>(NameCmbBx) : static_cast<QWidget*>(NumUpDnEdt))->setFocus();
}

// Takes the same steps as a click in the list; the list's current row follows through FillKinds.
void TGoToForm::SelectTarget(int32_t kind) {
  FModel.SelectKind(kind);
  FReacting = true;
  NumUpDnEdt->SetEmpty(true);
  FReacting = false;
  UpdateControls();
}

void TGoToForm::GoClick() {
  TDoc* doc = FHost.ActiveDocument();
  if (!doc) return;
  // The text is handed over once more, so the move uses what the box holds at this moment. On a
  // refusal the controls are left alone and the user can correct the text in place.
  FModel.SetNumberText(NumUpDnEdt->text().trimmed().toStdString());
  if (FModel.Go(*doc) == TGoToResult::Refused) {
    NumUpDnEdt->setFocus();
    FHost.ShowRangeMessage(FModel.Message());
    return;
  }
  UpdateControls();
  (FModel.ChoosesByName() ? static_cast<QWidget*>(NameCmbBx) : static_cast<QWidget*>(NumUpDnEdt))->setFocus();
}

void TGoToForm::PrevClick() {
  TDoc* doc = FHost.ActiveDocument();
  if (!doc) return;
  FModel.Previous(*doc);
  UpdateControls();
  NumUpDnEdt->setFocus();
}

// The window is not modal, so the document, or which one is active, can change while another
// window is in front.
bool TGoToForm::event(QEvent* event) {
  // Coming back to the window shows the document as it is now.
  if (event->type() == QEvent::WindowActivate && isVisible()) UpdateControls();
  return TFloatingNonModalForm::event(event);
}
