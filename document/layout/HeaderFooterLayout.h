#pragma once
// The header or footer being edited keeps its lines in the header or footer box of one page,
// the edited page, while every other page lays the same paragraphs out for itself whenever it
// is paginated or painted (with its own page numbers). These routines lay the edited one out
// on its page and keep its layout apart from the others.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TDoc;
class TPage;
struct TParLayout;

// Empties the page's header or footer box whose first paragraph is the first paragraph of the
// header or footer being edited.
void ClearEditedHeaderFooterLines(TPage& page);

// Lays the page's header or footer that starts at the paragraph out again into its box, with the
// page's own page numbers: a header stacks from the top, a footer from the bottom, so that a
// footer that grew reaches up into the page. The page's view rects are recomputed. False when
// neither the page's header nor its footer starts at the paragraph.
bool RelayoutEditedHeaderFooter(TPage& page, int32_t par);

// What becomes of the header or footer being edited once pagination laid the pages out again.
// Editing registers its own: editing ends when the edited page or its container is gone,
// else the caret stays inside it and it is laid out on its page. Built-in: laid out on its page
// again when that page still shows it.
class TEditedHeaderFooterPagination {
public:
  virtual ~TEditedHeaderFooterPagination();
  virtual void AfterPagination(TDoc& doc) const = 0;
};
// nullptr puts the built-in back. Not owned; must outlive its registration.
void RegisterEditedHeaderFooterPagination(const TEditedHeaderFooterPagination* service);
void EditedHeaderFooterAfterPagination(TDoc& doc);

// The layouts of a run of paragraphs (lines, stream and character codes), kept while the same
// paragraphs are laid out for another page and put back exactly afterwards, line objects
// included.
class TKeptParLayouts {
public:
  TKeptParLayouts();
  // Puts back what is still kept (Restore).
  ~TKeptParLayouts();
  TKeptParLayouts(const TKeptParLayouts&) = delete;
  TKeptParLayouts& operator=(const TKeptParLayouts&) = delete;

  // Keeps paragraphs first..last (clamped to the document); they are left without lines.
  void Keep(TDoc& doc, int32_t first, int32_t last);
  bool IsKeeping() const { return FDoc != nullptr; }
  // Frees the lines made meanwhile and puts the kept ones back. Page numbers written meanwhile
  // moved the range objects behind them, so the field index finds them again.
  void PutBack();
  // Puts the kept layouts back without looking for the range objects: the field index is only
  // marked for a full refresh. Cannot fail: the kept bytes go back into buffers that never
  // shrank below them (a paragraph's buffer keeps its room while it holds text), and the rest
  // is moving pointers. What a run left through an error uses.
  void Restore() noexcept;

private:
  // Puts the layouts back; the paragraphs they were restored to, or (-1, -1).
  std::pair<int32_t, int32_t> RestoreLayouts() noexcept;

  TDoc* FDoc = nullptr;
  int32_t FFirst = 0;
  std::vector<std::unique_ptr<TParLayout>> FLayouts;
};
