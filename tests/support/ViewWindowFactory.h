#pragma once
// Document windows without a display, made by a factory for the documents that ask: a fixed
// window of the factory's size that shows the view it is handed (the view goes with it). The
// factory records what stood when each window was asked for, keeps the windows it made and
// counts those gone. A window may answer that the mouse is being tracked.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"

namespace testsupport {

class TViewWindow final : public TFixedDocView {
public:
  TViewWindow(std::unique_ptr<TDocView> view, int32_t width, int32_t height, int32_t resolution,
              std::shared_ptr<int> gone)
      : TFixedDocView(width, height, resolution), View(std::move(view)), FGone(std::move(gone)) {
    if (View) View->SetWindow(this);
  }
  explicit TViewWindow(int32_t width = 800, int32_t height = 600) : TViewWindow(nullptr, width, height, 96, nullptr) {}
  ~TViewWindow() override {
    View.reset();
    if (FGone) ++*FGone;
  }
  bool IsTrackingMouse() const override { return Tracking; }

  std::unique_ptr<TDocView> View;
  bool Tracking = false;

private:
  std::shared_ptr<int> FGone;  // counts the windows gone, however long it outlives their factory
};

class TViewWindowFactory final : public TDocWindowFactory {
public:
  // What stood when the factory was asked for a window.
  struct TRequest {
    TDoc* Doc = nullptr;
    bool Constructing = true;
    int32_t Sections = 0;
    bool DocHadWindow = true;
    std::vector<TDocViewLink*> Views;  // the document's
    TDocView* Handed = nullptr;
    TDocWindow* HandedViewsWindow = nullptr;
    int32_t Resolution = 0;  // the handed view's
  };

  int32_t Resolution = 96;
  int32_t Width = 800, Height = 600;
  std::vector<TRequest> Requests;
  std::vector<TViewWindow*> Made;
  int WindowsGone() const { return *FGone; }

  int32_t ScreenResolution() const override { return Resolution; }
  std::unique_ptr<TDocWindow> CreateDocWindow(std::unique_ptr<TDocView> view) override {
    TDoc& doc = view->Doc();
    Requests.push_back({&doc, doc.Flag(dfConstructing), doc.SectionCount(), doc.Window() != nullptr, doc.Views(),
                        view.get(), view->Window(), view->Metrics.Resolution});
    auto window = std::make_unique<TViewWindow>(std::move(view), Width, Height, Resolution, FGone);
    Made.push_back(window.get());
    return window;
  }

private:
  std::shared_ptr<int> FGone = std::make_shared<int>(0);
};

}  // namespace testsupport
