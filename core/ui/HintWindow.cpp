/*
 * Turns tooltip events into hints drawn by one window that is created on first use. The filter's
 * eventFilter passes the event to ShowHint, which gathers text and position in a THintInfo, lets
 * an IHintShow control change them, then measures, places and shows the hint and starts one of two
 * single-shot timers. The hide timer ends the hint; the reshow timer runs ShowHint again through
 * AskAgain at the cursor's current position. FControl, the widget being served, links these steps
 * and is cleared by HideHint. LiteralToolTip wraps and escapes a text, and HintTextOfToolTip
 * undoes that before the window draws it.
 */
#include "core/ui/HintWindow.h"

#include <QApplication>
#include <QCursor>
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
    // Only the width limits the wrapping, so the rectangle can start with height 0. A word wider
    // than maxWidth makes the returned width exceed it.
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
  // Mouse movement is not in the list, so a hint survives moves inside its widget; leaving the
  // widget is tested separately in eventFilter.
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
  // The pointer passes through the window, so a hint lying under the cursor does not make the
  // widget below it lose the pointer and end the hint.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFont(QToolTip::font());
  QPalette colours = palette();
  // Holds until ShowHint puts the tooltip base colour in its place; it is seen when ActivateHint
  // is called directly.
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
  // A window that is already visible at the same place is not repainted by show(), so a changed
  // text needs this.
  update();
}

void THintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  // A one-pixel outline covers one pixel more than the rectangle's size; without the -1 the right
  // and bottom lines would fall outside the window.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::TextWordWrap, ToQString(FText));
}

THintFilter::THintFilter(QObject* parent) : QObject(parent) {
  FHideTimer.setSingleShot(true);
  connect(&FHideTimer, &QTimer::timeout, this, &THintFilter::HideHint);
  FReshowTimer.setSingleShot(true);
  connect(&FReshowTimer, &QTimer::timeout, this, &THintFilter::AskAgain);
}

THintFilter::~THintFilter() {
  // Let go first: the window's destruction sends events through this filter.
  THintWindow* hint = FHint;
  FHint = nullptr;
  delete hint;
}

void THintFilter::HideHint() {
  FHideTimer.stop();
  FReshowTimer.stop();
  if (FHint) {
    FHint->hide();
    FHint->SetHintData(0);
  }
  FControl = nullptr;
}

void THintFilter::AskAgain() {
  QWidget* control = FControl;
  const QPoint global = QCursor::pos();
  // ShowHint comes last because it acts as well as tests. It starts the reshow timer again itself
  // if the control still sets a time-out, so the asking goes on only while the answers request it.
  if (!control || !control->isVisible() || !control->rect().contains(control->mapFromGlobal(global)) ||
      !ShowHint(*control, global))
    HideHint();
}

bool THintFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // True keeps the event from the widget, so Qt shows no tooltip of its own. With false, a
    // widget without a tooltip lets Qt offer the event to its parent, whose hint then gets its
    // turn here.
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
  // The pair goes first, or a CR LF would become two breaks. Escaping has to come before all three
  // replacements, since it would otherwise escape the break tags too.
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  escaped.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return kLiteralStart + escaped + kLiteralEnd;
}

QString HintTextOfToolTip(const QString& tip) {
  // Both ends must match, so a plain or hand-written rich tooltip passes unchanged. Line ends do
  // not survive the round trip exactly: CR LF and CR both come back as a line feed.
  if (!tip.startsWith(kLiteralStart) || !tip.endsWith(kLiteralEnd)) return tip;
  QString text = tip.mid(kLiteralStart.size(), tip.size() - kLiteralStart.size() - kLiteralEnd.size());
  // The escapes of toHtmlEscaped undone, "&amp;" last.
  text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // A text that itself holds &lt; is stored as &amp;lt; and comes back right only because the
  // ampersand is restored after the other escapes.
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// An IHintShow widget yields true on every path, hint or not, so Qt does nothing further with the
// event. Another widget yields true only when its hint is on show.
bool THintFilter::ShowHint(QWidget& widget, const QPoint& globalPos) {
  auto* control = dynamic_cast<IHintShow*>(&widget);
  const QString tip = HintTextOfToolTip(widget.toolTip());
  if (!control && tip.isEmpty()) return false;
  // None while a button is down or a window holds the mouse.
  if (QApplication::mouseButtons() != Qt::NoButton || QWidget::mouseGrabber()) {
    HideHint();
    return control != nullptr;
  }
  THintInfo info;
  info.HintX = globalPos.x();
  info.HintY = HintTop(globalPos.y(), kCursorHeight);
  info.MaxWidth = ActiveScreenRect().Width / 2;
  const QPoint local = widget.mapFromGlobal(globalPos);
  info.CursorX = local.x();
  info.CursorY = local.y();
  info.HideTimeout = kHideTimeout;
  info.Text.assign(reinterpret_cast<const char16_t*>(tip.utf16()), static_cast<size_t>(tip.size()));
  // The control edits info in place. Its refusal is turned into an empty text, so that both ways
  // of showing nothing share the branch below.
  if (control && control->HintShow(info)) info.Text.clear();
  if (info.Text.empty()) {
    // A control that asks again keeps being asked while the pointer stays.
    if (control && info.ReshowTimeout > 0 && (!FHint || !FHint->isVisible())) {
      // AskAgain works on FControl, so it is set even though no hint is up yet.
      FControl = &widget;
      FReshowTimer.start(info.ReshowTimeout);
    } else {
      HideHint();
    }
    return control != nullptr;
  }
  // The window has no parent; the filter's destructor frees it.
  if (!FHint) FHint = new THintWindow;
  FControl = &widget;
  // The same hint (by its data) is left where it stands.
  if (info.Data == 0 || !FHint->isVisible() || FHint->HintData() != info.Data) {
    // CalcHintRect may insert breaks into info.Text, so the text must be measured before
    // ActivateHint gets it.
    const TEdges measured = FHint->CalcHintRect(info.MaxWidth, info.Text);
    const TEdges rect = PlaceHintRect(info, measured, widget.mapToGlobal(widget.contentsRect().topLeft()).y());
    QPalette colours = FHint->palette();
    colours.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    FHint->setPalette(colours);
    FHint->SetHintData(info.Data);
    FHint->ActivateHint(rect, info.Text);
  }
  FHideTimer.stop();
  FReshowTimer.stop();
  // Just one timer runs. A hint that is to be asked about again has no hide time-out, as AskAgain
  // then decides its end.
  if (info.ReshowTimeout > 0) FReshowTimer.start(info.ReshowTimeout);
  else FHideTimer.start(info.HideTimeout);
  return true;
}
