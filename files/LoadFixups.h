#pragma once
// The repairs that run after a reader has filled a document, whatever the format: list levels,
// linked pictures and links, and table geometry. Pictures that a document links to on the web
// are fetched through a download service that the shell registers; tests script it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class TDoc;
class TLoadState;

// Fetches web addresses for linked pictures (the shell's HTTP download with its size and time
// limits). Only http and https addresses are ever passed.
class TPictureDownloader {
public:
  virtual ~TPictureDownloader();
  // Fetches url into file (which exists, empty); false on failure. options: bit 0 silent, bit 1
  // falls back to the cache, bit 2 (value 4) cache only; outFlags bit 0 asks for cache only from
  // now on.
  virtual bool Download(const std::string& url, const std::filesystem::path& file, int64_t maxBytes,
                        int32_t timeoutSeconds, uint32_t options, uint32_t& outFlags) = 0;
};

// The most a linked picture may take, and how long its download may run.
inline constexpr int64_t kMaxLinkedPictureBytes = int64_t{64} << 20;
inline constexpr int32_t kLinkedPictureTimeout = 30;

// The picture a linked picture shows until it is fetched: a PNG of one white pixel.
const uint8_t* PlaceholderPng(size_t& size);

// Runs the fix-ups in their order on a document a reader has just filled.
void RunLoadFixups(TDoc& doc, TLoadState& state);

// Sets every range object's start and end from where its marks stand in the text.
void UpdateRangePositions(TDoc& doc);

// Every list level: first-line and left indents set; bullets in symbol fonts in the U+F000 block.
void FixListLevels(TDoc& doc);
// Note marks read as runs of the note-reference character styles: in the note stories the
// automatic number (or, without one, the first superscript run of a note's first paragraph) is
// put in such a run; every run becomes the range of its note reference (enclosing a custom
// mark's superscript) or, in a note text, a note label. Answers whether marks moved.
bool FixNoteReferenceStyles(TDoc& doc, const TLoadState& state);
// INCLUDEPICTURE fields become their pictures (local files, or web addresses when allowed);
// link targets of pasted content resolve against the address it came from. Range positions are
// counted again when marks moved.
void ResolveLinkedPictures(TDoc& doc, TLoadState& state);
// Row and cell borders, shading, merged rows and header rows made consistent. With closeTables
// (a document shown in a window) a table that ends its story, a note's text or a header or
// footer gets an empty paragraph after it, where the caret can stand.
void FixTables(TDoc& doc, bool closeTables = false);
// The empty paragraph after the table whose last row ends in paragraph index, when nothing but
// the end of its story or the closing marks of a note's text or header/footer follow the row;
// it takes the row's paragraph format outside the table, the attributes in force at its end
// and those closing marks. True when it was added.
bool AddParagraphAfterTable(TDoc& doc, int32_t index);
