/*
 * Lets the user pick one of the free hot keys from a list. The rows stand in the same order as
 * FKeys, so the current row is the index of the chosen key, and ChooseFreeHotKey wraps the dialog
 * into a single call.
 */
#include "shell/ui/ChooseHotKeyForm.h"

#include <QApplication>
#include <QListWidget>

#include "core/Messages.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/ToolbarTexts.h"

TChooseHotKeyFrm::TChooseHotKeyFrm(QWidget* parent, std::vector<uint32_t> keys)
    : TStdDlgForm(parent, 195, 267), FKeys(std::move(keys)) {
  setWindowTitle(QStringLiteral("Choose Hot Key"));
  Position = TFormPosition::poScreenCenter;
  LstBx = new QListWidget(this);
  LstBx->setGeometry(8, 8, 179, 220);
  for (uint32_t key : FKeys) LstBx->addItem(ToolbarText(THotKeyManager::HotKeyToText(key)));
  if (!FKeys.empty()) LstBx->setCurrentRow(0);
  connect(LstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtonsClick(LstBx); });
}

uint32_t TChooseHotKeyFrm::ChosenKey() const {
  const int row = LstBx->currentRow();
  // The list has row -1 when nothing is selected; 0 then stands for no key.
  return row >= 0 && row < static_cast<int>(FKeys.size()) ? FKeys[row] : 0;
}

bool ChooseFreeHotKey(uint32_t& key, bool withChords) {
  // A modal dialog already open becomes the parent, so this one stays above it. On cancel or
  // without a choice, key keeps its value.
  TChooseHotKeyFrm form(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget(),
                        HotKeyManager().GetFreeKeys(withChords));
  if (form.ShowModal() != mrOk || form.ChosenKey() == 0) return false;
  key = form.ChosenKey();
  return true;
}
