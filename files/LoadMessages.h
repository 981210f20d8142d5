#pragma once
// The messages of opening a document ("%s" stands for a file name or a format name).
#include <string>
#include <string_view>

inline constexpr std::string_view kMsgCannotOpenFile = "Cannot open file \"%s\".";
// A file that a save, a Safe Copy or a picture could not create.
inline constexpr std::string_view kMsgCannotCreateFile = "Cannot create file \"%s\".";
inline constexpr std::string_view kMsgFileUsedByAnother = "File \"%s\" is used by another program. Make a copy?";
inline constexpr std::string_view kMsgErrorMakingCopy = "Error making a copy of file \"%s\".";
inline constexpr std::string_view kMsgErrorReadingFile = "Error reading file \"%s\".";
inline constexpr std::string_view kMsgLoadingDocument = "Loading document \"%s\" ...";
inline constexpr std::string_view kMsgNotValidFormat =
    "File \"%s\" is not a valid file in format \"%s\". Attempt to detect real format of the file?";
inline constexpr std::string_view kMsgLooksBinary =
    "File \"%s\" does not seem to be a valid text document in any of the formats supported by Quillora. "
    "Would you still like to open it in Quillora as a plain text document?";
inline constexpr std::string_view kMsgIncorrectPassword =
    "Incorrect password. Would you like to try opening this encrypted document with another password?";
inline constexpr std::string_view kMsgErrorOpeningDocument = "Error opening document \"%s\".";
inline constexpr std::string_view kMsgEncryptedWord =
    "Document \"%s\" cannot be opened because Quillora does not support MS Word encrypted documents.";
// An OpenDocument package whose content is encrypted with a password (its manifest says so).
inline constexpr std::string_view kMsgEncryptedOdt =
    "Document \"%s\" cannot be opened because Quillora does not support encrypted OpenDocument documents.";
inline constexpr std::string_view kMsgMacroWord =
    "Document \"%s\" cannot be opened because Quillora does not support MS Word documents with macros (.docm, "
    ".dotm).";
inline constexpr std::string_view kMsgWordForDos =
    "Document \"%s\" cannot be opened because Quillora does not support MS Word for DOS documents.";
inline constexpr std::string_view kMsgEarlyWordForWindows =
    "Document \"%s\" cannot be opened because Quillora does not support MS Word for Windows 2.0 and earlier "
    "documents.";

// Optional-message indexes of the questions.
inline constexpr int kOptMsgMakeCopy = 0;
inline constexpr int kOptMsgOpenAsText = 36;

// The message with each "%s" replaced by the next argument, in order; the arguments show as they
// stand (a "^" in a file name is no markup: RichLiteral).
std::string FormatMessage(std::string_view text, std::string_view first, std::string_view second = {});
// The status bar's text with its "%s" replaced by the name as it stands (it reads no markup).
std::string FormatStatusText(std::string_view text, std::string_view name);
