/*
 * The fixture puts a real TDocForm on a host that has no screen, so tests can drive the window by
 * direct calls and then read what it asked for. Calls go from the test into the form, and from the
 * form out to the host and to the editing, shell and helper doubles, whose public fields a test
 * also presets to stage a situation. The doubles have to be registered before the base SetUp. A
 * test adds its paragraphs first, then calls Show, and then sends keys or mouse events.
 */
#pragma once
// A document window without a display: the form over a recording host, with the shared
// recording editing operations, shell and typing helpers that record what the window asks of
// them. Documents are paginated with the fixed-advance font (8 pixels a character).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/PaginationFixture.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"
#include "editing/Selection.h"
#include "support/RecordingTypingHelpers.h"
#include "support/RecordingWindowEditing.h"
#include "support/RecordingWindowShell.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/DocFormSpellingMenu.h"

namespace windowtest {

// Queries are answered from fields that a test may set beforehand. Requests are either appended to
// lists, which grow until the test clears them, or overwrite a field that keeps the latest value.
class RecordingHost : public IDocFormHost {
public:
  TRect ClientRect() const override { return Client; }
  // Keep this equal to FormFactory::ScreenResolution, or the form and whoever asks the factory
  // would measure by different scales.
  int32_t ScreenResolution() const override { return 96; }
  int32_t PixelRatio() const override { return 1; }
  bool HasFocus() const override { return Focused; }
  void PlaceBars(const TBarLayout& layout) override { Bars = layout; }
  // The third and fourth values are dropped, so a test can check the ranges and the large steps
  // but not those two.
  void SetScrollRanges(int32_t maxX, int32_t maxY, int32_t, int32_t, int32_t largeX, int32_t largeY) override {
    MaxX = maxX;
    MaxY = maxY;
    LargeX = largeX;
    LargeY = largeY;
  }
  void SetScrollPositions(int32_t x, int32_t y) override { ScrollPos = {x, y}; }
  void RefreshRulers() override {}
  void CopyToSurface(const TServiceBitmap&, const TRect& rect) override { Copied.push_back(rect); }
  // The offset is stored in a TPoint as X = dx and Y = dy; the scrolled rectangle is not kept.
  void ScrollSurface(const TRect&, int32_t dx, int32_t dy) override { Scrolls.push_back({dx, dy}); }
  void Invalidate(const TRect& rect) override { Invalidated.push_back(rect); }
  void UpdateNow() override { ++Updates; }
  void InvertSurface(const TRect& rect) override { Inverted.push_back(rect); }
  void DrawCursorImage(int32_t cursor, TPoint topLeft) override { CursorImages.push_back({cursor, topLeft}); }
  void CancelRulerDrags() override { ++RulerDragsCancelled; }
  int RulerDragsCancelled = 0;
  std::vector<std::pair<int32_t, TPoint>> CursorImages;
  void CreateCaret(const TCaretShape& shape) override {
    CaretCreated = true;
    CaretShape = shape;
  }
  // CaretVisible is left as it was, so it can still be true after the caret is destroyed; check
  // both flags where that matters.
  void DestroyCaret() override { CaretCreated = false; }
  void PlaceCaret(int32_t x, int32_t y) override { CaretPos = {x, y}; }
  void ShowCaret(bool visible) override { CaretVisible = visible; }
  // The request is counted and nothing calls the form back, so a test that wants the caret shown
  // calls ShowCaretNow itself.
  void QueueShowCaret() override { ++QueuedShows; }
  // No timer ever fires here; the id and the interval are recorded for the test to compare.
  void StartTimer(int32_t id, int32_t ms) override { Timers.push_back({id, ms}); }
  void StopTimer(int32_t id) override { Stopped.push_back(id); }
  bool HasCapture() const override { return Capture; }
  void ReleaseCapture() override { Capture = false; }
  void ShowPageHint(const WideString& text, const TRect&) override { Hints.push_back(text); }
  // A fixed 6 pixels a character makes hint widths predictable: 10 characters give 60.
  int32_t HintTextWidth(const WideString& text) const override { return static_cast<int32_t>(text.size()) * 6; }
  int32_t ScreenWidth() const override { return Screen; }
  void Activate() override { ++Activations; }
  void FormDestroyed() override { ++Destroyed; }
  void SetCapture() override { Capture = true; }
  void SetCursor(int32_t cursor) override { Cursor = cursor; }
  int32_t WheelScrollLines() const override { return WheelLines; }
  int32_t WheelLines = 3;
  int32_t DoubleClickTime() const override { return DoubleClickMs; }
  int32_t DoubleClickMs = 500;
  struct Popup {
    std::vector<std::string> Parts;
    TPoint Point;
    TRect Exclusion;
  };
  // Nothing opens and the call returns at once. Entries add up over several calls, so clear Popups
  // before the action whose menu is to be checked.
  void ShowCommandPopup(const std::vector<std::string>& parts, TPoint point, const TRect& exclusion) override {
    Popups.push_back({parts, point, exclusion});
  }
  void ShowSpellingPopup(const TSpellingMenu& menu, TPoint point, const TRect& exclusion) override {
    SpellingMenus.push_back({menu, point, exclusion});
  }
  struct SpellingPopup {
    TSpellingMenu Menu;
    TPoint Point;
    TRect Exclusion;
  };
  std::vector<SpellingPopup> SpellingMenus;
  int32_t Cursor = 0;
  std::vector<Popup> Popups;

  TRect Client{0, 0, 400, 300};
  int32_t Screen = 1920;
  bool Focused = true;
  TBarLayout Bars;
  int32_t MaxX = 0, MaxY = 0;
  int32_t LargeX = 0, LargeY = 0;
  TPoint ScrollPos;
  std::vector<TRect> Copied, Invalidated, Inverted;
  std::vector<TPoint> Scrolls;
  int Updates = 0;
  bool CaretCreated = false, CaretVisible = false;
  TCaretShape CaretShape;
  TPoint CaretPos;
  int QueuedShows = 0;
  std::vector<std::pair<int32_t, int32_t>> Timers;
  std::vector<int32_t> Stopped;
  bool Capture = false;
  std::vector<WideString> Hints;
  int Activations = 0;
  int Destroyed = 0;
};

class FormFactory : public TDocWindowFactory {
public:
  int32_t ScreenResolution() const override { return 96; }
  // The form gets a reference to a host that the factory owns. Hosts are held by pointer, so
  // growth of the vector does not move them and earlier references stay valid.
  std::unique_ptr<TDocWindow> CreateDocWindow(std::unique_ptr<TDocView> view) override {
    Hosts.push_back(std::make_unique<RecordingHost>());
    return std::make_unique<TDocForm>(std::move(view), *Hosts.back());
  }
  std::vector<std::unique_ptr<RecordingHost>> Hosts;
};

class DocFormTest : public pagination::PaginationTest {
protected:
  void SetUp() override {
    RegisterDocWindowFactory(&Factory);
    RegisterWindowEditing(&Editing);
    RegisterWindowShell(&Shell);
    RegisterTypingHelpers(&Helpers);
    // Set before the base SetUp runs, so that it already holds for whatever the base sets up.
    Windowless = false;
    pagination::PaginationTest::SetUp();
  }
  void TearDown() override {
    // The base goes first, while the doubles are still registered, so that calls made during its
    // clean-up reach them. The registrations are then cleared because they point at members of
    // this fixture, which is about to be destroyed.
    pagination::PaginationTest::TearDown();
    RegisterTypingHelpers(nullptr);
    RegisterWindowShell(nullptr);
    RegisterWindowEditing(nullptr);
    RegisterDocWindowFactory(nullptr);
  }

  // The document must have a window made by FormFactory; otherwise the cast gives null and there
  // is nothing to refer to.
  TDocForm& Form() const { return *dynamic_cast<TDocForm*>(Doc->Window()); }
  // The newest host, which is that of the window created last. After a second window is created
  // this no longer returns the first one's host.
  RecordingHost& Host() const { return *Factory.Hosts.back(); }
  // Lays the document out and shows it in the window with the caret at (par, char).
  void Show(int32_t par = 0, int32_t character = 0) {
    PaginateAll();
    Doc->SetFlag(dfWindowReady, true);
    Form().UpdateLayout();
    Doc->Edit.Caret = {par, character, 0, 0};
    // Start and end are equal, so the selection is empty and sits at the caret. The caret point is
    // computed last because it depends on the layout and the position set above.
    Doc->Edit.Selection.SetRange(par, character, par, character);
    Form().View().CalcCaretPoint();
  }
  // A key-down as the window gets it; returns the move it made (the last one).
  testsupport::TRecordingWindowEditing::Move Press(uint8_t key, uint8_t shift = 0) {
    const size_t before = Editing.Moves.size();
    Form().KeyDown({key, shift, false});
    Form().KeyUp({key, shift, false});
    // The count is compared, not the content, so a move equal to the previous one is still
    // noticed. Mode -1 tells the caller that the key moved nothing.
    if (Editing.Moves.size() == before) return {{-1, -1, 0, 0}, -1, 0};
    return Editing.Moves.back();
  }
  TDocPos Caret() const { return Doc->Edit.Caret; }

  FormFactory Factory;
  testsupport::TRecordingWindowEditing Editing;
  testsupport::TRecordingWindowShell Shell;
  testsupport::TRecordingTypingHelpers Helpers;
};

}  // namespace windowtest
