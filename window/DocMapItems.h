#pragma once
// The document map's outline of a document: one entry per main-text heading (a paragraph whose
// outline level is 0 to 8) with its text, level and the collapsed and selected marks the user
// gave it; the entries the level filter and the collapsed branches leave visible; the entry of
// the caret; and what the map's commands take from it (the entries a command acts on, their text
// with or without the body below them, the levels after a promotion or demotion, the outline as
// text).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"

class TCompoundFragment;
class TDoc;
class TPar;

struct TDocMapItem {
  WideString Text;            // at most 128 characters, "_textless heading_" for none
  int32_t Par = 0;            // paragraph index (main text)
  const TPar* ParObject = nullptr;
  std::string Content;        // the paragraph's content stream, to know it again after a rebuild
  int32_t Level = 0;          // 0 .. 8
  bool Collapsed = false;
  bool Selected = false;
  int32_t NewLevel = 0;       // while promoting or demoting
};

class TDocMapItems {
public:
  std::vector<TDocMapItem> Items;
  int32_t Current = -1;            // the caret's entry; -1 for none
  std::vector<int32_t> Visible;    // the entries shown, in order
  int32_t HorizontalScroll = 0;    // pixels
  int32_t TopLine = 0;             // index into Visible

  // Reads the document's headings again; when they differ from the entries (count, paragraphs,
  // levels or texts) the new entries take the marks of the old entry of the same paragraph whose
  // content is unchanged, and the scroll positions stay. True when anything changed.
  bool Build(TDoc& doc);
  // Whether the headings differ from the entries (a heading added or gone, moved, its level or
  // its text changed): what Build would find, without reading any text.
  bool NeedsBuild(TDoc& doc) const;
  // The entry to show for a paragraph: the last entry at or before it that the filter shows; -1
  // when there is none (or only hidden ones).
  int32_t HeadingIndexAt(int32_t par, int32_t levelFilter) const;
  // The current entry becomes entry (hidden inside collapsed branches: the outermost collapsed
  // entry that hides it), the visible list is made again, and with no entry selected (or, when
  // the caret moved it, exactly one) the current entry is the selected one.
  void Recalc(int32_t entry, int32_t levelFilter, bool followCaret);
  // Collapses or expands an entry and shows it again at the current entry.
  void ToggleCollapsed(int32_t entry, int32_t levelFilter);
  // Whether some entry below this one, before the next of its level or higher, is shown.
  bool HasShownChildren(int32_t entry, int32_t levelFilter) const;

  // The entries a command acts on, in document order: every selected entry and, below a selected
  // collapsed one, the entries it hides.
  std::vector<int32_t> DraggedEntries() const;
  // The headings' paragraphs (with the body text below each up to the next heading the filter
  // shows, or the end of the main text) as a normalised fragment.
  void EntriesFragment(TDoc& doc, bool withBody, int32_t levelFilter, TCompoundFragment& fragment) const;
  // The acted-on entries' new levels moved by delta; false as soon as one leaves 0 .. filter.
  bool ShiftLevels(int32_t delta, int32_t levelFilter);
  // The visible entries, one line each, indented by a tab per level; "<No heading in document>"
  // when none is shown.
  WideString HeadingsAsText() const;
};

inline constexpr char16_t kNoHeadingText[] = u"<No heading in document>";
