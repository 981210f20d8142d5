/*
 * Asks the user what to do with one misspelt word. Ask builds a model from the question and runs
 * the form over it. Typing, picking a suggestion and choosing a dictionary write to the model, and
 * each button hands its tag to the model's Click, whose step closes the form, moves the focus or
 * leaves it open. The answer is then read from the modal result and the model's Action, so the
 * model has to outlive the form.
 */
#include "language/ui/SpellcheckForm.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Messages.h"
#include "core/UiKitServices.h"
#include "core/ui/WindowPlacement.h"

namespace {

QString FromWide(const WideString& text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }
// Both types hold 16-bit units, so the length carries over unchanged; passing it explicitly keeps
// the conversion from depending on a terminating null.
WideString ToWide(const QString& text) { return WideString(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }
QString FromUtf8(const std::string& text) {
  QString qt = QString::fromStdString(text);
  // Tool tips break lines at a line feed, so carriage returns in the model's texts are turned into
  // those.
  qt.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return qt;
}

constexpr int32_t kSpellcheckHelp = 20000;
// Setting the limit on a field also cuts the text already in it: of 70 characters the first 63
// stay.
constexpr int kMaxWordLength = 63;

}  // namespace

TSpellcheckForm::TSpellcheckForm(QWidget* parent, TSpellcheckFormModel& model) : TFormEx(parent), FModel(model) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  SetHelpTopic(kSpellcheckHelp);
  const QFont arial(QStringLiteral("Arial"));
  auto* grid = new QGridLayout(this);

  auto* left = new QVBoxLayout;
  MisspeltWordLbl = new QLabel(QString::fromStdString(model.Description()));
  MisspeltWordEdt = new QLineEdit(FromWide(model.MisspeltWord));
  MisspeltWordEdt->setReadOnly(true);
  MisspeltWordEdt->setFont(arial);
  MisspeltWordEdt->setMaxLength(kMaxWordLength);
  QPalette grey = MisspeltWordEdt->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Window));
  MisspeltWordEdt->setPalette(grey);
  MisspeltWordEdt->setFocusPolicy(Qt::NoFocus);
  auto* a = new QLabel(QStringLiteral("Suggested &replacement:"));
  RplcWithEdt = new QLineEdit(FromWide(model.Replacement));
  RplcWithEdt->setFont(arial);
  RplcWithEdt->setMaxLength(kMaxWordLength);
  a->setBuddy(RplcWithEdt);
  SuggestLstBx = new QListWidget;
  SuggestLstBx->setFont(arial);
  SuggestLstBx->setUniformItemSizes(true);
  for (const WideString& suggestion : model.Suggestions) SuggestLstBx->addItem(FromWide(suggestion));
  if (model.Suggestions.empty()) {
    // Nothing to choose: one greyed line says so.
    SuggestLstBx->addItem(QStringLiteral("(no suggestions)"));
    // Disabling the list keeps the notice from being picked. CopySuggestion would refuse its row 0
    // as well, since it checks against the model's empty suggestions and not against the list.
    SuggestLstBx->setEnabled(false);
  }
  MisspeltWordLbl->setBuddy(MisspeltWordEdt);
  left->addWidget(MisspeltWordLbl);
  left->addWidget(MisspeltWordEdt);
  left->addWidget(a);
  left->addWidget(RplcWithEdt);
  left->addWidget(SuggestLstBx, 1);
  grid->addLayout(left, 0, 0);

  auto* right = new QVBoxLayout;
  // The order of the calls is the order of the buttons from top to bottom. Auto-default is off so
  // that a button does not become the default by taking the focus; Change is made the default
  // explicitly.
  const auto button = [&](const char* caption, int tag) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, tag] { ButtonClick(tag); });
    right->addWidget(b);
    return b;
  };
  ChangeBtn = button("&Change", sbChange);
  ChangeBtn->setDefault(true);
  ChangeAllBtn = button("C&hange All", sbChangeAll);
  IgnoreBtn = button("&Ignore", sbIgnore);
  IgnoreAllBtn = button("Ignore A&ll", sbIgnoreAll);
  AddToLexBtn = button("&Add Document Word to Dictionary", sbAddToLex);
  AddReplacementToLexBtn = button("Add Sugg. R&eplacement to Dictionary", sbAddReplacementToLex);
  LexCmbBx = new QComboBox;
  right->addWidget(LexCmbBx);
  EditLexBtn = button("E&dit...", sbEditLex);
  right->addStretch(1);
  CancelBtn = button("Cancel", sbCancel);
  grid->addLayout(right, 0, 1);

  IgnoreBtn->setEnabled(!model.Quiet());
  ShowDictionaries();
  UpdateHints();
  // textEdited reports typing but not setText, so code that fills the field has to update the
  // model itself, as CopySuggestion does.
  connect(RplcWithEdt, &QLineEdit::textEdited, this, [this](const QString& text) {
    FModel.Replacement = ToWide(text);
    UpdateHints();
  });
  connect(LexCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index -1 means that no dictionary is chosen; the model then keeps its last selection.
    if (index >= 0) FModel.Selected = index;
    UpdateHints();
  });
  connect(SuggestLstBx, &QListWidget::currentRowChanged, this, [this](int row) { CopySuggestion(row); });
  connect(SuggestLstBx, &QListWidget::itemDoubleClicked, this, [this] { ButtonClick(sbChange); });
  if (const int proposed = model.ProposedIndex(); proposed >= 0) {
    // Blocked so that marking the proposed row does not run CopySuggestion, which would overwrite
    // the replacement the model started with.
    const QSignalBlocker quiet(SuggestLstBx);
    SuggestLstBx->setCurrentRow(proposed);
  }
  RplcWithEdt->installEventFilter(this);
  RplcWithEdt->setFocus();
  RplcWithEdt->selectAll();
  adjustSize();
}

void TSpellcheckForm::ShowDictionaries() {
  // The first item added to an empty combo box becomes current. Unblocked, that signal would set
  // FModel.Selected to 0 before it is read below: a selection of 2 would be lost on each refresh.
  const QSignalBlocker quiet(LexCmbBx);
  LexCmbBx->clear();
  for (const WideString& name : FModel.Dictionaries) LexCmbBx->addItem(FromWide(name));
  LexCmbBx->setCurrentIndex(FModel.Selected);
  LexCmbBx->setEnabled(!FModel.Dictionaries.empty());
  EditLexBtn->setEnabled(!FModel.Dictionaries.empty());
}

void TSpellcheckForm::UpdateHints() {
  const TSpellcheckHints hints = FModel.Hints();
  ChangeBtn->setToolTip(FromUtf8(hints.Change));
  ChangeAllBtn->setToolTip(FromUtf8(hints.ChangeAll));
  IgnoreBtn->setToolTip(FromUtf8(hints.Ignore));
  IgnoreAllBtn->setToolTip(FromUtf8(hints.IgnoreAll));
  AddToLexBtn->setToolTip(FromUtf8(hints.AddToLex));
  AddReplacementToLexBtn->setToolTip(FromUtf8(hints.AddReplacementToLex));
}

void TSpellcheckForm::CopySuggestion(int row) {
  if (row < 0 || row >= static_cast<int>(FModel.Suggestions.size())) return;
  RplcWithEdt->setText(FromWide(FModel.Suggestions[static_cast<size_t>(row)]));
  // Read back from the field, not from the suggestion, so the model holds the text as cut to the
  // field's limit.
  FModel.Replacement = ToWide(RplcWithEdt->text());
  RplcWithEdt->selectAll();
  UpdateHints();
}

void TSpellcheckForm::ButtonClick(int tag) {
  // The model gets the field's present text before it acts on the click, whichever way that text
  // came there.
  FModel.Replacement = ToWide(RplcWithEdt->text());
  const TSpellcheckStep step = FModel.Click(tag);
  // Dictionaries and hints are refreshed before the step is handled, so a form that stays open
  // already shows the state after the click.
  ShowDictionaries();
  UpdateHints();
  switch (step) {
    case TSpellcheckStep::CloseOk: SetModalResult(mrOk); break;
    case TSpellcheckStep::CloseCancel: SetModalResult(mrCancel); break;
    case TSpellcheckStep::FocusReplacement: RplcWithEdt->setFocus(); break;
    case TSpellcheckStep::Stay: break;
  }
}

bool TSpellcheckForm::eventFilter(QObject* watched, QEvent* event) {
  // The list's keys typed in the replacement move the list's selection.
  if (watched == RplcWithEdt && event->type() == QEvent::KeyPress && !FModel.Suggestions.empty()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int count = SuggestLstBx->count(), current = SuggestLstBx->currentRow();
    // A page is the number of whole rows in view: a height of 100 with rows of 16 gives 6. The
    // inner maximum prevents a division by zero, the outer one makes a page move at least one row.
    const int page = std::max(1, SuggestLstBx->viewport()->height() / std::max(1, SuggestLstBx->sizeHintForRow(0)));
    int row = -2;
    const bool control = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
      case Qt::Key_Up: row = current - 1; break;
      case Qt::Key_Down: row = current + 1; break;
      case Qt::Key_PageUp: row = current - page; break;
      case Qt::Key_PageDown: row = current + page; break;
      // Home and End move the list only with Control; alone they go on to the field and move its
      // text cursor.
      case Qt::Key_Home: if (control) row = 0; break;
      case Qt::Key_End: if (control) row = count - 1; break;
      default: break;
    }
    if (row != -2) {
      // Moves past an end stop there: with 5 suggestions, Down on row 4 asks for 5 and gets 4. The
      // count is at least 1 here because an empty suggestion list was ruled out above.
      row = std::clamp(row, 0, count - 1);
      // Setting the row that is already current emits no signal, so the suggestion is copied
      // directly. This brings it back after the user has typed over it.
      if (row == current) CopySuggestion(row);
      else SuggestLstBx->setCurrentRow(row);
      // Reporting the key as handled keeps the field from acting on it too.
      return true;
    }
  }
  return TFormEx::eventFilter(watched, event);
}

void TSpellcheckForm::showEvent(QShowEvent* event) {
  // Centred on the main window, its bottom on the status bar's top.
  if (!FPlaced) {
    // Placed at the first showing only, so a form hidden and shown again stays where the user
    // moved it. If no place is given, the position is left alone.
    FPlaced = true;
    TWindowOrigin origin;
    const QSize outer = OuterSize(*this);
    if (UiKitServices().PlaceAtBottom(outer.width(), outer.height(), true, origin)) move(origin.Left, origin.Top);
  }
  TFormEx::showEvent(event);
}

TSpellcheckAnswer TSpellcheckFormDialog::Ask(const TSpellcheckQuestion& question, AnsiString& replacement) {
  TSpellcheckFormModel model(question);
  // Declared after the model, the form is destroyed before it, which its reference to the model
  // requires.
  TSpellcheckForm form(MainFormWidget(), model);
  if (form.ShowModal() != mrOk) return TSpellcheckAnswer::Cancel;
  // Closing with mrOk is not yet a change: any Action other than 1 means that the word stays. The
  // caller's replacement is written for Change alone and keeps its old value for the other two
  // answers.
  if (model.Action != 1) return TSpellcheckAnswer::Leave;
  replacement = model.ReplacementText();
  return TSpellcheckAnswer::Change;
}
