#pragma once
// The "Full preview" of list previews that are too small: controls that show list previews (the
// Bullets and Numbering dialog's preview and gallery, the Lists page's tiles) register here;
// while the mouse rests on a truncated preview a tiny button shows at its corner without taking
// the focus, and clicking it opens a borderless pop-up with the whole preview at the place of
// the small one, which closes as soon as it loses the focus.
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <vector>

#include "dialogs/ListPreview.h"

class QTimer;
class QToolButton;

// A control with list previews: asked, for a screen point, whether a truncated preview lies
// under it (then the button's and the preview's screen places and its measurements), and
// asked for a preview drawn whole into an image of the pop-up's inner size.
struct TListPreviewRegistration {
  QWidget* Control = nullptr;
  std::function<bool(QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics)> HitTest;
  std::function<QImage(const QSize& size, int32_t itemIndex)> Render;
};

void AddListPreviewBox(const TListPreviewRegistration& registration);
void RemoveListPreviewBox(QWidget* control);

// The small button at the corner of a truncated preview.
class TFullListPreviewButtonForm : public QWidget {
  Q_OBJECT
public:
  TFullListPreviewButtonForm();
  QToolButton* Button;
  // Where it is shown for, and what the pop-up is to show.
  TListPreviewRegistration Registration;
  QPoint Origin;
  TListPreviewMetrics Metrics;
  // Hides the button and opens the pop-up.
  void ShowFullPreview();

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The pop-up with the whole preview, drawn once when it opens (a paint only copies it).
class TFullListPreviewForm : public QWidget {
  Q_OBJECT
public:
  TFullListPreviewForm(const TListPreviewRegistration& registration, QPoint origin, const TListPreviewMetrics& metrics);
  ~TFullListPreviewForm() override;
  const QImage& Picture() const { return FPicture; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage FPicture;
};

// The one pop-up shown (nullptr: none), and the button form (nullptr until first needed).
TFullListPreviewForm* FullListPreview();
TFullListPreviewButtonForm* FullListPreviewButton();
// One look where the mouse is: the button shown over a truncated preview, hidden elsewhere
// (the registrations' timer runs it; tests may call it).
void UpdateFullListPreviewButton();
