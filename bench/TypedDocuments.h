#pragma once
// The generated documents of the typing benchmarks: paragraphs of six lines of one sentence
// said four times, made straight in the document, about two pages per 25 paragraphs.
#include <cstddef>
#include <cstdint>
#include <memory>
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

// About 450 words a page, 400 pages: 2,000 American English paragraphs of 90 words, every twelfth
// word ending a sentence; wordAt(n, paragraph) gives the document's n-th word.
template <typename TWordAt>
std::unique_ptr<TDoc> MakeEnglishWordsDocument(TWordAt wordAt) {
  auto doc = std::make_unique<TDoc>(true);
  size_t next = 0;
  for (int paragraph = 0; paragraph < 2000; ++paragraph) {
    TPar* par = doc->AppendPar(stMain, DefaultParFormat);
    par->AppendRecord(csLanguage, 1033);
    std::string text;
    for (int word = 0; word < 90; ++word, ++next) {
      text += wordAt(next, paragraph);
      text += word % 12 == 11 ? ". " : " ";
    }
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
  return doc;
}
