#pragma once
// What the document model asks of subsystems that are built beside or above it.
//
// Each service is a small interface that the providing subsystem registers at start-up (the
// font manager, the language tools). Until a provider is registered a built-in answer stands
// in, so that windowless documents, tools and tests work on their own; each built-in answer is
// described with its interface. Registering nullptr puts the built-in answer back.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

class TDoc;
class TField;
class TPar;
struct TSpellMark;

// The font table as the format records see it: a font number is an index into the
// process-wide table, which only grows.
class TFontFaces {
public:
  virtual ~TFontFaces();
  // True when both font numbers name the same face (the same face name in any character set).
  // Built-in: the numbers are equal.
  virtual bool SameFace(int32_t font1, int32_t font2) const = 0;
  // The GDI character set of the font; 2 is the symbol set. Built-in: 0 (ANSI).
  virtual int32_t CharSet(int32_t font) const = 0;
};

// The language tools: spell checking as you type and the apostrophe rules of AutoCorrect.
class TLanguageTools {
public:
  virtual ~TLanguageTools();
  // The spellcheck manager's current generation; a paragraph whose spelling generation differs
  // must be checked again. Built-in: 0.
  virtual uint32_t SpellingGeneration() const = 0;
  // True for 0x27, 0x60, 0x91 and 0x92, and for 0xB4 when the language's code page maps it to
  // the same character. Built-in: the first four only.
  virtual bool IsApostrophe(uint8_t ch, int32_t language) const = 0;
  // The checker's marking state: like spelling as you type, it lets misspellings be drawn.
  // Built-in: false.
  virtual bool MarkingState() const = 0;
  // Checks characters first .. last - 1 of the paragraph and leaves its misspellings on it,
  // bringing its spelling generation and checked range up to date (a checker suspended by a
  // message starts no check). Built-in: nothing is checked.
  virtual void CheckSpelling(TDoc& doc, TPar& par, int32_t first, int32_t last) const = 0;
  // The misspellings left on the paragraph. Built-in: none.
  virtual void Misspellings(const TPar& par, std::vector<TSpellMark>& marks) const = 0;
};

// Hyphenation data of the language tools: the patterns of a language (from "Hyphenation.dat"
// and the user's own) and the break points they give a word.
class THyphenation {
public:
  virtual ~THyphenation();
  // The language's data is loaded (made on first use) or has user patterns. Built-in: false.
  virtual bool HasHyphenationData(int32_t language) const = 0;
  // The offsets from the start of an 8-bit word after which a hyphen may stand, ascending;
  // empty when none. Built-in: none.
  virtual void HyphenateWordPositions(int32_t language, const AnsiString& word,
                                      std::vector<int32_t>& positions) const = 0;
};

// Marks the language tools keep on a paragraph (misspellings, overused words, long sentences);
// the paragraph owns and frees them.
class TLangMarks {
public:
  virtual ~TLangMarks();
};

// The field index of the field registry: where the start and end markers of every range object
// stand in the text.
class TFieldIndex {
public:
  virtual ~TFieldIndex();
  // The streams of paragraphs first..last changed without an edit (a header laid out for another
  // page and put back): the range objects whose markers stand there are found again. Built-in:
  // each range object of the document whose start or end marker stands in those paragraphs
  // takes that marker's position.
  virtual void RefreshRange(TDoc& doc, int32_t first, int32_t last) const = 0;
  // The field's start and end positions, brought up to date first. Built-in: the positions the
  // field holds.
  virtual TDocRange GetFieldRange(TDoc& doc, const TField& field) const = 0;
  // The innermost range object of that type (TFieldType) holding the position (its start
  // included, its end excluded); nullptr when none. Built-in: a walk of the field list.
  virtual TField* FindFieldAt(TDoc& doc, const TDocPos& pos, uint8_t type) const = 0;
  // Appends every range object that has text in the range. Built-in: a walk of the field list.
  virtual void FieldsMeeting(TDoc& doc, const TDocRange& range, std::vector<TField*>& fields) const = 0;
};

void RegisterFontFaces(const TFontFaces* service);
void RegisterLanguageTools(const TLanguageTools* service);
void RegisterHyphenation(const THyphenation* service);
void RegisterFieldIndex(const TFieldIndex* service);

const TFontFaces& FontFaces();
const TLanguageTools& LanguageTools();
const THyphenation& Hyphenation();
const TFieldIndex& FieldIndex();

// The languages whose elided articles stand apart from the word (French and Italian).
inline bool IsElisionLanguage(int32_t language) {
  const int32_t primary = language & 0x3FF;
  return primary == 12 || primary == 16;
}

// The code page in which plain characters of a font are read: the symbol set and every code
// page below 1250 (and a character set without one) read as 1252.
int32_t FontCodePage(int32_t font);
