#pragma once
// Sub-operations that exchange text in place or move paragraphs: the null record of find and
// replace, same-length replacement of characters, paragraph and cell marks, sorting and moving
// paragraphs, converting notes and table row formats.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"
#include "editing/Operation.h"
#include "platform/Geometry.h"

class TField;
class TTableRow;
struct TTableRowFormat;

// Changes nothing; repaginates from a page.
class TNullOperation final : public TSubOperation {
public:
  TNullOperation(TDoc& doc, int32_t page) : TSubOperation(doc), Page(page) {}
  void Undo() override;
  int32_t Page;
};

// The plain characters from an index exchanged with a string of the same length; records are
// stepped over.
class TFastReplaceTextOperation final : public TSubOperation {
public:
  TFastReplaceTextOperation(TDoc& doc, int32_t par, int32_t charIndex, AnsiString text)
      : TSubOperation(doc), Par(par), Char(charIndex), Text(std::move(text)) {}
  void Undo() override;
  int64_t StoredBytes() const override { return static_cast<int64_t>(Text.size()); }
  int32_t Par;
  int32_t Char;
  AnsiString Text;
};

// A paragraph mark (code 2) or an end-of-cell mark (code 4) at an index, exchanged with the
// other.
class TFastReplaceTextOperation2 final : public TSubOperation {
public:
  TFastReplaceTextOperation2(TDoc& doc, int32_t par, int32_t charIndex, uint8_t code)
      : TSubOperation(doc), Par(par), Char(charIndex), Code(code) {}
  void Undo() override;
  int32_t Par;
  int32_t Char;
  uint8_t Code;
};

// Sorting paragraphs: the first apply sorts and records the exchanges, later applies replay
// them; after each apply the list is reversed, so that the next one reverts.
class TSortParsOperation final : public TSubOperation {
public:
  TSortParsOperation(TDoc& doc, int32_t first, int32_t last, uint8_t descending)
      : TSubOperation(doc), First(first), Last(last), Descending(descending) {}
  void Undo() override;
  int64_t StoredBytes() const override { return static_cast<int64_t>(Exchanges.size() * 8); }
  int32_t First;
  int32_t Last;
  uint8_t Descending;
  std::vector<std::pair<int32_t, int32_t>> Exchanges;
  int32_t FirstExchanged = -1;
  bool Sorted = false;

private:
  void Exchange(int32_t a, int32_t b);
};

// A block of paragraphs moved within the paragraph list (possibly into another story); each
// apply stores the reverse move.
class TMoveParsOperation final : public TSubOperation {
public:
  TMoveParsOperation(TDoc& doc, int32_t source, int32_t count, int32_t target, uint8_t fieldMarksFollow,
                     uint8_t sourceStory, uint8_t targetStory)
      : TSubOperation(doc), Source(source), Count(count), Target(target), FieldMarksFollow(fieldMarksFollow),
        SourceStory(sourceStory), TargetStory(targetStory), CrossesStories(sourceStory != targetStory) {}
  void Undo() override;
  int32_t Source;
  int32_t Count;
  int32_t Target;  // where the block's first paragraph stands after the move
  uint8_t FieldMarksFollow;
  uint8_t SourceStory;
  uint8_t TargetStory;
  bool CrossesStories;
};

// Notes flipped between footnote and endnote.
class TConvertNotesOperation final : public TSubOperation {
public:
  TConvertNotesOperation(TDoc& doc, std::vector<TField*> notes) : TSubOperation(doc), Notes(std::move(notes)) {}
  void Undo() override;
  std::vector<TField*> Notes;
};

// Row formats exchanged with saved copies.
class TFormatRowsOperation final : public TSubOperation {
public:
  // anchor: a position of the table (repagination starts from it) whose line the two scroll
  // offsets are measured from; X kUndefined: no point to bring into view.
  TFormatRowsOperation(TDoc& doc, std::vector<TTableRow*> rows, const TDocPos& anchor,
                       TPoint before = TPoint{kUndefined, 0}, TPoint after = TPoint{kUndefined, 0});
  ~TFormatRowsOperation() override;
  void Undo() override;
  int64_t StoredBytes() const override;
  std::vector<TTableRow*> Rows;
  std::vector<std::unique_ptr<TTableRowFormat>> Saved;  // the formats to exchange, one per row
  TDocPos Anchor;
  TPoint ScrollBefore;  // twips from the anchor line's box: shown after undoing
  TPoint ScrollAfter;   // shown after doing and redoing

  bool Undone = false;

private:
  // Rows whose width is a share of the available width keep the share their new boundaries
  // give, so that a later layout (another width, a reopened file) keeps the table's new size.
  void KeepRelativeWidths();
};
