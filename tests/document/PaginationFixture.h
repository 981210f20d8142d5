#pragma once
// Documents paginated with the fixed-advance font fake: every character of the default 12-point
// font is 8 pixels (120 twips) wide, and every line has the same height, so that a page's
// capacity in lines is exact. Pages are small: a text area of a given number of lines and
// characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "LayoutFakes.h"
#include "ViewTestSupport.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/layout/FlowLayout.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/Pagination.h"
#include "document/view/DocWindowFactory.h"

namespace pagination {

class PaginationTest : public layoutfakes::LayoutTest {
protected:
  void SetUp() override {
    layoutfakes::LayoutTest::SetUp();
    RegisterDocLayoutFactory(&PaginatedLayoutFactory());
    Doc = std::make_unique<TDoc>(Windowless);
    OpenDocWindow(*Doc);
    if (!Windowless) Shown = std::make_unique<doctest::ShownDoc>(*Doc, WindowWidth);
    // One line's height in twips, from a probe line.
    TPar* probe = Doc->ParAt(0);
    probe->AppendText("x");
    probe->AppendRecord(rcSpecialChar, ccParMark);
    FormatLines(*probe, 8640);
    ASSERT_EQ(probe->LineCount(), 1);
    LineTwips = Doc->DevToTwips(probe->Lines[0]->Height);
    ASSERT_GT(LineTwips, 0);
    probe->InvalidateLines();
    probe->DeleteStream(0, probe->Stream.Size());
    SetPage(Doc->SectionAt(0), 10, 20);
  }
  void TearDown() override {
    Shown.reset();
    FPageView.reset();
    Doc.reset();
    RegisterDocLayoutFactory(nullptr);
    layoutfakes::LayoutTest::TearDown();
  }

  // A new document for the next case of a table of cases, as SetUp makes it.
  void FreshDoc() {
    Shown.reset();
    Doc.reset();
    Doc = std::make_unique<TDoc>(Windowless);
    OpenDocWindow(*Doc);
    if (!Windowless) Shown = std::make_unique<doctest::ShownDoc>(*Doc, WindowWidth);
    FirstUsed = false;
    SetPage(Doc->SectionAt(0), 10, 20);
  }

  // A page whose text area holds lines x chars; margins 720 all round, no header or footer room
  // beyond them.
  void SetPage(TSection* section, int32_t lines, int32_t chars) {
    TPageParams& page = section->Page;
    page.Left = page.Right = page.Top = page.Bottom = 720;
    page.Width = 1440 + chars * 120;
    page.Height = 1440 + lines * LineTwips + LineTwips / 2;
    page.HeaderDistance = page.FooterDistance = 360;
    Doc->UpdatePageTextWidths();
  }

  // A paragraph of the main text (the document's first, empty paragraph is used first).
  TPar* Par(const std::string& text, const TParFormat& format = DefaultParFormat, int32_t story = stMain) {
    TPar* par = nullptr;
    if (story == stMain && !FirstUsed) {
      par = Doc->ParAt(0);
      par->Format = format;
      FirstUsed = true;
    } else {
      par = Doc->AppendPar(story, format);
    }
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    return par;
  }
  // A paragraph of n lines: words of 4 characters, five to a line of 20 characters ("aaaa " x 4
  // plus one more word do not fit: each line holds four words).
  TPar* Lines(int32_t n, const TParFormat& format = DefaultParFormat, char letter = 'a') {
    std::string text;
    for (int32_t i = 0; i < n * 4; ++i) {
      if (!text.empty()) text += ' ';
      text += std::string(4, static_cast<char>(letter + i / 4 % 26));
    }
    return Par(text, format);
  }
  // Ends the paragraph (its paragraph mark replaced) with a break to a new section of the kind.
  TSection* BreakSection(TPar* par, int32_t kind) {
    TSection* ended = Doc->SectionAt(Doc->SectionCount() - 1);
    TSection* next = Doc->AddSection(-1, ended);
    ended->Format.BreakKind = kind;
    par->DeleteStream(par->Stream.Size() - kRecordSize, kRecordSize);
    par->AppendRecord(rcSectionBreak, static_cast<int32_t>(ended->Handle));
    return next;
  }

  // A paragraph "<text>1" whose "1" refers to a new footnote; the note's text field comes back
  // through note, for the test to give it its paragraphs.
  TPar* ParWithNoteRef(const std::string& text, TField*& note, const TParFormat& format = DefaultParFormat) {
    TField* reference = Doc->NewField(rtNoteRef);
    note = Doc->NewField(rtNoteText);
    reference->NoteText = note;
    reference->Number = 1;
    note->Reference = reference;
    TPar* par = Par("", format);
    par->DeleteStream(0, par->Stream.Size());
    par->AppendText(text);
    par->AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
    par->AppendText("1");
    par->AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
    par->AppendRecord(rcSpecialChar, ccParMark);
    return par;
  }
  // A table row of the main text: cells given as their paragraphs' texts, bounds as the cells'
  // right boundaries (undefined where none is given).
  TTableRow* Row(const std::vector<std::vector<std::string>>& cells, const std::vector<int32_t>& bounds) {
    TTableRow* row = Doc->NewTableRow();
    row->CellCount = static_cast<int32_t>(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
      row->Cells[c].RightBoundary = c < bounds.size() ? bounds[c] : kUndefined;
      for (size_t k = 0; k < cells[c].size(); ++k) {
        TPar* par = Doc->AppendPar(stMain, TableCellParFormat);
        par->AppendText(cells[c][k]);
        if (k + 1 == cells[c].size())
          par->AppendRecord(rcCellEnd, 0);
        else
          par->AppendRecord(rcSpecialChar, ccParMark);
      }
    }
    TPar* end = Doc->AppendPar(stMain, TableCellParFormat);
    end->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
    return row;
  }

  void PaginateAll() { Doc->Paginate(0, TDoc::kPaginateAll); }

  // Index of the page that holds the paragraph's line, -1 when unplaced.
  int32_t PageOfLine(const TPar* par, int32_t line) const {
    if (!par || line >= par->LineCount()) return -1;
    const TLine& l = *par->Lines[static_cast<size_t>(line)];
    return l.Box ? l.Box->Page->Index : -1;
  }
  // The column (index within its block, 0 for one column) of a line.
  static int32_t ColumnOfLine(const TPar* par, int32_t line) {
    const TLine& l = *par->Lines[static_cast<size_t>(line)];
    const TColumnBox* column = l.Box ? l.Box->NearestColumn() : nullptr;
    return column ? std::max(0, column->ColumnIndex) : -1;
  }
  // The y of a line on its page (twips), from the top of the page.
  static int32_t PageY(const TLine& line) {
    int32_t y = line.Top;
    for (const TBox* box = line.Box; box && box->Parent; box = box->Parent) y += box->Rect.Top + (box == line.Box ? box->Insets.Top : 0);
    return y;
  }

  bool Windowless = true;
  std::unique_ptr<TDoc> Doc;
  // A view with a window, for the cases that paginate a document on screen; freed before it.
  std::unique_ptr<doctest::ShownDoc> Shown;
  int32_t WindowWidth = 800;

  // The view the document's pages are placed and painted by: the window's view when the
  // document has one, else a view without a window made for the current document.
  TDocView& PageView() {
    const std::vector<TDocViewLink*>& views = Doc->Views();
    const auto attached = [&views](const TDocView* view) {
      return view && std::find(views.begin(), views.end(), view) != views.end();
    };
    if (Shown && attached(&Shown->View)) return Shown->View;
    if (!attached(FPageView.get())) {
      FPageView.reset();
      FPageView = std::make_unique<TDocView>(*Doc);
    }
    return *FPageView;
  }
  std::unique_ptr<TDocView> FPageView;
  int32_t LineTwips = 0;
  bool FirstUsed = false;
};

// A line formatter that fails. Unless told where, it measures nothing: every paragraph's first
// line throws. Told a paragraph, or to fail at a paragraph formatted a second time, it formats
// the others as the text formatter does and throws at that one (Failed is then set).
class ThrowingFormatter : public TLineFormatter {
public:
  const TPar* FailAt = nullptr;
  bool FailOnRepeat = false;
  bool Failed = false;

  void BeginParagraph(TPar& par, const TCharFormat& state) override {
    if (!Selective()) return;
    if (FailAt ? &par == FailAt : !Formatted.insert(&par).second) {
      Failed = true;
      throw std::runtime_error("measuring failed");
    }
    TextLineFormatter().BeginParagraph(par, state);
  }
  void MeasureLine(TLine& line, TStreamInput& input) override {
    if (!Selective()) throw std::runtime_error("measuring failed");
    TextLineFormatter().MeasureLine(line, input);
  }
  void FinishLine(TLine& line) override {
    if (Selective()) TextLineFormatter().FinishLine(line);
  }

private:
  bool Selective() const { return FailAt || FailOnRepeat; }
  std::set<const TPar*> Formatted;
};

}  // namespace pagination
