#pragma once
// TVavuroRuze: a document that gathers copies of selections. As the Vavuro Ruze it collects
// what the user copies and pastes all of it in one step (edit action 15); as a scratch copy it
// assembles a selection of several ranges into one fresh document, from which copying, printing
// and saving a selection write.
#include <cstdint>
#include <memory>

#include "document/Positions.h"
#include "editing/EditingServices.h"

class TDoc;
class TMemory;

class TVavuroRuze {
public:
  // With a source: an empty scratch document with the page format of the source's first
  // selected paragraph. Without one: the Vavuro Ruze, the content and formats of the template
  // "Vavuro Ruze.rtf" (an empty new document when there is none).
  explicit TVavuroRuze(TDoc* source);
  ~TVavuroRuze();
  TVavuroRuze(const TVavuroRuze&) = delete;
  TVavuroRuze& operator=(const TVavuroRuze&) = delete;

  TDoc& Document() const { return *FDoc; }
  // The main text less its final paragraph mark (a closing table row keeps its end).
  TDocRange ContentRange() const;
  // One paragraph holding only its mark.
  bool IsEmpty() const;
  // Not empty, or empty with a list format on its paragraph.
  bool HasClips() const;
  // A copy of the document's selection goes in at the caret as one paste operation: the ranges
  // in order, each after a line break unless it is the only one; whole columns of a table as a
  // table of those columns. An empty scratch copy becomes the assembled copy itself.
  void AddSelection(TDoc& doc);
  // The same with the ranges' spacing kept as it stands (no smart cut and paste): a scratch copy.
  void AddSelectionAsItStands(TDoc& doc);
  // The content (the main text less its final mark) as rich text; false when nothing is written.
  bool WriteContent(TMemory& out, uint32_t flags) const;
  // Everything is deleted as one operation.
  void Clear();

private:
  friend std::unique_ptr<TVavuroRuze> LoadVavuroRuze();
  TDoc* FSource;
  std::unique_ptr<TDoc> FDoc;
};

// The Vavuro Ruze as the clipboard manager makes it at its first use: what its file
// (VavuroRuzeFileName, where it is saved) holds when it exists (loaded, not kept open,
// unmodified), else its template's content.
std::unique_ptr<TVavuroRuze> LoadVavuroRuze();

// Edit action 15 inside its operation: the Vavuro Ruze's content goes into each range of the
// document's selection (the last first), or at the caret.
void PasteVavuroRuzeInto(TDoc& doc, const TVavuroRuze& vavuroRuze);

// The scratch copy of several ranges through a TVavuroRuze.
class TVavuroRuzeScratchCopy final : public TScratchCopy {
public:
  bool WriteSelection(TDoc& doc, uint32_t flags, TMemory& out) override;
};

// Registers edit action 15 (the Vavuro Ruze of the clipboard manager pasted into the selection).
void RegisterVavuroRuzeAction();
