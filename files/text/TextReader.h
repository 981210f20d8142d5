#pragma once
// The plain-text reader (format 6 and any id above): text whose line breaks become paragraph
// ends, formatted like the plain-text template (or the defaults).
//
// On Linux text files are mostly UTF-8, so the reader decides the encoding first: a byte-order
// mark (UTF-8, UTF-16 LE or BE); else UTF-8 when the whole text is valid UTF-8 and holds at
// least one multi-byte sequence; else 8-bit text in the code page of the document's text
// charset, taken byte for byte. Decoded characters go into the model as 8-bit characters where
// the font's code page has them and as UTF-16 character records otherwise.
#include <cstdint>
#include <string_view>

class TLoadState;

enum class TTextEncoding : uint8_t { Ansi, Utf8, Utf16LE, Utf16BE };

struct TTextEncodingGuess {
  TTextEncoding Encoding = TTextEncoding::Ansi;
  int32_t MarkLength = 0;  // bytes of the byte-order mark
};

// Checks UTF-8 text given in pieces: valid as long as no sequence is malformed, overlong, a
// surrogate or beyond U+10FFFF, and no sequence is left open at the end.
class TUtf8Check {
public:
  void Feed(const uint8_t* data, size_t count);
  bool Valid() const { return FValid && FPending == 0; }
  bool HasMultiByte() const { return FMultiByte; }

private:
  bool FValid = true;
  bool FMultiByte = false;
  int FPending = 0;       // continuation bytes still expected
  uint32_t FValue = 0;
  uint32_t FMinimum = 0;  // the smallest value the current sequence may encode
};

// The encoding of a whole text held in memory.
TTextEncodingGuess GuessTextEncoding(std::string_view text);

bool TextReader(TLoadState& state);
