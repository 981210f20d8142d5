/*
 * Runs the dialog that edits toolbars: it fills the controls from a model, turns clicks and drags
 * into model calls, then shows the whole model again. State lives in the model, so a handler
 * changes the model first and calls ShowModel after, while FFilling keeps the signals raised by
 * that refill from coming back as choices. The two lists know nothing of the model; they pass
 * drags to callbacks that the form sets in its constructor. CustomizeToolbars wraps the dialog: it
 * puts the toolbars in customizing mode and finishes with the model's Ok or Cancel.
 */
#include "shell/ui/CustomizeToolbarForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

#include "core/Messages.h"
#include "shell/ui/CommandListDraw.h"
#include "shell/ui/ToolbarManager.h"

namespace {

// The length is passed explicitly, so the conversion does not stop at a null byte inside the text.
QString ToolbarFormText(const AnsiString& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

// Drop positions, the marker's place and the drag scrolling are all worked out from this row
// height, so the rows must really be drawn this tall.
constexpr int kItemHeight = 24;

// The marker of a drop position: a line across the list with an arrow head at each end.
QPixmap DropMarkerPicture(int width) {
  // The bar fills pixel rows 2 to 4 of 7, so its middle is row 3. InstalledDragOver subtracts the
  // same 3 to centre the marker on the edge between two items; a change of height here needs a
  // change there.
  QPixmap picture(width, 7);
  // A new pixmap holds undefined pixels, so it is cleared before the shapes are drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRect(0, 2, width, 3);
  painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(4, 3), QPoint(0, 6)}));
  painter.drawPolygon(QPolygon({QPoint(width - 1, 0), QPoint(width - 5, 3), QPoint(width - 1, 6)}));
  return picture;
}

// The first visible row, found by asking which item lies just inside the viewport's corner. An
// empty list has no item there and gives 0, which lets a drop into an empty toolbar be worked out
// like the others.
int TopIndex(const QListWidget& list) {
  const QModelIndex top = list.indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------- the lists

TToolbarCommandList::TToolbarCommandList(bool installed, QWidget* parent) : QListWidget(parent), FInstalled(installed) {
  setObjectName(installed ? QStringLiteral("PanelCmdLstBx") : QStringLiteral("AvailCmdLstBx"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Scrolling by item makes the scroll bar's value a count of rows, which AutoScrollStep relies
  // on, and keeps the top row flush with the viewport, which the drop arithmetic relies on.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
}

// Replaces the base class's drag, which would itself remove the dragged row after a move; here
// only the model moves commands, and ShowModel then refills the lists.
void TToolbarCommandList::startDrag(Qt::DropActions) {
  const int row = currentRow();
  if (row < 0) return;
  auto* data = new QMimeData;
  // An installed command travels with its row, so row 3 becomes "I3". An available one is just
  // "A", because the drop handler passes the model only a position and no source row.
  data->setData(QString::fromLatin1(kToolbarItemMime), FInstalled ? "I" + QByteArray::number(row) : QByteArray("A"));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  if (OnDragStarted) OnDragStarted();
  // This call returns only when the drag is over, dropped or cancelled, so the callbacks on either
  // side of it bracket the whole drag. The scroll timer depends on that pairing.
  drag->exec(Qt::MoveAction);
  if (OnDragEnded) OnDragEnded();
}

// An enter event is also a move event, so the first contact is judged by the same rule as later
// moves.
void TToolbarCommandList::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TToolbarCommandList::dragMoveEvent(QDragMoveEvent* event) {
  const QMimeData* data = event->mimeData();
  const QString format = QString::fromLatin1(kToolbarItemMime);
  // OnDragOver comes last because it does more than answer: for the installed list it also shows
  // or hides the marker. Data in another format never reaches it.
  if (data && data->hasFormat(format) && OnDragOver && OnDragOver(data->data(format), event->position().toPoint())) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void TToolbarCommandList::dragLeaveEvent(QDragLeaveEvent* event) {
  if (OnDragLeft) OnDragLeft();
  event->accept();
}

void TToolbarCommandList::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const QString format = QString::fromLatin1(kToolbarItemMime);
  // The question is asked again at the drop point, so OnDrop runs only for a position the form has
  // just accepted.
  if (!data || !data->hasFormat(format) || !OnDragOver || !OnDragOver(data->data(format), event->position().toPoint())) {
    event->ignore();
    return;
  }
  if (OnDrop) OnDrop(data->data(format), event->position().toPoint());
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

// ---------------------------------------------------------------------------- the form

TCustomizeToolbarForm::TCustomizeToolbarForm(QWidget* parent, IToolbarCustomizeHost& host, int toolbarIndex,
                                             const TToolbarButtonImages* images)
    : TFormEx(parent), FModel(std::make_unique<TCustomizeToolbarModel>(host, toolbarIndex)) {
  setWindowTitle(QStringLiteral("Toolbars"));
  SetHelpTopic(22000);
  Position = TFormPosition::poScreenCenter;
  setFixedSize(540, 436);

  CmdSetPgCtrl = new QTabBar(this);
  CmdSetPgCtrl->addTab(QStringLiteral("Main toolbars"));
  CmdSetPgCtrl->addTab(QStringLiteral("Alternative toolbars"));
  CmdSetPgCtrl->setGeometry(8, 8, 300, 26);
  auto* page = new QFrame(this);
  page->setFrameShape(QFrame::StyledPanel);
  page->setGeometry(8, 33, 524, 310);

  auto* available = new QGroupBox(QStringLiteral("Available commands"), page);
  available->setGeometry(8, 8, 222, 294);
  auto* categoryLabel = new QLabel(QStringLiteral("C&ategories:"), available);
  categoryLabel->setGeometry(10, 20, 200, 18);
  CmdCatCmbBx = new QComboBox(available);
  CmdCatCmbBx->setGeometry(10, 38, 202, 24);
  // The drop-down is as long as the category list, so it opens without scrolling.
  CmdCatCmbBx->setMaxVisibleItems(TCustomizeToolbarModel::CategoryCount());
  categoryLabel->setBuddy(CmdCatCmbBx);
  for (int row = 0; row < TCustomizeToolbarModel::CategoryCount(); ++row)
    CmdCatCmbBx->addItem(ToolbarFormText(TCustomizeToolbarModel::CategoryName(row)));
  AvailCmdLstBx = new TToolbarCommandList(false, available);
  // Room for nine rows: 9 * 24 + 4 = 220 pixels. The installed list uses the same sum, so the two
  // line up.
  AvailCmdLstBx->setGeometry(10, 68, 202, 9 * kItemHeight + 4);
  UseCommandListDraw(*AvailCmdLstBx, images, true);

  AddCmdBtn = new QPushButton(QStringLiteral(">>"), page);
  AddCmdBtn->setGeometry(238, 120, 40, 26);
  RmvCmdBtn = new QPushButton(QStringLiteral("<<"), page);
  RmvCmdBtn->setObjectName(QStringLiteral("RmvCmdBtn"));
  RmvCmdBtn->setGeometry(238, 154, 40, 26);

  auto* installed = new QGroupBox(QStringLiteral("Installed commands"), page);
  installed->setGeometry(286, 8, 230, 294);
  auto* toolbarLabel = new QLabel(QStringLiteral("&Toolbars:"), installed);
  toolbarLabel->setGeometry(10, 20, 200, 18);
  PanelCmbBx = new QComboBox(installed);
  PanelCmbBx->setGeometry(10, 38, 176, 24);
  toolbarLabel->setBuddy(PanelCmbBx);
  for (int index = 0; index < TCustomizeToolbarModel::ToolbarCount(); ++index)
    PanelCmbBx->addItem(ToolbarFormText(TCustomizeToolbarModel::ToolbarName(index)));
  PanelCmdLstBx = new TToolbarCommandList(true, installed);
  PanelCmdLstBx->setGeometry(10, 68, 176, 9 * kItemHeight + 4);
  UseCommandListDraw(*PanelCmdLstBx, images, true);
  UpBtn = new QPushButton(QString(QChar(0x2191)), installed);
  UpBtn->setGeometry(192, 120, 28, 26);
  DownBtn = new QPushButton(QString(QChar(0x2193)), installed);
  DownBtn->setGeometry(192, 154, 28, 26);
  DragDestImg = new QLabel(installed);
  // The marker sticks out 4 pixels on each side of the list: for a list 176 wide at x 10 it is 184
  // wide at x 6. Only its vertical place changes later.
  DragDestImg->setPixmap(DropMarkerPicture(PanelCmdLstBx->width() + 8));
  DragDestImg->setGeometry(PanelCmdLstBx->x() - 4, 0, PanelCmdLstBx->width() + 8, 7);
  // The marker lies over the list during a drag, so it must let the pointer through to the list
  // below.
  DragDestImg->setAttribute(Qt::WA_TransparentForMouseEvents);
  DragDestImg->hide();

  ShowHotKeyChkBx = new QCheckBox(QStringLiteral("Show &hot keys in toolbar hints"), this);
  ShowHotKeyChkBx->setGeometry(12, 350, 300, 22);
  DoubleCtrlChkBx = new QCheckBox(QStringLiteral("Double &Ctrl switches toolbars"), this);
  DoubleCtrlChkBx->setGeometry(12, 372, 300, 22);
  // Set before the toggled signals are connected, so these first values do not go back into the
  // model.
  ShowHotKeyChkBx->setChecked(FModel->ShowHotKeys);
  DoubleCtrlChkBx->setChecked(FModel->DblCtrl);

  ApplyBtn = new QPushButton(QStringLiteral("A&pply"), this);
  ApplyBtn->setGeometry(8, 402, 90, 26);
  ResetBtn = new QPushButton(QStringLiteral("&Restore Default"), this);
  ResetBtn->setGeometry(104, 402, 120, 26);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(374, 402, 75, 26);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setGeometry(457, 402, 75, 26);

  // Ticks every 50 ms, but only between the start and end of a drag. It reads the cursor itself,
  // so scrolling goes on while the pointer is held still and no move events arrive.
  FScrollTimer = new QTimer(this);
  FScrollTimer->setInterval(50);
  connect(FScrollTimer, &QTimer::timeout, this, [this] { AutoScrollStep(QCursor::pos()); });

  // The model changes only through the person's choices, never while the form fills controls.
  connect(CmdSetPgCtrl, &QTabBar::currentChanged, this, [this](int index) {
    // Without this check ShowModel would set the tab, the tab would report a change, and this
    // handler would call ShowModel again from inside itself. The handlers below carry the check
    // for the same reason.
    if (FFilling) return;
    FModel->SetPage(index);
    ShowModel();
  });
  connect(CmdCatCmbBx, &QComboBox::currentIndexChanged, this, [this](int row) {
    if (FFilling) return;
    FModel->SetCategory(row);
    ShowModel();
  });
  connect(PanelCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (FFilling) return;
    FModel->SetToolbar(index);
    ShowModel();
  });
  connect(AvailCmdLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FFilling) return;
    FModel->SelectAvailable(row);
    ShowModel();
  });
  connect(PanelCmdLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing and refilling a list also reports row changes, including -1 for no row. Those
    // passing values must not replace the selection held by the model.
    if (FFilling) return;
    FModel->SelectInstalled(row);
    ShowModel();
  });
  // Ties a button to one model step given as a member pointer. The full refresh afterwards also
  // updates which buttons are enabled, since one step can change what the others may do.
  const auto act = [this](QPushButton* button, void (TCustomizeToolbarModel::*step)()) {
    connect(button, &QPushButton::clicked, this, [this, step] {
      ((*FModel).*step)();
      ShowModel();
    });
  };
  act(AddCmdBtn, &TCustomizeToolbarModel::Add);
  act(RmvCmdBtn, &TCustomizeToolbarModel::Remove);
  act(UpBtn, &TCustomizeToolbarModel::MoveUp);
  act(DownBtn, &TCustomizeToolbarModel::MoveDown);
  act(ApplyBtn, &TCustomizeToolbarModel::Apply);
  act(ResetBtn, &TCustomizeToolbarModel::RestoreDefault);
  connect(AvailCmdLstBx, &QListWidget::itemDoubleClicked, this, [this] {
    FModel->Add();
    ShowModel();
  });
  connect(PanelCmdLstBx, &QListWidget::itemDoubleClicked, this, [this] {
    FModel->Remove();
    ShowModel();
  });
  connect(ShowHotKeyChkBx, &QCheckBox::toggled, this, [this](bool checked) {
    if (!FFilling) FModel->ShowHotKeys = checked;
  });
  connect(DoubleCtrlChkBx, &QCheckBox::toggled, this, [this](bool checked) {
    if (!FFilling) FModel->DblCtrl = checked;
  });
  // OK and Cancel only end the modal run; CustomizeToolbars reads the result and tells the model.
  connect(OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

  // Drags: the available list takes installed commands back; the installed list takes both.
  AvailCmdLstBx->OnDragOver = [this](const QByteArray& source, const QPoint&) {
    // Only installed commands are taken here, so an available command dropped back on its own list
    // is refused. The point is ignored because the place within this list has no meaning for the
    // drop.
    return source.startsWith('I') && FModel->AvailableAcceptsDrop();
  };
  AvailCmdLstBx->OnDrop = [this](const QByteArray& source, const QPoint&) {
    // Skips the leading letter: "I3" gives row 3.
    FModel->DropOnAvailable(source.mid(1).toInt());
    ShowModel();
  };
  PanelCmdLstBx->OnDragOver = [this](const QByteArray& source, const QPoint& at) { return InstalledDragOver(source, at); };
  PanelCmdLstBx->OnDrop = [this](const QByteArray& source, const QPoint& at) { InstalledDrop(source, at); };
  PanelCmdLstBx->OnDragLeft = [this] { DragDestImg->hide(); };
  for (TToolbarCommandList* list : {AvailCmdLstBx, PanelCmdLstBx}) {
    // Both lists start the timer, since a drag from either can end in the installed list and may
    // need it scrolled.
    list->OnDragStarted = [this] { FScrollTimer->start(); };
    list->OnDragEnded = [this] { DragEnded(); };
  }

  FFilling = true;
  PanelCmbBx->setCurrentIndex(FModel->Toolbar());
  FFilling = false;
  ShowModel();
}

TCustomizeToolbarForm::~TCustomizeToolbarForm() = default;

// Makes a list match the model's items and current row. A different count rebuilds it; an equal
// count, as after moving a command up, rewrites the items where they stand.
void TCustomizeToolbarForm::ShowList(TToolbarCommandList& list, const std::vector<TToolbarCommandItem>& items, int row) {
  if (list.count() != static_cast<int>(items.size())) {
    list.clear();
    for (const TToolbarCommandItem& entry : items) {
      // Constructing the item with the list as parent appends it and gives the list ownership.
      auto* item = new QListWidgetItem(ToolbarFormText(entry.Text), &list);
      item->setData(Qt::UserRole, entry.Command);
    }
  } else {
    // The same number of items: their texts and commands in place, the scroll position kept.
    for (int i = 0; i < list.count(); ++i) {
      QListWidgetItem* item = list.item(i);
      const TToolbarCommandItem& entry = items[static_cast<size_t>(i)];
      item->setText(ToolbarFormText(entry.Text));
      item->setData(Qt::UserRole, entry.Command);
    }
  }
  list.setCurrentRow(row);
  // Row -1 means no current item, so there is nothing to scroll to.
  if (row >= 0) list.scrollToItem(list.item(row));
  list.viewport()->update();
}

// Every control is set from the model, whatever changed, so handlers need not know what their step
// affected. FFilling is a plain flag, not a counter: a nested call would clear it early and let
// the rest of the outer refill through as choices.
void TCustomizeToolbarForm::ShowModel() {
  FFilling = true;
  CmdSetPgCtrl->setCurrentIndex(FModel->Page());
  CmdCatCmbBx->setCurrentIndex(FModel->Category());
  PanelCmbBx->setCurrentIndex(FModel->Toolbar());
  ShowList(*AvailCmdLstBx, FModel->Available(), FModel->AvailableRow());
  ShowList(*PanelCmdLstBx, FModel->Installed(), FModel->InstalledRow());
  ShowHotKeyChkBx->setChecked(FModel->ShowHotKeys);
  DoubleCtrlChkBx->setChecked(FModel->DblCtrl);
  FFilling = false;
  AddCmdBtn->setEnabled(FModel->CanAdd());
  RmvCmdBtn->setEnabled(FModel->CanRemove());
  UpBtn->setEnabled(FModel->CanMoveUp());
  DownBtn->setEnabled(FModel->CanMoveDown());
}

// Positions are gaps between items: position 4 is the upper edge of row 4. An empty dragged value
// tells the model that the command comes from the available list and not from a row of this one.
bool TCustomizeToolbarForm::InstalledDragOver(const QByteArray& source, const QPoint& at) {
  const int top = TopIndex(*PanelCmdLstBx);
  const int position = FModel->DropPosition(top, at.y(), kItemHeight);
  std::optional<int> dragged;
  if (source.startsWith('I')) dragged = source.mid(1).toInt();
  if (!FModel->AcceptsDrop(dragged, position)) {
    DragDestImg->hide();
    return false;
  }
  // The marker is a child of the group box, not of the list, so the viewport's origin is converted
  // to the group box's coordinates first.
  const QPoint listTop = PanelCmdLstBx->viewport()->mapTo(DragDestImg->parentWidget(), QPoint(0, 0));
  // With top row 2 and position 4 the edge is (4 - 2) * 24 = 48 pixels down the viewport; the
  // marker starts at 45, which puts its middle row on the edge.
  DragDestImg->move(DragDestImg->x(), (position - top) * kItemHeight + listTop.y() - 3);
  DragDestImg->show();
  DragDestImg->raise();
  return true;
}

void TCustomizeToolbarForm::InstalledDrop(const QByteArray& source, const QPoint& at) {
  // Worked out just as in InstalledDragOver, so the command lands where the marker was shown. The
  // two must stay in step.
  const int position = FModel->DropPosition(TopIndex(*PanelCmdLstBx), at.y(), kItemHeight);
  if (source.startsWith('I'))
    FModel->MoveInstalled(source.mid(1).toInt(), position);
  else
    FModel->DropAvailable(position);
  DragDestImg->hide();
  ShowModel();
}

void TCustomizeToolbarForm::AutoScrollStep(const QPoint& global) {
  QWidget* viewport = PanelCmdLstBx->viewport();
  const QPoint at = viewport->mapFromGlobal(global);
  // The model decides from the pointer, the view size and the rows in view how far to scroll; the
  // sign gives the direction and 0 means stay.
  const int lines = TCustomizeToolbarModel::AutoScrollLines(at.x(), at.y(), viewport->width(), viewport->height(), kItemHeight,
                                                            TopIndex(*PanelCmdLstBx), viewport->height() / kItemHeight,
                                                            PanelCmdLstBx->count());
  if (lines == 0) return;
  QScrollBar* bar = PanelCmdLstBx->verticalScrollBar();
  // The scroll bar keeps the value within its own range, so a step past either end stops there.
  bar->setValue(bar->value() + lines);
}

// Runs after cancelled drags too, when no drop has hidden the marker.
void TCustomizeToolbarForm::DragEnded() {
  FScrollTimer->stop();
  DragDestImg->hide();
}

void CustomizeToolbars(TToolbarManager& toolbars, IToolbarCustomizeHost& host) {
  // While the dialog is open every button shows enabled and neutral.
  toolbars.Customizing = true;
  toolbars.UpdateStates();
  // Restores the normal button states however the function is left, also by an exception. It is
  // declared before the form, so it is destroyed after it and the states are updated once the
  // dialog is gone.
  struct TCustomizingEnd {
    TToolbarManager& Toolbars;
    ~TCustomizingEnd() {
      Toolbars.Customizing = false;
      Toolbars.UpdateStates();
    }
  } end{toolbars};
  TCustomizeToolbarForm form(MainFormWidget(), host, toolbars.CustomizeToolbarIndex, &toolbars.GetButtonImages());
  // Any result but OK counts as Cancel, closing the window included. Ok returns the toolbar index
  // to open with next time; Cancel leaves the stored index as it was.
  if (form.ShowModal() == mrOk)
    toolbars.CustomizeToolbarIndex = form.Model().Ok();
  else
    form.Model().Cancel();
}
