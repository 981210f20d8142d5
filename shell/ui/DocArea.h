#pragma once
// The main window's document area: each open document's window stands in a sub-window of the
// MDI area. The window subsystem puts a document's window into the area (through the area's
// owner); for a document without such a window a placeholder sub-window stands in. The area frees the
// sub-window when the document leaves, before the document itself goes, so the window
// subsystem must let its sub-window be freed first.
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include "shell/documents/DocPlacement.h"

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Who the area answers to: the documents' side, which places their windows and decides.
class IDocAreaOwner {
public:
  virtual ~IDocAreaOwner() = default;
  // Puts the document's window into the area, shown (maximised when asked), and returns its
  // sub-window; nullptr when the document has no window of that kind.
  virtual QMdiSubWindow* PlaceWindow(QMdiArea& area, TDoc& doc, bool maximise) = 0;
  // The user (or the area) activated a document's sub-window.
  virtual void Activated(TDoc& doc) = 0;
  // The user asked to close a document's sub-window; the owner decides.
  virtual void CloseRequested(TDoc& doc) = 0;
};

class TMdiDocArea final : public QObject, public IDocPlacement {
public:
  // The owner is only asked once a document's window is added, so it may still be in the making.
  TMdiDocArea(QMdiArea& area, IDocAreaOwner& owner);
  ~TMdiDocArea() override;

  QMdiSubWindow* SubWindowOf(const TDoc& doc) const;
  // The placeholder of a document that has no window of its own.
  static bool IsPlaceholder(const QWidget* widget);

  void AddDocWindow(TDoc& doc, bool maximise) override;
  void ActivateDocWindow(TDoc& doc) override;
  void SetDocCaption(TDoc& doc, const std::string& caption) override;
  void RemoveDocWindow(TDoc& doc) override;
  void HideDocWindow(TDoc& doc) override;
  bool IsLive(const TDoc& doc) const override;
  bool IsMaximized(const TDoc& doc) const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDoc* DocOf(const QMdiSubWindow* window) const;
  void KeepMaximised(bool maximised);

  QMdiArea& FArea;
  IDocAreaOwner& FOwner;
  std::vector<std::pair<TDoc*, QPointer<QMdiSubWindow>>> FWindows;
  bool FAdding = false;
};
