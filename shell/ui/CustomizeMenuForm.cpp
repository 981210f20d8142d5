/*
 * Lets the user edit the program's menu in a dialog that draws the menu as a picture beside a list
 * of commands. TMenuEditorModel holds the menu and the item rectangles; TMenuPicture measures text
 * for it, paints the rectangles and turns mouse, key and drag events into model calls. After a
 * change to the menu, Relayout has to run before the picture is used again, because painting and
 * hit testing read the model's last layout. The picture reports back through OnChanged and
 * OnRename, and the form then updates its buttons or opens the rename box. CustomizeMenus runs the
 * dialog and writes to the options only after OK.
 */
#include "shell/ui/CustomizeMenuForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/StrEditForm.h"
#include "shell/ui/CommandListDraw.h"

namespace {

QString MenuText(const AnsiString& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

// The caption as a menu shows it: "&&" a literal ampersand, a single "&" before the access letter.
QString MenuShownCaption(const AnsiString& caption) {
  // Everything from the tab on is the hot key; without a tab, find returns npos and substr keeps
  // the whole caption.
  QString text = MenuText(caption.substr(0, caption.find('\t')));
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the "&" and copies the character after it: "&Save && Quit" becomes "Save & Quit". A
    // lone "&" at the very end has nothing after it and is kept.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The part after the tab, or an empty string when the caption has none.
QString MenuKeyPart(const AnsiString& caption) {
  const size_t tab = caption.find('\t');
  return tab == AnsiString::npos ? QString() : MenuText(caption.substr(tab + 1));
}

QRect MenuRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

// ---------------------------------------------------------------------------- the picture

TMenuPicture::TMenuPicture(QWidget* parent) : QWidget(parent), FFont(QApplication::font("QMenu")) {
  setObjectName(QStringLiteral("PaintBx"));
  // Needed for the arrow keys and Escape to reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setMouseTracking(true);
  setFont(FFont);
}

// The size one item needs, as width and height. A caption 80 wide with a hot key 40 wide gives 80
// + 24 + 40 = 144 in the menu bar and 174 in a submenu. The font is the one paintEvent draws with;
// if the two differed, the texts would not match their rectangles.
std::pair<int, int> TMenuPicture::MeasureItem(const TMenuNode& item, bool topLevel) {
  const QFontMetrics metrics(FFont);
  if (item.Caption == "-") return {20, 9};
  int width = metrics.horizontalAdvance(MenuShownCaption(item.Caption));
  const QString key = MenuKeyPart(item.Caption);
  if (!key.isEmpty()) width += 24 + metrics.horizontalAdvance(key);
  if (!topLevel) width += 30;  // room for the check mark and the submenu arrow
  return {width, metrics.height() + 6};
}

// An empty rectangle when there is no model or the last layout did not place the item.
QRect TMenuPicture::ItemRect(const TMenuPath& path) const {
  if (!FModel) return {};
  const auto found = FModel->Rects().find(path);
  return found == FModel->Rects().end() ? QRect() : MenuRect(found->second);
}

// Has the model compute the rectangles again and sizes the picture to them. It is made at least as
// large as its parent, the scroll area's viewport, so the dark background fills the view even when
// the menu is small.
void TMenuPicture::Relayout() {
  if (!FModel) return;
  FModel->Layout();
  const QWidget* view = parentWidget();
  const int minWidth = view ? view->width() : 0, minHeight = view ? view->height() : 0;
  resize(std::max(FModel->PictureWidth(), minWidth), std::max(FModel->PictureHeight(), minHeight));
  update();
}

void TMenuPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  painter.fillRect(rect(), colors.color(QPalette::Dark));
  if (!FModel) return;
  painter.setFont(FFont);
  // The columns' 3D frames first, 2 pixels outside them.
  std::map<TMenuPath, QRect> columns;
  for (const auto& [path, r] : FModel->Rects()) {
    // Paths of length 1 are the menu bar's items, which belong to no column.
    if (path.size() < 2) continue;
    const TMenuPath parent(path.begin(), path.end() - 1);
    // Grows the column's rectangle around its items: the item at path {0, 2, 1} counts towards the
    // column {0, 2}. A new map entry is an empty rectangle, and uniting with that gives the item's
    // own.
    columns[parent] = columns[parent].united(MenuRect(r));
  }
  for (const auto& [parent, column] : columns) {
    const QRect frame = column.adjusted(-2, -2, 1, 1);
    painter.fillRect(frame, colors.color(QPalette::Window));
    painter.setPen(colors.color(QPalette::Light));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(colors.color(QPalette::Shadow));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
  }
  // A drag inside the picture or one from the command list; both hide the highlight and show the
  // landing mark instead.
  const bool dragging = FDragging || ListDrag.has_value();
  for (const auto& [path, r] : FModel->Rects()) {
    const TMenuNode* node = FModel->Item(path);
    if (!node) continue;
    const QRect item = MenuRect(r);
    const bool duplicate = std::find(FModel->Duplicates().begin(), FModel->Duplicates().end(), path) != FModel->Duplicates().end();
    const bool highlighted = !dragging && FModel->IsHighlighted(path);
    QColor back = colors.color(highlighted ? QPalette::Highlight : QPalette::Window);
    QColor ink = colors.color(highlighted ? QPalette::HighlightedText : (node->Enabled ? QPalette::WindowText : QPalette::Mid));
    // Duplicates are shown in swapped colours, so a highlighted duplicate still differs from a
    // highlighted item that is not one.
    if (duplicate) std::swap(back, ink);
    painter.fillRect(item, back);
    if (node->Caption == "-") {
      painter.setPen(colors.color(QPalette::Mid));
      painter.drawLine(item.left() + 2, item.center().y(), item.right() - 2, item.center().y());
      continue;
    }
    painter.setPen(ink);
    const int indent = path.size() == 1 ? 5 : 20, margin = path.size() == 1 ? 0 : 14;
    // The caption goes in with its "&" marks, since TextShowMnemonic makes Qt turn them into
    // underlines; only measuring needs them removed.
    painter.drawText(item.adjusted(indent, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                     MenuText(node->Caption.substr(0, node->Caption.find('\t'))));
    const QString key = MenuKeyPart(node->Caption);
    if (!key.isEmpty()) painter.drawText(item.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter, key);
    if (path.size() > 1 && !node->Items.empty()) {
      // The submenu's arrow: 4 wide, 7 high, 10-14 pixels from the right edge.
      const int x = item.right() + 1 - 14, y = item.center().y() - 3;
      QPolygon arrow;
      arrow << QPoint(x, y) << QPoint(x, y + 6) << QPoint(x + 3, y + 3);
      painter.setBrush(ink);
      painter.drawPolygon(arrow);
      painter.setBrush(Qt::NoBrush);
    }
  }
  if (FDragging && FDragged) {
    const QRect dragged = ItemRect(*FDragged);
    painter.setPen(colors.color(QPalette::WindowText));
    // Two nested rectangles make a two pixel frame around the item being moved.
    painter.drawRect(dragged.adjusted(0, 0, -1, -1));
    painter.drawRect(dragged.adjusted(1, 1, -2, -2));
  }
  // FDrop holds the path of the parent and the index at which the item would be inserted.
  if (dragging && FDrop) {
    // A mark at the gap where the item would land, with ticks at both ends.
    TMenuPath at = FDrop->first;
    int y = 0;
    QRect column;
    // Looks only at the direct children of that parent. For index 2 of three items the mark lies
    // at the top of item 2; for index 3 no such item exists, so the bottom of item 2 gives the
    // position. In an empty column nothing matches.
    for (const auto& [path, r] : FModel->Rects())
      if (path.size() == at.size() + 1 && std::equal(at.begin(), at.end(), path.begin())) {
        column = column.united(MenuRect(r));
        if (path.back() == FDrop->second) y = r.Top;
        if (path.back() + 1 == FDrop->second) y = r.Bottom;
      }
    painter.setPen(QPen(colors.color(QPalette::WindowText), 2));
    painter.drawLine(column.left(), y, column.right(), y);
    painter.drawLine(column.left(), y - 3, column.left(), y + 3);
    painter.drawLine(column.right(), y - 3, column.right(), y + 3);
  }
}

// Where a drop at this point would go, or nothing when the point is on no item or the model
// refuses. The lower half of an item means after it: with rows 100 to 120 the centre is 110, so y
// 111 is after and y 110 is before. An item from the command list has no path yet, so dragged is
// then empty.
std::optional<std::pair<TMenuPath, size_t>> TMenuPicture::DropAt(const QPoint& at, const std::optional<TMenuPath>& dragged) const {
  if (!FModel) return std::nullopt;
  const std::optional<TMenuPath> over = FModel->ItemAt(at.x(), at.y());
  if (!over) return std::nullopt;
  const QRect item = ItemRect(*over);
  return FModel->DropPosition(dragged, *over, at.y() > item.center().y());
}

// Scrolls the nearest enclosing scroll area, repaints and reports the change. The model must be
// set, as it is used without a check.
void TMenuPicture::ShowCurrent() {
  // The current item in view, with room on every side.
  for (QWidget* view = parentWidget(); view; view = view->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(view)) {
      // 20 pixels to spare on each side, 40 on the right; the left and top edges win when the
      // view is too small for both.
      const QRect wanted = ItemRect(FModel->Current()).adjusted(-20, -20, 40, 20);
      const QSize shown = scroll->viewport()->size();
      QScrollBar* across = scroll->horizontalScrollBar();
      QScrollBar* down = scroll->verticalScrollBar();
      int x = across->value(), y = down->value();
      // With a view 300 wide scrolled to 0 and a right edge at 349, x becomes 350 - 300 = 50, and
      // pixel 349 is the last one shown.
      if (wanted.right() >= x + shown.width()) x = wanted.right() + 1 - shown.width();
      if (wanted.left() < x) x = wanted.left();
      if (wanted.bottom() >= y + shown.height()) y = wanted.bottom() + 1 - shown.height();
      if (wanted.top() < y) y = wanted.top();
      across->setValue(x);
      down->setValue(y);
      break;
    }
  update();
  if (OnChanged) OnChanged();
}

void TMenuPicture::mousePressEvent(QMouseEvent* event) {
  setFocus();
  // Other buttons, or a click with a modifier key held, only give the picture the focus.
  if (!FModel || event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier) return;
  const QPoint at = event->position().toPoint();
  const std::optional<TMenuPath> path = FModel->ItemAt(at.x(), at.y());
  if (!path) return;
  FModel->ClearDuplicates();
  FModel->Select(*path);
  FDragged.reset();
  // The picture scrolls to show the item that the press made current: the item moved from under
  // the pointer, so no drag starts.
  const QPoint before = mapToGlobal(QPoint(0, 0));
  ShowCurrent();
  if (FModel->CanDrag(*path) && mapToGlobal(QPoint(0, 0)) == before) {
    // Only a candidate for a drag; mouseMoveEvent starts it once the pointer has moved far enough.
    FDragged = *path;
    FPressAt = at;
  }
}

void TMenuPicture::mouseMoveEvent(QMouseEvent* event) {
  if (!FDragged || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Keeps a slightly shaky click from becoming a drag. With a start distance of 10, moving by 4
  // and 5 pixels counts as 9 and does nothing yet. Once the drag runs the distance no longer
  // matters, so the pointer may return to where it started.
  if (!FDragging && (at - FPressAt).manhattanLength() < QApplication::startDragDistance()) return;
  FDragging = true;
  FLeft = !rect().contains(at);
  setCursor(FLeft ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
  FDrop = DropAt(at, FDragged);
  update();
}

// Ends a drag in one of three ways: moved to a valid position, deleted when released outside the
// picture, or left as it was when released inside it with no place to land.
void TMenuPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (!FDragging || !FDragged) {
    FDragged.reset();
    return;
  }
  const QPoint at = event->position().toPoint();
  // Worked out again from the release point, as the pointer may have moved since the last move
  // event.
  const std::optional<std::pair<TMenuPath, size_t>> drop = DropAt(at, FDragged);
  if (drop) {
    FModel->DropItem(*FDragged, drop->first, drop->second);
  } else if (!rect().contains(at) && !FModel->ItemAt(at.x(), at.y())) {
    // Dragged out of the picture: the item goes.
    FModel->DeleteItem(*FDragged);
  }
  // Cleared before the new layout is painted, because after a move or deletion the stored paths
  // may name other items or none.
  FDragging = false;
  FDragged.reset();
  FDrop.reset();
  unsetCursor();
  Relayout();
  ShowCurrent();
}

// Qt sends the second press of a double click as this event instead of a press, so the press
// handling is called here to select the item before CanRename is asked.
void TMenuPicture::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
  if (FModel && FModel->CanRename() && OnRename) OnRename();
}

void TMenuPicture::keyPressEvent(QKeyEvent* event) {
  if (!FModel) return;
  // Escape cancels a running drag without touching the menu. With no drag it takes the default
  // branch below and goes on to the dialog.
  if (event->key() == Qt::Key_Escape && FDragging) {
    FDragging = false;
    FDragged.reset();
    FDrop.reset();
    unsetCursor();
    update();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_PageUp: FModel->Key(TMenuKey::Home); break;
    case Qt::Key_End:
    case Qt::Key_PageDown: FModel->Key(TMenuKey::End); break;
    case Qt::Key_Up: FModel->Key(TMenuKey::Up); break;
    case Qt::Key_Down: FModel->Key(TMenuKey::Down); break;
    case Qt::Key_Left: FModel->Key(TMenuKey::Left); break;
    case Qt::Key_Right: FModel->Key(TMenuKey::Right); break;
    default:
      // A key that does not move the selection still removes the duplicate marks, hence the
      // repaint.
      FModel->ClearDuplicates();
      QWidget::keyPressEvent(event);
      update();
      return;
  }
  ShowCurrent();
}

void TMenuPicture::dragEnterEvent(QDragEnterEvent* event) {
  // The source is null for a drag from another application, and such drags are refused. The
  // dragged command is taken from the list's current item.
  auto* list = qobject_cast<QListWidget*>(event->source());
  if (!list || !list->currentItem()) return event->ignore();
  // Setting this also switches paintEvent to its dragging look.
  ListDrag = list->currentItem()->data(Qt::UserRole).toInt();
  event->acceptProposedAction();
}

void TMenuPicture::dragMoveEvent(QDragMoveEvent* event) {
  // Nothing in the menu is being moved, so no dragged path is passed.
  FDrop = DropAt(event->position().toPoint(), std::nullopt);
  if (FDrop)
    event->acceptProposedAction();
  else
    event->ignore();
  update();
}

void TMenuPicture::dragLeaveEvent(QDragLeaveEvent*) {
  ListDrag.reset();
  FDrop.reset();
  update();
}

void TMenuPicture::dropEvent(QDropEvent* event) {
  const auto drop = DropAt(event->position().toPoint(), std::nullopt);
  // Without a landing place the menu stays unchanged, but the drag state below is still cleared.
  if (drop && ListDrag) {
    FModel->DropCommand(*ListDrag, drop->first, drop->second);
    event->acceptProposedAction();
  }
  ListDrag.reset();
  FDrop.reset();
  Relayout();
  ShowCurrent();
}

// ---------------------------------------------------------------------------- the dialog

TCustomizeMenuFrm::TCustomizeMenuFrm(QWidget* parent, const std::vector<uint8_t>& userMenu, bool showHotKeys,
                                     const TToolbarButtonImages* images)
    : TFormEx(parent) {
  setWindowTitle(QStringLiteral("Menus"));
  SetHelpTopic(21800);
  Position = TFormPosition::poScreenCenter;
  // 625 x 409, grown to 80 percent of the screen (at most 780 x 520).
  const QRect screen = (parent && parent->screen() ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
  // A screen 1920 wide gives 1536, cut to 780; one 900 wide gives 720; one 700 wide gives 560,
  // raised to 625. The extra dw and dh go to the scroll area and the command list, and move the
  // other controls.
  const int width = std::max(625, std::min(780, screen.width() * 8 / 10));
  const int height = std::max(409, std::min(520, screen.height() * 8 / 10));
  const int dw = width - 625, dh = height - 409;
  setFixedSize(width, height);

  ScrlBx = new QScrollArea(this);
  ScrlBx->setGeometry(8, 8, 324 + dw, 394 + dh - 8);
  FPicture = PaintBx = new TMenuPicture(ScrlBx);
  // The scroll area takes ownership and moves the picture into its viewport, whose size Relayout
  // reads through parentWidget().
  ScrlBx->setWidget(PaintBx);
  // The order matters: the model needs the picture for measuring, so the picture is made first and
  // gets its pointer to the model afterwards.
  FModel = std::make_unique<TMenuEditorModel>(*FPicture, userMenu, showHotKeys);
  FPicture->SetModel(FModel.get());

  const int panel = 340 + dw;
  auto* label = new QLabel(QStringLiteral("Available &commands:"), this);
  label->setGeometry(panel + 40, 8, 230, 18);
  CmdCmbBx = new QComboBox(this);
  CmdCmbBx->setGeometry(panel + 40, 26, 235, 24);
  CmdCmbBx->setMaxVisibleItems(9);
  label->setBuddy(CmdCmbBx);
  for (int row = 0; row < TMenuEditorModel::CategoryCount(); ++row) CmdCmbBx->addItem(MenuText(FModel->CategoryName(row)));
  // Rounded down to whole rows of 24 pixels, plus 4: a dh of 0 gives 8 rows and 196, a dh of 111
  // gives 12 rows and 292.
  const int listHeight = (200 + dh) / 24 * 24 + 4;
  CmdLstBx = new QListWidget(this);
  CmdLstBx->setGeometry(panel + 40, 54, 235, listHeight);
  UseCommandListDraw(*CmdLstBx, images, true);
  CmdLstBx->setDragEnabled(true);
  // Commands can be dragged out of the list, but nothing can be dropped on it.
  CmdLstBx->setDragDropMode(QAbstractItemView::DragOnly);

  AddBtn = new QPushButton(QStringLiteral("<<"), this);
  AddBtn->setGeometry(panel, 80, 32, 26);
  DelBtn = new QPushButton(QStringLiteral(">>"), this);
  DelBtn->setGeometry(panel, 112, 32, 26);
  UpBtn = new QPushButton(QString(QChar(0x2191)), this);
  UpBtn->setGeometry(panel, 160, 32, 26);
  DownBtn = new QPushButton(QString(QChar(0x2193)), this);
  DownBtn->setGeometry(panel, 192, 32, 26);
  const int below = 54 + listHeight + 8;
  RenBtn = new QPushButton(QStringLiteral("Re&name..."), this);
  RenBtn->setGeometry(panel + 40, below, 115, 24);
  NewSubMenuBtn = new QPushButton(QStringLiteral("New &Submenu..."), this);
  NewSubMenuBtn->setGeometry(panel + 160, below, 115, 24);
  RestoreBtn = new QPushButton(QStringLiteral("&Restore Default"), this);
  RestoreBtn->setGeometry(panel + 40, below + 30, 235, 24);
  ShowHotKeyChkBx = new QCheckBox(QStringLiteral("Display command &hot keys in menus"), this);
  // As wide as its caption, kept inside the window.
  const int hotKeysWidth = std::max(240, ShowHotKeyChkBx->sizeHint().width());
  // At a width of 625 and a caption width of 240, the limit 625 - 8 - 240 = 377 wins over 380, so
  // the box ends 8 pixels before the window's edge.
  ShowHotKeyChkBx->setGeometry(std::min(panel + 40, width - 8 - hotKeysWidth), below + 30 + 24 + 20, hotKeysWidth, 22);
  ShowHotKeyChkBx->setChecked(showHotKeys);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(width - 170, height - 34, 75, 26);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setGeometry(width - 88, height - 34, 75, 26);

  // Connected after the categories were added, since the first addItem changes the current index
  // and would fill the list too early. The first fill is the explicit call at the end.
  connect(CmdCmbBx, &QComboBox::currentIndexChanged, this, [this] { FillCommands(); });
  // The button handlers that change the menu share this order: change the model, lay the picture
  // out, then ask the model which buttons still apply.
  connect(AddBtn, &QPushButton::clicked, this, [this] {
    FModel->Add(SelectedCommand());
    FPicture->Relayout();
    UpdateButtons();
  });
  connect(DelBtn, &QPushButton::clicked, this, [this] {
    FModel->Delete();
    FPicture->Relayout();
    UpdateButtons();
  });
  connect(UpBtn, &QPushButton::clicked, this, [this] {
    FModel->MoveUp();
    FPicture->Relayout();
    UpdateButtons();
  });
  connect(DownBtn, &QPushButton::clicked, this, [this] {
    FModel->MoveDown();
    FPicture->Relayout();
    UpdateButtons();
  });
  connect(RenBtn, &QPushButton::clicked, this, [this] { RenameCurrent(); });
  connect(NewSubMenuBtn, &QPushButton::clicked, this, [this] {
    AnsiString caption;
    // A cancelled prompt leaves the menu as it is.
    if (!EditString(caption, "New Sub Menu")) return;
    FModel->NewSubmenu(caption);
    FPicture->Relayout();
    UpdateButtons();
  });
  connect(RestoreBtn, &QPushButton::clicked, this, [this] {
    if (FModel->RestoreDefault()) FPicture->Relayout();
    UpdateButtons();
  });
  connect(ShowHotKeyChkBx, &QCheckBox::toggled, this, [this](bool checked) {
    // Hot keys change the width of the items, so a repaint alone would not be enough.
    FModel->SetShowHotKeys(checked);
    FPicture->Relayout();
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  FPicture->OnChanged = [this] { UpdateButtons(); };
  FPicture->OnRename = [this] { RenameCurrent(); };

  FillCommands();
  FPicture->Relayout();
  UpdateButtons();
}

// The model is a member and is destroyed before the child widgets, which the QWidget base deletes
// later. Detaching it here leaves the picture without a dangling pointer in between.
TCustomizeMenuFrm::~TCustomizeMenuFrm() { FPicture->SetModel(nullptr); }

void TCustomizeMenuFrm::FillCommands() {
  CmdLstBx->clear();
  for (const auto& [text, command] : FModel->Commands(CmdCmbBx->currentIndex())) {
    auto* item = new QListWidgetItem(MenuText(text), CmdLstBx);
    // The number is stored where the list's painter, SelectedCommand and the picture's
    // dragEnterEvent look for it.
    item->setData(Qt::UserRole, command);
  }
  CmdLstBx->setCurrentRow(0);
}

int32_t TCustomizeMenuFrm::SelectedCommand() const {
  const QListWidgetItem* item = CmdLstBx->currentItem();
  // With an empty list there is no current item, and the separator stands in for a command.
  return item ? item->data(Qt::UserRole).toInt() : kMenuSeparatorItem;
}

void TCustomizeMenuFrm::UpdateButtons() {
  AddBtn->setEnabled(FModel->CanAdd());
  NewSubMenuBtn->setEnabled(FModel->CanNewSubmenu());
  RenBtn->setEnabled(FModel->CanRename());
  DelBtn->setEnabled(FModel->CanDelete());
  UpBtn->setEnabled(FModel->CanMoveUp());
  DownBtn->setEnabled(FModel->CanMoveDown());
  FPicture->update();
}

void TCustomizeMenuFrm::RenameCurrent() {
  // Checked here too, so that the rule holds whether the button or a double click leads here.
  if (!FModel->CanRename()) return;
  AnsiString caption = FModel->CaptionToEdit();
  if (!EditString(caption, "Rename Menu Item")) return;
  FModel->Rename(caption);
  FPicture->Relayout();
  UpdateButtons();
}

bool CustomizeMenus(const TToolbarButtonImages* images) {
  TInternalOptions& internal = Options().Internal;
  TCustomizeMenuFrm form(MainFormWidget(), internal.MainMenu, internal.ShowHotKeys, images);
  // Returning before any assignment keeps the stored menu and the hot key setting unchanged on
  // Cancel.
  if (form.ShowModal() != mrOk) return false;
  const TMenuEditorModel& model = form.Model();
  // The stored menu changes only now: an edit replaces it, a restored default drops it.
  if (model.Modified())
    internal.MainMenu = model.Result();
  else if (model.DefaultRestored())
    internal.MainMenu.clear();
  // Stored on every OK, even when the menu itself was not edited.
  internal.ShowHotKeys = model.ShowHotKeys();
  return true;
}
