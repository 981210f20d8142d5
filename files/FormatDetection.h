#pragma once
// Format signatures and detection over the first read window of a file. The Word-binary check
// keeps its compound file and "WordDocument" stream open in the load state, and the package
// checks share one ZIP package there, for the readers that follow.
#include <cstdint>
#include <string>
#include <string_view>

class TLoadState;

// The signature test of one format id (6 and above: always true).
bool CheckFormat(int32_t format, TLoadState& state);
// Tries Write, encrypted, OpenDocument, DOCX, Word binary and RTF in this order; plain text
// when none passes.
int32_t DetectFormat(TLoadState& state);
// True when the window holds a byte 0..8 or 17..30 (text would not), except for text that
// starts with a UTF-16 byte-order mark.
bool LooksBinary(const TLoadState& state);

// Bytes before "{\rtf" that RTF files from other programs may carry: a UTF-8 byte-order mark,
// then blanks, tabs and line breaks. Returns how many of the window's first bytes they take.
int32_t RtfPrefixLength(const TLoadState& state);

bool OpenPackage(TLoadState& state);

// Files of kinds this program knows but does not read, which detection takes for plain text: a
// DOCX package encrypted with a password (a compound file holding "EncryptedPackage"), a Word
// package with macros (.docm, .dotm), a Word for DOS document (a header like Write's, told apart
// by the fields Write leaves 0) and a Word for Windows 2.0 or earlier document (its FIB straight
// at the start of the file, no compound file).
enum class TUnreadKind : uint8_t { None, EncryptedPackage, MacroPackage, WordForDos, EarlyWordForWindows };
TUnreadKind UnreadKindOf(TLoadState& state);
bool IsWordBinaryFile(TLoadState& state);
bool IsDocxPackage(TLoadState& state);
bool IsOdtPackage(TLoadState& state);

// A package path in the form the foreign readers use: "/" becomes "\", doubled backslashes one.
std::string ToBackslashPath(std::string_view path);
