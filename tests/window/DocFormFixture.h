#pragma once
// A document window without a display: the form over a recording host, and fakes of the
// editing operations, the shell (the shared recording one) and the typing helpers that record
// what the window asks of them. Documents are paginated with the fixed-advance font (8 pixels a
// character).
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
#include "support/RecordingWindowShell.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/DocFormSpellingMenu.h"

namespace windowtest {

class RecordingHost : public IDocFormHost {
public:
  TRect ClientRect() const override { return Client; }
  int32_t ScreenResolution() const override { return 96; }
  int32_t PixelRatio() const override { return 1; }
  bool HasFocus() const override { return Focused; }
  void PlaceBars(const TBarLayout& layout) override { Bars = layout; }
  void SetScrollRanges(int32_t maxX, int32_t maxY, int32_t, int32_t) override {
    MaxX = maxX;
    MaxY = maxY;
  }
  void SetScrollPositions(int32_t x, int32_t y) override { ScrollPos = {x, y}; }
  void RefreshRulers() override {}
  void CopyToSurface(const TServiceBitmap&, const TRect& rect) override { Copied.push_back(rect); }
  void ScrollSurface(const TRect&, int32_t dx, int32_t dy) override { Scrolls.push_back({dx, dy}); }
  void Invalidate(const TRect& rect) override { Invalidated.push_back(rect); }
  void UpdateNow() override { ++Updates; }
  void InvertSurface(const TRect& rect) override { Inverted.push_back(rect); }
  void DrawCursorImage(int32_t cursor, TPoint topLeft) override { CursorImages.push_back({cursor, topLeft}); }
  std::vector<std::pair<int32_t, TPoint>> CursorImages;
  void CreateCaret(const TCaretShape& shape) override {
    CaretCreated = true;
    CaretShape = shape;
  }
  void DestroyCaret() override { CaretCreated = false; }
  void PlaceCaret(int32_t x, int32_t y) override { CaretPos = {x, y}; }
  void ShowCaret(bool visible) override { CaretVisible = visible; }
  void QueueShowCaret() override { ++QueuedShows; }
  void StartTimer(int32_t id, int32_t ms) override { Timers.push_back({id, ms}); }
  void StopTimer(int32_t id) override { Stopped.push_back(id); }
  bool HasCapture() const override { return Capture; }
  void ReleaseCapture() override { Capture = false; }
  void ShowPageHint(const WideString& text, const TRect&) override { Hints.push_back(text); }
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
  std::unique_ptr<TDocWindow> CreateDocWindow(std::unique_ptr<TDocView> view) override {
    Hosts.push_back(std::make_unique<RecordingHost>());
    return std::make_unique<TDocForm>(std::move(view), *Hosts.back());
  }
  std::vector<std::unique_ptr<RecordingHost>> Hosts;
};

// The editing operations: key moves and caret placements are recorded and carried out on the
// editing state (the caret moves; extending keeps the anchor and selects up to the caret).
class FakeEditing : public TWindowEditing {
public:
  struct Move {
    TDocPos Pos;
    int32_t Mode;
    uint8_t Key;
  };
  // Typed keeps the characters of the first 256 codes as bytes, TypedText every character.
  void TypeCharacter(TDoc&, const WideString& character) override {
    if (character.size() == 1 && character[0] < 0x100) Typed += static_cast<char>(character[0]);
    TypedText += character;
  }
  WideString TypedText;
  void RemoveTypedKey(TDoc&, const TDocRange& key) override { RemovedKeys.push_back(key); }
  std::vector<TDocRange> RemovedKeys;
  void InsertSymbol(TDoc&, int32_t code, const AnsiString& font, uint8_t kind) override {
    Symbols.push_back({code, kind});
    SymbolFonts.push_back(font);
  }
  bool FindFontForChar(TDoc&, int32_t code, AnsiString& font) override {
    if (code == NoFontFor) return false;
    font = "Fixed";
    return true;
  }
  AnsiString TypingFontName(TDoc&) override { return "Typing"; }
  void MoveCaretByKey(TDoc& doc, const TDocPos& pos, int32_t mode, uint8_t key, const TViewFollow& follow) override {
    Moves.push_back({pos, mode, key});
    Follows.push_back(follow);
    if (mode == 0 && !Extending) {
      Anchor = doc.Edit.Caret;
      Extending = true;
    } else if (mode == 1) {
      Extending = false;
    }
    doc.Edit.Caret = pos;
    doc.Edit.Caret.Page = 0;
    // The caret's place follows, as the editing side's move computes it.
    doc.LocatePosition(doc.Edit.Caret, false);
    if (TDocView* view = FirstView(doc)) view->CalcCaretPoint();
    if (mode == 2) return;  // a block of cells keeps its selection
    if (mode == 0) {
      const bool forward = Anchor.Par < pos.Par || (Anchor.Par == pos.Par && Anchor.Char <= pos.Char);
      const TDocPos& a = forward ? Anchor : pos;
      const TDocPos& b = forward ? pos : Anchor;
      doc.Edit.Selection.SetRange(a.Par, a.Char, b.Par, b.Char);
    } else {
      doc.Edit.Selection.SetRange(pos.Par, pos.Char, pos.Par, pos.Char);
    }
  }
  void SetCaretPos(TDoc& doc, const TDocPos& pos, const TViewFollow& follow) override {
    doc.Edit.Caret = pos;
    ++CaretPlacements;
    Follows.push_back(follow);
  }
  TDocPos PrevWordStart(TDoc&, const TDocPos& pos) override { return {pos.Par, std::max(0, pos.Char - 5), 0, 0}; }
  TDocPos NextWordStart(TDoc&, const TDocPos& pos) override { return {pos.Par, pos.Char + 5, 0, 0}; }
  TDocPos SelectionAnchor(TDoc&) override { return Anchor; }
  bool IsCellSelection(TDoc& doc) override { return ::IsCellSelection(doc, doc.Edit.Selection); }
  void SelectCells(TDoc& doc, const TCompoundFragment& cells) override { doc.Edit.Selection.Assign(cells); }
  void EnterHeaderFooter(TDoc& doc, TField* container, int32_t page) override {
    Entered.push_back({container, page});
    doc.EditedHeaderFooter = container;
    doc.EditedHeaderFooterPage = page;
    doc.Edit.Caret = container->Start;
  }
  bool SelectionWithinOneTable(TDoc& doc) override { return doc.IsTablePar(doc.Edit.Caret.Par); }
  void NextCell(TDoc&, bool backward) override { Cells.push_back(backward); }
  void InsertRowBelow(TDoc&, int32_t par) override { RowsBelow.push_back(par); }
  void InsertAtMarker(TDoc&, const TInsertionHandle& marker) override { Markers.push_back(marker); }
  std::vector<TInsertionHandle> Markers;
  void RemoveListFormat(TDoc&) override { ++ListsRemoved; }

  std::string Typed;
  std::vector<std::pair<int32_t, uint8_t>> Symbols;
  std::vector<AnsiString> SymbolFonts;
  int32_t NoFontFor = -1;
  std::vector<Move> Moves;
  // How far each move let the view follow it.
  std::vector<TViewFollow> Follows;
  TDocPos Anchor;
  bool Extending = false;
  int CaretPlacements = 0;
  std::vector<bool> Cells;  // true: backward
  std::vector<int32_t> RowsBelow;
  int ListsRemoved = 0;
  std::vector<std::pair<TField*, int32_t>> Entered;
};

class FakeHelpers : public TTypingHelpers {
public:
  bool TypingSoundsEnabled() const override { return SoundsOn; }
  bool EventHasSound(int32_t event) const override { return event != NoSound; }
  void PlayEvent(int32_t event, bool keepPlaying) override { Played.push_back({event, keepPlaying}); }
  void CharacterTyped(TDoc&, char32_t character) override {
    if (character < 0x100) AfterTyping += static_cast<char>(character);
    TypedCodes.push_back(character);
  }
  std::vector<char32_t> TypedCodes;
  bool PopupShown(TDoc&) const override { return PopupOpen; }
  bool ClipChooserKey(TDoc&, TDocRange& key) const override {
    if (!PopupOpen || !ClipKey) return false;
    key = *ClipKey;
    return true;
  }
  std::optional<TDocRange> ClipKey;  // the clip chooser's key while the pop-up is open
  bool MisspelledAtCaret(TDoc&, TSpellingFinding& finding) override {
    finding = Spelling;
    return Spelling.Problem != spNone;
  }
  void SpellingChoice(TDoc&, const TSpellingFinding&, const TSpellingChoice& choice) override {
    SpellingChoices.push_back(choice);
  }
  // What the spellchecker reports at the caret, and the choices the menu passed on.
  TSpellingFinding Spelling;
  std::vector<TSpellingChoice> SpellingChoices;
  void AcceptPopupEntry(TDoc&) override { ++Accepted; }
  bool ClosePopups(TDoc&) override {
    ++CloseRequests;
    const bool shown = PopupOpen;
    PopupOpen = false;
    return shown;
  }
  bool SoundsOn = true;
  int32_t NoSound = -1;
  std::vector<std::pair<int32_t, bool>> Played;
  std::string AfterTyping;
  bool PopupOpen = false;
  int CloseRequests = 0;
  int Accepted = 0;
};

class DocFormTest : public pagination::PaginationTest {
protected:
  void SetUp() override {
    RegisterDocWindowFactory(&Factory);
    RegisterWindowEditing(&Editing);
    RegisterWindowShell(&Shell);
    RegisterTypingHelpers(&Helpers);
    Windowless = false;
    pagination::PaginationTest::SetUp();
  }
  void TearDown() override {
    pagination::PaginationTest::TearDown();
    RegisterTypingHelpers(nullptr);
    RegisterWindowShell(nullptr);
    RegisterWindowEditing(nullptr);
    RegisterDocWindowFactory(nullptr);
  }

  TDocForm& Form() const { return *dynamic_cast<TDocForm*>(Doc->Window()); }
  RecordingHost& Host() const { return *Factory.Hosts.back(); }
  // Lays the document out and shows it in the window with the caret at (par, char).
  void Show(int32_t par = 0, int32_t character = 0) {
    PaginateAll();
    Doc->SetFlag(dfWindowReady, true);
    Form().UpdateLayout();
    Doc->Edit.Caret = {par, character, 0, 0};
    Doc->Edit.Selection.SetRange(par, character, par, character);
    Form().View().CalcCaretPoint();
  }
  // A key-down as the window gets it; returns the move it made (the last one).
  FakeEditing::Move Press(uint8_t key, uint8_t shift = 0) {
    const size_t before = Editing.Moves.size();
    Form().KeyDown({key, shift, false});
    Form().KeyUp({key, shift, false});
    if (Editing.Moves.size() == before) return {{-1, -1, 0, 0}, -1, 0};
    return Editing.Moves.back();
  }
  TDocPos Caret() const { return Doc->Edit.Caret; }

  FormFactory Factory;
  FakeEditing Editing;
  testsupport::TRecordingWindowShell Shell;
  FakeHelpers Helpers;
};

}  // namespace windowtest
