#pragma once
// Every dialog and tool window of the program opens whole on the screen: its outer rectangle,
// title bar and frame included, kept inside the work area of its screen. One filter on the
// application does it for every window, whoever made it and however it was placed, when the
// window is shown, when the program resizes it, and once more when the window manager has
// framed it (only then are the frame's sizes known). A dialog opened from a tool window is
// stacked above that tool window. The main window, maximised at its first showing, fills the
// work area even where no window manager maximises it.
#include <QObject>
#include <QSize>

class QWidget;

// The window's outer size: its frame as the window system reports it, or, before the window
// manager has framed it, the main window's frame around the window's own size.
QSize OuterSize(const QWidget& window);

// Moves the window (and cuts it to the work area when it is larger) so that its outer rectangle
// lies whole inside the work area of the screen under its centre. The main window,
// maximised, minimised and full-screen windows and pop-ups are left alone.
void KeepWholeOnScreen(QWidget& window);

// A window asked to be maximised that did not get the work area, as when no window manager
// runs to maximise it, takes the work area itself.
void FillWorkAreaWhenNotMaximised(QWidget& window);

// A modal dialog shown while a tool window of the program is active (Find and Replace asking for
// a format) belongs to that tool window, so the window manager stacks it above it.
void KeepAboveActiveToolWindow(QWidget& dialog);

class TWindowPlacementGuard : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool FMainShown = false;  // the main window's first expose has been seen
};
