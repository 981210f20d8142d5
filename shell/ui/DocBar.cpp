/*
 * Shows the open documents as tab buttons on a dockable bar and turns clicks, tab drags, hovering
 * and edge drags into callbacks, each of which may be left unset. FTabs holds the order;
 * FSelected, FPressedTab and FFirstVisible are indices into it, while FHot and FHoverDoc are
 * pointers and so survive a reorder. Changes of tabs, side or rows end in Layout, whose result in
 * FLayout also serves scrolling and the drop targets of a drag. Events of the tab buttons pass
 * through eventFilter first; the bar's own mouse handlers serve its sizing edge.
 */
#include "shell/ui/DocBar.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

#include "core/ui/HintWindow.h"
#include "core/ui/ResourceImages.h"

namespace {

constexpr int kDragThreshold = 4;
constexpr int kCloseDistance = 10;  // beyond this far off the bar a dragged tab closes its document
constexpr int kSizingEdge = 2;
constexpr int kHoverDelayMs = 1000;
constexpr int kPointerPollMs = 50;  // how often a mouse drag's pointer is looked at

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A button caption shows "&" as itself.
QString PlainCaption(const std::string& text) { return FromUtf8(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// A tooltip that is never read as markup.
QString PlainToolTip(const std::string& text) { return LiteralToolTip(FromUtf8(text)); }

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// What a drag over a tab would do: move when the source allows it and Ctrl alone is not held.
Qt::DropAction DropEffect(Qt::DropActions allowed, Qt::KeyboardModifiers keys) {
  // Ctrl has to be the sole modifier: Ctrl gives a copy, but Ctrl+Shift still gives a move if the
  // source allows one.
  return (allowed & Qt::MoveAction) && keys != Qt::ControlModifier ? Qt::MoveAction : Qt::CopyAction;
}

}  // namespace

// The insertion marker of a dragged tab, painted over the bar.
class TDocBar::TDropMarker : public QWidget {
public:
  explicit TDropMarker(QWidget* parent) : QWidget(parent) {
    // The marker covers the whole bar while a tab is dragged, so it must let the mouse through to
    // the buttons beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }
  QRect Dragged;     // the dragged tab, framed
  QPoint At;         // the marker's corner
  int Length = 0;    // the tab's height (or width at a side)
  bool Vertical = false;
  bool Shown = false;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor color = palette().color(QPalette::Highlight);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 pixels wide and centred on the outline; the inset of 1 keeps the whole frame
    // inside the tab's rectangle.
    if (!Dragged.isEmpty()) painter.drawRect(Dragged.adjusted(1, 1, -1, -1));
    if (!Shown) return;
    if (!Vertical) {
      // A line of the tab's height at the slot's left, with caps at both ends.
      painter.fillRect(At.x() - 1, At.y(), 2, Length, color);
      painter.fillRect(At.x() - 3, At.y(), 6, 2, color);
      painter.fillRect(At.x() - 3, At.y() + Length - 2, 6, 2, color);
    } else {
      painter.fillRect(At.x(), At.y() - 1, Length, 2, color);
      painter.fillRect(At.x(), At.y() - 3, 2, 6, color);
      painter.fillRect(At.x() + Length - 2, At.y() - 3, 2, 6, color);
    }
  }
};

QPixmap DocBarCloseGlyph() { return QPixmap::fromImage(TransparentByBottomLeft(PngResource("DOCBARCLOSE"))); }

QCursor DocBarCloseCursor() {
  // Built at the first call and kept. That call must come after the application object exists,
  // since a pixmap needs it.
  static const QCursor cursor(QPixmap::fromImage(PngResource("DOCBARCLOSECURSOR")), 8, 8);
  return cursor;
}

TDocBar::TDocBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DocBar"));
  setMouseTracking(true);
  setAcceptDrops(true);
  FLayout.Align = FAlign;
  const auto scrollButton = [this](Qt::ArrowType arrow, int direction) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRaise(FFlat);
    button->hide();
    connect(button, &QToolButton::clicked, this, [this, direction] { Scroll(direction); });
    return button;
  };
  FBack = scrollButton(Qt::LeftArrow, -1);
  FForward = scrollButton(Qt::RightArrow, +1);
  FClose = new QToolButton(this);
  FClose->setObjectName(QStringLiteral("DocBarClose"));
  const QPixmap glyph = DocBarCloseGlyph();
  FClose->setIcon(QIcon(glyph));
  FClose->setIconSize(glyph.size());
  FClose->setFixedSize(glyph.width() + 4, glyph.height() + 4);
  FClose->setAutoRaise(true);
  FClose->setToolTip(QStringLiteral("Close"));
  FClose->hide();
  connect(FClose, &QToolButton::clicked, this, [this] {
    // The hot tab is read before the button is hidden, as hiding clears FHot and HotTab would then
    // answer -1. OnClose comes last because it may delete the tab.
    const int hot = HotTab();
    HideCloseButton();
    if (hot >= 0 && OnClose) OnClose(FTabs[static_cast<size_t>(hot)].Doc);
  });
  FMarker = new TDropMarker(this);
  FHoverTimer.setSingleShot(true);
  connect(&FHoverTimer, &QTimer::timeout, this, [this] {
    if (FHoverDoc != nullptr && OnHoverActivate) OnHoverActivate(FHoverDoc);
  });
  FPointerTimer.setInterval(kPointerPollMs);
  connect(&FPointerTimer, &QTimer::timeout, this, [this] {
    // ButtonHeld and PointerPosition, when set, replace Qt's own view of the mouse. The poll ends
    // itself at the first tick that finds no button held.
    const bool held = ButtonHeld ? ButtonHeld() : QGuiApplication::mouseButtons() != Qt::NoButton;
    if (!held) {
      FPointerTimer.stop();
      EndHover();
      return;
    }
    const QPoint point = mapFromGlobal(PointerPosition ? PointerPosition() : QCursor::pos());
    HoverTab(rect().contains(point) ? TabAt(point) : -1);
  });
}

// Watches a drag that sends this bar no mouse or drop events, by polling the pointer every 50 ms.
// Hover state left from before is dropped first, so the full delay counts anew.
void TDocBar::FollowPointerHover() {
  EndHover();
  if (isVisible()) FPointerTimer.start();
}

// Called again and again while the pointer rests, so the same document must leave the timer
// running; restarting it each time would keep it from ever firing. Index -1 gives a null document,
// which stops the timer. The selected tab is remembered but starts no timer, as it has nothing to
// activate.
void TDocBar::HoverTab(int index) {
  TDoc* doc = DocOfTab(index);
  if (doc == FHoverDoc) return;
  FHoverTimer.stop();
  FHoverDoc = doc;
  if (doc != nullptr && index != FSelected) FHoverTimer.start(kHoverDelayMs);
}

void TDocBar::EndHover() {
  FHoverTimer.stop();
  FHoverDoc = nullptr;
}

TDocBar::~TDocBar() = default;

// ---------------------------------------------------------------------------------------- tabs

void TDocBar::AddTab(const std::string& caption, const std::string& hint, TDoc* doc, const std::string& path,
                     const QIcon& icon) {
  TTab tab;
  tab.Doc = doc;
  tab.Path = path;
  tab.Text = FShowExtensions ? caption : QFileInfo(FromUtf8(caption)).completeBaseName().toStdString();
  // A caption such as ".profile" has nothing before its last dot and would leave the tab blank, so
  // the full caption is used. "report.v2.doc" becomes "report.v2".
  if (tab.Text.empty()) tab.Text = caption;
  auto* button = new QToolButton(this);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setCheckable(true);
  button->setAutoRaise(FFlat);
  button->setToolTip(PlainToolTip(hint));
  button->setIcon(icon.isNull() ? IconOf(path) : icon);
  button->setMouseTracking(true);
  button->installEventFilter(this);
  button->hide();
  connect(button, &QToolButton::clicked, this, [this, button] {
    // The index is looked up at the click, since tabs move and go after the button was made and a
    // captured index would point at another document.
    const int index = [&] {
      for (size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i].Button == button) return static_cast<int>(i);
      return -1;
    }();
    // Only the document's activation decides which tab is pressed.
    button->setChecked(index == FSelected);
    if (index >= 0 && OnActivate) OnActivate(FTabs[static_cast<size_t>(index)].Doc);
  });
  tab.Button = button;
  FTabs.push_back(std::move(tab));
  Layout(false);
}

void TDocBar::DeleteTab(int index) {
  if (index < 0 || index >= TabCount()) return;
  QToolButton* button = FTabs[static_cast<size_t>(index)].Button;
  // The close button must let go of the tab before it is freed, or FHot would dangle.
  if (FHot == button) HideCloseButton();
  if (FPressedTab == index) {
    FPressedTab = -1;
    FDragging = false;
  }
  FTabs.erase(FTabs.begin() + index);
  button->removeEventFilter(this);
  // Freed later, not here: a tab dragged off the bar is closed from within its own mouse event,
  // and Qt still uses the button when that handler returns.
  button->deleteLater();
  button->hide();
  // Keeps the index inside the list: with the last of three tabs selected and deleted, 2 becomes
  // 1; with the sole tab deleted, 0 becomes -1, no selection.
  if (FSelected >= TabCount()) FSelected = TabCount() - 1;
  Layout(false);
}

void TDocBar::ClearTabs() {
  HideCloseButton();
  for (TTab& tab : FTabs) {
    tab.Button->removeEventFilter(this);
    tab.Button->hide();
    tab.Button->deleteLater();
  }
  FTabs.clear();
  FSelected = -1;
  FPressedTab = -1;
  FDragging = false;
  Layout(false);
}

// Searches from the end, so if a document has several tabs the last one is found.
int TDocBar::IndexOfDoc(const TDoc* doc) const {
  for (int i = TabCount() - 1; i >= 0; --i)
    if (FTabs[static_cast<size_t>(i)].Doc == doc) return i;
  return -1;
}

QToolButton* TDocBar::Tab(int index) const {
  return index >= 0 && index < TabCount() ? FTabs[static_cast<size_t>(index)].Button : nullptr;
}

TDoc* TDocBar::DocOfTab(int index) const {
  return index >= 0 && index < TabCount() ? FTabs[static_cast<size_t>(index)].Doc : nullptr;
}

std::string TDocBar::PathOfTab(int index) const {
  return index >= 0 && index < TabCount() ? FTabs[static_cast<size_t>(index)].Path : std::string();
}

int TDocBar::HotTab() const {
  // FHot alone is not enough: a tab counts as hot just while the close button is showing on it.
  if (!FHot || !FClose->isVisible()) return -1;
  for (int i = 0; i < TabCount(); ++i)
    if (FTabs[static_cast<size_t>(i)].Button == FHot) return i;
  return -1;
}

// Marks the tab without calling OnActivate, so whoever handles an activation can call this without
// starting another one. The index is stored as given; -1 means no tab is selected.
void TDocBar::SelectTab(int index, bool ensureVisible) {
  FSelected = index;
  Layout(ensureVisible);
}

void TDocBar::FitCaption(TTab& tab, int width) {
  // The caption is measured before "&" is doubled for the button. Measured afterwards, "R&D" would
  // count two ampersands although one is drawn, and would be shortened too soon.
  const QFontMetrics metrics(tab.Button->font());
  const std::string caption = FitTabCaption(tab.Text, width, [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(FromUtf8(text));
  });
  tab.Button->setText(PlainCaption(caption));
}

QIcon TDocBar::IconOf(const std::string& path) {
  // The lower-case extension is the cache key, so "A.TXT" and "b.txt" share one lookup and one
  // icon.
  const QString suffix = QFileInfo(FromUtf8(path)).suffix().toLower();
  const std::string key = suffix.toStdString();
  auto found = FIcons.find(key);
  if (found != FIcons.end()) return found->second;
  // By the extension alone: nothing is created on disk to ask about it.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + suffix, QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_FileIcon);
  FIcons.emplace(key, icon);
  return icon;
}

// ---------------------------------------------------------------------------------------- layout

void TDocBar::Layout(bool ensureVisible) {
  // 23 pixels at 96 dots an inch, taller when the tabs' font needs it.
  const int rowHeight = std::max(23 * logicalDpiY() / 96, fontMetrics().height() + 8);
  TDocBarInput input;
  input.Align = FAlign;
  input.Width = width();
  input.Height = height();
  input.Rows = FRows;
  input.RowHeight = rowHeight;
  input.Count = TabCount();
  input.Selected = FSelected;
  input.FirstVisible = FFirstVisible;
  input.EnsureVisible = ensureVisible;
  FLayout = LayoutDocBar(input);
  // The layout may correct the first visible tab; the corrected value is stored so that the next
  // pass starts from it.
  FFirstVisible = FLayout.FirstVisible;
  if (!FLayout.Vertical()) {
    setMinimumWidth(185);
    // Setting the height brings a resize event and with it another Layout. The comparison ends
    // that loop, since the second pass finds the height already right.
    if (height() != FLayout.Height) setFixedHeight(FLayout.Height);
  }
  const auto placeButton = [this](QToolButton* button, const TDocBarScrollButton& place) {
    button->setVisible(place.Shown);
    if (!place.Shown) return;
    button->setGeometry(ToQRect(place.Rect));
    button->setEnabled(place.Enabled);
    button->setAutoRaise(FFlat);
  };
  FBack->setArrowType(FLayout.Vertical() ? Qt::UpArrow : Qt::LeftArrow);
  FForward->setArrowType(FLayout.Vertical() ? Qt::DownArrow : Qt::RightArrow);
  placeButton(FBack, FLayout.Back);
  placeButton(FForward, FLayout.Forward);
  for (int i = 0; i < TabCount(); ++i) {
    TTab& tab = FTabs[static_cast<size_t>(i)];
    if (!FLayout.IsShown(i)) {
      // A tab scrolled out of view cannot carry the close button, which would otherwise float over
      // whichever tab takes its place.
      if (FHot == tab.Button) HideCloseButton();
      tab.Button->hide();
      continue;
    }
    const QRect rect = ToQRect(FLayout.Tabs[static_cast<size_t>(i)]);
    // Must come before setGeometry, which makes the widths equal. Fitting measures text
    // repeatedly, so a tab that merely moves keeps its caption.
    if (tab.Button->width() != rect.width() || tab.Button->text().isEmpty()) FitCaption(tab, rect.width());
    tab.Button->setGeometry(rect);
    tab.Button->setChecked(i == FSelected);
    tab.Button->show();
  }
  // The hot tab may have moved in this pass, so the close button is put at its new corner.
  if (FClose->isVisible()) ShowCloseButton(HotTab());
  update();
}

void TDocBar::SetAlign(int align) {
  // An unknown value falls back to the bottom. The test relies on the sides being numbered without
  // gaps from dbaTop to dbaRight.
  if (align < dbaTop || align > dbaRight) align = dbaBottom;
  FAlign = align;
  if (align == dbaLeft || align == dbaRight) {
    // Lifts the fixed height that Layout gave the bar while it lay horizontally; with it in place
    // a bar at a side could not grow to the window's height. The other branch does the same for a
    // width set by dragging the edge.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
  }
  Layout(true);
}

void TDocBar::SetRows(int rows) {
  // Clamped to 1 up to kDocBarMaxRows. OnRowsChanged is not called from here; the edge drag calls
  // it itself after setting the rows.
  FRows = std::clamp(rows, 1, kDocBarMaxRows);
  Layout(true);
}

void TDocBar::SetFlat(bool flat) {
  FFlat = flat;
  for (TTab& tab : FTabs) tab.Button->setAutoRaise(flat);
  FBack->setAutoRaise(flat);
  FForward->setAutoRaise(flat);
}

void TDocBar::Scroll(int direction) {
  // Steps from the last computed layout, so FLayout has to match the present tabs; the methods
  // that change them run Layout before they return.
  FFirstVisible = ScrollDocBar(FLayout, TabCount(), direction);
  Layout(false);
}

void TDocBar::resizeEvent(QResizeEvent*) { Layout(false); }

void TDocBar::paintEvent(QPaintEvent*) {
  // An etched line along the top unless the bar is docked at the bottom, and along the left when
  // the bar does not start at the window's left edge.
  const bool top = FAlign != dbaBottom;
  const bool left = mapTo(window(), QPoint(0, 0)).x() > 0;
  if (!top && !left) return;
  QPainter painter(this);
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  if (top) {
    painter.setPen(shadow);
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(light);
    painter.drawLine(0, 1, width(), 1);
  }
  if (left) {
    painter.setPen(shadow);
    painter.drawLine(0, 0, 0, height());
    painter.setPen(light);
    // Begins one pixel lower when there is a top line, so that the light line does not cut into
    // the dark one at the corner.
    painter.drawLine(1, top ? 1 : 0, 1, height());
  }
}

void TDocBar::changeEvent(QEvent* event) {
  // The window losing the input cancels a tab's drag, as a right click does.
  if (event->type() == QEvent::ActivationChange && FDragging && !isActiveWindow()) EndTabDrag(QPoint(), true);
  QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------- hover

void TDocBar::ShowCloseButton(int index) {
  if (index < 0 || index >= TabCount()) return;
  QToolButton* tab = FTabs[static_cast<size_t>(index)].Button;
  FHot = tab;
  const QRect rect = tab->geometry();
  // QRect::right() is the last pixel inside, so 1 is added to reach the edge. The height serves as
  // the button's width: a tab at x 100, 80 wide, with a button 16 high puts it at 179 + 1 - 16 - 2
  // = 162.
  FClose->move(rect.right() + 1 - FClose->height() - 2, rect.top() + 2);
  FClose->show();
  FClose->raise();
}

void TDocBar::HideCloseButton() {
  FClose->hide();
  FHot = nullptr;
}

void TDocBar::LeaveHoveredTab() {
  if (!FHot || !FClose->isVisible()) return;
  // Asks where the pointer really is instead of trusting a leave event. The tab and the close
  // button count as one area, so crossing from one to the other hides nothing.
  const QPoint point = mapFromGlobal(PointerPosition ? PointerPosition() : QCursor::pos());
  if ((FHot->isVisible() && FHot->geometry().contains(point)) || FClose->geometry().contains(point)) return;
  QToolButton* tab = FHot;
  HideCloseButton();
  tab->update();
}

int TDocBar::TabAt(const QPoint& point) const {
  for (int i = 0; i < TabCount(); ++i) {
    const QToolButton* button = FTabs[static_cast<size_t>(i)].Button;
    // A hidden button keeps its old geometry, which may overlap a visible tab, so visibility is
    // checked too.
    if (button->isVisible() && button->geometry().contains(point)) return i;
  }
  return -1;
}

bool TDocBar::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QToolButton*>(watched);
  int index = -1;
  for (int i = 0; button != nullptr && i < TabCount(); ++i)
    if (FTabs[static_cast<size_t>(i)].Button == button) index = i;
  if (index < 0) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      // With the left button down the pointer is dragging, and a close button popping up on the
      // tabs it crosses would be in the way.
      if (!(QApplication::mouseButtons() & Qt::LeftButton)) ShowCloseButton(index);
      break;
    case QEvent::Leave:
      // The close button lies over the tab, so moving onto it makes the tab report a leave. Hiding
      // it then would make it impossible to click.
      if (!FClose->underMouse()) HideCloseButton();
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      HideCloseButton();
      if (mouse->button() == Qt::RightButton && FDragging) {
        EndTabDrag(QPoint(), true);
        return true;
      }
      if (mouse->button() == Qt::LeftButton) {
        FPressedTab = index;
        FPressPoint = mouse->position().toPoint();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (FPressedTab == index && (mouse->buttons() & Qt::LeftButton)) {
        const QPoint delta = mouse->position().toPoint() - FPressPoint;
        // Up to 4 pixels in either direction still count as a click; the fifth starts the drag.
        if (!FDragging && (std::abs(delta.x()) > kDragThreshold || std::abs(delta.y()) > kDragThreshold))
          BeginTabDrag(index);
        if (FDragging) {
          MoveTabDrag(button->mapTo(this, mouse->position().toPoint()));
          return true;
        }
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && FDragging) {
        // The release is kept from the button, so that it makes no click, and the button would
        // stay pressed. It is raised by hand, before EndTabDrag, whose callback may delete the
        // tab.
        button->setDown(false);
        EndTabDrag(button->mapTo(this, mouse->position().toPoint()), false);
        return true;  // no click
      }
      FPressedTab = -1;
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------- dragging a tab

void TDocBar::BeginTabDrag(int index) {
  FDragging = true;
  FPressedTab = index;
  // The frame marks where the tab came from and stays there during the drag, as the tabs change
  // places at the drop and not before.
  FMarker->Dragged = FTabs[static_cast<size_t>(index)].Button->geometry();
  FMarker->Shown = false;
  FMarker->setGeometry(rect());
  FMarker->show();
  FMarker->raise();
}

bool TDocBar::FarOutside(const QPoint& p) const {
  // Exactly 10 pixels off still counts as near: on a bar 200 wide, x = 210 is near and 211 is far.
  // The band between edge and limit lets a slip of the hand end without closing the document.
  return p.x() < -kCloseDistance || p.y() < -kCloseDistance || p.x() > width() + kCloseDistance ||
         p.y() > height() + kCloseDistance;
}

// Needs a valid FPressedTab, which eventFilter ensures by calling it during a drag of that tab
// alone. With no slot under the pointer the cursor tells closing from doing nothing; a slot that
// would leave the order as it is counts as forbidden.
void TDocBar::MoveTabDrag(const QPoint& p) {
  const TDocBarDrop drop = DropPositionAt(FLayout, width(), height(), p.x(), p.y());
  QToolButton* button = FTabs[static_cast<size_t>(FPressedTab)].Button;
  FMarker->Shown = false;
  if (drop.Index < 0) {
    button->setCursor(FarOutside(p) ? DocBarCloseCursor() : QCursor(Qt::ForbiddenCursor));
  } else if (DocBarMoveTarget(FPressedTab, drop.Index) < 0) {
    button->setCursor(Qt::ForbiddenCursor);
  } else {
    FMarker->Shown = true;
    FMarker->At = QPoint(drop.Marker.X, drop.Marker.Y);
    FMarker->Vertical = FLayout.Vertical();
    FMarker->Length = FLayout.Vertical() ? button->width() : button->height();
    button->setCursor(Qt::DragMoveCursor);
  }
  FMarker->setGeometry(rect());
  FMarker->update();
}

void TDocBar::EndTabDrag(const QPoint& p, bool cancel) {
  const int from = FPressedTab;
  // The drag state is cleared before anything else, so a callback that adds or deletes tabs finds
  // no drag going on. When cancelled, the point is not looked at and the callers pass an empty
  // one.
  FDragging = false;
  FPressedTab = -1;
  FMarker->hide();
  FMarker->Dragged = QRect();
  if (from < 0 || from >= TabCount()) return;
  QToolButton* button = FTabs[static_cast<size_t>(from)].Button;
  button->unsetCursor();
  update();
  if (cancel) return;
  if (FarOutside(p)) {
    if (OnClose) OnClose(FTabs[static_cast<size_t>(from)].Doc);
    return;
  }
  const TDocBarDrop drop = DropPositionAt(FLayout, width(), height(), p.x(), p.y());
  const int to = DocBarMoveTarget(from, drop.Index);
  if (to < 0) return;
  TTab moved = std::move(FTabs[static_cast<size_t>(from)]);
  FTabs.erase(FTabs.begin() + from);
  FTabs.insert(FTabs.begin() + to, std::move(moved));
  // The selection stays with its document. With A B C D and C selected (2), moving A from 0 to 3
  // gives B C D A and the selection becomes 1; moving D from 3 to 0 gives D A B C and it becomes
  // 3.
  if (FSelected == from)
    FSelected = to;
  else if (from < FSelected && to >= FSelected)
    --FSelected;
  else if (from > FSelected && to <= FSelected)
    ++FSelected;
  Layout(false);
  // Told last, with the order and layout already final. The target is the tab's index after its
  // removal from the old place, so a listener must erase first and then insert.
  if (OnMove) OnMove(from, to);
}

// ---------------------------------------------------------------------------------------- the row edge

bool TDocBar::OnSizingEdge(const QPoint& p) const {
  // The sizing edge is the one opposite the docked side. For a bar 23 high at the top, that is y =
  // 21 and beyond; at the bottom, y = 0 and 1.
  switch (FAlign) {
    case dbaTop: return p.y() >= height() - kSizingEdge;
    case dbaBottom: return p.y() < kSizingEdge;
    case dbaLeft: return p.x() >= width() - kSizingEdge;
    default: return p.x() < kSizingEdge;
  }
}

void TDocBar::mousePressEvent(QMouseEvent* event) {
  if (FResizing && event->button() == Qt::RightButton) {
    // A right click ends the resize but takes nothing back: rows and width were applied as the
    // pointer moved.
    FResizing = false;
    return;
  }
  if (event->button() == Qt::LeftButton && OnSizingEdge(event->position().toPoint())) FResizing = true;
}

void TDocBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (!FResizing) {
    const bool vertical = FAlign == dbaLeft || FAlign == dbaRight;
    if (OnSizingEdge(p))
      setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
      unsetCursor();
    // Mouse tracking brings moves here without a button held, so this catches a close button left
    // behind when the pointer reaches the bare bar.
    if (TabAt(p) < 0 && !FClose->geometry().contains(p)) HideCloseButton();
    return;
  }
  if (FAlign == dbaTop || FAlign == dbaBottom) {
    // The distance from the far edge sets the rows.
    const int distance = FAlign == dbaTop ? p.y() : height() - p.y();
    const int rows = DocBarRowsAtDistance(distance, FLayout.RowHeight);
    if (rows != FRows) {
      SetRows(rows);
      if (OnRowsChanged) OnRowsChanged(rows);
    }
  } else {
    // A third of the screen at most: 640 on a screen 1920 wide. The lower bound of 60 keeps the
    // limit from falling below the minimum, which std::clamp does not permit.
    const int limit = std::max(60, (screen() ? screen()->geometry().width() : 1800) / 3);
    const int newWidth = std::clamp(FAlign == dbaLeft ? p.x() : width() - p.x(), 60, limit);
    if (newWidth != width()) {
      setFixedWidth(newWidth);
      if (OnWidthChanged) OnWidthChanged(newWidth);
    }
  }
}

void TDocBar::mouseReleaseEvent(QMouseEvent*) { FResizing = false; }

void TDocBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base handler is not called, as it would treat the double click as another press and start
  // a resize.
  if (OnSizingEdge(event->position().toPoint()) && OnEdgeDoubleClick) OnEdgeDoubleClick();
}

// ---------------------------------------------------------------------------------------- drops from elsewhere

void TDocBar::dragEnterEvent(QDragEnterEvent* event) {
  // Returning without accepting refuses the drag, and Qt then sends the bar no moves and no drop.
  // With no callback set, drags are allowed.
  if (DragAndDropAllowed && !DragAndDropAllowed()) return;
  if (!(event->possibleActions() & (Qt::CopyAction | Qt::MoveAction))) return;
  event->setDropAction(DropEffect(event->possibleActions(), event->modifiers()));
  event->accept();
}

void TDocBar::dragMoveEvent(QDragMoveEvent* event) {
  const int index = TabAt(event->position().toPoint());
  // The hover is followed even though a drop does nothing: resting on a tab for a second brings
  // its document up, where the drag can go on.
  HoverTab(index);
  if (index >= 0) {
    event->setDropAction(DropEffect(event->possibleActions(), event->modifiers()));
    event->accept();
  } else {
    event->ignore();
  }
}

void TDocBar::dragLeaveEvent(QDragLeaveEvent*) { EndHover(); }

void TDocBar::dropEvent(QDropEvent* event) {
  EndHover();
  // Nothing is dropped on a tab; only what is not a file list earns the explanation.
  if (!event->mimeData()->hasUrls() && OnForeignDrop) OnForeignDrop();
  // Reports that nothing was taken, so a source that offered a move does not remove its data.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
}
