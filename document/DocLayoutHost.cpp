// TDoc: the answers it gives line formatting about itself.
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatTable.h"
#include "document/Handles.h"
#include "document/LayoutHost.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"

namespace {

// Each answer is read from the document at the moment of the call, so line formatting sees changes
// made between two calls. Only a reference is held: the host must not outlive its document.
class TDocLayoutHost final : public TLayoutHost {
public:
  explicit TDocLayoutHost(TDoc& doc) : FDoc(doc) {}

  TFormatTable& FormatTable() override { return FDoc.FormatTable(); }
  int32_t ScreenResolution() const override { return FDoc.Metrics.Resolution; }
  // The lines' screen positions are measured for the document's first view.
  int32_t ZoomPercent() const override { return FDoc.Views().empty() ? 100 : FDoc.Views().front()->ViewZoomPercent(); }
  // Without a view the document's own metrics supply the zoom here, while ZoomPercent answers a
  // plain 100.
  int32_t DeviceScalePercent() const override {
    return FDoc.Views().empty() ? FDoc.Metrics.Zoom : FDoc.Views().front()->DeviceScalePercent();
  }
  // A width of zero or less gives 720, so the caller gets a positive width in every case.
  int32_t DefaultTabWidth() const override { return FDoc.DefaultTabWidth > 0 ? FDoc.DefaultTabWidth : 720; }

  THyphenationOptions HyphenationOptions() const override {
    THyphenationOptions options;
    options.AutoHyphenation = FDoc.AutoHyphenation != 0;
    options.HyphenateCaps = FDoc.HyphenateCaps != 0;
    options.Zone = FDoc.HyphenationZone;
    options.ConsecutiveLimit = FDoc.ConsecutiveHyphens;
    return options;
  }

  // True for one line at most: the one the running manual hyphenation stands on. Once Running is
  // cleared, the stored paragraph and line no longer count.
  bool ManualHyphenationLine(const TPar& par, int32_t lineIndex) const override {
    const TManualHyphenationState& state = FDoc.ManualHyphenation;
    return state.Running && state.Par == par.Index && state.Line == lineIndex;
  }

  // Stores only the word and its break offset. Running, Par and Line, which ManualHyphenationLine
  // compares, stay as they are.
  void RecordManualHyphenation(const TManualHyphenationWord& word) override {
    FDoc.ManualHyphenation.WordStart = word.WordStart;
    FDoc.ManualHyphenation.WordLength = word.WordLength;
    FDoc.ManualHyphenation.BreakOffset = word.BreakOffset;
  }

  // On false the caller's object is left untouched. Both the user's scale and the fit scale are
  // handed over; FitToPage tells which one applies.
  bool GetLayoutObject(uint8_t code, uint32_t handle, TLayoutObject& object) const override {
    const TDocObject* found = Object(code, handle);
    if (!found) return false;
    object.Width = found->Width;
    object.Height = found->Height;
    object.ScaleX = found->HScale;
    object.ScaleY = found->VScale;
    object.FitToPage = found->FitToPage != 0;
    object.FitScale = found->FitScale;
    return true;
  }

  // A handle that does not resolve is ignored. The stored value is what TDocObject::GetScale
  // returns for a fit-to-page object.
  void StoreFitScale(uint8_t code, uint32_t handle, int32_t scale) override {
    if (TDocObject* found = Object(code, handle)) found->FitScale = scale;
  }

  // Starts from the page height less its margins and narrows it for headers, footers and table
  // cells. With a page of 15840, margins of 1440 and header and footer distances of 720, body text
  // gets 12960, and a header gets min(12960, 5280 - 1440) = 3840.
  int32_t FitHeight(const TPar& par) const override {
    const TSection* section = FDoc.PageSectionOfPar(par.Index);
    const TPageParams page = section ? section->Page : TPageParams{};
    int32_t height = page.Height - page.Top - page.Bottom;
    if (FDoc.StoryOfPar(par.Index) == stHeadersFooters)
      height = std::min(height, page.Height / 3 - page.HeaderDistance - page.FooterDistance);
    if (par.Format[psInTable]) {
      const TTableRow* row = FDoc.GetTableRow(par.Index);
      // A negative RowHeight gives the row's height by its magnitude and replaces the page's
      // height altogether: -600 with margins of 50 on sides 1 and 3 leaves 500. Rows with zero or
      // positive height keep the value found so far.
      if (row && row->RowHeight < 0) {
        const int32_t cell = FDoc.GetCellIndex(par.Index);
        // The cell's own margin wins; the row's margin stands in when the cell has none set or its
        // index lies past the used cells.
        auto margin = [&](int side) {
          const int32_t own = cell < row->UsedCells() ? row->Cells[cell].Margins[side] : kUndefined;
          return own != kUndefined ? own : row->CellMargins[side];
        };
        height = -row->RowHeight - margin(1) - margin(3);
      }
    }
    // Margins can add up to more than the page or row, so a negative remainder becomes 0.
    return std::max(height, 0);
  }

  // A handle that resolves to no section counts as starting a page; only a section found to be
  // continuous answers false.
  bool SectionBreakStartsPage(uint32_t sectionHandle) const override {
    const auto* section =
        static_cast<const TSection*>(ObjectHandles().Resolve(sectionHandle, THandleKind::Section, &FDoc));
    return !section || section->Format.BreakKind != sbContinuous;
  }

  int32_t StoryOfPar(int32_t parIndex) const override { return FDoc.StoryOfPar(parIndex); }

  // Goes from the note text range at the paragraph's start back to the field that refers to it;
  // nullptr when the paragraph does not start in a note.
  TField* NoteReferenceOfPar(const TPar& par) const override {
    TDocPos start;
    MakeDocPos(par.Index, 0, start);
    const TField* text = FDoc.FindNoteRangeAt(start, rtNoteText);
    return text ? text->Reference : nullptr;
  }

  const TCompoundFragment* Selection() const override { return &FDoc.Edit.Selection; }

  // An object counts as selected only when the selection is one range over exactly its one
  // character, such as 4 to 5 in the same paragraph. The output values are written only on true.
  bool SelectedObject(int32_t& parIndex, int32_t& charIndex) const override {
    if (FDoc.Edit.Selection.Count() != 1) return false;
    const TDocRange& range = *FDoc.Edit.Selection.GetRange(0);
    if (range.Start.Par != range.End.Par || range.End.Char != range.Start.Char + 1) return false;
    const TPar* par = FDoc.ParAt(range.Start.Par);
    // The selection may name a paragraph or character that is not there, so both are checked
    // before the character code is read.
    if (!par || range.Start.Char < 0 || range.Start.Char >= par->CharCount()) return false;
    const uint8_t code = par->CharCodes().Data()[range.Start.Char];
    if (code != ccPicture && code != ccObject) return false;
    parIndex = range.Start.Par;
    charIndex = range.Start.Char;
    return true;
  }

  // A document without a window has no mouse selection, so the answer is false.
  bool ColumnBlockRange(int32_t& left, int32_t& right) const override {
    const TDocWindow* window = FDoc.Window();
    return window && window->ColumnBlockRange(left, right);
  }

  // The boxes belong to the document's layout.
  bool BoxInSingleColumnSection(const TBox* box) const override { return FDoc.Layout().BoxInSingleColumnSection(box); }
  bool NextLineTopInBox(const TLine& line, int32_t& top) const override {
    return FDoc.Layout().NextLineTopInBox(line, top);
  }
  void LineFreed(TLine& line) override { FDoc.Layout().LineFreed(line); }

private:
  // Only the two object codes are accepted, and the handle is resolved for the matching kind and
  // this document. The cast relies on that kind, so another code needs its own kind here.
  TDocObject* Object(uint8_t code, uint32_t handle) const {
    if (code != rcPicture && code != rcObject) return nullptr;
    const THandleKind kind = code == rcPicture ? THandleKind::Picture : THandleKind::OleObject;
    return static_cast<TDocObject*>(ObjectHandles().Resolve(handle, kind, &FDoc));
  }

  TDoc& FDoc;
};

}  // namespace

std::unique_ptr<TLayoutHost> MakeDocLayoutHost(TDoc& doc) { return std::make_unique<TDocLayoutHost>(doc); }
