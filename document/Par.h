#pragma once
// TPar: one paragraph. Its content stream (ContentStream.h), one character code per character
// position, its paragraph format, a UTF-16 copy of its text built on demand, and its formatted
// lines. All paragraphs of a document, of all four stories, stand in one list owned by the
// document; Index is this paragraph's place in it.
//
// Normalisation, the UTF-16 text and the lines are built lazily and cached under the state
// flags, so the many queries of typing, painting and spell checking cost one walk per change.
#include <cstdint>
#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Memory.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/LineList.h"
#include "document/ParFormat.h"

class TLine;
class TPar;
class TParOwner;
class TSection;
class TLangMarks;

// The part of a paragraph's stream changed since its lines were built, so that laying it out
// again can start at the first line a change reaches and stop where the old lines go on
// (document/layout/ParLines.h): the changed bytes are From .. To - 1 in today's offsets, and
// the stream grew by SizeChange (negative when it shrank). Nothing changed while From > To.
struct TStreamChanges {
  int32_t From = INT32_MAX;
  int32_t To = 0;
  int32_t SizeChange = 0;

  bool Any() const { return From <= To; }
  void Clear() { *this = TStreamChanges{}; }
  // removed bytes at offset gave way to inserted ones.
  void Add(int32_t offset, int32_t removed, int32_t inserted);
};

// What spell checking as you type and word counting keep of a paragraph.
struct TParLanguageState {
  uint32_t SpellGeneration = 0;
  int32_t SpellCheckedFrom = 0;
  int32_t SpellCheckedTo = 0;
  // The status bar's counts of the paragraph: words, characters without and with spaces; valid
  // while pfCountsValid is set (every change of the text clears it).
  int32_t StatusCounts[3] = {};
  std::unique_ptr<TLangMarks> SpellMarks;
  // The words and phrases of the paragraph for word counting; valid while pfSpellingValid is set.
  std::unique_ptr<TLangMarks> WordIndex;
};

// What only some paragraphs hold, made when one of them is first set: list paragraphs and
// their labels, covered cells of vertical merges, paragraphs that are edited, spell checked or
// counted. A paragraph that is only read and laid out holds none.
struct TParRareState {
  int32_t PictureBulletScaleX = 100;
  int32_t PictureBulletScaleY = 100;
  TPar* MergeTop = nullptr;
  std::unique_ptr<TParLanguageState> Language;
  std::unique_ptr<TPar> ListLabel;
  std::unique_ptr<TMemory> UnicodeText;
  std::unique_ptr<TMemory> CharCodes;
};

// State flags of a paragraph.
enum TParFlag : uint8_t {
  pfLinesValid = 0x01,    // lines are valid for the current stream and width
  pfNormalized = 0x02,    // the stream is normalised
  pfListLabel = 0x04,     // this paragraph is a list label
  pfSymbolChars = 0x08,   // holds characters that are not plain code-page text
  pfUnicodeValid = 0x10,  // the UTF-16 text is valid
  pfSpellingValid = 0x20, // spelling marks are valid
  pfRaisedText = 0x40,    // holds raised or lowered text
  pfCountsValid = 0x80,   // StatusCounts hold the counts of the current text
};

class TPar {
public:
  explicit TPar(TParOwner* owner);
  ~TPar();
  TPar(const TPar&) = delete;
  TPar& operator=(const TPar&) = delete;

  // A long document holds hundreds of thousands of paragraphs: the members are ordered to leave
  // no padding, and what only some paragraphs use lives behind one pointer (TParRareState).
  TParOwner* Owner;                    // nullptr only for scratch paragraphs
  TLineList Lines;                     // empty until first built
  TSharedParFormat Format;             // zero at creation: the creator fills it
  int32_t Index = 0;
  int32_t SpaceBefore = 0;             // effective, resolved by layout (twips)
  int32_t SpaceAfter = 0;
  TStreamChanges ChangedSinceLines;    // kept by every change of the stream made through TPar
  uint8_t Flags = 0;

private:
  int32_t FCharCount = 0;  // here, in the room the flags leave

public:
  TMemory Stream;

  // The formatted number or bullet of this paragraph, or nullptr.
  TPar* ListLabel() const { return FRare ? FRare->ListLabel.get() : nullptr; }
  void SetListLabel(std::unique_ptr<TPar> label);
  // A list label: the scale (percent) of its picture bullet, which its object is sized by.
  int32_t PictureBulletScaleX() const { return FRare ? FRare->PictureBulletScaleX : 100; }
  int32_t PictureBulletScaleY() const { return FRare ? FRare->PictureBulletScaleY : 100; }
  void SetPictureBulletScale(int32_t scaleX, int32_t scaleY);
  // The first paragraph of a vertical merge's first cell (a covered cell's paragraphs), or
  // nullptr.
  TPar* MergeTop() const { return FRare ? FRare->MergeTop : nullptr; }
  void SetMergeTop(TPar* top);

  // What spell checking as you type and word counting keep of the paragraph: made when they
  // first keep something; LanguageStateOrBlank answers a blank state before that.
  TParLanguageState& LanguageState();
  const TParLanguageState& LanguageStateOrBlank() const;
  const TParLanguageState* FindLanguageState() const { return FRare ? FRare->Language.get() : nullptr; }

  int32_t CharCount() const { return FCharCount; }
  // One character code per character position (ContentStream.h), built when first asked for and
  // kept in step with the stream from then on. Layout reads the stream itself, so a paragraph
  // that is only read and laid out holds none. Codes built for a moment only (transient: layout
  // drops them again when the lines are made) keep the room they grew into; kept codes get a
  // block of their size.
  const TMemory& CharCodes(bool transient = false) const;
  // The codes when they are built, else nullptr.
  const TMemory* BuiltCharCodes() const { return FRare ? FRare->CharCodes.get() : nullptr; }
  void DropCharCodes();
  // The code of character i (0 outside the paragraph), read from the stream from a known
  // character offset on when the codes are not built: the start of a line (offset, first) or
  // the paragraph's start.
  uint8_t CharCodeAt(int32_t i, int32_t offset = 0, int32_t first = 0) const;
  // The code of the last character before a stream offset that is an item boundary (0 when
  // none), read backwards over the zero-width records; of the last character of the paragraph.
  uint8_t CharCodeBefore(int32_t offset) const;
  uint8_t LastCharCode() const { return CharCodeBefore(Stream.Size()); }
  int32_t LineCount() const;
  // The UTF-16 text (two bytes per character) once BuildUnicodeText made it, else nullptr.
  const char16_t* UnicodeChars() const;
  const TMemory* BuiltUnicodeText() const { return FRare ? FRare->UnicodeText.get() : nullptr; }

  // Building and changing the stream. Every change clears pfNormalized and keeps the
  // character codes in step. Offsets must lie between items (never inside a record) and
  // inserted bytes must be a whole run of items; otherwise nothing changes and the answer is
  // false.
  bool AppendText(std::string_view text);  // plain characters only (bytes 32 to 255)
  bool AppendRecord(uint8_t code, int32_t value);
  bool InsertRecord(int32_t offset, uint8_t code, int32_t value);
  bool InsertStream(int32_t offset, const uint8_t* bytes, int32_t count);
  bool DeleteStream(int32_t offset, int32_t count);
  // Puts another plain character (32 to 255) in place of the plain character at offset, which
  // is character charIndex.
  void ReplacePlainChar(int32_t offset, int32_t charIndex, uint8_t byte);
  // Replaces the whole stream; false (and an empty paragraph) when the bytes are damaged.
  bool AssignStream(const uint8_t* bytes, int32_t count);
  // True when offset is 0, the size, or the start of an item.
  bool IsItemBoundary(int32_t offset) const;
  // The number of characters before a byte offset.
  int32_t CharIndexAtOffset(int32_t offset) const;
  // The attribute state in force at a character (the defaults changed by every attribute
  // record before it).
  void CharAttrsAt(int32_t charIndex, TCharFormat& state) const;
  // The attribute state in force at a byte offset.
  void AttrsAtOffset(int32_t offset, TCharFormat& state) const;

  // Empties the line list and clears pfLinesValid and pfNormalized: the lines are built again
  // by layout (FormatLines in document/layout/ParLines.h).
  void InvalidateLines();
  void NormalizeRuns();
  void BuildUnicodeText();
  // Byte offset of a character (clamped to the paragraph): it points at the character itself,
  // behind the zero-width records before it.
  int32_t CharToOffset(int32_t charIndex) const;
  // The line that holds a character; see Par.cpp for the caret at the end of a wrapped line.
  int32_t FindLine(int32_t charIndex, int32_t lowest, bool preferPrevious) const;
  // The character indexes that are not plain code-page text (new list, caller's).
  std::vector<int32_t> ListSymbolChars();
  // Lines valid and the last line placed in a layout box.
  bool IsPlaced() const;
  // The section that the paragraph's final section break ends, or nullptr.
  TSection* GetSectionBreak() const;
  // Renumbers the automatically numbered note references from firstLine on; the counters are
  // raised for every reference met. True when a mark text changed.
  bool RenumberNoteMarks(int32_t firstLine, int32_t& nextFootnote, int32_t& nextEndnote);
  // Copies the mark of a note's reference into the note-label ranges of the note's first
  // paragraph; true when one changed.
  bool SyncNoteLabels();
  bool IsSpellChecked(int32_t from, int32_t to) const;
  // The spelling results no longer hold (the text's language changed): the paragraph counts as
  // unchecked and its marks are not drawn until spelling as you type checks it again.
  void ForgetSpellingResults();
  bool HasListNumber() const;
  // The label text without its follow character, then a space unless the level's follow is
  // "nothing"; empty without a list number.
  WideString GetListNumberText();

private:
  friend uint8_t SaveParLayout(TPar& par, struct TParLayout& saved);
  friend void RestoreParLayout(TPar& par, struct TParLayout& saved);
  // Made by const queries too: the character codes are built when first asked for.
  mutable std::unique_ptr<TParRareState> FRare;

  TParRareState& Rare() const;
  // Frees the record when every member it holds is back at its default.
  void ReleaseRareWhenEmpty();
  TMemory* CharCodesOrNull() const { return FRare ? FRare->CharCodes.get() : nullptr; }

  void StreamChanged(int32_t offset, int32_t removed, int32_t inserted) {
    Flags &= static_cast<uint8_t>(~(pfNormalized | pfCountsValid));
    ChangedSinceLines.Add(offset, removed, inserted);
  }
};

// A paragraph's layout kept while it is changed for a moment (painting or writing a modified
// copy) and put back exactly.
struct TParLayout {
  TLineList Lines;
  TStreamChanges ChangedSinceLines;
  TMemory Stream;
  int32_t CharCount = 0;
  uint8_t Flags = 0;
};

// Detaches the lines into the record, copies the stream, clears pfLinesValid;
// answers the flags.
uint8_t SaveParLayout(TPar& par, TParLayout& saved);
// Frees the current lines and puts the saved lines, stream and flags back.
void RestoreParLayout(TPar& par, TParLayout& saved);

// The character codes hold an automatically numbered note reference.
bool ParHasCharKind17(const TPar& par);
// The byte offset of the record with this code that refers to the object, -1 when none.
int32_t FindObjectRecord(const TPar& par, uint8_t code, uint32_t handle);
// The table-row handle of the paragraph's row-end record; 0 when it holds none.
int32_t RowEndHandle(const TPar& par);
// True when the byte separates words at that character: the word-delimiter table, and in
// French and Italian text the apostrophes.
bool IsWordDelimiterAt(const TPar& par, uint8_t ch, int32_t charIndex);
