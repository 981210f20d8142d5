#pragma once
// The windows of documents, as the opener of a document makes them: the document first, then the
// view that will show it, then the window, which is handed the view and shows it. The window owns
// its view from then on and frees it when it goes (with its document, or when it closes after the
// document left it); the view points back at its window without owning it.
//
// Any view can be shown this way, the first one of a document or another one beside it (print
// preview beside the page view): the window never makes a view of its own.
#include <cstdint>
#include <memory>

class TDoc;
class TDocView;
class TDocWindow;

// Makes the window of a document that has one. The program registers one at start-up; until
// then none is registered, and documents are made without windows.
class TDocWindowFactory {
public:
  virtual ~TDocWindowFactory();
  // Dots per inch of the screen the factory's windows are on: a view for one of them is built at
  // it before the window exists.
  virtual int32_t ScreenResolution() const = 0;
  // A window that shows the view (of the view's document) and owns it.
  virtual std::unique_ptr<TDocWindow> CreateDocWindow(std::unique_ptr<TDocView> view) = 0;
};
void RegisterDocWindowFactory(TDocWindowFactory* factory);

// Gives a finished document its view and window through the registered factory: the view at the
// factory's screen resolution, then the window showing it; the document owns the window. A
// windowless document, a document that has its window, or one opened while no factory is
// registered gets none. Returns the document's window.
TDocWindow* OpenDocWindow(TDoc& doc);
