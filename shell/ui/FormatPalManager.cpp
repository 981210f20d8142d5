/*
 * Shows the palette's formats as a list whose rows hold no text: the delegate asks ItemImage for a
 * picture and the palette draws it. User actions go to the model, and RefreshList then brings the
 * highlight, the check box and the buttons in line with it; the model's OnChanged leads to the
 * same refresh. The FRefreshing flag keeps row changes made by a refresh from being taken as the
 * user's. The page registers its model on construction and withdraws it on destruction.
 */
#include "shell/ui/FormatPalManager.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>

#include "platform/Geometry.h"
#include "shell/commands/FormatCommandRuns.h"
#include "platform/ui/QtCanvas.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/hosts/FormatPalManagerHost.h"

namespace {

// Packs the color with red in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
uint32_t ColorRef(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

// Each row is the picture the palette draws of its format.
class TFormatPalItemDelegate : public QStyledItemDelegate {
public:
  explicit TFormatPalItemDelegate(TFormatPalListBox& list) : QStyledItemDelegate(&list), FList(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->drawImage(option.rect.topLeft(), FList.ItemImage(index.row(), option.rect.size()));
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {1, TFormatPalListBox::kItemHeight};
  }

private:
  TFormatPalListBox& FList;
};

}  // namespace

TFormatPalListBox::TFormatPalListBox(TFormatPalManagerModel& model, QWidget* parent)
    : QListWidget(parent), FModel(model) {
  setItemDelegate(new TFormatPalItemDelegate(*this));
  setUniformItemSizes(true);
  // Tracking makes mouse moves arrive without a pressed button, which the hint needs.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setObjectName(QStringLiteral("FormatPalListBox"));
  FHintTimer.setSingleShot(true);
  FHintTimer.setInterval(300);
  connect(&FHintTimer, &QTimer::timeout, this, [this] { ShowHint(); });
}

QImage TFormatPalListBox::ItemImage(int row, const QSize& size) const {
  // An image without width or height would be null and could not be painted on, so each side is at
  // least 1.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const QPalette colors = palette();
  TFormatPalette::TDrawing how;
  const bool brush = FormatBrushOn();
  how.Inset = 1;
  // The palette counts its entries from 1 and the list from 0, so row 0 asks for entry 1. Brush
  // mode decides which mark a row can get: matching while it is on, selected while it is off,
  // never both.
  how.Matching = brush && FModel.Palette().ItemMatchesCopiedFormats(row + 1);
  how.Selected = !brush && row == FModel.Selected();
  how.Background = ColorRef(colors.color(QPalette::Base));
  how.Frame = ColorRef(colors.color(QPalette::Mid));
  TQtCanvas canvas(&image);
  FModel.Palette().DrawFormat(row + 1, &canvas, how, TRect{0, 0, image.width(), image.height()});
  return image;
}

void TFormatPalListBox::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  if (!TFormatPalManagerModel::ShowDescriptions()) return;
  FHintPos = event->position().toPoint();
  // Each move restarts the single-shot timer, so the hint appears only after the pointer has
  // rested for 300 ms.
  FHintTimer.start();
}

void TFormatPalListBox::leaveEvent(QEvent* event) {
  FHintTimer.stop();
  QListWidget::leaveEvent(event);
}

void TFormatPalListBox::ShowHint() {
  const QModelIndex index = indexAt(FHintPos);
  const QString text = index.isValid() ? QString::fromStdString(FModel.Hint(index.row())) : QString();
  if (text.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  // At most one and a half times the list's width: longer descriptions wrap.
  const int limit = width() * 3 / 2;
  const QString shown = fontMetrics().horizontalAdvance(text) > limit
                            ? QStringLiteral("<p style='white-space:pre-wrap; width:%1px'>%2</p>").arg(limit).arg(text.toHtmlEscaped())
                            : text;
  QToolTip::showText(viewport()->mapToGlobal(FHintPos), shown, viewport(), visualRect(index));
}

TFormatPalManager::TFormatPalManager(TMainFormToolbarHost& toolbars, QWidget* parent)
    : QWidget(parent),
      FHost(std::make_unique<TFormatPalManagerHost>(toolbars)),
      FModel(std::make_unique<TFormatPalManagerModel>(FormatPalette(), *FHost)) {
  setObjectName(QStringLiteral("FormatPalManager"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(12);
  FormatsLbl = new QLabel(QStringLiteral("Formats:"), this);
  QFont bold = arial;
  bold.setBold(true);
  FormatsLbl->setFont(bold);
  ListBox = new TFormatPalListBox(*FModel, this);
  ListBox->setFont(arial);
  ShowDescChkBx = new QCheckBox(QStringLiteral("Popup descriptions"), this);
  ShowDescChkBx->setFont(arial);
  UpBtn = new QToolButton(this);
  UpBtn->setArrowType(Qt::UpArrow);
  UpBtn->setToolTip(QStringLiteral("Move highlighted format up"));
  DownBtn = new QToolButton(this);
  DownBtn->setArrowType(Qt::DownArrow);
  DownBtn->setToolTip(QStringLiteral("Move highlighted format down"));

  connect(ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no current row and is not passed to the model, but the refresh still puts the
    // model's highlight back.
    if (!FRefreshing && row >= 0) FModel->Select(row);
    if (!FRefreshing) RefreshList();
  });
  connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    FModel->ItemClick(ListBox->row(item));
    RefreshList();
  });
  connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { FModel->ItemDblClick(); });
  // Unlike toggled, clicked is not emitted by setChecked, so a refresh does not set off this
  // handler.
  connect(ShowDescChkBx, &QCheckBox::clicked, this, [this](bool checked) {
    TFormatPalManagerModel::SetShowDescriptions(checked);
    ListBox->viewport()->update();
  });
  const auto move = [this](int32_t delta) {
    if (FModel->MoveItem(delta)) RefreshList();
    ListBox->setFocus();
  };
  connect(UpBtn, &QToolButton::clicked, this, [move] { move(-1); });
  connect(DownBtn, &QToolButton::clicked, this, [move] { move(1); });
  FModel->OnChanged = [this] { RefreshList(); };
  SetFormatPalettePage(FModel.get());
  RefreshList();
  resize(220, 400);
}

TFormatPalManager::~TFormatPalManager() {
  // Another page may have registered in the meantime and must stay registered, so only this page's
  // own model is withdrawn.
  if (FormatPalettePage() == FModel.get()) SetFormatPalettePage(nullptr);
}

void TFormatPalManager::RefreshList() {
  FRefreshing = true;
  const int count = FModel->ItemCount();
  // The rows are blank, so they are rebuilt only when their number changes; a new order needs just
  // the repaint below.
  if (ListBox->count() != count) {
    ListBox->clear();
    for (int i = 0; i < count; ++i) ListBox->addItem(QString());
  }
  ListBox->setCurrentRow(FModel->Selected());
  ListBox->viewport()->update();
  ShowDescChkBx->setChecked(TFormatPalManagerModel::ShowDescriptions());
  UpBtn->setEnabled(FModel->UpEnabled());
  DownBtn->setEnabled(FModel->DownEnabled());
  FRefreshing = false;
}

void TFormatPalManager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void TFormatPalManager::LayOut() {
  const int w = width(), h = height();
  const int box = 22;
  FormatsLbl->setGeometry(4, 0, w - 8, 16);
  ShowDescChkBx->setGeometry(4, h - box - 2, std::max(w - 2 * box - 12, 40), box);
  DownBtn->setGeometry(w - box - 4, h - box - 2, box, box);
  UpBtn->setGeometry(w - 2 * box - 6, h - box - 2, box, box);
  // Whole rows only.
  const int room = std::max(h - 17 - box - 6, TFormatPalListBox::kItemHeight);
  const int frame = 2 * ListBox->frameWidth();
  // At a height of 400 the room is 400 - 17 - 22 - 6 = 355; with a frame of 2 in all, (355 - 2) /
  // 23 gives 15 rows and a list 347 high. The lower bounds keep one row even in a very low window.
  const int rows = std::max((room - frame) / TFormatPalListBox::kItemHeight, 1);
  ListBox->setGeometry(0, 17, w, rows * TFormatPalListBox::kItemHeight + frame);
}
