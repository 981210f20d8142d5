#pragma once
// The document filters of the open and save dialogs and how their indexes (from 1) map to format
// ids. The open filter lists the seven formats, then "All Document Types" and "All Files" (both
// detect the format); the save filter lists the formats the program saves: all but OpenDocument
// and Windows Write.
#include <cstdint>
#include <string>

// "Rich Text Format (*.rtf)|*.rtf|...|All Files (*.*)|*.*".
std::string OpenDocFilter();
// "Rich Text Format (*.rtf)|*.rtf|MS Word DOC (*.doc)|*.doc|..." without ODT and WRI.
std::string SaveDocFilter();

bool CanSaveDocFormat(int32_t format);
// RTF 1, DOC 2, DOCX 3, encrypted 4, plain text 5; formats that cannot be saved give the index
// of the next savable one.
int32_t SaveFilterIndexOfFormat(int32_t format);
// The inverse; an index outside the filter gives RTF.
int32_t FormatOfSaveFilterIndex(int32_t index);
// Index k gives format k - 1: the seven formats, then 7 (detect) for both "All" entries.
int32_t FormatOfOpenFilterIndex(int32_t index);

// The "Open Picture" filter: each picture type the program reads, then "All Pictures" and "All
// Files".
const char* PictureOpenFilter();
inline constexpr int32_t kAllPicturesFilterIndex = 11;
// The picture kind of a type of that filter (pictures/PictureFormats.h); both "All" entries and
// an index outside the filter ask for detection (kDetectPictureKind).
int32_t PictureKindOfOpenFilterIndex(int32_t index);
