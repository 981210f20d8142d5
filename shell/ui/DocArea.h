#pragma once
// The main window's document area: each open document's window stands in a sub-window of the
// MDI area. The window subsystem hands over the widget of a document's window (WidgetOf); until
// it does, or for a document without one, a placeholder stands in. The sub-window owns the
// widget from then on and frees it when the document leaves, so the window subsystem keeps its
// widget through a QPointer.
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include "shell/DocPlacement.h"

class QMdiArea;
class QMdiSubWindow;
class QWidget;

class TMdiDocArea final : public QObject, public IDocPlacement {
public:
  explicit TMdiDocArea(QMdiArea& area);
  ~TMdiDocArea() override;

  // The widget of a document's window; nullptr: the placeholder.
  std::function<QWidget*(TDoc& doc)> WidgetOf;
  // The user (or the area) activated a document's sub-window; nullptr when none is active.
  std::function<void(TDoc* doc)> OnActivated;
  // The user asked to close a document's sub-window; the dispatcher decides.
  std::function<void(TDoc& doc)> OnCloseRequested;

  QMdiSubWindow* SubWindowOf(const TDoc& doc) const;
  // The placeholder of a document that has no window widget.
  static bool IsPlaceholder(const QWidget* widget);

  void AddDocWindow(TDoc& doc, bool maximise) override;
  void ActivateDocWindow(TDoc& doc) override;
  void SetDocCaption(TDoc& doc, const std::string& caption) override;
  void RemoveDocWindow(TDoc& doc) override;
  bool IsLive(const TDoc& doc) const override;
  bool IsMaximized(const TDoc& doc) const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDoc* DocOf(const QMdiSubWindow* window) const;

  QMdiArea& FArea;
  std::vector<std::pair<TDoc*, QPointer<QMdiSubWindow>>> FWindows;
  bool FAdding = false;
};
