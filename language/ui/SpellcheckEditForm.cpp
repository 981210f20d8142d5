/*
 * Lays a modal dialog at fixed positions over a spellcheck model. Button clicks and row changes go
 * to the model, and ShowLists then reads back the lines, the current rows and which buttons are
 * allowed. The form keeps no state of its own about the dictionaries beyond what the lists
 * display. FFilling, shared by the refresh and the row handlers, keeps rows set by code from being
 * taken for the user's choice.
 */
#include "language/ui/SpellcheckEditForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Messages.h"
#include "language/SpellcheckManager.h"

namespace {

constexpr int32_t kHelpSpellcheckers = 30000;

}  // namespace

// The model is held by reference and must outlive the form.
TSpellcheckEditForm::TSpellcheckEditForm(QWidget* parent, TSpellcheckEditModel& model)
    : TStdDlgForm(parent, 560, 300), FModel(model) {
  setWindowTitle(QStringLiteral("Spellcheckers & Dictionaries"));
  SetHelpTopic(kHelpSpellcheckers);
  Position = TFormPosition::poScreenCenter;
  auto* systemLabel = new QLabel(QStringLiteral("&Spellcheckers:"), this);
  systemLabel->setGeometry(8, 6, 170, 18);
  SystemLstBx = new QListWidget(this);
  SystemLstBx->setGeometry(8, 26, 170, 196);
  systemLabel->setBuddy(SystemLstBx);
  UninstallBtn = new QPushButton(QStringLiteral("Uninstall"), this);
  UninstallBtn->setGeometry(8, 228, 100, 26);
  auto* userLabel = new QLabel(QStringLiteral("&User dictionaries:"), this);
  userLabel->setGeometry(188, 6, 180, 18);
  UsrLexLstBx = new QListWidget(this);
  UsrLexLstBx->setGeometry(188, 26, 180, 196);
  userLabel->setBuddy(UsrLexLstBx);
  AddBtn = new QPushButton(QStringLiteral("Add..."), this);
  AddBtn->setGeometry(188, 228, 86, 26);
  RemoveBtn = new QPushButton(QStringLiteral("Remove"), this);
  RemoveBtn->setGeometry(282, 228, 86, 26);
  NewBtn = new QPushButton(QStringLiteral("New..."), this);
  NewBtn->setGeometry(188, 258, 86, 26);
  EditBtn = new QPushButton(QStringLiteral("Edit..."), this);
  EditBtn->setGeometry(282, 258, 86, 26);
  auto* mainLabel = new QLabel(QStringLiteral("&Main dictionaries:"), this);
  mainLabel->setGeometry(378, 6, 174, 18);
  MainLexLstBx = new QListWidget(this);
  MainLexLstBx->setGeometry(378, 26, 174, 196);
  // This list is for display: while disabled it takes neither mouse nor keyboard input, so it
  // needs no handler.
  MainLexLstBx->setEnabled(false);
  mainLabel->setBuddy(MainLexLstBx);

  connect(SystemLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means that the list has no current row, which is no choice to pass on. Another
    // spellchecker can bring other dictionaries and rights, hence the full refresh.
    if (FFilling || row < 0) return;
    FModel.SelectSpellchecker(row);
    ShowLists();
  });
  connect(UsrLexLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FFilling) FModel.SelectUserDictionary(row);
  });
  connect(UninstallBtn, &QPushButton::clicked, this, [this] {
    FModel.Uninstall();
    ShowLists();
  });
  connect(AddBtn, &QPushButton::clicked, this, [this] {
    FModel.AddDictionary();
    ShowLists();
  });
  connect(NewBtn, &QPushButton::clicked, this, [this] {
    FModel.NewDictionary();
    ShowLists();
  });
  connect(RemoveBtn, &QPushButton::clicked, this, [this] {
    FModel.RemoveDictionary();
    ShowLists();
  });
  connect(EditBtn, &QPushButton::clicked, this, [this] {
    FModel.EditDictionary();
    ShowLists();
  });
  // The handlers are already connected at this first fill, so it too relies on FFilling.
  ShowLists();
}

// Lines are compared without regard to case, so "Main" and "main" count as the same and the list
// is left alone. Skipping the rebuild keeps the scroll position and the current row of an
// unchanged list.
void TSpellcheckEditForm::ShowList(QListWidget& list, const std::vector<std::string>& lines, int current) {
  bool same = list.count() == static_cast<int>(lines.size());
  for (int i = 0; same && i < list.count(); ++i)
    same = list.item(i)->text().compare(QString::fromStdString(lines[static_cast<size_t>(i)]), Qt::CaseInsensitive) == 0;
  if (!same) {
    list.clear();
    for (const std::string& line : lines) list.addItem(QString::fromStdString(line));
  }
  // A current index of -1, as passed for the main dictionaries, or one past the end selects
  // nothing new.
  if (current >= 0 && current < list.count()) list.setCurrentRow(current);
}

void TSpellcheckEditForm::ShowLists() {
  // Clearing a list or setting its row emits currentRowChanged at once. Without the flag the
  // spellchecker handler would write the row back to the model and call ShowLists again from
  // inside itself.
  FFilling = true;
  ShowList(*SystemLstBx, FModel.SpellcheckerNames(), FModel.Current());
  ShowList(*MainLexLstBx, FModel.MainDictionaries(), -1);
  ShowList(*UsrLexLstBx, FModel.UserDictionaries(), FModel.CurrentUserDictionary());
  UninstallBtn->setEnabled(FModel.CanUninstall());
  UsrLexLstBx->setEnabled(FModel.CanUninstall());
  AddBtn->setEnabled(FModel.CanAddDictionaries());
  NewBtn->setEnabled(FModel.CanAddDictionaries());
  RemoveBtn->setEnabled(FModel.CanChangeDictionaries());
  EditBtn->setEnabled(FModel.CanChangeDictionaries());
  FFilling = false;
}

// The form lives inside the callback, so it is gone before the model reference it was given can
// expire. The callback reports true for mrOk alone; any other way of closing the dialog gives
// false.
bool EditSpellcheckers() {
  return EditSpellcheckers(SpellcheckManager(), [](TSpellcheckEditModel& model) {
    TSpellcheckEditForm form(MainFormWidget(), model);
    return form.ShowModal() == mrOk;
  });
}
