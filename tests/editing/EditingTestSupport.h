#pragma once
// Documents for the editing tests: windowless ones built paragraph by paragraph, and documents
// with the fake window of the document model, which records caret and repaint calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CharClasses.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"

namespace editingtest {

class EditingTest : public testing::Test {
protected:
  static void SetUpTestSuite() { BuildCharClasses(false); }

  // A windowless document whose paragraphs hold the texts, each ended by a paragraph mark.
  void MakeDoc(const std::vector<std::string>& texts) {
    Doc = std::make_unique<TDoc>(true);
    for (size_t k = 0; k < texts.size(); ++k) {
      TPar* par = k == 0 ? Doc->ParAt(0) : Doc->AppendPar(stMain, DefaultParFormat);
      if (k == 0) par->DeleteStream(0, par->Stream.Size());
      if (!texts[k].empty()) {
        ASSERT_TRUE(par->AppendText(texts[k]));
      }
      ASSERT_TRUE(par->AppendRecord(rcSpecialChar, ccParMark));
    }
  }

  std::unique_ptr<TDoc> Doc;
};

}  // namespace editingtest
