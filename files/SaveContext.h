#pragma once
// The state of one write of a document, shared by the save dispatcher and its writers: the
// options, the output, and what the usage pass found (fonts, colours and lists the range uses,
// notes in range, whether table structure is kept).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "files/SavingOptions.h"

class TAutoList;
class TDoc;
class TField;
class TSaveOutput;

class TSaveContext {
public:
  TSaveContext(TDoc& doc, const TDocSavingOptions& options, const TSaveServices& services, TSaveOutput& out);
  TSaveContext(const TSaveContext&) = delete;
  TSaveContext& operator=(const TSaveContext&) = delete;

  TDoc& Doc;
  TDocSavingOptions Options;
  const TSaveServices& Services;
  TSaveOutput& Out;

  bool Situation(uint32_t bits) const { return (Services.Situation & bits) != 0; }
  bool Flag(uint8_t bit) const { return (Options.Flags & bit) != 0; }
  bool ToMemory() const { return Options.ToMemory != 0; }

  // Colours in order of first use; after the usage pass automatic is entry 0 and a colour's
  // index is its RTF colour number.
  std::vector<int32_t> Colors;
  void AddColor(int32_t color);
  // The colour's number; 0 (automatic) for a colour not in the list.
  int32_t ColorNumber(int32_t color) const;

  // Font table indexes the range uses, ascending.
  std::vector<int32_t> UsedFonts;
  void MarkFont(int32_t font);
  // The used lists in list order; each carries its number (1, 2, ...) in ListNumber.
  std::vector<TAutoList*> UsedLists;

  // Where each range object's markers stand (start and end character), found from the content
  // streams themselves rather than from positions cached in the objects.
  std::unordered_map<uint32_t, TDocRange> Ranges;
  // The located range of a range object; false when its markers are not both in the text.
  bool RangeOf(const TField& field, TDocRange& range) const;

  bool FootnotesInRange = false;
  bool EndnotesInRange = false;
  bool TableStructureKept = false;
  bool DoubleByteFontUsed = false;

  // Progress: paragraphs done.
  bool ProgressShown = false;
  int32_t ProgressDone = 0;
  void ReportProgress();
};

// Marks the fonts, colours and lists used by the styles, table rows, paragraphs and lists.
void MarkUsage(TSaveContext& context);

// Finds the markers of every range object in the document's paragraphs.
void LocateRangeObjects(const TDoc& doc, std::unordered_map<uint32_t, TDocRange>& ranges);
// True when a note (endnote false: footnotes, true: endnotes) has its reference in the range.
bool HasNotesInRange(const TDoc& doc, const std::unordered_map<uint32_t, TDocRange>& ranges, const TDocRange& range,
                     bool endnotes);
// The range does not start in a table, or reaches at least to the end of the cell it starts in.
bool CanSaveTableStructure(TDoc& doc, const TDocRange& range);
// Rows whose cell boundaries are not set get boundaries that divide the first section's text
// width evenly among their cells.
void SetUnsetCellBoundaries(TDoc& doc);
// The main text from its start to the end of its last paragraph.
TDocRange MainTextRange(const TDoc& doc);
