/*
 * Shows two lists of the same keyboard layouts and lets the user choose one as source and one as
 * destination. ChooseKeyboardLayouts collects the names from the global manager, runs the dialog
 * and copies the choice back on OK. FChoice holds the state: a row change goes to it first, and
 * ShowChoice then sets both lists from it.
 */
#include "language/ui/ChooseKeyLayoutForm.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

#include <stdexcept>

#include "core/CodePages.h"
#include "core/KeyboardLayouts.h"
#include "core/Messages.h"
#include "core/ui/WideControls.h"

TChooseKeyLayoutForm::TChooseKeyLayoutForm(QWidget* parent, const std::vector<std::string>& layoutNames,
                                           int32_t source, int32_t destination)
    : TStdDlgForm(parent, 385, 158),
      FChoice(static_cast<int32_t>(layoutNames.size()), source, destination) {
  setWindowTitle(QStringLiteral("Convert Between Keyboard Layouts"));
  Position = TFormPosition::poScreenCenter;
  auto* a = new QLabel(QStringLiteral("Keyboard layout &wrongly used to type text:"), this);
  a->setGeometry(8, 8, 180, 30);
  a->setWordWrap(true);
  auto* b = new QLabel(QStringLiteral("Keyboard layout to be u&sed to type text:"), this);
  b->setGeometry(197, 8, 180, 30);
  b->setWordWrap(true);
  SrcLayoutLstBx = new QListWidget(this);
  SrcLayoutLstBx->setGeometry(8, 40, 180, 80);
  DestLayoutLstBx = new QListWidget(this);
  DestLayoutLstBx->setGeometry(197, 40, 180, 80);
  a->setBuddy(SrcLayoutLstBx);
  b->setBuddy(DestLayoutLstBx);
  // Both lists are filled in the order of layoutNames, so a row number is also the index of the
  // layout in the manager's list.
  for (const std::string& name : layoutNames) {
    SrcLayoutLstBx->addItem(WideToQString(UserAnsiToWide(name)));
    DestLayoutLstBx->addItem(WideToQString(UserAnsiToWide(name)));
  }
  ShowChoice();
  connect(SrcLayoutLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    FChoice.ChooseSource(row);
    ShowChoice();
  });
  connect(DestLayoutLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    FChoice.ChooseDestination(row);
    ShowChoice();
  });
  connect(SrcLayoutLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtonsClick(SrcLayoutLstBx); });
  connect(DestLayoutLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtonsClick(DestLayoutLstBx); });
}

// Sets both rows even when only one was clicked, so the lists show whatever FChoice settled on.
// The blockers keep setCurrentRow from sending currentRowChanged, which would feed the rows back
// into FChoice.
void TChooseKeyLayoutForm::ShowChoice() {
  const QSignalBlocker source(SrcLayoutLstBx), destination(DestLayoutLstBx);
  SrcLayoutLstBx->setCurrentRow(FChoice.Source());
  DestLayoutLstBx->setCurrentRow(FChoice.Destination());
}

bool ChooseKeyboardLayouts(int32_t& source, int32_t& destination) {
  if (!KeyboardLayouts) throw std::logic_error("choosing keyboard layouts needs the keyboard-layout manager");
  std::vector<std::string> names;
  for (const TKeyboardLayout& layout : KeyboardLayouts->Layouts) names.push_back(layout.Name);
  // A modal dialog that is already open becomes the parent, otherwise the main form.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget();
  TChooseKeyLayoutForm form(parent, names, source, destination);
  if (form.ShowModal() != mrOk) return false;
  source = form.Choice().Source();
  destination = form.Choice().Destination();
  return true;
}
