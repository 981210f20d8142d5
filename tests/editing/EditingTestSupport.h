#pragma once
// Documents for the editing tests: windowless ones built paragraph by paragraph, table rows and
// note references in them, and the options the queries read, put back after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CharClasses.h"
#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/TableRow.h"

namespace editingtest {

class EditingTest : public testing::Test {
protected:
  static void SetUpTestSuite() { BuildCharClasses(false); }
  void SetUp() override { SavedOptions = Options(); }
  void TearDown() override {
    Doc.reset();
    Options() = SavedOptions;
  }

  // A windowless document whose paragraphs hold the texts, each ended by a paragraph mark.
  void MakeDoc(const std::vector<std::string>& texts, bool windowless = true) {
    Doc = std::make_unique<TDoc>(windowless);
    for (size_t k = 0; k < texts.size(); ++k) {
      TPar* par = k == 0 ? Doc->ParAt(0) : Doc->AppendPar(stMain, DefaultParFormat);
      if (k == 0) par->DeleteStream(0, par->Stream.Size());
      if (!texts[k].empty()) {
        ASSERT_TRUE(par->AppendText(texts[k]));
      }
      ASSERT_TRUE(par->AppendRecord(rcSpecialChar, ccParMark));
    }
  }

  // A paragraph of the story appended: a language record, the text and a paragraph mark.
  TPar* AddPar(const std::string& text, int32_t language = 0, int32_t story = stMain) {
    TPar* par = Doc->AppendPar(story, DefaultParFormat);
    if (language) par->AppendRecord(csLanguage, language);
    if (!text.empty()) par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    return par;
  }

  // Replaces the content of paragraph index by a language record, the text and a paragraph mark.
  void SetPar(int32_t index, const std::string& text, int32_t language) {
    TPar* par = Doc->ParAt(index);
    par->DeleteStream(0, par->Stream.Size());
    if (language) par->AppendRecord(csLanguage, language);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }

  // One table row appended to the main text: a paragraph per cell ("c0", "c1" ... and an
  // end-of-cell mark) and the row-end paragraph; the cells' right boundaries are given.
  TTableRow* AddRow(const std::vector<int32_t>& bounds, const std::vector<std::string>& texts = {}) {
    TTableRow* row = Doc->NewTableRow();
    row->CellCount = static_cast<int32_t>(bounds.size());
    for (size_t k = 0; k < bounds.size(); ++k) {
      row->Cells[k].RightBoundary = bounds[k];
      TPar* cell = Doc->AppendPar(stMain, TableCellParFormat);
      cell->AppendText(k < texts.size() ? texts[k] : "c" + std::to_string(k));
      cell->AppendRecord(rcCellEnd, 0);
    }
    TPar* end = Doc->AppendPar(stMain, TableCellParFormat);
    end->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
    Doc->ClearTableIndex();
    return row;
  }

  static TDocPos Pos(int32_t par, int32_t ch) { return TDocPos{par, ch, 0, 0}; }

  std::unique_ptr<TDoc> Doc;
  TOptions SavedOptions;
};

}  // namespace editingtest
