#pragma once
// TDocForm: the window in which one document is shown and edited. It is the document's window
// (TDocWindow) and a Qt-free controller: key, mouse and timer messages come in as small records,
// and everything it does to the screen (the surface, the bars, the caret, timers, the mouse
// capture, the page hint) goes out through the host its widget implements. Tests drive it with
// a recording host and no display.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/Caret.h"
#include "document/DocHost.h"
#include "document/Positions.h"
#include "document/view/DocView.h"
#include "window/DocFormBars.h"
#include "window/DocFormMouseState.h"
#include "window/DocFormServices.h"
#include "window/DocHitInfo.h"

class TDoc;
class TField;
class TLine;
class TRuler;
class TTableRow;
struct TRowFormatRecord;
struct TSpellingMenu;

// Shift state of a key message: bit 0 Shift, bit 1 Alt, bit 2 Ctrl.
inline constexpr uint8_t ksShift = 1, ksAlt = 2, ksCtrl = 4;
// Mouse key state (MK_ flags).
inline constexpr uint16_t mkLButton = 1, mkRButton = 2, mkShift = 4, mkControl = 8, mkMButton = 16;

// Virtual-key codes the window handles itself.
enum TVirtualKey : uint8_t {
  vkBack = 8, vkTab = 9, vkReturn = 13, vkShift = 16, vkControl = 17, vkMenu = 18, vkCapital = 20,
  vkEscape = 27, vkSpace = 32, vkPrior = 33, vkNext = 34, vkEnd = 35, vkHome = 36, vkLeft = 37, vkUp = 38,
  vkRight = 39, vkDown = 40, vkNumLock = 144,
};

struct TKeyMessage {
  uint8_t Key = 0;
  uint8_t Shift = 0;
  bool AutoRepeat = false;
};

struct TMouseMessage {
  TPoint Point;  // client coordinates
  uint16_t KeyState = 0;
  bool AltDown = false;
  uint32_t Time = 0;  // milliseconds, for double and triple clicks
};

// A turn of the wheel: the delta in eighths of a degree (120 a notch; forward positive).
struct TWheelMessage {
  TPoint Point;  // client coordinates
  int32_t Delta = 0;
  uint16_t KeyState = 0;
  bool AltDown = false;
};

// What the window reaches through its widget. Coordinates are client pixels (logical pixels
// of the screen).
class IDocFormHost {
public:
  virtual ~IDocFormHost() = default;
  virtual TRect ClientRect() const = 0;
  virtual int32_t ScreenResolution() const = 0;
  virtual int32_t PixelRatio() const = 0;
  virtual bool HasFocus() const = 0;
  // Shows, hides and places the rulers, the bars and the button panels.
  virtual void PlaceBars(const TBarLayout& layout) = 0;
  // Ranges are 0 .. maximum; the thumbs (page sizes) follow the text area, and a click beside a
  // thumb moves by the large change (the page arrangement's page step).
  virtual void SetScrollRanges(int32_t maxX, int32_t maxY, int32_t pageX, int32_t pageY, int32_t largeX,
                               int32_t largeY) = 0;
  virtual void SetScrollPositions(int32_t x, int32_t y) = 0;
  virtual void RefreshRulers() = 0;

  // ---- the surface: one persistent image that plays the window's device context
  virtual void CopyToSurface(const TServiceBitmap& bitmap, const TRect& rect) = 0;
  // Moves the pixels within the area by (dx, dy) and marks the uncovered strip for repainting.
  virtual void ScrollSurface(const TRect& area, int32_t dx, int32_t dy) = 0;
  // Marks a part of the window to be painted by the document at the next UpdateNow.
  virtual void Invalidate(const TRect& rect) = 0;
  // Paints the marked parts now (through the form's Paint).
  virtual void UpdateNow() = 0;
  // Inverts a rectangle of the surface (drawn twice it erases itself).
  virtual void InvertSurface(const TRect& rect) = 0;
  // Draws the image of a cursor (the numbers of window/DocFormCursors.h) on the surface with its
  // top-left corner at the point.
  virtual void DrawCursorImage(int32_t cursor, TPoint topLeft) = 0;
  // The rulers end a drag they run, without applying it.
  virtual void CancelRulerDrags() = 0;

  // ---- the caret, emulated over the surface
  virtual void CreateCaret(const TCaretShape& shape) = 0;
  virtual void DestroyCaret() = 0;
  virtual void PlaceCaret(int32_t x, int32_t y) = 0;
  virtual void ShowCaret(bool visible) = 0;
  // Shows the caret from a call queued on the event loop (the form's ShowCaretNow).
  virtual void QueueShowCaret() = 0;

  // ---- timers, mouse and pop-ups
  virtual void StartTimer(int32_t id, int32_t milliseconds) = 0;
  virtual void StopTimer(int32_t id) = 0;
  virtual bool HasCapture() const = 0;
  virtual void ReleaseCapture() = 0;
  // The window keeps the mouse until the capture is released.
  virtual void SetCapture() = 0;
  // The system's double-click time in milliseconds.
  virtual int32_t DoubleClickTime() const = 0;
  // The lines one notch of the wheel scrolls (-1: a page).
  virtual int32_t WheelScrollLines() const = 0;
  // The pointer's cursor over the window (the numbers of window/DocFormCursors.h).
  virtual void SetCursor(int32_t cursor) = 0;
  // Shows the menu made of the main window's menus of those names ("-": a separator) at a
  // client point, kept clear of the exclusion rectangle (client coordinates; empty: none).
  virtual void ShowCommandPopup(const std::vector<std::string>& parts, TPoint point, const TRect& exclusion) = 0;
  // Shows the spelling pop-up menu the same way; its choices go to the form's
  // SpellingMenuChosen.
  virtual void ShowSpellingPopup(const TSpellingMenu& menu, TPoint point, const TRect& exclusion) = 0;
  // The page hint at the text area's top right (client rectangle of the text area given);
  // an empty text hides it.
  virtual void ShowPageHint(const WideString& text, const TRect& textArea) = 0;
  // The width of a line of the hint font, in pixels.
  virtual int32_t HintTextWidth(const WideString& text) const = 0;
  // The width of the screen the window is on.
  virtual int32_t ScreenWidth() const = 0;
  virtual void Activate() = 0;
  // The form goes away: the widget forgets it and closes.
  virtual void FormDestroyed() = 0;
};

// A tool tip of the window: its text and when to ask again (the pointer may have moved on).
struct TDocHint {
  bool Shown = false;
  WideString Text;
  int32_t AskAgainAfter = 0;  // milliseconds
  const TField* Link = nullptr;
};

class TDocForm : public TDocWindow {
public:
  // The window of the view's document, showing the view, which it owns from now on.
  TDocForm(std::unique_ptr<TDocView> view, IDocFormHost& host);
  ~TDocForm() override;
  TDocForm(const TDocForm&) = delete;
  TDocForm& operator=(const TDocForm&) = delete;

  TDoc* Document() const { return FDoc; }
  // The view of the document this window shows (the one it was handed).
  TDocView& View() const { return *FView; }
  IDocFormHost& Host() const { return *FHost; }
  // False once the window is being destroyed, the program ends or the document has left it.
  bool IsLive() const;
  // The widget went away first (its area freed it): the form stays with the document, blind.
  void HostGone() { FHost = nullptr; }

  // ---- TDocWindow
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  int32_t ScreenResolution() const override;
  int32_t PixelRatio() const override;
  void ArrangeBars() override;
  void SetScrollBars(int32_t extentWidth, int32_t extentHeight, int32_t pageStepX, int32_t pageStepY) override;
  void Repaint() override;
  void Activate() override;
  void DetachAndClose() override;
  TRect TextArea() const override { return FTextArea; }
  void CopyToSurface(const TServiceBitmap& bitmap, const TRect& rect) override;
  void ScrollSurface(int32_t dx, int32_t dy) override;
  void UpdateNow() override;
  void SetScrollPositions(int32_t x, int32_t y) override;
  void RefreshRulers() override;
  bool HasFocus() const override;
  void CreateCaret(const TCaretShape& shape) override;
  void DestroyCaret() override;
  void PlaceCaret(int32_t x, int32_t y) override;
  void ShowCaret(bool visible) noexcept override;
  void InvertCaret(const TRect& rect, const TCaretShape& shape) override;
  void CancelMouseMode() override { CancelMode(); }
  bool ColumnBlockRange(int32_t& left, int32_t& right) const override;
  std::vector<TField*> ListedFields() const override;
  // While a command of one of the context menu's lists runs, the edit actions that act on the
  // listed fields see that list alone (nullptr: every list of the menu).
  void NarrowListedFields(const std::vector<TField*>* list) { FListedOnly = list; }

  // ---- geometry
  // The view options the bars follow (the document's set: preview documents have their own).
  // While the program has a source of them (SetBarOptionsSource), ArrangeBars takes them afresh.
  void SetBarOptions(const TBarOptions& options) { FBarOptions = options; }
  const TBarOptions& BarOptions() const { return FBarOptions; }
  void SetBare(bool bare) { FBare = bare; }
  const TBarLayout& Bars() const { return FBars; }
  // The text area of the client rectangle with the bars as they stand.
  TRect GetTextAreaRect(const TRect& client) const;
  void SetTextArea(const TRect& client);
  TPoint DocToWindowPoint(TPoint point) const;
  TPoint WindowToDocPoint(TPoint point) const;
  // Bars and text area on the client rectangle, the zoom applied again so that the pages
  // follow, and the caret.
  void UpdateLayout();

  // ---- painting
  // The widget asks for the parts of the window it marked (Invalidate): the document composes
  // them and copies them to the surface.
  void Paint(const TRect& update);

  // ---- window events
  // A new size of the client area (at least 100 x 100 for the whole window).
  void Resized();
  void FocusIn();
  void FocusOut();
  // The window became the active document window.
  void MdiActivated();
  // Mouse modes end: tracking, auto-scroll, capture, the transient marks, the rulers' drags.
  void CancelMode();
  // A ruler's guide line across the window, inverted (drawn twice it is gone): a vertical line
  // at client x for the horizontal ruler, a horizontal one at client y for the vertical ruler;
  // three pixels of every eight, one for a sparse line.
  void InvertRulerGuide(bool vertical, int32_t at, bool sparse);
  // While a ruler of the window drags, the window counts as tracking the mouse; when the drag
  // ends the view stops scrolling for it.
  void SetRulerDragging(bool dragging);
  // The widget's scroll bars moved (by the user).
  void HorizontalBarChanged(int32_t position);
  void VerticalBarChanged(int32_t position);

  // ---- the caret
  void HideCaret();
  bool CanShowCaret() const;
  bool ScheduleShowCaret();
  void ShowCaretNow();
  void UpdateCaret();
  bool CaretShown() const { return FCaretShown; }
  bool CaretPending() const { return FCaretPending; }

  // ---- keys (DocFormKeys.cpp)
  // A key-down: true when the window used it.
  bool KeyDown(const TKeyMessage& message);
  // A key press seen before the hot keys may take it: it counts towards the repeats of a held
  // key (the count the sounds of held keys go by) whether or not a hot key takes it; the KeyDown
  // of the same press, when it follows, does not count it again.
  void KeyDownAhead(uint8_t key);
  // The window takes the key itself before the hot keys are looked up: Enter on a row's end mark
  // or while a caret pop-up list is shown, Tab and Shift+Tab in a table, and the list keys
  // (Backspace at the start of a list paragraph, Tab and Backspace as list-level keys).
  bool TakesKeyFirst(uint8_t key, uint8_t shift) const;
  void KeyUp(const TKeyMessage& message);
  // A character of the window's code page typed by the key of the last KeyDown.
  bool Char(uint8_t character);
  // One UTF-16 unit of a key's text outside the window's code page or of an input method's
  // result: typed as a key's character is (a pair of surrogates goes in as one character).
  void InputMethodChar(uint32_t codePoint);
  // Inserts the character whose code the user typed ("X41", "065", "0065", "65" ...).
  void InsertCharByCode(const AnsiString& text);
  // The typing path of every character: sounds, the typing helpers before and after, edit
  // action 13 and the typed-key mark that lets undo take back whole words. byte: the character
  // in the window's code page, 0 when it has none.
  bool TypeCharacter(const WideString& character, uint8_t byte);

  // ---- auto-scroll (DocFormScroll.cpp)
  // A mouse move while the window tracks the mouse: starts or stops the auto-scroll timer.
  void CheckAutoScroll(TPoint point, uint16_t keyState);
  // A move of a ruler's drag (ruler coordinates; length: the ruler's extent along its axis):
  // beyond the ruler's ends the view scrolls on the auto-scroll timer, the ruler's scale follows
  // it and the ruler takes the move again. The vertical ruler scrolls up only until its top
  // margin's edge stands 20 pixels below its top, down only until its bottom margin's edge stands
  // 20 pixels above its bottom.
  void CheckRulerAutoScroll(TRuler& ruler, TPoint point, int32_t length, bool altDown);
  void Timer(int32_t id);
  bool AutoScrollRunning() const { return FAutoScrollTimer; }
  TPoint AutoScrollPoint() const { return FAutoScrollPoint; }
  // The tick of the last move the auto-scroll counts its rest from, and its restoring after a
  // move that was no move (a drop target's repeated DragOver at one point).
  uint32_t AutoScrollTick() const { return FAutoScrollTick; }
  void KeepAutoScrollRest(uint32_t tick) { FAutoScrollTick = tick; }
  // The view scrolls only when this is off or the mouse rested 200 ms (a drag of the selection).
  void SetDraggingSelection(bool on) { FDraggingSelection = on; }
  void NoteMouseMove(TPoint point, uint32_t tick);

  // ---- the vertical thumb's page hint (DocFormScroll.cpp)
  void ThumbTracked(int32_t position);
  void ThumbReleased();
  const WideString& PageHintText() const { return FPageHintText; }

  // ---- navigation (DocFormNavigation.cpp)
  void PlaceCaretAt(TDocPos pos);
  int32_t GoalColumn() const { return FGoalColumn; }

  // ---- the mouse (DocFormMouse.cpp, DocFormHitTest.cpp, DocFormTracking.cpp)
  // What lies under a window point; stories limits the boxes considered (bit n = story n, 0 any).
  void HitTest(int32_t x, int32_t y, TDocHitInfo& info, uint8_t stories = 0);
  void LButtonDown(const TMouseMessage& message);
  void LButtonDblClk(const TMouseMessage& message);
  void MouseMove(const TMouseMessage& message);
  void LButtonUp(const TMouseMessage& message);
  // Extends the selection from the anchor to the target, by whole words when asked; with
  // addToBase the range joins the kept base of a multi-range selection.
  void ExtendSelectionTo(TDocPos target, bool addToBase);
  // Rebuilds the rectangular (Alt) selection for a new block.
  void UpdateBlockSelection(const TBlockSelection& block);
  // Both paragraphs lie outside tables or in the same table cell.
  bool SameCellForBlock(int32_t par) const;
  // Bullet mode: a click on a list label (par kNoHitPar) picks its paragraph (mode 1; the
  // selected list paragraphs when the label's paragraph is selected) or every paragraph of its
  // list (mode 3); Ctrl+click (par the label's paragraph) adds or drops one. The picked
  // paragraphs become the selection (DocFormBullets.cpp).
  void PickBulletParagraph(TDocPos pos, int32_t mode, int32_t par);
  bool BulletPicking() const { return FMouse.Bullets.On(); }
  // Bullet mode ends as its toolbar closes: nothing is picked or selected, the caret stays.
  void EndBulletMode();
  // Where the caret paragraph's list label starts on its first line (window coordinates) and
  // the text area's left edge; false when the paragraph has no placed line.
  bool BulletLabelAnchor(TPoint& label, int32_t& viewLeft);
  // A double-clicked SYMBOL field (not inside a hyperlink or a note reference) is selected and
  // the symbol dialog opens on its font and character; false when the field is none of these.
  bool OpenSymbolField(TField& field);
  const std::vector<int32_t>& PickedParagraphs() const { return FMouse.Bullets.Pars; }
  // The hand (point mode 1) drags the view; it stops at the document's extent.
  void StartPan(TPoint point);
  void PanTo(TPoint point);
  const TMouseState& Mouse() const { return FMouse; }
  bool IsTrackingMouse() const override;
  // The right button: the context menu composed for the place (DocFormContextMenu.cpp).
  void RButtonDown(const TMouseMessage& message);
  // The Menu key or Shift+F10: the context menu at the caret (at the last selected character
  // when the caret stands outside the selection).
  void ContextMenuKey();
  // The parts of the mask (bit 0 "CLIPBRD" ... bit 9 "TABLE") shown at a client point.
  void ShowContextMenu(uint32_t mask, TPoint point);
  // ---- point modes, the other buttons and the transient marks (DocFormPointModes.cpp)
  // The magnifier: zooms in or out around the point (x kCentreOfTextArea: the text area's
  // centre) by the step of the keys (MagnifierStep).
  void HandlePointModeClick(int32_t x, int32_t y, bool zoomIn, uint16_t keyState);
  void RButtonUp(const TMouseMessage& message);
  void RButtonDblClk(const TMouseMessage& message);
  // The middle button scrolls while it is held; its icon marks the press point.
  void MButtonDown(const TMouseMessage& message);
  void MButtonUp(const TMouseMessage& message);
  void DrawDragIcon();
  void EraseDragIcon();
  // The status bar asks where the dragged selection goes (copying: Ctrl is held).
  void ShowDragPrompt(bool copying);
  // Ctrl went down or up during a drag of the selection.
  void SetDragCopies(bool copies);
  // The resize frame and the drag icon leave the surface.
  void HideTransientMarks();
  // The frame of an object being resized follows the pointer (window point); each
  // DrawResizeFrame toggles it on the surface.
  void TrackObjectResize(int32_t x, int32_t y);
  void DrawResizeFrame();
  // A press on a handle of the selected object starts its resize (false when the hit has no
  // handle); the release gives the object the frame's scales within 5 to 1000 % as one step
  // (edit action 23) when they changed (DocFormObjectDrags.cpp).
  bool StartObjectResize(const TDocHitInfo& hit, TPoint point);
  void EndObjectResize();
  // A press on the table's move or resize handle or on a cell border starts a table drag (false
  // when no row can take it: the press then does nothing); Shift and Ctrl held at the press
  // widen a border's range. The release gives the rows their new boundaries or height as one
  // step (edit action 61) with the keys then held (DocFormObjectDrags.cpp).
  bool StartTableDrag(const TDocHitInfo& hit, TPoint point, uint16_t keyState);
  void EndTableDrag(uint16_t keyState);
  void SetTableDragAnchors(const TTablePartDrag& drag, TRowFormatRecord& record) const;
  // The guide of a dragged table part follows the pointer (window point); each DrawTableGuide
  // toggles it on the surface (DocFormTableGuide.cpp).
  void TrackTablePart(int32_t x, int32_t y);
  void DrawTableGuide();
  // The cells left and right of the dragged border in the row (-1: none); false when no
  // boundary of the row matches it.
  bool FindBoundaryCells(const TTableRow& row, int32_t& leftCell, int32_t& rightCell) const;
  TMouseState& MouseState() { return FMouse; }

  // A misspelled or doubled word, or a word whose language has no spellchecker, stands at the
  // caret of a collapsed selection (kept as the finding of the spelling menu). With selectedWord
  // the selection may also be one range within that word: the word the next-misspelling search
  // selected.
  bool CheckSpellingAtCaret(bool selectedWord = false);
  const TSpellingFinding& SpellingFinding() const { return FSpelling; }
  // The spelling pop-up menu of the finding; the caret then stands at the position
  // (DocFormSpellingMenu.cpp).
  void ShowSpellingMenu(TDocPos at);
  void SpellingMenuChosen(const TSpellingChoice& choice);
  // The fields, hyperlinks, tables of contents, note references and notes the last hit test or
  // menu found.
  const TDocFormObjects& Objects() const { return FObjects; }
  // Fills the object lists from the objects at the character (of the whole selection when the
  // character lies in it); startCounts: a field that starts at the character counts.
  void CollectObjects(const TDocPos& at, bool startCounts);
  int32_t Cursor() const { return FCursor; }

  // ---- links and hints (DocFormLinks.cpp)
  // The hyperlink, or the page or note reference with "\h", under the hit's character.
  TField* LinkAt(const TDocHitInfo& hit) const;
  // The release of a click pressed on a link: on the press pixel (with Ctrl when Ctrl+click
  // follows links) the link is followed. True when it was.
  bool FollowLinkOnRelease(const TMouseMessage& message);
  // The tool tip at a client point.
  TDocHint HintAt(TPoint point);

  // ---- dragging the selection and drops (DocFormDragDrop.cpp)
  // A move while the selection is dragged: inside the window the drop caret follows the
  // pointer; outside it the toolkit's drag takes over until a drop, a cancel or the return.
  void DragSelectionTo(const TMouseMessage& message);
  // The release of a drag of the selection (the caret stands at the drop point): a drop into
  // its own single range only deselects, otherwise the text moves (copies with Ctrl) there.
  // True when the release was taken; false leaves a multi-range release to the mouse code.
  bool DropDraggedSelection(uint16_t keyState, bool dropCaretShown);
  // Dropped data entered the window: the window tracks it as a drag of its own.
  // An outside drag enters: whether it carries a clip of the clip library and the effect its
  // keys ask for; the drag prompt names what a drop would do.
  void BeginDropOver(TPoint point, bool carriesClip, uint8_t effect);
  void SetDropOverEffect(uint8_t effect) { FOleDragEffect = effect; }
  bool DropCaretShown() const { return FDropCaretShown; }
  // The toolkit's drag of this window's selection runs.
  bool OleDragRunning() const { return FOleDragRunning; }

  // ---- the wheel (DocFormWheel.cpp)
  // Scrolls a line step per notch (a page with Shift) or zooms with Ctrl; small deltas of a
  // touchpad add up to whole notches.
  void MouseWheel(const TWheelMessage& message);

  // ---- closing (DocFormClosing.cpp)
  // A modified document asks whether to save it; false keeps the window.
  bool FormCloseQuery();
  // The document closes through the document dispatcher.
  void FormClose();

  // Seen by tests and the widget.
  int32_t RepeatCount() const { return FRepeatCount; }
  uint8_t LastKey() const { return FLastKey; }
  bool CapsLockDown() const { return FCapsLockDown; }
  bool NumLockDown() const { return FNumLockDown; }

private:
  friend class TDocFormNavigation;
  friend class TDocFormMouse;
  // The cursor of the zone under the pointer, and the handles of the table under it.
  void Hover(const TMouseMessage& message);
  void SetCursor(int32_t cursor);
  // The header or footer container of the page under the point, nullptr when the point is not
  // on one; editing moves to it (true when there is one).
  TField* HeaderFooterContainerAt(const TDocHitInfo& hit) const;
  bool EnterHeaderFooterAt(const TDocHitInfo& hit);
  // A one-pixel frame inverted on the surface (client coordinates).
  void InvertFrame(const TRect& rect);
  enum class TOwnKey : uint8_t { None, AcceptPopupEntry, InsertRow, NextCell, PrevCell, ListLevel, RemoveList };
  // What the window does with the key before the hot keys (the command for list levels).
  TOwnKey OwnKeyOf(uint8_t key, uint8_t shift, int32_t& command) const;
  void RunOwnKey(TOwnKey kind, int32_t command);
  void NavigationKey(uint8_t key, uint8_t shift);
  // Where the caret goes before a navigation key with a selection: an edge of the range that
  // holds the anchor (the key's side when collapsing, the end that is not the anchor when
  // extending).
  TDocPos SelectionKeyTarget(uint8_t key, bool extending) const;
  void TakeGoalColumn();
  void EscapeKey();
  // Within 200 device units of the right end of a left-aligned or justified line.
  bool CaretNearLineEnd() const;
  void StopAutoScroll();
  void RulerAutoScrollStep();
  void StartOleDrag();
  void EraseDropCaret();

  TDoc* FDoc;
  std::unique_ptr<TDocView> FView;
  IDocFormHost* FHost;
  bool FDestroying = false;
  TBarOptions FBarOptions;
  bool FBare = false;
  TBarLayout FBars;
  TRect FTextArea;
  // Goal column of vertical moves, with the x of its line's box chain and its table.
  int32_t FGoalColumn = kUndefined;
  int32_t FGoalOffset = 0;
  int32_t FGoalTable = -1;
  TRect FPageKeyTarget;
  uint8_t FLastKey = 0;
  int32_t FRepeatCount = 0;
  bool FKeyCountedAhead = false;  // the press KeyDown sees next was counted by KeyDownAhead
  uint8_t FLastSoundKey = 0;
  bool FCapsLockDown = false, FNumLockDown = false;
  bool FExtendingByKeyboard = false;
  bool FCaretPending = false, FCaretShown = false, FCaretCreated = false;
  bool FBarsBeingUpdated = false;
  // Auto-scroll.
  bool FAutoScrollTimer = false;
  bool FDraggingSelection = false;
  bool FRulerDragging = false;
  TPoint FAutoScrollPoint;
  uint32_t FAutoScrollTick = 0;
  uint16_t FAutoScrollKeys = 0;
  // The ruler whose drag the auto-scroll serves (nullptr: the window's own tracking).
  TRuler* FAutoScrollRuler = nullptr;
  int32_t FAutoScrollRulerLength = 0;
  bool FAutoScrollAlt = false;
  // The page hint.
  bool FThumbDragging = false;
  int32_t FPageHintPage = kUndefined;
  WideString FPageHintText;
  int32_t FPageHintWidth = 0;
  // A high surrogate of the input method waiting for its pair.
  uint16_t FPendingSurrogate = 0;
  // Mouse selection and tracking.
  TMouseState FMouse;
  int32_t FCursor = 0;
  // The drag of the selection: the inverted drop caret, the toolkit's drag out of the window,
  // dropped data over the window, the drag prompt.
  bool FDropCaretShown = false;
  bool FOleDragRunning = false;
  bool FOleDragOver = false;
  bool FOleDragIsClip = false;
  uint8_t FOleDragEffect = 0;
  bool FDragPromptShown = false;
  // The part of a notch the wheel has turned so far.
  int32_t FWheelRest = 0;
  TDocFormObjects FObjects;
  const std::vector<TField*>* FListedOnly = nullptr;
  TSpellingFinding FSpelling;
};

// The menu parts of a context-menu mask in their order, "-" between them (none before the
// hyperlink part after the field part, nor before the table-of-contents part after either).
std::vector<std::string> ComposeContextMenu(uint32_t mask);

// The vertical scroll bar's small step, in pixels.
inline constexpr int32_t kScrollLineStep = 16;

// The cursor of middle-button scrolling for the pointer relative to the press point: 30 + 3 x
// row + column, row 1 within 16 pixels of the press, 2 below, 0 above; column likewise (1 when the
// view cannot scroll sideways).
int32_t MiddleScrollCursor(TPoint press, TPoint point, bool scrollsSideways);

// The x of a point-mode click at the text area's centre.
inline constexpr int32_t kCentreOfTextArea = static_cast<int32_t>(0x80000000u);
// The magnifier's step in percent: 10 with Ctrl, 100 with Shift, else 25.
int32_t MagnifierStep(uint16_t keyState);

// The auto-scroll step for a distance beyond the border: d x 5 / 9, rounded to the nearest
// integer, halves to even.
int32_t AutoScrollStep(int32_t distance);

// The program's view options for a document's bars (the set of its mode, full screen); every
// ArrangeBars of a document window takes them while a source is set. nullptr removes it.
void SetBarOptionsSource(std::function<TBarOptions(const TDoc&)> source);
// The keystroke sound of the key that typed a character: 12300 space, 12200-12209 digits,
// 12100-12125 letters (and the keypad digits 1-9, by their key codes); 0 none.
int32_t TypingSoundEvent(uint8_t key);

// The placement of a new child window in the document area: the cascade point moves by the
// frame plus caption size unless the window is the only one or would come within 200 pixels of
// the area's edge.
TPoint NextCascadePoint(TPoint current, int32_t childCount, int32_t step, int32_t areaWidth, int32_t areaHeight);
