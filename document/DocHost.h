#pragma once
// What a document asks of the subsystems built above the document model: its window, the
// document dispatcher and the option store, and the layout of its pages.
//
// Each provider registers its implementation at start-up; until then a built-in answer stands
// in (described with each interface), so that windowless documents, tools and tests work on
// their own. Registering nullptr puts the built-in answer back. Registered services are not
// owned and must outlive their registration.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/DocViewLink.h"
#include "platform/Geometry.h"

class TBox;
class TDoc;
class TField;
class TLine;
class TPage;
class TSection;
class TServiceBitmap;
struct TCaretShape;
struct TDocPos;

// The window of a document as its view sees it (document/view/DocView.h). The document owns the
// window its opener made for it (document/view/DocWindowFactory.h); the window shows the view it
// was handed.
class TDocWindow {
public:
  virtual ~TDocWindow();
  // The client area in pixels.
  virtual int32_t ClientWidth() const = 0;
  virtual int32_t ClientHeight() const = 0;
  // Dots per inch of the screen the window is on.
  virtual int32_t ScreenResolution() const = 0;
  // Screen pixels per client pixel (the device pixel ratio, a whole number): the off-screen
  // bitmap is made at it. Built-in: 1.
  virtual int32_t PixelRatio() const { return 1; }
  // Places rulers and scroll bars for the view mode, so that the client size is final.
  virtual void ArrangeBars() = 0;
  // The scrollable extent and page steps in view units. Built-in answers: nothing.
  virtual void SetScrollBars(int32_t extentWidth, int32_t extentHeight, int32_t pageStepX, int32_t pageStepY);
  virtual void Repaint() = 0;
  // Brings the window to the front as the active document window.
  virtual void Activate() = 0;
  // The document goes away while the program runs on: the window forgets it, closes and frees
  // itself later. After this call the document no longer owns the window.
  virtual void DetachAndClose() = 0;

  // ---- painting, scrolling and the caret (built-in: nothing happens)

  // The text area within the client area (rulers and bars left out). Built-in: the client area.
  virtual TRect TextArea() const;
  // Copies a rectangle of the composed off-screen bitmap to the same place of the window's
  // surface.
  virtual void CopyToSurface(const TServiceBitmap& bitmap, const TRect& rect);
  // Moves the surface's pixels by (dx, dy) within the text area and marks the uncovered strip
  // for repainting.
  virtual void ScrollSurface(int32_t dx, int32_t dy);
  // Paints the marked parts now.
  virtual void UpdateNow();
  // The scroll bars' positions (change notification suppressed) and their page sizes, which
  // follow the text area.
  virtual void SetScrollPositions(int32_t x, int32_t y);
  virtual void RefreshRulers();
  virtual bool HasFocus() const;
  // The caret: a bar of the shape's size (or its slanted bitmap), placed in client coordinates.
  virtual void CreateCaret(const TCaretShape& shape);
  virtual void DestroyCaret();
  virtual void PlaceCaret(int32_t x, int32_t y);
  // Cannot fail: a paint left through an error shows the caret it hid again.
  virtual void ShowCaret(bool visible) noexcept;
  // The window's mouse modes end (tracking, auto-scroll, capture): the layout they worked on was
  // rebuilt.
  virtual void CancelMouseMode();
  // Inverts the caret's rectangle (client coordinates) on the window, or for a slanted shape
  // combines its bitmap there.
  virtual void InvertCaret(const TRect& rect, const TCaretShape& shape);

  // The window is in one of its mouse-tracking states (selecting, dragging, a ruler's marker
  // being moved); callers refuse or postpone work meanwhile. Built-in: false.
  virtual bool IsTrackingMouse() const;
  // The same, apart from the states that only follow the mouse outside a drag. Built-in: false.
  // The program's document window does not answer it: no command of the program postpones work
  // for a drag alone (IsTrackingMouse covers the drags), so the built-in answer holds.
  virtual bool IsDraggingInWindow() const;
  // The x range (line-relative view pixels, sorted) of the rectangular selection the mouse made;
  // false when there is none. Built-in: none.
  virtual bool ColumnBlockRange(int32_t& left, int32_t& right) const;
  // The fields, hyperlinks and tables of contents the window found at the place of its last
  // hit test or menu (the field commands work on them). Built-in: none.
  virtual std::vector<TField*> ListedFields() const;
};

// A window with a fixed client area that paints nothing.
class TFixedDocView : public TDocWindow {
public:
  TFixedDocView(int32_t width = 800, int32_t height = 600, int32_t resolution = 96)
      : Width(width), Height(height), Resolution(resolution) {}
  int32_t ClientWidth() const override { return Width; }
  int32_t ClientHeight() const override { return Height; }
  int32_t ScreenResolution() const override { return Resolution; }
  void ArrangeBars() override { ++BarArrangements; }
  void SetScrollBars(int32_t extentWidth, int32_t extentHeight, int32_t pageStepX, int32_t pageStepY) override {
    ScrollExtentWidth = extentWidth;
    ScrollExtentHeight = extentHeight;
    PageStepX = pageStepX;
    PageStepY = pageStepY;
    ++ScrollBarRanges;
  }
  void Repaint() override { ++Repaints; }
  void Activate() override { ++Activations; }
  void DetachAndClose() override { delete this; }

  // What the document asked of the window, for tests.
  TRect TextArea() const override { return Area.IsEmpty() ? TRect{0, 0, Width, Height} : Area; }
  void CopyToSurface(const TServiceBitmap&, const TRect& rect) override { Copied.push_back(rect); }
  void ScrollSurface(int32_t dx, int32_t dy) override { Scrolls.push_back({dx, dy}); }
  void UpdateNow() override { ++Updates; }
  void SetScrollPositions(int32_t x, int32_t y) override {
    ScrollPos = {x, y};
    ++ScrollBarSettings;
  }
  void RefreshRulers() override { ++RulerRefreshes; }
  bool HasFocus() const override { return Focused; }
  void CreateCaret(const TCaretShape& shape) override;
  void DestroyCaret() override { CaretCreated = false; }
  void PlaceCaret(int32_t x, int32_t y) override { CaretPos = {x, y}; }
  void ShowCaret(bool visible) noexcept override { CaretVisible = visible; }
  void InvertCaret(const TRect& rect, const TCaretShape&) override { InvertedCarets.push_back(rect); }

  int32_t Width, Height, Resolution;
  int32_t BarArrangements = 0;
  int32_t ScrollBarRanges = 0;  // once per page arrangement
  int32_t Repaints = 0;
  int32_t Activations = 0;
  TRect Area;  // empty: the whole client area
  std::vector<TRect> Copied;
  std::vector<TPoint> Scrolls;
  int32_t Updates = 0;
  int32_t ScrollExtentWidth = 0, ScrollExtentHeight = 0, PageStepX = 0, PageStepY = 0;
  TPoint ScrollPos;
  int32_t ScrollBarSettings = 0;
  int32_t RulerRefreshes = 0;
  bool Focused = false;
  bool CaretCreated = false;
  int32_t CaretWidth = 0, CaretHeight = 0;
  bool CaretSlanted = false;
  TPoint CaretPos;
  bool CaretVisible = false;
  std::vector<TRect> InvertedCarets;
};

// What documents ask of the program, by role. Each role has its accessor, so that a caller
// depends only on the one it asks; the program answers all four with one object (TDocHost).

// The documents the program holds open (the document dispatcher).
class TOpenDocList {
public:
  virtual ~TOpenDocList();
  // The program is ending (windows are freed with their documents). Built-in: false.
  virtual bool ApplicationEnding() const = 0;
  // The active document forgets doc when it is doc. Built-in: nothing.
  virtual void ForgetDocument(TDoc& doc) = 0;
  virtual void EnterSensitiveOperation(TDoc& doc) = 0;
  virtual void LeaveSensitiveOperation() = 0;
  // An error broke off a sensitive operation of the document: the emergency path (offer to save
  // the document, then close it). Built-in: the message goes to the standard error stream.
  virtual void SensitiveOperationFailed(TDoc& doc, const std::string& message);
  // Calls fn for every document the dispatcher holds open. Built-in: none.
  virtual void ForEachOpenDoc(const std::function<void(TDoc&)>& fn) = 0;
  // An open document has this file name (compared without case). Built-in: false.
  virtual bool IsDocOpen(const std::string& fileName) const = 0;
  // The document is the active one. Built-in: true.
  virtual bool IsActiveDoc(const TDoc& doc) const;
  // Two documents shown side by side with synchronised scrolling on: the other one of doc.
  // Built-in: none.
  virtual TDoc* SyncScrollPartner(const TDoc& doc) const;
};

// The user's preferences and folders as documents take them (the option store).
class TDocPreferences {
public:
  virtual ~TDocPreferences();
  // The user name that new documents take as author. Built-in: empty.
  virtual AnsiString UserName() const = 0;
  // The folder new documents are named in, ending in "/". Built-in: the user's documents
  // folder of the program.
  virtual std::string DocumentsFolder() const = 0;
  // The counter of new-document names kept with the options, 1 to 99. Built-in: kept here.
  virtual int32_t NewDocCounter() const = 0;
  virtual void SetNewDocCounter(int32_t value) = 0;
  // The file extension of a document format id, without the dot. Built-in: "rtf", "doc",
  // "docx", "odt", "cod", "wri", "txt".
  virtual std::string FormatExtension(int32_t formatId) const = 0;
  // The file lies in the program's templates folder. Built-in: false.
  virtual bool IsInTemplatesFolder(const std::string& fileName) const = 0;
  // The per-file writing record of a saved document. Built-in: nothing.
  virtual void StoreWritingRecord(const std::string& fileName, int32_t editingSeconds,
                                  int32_t typedChars, int32_t dayNumber) = 0;
  // The View setting "PicPlchld": pictures are painted as placeholders. Built-in: false.
  virtual bool PicturePlaceholders() const = 0;
  // The view mode new documents start in; changing a document's view mode remembers it.
  virtual int32_t NewDocViewMode() const = 0;
  virtual void SetNewDocViewMode(int32_t mode) = 0;
  // The options' print-preview zoom (percent and mode).
  virtual void PrintPreviewZoom(int32_t& percent, int32_t& mode) const = 0;
  virtual void SetPrintPreviewZoom(int32_t percent, int32_t mode) = 0;
};

// What views tell the rest of the program after they changed, and the display state they
// paint in (the main window and the dispatcher).
class TViewNotifications {
public:
  virtual ~TViewNotifications();
  // Menus, toolbars and the status bar must refresh their command states. Built-in: nothing.
  virtual void InvalidateCommandStates() = 0;
  // ... at once (the status bar's page count). Built-in: as InvalidateCommandStates.
  virtual void UpdateCommandStates();
  // Painting is suspended for every document (the dispatcher's flag). Built-in: false. The
  // program's dispatcher never suspends painting of all documents (each document holds its own
  // painting through its sensitive operations), so the built-in answer is its answer.
  virtual bool PaintSuspended() const;
  // Documents show as one sheet of page background without page frames (the dispatcher's
  // pageless display). Built-in: false. The program has no pageless display; views made for
  // one (the tests' hosts) answer true.
  virtual bool PagelessDisplay() const;
  // Makes the palette for painting the document active: in print preview the default palette,
  // so that the preview shows the paper's colours, else the user's scheme (the dispatcher also
  // applies the mode's view options here). Nothing for nullptr. Built-in: so, on the colour
  // manager.
  void SelectPalette(const TDoc* doc);
  // After a paint: the palette of the active document is made active again, for what paints
  // next (rulers, other windows). Built-in: the user's scheme, as no document of its own is
  // active. Cannot fail: a paint left through an error still gives the palette back.
  void SelectActiveDocPalette() noexcept;
};

// The program's clock.
class TDocClock {
public:
  virtual ~TDocClock();
  // Milliseconds of a monotonic clock. Built-in: the steady clock.
  virtual uint32_t TickCount() const = 0;
};

// The four roles answered by one object.
class TDocHost : public TOpenDocList, public TDocPreferences, public TViewNotifications, public TDocClock {
public:
  ~TDocHost() override;
};
// Registers the host for every role; nullptr puts the built-in answers back.
void RegisterDocHost(TDocHost* host);
TOpenDocList& OpenDocList();
TDocPreferences& DocPreferences();
TViewNotifications& ViewNotifications();
const TDocClock& DocClock();

// The pages of a document as line formatting and pagination build them.
class TDocLayout {
public:
  virtual ~TDocLayout();
  virtual int32_t PageCount() const = 0;
  // The page of that index; nullptr outside the pages. Built-in: nullptr.
  virtual TPage* PageAt(int32_t page) const;
  // Frees the pages from index on. Built-in: nothing.
  virtual void FreePagesFrom(int32_t page);
  // The section whose page parameters a page has.
  virtual TSection* PageSection(int32_t page) const = 0;
  // The page's box tree shows text of a paragraph within first..last.
  virtual bool PageHasTextIn(int32_t page, int32_t firstPar, int32_t lastPar) const = 0;
  // Lays the whole document out again; the views follow as far as the caller asks.
  virtual void LayOut(const TViewFollow& follow) = 0;
  // The left edge of an arranged page in zoomed device units of the document's view; false
  // when the page has no place yet. Built-in: none. The paginated layout does not place pages
  // side by side, so it leaves the answer to the view, which keeps the text-width zoom inside
  // the document's extent.
  virtual bool PageLeft(int32_t page, int32_t& x) const;

  // What line formatting asks about the boxes that hold a document's lines (see TLayoutHost).
  // Built-in: the line is in no box (nothing to clear; no line follows; one column).
  virtual void LineFreed(TLine& line);
  virtual bool NextLineTopInBox(const TLine& line, int32_t& top) const;
  virtual bool BoxInSingleColumnSection(const TBox* box) const;
};

// The sentence queries of the editing operations, as naming a document needs them.
// Built-in: the one-line text up to the first sentence-end character that a blank or the
// paragraph's end follows (or the whole paragraph).
class TSentenceQueries {
public:
  virtual ~TSentenceQueries();
  virtual WideString FirstSentence(TDoc& doc, int32_t par) const = 0;
};
void RegisterSentenceQueries(const TSentenceQueries* queries);
const TSentenceQueries& SentenceQueries();

// The editing side's caret move (typing attributes, caret shape, scrolling into view), as the
// view needs it when the caret goes to a position located again after the whole document was
// laid out anew. Until editing registers it there is none, and the view only places the caret.
class TCaretMoves {
public:
  virtual ~TCaretMoves();
  virtual void SetCaretPos(TDoc& doc, const TDocPos& pos, const TViewFollow& follow) const = 0;
};
void RegisterCaretMoves(const TCaretMoves* moves);
// nullptr while none is registered.
const TCaretMoves* CaretMoves();

// Makes the layout of a document. Built-in: a document without pages whose layout does
// nothing.
class TDocLayoutFactory {
public:
  virtual ~TDocLayoutFactory();
  virtual std::unique_ptr<TDocLayout> CreateDocLayout(TDoc& doc) = 0;
};
void RegisterDocLayoutFactory(TDocLayoutFactory* factory);
TDocLayoutFactory& DocLayoutFactory();
