/*
 * Draws and operates the section list and the box of marked-up section properties below it. Text
 * given to the box is broken into lines by TSectPropLines, using widths measured here; painting,
 * scrolling and hit-testing all work on those lines. Control codes below 32 in the text switch the
 * look or stand for small pictures. A change of text, width or number of visible lines needs
 * LayoutLines before the next paint. Clicks leave through the callbacks, and the panel's Arrange
 * decides how many whole lines the box shows.
 */
#include "dialogs/ui/SectionPanel.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>

#include "core/ui/WideControls.h"
#include "platform/CodePage.h"

namespace {

constexpr int kFrame = 2;

QString Latin(const AnsiString& text) { return WideToQString(CodePageToWide(1252, text)); }

}  // namespace

TSectPropBox::TSectPropBox(QWidget* parent) : QWidget(parent), FFont(QStringLiteral("Arial")) {
  FFont.setPointSize(8);
  FBold = FFont;
  FBold.setBold(true);
  setFont(FFont);
  // Without tracking, move events come only while a button is down, and the cursor would not
  // change over links.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent has to cover the whole box.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FLines.LineHeight = QFontMetrics(FFont).height();
  ScrollBar = new QScrollBar(Qt::Vertical, this);
  ScrollBar->hide();
  connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    // Setting the bar's value below sends this signal again; the flag ends that second round. The
    // bar is set to the line ScrollTo accepted, which need not be the one asked for.
    if (FScrolling) return;
    FScrolling = true;
    const int32_t before = FLines.FirstVisible;
    FLines.ScrollTo(value);
    ScrollBar->setValue(FLines.FirstVisible);
    FScrolling = false;
    if (FLines.FirstVisible != before) update();
  });
}

// Gives the layout the width of one character in the plain or bold font. The lambda holds its own
// copies of the metrics, so it does not depend on the box.
TSectPropMeasure TSectPropBox::Measure() const {
  return [plain = QFontMetrics(FFont), bold = QFontMetrics(FBold)](unsigned char ch, bool isBold) {
    const QString text = Latin(AnsiString(1, static_cast<char>(ch)));
    return static_cast<int32_t>((isBold ? bold : plain).horizontalAdvance(text));
  };
}

void TSectPropBox::SetText(const AnsiString& text) {
  if (text == FLines.Text) return;
  FLines.Text = text;
  LayoutLines();
  update();
}

void TSectPropBox::LayoutLines() {
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  FLines.LineHeight = QFontMetrics(FFont).height();
  FLines.LayoutLines(width(), barWidth, Measure());
  if (FLines.ScrollBarShown) {
    // A new range can force the bar to another value and send valueChanged; the flag keeps that
    // from scrolling the lines before the right value is set.
    FScrolling = true;
    ScrollBar->setGeometry(width() - barWidth - kFrame, kFrame, barWidth, std::max(0, height() - 2 * kFrame));
    ScrollBar->setRange(0, FLines.MaxFirstVisible());
    ScrollBar->setPageStep(FLines.VisibleLines);
    ScrollBar->setSingleStep(1);
    ScrollBar->setValue(FLines.FirstVisible);
    FScrolling = false;
    ScrollBar->show();
  } else {
    ScrollBar->hide();
  }
}

// Finds the first character with a width strictly between the link's Start and End on a visible
// line, and answers its middle. With a line height of 14, a hit on row 2 lies at kTextTop + 28 +
// 7. If one link with the code is scrolled out of view, later ones with the same code are tried.
QPoint TSectPropBox::LinkPoint(int32_t code) const {
  for (const TSectPropHLink& link : FLines.Links) {
    if (link.Code != code) continue;
    for (int32_t row = 0; row < FLines.VisibleLines; ++row) {
      const size_t index = static_cast<size_t>(row + FLines.FirstVisible);
      if (index >= FLines.Lines.size()) break;
      const TSectPropLine& line = FLines.Lines[index];
      int32_t x = TSectPropLines::kTextLeft;
      for (size_t k = 0; k < line.Widths.size(); ++k) {
        const int32_t at = line.Start + static_cast<int32_t>(k);
        if (at > link.Start && at < link.End && line.Widths[k] > 0)
          return {x + line.Widths[k] / 2, TSectPropLines::kTextTop + row * FLines.LineHeight + FLines.LineHeight / 2};
        x += line.Widths[k];
      }
    }
  }
  return {-1, -1};
}

void TSectPropBox::DrawLine(QPainter& painter, const TSectPropLine& line, int y) const {
  // The line's own flags give the starting look, because a switch on an earlier line can still be
  // in force and this loop sees the present line alone.
  bool bold = line.Bold, link = line.Link, grey = line.Grey, inId = false;
  const QColor text = palette().color(QPalette::WindowText);
  const QColor greyText = palette().color(QPalette::Disabled, QPalette::WindowText);
  const int lineHeight = FLines.LineHeight;
  int x = TSectPropLines::kTextLeft;
  // Trailing blanks are not drawn.
  int32_t end = line.Length;
  // Code 13 counts as a blank here. A markup code or the no-break space 160 ends the search, so a
  // blank in front of a closing link code is still drawn.
  while (end > 0) {
    const unsigned char ch = static_cast<unsigned char>(FLines.Text[static_cast<size_t>(line.Start + end - 1)]);
    if (ch != ' ' && ch != 13) break;
    --end;
  }
  AnsiString run;
  int runX = x;
  // Draws the characters gathered since runX in one piece. It reads bold, link and grey by
  // reference, so it must run before any of them is switched. Link blue wins over grey.
  const auto flush = [&] {
    if (run.empty()) return;
    QFont font = bold ? FBold : FFont;
    font.setUnderline(link);
    painter.setFont(font);
    painter.setPen(link ? QColor(Qt::blue) : grey ? greyText : text);
    painter.drawText(QRect(runX, y, 10000, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, Latin(run));
    run.clear();
  };
  for (int32_t k = 0; k < end; ++k) {
    const unsigned char ch = static_cast<unsigned char>(FLines.Text[static_cast<size_t>(line.Start + k)]);
    const int w = line.Widths[static_cast<size_t>(k)];
    // Characters from code 2 through code 3 are an identifier and are neither drawn nor advanced
    // over. This matches LinkPoint, which adds up all widths, as long as the layout gives them
    // width 0. The state starts anew with the line, so an identifier must not be split.
    if (inId) {
      inId = ch != 3;
      continue;
    }
    if (ch < 32 || ch == 160) {
      // The no-break space joins the run as a plain blank, so the text around it is still drawn in
      // one piece.
      if (ch == 160) {
        if (run.empty()) runX = x;
        run += ' ';
        x += w;
        continue;
      }
      flush();
      switch (ch) {
        case 1: link = !link; break;
        case 2: inId = true; break;
        case 5:
        case 6: {
          const int top = y + (lineHeight - 9) / 2;
          painter.setPen(text);
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(x, top, 8, 8);
          painter.fillRect(x + 2, top + 4, 5, 1, text);
          if (ch == 6) painter.fillRect(x + 4, top + 2, 1, 5, text);
          break;
        }
        case 7:
        case 8: {
          QStyleOptionButton box;
          box.rect = QRect(x, y + (lineHeight - 13) / 2, 13, 13);
          box.state = QStyle::State_Enabled | (ch == 8 ? QStyle::State_On : QStyle::State_Off);
          style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
          break;
        }
        case 9: bold = !bold; break;
        case 11: grey = !grey; break;
        default: break;
      }
      // Pictures and switches advance by their laid-out width, so the following text starts where
      // the layout placed it.
      x += w;
      continue;
    }
    if (run.empty()) runX = x;
    run += static_cast<char>(ch);
    x += w;
  }
  flush();
}

void TSectPropBox::paintEvent(QPaintEvent*) {
  const int barLeft = FLines.ScrollBarShown ? ScrollBar->x() : width() - kFrame;
  // The lines are painted into an image that ends at the scroll bar, which cuts off anything
  // running further. At least 1 by 1, as a painter cannot work on an empty image.
  QImage image(std::max(1, barLeft), std::max(1, height()), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Base));
  {
    QPainter painter(&image);
    for (int32_t row = 0; row < FLines.VisibleLines; ++row) {
      const size_t index = static_cast<size_t>(row + FLines.FirstVisible);
      if (index >= FLines.Lines.size()) break;
      DrawLine(painter, FLines.Lines[index], TSectPropLines::kTextTop + row * FLines.LineHeight);
    }
  }
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.drawImage(QPoint(0, 0), image, QRect(0, 0, barLeft, height()));
  // A sunken frame: grey and dark grey above and left, the window colour and silver below and
  // right.
  const int r = width() - 1, b = height() - 1;
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(0, 0, r, 0);
  painter.drawLine(0, 0, 0, b);
  painter.setPen(palette().color(QPalette::Base));
  painter.drawLine(0, b, r, b);
  painter.drawLine(r, 0, r, b);
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawLine(1, 1, r - 1, 1);
  painter.drawLine(1, 1, 1, b - 1);
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawLine(1, b - 1, r - 1, b - 1);
  painter.drawLine(r - 1, 1, r - 1, b - 1);
}

void TSectPropBox::resizeEvent(QResizeEvent*) { LayoutLines(); }

bool TSectPropBox::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const TSectPropHLink* link = LinkAt(help->pos());
    // Double-click links and plain text give an empty hint, which hides a tip still showing.
    const AnsiString hint = link && link->Kind == slkClick ? SectPropHint(link->Code) : AnsiString();
    if (hint.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), Latin(hint), this);
    return true;
  }
  return QWidget::event(event);
}

void TSectPropBox::mouseMoveEvent(QMouseEvent* event) {
  const TSectPropHLink* link = LinkAt(event->position().toPoint());
  if (link && SectPropShowsFinger(*link))
    setCursor(FingerCursor);
  else
    setCursor(Qt::ArrowCursor);
}

void TSectPropBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TSectPropHLink* link = LinkAt(event->position().toPoint());
  // The place of release decides, wherever the button went down. In a double click both releases
  // arrive here, so a single-click link reports twice.
  if (link && link->Kind == slkClick && OnLinkClick) OnLinkClick(link->Code, event->globalPosition().toPoint());
}

void TSectPropBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const TSectPropHLink* link = LinkAt(event->position().toPoint());
  if (link && link->Kind == slkDoubleClick && link->Code >= 0 && link->Code <= 5 && OnGroupDoubleClick)
    OnGroupDoubleClick(link->Code);
}

TSectionPanel::TSectionPanel(QWidget* parent) : QWidget(parent) {
  SectionsLbl = new QLabel(QStringLiteral("Sections:"), this);
  SectionList = new QListWidget(this);
  SectionList->setUniformItemSizes(true);
  SectionList->setSelectionMode(QAbstractItemView::SingleSelection);
  PropertiesLbl = new QLabel(QStringLiteral("Section properties:"), this);
  PropBox = new TSectPropBox(this);
  connect(SectionList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (FFilling || !item) return;
    if (OnHighlight) OnHighlight(SectionList->row(item));
  });
  connect(SectionList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (FFilling || !item) return;
    if (OnDoubleClick) OnDoubleClick(SectionList->row(item));
  });
}

void TSectionPanel::SetSections(int32_t count, int32_t highlighted, int32_t top) {
  FFilling = true;
  // A row's text depends on its number alone, so with an equal count the old rows can stay.
  if (SectionList->count() != count) {
    SectionList->clear();
    for (int32_t k = 0; k < count; ++k) {
      auto* item = new QListWidgetItem(QStringLiteral("Section %1").arg(k + 1), SectionList);
      item->setSizeHint(QSize(0, kItemHeight));
    }
  }
  if (highlighted >= 0 && highlighted < count) {
    SectionList->setCurrentRow(highlighted);
  } else {
    SectionList->clearSelection();
    SectionList->setCurrentRow(-1);
  }
  if (count > 0) {
    // The top row is clamped into the list: with 3 sections, a top of 5 becomes row 2. Scrolling
    // to the highlighted row comes second, so its visibility wins over the wanted top.
    if (QListWidgetItem* item = SectionList->item(std::clamp(top, 0, count - 1)))
      SectionList->scrollToItem(item, QAbstractItemView::PositionAtTop);
    if (highlighted >= 0 && highlighted < count) SectionList->scrollToItem(SectionList->item(highlighted));
  }
  FFilling = false;
}

int32_t TSectionPanel::Highlighted() const {
  const QList<QListWidgetItem*> chosen = SectionList->selectedItems();
  return chosen.isEmpty() ? -1 : SectionList->row(chosen.front());
}

int32_t TSectionPanel::TopIndex() const {
  // Looks just inside the list's corner for the first row showing; an empty list answers 0.
  const QListWidgetItem* item = SectionList->itemAt(2, 2);
  return item ? SectionList->row(item) : 0;
}

void TSectionPanel::Arrange() {
  const int w = width(), h = height();
  SectionsLbl->setGeometry(2, 0, w - 4, 16);
  // Example for a height of 300 and lines of 14: the list gets min(100, 120) = 100, the label
  // starts at 119, and (300 - 119 - 27) / 14 gives 11 lines. The box is then 11 * 14 + 8 = 162
  // high from 136 and ends at 298, inside the panel.
  const int listHeight = std::min(100, h * 40 / 100);
  SectionList->setGeometry(2, 17, std::max(0, w - 4), std::max(0, listHeight));
  const int labelTop = 17 + listHeight + 2;
  PropertiesLbl->setGeometry(2, labelTop, w - 4, 16);
  const int lineHeight = std::max(1, PropBox->LineHeight());
  const int visible = std::max(1, (h - labelTop - 27) / lineHeight);
  PropBox->SetVisibleLines(visible);
  PropBox->setGeometry(2, labelTop + 17, std::max(0, w - 4), visible * lineHeight + 8);
  // Called outright, since an unchanged size brings no resize event although the number of visible
  // lines was just set.
  PropBox->LayoutLines();
  PropBox->update();
}

void TSectionPanel::resizeEvent(QResizeEvent*) { Arrange(); }
