#pragma once
// What a program needs to read, lay out and paint documents without the application around
// it: the global managers, character classes, the document model, line formatting, paginated
// layout, the picture readers and the document readers (RTF, DOCX). The developer tools and
// benchmarks hold one for their run; it is undone in reverse order when it goes.
class TDocumentServices {
public:
  TDocumentServices();
  ~TDocumentServices();
  TDocumentServices(const TDocumentServices&) = delete;
  TDocumentServices& operator=(const TDocumentServices&) = delete;
};
