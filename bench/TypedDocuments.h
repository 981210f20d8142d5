#pragma once
// The generated documents of the typing benchmarks: paragraphs of six lines of one sentence
// said four times, made straight in the document, about two pages per 25 paragraphs.
#include <cstdint>
#include <string>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"

inline void BuildTypingPages(TDoc& doc, int32_t pages, const char* sentence) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += sentence;
  TPar* first = doc.ParAt(0);
  first->DeleteStream(0, first->Stream.Size());
  for (int32_t p = 0; p < pages * 25 / 2; ++p) {
    TPar* par = p == 0 ? first : doc.AppendPar(stMain, DefaultParFormat);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
}
