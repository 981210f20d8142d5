/*
 * Lets the user edit a list of colours and hands the result back only on OK. The state lives in
 * Edit: each button changes Edit and then calls Refill, which redraws the list and the button
 * states from it, so the widgets never hold data of their own. Selecting a row takes the same
 * path, with the row stored in Edit first. The two free functions run the form on a given palette
 * or on the one in the options.
 */
#include "shell/ui/EditColPalForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <iterator>

#include "core/Colors.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

// Draws a 14 x 14 square of the colour inside a black frame one pixel wide. Red is the lowest byte
// and the top byte is ignored, so 0xFF000000 shows as plain black.
QIcon Swatch(uint32_t color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.fillRect(0, 0, 16, 16, Qt::black);
  painter.fillRect(1, 1, 14, 14, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  // Painting has to be finished before the pixmap is handed to the icon.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

TEditColPalFrm::TEditColPalFrm(const std::vector<uint32_t>& customPalette, std::function<bool(uint32_t&)> runColorDialog,
                               QWidget* parent)
    : QDialog(parent), Edit(customPalette), FRunColorDialog(std::move(runColorDialog)) {
  setObjectName(QStringLiteral("EditColPalFrm"));
  setWindowTitle(QStringLiteral("Customize Colors"));
  auto* layout = new QGridLayout(this);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("LstBx"));
  // The list spans rows 0 to 6 beside the column of buttons, and OK and Cancel lie below both in
  // row 7.
  layout->addWidget(FList, 0, 0, 7, 1);
  const auto button = [this, layout](const QString& caption, int row) {
    auto* made = new QPushButton(caption, this);
    layout->addWidget(made, row, 1);
    return made;
  };
  NewButton = button(QStringLiteral("&New..."), 0);
  ChangeButton = button(QStringLiteral("C&hange..."), 1);
  DeleteButton = button(QStringLiteral("&Delete"), 2);
  UpButton = button(QStringLiteral("\u25B2"), 3);
  DownButton = button(QStringLiteral("\u25BC"), 4);
  RestoreButton = button(QStringLiteral("&Restore Default"), 5);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons, 7, 0, 1, 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    Edit.Selected = row;
    Refill();
  });
  // Shared by the Change button and a double click. The double click still arrives when the button
  // is disabled, so CanChange is tested here too, and Colors is not indexed without it. The colour
  // dialog starts from the selected colour and overwrites it in place.
  const auto change = [this] {
    uint32_t color = Edit.CanChange() ? Edit.Colors[Edit.Selected] : 0;
    if (Edit.CanChange() && FRunColorDialog && FRunColorDialog(color)) Edit.ChangeSelected(color);
    Refill();
  };
  connect(NewButton, &QPushButton::clicked, this, [this] {
    // A new colour starts from black; a cancelled or absent colour dialog adds nothing.
    uint32_t color = 0;
    if (FRunColorDialog && FRunColorDialog(color)) Edit.Add(color);
    Refill();
  });
  connect(ChangeButton, &QPushButton::clicked, this, change);
  connect(FList, &QListWidget::itemDoubleClicked, this, change);
  connect(DeleteButton, &QPushButton::clicked, this, [this] {
    Edit.DeleteSelected();
    Refill();
  });
  connect(UpButton, &QPushButton::clicked, this, [this] {
    Edit.MoveSelected(-1);
    Refill();
  });
  connect(DownButton, &QPushButton::clicked, this, [this] {
    Edit.MoveSelected(1);
    Refill();
  });
  connect(RestoreButton, &QPushButton::clicked, this, [this] {
    Edit.RestoreDefaults(std::vector<uint32_t>(std::begin(kBuiltinPalette), std::end(kBuiltinPalette)));
    Refill();
  });
  // Also gives the buttons their first enabled states, which depend on the selection.
  Refill();
}

void TEditColPalFrm::Refill() {
  // Clearing the list or setting the current row would emit currentRowChanged, whose handler
  // overwrites Edit.Selected and calls Refill again. The blocker prevents both.
  const QSignalBlocker blocker(FList);
  // Rows are reused while the count is unchanged, as after a move, and only their text and icon
  // are rewritten. After deleting one of 41 colours the counts differ, so the list is emptied and
  // 40 rows are added again.
  if (FList->count() != static_cast<int>(Edit.Colors.size())) FList->clear();
  for (size_t i = 0; i < Edit.Colors.size(); ++i) {
    const QString name = ToolbarText(TColorManager::GetColorName(Edit.Colors[i]));
    if (static_cast<int>(i) >= FList->count()) FList->addItem(QString());
    QListWidgetItem* item = FList->item(static_cast<int>(i));
    item->setText(name);
    item->setIcon(Swatch(Edit.Colors[i]));
  }
  FList->setCurrentRow(Edit.Selected);
  ChangeButton->setEnabled(Edit.CanChange());
  DeleteButton->setEnabled(Edit.CanDelete());
  UpButton->setEnabled(Edit.CanMoveUp());
  DownButton->setEnabled(Edit.CanMoveDown());
}

// The caller's palette is replaced only on OK and stays untouched on Cancel. True means OK was
// pressed, even if no colour was edited.
bool EditColorPalette(std::vector<uint32_t>& customPalette, std::function<bool(uint32_t&)> runColorDialog) {
  TEditColPalFrm form(customPalette, std::move(runColorDialog));
  if (form.exec() != QDialog::Accepted) return false;
  customPalette = form.Edit.Result();
  return true;
}

bool EditOptionsColorPalette(std::function<bool(uint32_t&)> runColorDialog) {
  std::vector<uint32_t> palette = Options().Colors.Palette;
  // An empty stored palette is shown as the automatic entry followed by the built-in colours. This
  // fills only the local copy, so Cancel leaves the option empty.
  if (palette.empty()) {
    palette.push_back(0xFF000000u);
    palette.insert(palette.end(), kBuiltinPalette.begin(), kBuiltinPalette.end());
  }
  if (!EditColorPalette(palette, std::move(runColorDialog))) return false;
  Options().Colors.Palette = palette;
  return true;
}
