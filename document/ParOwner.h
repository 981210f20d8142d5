#pragma once
// What a paragraph asks of the document that owns it. The document object implements this;
// scratch paragraphs have no owner and use the built-in answers noted in Par.h.
#include <cstdint>

class TPar;
class TField;
class TSection;
class TLayoutHost;

class TParOwner {
public:
  virtual ~TParOwner();

  // 0 page layout, 1 and 2 the two draft views.
  virtual int32_t ViewMode() const = 0;
  // Twips to layout units (eighths of an unzoomed device unit) by the document's device
  // metrics.
  virtual int32_t TwipsToLayoutUnits(int32_t twips) const = 0;
  // The paragraph at an index of the document's paragraph list, nullptr outside it.
  virtual TPar* ParAt(int32_t index) const = 0;
  // The section that holds the paragraph at index.
  virtual TSection* SectionOfPar(int32_t index) const = 0;
  // Stores a note reference's number and formats its mark text by the section's footnote or
  // endnote number format; true when the mark text changed.
  virtual bool SetNoteNumber(TField& reference, TSection* section, int32_t number) = 0;
  // Queries of a list definition (list handle from the paragraph format) at a level; a
  // single-level list answers for its level 0. Unknown lists: not numbered, follow 0.
  virtual bool IsNumberedListLevel(uint32_t list, int32_t level) const = 0;
  // What follows the label: 0 a tab, 1 a space, 2 nothing.
  virtual int32_t ListLevelFollow(uint32_t list, int32_t level) const = 0;
  // What line formatting asks of the document (LayoutHost.h); nullptr: the built-in answers.
  virtual TLayoutHost* LayoutHost() { return nullptr; }
};
