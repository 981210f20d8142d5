/*
 * Hands links and files to the desktop through QDesktopServices and answers questions about the
 * screen, keys and mouse buttons. A link passes through HyperlinkToQUrl, which lets three schemes
 * through, before it is opened; a file path goes its own way as a local file URL. The state
 * queries ask Qt afresh on each call, and IsKeyDown turns to IsTrackedKeyDown for the keys that Qt
 * has no state for.
 */
#include "core/ui/DesktopServices.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/KeyEvents.h"

namespace {

// Virtual-key codes of the keys whose state Qt can tell.
enum : int {
  kVkLeftButton = 0x01,
  kVkRightButton = 0x02,
  kVkMiddleButton = 0x04,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,
  kVkLeftShift = 0xA0,
  kVkRightShift = 0xA1,
  kVkLeftControl = 0xA2,
  kVkRightControl = 0xA3,
  kVkLeftMenu = 0xA4,
  kVkRightMenu = 0xA5,
};

}  // namespace

QUrl HyperlinkToQUrl(const AnsiString& url) {
  QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  // A file: URL may parse well and still gets an empty result, which OpenUrlOnDesktop reads as a
  // refusal.
  if (!parsed.isValid() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
    return {};
  return parsed;
}

bool OpenUrlOnDesktop(const AnsiString& url) {
  const QUrl parsed = HyperlinkToQUrl(url);
  return !parsed.isEmpty() && QDesktopServices::openUrl(parsed);
}

bool OpenFileOnDesktop(const std::filesystem::path& file) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

bool TQtDesktopState::WorkArea(TScreenRect& rect) {
  // The main window's screen comes first, then the primary one; with neither, rect stays as the
  // caller left it.
  QScreen* screen = FMainWindow ? FMainWindow->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect area = screen->availableGeometry();
  rect = {area.left(), area.top(), area.width(), area.height()};
  return true;
}

bool TQtDesktopState::IsKeyDown(int virtualKey) {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtualKey) {
    case kVkLeftButton: return buttons & Qt::LeftButton;
    case kVkRightButton: return buttons & Qt::RightButton;
    case kVkMiddleButton: return buttons & Qt::MiddleButton;
    // Qt's modifiers do not tell left from right, so either side's code answers for both keys.
    case kVkShift: case kVkLeftShift: case kVkRightShift: return keys & Qt::ShiftModifier;
    case kVkControl: case kVkLeftControl: case kVkRightControl: return keys & Qt::ControlModifier;
    case kVkMenu: case kVkLeftMenu: case kVkRightMenu: return keys & Qt::AltModifier;
    // The range is tested before the cast, which would cut 0x141 down to 0x41 and report another
    // key.
    default: return virtualKey >= 0 && virtualKey < 256 && IsTrackedKeyDown(static_cast<uint8_t>(virtualKey));
  }
}

uint8_t TQtDesktopState::ShiftState() {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  uint8_t state = 0;
  if (keys & Qt::ShiftModifier) state |= kShiftStateShift;
  if (keys & Qt::AltModifier) state |= kShiftStateAlt;
  if (keys & Qt::ControlModifier) state |= kShiftStateCtrl;
  if (buttons & Qt::LeftButton) state |= kShiftStateLeftButton;
  if (buttons & Qt::RightButton) state |= kShiftStateRightButton;
  return state;
}
