#include "core/ui/HintWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "core/ui/Forms.h"

namespace {

constexpr int kHideTimeout = 2500;  // ms a hint stays up
constexpr int kCursorHeight = 32;

QString ToQString(const WideString& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class TFontMeasurer : public IHintMeasurer {
public:
  explicit TFontMeasurer(const QFont& font) : FMetrics(font) {}
  void WrappedSize(const WideString& text, int32_t maxWidth, int32_t& width, int32_t& height) override {
    const QRect r = FMetrics.boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap, ToQString(text));
    width = r.width();
    height = r.height();
  }
  int32_t RunWidth(const WideString& text, size_t start, size_t length) override {
    return FMetrics.horizontalAdvance(ToQString(text.substr(start, length)));
  }

private:
  QFontMetrics FMetrics;
};

// Messages that end a hint.
bool IsHintMsg(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      return true;
    default:
      return false;
  }
}

}  // namespace

THintWindow::THintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFont(QToolTip::font());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(255, 255, 128));
  colours.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
  setPalette(colours);
}

TEdges THintWindow::CalcHintRect(int32_t maxWidth, WideString& text) {
  TFontMeasurer measurer(font());
  return ::CalcHintRect(maxWidth, text, measurer);
}

void THintWindow::ActivateHint(TEdges rect, const WideString& text) {
  rect = HintRectOnScreen(ActiveScreenRect(), rect);
  FText = text;
  setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  show();
  raise();
  update();
}

void THintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::TextWordWrap, ToQString(FText));
}

THintFilter::THintFilter(QObject* parent) : QObject(parent) {
  FHideTimer.setSingleShot(true);
  connect(&FHideTimer, &QTimer::timeout, this, &THintFilter::HideHint);
}

THintFilter::~THintFilter() {
  // The filter still sees the events of the window as it goes: it no longer knows it by then.
  THintWindow* hint = FHint.data();
  FHint = nullptr;
  delete hint;
}

void THintFilter::HideHint() {
  FHideTimer.stop();
  if (FHint) FHint->hide();
  FControl = nullptr;
}

bool THintFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (ShowHint(*widget, static_cast<QHelpEvent*>(event)->globalPos())) return true;
    HideHint();
    return false;
  }
  if (FHint && FHint->isVisible()) {
    if (IsHintMsg(type) || (type == QEvent::Leave && watched == FControl)) HideHint();
  }
  return false;
}

namespace {

const QLatin1StringView kLiteralStart("<qt style=\"white-space:pre\">");
const QLatin1StringView kLiteralEnd("</qt>");

}  // namespace

QString LiteralToolTip(const QString& text) {
  if (text.isEmpty()) return text;
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  escaped.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return kLiteralStart + escaped + kLiteralEnd;
}

QString HintTextOfToolTip(const QString& tip) {
  if (!tip.startsWith(kLiteralStart) || !tip.endsWith(kLiteralEnd)) return tip;
  QString text = tip.mid(kLiteralStart.size(), tip.size() - kLiteralStart.size() - kLiteralEnd.size());
  // The escapes of toHtmlEscaped undone, "&amp;" last.
  text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

bool THintFilter::ShowHint(QWidget& widget, const QPoint& globalPos) {
  const QString tip = HintTextOfToolTip(widget.toolTip());
  if (tip.isEmpty() || QApplication::mouseButtons() != Qt::NoButton) return false;
  if (!FHint) FHint = new THintWindow;
  WideString text(reinterpret_cast<const char16_t*>(tip.utf16()), static_cast<size_t>(tip.size()));
  const int32_t maxWidth = ActiveScreenRect().Width / 2;
  TEdges rect = FHint->CalcHintRect(maxWidth, text);
  const int32_t left = globalPos.x();
  const int32_t top = HintTop(globalPos.y(), kCursorHeight);
  rect = {left, top, left + rect.Right, top + rect.Bottom};
  FControl = &widget;
  FHint->ActivateHint(rect, text);
  FHideTimer.start(kHideTimeout);
  return true;
}
