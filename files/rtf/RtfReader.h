#pragma once
// The RTF reader: turns RTF text (plain RTF and the decrypted body of an encrypted document)
// into paragraphs whose content streams hold 8-bit text and control records, reading straight
// from the load's read window. Control words are scanned and lower-cased in place, escape runs
// are decoded in place, and every change of the current character format becomes one control
// record in the current paragraph.
//
// Files come from anywhere: group nesting is capped, raw binary data (\bin) is stepped over by
// its length, and every count and index read from the file is checked before it is used.

class TLoadState;

// The reader entry for formats 0 (RTF) and 4 (encrypted document): false after an error, which
// is reported for a file source.
bool ReadRtfDocument(TLoadState& state);
