#pragma once
// The one operation behind every write of a document: WriteDocument takes the saving options,
// prepares the target (a memory buffer, or a temporary file beside the file being saved),
// marks what the range uses, runs the writer of the format and, for the document's own file,
// puts the saved file in place and resets the modified state.
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/SavingOptions.h"

class TDoc;
class TSaveContext;

// 0 saved, 1 cancelled (the user declined to overwrite a file another program changed), 2
// failed. On failure or cancel the file being saved is untouched and the document stays
// modified.
uint8_t WriteDocument(TDoc& doc, const TDocSavingOptions& options, const TSaveServices& services);

// Starts the status bar's progress of a save (nothing in a batch conversion or without one).
void ShowSaveProgress(TSaveContext& context, const std::filesystem::path& fileName);

// Writers of the formats that later subsystems provide (Word binary, DOCX, the encrypted
// document, the web page). A writer answers 0 or 2; an unregistered one makes the save fail.
using TDocWriter = uint8_t (*)(TSaveContext& context);
inline constexpr int32_t kHtmlWriter = 100;
void RegisterDocWriter(int32_t format, TDocWriter writer);
// A format can be saved when it has a writer: built in, or registered.
bool HasDocWriter(int32_t format);

// True when the user must pick another format: the format has no writer, or the user
// answered No to the warning about formatting it cannot keep. range nullptr: the whole
// document (the warning is then shown once per document).
bool CheckSaveFormat(TDoc& doc, const TDocRange* range, int32_t format, const TSaveServices& services);
// The formatting a format cannot keep, one "\r\n* ..." item each.
std::string ListFormattingLoss(TDoc& doc, const TDocRange* range, int32_t format);

// The messages of saving.
inline constexpr std::string_view kMsgSavingDocument = "Saving document \"%s\" ...";
inline constexpr std::string_view kMsgCreatingBackup = "Creating backup for \"%s\" ...";
inline constexpr std::string_view kMsgCreatingSafeCopy = "Creating a Safe Copy for \"%s\" ...";
inline constexpr std::string_view kMsgEditedByAnother =
    "Document \"%s\" has been edited by another application. Saving will discard all changes made to that "
    "document by the other application. Save document?";
inline constexpr int kOptMsgEditedByAnother = 3;
inline constexpr int kOptMsgFormatLoss = 2;
