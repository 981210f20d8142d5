#pragma once
// Drag and drop of a document window's surface through Qt: the drop events go to the window's
// drop target over a copy of the dropped data, and a drag of the selection out of the window
// runs as a QDrag whose data renders each format from the selection when it is asked for.
#include <QObject>

#include <functional>
#include <memory>

#include "window/DocFormDragDrop.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

// The drop side of one surface.
class TDocFormDropHandler {
public:
  // currentForm answers the window the surface shows now (nullptr when none).
  TDocFormDropHandler(QWidget& surface, std::function<TDocForm*()> currentForm)
      : FSurface(surface), FCurrentForm(std::move(currentForm)) {}
  void DragEnter(TDocForm* form, QDragEnterEvent& event);
  void DragMove(TDocForm* form, QDragMoveEvent& event);
  void DragLeave(TDocForm* form);
  void Drop(TDocForm* form, QDropEvent& event);

private:
  QWidget& FSurface;
  std::function<TDocForm*()> FCurrentForm;
  std::unique_ptr<TDocDropTarget> FTarget;
  TDocForm* FTargetForm = nullptr;
};

// The drag runner of the program's windows (QDrag::exec with copy and move).
class TQtDragRunner final : public IDragRunner {
public:
  uint8_t RunDrag(TDocForm& source, uint8_t allowed, bool& cameBack) override;
  // The window that started the drag saw it come back: the drag is cancelled and the window's
  // own drag resumes.
  static void DragCameBack();
};
