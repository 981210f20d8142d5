#pragma once
// What a program needs to read, lay out and paint documents without the application around
// it: the global managers, character classes, the document model with the font table's faces,
// line formatting, paginated layout, the picture readers and the document readers (RTF, DOCX).
// The program, the developer tools and the benchmarks hold one for their run; it is undone in
// reverse order when it goes.
#include <memory>

class TFontTableFaces;

class TDocumentServices {
public:
  TDocumentServices();
  ~TDocumentServices();
  TDocumentServices(const TDocumentServices&) = delete;
  TDocumentServices& operator=(const TDocumentServices&) = delete;

private:
  std::unique_ptr<TFontTableFaces> FFontFaces;
};
