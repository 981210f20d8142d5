#pragma once
// The word and link lookups of the text queries, as line formatting asks them of one paragraph
// (which word a hyphenation attempt works on, and whether it is an address or a path).
//
// The editing subsystem's text queries register their implementation at start-up; until then
// the built-in answer below stands in: the word lookup without the option that treats addresses
// as words, and a web or e-mail address test without the file-path test.
#include <cstdint>

class TPar;

class TWordQueries {
public:
  virtual ~TWordQueries();
  // The word at a character of the paragraph: it grows forwards and then backwards over
  // characters that are neither word delimiters nor symbol characters, and loses leading
  // characters from 128 up that are not letters or digits. Count 0 when there is no word (at
  // the paragraph's ending character, or in a run of punctuation).
  virtual void WordAt(TPar& par, int32_t index, int32_t& start, int32_t& count) const = 0;
  // A web or e-mail address, or a file path, written in the text covers the character.
  virtual bool IsLinkTextAt(TPar& par, int32_t index) const = 0;
};

// Address characters: the bytes 33 to 126 but [ ] ^ ` { | }, and 128 to 255 but the
// typographic quotes. The trailing punctuation is left off an address's end (and, but "+", its
// start).
bool IsAddressChar(uint8_t c);
bool IsAddressTrailingPunct(uint8_t c);

// nullptr puts the built-in answer back. The object must outlive its registration.
void RegisterWordQueries(const TWordQueries* queries);
const TWordQueries& WordQueries();
