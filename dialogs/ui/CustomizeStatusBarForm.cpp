/*
 * Offers the status bar's items as a check list that stands for a set of bits in one integer. Each
 * change of a check is handed to the apply callback at once, while the dialog is still open. When
 * it closes without OK, CustomizeStatusBar calls apply again with the starting set.
 */
#include "dialogs/ui/CustomizeStatusBarForm.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>

#include "core/Messages.h"
#include "dialogs/StatusBarChoice.h"

TCustomizeStatusBar::TCustomizeStatusBar(QWidget* parent, int32_t panels, std::function<void(int32_t)> apply)
    : TStdDlgForm(parent, 261, 320), FApply(std::move(apply)) {
  setWindowTitle(QStringLiteral("Status Bar"));
  Position = TFormPosition::poScreenCenter;
  auto* caption = new QLabel(QStringLiteral("&Check the items that you would like to be displayed on the status bar:"), this);
  caption->setWordWrap(true);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  caption->setGeometry(8, 4, 245, 40);
  ChkLstBx = new QListWidget(this);
  ChkLstBx->setGeometry(8, 48, 245, 230);
  caption->setBuddy(ChkLstBx);
  for (size_t item = 0; item < kStatusBarItems.size(); ++item) {
    auto* line = new QListWidgetItem(QString::fromUtf8(kStatusBarItems[item]), ChkLstBx);
    line->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Bit 0 belongs to the first item: panels 5, binary 101, checks the first and the third.
    line->setCheckState((panels >> item) & 1 ? Qt::Checked : Qt::Unchecked);
  }
  // Connected after the filling, so the initial checks do not call apply.
  connect(ChkLstBx, &QListWidget::itemChanged, this, [this] {
    if (FApply) FApply(Panels());
  });
}

int32_t TCustomizeStatusBar::Panels() const {
  // Rows were added in the order of kStatusBarItems, so a row number is also the item's index.
  std::array<bool, kStatusBarItems.size()> checked{};
  for (size_t item = 0; item < checked.size(); ++item)
    checked[item] = ChkLstBx->item(static_cast<int>(item))->checkState() == Qt::Checked;
  return StatusPanelSet(checked);
}

bool CustomizeStatusBar(int32_t& panels, std::function<void(int32_t)> apply) {
  const int32_t kept = panels;  // apply may change what panels refers to
  // apply is copied, not moved, since Cancel needs it again below.
  TCustomizeStatusBar form(MainFormWidget(), kept, apply);
  const int result = form.ShowModal();
  if (result != mrOk) {
    // Cancel (or the close box): the panels of before.
    if (apply) apply(kept);
    return false;
  }
  panels = form.Panels();
  return true;
}
