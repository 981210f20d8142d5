/*
 * Draws and wires the widgets a toolbar row is built from, along with the underline samples shown
 * in menus. Constructors taking a command store it in the "Tag" property, and
 * TToolbarRowWidget::TagOf reads it back from a child without knowing its class. TToolbarButton
 * keeps only its look and hands arrow presses and extra painting to callbacks its owner sets.
 * ArrowWidth ties the two sides together: it sets where the mixed background ends and which
 * presses count as being on the arrow.
 */
#include "shell/ui/ToolbarControls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>


#include "core/Drawing.h"
#include "core/ui/AdvComboBox.h"
#include "platform/ui/QtCanvas.h"

namespace {

void SetTag(QWidget& control, int32_t command) { control.setProperty("Tag", command); }

}  // namespace

void PaintUnderlineSample(QPainter& painter, const QRect& rect, int32_t kind, const QColor& color) {
  // An empty rectangle must stop here: a QImage of zero width or height is null and cannot be
  // painted on.
  if (rect.width() <= 0 || rect.height() <= 0) return;
  if (kind == 0 || kind == 2) {
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, kind == 0 ? QStringLiteral("(None)") : QStringLiteral("Words only"));
    return;
  }
  QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    TQtCanvas canvas(&image);
    // TColor keeps red in the lowest byte, the reverse of QRgb: red 0x11, green 0x22, blue 0x33
    // becomes 0x332211.
    const TColor sample = static_cast<TColor>(color.red() | color.green() << 8 | color.blue() << 16);
    DrawUnderlineSample(canvas, {0, 0, rect.width(), rect.height()}, kind, true, sample, nullptr);
  }
  painter.drawImage(rect.topLeft(), image);
}

QIcon UnderlineSampleIcon(int32_t kind) {
  QPixmap pixmap(100, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  PaintUnderlineSample(painter, pixmap.rect().adjusted(6, 0, -6, 0), kind, Qt::black);
  // The painter has to let go of the pixmap before the icon takes it.
  painter.end();
  return QIcon(pixmap);
}

// ---------------------------------------------------------------------------- TToolbarButton

TToolbarButton::TToolbarButton(int32_t command, QWidget* parent) : QToolButton(parent), FTag(command) {
  SetTag(*this, command);
  setObjectName(QStringLiteral("ToolbarButton%1").arg(command));
  setAutoRaise(true);
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
}

void TToolbarButton::SetMixed(bool mixed) {
  if (mixed == FMixed) return;
  FMixed = mixed;
  update();
}

void TToolbarButton::SetPressed(bool pressed) {
  if (pressed != isChecked()) setChecked(pressed);
}

int TToolbarButton::ArrowWidth() const {
  // Zero when the button has neither a split menu nor an arrow callback, so the callers need no
  // test of their own.
  if (popupMode() != QToolButton::MenuButtonPopup && !OnArrowPressed) return 0;
  QStyleOptionToolButton option;
  initStyleOption(&option);
  return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
}

void TToolbarButton::paintEvent(QPaintEvent* event) {
  if (FMixed) {
    // The mixed look: a dotted background under the picture, as a button that is half pressed.
    QPainter painter(this);
    // Painted first so that the button's picture lands on top. The block ends this painter before
    // the next one opens, as a widget takes one active painter at a time.
    QBrush brush(palette().color(QPalette::Highlight), Qt::Dense5Pattern);
    painter.fillRect(rect().adjusted(1, 1, -1 - ArrowWidth(), -1), brush);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1 - ArrowWidth(), -1));
  }
  if (OnArrowPressed) {
    // A button whose arrow opens a window rather than a menu draws the arrow itself.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionToolButton::MenuButtonPopup;
    option.subControls |= QStyle::SC_ToolButtonMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
  } else {
    QToolButton::paintEvent(event);
  }
  if (OnPaintOver) {
    QPainter painter(this);
    OnPaintOver(*this, painter);
  }
}

void TToolbarButton::mousePressEvent(QMouseEvent* event) {
  // With an arrow width of 0 this asks for x >= width(), which no press inside the button meets. A
  // button 36 wide with a 12 pixel arrow has its arrow from x = 24.
  const bool onArrow = event->button() == Qt::LeftButton && event->position().x() >= width() - ArrowWidth();
  if (OnArrowPressed && onArrow) {
    OnArrowPressed(*this);
    return;
  }
  // This must come before the base call, which opens the menu from inside the press; MenuOf's
  // aboutToShow handler then finds the opener already noted.
  if (OnMenuArrowPressed && onArrow && menu()) OnMenuArrowPressed(*this);
  QToolButton::mousePressEvent(event);
}

// ---------------------------------------------------------------------------- panels and rows

TToolbarBoxPanel::TToolbarBoxPanel(int32_t command, QWidget* parent) : QWidget(parent), FTag(command) {
  SetTag(*this, command);
  setObjectName(QStringLiteral("ToolbarBox%1").arg(command));
}

TToolbarEndPanel::TToolbarEndPanel(int32_t command, QWidget* parent) : QWidget(parent), FTag(command) {
  SetTag(*this, command);
  setObjectName(QStringLiteral("ToolbarEnd%1").arg(command));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  Button = new QToolButton(this);
  Button->setAutoRaise(true);
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setProperty("Tag", command);
  layout->addWidget(Button);
}

TToolbarRowWidget::TToolbarRowWidget(int toolbar, QWidget* parent) : QWidget(parent), FToolbar(toolbar) {
  setObjectName(QStringLiteral("ToolbarRow%1").arg(toolbar));
  // Boxes on it behave as toolbar boxes.
  setProperty("Toolbar", true);
  setAutoFillBackground(true);
}

int32_t TToolbarRowWidget::TagOf(const QWidget* control) {
  // A widget without the property yields an invalid QVariant, whose toInt() is 0.
  return control ? control->property("Tag").toInt() : 0;
}

void TToolbarRowWidget::paintEvent(QPaintEvent*) {
  // Rows on the main window end with an etched line.
  if (!property("MainRow").toBool()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, height() - 1, width(), height() - 1);
}
