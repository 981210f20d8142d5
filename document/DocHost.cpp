/*
 * Gives documents access to the services of the surrounding program, with built-in fallbacks where
 * nothing has been registered. The Register functions store plain pointers, and the accessors look
 * at them on each call, so a registration takes effect at the next call but not for references
 * already handed out. One TDocHost answers for the open document list, the preferences, the view
 * notifications and the clock. Caret moves have no fallback, so their accessor can return null.
 * The remaining functions are default bodies for interface methods that an implementation may
 * leave alone.
 */
#include "document/DocHost.h"

#include <chrono>
#include <cstdio>

#include "core/CharClasses.h"
#include "core/Colors.h"
#include "core/DataLocations.h"
#include "document/Caret.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"

namespace {

// Stands in while no host is registered. It knows of no open documents, and its settings live only
// in memory, in the single instance held by RegisteredHost.
class TBuiltInHost final : public TDocHost {
public:
  AnsiString UserName() const override { return {}; }
  bool ApplicationEnding() const override { return false; }
  void ForgetDocument(TDoc&) override {}
  void EnterSensitiveOperation(TDoc&) override {}
  void LeaveSensitiveOperation() override {}
  void ForEachOpenDoc(const std::function<void(TDoc&)>&) override {}
  bool IsDocOpen(const std::string&) const override { return false; }
  std::string DocumentsFolder() const override { return GetDataFolder(4); }
  int32_t NewDocCounter() const override { return FCounter; }
  void SetNewDocCounter(int32_t value) override { FCounter = value; }
  std::string FormatExtension(int32_t formatId) const override {
    static const char* const kExtensions[] = {"rtf", "doc", "docx", "odt", "cod", "wri", "txt"};
    // Ids outside 0 to 6 fall back to rtf: 2 gives docx, 7 and -1 give rtf.
    return formatId >= 0 && formatId <= 6 ? kExtensions[formatId] : "rtf";
  }
  bool IsInTemplatesFolder(const std::string&) const override { return false; }
  void StoreWritingRecord(const std::string&, int32_t, int32_t, int32_t) override {}
  uint32_t TickCount() const override {
    // The steady clock does not jump when the system time is changed, but its starting point is
    // unspecified, so only differences are meaningful. The cast keeps the low 32 bits, which wrap
    // after about 49.7 days; unsigned subtraction still gives the right interval across one wrap.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  }
  bool PicturePlaceholders() const override { return false; }
  int32_t NewDocViewMode() const override { return FViewMode; }
  void SetNewDocViewMode(int32_t mode) override { FViewMode = mode; }
  void PrintPreviewZoom(int32_t& percent, int32_t& mode) const override {
    percent = FPreviewZoom;
    mode = FPreviewZoomMode;
  }
  void SetPrintPreviewZoom(int32_t percent, int32_t mode) override {
    FPreviewZoom = percent;
    FPreviewZoomMode = mode;
  }
  void InvalidateCommandStates() override {}

private:
  int32_t FCounter = 1;
  int32_t FViewMode = 0;
  int32_t FPreviewZoom = 100;
  int32_t FPreviewZoomMode = 3;
};

// A layout that holds no pages: LayOut does nothing and page queries answer zero, null or false,
// so callers must cope with a null section.
class TNoPagesLayout final : public TDocLayout {
public:
  int32_t PageCount() const override { return 0; }
  TSection* PageSection(int32_t) const override { return nullptr; }
  bool PageHasTextIn(int32_t, int32_t, int32_t) const override { return false; }
  void LayOut(const TViewFollow&) override {}
};

class TBuiltInLayoutFactory final : public TDocLayoutFactory {
public:
  // Each call makes a new layout that the caller owns; the document is not used.
  std::unique_ptr<TDocLayout> CreateDocLayout(TDoc&) override { return std::make_unique<TNoPagesLayout>(); }
};

class TBuiltInSentenceQueries final : public TSentenceQueries {
public:
  // Collects characters up to and including the first sentence end, or up to the paragraph end
  // when there is none. A paragraph that does not exist gives an empty text.
  WideString FirstSentence(TDoc& doc, int32_t index) const override {
    TPar* par = doc.ParAt(index);
    if (!par) return {};
    // The Unicode text has to be built before its characters are fetched.
    par->BuildUnicodeText();
    const char16_t* chars = par->UnicodeChars();
    const int32_t count = par->CharCount();
    WideString text;
    for (int32_t k = 0; k < count && chars; ++k) {
      const char16_t c = chars[k];
      // Codes below 32 are control codes of the text: a paragraph end stops the loop without being
      // added, the others are added in their wide form.
      if (c < 32) {
        if (IsParEndCharCode(static_cast<uint8_t>(c))) break;
        text += CharCodeWideForm(static_cast<uint8_t>(c), true);
        continue;
      }
      text += c;
      // The limit of 256 is tested first, so wider characters are not used as an index into the
      // table.
      const bool ends = c < 256 && IsSentenceEndChar[c];
      // An end character counts only at the end of the text or before a space or control code. If
      // the full stop is such a character, "Costs 3.14 now. Next" gives "Costs 3.14 now.", as the
      // first stop is followed by a digit.
      if (ends && (k + 1 >= count || chars[k + 1] == u' ' || chars[k + 1] < 32)) break;
    }
    return text;
  }
};

const TSentenceQueries* gSentenceQueries = nullptr;
const TCaretMoves* gCaretMoves = nullptr;
// Null selects the built-in host. The pointer is not owned, so a registered host must outlive its
// use or be replaced by registering null.
TDocHost* gHost = nullptr;
TDocLayoutFactory* gLayoutFactory = nullptr;

}  // namespace

TDocWindow::~TDocWindow() = default;

// Only writes the message to the standard error stream, then returns normally; the built-in host
// uses this body.
void TOpenDocList::SensitiveOperationFailed(TDoc& doc, const std::string& message) {
  std::fprintf(stderr, "Document %d: %s\n", static_cast<int>(doc.SerialNumber()), message.c_str());
}
TOpenDocList::~TOpenDocList() = default;
TDocPreferences::~TDocPreferences() = default;
TViewNotifications::~TViewNotifications() = default;
TDocClock::~TDocClock() = default;
TDocHost::~TDocHost() = default;
TDocLayout::~TDocLayout() = default;
// Returns false and leaves the output argument unset, so callers must test the result before using
// it.
bool TDocLayout::PageLeft(int32_t, int32_t&) const { return false; }

TPage* TDocLayout::PageAt(int32_t) const { return nullptr; }

void TDocLayout::FreePagesFrom(int32_t) {}

void TDocLayout::LineFreed(TLine&) {}

bool TDocLayout::NextLineTopInBox(const TLine& line, int32_t& top) const { return NextParLineTopInBox(line, top); }

bool TDocLayout::BoxInSingleColumnSection(const TBox*) const { return true; }
TDocLayoutFactory::~TDocLayoutFactory() = default;

void RegisterDocHost(TDocHost* host) { gHost = host; }

namespace {
TDocHost& RegisteredHost() {
  // Created on first use and kept to the end of the program, so its counter and zoom values
  // survive a period with another host.
  static TBuiltInHost builtIn;
  return gHost ? *gHost : builtIn;
}
}  // namespace

TOpenDocList& OpenDocList() { return RegisteredHost(); }
TDocPreferences& DocPreferences() { return RegisteredHost(); }
TViewNotifications& ViewNotifications() { return RegisteredHost(); }
const TDocClock& DocClock() { return RegisteredHost(); }

TSentenceQueries::~TSentenceQueries() = default;

void RegisterSentenceQueries(const TSentenceQueries* queries) { gSentenceQueries = queries; }

const TSentenceQueries& SentenceQueries() {
  static const TBuiltInSentenceQueries builtIn;
  return gSentenceQueries ? *gSentenceQueries : builtIn;
}

TCaretMoves::~TCaretMoves() = default;

void RegisterCaretMoves(const TCaretMoves* moves) { gCaretMoves = moves; }

// Null until something is registered, so callers must check it.
const TCaretMoves* CaretMoves() { return gCaretMoves; }

void RegisterDocLayoutFactory(TDocLayoutFactory* factory) { gLayoutFactory = factory; }

TDocLayoutFactory& DocLayoutFactory() {
  static TBuiltInLayoutFactory builtIn;
  return gLayoutFactory ? *gLayoutFactory : builtIn;
}

// ---- the window's painting and caret interface

TRect TDocWindow::TextArea() const { return {0, 0, ClientWidth(), ClientHeight()}; }
void TDocWindow::CopyToSurface(const TServiceBitmap&, const TRect&) {}
void TDocWindow::CancelMouseMode() {}
void TDocWindow::ScrollSurface(int32_t, int32_t) {}
void TDocWindow::UpdateNow() {}
void TDocWindow::SetScrollBars(int32_t, int32_t, int32_t, int32_t) {}
void TDocWindow::SetScrollPositions(int32_t, int32_t) {}
void TDocWindow::RefreshRulers() {}
bool TDocWindow::HasFocus() const { return false; }
void TDocWindow::CreateCaret(const TCaretShape&) {}
void TDocWindow::DestroyCaret() {}
void TDocWindow::PlaceCaret(int32_t, int32_t) {}
void TDocWindow::ShowCaret(bool) noexcept {}
void TDocWindow::InvertCaret(const TRect&, const TCaretShape&) {}
bool TDocWindow::IsTrackingMouse() const { return false; }
bool TDocWindow::IsDraggingInWindow() const { return false; }
// False means that no range was stored in the arguments.
bool TDocWindow::ColumnBlockRange(int32_t&, int32_t&) const { return false; }
std::vector<TField*> TDocWindow::ListedFields() const { return {}; }

// Draws nothing; it only records that a caret exists and with what shape.
void TFixedDocView::CreateCaret(const TCaretShape& shape) {
  CaretCreated = true;
  CaretWidth = shape.Width;
  CaretHeight = shape.Height;
  CaretSlanted = shape.Slanted;
}

// A host without an immediate update falls back to marking the states invalid.
void TViewNotifications::UpdateCommandStates() { InvalidateCommandStates(); }
TDoc* TOpenDocList::SyncScrollPartner(const TDoc&) const { return nullptr; }
bool TOpenDocList::IsActiveDoc(const TDoc&) const { return true; }
bool TViewNotifications::PaintSuspended() const { return false; }
bool TViewNotifications::PagelessDisplay() const { return false; }

// Does nothing without a document or a colour manager. Print preview takes the default palette,
// other views the scheme palette.
void TViewNotifications::SelectPalette(const TDoc* doc) {
  if (!doc || !ColorManager) return;
  if (doc->PrintPreview)
    ColorManager->UseDefaultPalette();
  else
    ColorManager->UseSchemePalette();
}

// Takes the scheme palette without looking at any document. Being noexcept, it would end the
// program if the palette call threw.
void TViewNotifications::SelectActiveDocPalette() noexcept {
  if (ColorManager) ColorManager->UseSchemePalette();
}

