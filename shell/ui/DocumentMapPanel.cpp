#include "shell/ui/DocumentMapPanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <array>

#include "core/MessageServices.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "window/DocMapCommands.h"
#include "window/ClipboardManager.h"

namespace {

constexpr int kIndent = 22;       // pixels per level
constexpr int kTextLeft = 18;     // the text of a level-0 entry
constexpr int kTopMargin = 5;
constexpr int kBoxSize = 9;
constexpr int kSoundCopySelection = 2320;
constexpr std::array<int, 5> kFontSizes = {16, 14, 11, 9, 8};  // by "DocMap_FntSize"

int LevelFilter() { return Options().View.DocMap_Lvls; }

QString ToQString(const WideString& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TDocumentMapPanel::TDocumentMapPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DocumentMap"));
  setMinimumWidth(172);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Base));
  setPalette(colours);
  QFont mapFont = font();
  mapFont.setPointSize(kFontSizes[std::clamp(Options().View.DocMap_FntSize, 0, 4)]);
  setFont(mapFont);
}

int TDocumentMapPanel::RowHeight() const { return std::max(11, QFontMetrics(font()).height()); }

int TDocumentMapPanel::RowsPerPage() const { return std::max(1, (height() - 2 * kTopMargin) / RowHeight()); }

int TDocumentMapPanel::LineTop(int line) const { return kTopMargin + (line - FItems.TopLine) * RowHeight(); }

int TDocumentMapPanel::TextStart(int32_t entry) const {
  return kIndent * FItems.Items[entry].Level + kTextLeft - FItems.HorizontalScroll;
}

void TDocumentMapPanel::Refresh(TDoc* doc) {
  if (doc != FDoc) {
    FItems = TDocMapItems();
    FDoc = doc;
  }
  if (!doc) {
    update();
    return;
  }
  const bool changed = FItems.Build(*doc);
  const int32_t entry = FItems.HeadingIndexAt(doc->Edit.Caret.Par, LevelFilter());
  if (changed || entry != FItems.Current || FItems.Visible.empty()) Recalc(entry, true);
}

void TDocumentMapPanel::OptionsChanged() {
  QFont mapFont = font();
  mapFont.setPointSize(kFontSizes[std::clamp(Options().View.DocMap_FntSize, 0, 4)]);
  setFont(mapFont);
  for (TDocMapItem& item : FItems.Items) item.Selected = false;
  TDoc* doc = FDoc;
  FDoc = nullptr;
  Refresh(doc);
}

void TDocumentMapPanel::Recalc(int32_t entry, bool followCaret) {
  FItems.Recalc(entry, LevelFilter(), followCaret);
  // The current entry's line stays on the page.
  const auto at = std::find(FItems.Visible.begin(), FItems.Visible.end(), FItems.Current);
  if (at != FItems.Visible.end()) {
    const int line = static_cast<int>(at - FItems.Visible.begin());
    const int rows = RowsPerPage();
    if (line < FItems.TopLine) FItems.TopLine = line;
    if (line >= FItems.TopLine + rows) FItems.TopLine = line - rows + 1;
  }
  update();
}

void TDocumentMapPanel::RunCommand(int32_t command) {
  if (!FDoc) return;
  switch (command) {
    case 6550:
    case 6551:
      for (TDocMapItem& item : FItems.Items) {
        item.Collapsed = command == 6551;
        if (command == 6551) item.Selected = false;
      }
      Recalc(FItems.Current, false);
      return;
    case 6570:
    case 6571: DeleteDocMapEntries(*FDoc, FItems, command == 6571, LevelFilter()); break;
    case 6575: ApplyDocMapLevels(*FDoc, FItems, true); break;
    case 6580:
    case 6581: SelectDocMapEntries(*FDoc, FItems, command == 6581, LevelFilter()); break;
    case 6582:
    case 6583:
      if (CanShiftLevels(command == 6582 ? -1 : 1)) ApplyDocMapLevels(*FDoc, FItems, false);
      break;
    case 6585: {
      const WideString text = FItems.HeadingsAsText();
      TClipboardManager& clipboard = ClipboardManager();
      if (!clipboard.Open(TClipboardManager::kCopyTimeout)) return;
      clipboard.SetUnicodeText(text);
      clipboard.Close();
      MessageShell().PlayEventSound(kSoundCopySelection);
      return;
    }
    default: return;
  }
  // The document changed or its selection did: the map and the commands follow.
  Refresh(FDoc);
  if (TDocView* view = FirstView(*FDoc)) view->Repaint();
  MessageShell().InvalidateCommandStates();
}

bool TDocumentMapPanel::CanShiftLevels(int32_t delta) {
  return FDoc && !FItems.DraggedEntries().empty() && FItems.ShiftLevels(delta, LevelFilter());
}

void TDocumentMapPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A sunken frame around the list.
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
  painter.setClipRect(rect().adjusted(2, 2, -2, -2));
  const QFontMetrics metrics(font());
  const int rowHeight = RowHeight();
  if (FItems.Visible.empty()) {
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(QRect(7 - FItems.HorizontalScroll, kTopMargin, width(), rowHeight), Qt::AlignVCenter,
                     ToQString(kNoHeadingText));
    return;
  }
  const bool noneSelected = std::none_of(FItems.Items.begin(), FItems.Items.end(),
                                         [](const TDocMapItem& item) { return item.Selected; });
  for (int line = FItems.TopLine; line < static_cast<int>(FItems.Visible.size()); ++line) {
    const int y = LineTop(line);
    if (y > height()) break;
    const int32_t entry = FItems.Visible[line];
    const TDocMapItem& item = FItems.Items[entry];
    const int x = TextStart(entry);
    if (FItems.HasShownChildren(entry, LevelFilter())) {
      const QRect box(x - 11, y + (rowHeight - kBoxSize) / 2, kBoxSize - 1, kBoxSize - 1);
      painter.setPen(palette().color(QPalette::Text));
      painter.fillRect(box, palette().color(QPalette::Base));
      painter.drawRect(box);
      const int middleY = box.top() + 4;
      painter.drawLine(box.left() + 2, middleY, box.left() + 6, middleY);
      if (item.Collapsed) painter.drawLine(box.left() + 4, box.top() + 2, box.left() + 4, box.top() + 6);
    }
    const QString text = ToQString(item.Text);
    const QRect textRect(x, y, metrics.horizontalAdvance(text) + 4, rowHeight);
    const bool highlighted = item.Selected || (noneSelected && entry == FItems.Current);
    painter.fillRect(textRect, palette().color(highlighted ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::ButtonText));
    painter.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter, text);
    if (entry == FItems.Current) {
      painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
      painter.drawRect(textRect.adjusted(0, 0, -1, -1));
    }
  }
}

bool TDocumentMapPanel::TakeWheel(QPoint screenPoint, int delta, bool shift) {
  if (!isVisible() || !rect().contains(mapFromGlobal(screenPoint))) return false;
  Wheel(delta, shift);
  return true;
}

void TDocumentMapPanel::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  Wheel(angle.y() != 0 ? angle.y() : angle.x(), (event->modifiers() & Qt::ShiftModifier) != 0);
  event->accept();
}

void TDocumentMapPanel::Wheel(int delta, bool shift) {
  constexpr int kNotch = 120;
  const int rows = RowsPerPage();
  const int lastTop = static_cast<int>(FItems.Visible.size()) - rows;
  // Every line shows: there is nothing to scroll.
  if (lastTop <= 0 || delta == 0) return;
  if ((FWheelRest > 0) != (delta > 0)) FWheelRest = 0;
  FWheelRest += delta;
  const int notches = FWheelRest / kNotch;
  FWheelRest -= notches * kNotch;
  if (notches == 0) return;
  const int lines = QApplication::styleHints()->wheelScrollLines();
  const int step = shift || lines == -1 || lines >= rows ? rows : lines;
  // Forward turns scroll up.
  const int top = std::clamp(FItems.TopLine - notches * step, 0, lastTop);
  if (top == FItems.TopLine) return;
  FItems.TopLine = top;
  update();
}

void TDocumentMapPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ClickAt(event->position().toPoint(), event->modifiers(), false);
}

void TDocumentMapPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ClickAt(event->position().toPoint(), event->modifiers(), true);
}

void TDocumentMapPanel::ClickAt(QPoint point, Qt::KeyboardModifiers modifiers, bool isDouble) {
  if (!FDoc || point.y() < kTopMargin) return;
  const int line = FItems.TopLine + (point.y() - kTopMargin) / RowHeight();
  if (line < 0 || line >= static_cast<int>(FItems.Visible.size())) return;
  const int32_t entry = FItems.Visible[line];
  TDocMapItem& item = FItems.Items[entry];
  const int x = TextStart(entry);
  const int textWidth = QFontMetrics(font()).horizontalAdvance(ToQString(item.Text)) + 4;
  if (point.x() >= x && point.x() < x + textWidth) {
    if (isDouble) {
      FItems.ToggleCollapsed(entry, LevelFilter());
      update();
      return;
    }
    if (modifiers & Qt::ControlModifier) {
      item.Selected = !item.Selected;
    } else if (modifiers & Qt::ShiftModifier) {
      const auto from = std::find(FItems.Visible.begin(), FItems.Visible.end(), FItems.Current);
      const int first = from == FItems.Visible.end() ? line : std::min<int>(line, from - FItems.Visible.begin());
      const int last = from == FItems.Visible.end() ? line : std::max<int>(line, from - FItems.Visible.begin());
      for (int each = first; each <= last; ++each) FItems.Items[FItems.Visible[each]].Selected = true;
    } else {
      for (TDocMapItem& each : FItems.Items) each.Selected = false;
    }
    Recalc(entry, false);
    // The caret goes to the heading's start, near the top of the window.
    SetCaretPos(*FDoc, TDocPos{item.Par, 0, 0, 0}, cmDeselect);
    if (TDocView* view = FirstView(*FDoc)) view->ScrollCaretIntoView(2);
  } else if (!isDouble && point.x() >= x - 11 && point.x() <= x - 3 && FItems.HasShownChildren(entry, LevelFilter())) {
    const bool wasCollapsed = item.Collapsed;
    FItems.ToggleCollapsed(entry, LevelFilter());
    // Unfolding a branch whose hidden entry was the only selected one selects the entry shown.
    const auto selected = std::count_if(FItems.Items.begin(), FItems.Items.end(),
                                        [](const TDocMapItem& each) { return each.Selected; });
    const bool visibleSelected = std::any_of(FItems.Visible.begin(), FItems.Visible.end(),
                                             [&](int32_t each) { return FItems.Items[each].Selected; });
    if (wasCollapsed && selected == 1 && !visibleSelected) {
      for (TDocMapItem& each : FItems.Items) each.Selected = false;
      Recalc(FItems.Current, false);
    }
    update();
  } else {
    return;
  }
  MessageShell().InvalidateCommandStates();
}
