#pragma once
// What a program needs to read, lay out and paint documents without the application around
// it: the global managers, character classes, the document model with the font table's faces,
// line formatting, paginated layout, editing's text queries and caret moves, the picture readers,
// the document readers (RTF, DOCX) and rich text in memory for the editing commands.
// The program, the developer tools and the benchmarks hold one for their run; it is undone in
// reverse order when it goes.
#include <cstdint>
#include <filesystem>
#include <memory>

class TDoc;
class TFilesRichTextMemory;
class TFontTableFaces;
class TPicturesColourReducer;

class TDocumentServices {
public:
  // userLanguage: the language new documents and the format defaults take (the tools use
  // English (US) so that their output is the same on every machine).
  explicit TDocumentServices(int32_t userLanguage = 0x0409);
  ~TDocumentServices();
  TDocumentServices(const TDocumentServices&) = delete;
  TDocumentServices& operator=(const TDocumentServices&) = delete;

private:
  std::unique_ptr<TFontTableFaces> FFontFaces;
  std::unique_ptr<TFilesRichTextMemory> FRichText;
  std::unique_ptr<TPicturesColourReducer> FColourReducer;
};

// Reads a document file as the developer tools and the benchmarks read their input: read-only
// with a shared lock (two runs on one file both read it), from a copy when a program holds the
// file for writing, the format detected, no question asked. False when it cannot be read.
bool ReadDocumentFile(TDoc& doc, const std::filesystem::path& file);
