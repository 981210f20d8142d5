#pragma once
// The "Paragraph Format" dialog's working record and its rules, without the controls. Lengths are
// twips here; the form shows the indents in the user's measurement unit and the spacing in
// points. The left-indent box shows the paragraph's leftmost edge (left indent plus a negative
// first-line indent), the first-line boxes the amount and its sign; spacing before and after knows
// "Auto" (-20 twips); line spacing is either a multiple of single spacing (rule 1, 240 a line) or
// a height in twips (rule 0, negative meaning exactly).
#include <cstdint>
#include <optional>

#include "document/ParFormat.h"

enum TParaFormatFlag : uint8_t {
  pfPatterns = 1,       // every control may show and produce the undefined state
  pfOutlineFixed = 2,   // the outline-level box is disabled and the slot kept
};

// The first-line choice: "(none)", "Indent", "Outdent".
enum class TFirstLine { None = 0, Indent = 1, Outdent = 2 };
// The line-spacing choice, in the box's order.
enum class TLineSpacing { Single = 0, OneAndAHalf = 1, Double = 2, AtLeast = 3, Exactly = 4, Multiple = 5 };

inline constexpr int32_t kAutoSpacing = -20;  // twips: automatic space before or after

class TParaFormatModel {
public:
  TParaFormatModel(const TParFormat& format, uint8_t flags);

  TParFormat Format;
  bool Patterns() const { return (FFlags & pfPatterns) != 0; }
  bool OutlineFixed() const { return (FFlags & pfOutlineFixed) != 0; }

  // ---- record to controls
  std::optional<int32_t> LeftShown() const;  // twips: the leftmost edge
  std::optional<TFirstLine> FirstLineChoice() const;
  std::optional<int32_t> FirstLineAmount() const;  // twips without sign; none for 0 or undefined
  std::optional<TLineSpacing> LineSpacingChoice() const;
  // The edit holds lines (hundredths) rather than points.
  bool LinesMode() const;
  // Hundredths of a line or of a point; none when the choice says it all or undefined.
  std::optional<int32_t> LineSpacingValue() const;
  // Hundredths of a point; kAutoSpacing shows as "Auto".
  static std::optional<int32_t> SpacingPt100(int32_t twips);

  // ---- control to record (lengths in twips, spacing in hundredths of a point)
  void TypeLeft(std::optional<int32_t> twips);
  void TypeRight(std::optional<int32_t> twips);
  void ChooseFirstLine(std::optional<TFirstLine> choice);
  void TypeFirstLineAmount(std::optional<int32_t> twips);
  // slot psSpaceBefore or psSpaceAfter.
  void TypeSpacing(int slot, std::optional<int32_t> pt100);
  void ChooseLineSpacing(std::optional<TLineSpacing> choice);
  void TypeLineSpacing(std::optional<int32_t> hundredths);
  // Alignment, outline level and the check boxes: a slot's value; nullopt undefined (patterns).
  void SetSlot(int slot, std::optional<int32_t> value);
  void SetUndefined(int slot);

  // ---- buttons
  static bool CanPaste();
  void Copy() const;
  // The copied format replaces the record, but for the slots that tie a paragraph to its place.
  void Paste();

private:
  // The stored left indent back at the leftmost edge while the first line changes.
  void BringBackLeft();

  uint8_t FFlags;
  bool FMultipleChosen = false;  // "Multiple" stays chosen for 240, 360 and 480
};
