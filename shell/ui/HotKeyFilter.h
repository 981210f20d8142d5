#pragma once
// Hands key strokes to the hot-key manager before the focused widget sees them.
//
// Only widgets that take part get their keys looked up: those that carry, or whose ancestor
// carries, the dynamic property "RoutesHotKeys" (the document windows, the side panel), and the
// main window itself when no control has the keyboard (no document open). Keys typed into a
// dialog's edit box are left alone. The main menu bar, while it holds the keyboard
// after a menu closed with Escape, passes on the keys with Ctrl. Program-wide keys (the
// commands registered with RegisterGlobalKey, and Esc while long work polls it) are caught in
// every window.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>

class QKeyEvent;
struct TKeyStroke;
class THotKeyManager;

class THotKeyFilter : public QObject {
public:
  explicit THotKeyFilter(THotKeyManager& manager, QObject* parent = nullptr);

  static void SetRoutesHotKeys(QWidget& widget, bool routes);

  void RegisterGlobalKey(int32_t id, uint32_t key);
  void UnregisterGlobalKey(int32_t id);
  // Esc was pressed while the Esc key was registered; long loops poll and clear it.
  bool EscPressed() const { return FEscPressed; }
  void ClearEscPressed() { FEscPressed = false; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool KeyPress(QWidget& widget, QKeyEvent& event);
  bool MenuBarKeyPress(QWidget& widget, const TKeyStroke& stroke);
  bool KeyRelease(QWidget& widget, QKeyEvent& event);

  THotKeyManager& FManager;
  std::map<int32_t, uint32_t> FGlobalKeys;  // command -> key
  bool FEscPressed = false;
  bool FLoneAlt = false;  // Alt went down and nothing else since
  // The last key event seen and where it went first: an ignored key event goes on to the
  // receiver's parents.
  const QEvent* FLastEvent = nullptr;
  QPointer<QWidget> FLastReceiver;
  int FLastType = 0;
  int FLastKey = 0;
};
