#pragma once
// Inserting a file at the selection: a document of any readable format (its paragraphs with
// their formats, styles and pictures; into an empty document also its page settings) or a
// picture scaled down to the page. It runs as edit action 14 with a paste record of the file
// source, and the same action takes an RTF document in memory and one character.
#include <cstdint>
#include <filesystem>
#include <string>

class TDoc;
class TDocObject;
struct TPasteData;

// Reads a file into a windowless document for insertion. The files subsystem registers the
// reader; without one inserting a file is an error that names it.
struct TInsertedFile {
  bool Loaded = false;
  bool IsPicture = false;  // the document holds the file's picture as its only content
};
class TInsertedFileReader {
public:
  virtual ~TInsertedFileReader();
  // Reports its own failures to the user.
  virtual TInsertedFile ReadFile(TDoc& source, const std::filesystem::path& file, int32_t formatId) = 0;
  // A picture file (its kind detected by content) as the one paragraph of the document; false
  // when the file holds no picture that the decoders accept.
  virtual bool ReadPictureFile(TDoc& source, const std::filesystem::path& file) = 0;
  // Fetches a web picture (http or https) into the existing empty file, within the limits of
  // linked pictures; false without a downloader or when the fetch failed.
  virtual bool DownloadPicture(const std::string& url, const std::filesystem::path& file) = 0;
};
void RegisterInsertedFileReader(TInsertedFileReader* reader);
TInsertedFileReader& InsertedFileReader();

// Runs edit action 14 for the file (format id 7: detected). True when something went in.
bool InsertFile(TDoc& doc, const std::filesystem::path& file, int32_t formatId);

// Width and height in twips of the text area of the caret's page.
void GetCaretPageTextArea(TDoc& doc, int32_t& width, int32_t& height);
// Both scales of the picture take the largest percentage (at most 100) at which it fits the
// area: pictures shrink to fit, never grow.
void FitPictureScale(TDoc& doc, TDocObject& picture, int32_t width, int32_t height);

// Edit action 14 for the sources that need no clipboard (a file, an RTF document in memory,
// one character).
void PasteWithoutClipboard(TDoc& doc, TPasteData& data);
