#include "window/ui/DocFormDragDrop.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "core/Messages.h"
#include "document/Doc.h"
#include "editing/Selection.h"
#include "platform/ui/QtClipboard.h"
#include "window/ClipboardManager.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"
#include "window/ui/GuardedStep.h"

namespace {

bool gCameBack = false;

// The formats of dropped data. The clip library's private format carries no data and tells the
// window to insert the current clip: it counts only when this process's clip page started the
// drag (Qt names the source widget only for a drag of this process); from anyone else it is
// dropped.
std::vector<TClipItem> DroppedItems(const QDropEvent& event) {
  std::vector<TClipItem> items = MimeDataItems(event.mimeData());
  if (!event.source())
    items.erase(std::remove_if(items.begin(), items.end(), [](const TClipItem& item) { return item.first == cfClipLibrary; }),
                items.end());
  return items;
}

uint8_t AllowedOf(Qt::DropActions actions) {
  return static_cast<uint8_t>(((actions & Qt::CopyAction) ? deCopy : 0) | ((actions & Qt::MoveAction) ? deMove : 0));
}

Qt::DropAction ActionOf(uint8_t effect) {
  return effect == deMove ? Qt::MoveAction : effect == deCopy ? Qt::CopyAction : Qt::IgnoreAction;
}

uint16_t KeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  return static_cast<uint16_t>(((buttons & Qt::LeftButton) ? mkLButton : 0) |
                               ((buttons & Qt::RightButton) ? mkRButton : 0) |
                               ((modifiers & Qt::ShiftModifier) ? mkShift : 0) |
                               ((modifiers & Qt::ControlModifier) ? mkControl : 0));
}

// The selection of a dragging window, rendered one format at a time when the drop asks.
class TSelectionMimeData final : public QMimeData {
public:
  explicit TSelectionMimeData(TDoc& doc) : FDoc(doc) {
    const TCompoundFragment& selection = doc.Edit.Selection;
    FPicture = selection.Count() == 1 && IsSingleObjectRange(doc, *selection.GetRange(0));
  }
  QStringList formats() const override {
    if (FPicture) return {QStringLiteral("text/rtf"), QStringLiteral("image/png")};
    return {QStringLiteral("text/rtf"), QStringLiteral("text/plain")};
  }
  bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    int32_t format = 0;
    if (mimeType == QLatin1String("text/rtf"))
      format = cfRichText;
    else if (mimeType == QLatin1String("text/plain") && !FPicture)
      format = cfUnicodeText;
    else if (mimeType == QLatin1String("image/png") && FPicture)
      format = cfBitmap;
    if (!format) return {};
    std::string bytes;
    Guarded([&] { ClipboardManager().RenderSelectionFormat(FDoc, format, bytes); });
    if (format == cfUnicodeText) {
      const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size() / 2));
      if (type.id() == QMetaType::QString) return text;
      return text.toUtf8();
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }

private:
  TDoc& FDoc;
  bool FPicture = false;
};

}  // namespace

void TDocFormDropHandler::DragEnter(TDocForm* form, QDragEnterEvent& event) {
  FTarget.reset();
  FTargetForm = nullptr;
  if (!form) return;
  // The window's own drag came back: the toolkit's drag ends and the window's own resumes.
  if (form->OleDragRunning()) {
    TQtDragRunner::DragCameBack();
    event.ignore();
    return;
  }
  TMemoryClipboard data;
  data.SetForeignContent(DroppedItems(event));
  FTarget = std::make_unique<TDocDropTarget>(*form);
  FTargetForm = form;
  const QPoint at = event.position().toPoint();
  uint8_t effect = deNone;
  Guarded([&] {
    effect = FTarget->DragEnter(data, KeysOf(event.buttons(), event.modifiers()), {at.x(), at.y()},
                                AllowedOf(event.possibleActions()));
  });
  if (effect == deNone) {
    event.ignore();
    return;
  }
  event.setDropAction(ActionOf(effect));
  event.accept();
}

void TDocFormDropHandler::DragMove(TDocForm* form, QDragMoveEvent& event) {
  if (!FTarget || form != FTargetForm) {
    event.ignore();
    return;
  }
  const QPoint at = event.position().toPoint();
  uint8_t effect = deNone;
  Guarded([&] { effect = FTarget->DragOver(KeysOf(event.buttons(), event.modifiers()), {at.x(), at.y()}); });
  if (effect == deNone) {
    event.ignore();
    return;
  }
  event.setDropAction(ActionOf(effect));
  event.accept();
}

void TDocFormDropHandler::DragLeave(TDocForm* form) {
  if (FTarget && form == FTargetForm) Guarded([&] { FTarget->DragLeave(); });
  FTarget.reset();
  FTargetForm = nullptr;
}

void TDocFormDropHandler::Drop(TDocForm* form, QDropEvent& event) {
  std::unique_ptr<TDocDropTarget> target = std::move(FTarget);
  FTargetForm = nullptr;
  if (!target || !form) {
    event.ignore();
    return;
  }
  auto data = std::make_shared<TMemoryClipboard>();
  data->SetForeignContent(DroppedItems(event));
  const QPoint at = event.position().toPoint();
  const uint16_t keys = KeysOf(event.buttons(), event.modifiers());
  const uint8_t allowed = AllowedOf(event.possibleActions());
  if (DragState().SourceDoc || !(allowed & deCopy)) {
    // A drag from one of the program's windows (or a source that only moves): the effect the
    // source acts on is what the drop recorded.
    uint8_t effect = deNone;
    Guarded([&] { effect = target->Drop(*data, keys, {at.x(), at.y()}); });
    event.setDropAction(ActionOf(effect));
    if (effect == deNone)
      event.ignore();
    else
      event.accept();
    return;
  }
  // Another program's data: it stays with its source (a copy), and the paste runs on the copy
  // of the data once the event has returned.
  event.setDropAction(Qt::CopyAction);
  event.accept();
  QPointer<QWidget> surface(&FSurface);
  std::shared_ptr<TDocDropTarget> pending(std::move(target));
  QTimer::singleShot(0, &FSurface, [this, surface, form, pending, data, keys, at] {
    // The window may have closed meanwhile.
    if (!surface || FCurrentForm() != form) return;
    Guarded([&] { pending->Drop(*data, keys, {at.x(), at.y()}); });
  });
}

void TQtDragRunner::DragCameBack() {
  gCameBack = true;
  QDrag::cancel();
}

uint8_t TQtDragRunner::RunDrag(TDocForm& source, uint8_t allowed, bool& cameBack) {
  auto* widget = dynamic_cast<TDocFormWidget*>(&source.Host());
  if (!widget || !source.Document()) return deNone;
  gCameBack = false;
  QDrag* drag = new QDrag(&widget->Surface());
  drag->setMimeData(new TSelectionMimeData(*source.Document()));
  Qt::DropActions actions;
  if (allowed & deCopy) actions |= Qt::CopyAction;
  if (allowed & deMove) actions |= Qt::MoveAction;
  const Qt::DropAction result = drag->exec(actions, Qt::MoveAction);
  cameBack = gCameBack;
  gCameBack = false;
  if (cameBack) return deNone;
  return result == Qt::MoveAction ? deMove : result == Qt::CopyAction ? deCopy : deNone;
}
