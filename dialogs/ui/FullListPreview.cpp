/*
 * Offers a small button over a registered list preview under the mouse, and opens a pop-up with
 * the full list when it is clicked. While any control is registered, a timer checks the mouse
 * every 150 ms and stores the hit's registration, origin and metrics in one shared button. The
 * click hands these to a new pop-up, which renders its picture once and deletes itself on closing.
 * The global pointers to both windows turn null when the windows go, and the other functions test
 * them first.
 */
#include "dialogs/ui/FullListPreview.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

std::vector<TListPreviewRegistration>& Registrations() {
  static std::vector<TListPreviewRegistration> registrations;
  return registrations;
}

// Each ends with the application object that owns it (a program restarted in one process
// makes them anew).
QPointer<TFullListPreviewForm> gPreview;
QPointer<TFullListPreviewButtonForm> gButton;

// The look at the mouse runs while any control is registered.
QTimer& HoverTimer() {
  static QPointer<QTimer> timer;
  if (!timer) {
    timer = new QTimer(qApp);
    timer->setInterval(150);
    QObject::connect(timer, &QTimer::timeout, [] { UpdateFullListPreviewButton(); });
  }
  return *timer;
}

}  // namespace

void AddListPreviewBox(const TListPreviewRegistration& registration) {
  if (!registration.Control || !registration.HitTest || !registration.Render) return;
  // Removing first makes a second registration replace the earlier one, so a control is listed at
  // most once.
  RemoveListPreviewBox(registration.Control);
  Registrations().push_back(registration);
  HoverTimer().start();
}

// A control has to be removed before it is destroyed, because the hover check calls it without a
// test. Any open pop-up is closed, whichever control is removed.
void RemoveListPreviewBox(QWidget* control) {
  auto& registrations = Registrations();
  registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                     [control](const TListPreviewRegistration& r) { return r.Control == control; }),
                      registrations.end());
  if (gButton && gButton->Registration.Control == control) {
    gButton->hide();
    // An emptied registration makes ShowFullPreview return without opening anything.
    gButton->Registration = {};
  }
  if (gPreview) gPreview->close();
  if (registrations.empty()) HoverTimer().stop();
}

TFullListPreviewForm* FullListPreview() { return gPreview; }

TFullListPreviewButtonForm* FullListPreviewButton() { return gButton; }

void UpdateFullListPreviewButton() {
  // The button is left as it is while the pop-up is open or a widget has grabbed the mouse, as
  // during a drag.
  if (gPreview || QWidget::mouseGrabber()) return;
  const QPoint mouse = QCursor::pos();
  for (const TListPreviewRegistration& registration : Registrations()) {
    QWidget* control = registration.Control;
    if (!control->isVisible() || !control->rect().contains(control->mapFromGlobal(mouse))) continue;
    QPoint at, origin;
    TListPreviewMetrics metrics;
    // HitTest fills in the button's place, the origin and the metrics; the first control that
    // answers true gets the button.
    if (!registration.HitTest(mouse, at, origin, metrics)) continue;
    if (!gButton) {
      gButton = new TFullListPreviewButtonForm;
      QObject::connect(qApp, &QObject::destroyed, gButton, &QObject::deleteLater);
    }
    gButton->Registration = registration;
    gButton->Origin = origin;
    gButton->Metrics = metrics;
    if (gButton->isHidden() || gButton->pos() != at) gButton->move(at);
    if (gButton->isHidden()) gButton->show();
    return;
  }
  // The button stays while the mouse is over it, even outside the control, so that it can be
  // reached and clicked.
  if (gButton && gButton->isVisible() && !gButton->geometry().contains(mouse)) gButton->hide();
}

TFullListPreviewButtonForm::TFullListPreviewButtonForm()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FullListPreviewButton"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // The 21-pixel tool button sits inside a one-pixel frame on each side, which paintEvent draws.
  setFixedSize(23, 23);
  Button = new QToolButton(this);
  Button->setGeometry(1, 1, 21, 21);
  Button->setAutoRaise(true);
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setText(QStringLiteral("+"));
  Button->setToolTip(QStringLiteral("Full preview"));
  connect(Button, &QToolButton::clicked, this, [this] { ShowFullPreview(); });
}

void TFullListPreviewButtonForm::ShowFullPreview() {
  hide();
  if (gPreview || !Registration.Control) return;
  gPreview = new TFullListPreviewForm(Registration, Origin, Metrics);
  gPreview->show();
}

void TFullListPreviewButtonForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TFullListPreviewForm::TFullListPreviewForm(const TListPreviewRegistration& registration, QPoint origin,
                                           const TListPreviewMetrics& metrics)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FullListPreview"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The extra 2 is the frame: a full list of 200 by 300 gives a window of 202 by 302 and a picture
  // of 200 by 300.
  const int width = metrics.FullRect.Right - metrics.FullRect.Left + 2;
  const int height = metrics.FullRect.Bottom - metrics.FullRect.Top + 2;
  // The lines of the small preview stay where they were, unless the pop-up would leave the
  // screen's work area.
  QRect bounds(origin.x() - 1, origin.y() - metrics.ScrollOffset - 1, width, height);
  if (const QScreen* screen = QGuiApplication::screenAt(origin)) {
    const QRect area = screen->availableGeometry();
    // QRect's right() is the last pixel inside, hence the + 1. With an area from 0 to 1919 and a
    // width of 202, a left edge of 1800 becomes 1920 - 202 = 1718. A pop-up wider than the area
    // starts at its left edge, as the outer max wins.
    bounds.moveLeft(std::max(area.left(), std::min(bounds.left(), area.right() + 1 - bounds.width())));
    bounds.moveTop(std::max(area.top(), std::min(bounds.top(), area.bottom() + 1 - bounds.height())));
  }
  setGeometry(bounds);
  if (width > 2 && height > 2) FPicture = registration.Render(QSize(width - 2, height - 2), metrics.ItemIndex);
}

TFullListPreviewForm::~TFullListPreviewForm() {
  // Only a pointer that still names this form is cleared, so a newer pop-up would not be lost.
  if (gPreview == this) gPreview = nullptr;
}

void TFullListPreviewForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!FPicture.isNull()) painter.drawImage(QPoint(1, 1), FPicture);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
