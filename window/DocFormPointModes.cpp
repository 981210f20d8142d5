// The main window's point modes in a document window (the magnifier's zoom around the click, the
// brushes applied after a selection), the right and middle buttons' other messages, and the
// transient marks the mouse leaves on the surface: the resize frame of an object, the drag icon
// of middle-button scrolling and the drag prompt in the status bar.
#include <algorithm>
#include <cmath>

#include "document/Doc.h"
#include "document/view/DocView.h"
#include "window/DocForm.h"
#include "window/DocFormCursors.h"
#include "window/DocFormDragDrop.h"
#include "window/DocFormServices.h"

namespace {

// Event sounds.
constexpr int32_t kZoomInSound = 10120, kZoomOutSound = 10100, kPointDragPromptSound = 10000;
// The status bar's message mode.
constexpr int32_t kStatusMessageMode = 2;
// The drag icon: a cursor image of 32 x 32 pixels centred 15 pixels from its corner.
constexpr int32_t kDragIconOffset = 15, kDragIconSize = 32;

// Half to even, as the frame's aspect is rounded.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

int32_t MagnifierStep(uint16_t keyState) {
  if (keyState & mkControl) return 10;
  if (keyState & mkShift) return 100;
  return 25;
}

void TDocForm::HandlePointModeClick(int32_t x, int32_t y, bool zoomIn, uint16_t keyState) {
  if (!IsLive()) return;
  if (x == kCentreOfTextArea) {
    x = FTextArea.Left + FTextArea.Width() / 2;
    y = FTextArea.Top + FTextArea.Height() / 2;
  }
  TDocHitInfo hit;
  HitTest(x, y, hit);
  TPoint pagePoint;
  if (hit.Page >= 0) {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    FView->GetPageRect(hit.Page, left, top, right, bottom);
    const TPoint view = WindowToDocPoint({x, y});
    pagePoint = {view.X - left, view.Y - top};
  }
  WindowShell().ZoomAtPoint(zoomIn, {x - FTextArea.Left, y - FTextArea.Top}, hit.Page, pagePoint,
                            MagnifierStep(keyState));
  TypingHelpers().PlayEvent(zoomIn ? kZoomInSound : kZoomOutSound, false);
}

void TDocForm::RButtonUp(const TMouseMessage&) {
  if (IsLive() && IsTrackingMouse()) CancelMode();
}

void TDocForm::RButtonDblClk(const TMouseMessage& message) {
  if (IsLive() && WindowShell().MouseMode() == 3) HandlePointModeClick(message.Point.X, message.Point.Y, false, message.KeyState);
}

void TDocForm::MButtonDown(const TMouseMessage& message) {
  if (!IsLive()) return;
  CancelMode();
  if (FHost) FHost->Activate();
  FMouse.MiddleScrolling = true;
  FMouse.PressPoint = message.Point;
  FMouse.DragIconPoint = message.Point;
  if (FHost) FHost->SetCapture();
  DrawDragIcon();
  WindowShell().HoverActivateDocTab();
}

void TDocForm::MButtonUp(const TMouseMessage&) {
  if (IsLive()) CancelMode();
}

void TDocForm::DrawDragIcon() {
  if (FMouse.DragIconDrawn || !FHost) return;
  FHost->DrawCursorImage(crWheelStationary,
                         {FMouse.DragIconPoint.X - kDragIconOffset, FMouse.DragIconPoint.Y - kDragIconOffset});
  FMouse.DragIconDrawn = true;
}

void TDocForm::EraseDragIcon() {
  if (!FMouse.DragIconDrawn) return;
  FMouse.DragIconDrawn = false;
  const int32_t left = FMouse.DragIconPoint.X - kDragIconOffset, top = FMouse.DragIconPoint.Y - kDragIconOffset;
  if (FHost) FHost->Invalidate({left, top, left + kDragIconSize, top + kDragIconSize});
}

void TDocForm::ShowDragPrompt(bool copying) {
  TWindowShell& shell = WindowShell();
  if (shell.StatusMode() != kStatusMessageMode && !FMouse.DragPromptShown) {
    FMouse.DragPromptShown = true;
    // An outside drag has its own feedback from the program it comes from.
    if (!FOleDragOver) TypingHelpers().PlayEvent(kPointDragPromptSound, false);
  }
  // What a drop would do: an outside drag goes by the effect its keys ask for, a clip of the
  // clip library is inserted.
  const char* prompt = "Move to where?   Hold the Ctrl key down to copy";
  if (FOleDragOver && FOleDragIsClip)
    prompt = "Insert to where?";
  else if (FOleDragOver ? FOleDragEffect == deCopy : copying)
    prompt = "Copy to where?";
  shell.ShowStatusMessage(prompt);
  FMouse.StatusMessageShown = true;
}

void TDocForm::HideTransientMarks() {
  if (FMouse.StatusMessageShown) {
    FMouse.StatusMessageShown = false;
    WindowShell().EndStatusMessage();
  }
  if (FMouse.Resize.FrameDrawn) DrawResizeFrame();
  if (FMouse.TablePart.GuideDrawn) DrawTableGuide();
  EraseDragIcon();
}

// ---- the resize frame ---------------------------------------------------------------------------

void TDocForm::TrackObjectResize(int32_t x, int32_t y) {
  TObjectResize& resize = FMouse.Resize;
  if (resize.FrameDrawn) DrawResizeFrame();
  const TPoint edge = WindowToDocPoint({x + resize.GrabOffset.X, y + resize.GrabOffset.Y});
  const TRect& start = resize.Start;
  TRect& frame = resize.Frame;
  frame = start;
  const uint8_t handle = resize.Handle;
  const bool left = handle == 1 || handle == 4 || handle == 6;
  const bool right = handle == 3 || handle == 5 || handle == 8;
  const bool top = handle >= 1 && handle <= 3;
  const bool bottom = handle >= 6 && handle <= 8;
  // A moved edge keeps the size measured from the opposite edge within the limits.
  if (left) frame.Left = std::clamp(edge.X, start.Right - resize.MaxWidth, start.Right - resize.MinWidth);
  if (right) frame.Right = std::clamp(edge.X, start.Left + resize.MinWidth, start.Left + resize.MaxWidth);
  if (top) frame.Top = std::clamp(edge.Y, start.Bottom - resize.MaxHeight, start.Bottom - resize.MinHeight);
  if (bottom) frame.Bottom = std::clamp(edge.Y, start.Top + resize.MinHeight, start.Top + resize.MaxHeight);
  // A corner of a picture that keeps its aspect moves along it.
  const bool corner = (left || right) && (top || bottom);
  if (corner && resize.KeepAspect && resize.NaturalHeight > 0 && resize.ScaleY > 0 && frame.Height() > 0) {
    const double aspect = static_cast<double>(resize.NaturalWidth) * resize.ScaleX /
                          (static_cast<double>(resize.NaturalHeight) * resize.ScaleY);
    const double ratio = static_cast<double>(frame.Width()) / frame.Height();
    if (ratio < aspect) {
      const int32_t width = RoundHalfEven(aspect * frame.Height());
      if (left) frame.Left = frame.Right - width;
      else frame.Right = frame.Left + width;
    } else if (ratio > aspect) {
      const int32_t height = RoundHalfEven(frame.Width() / aspect);
      if (top) frame.Top = frame.Bottom - height;
      else frame.Bottom = frame.Top + height;
    }
  }
  DrawResizeFrame();
  if (resize.NaturalWidth > 0 && resize.NaturalHeight > 0) {
    const auto percent = [](int32_t twips, int32_t natural) {
      return static_cast<int32_t>(std::lround(static_cast<double>(twips) * 100 / natural));
    };
    WindowShell().ShowStatusMessage(
        "Picture size: " + std::to_string(percent(FView->DevToTwips(frame.Width()), resize.NaturalWidth)) +
        "% on width, " + std::to_string(percent(FView->DevToTwips(frame.Height()), resize.NaturalHeight)) +
        "% on height");
    FMouse.StatusMessageShown = true;
  }
}

void TDocForm::DrawResizeFrame() {
  TObjectResize& resize = FMouse.Resize;
  resize.FrameDrawn = !resize.FrameDrawn;
  if (!FHost) return;
  const TPoint topLeft = DocToWindowPoint({resize.Frame.Left, resize.Frame.Top});
  const TPoint bottomRight = DocToWindowPoint({resize.Frame.Right, resize.Frame.Bottom});
  InvertFrame({topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y});
}

void TDocForm::InvertFrame(const TRect& r) {
  if (!FHost || r.Width() <= 0 || r.Height() <= 0) return;
  FHost->InvertSurface({r.Left, r.Top, r.Right, r.Top + 1});
  if (r.Height() > 1) FHost->InvertSurface({r.Left, r.Bottom - 1, r.Right, r.Bottom});
  if (r.Height() > 2) {
    FHost->InvertSurface({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    if (r.Width() > 1) FHost->InvertSurface({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
  }
}
