/*
 * Keeps a document's headings as a flat list in which nesting follows from the levels alone: an
 * entry's branch is the run of deeper entries after it. Build fills the list and empties the
 * visible one, so Recalc has to run before anything that shows or copies the visible entries.
 * Commands work from the selected and collapsed marks, which Build carries over from the old list
 * where it can.
 */
#include "window/DocMapItems.h"

#include <algorithm>
#include <unordered_map>

#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/StyleList.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"

namespace {

constexpr size_t kMaxHeadingText = 128;
constexpr int32_t kMapBodyTextLevel = 9;

// Gives the text shown for a paragraph. Only text of 128 units or more is cut and stripped of
// outer spaces; one made up of spaces alone then ends up empty and gets the placeholder.
WideString HeadingText(TDoc& doc, int32_t par) {
  WideString text = GetParagraphTextW(doc, par);
  if (text.size() >= kMaxHeadingText) {
    // The cut never splits a surrogate pair: it falls before a pair that would lose its half.
    const char16_t cutAt = text[kMaxHeadingText - 1];
    // If unit 127 is the first half of a surrogate pair, 127 units are kept, otherwise 128.
    text.resize(cutAt >= 0xD800 && cutAt <= 0xDBFF ? kMaxHeadingText - 1 : kMaxHeadingText);
    const size_t first = text.find_first_not_of(u' ');
    const size_t last = text.find_last_not_of(u' ');
    text = first == WideString::npos ? WideString() : text.substr(first, last - first + 1);
  }
  if (text.empty()) text = u"_textless heading_";
  return text;
}

}  // namespace

bool TDocMapItems::Build(TDoc& doc) {
  std::vector<TDocMapItem> fresh;
  for (int32_t index = doc.StoryStart(stMain), last = doc.StoryEnd(stMain); index <= last; ++index) {
    const TPar* par = doc.ParAt(index);
    const int32_t level = par ? par->Format[psOutlineLevel] : kMapBodyTextLevel;
    if (level < 0 || level >= kMapBodyTextLevel) continue;
    TDocMapItem item;
    item.Text = HeadingText(doc, index);
    item.Par = index;
    item.ParObject = par;
    item.Content.assign(reinterpret_cast<const char*>(par->Stream.Data()), static_cast<size_t>(par->Stream.Size()));
    item.Level = item.NewLevel = level;
    fresh.push_back(std::move(item));
  }
  // Nothing is replaced when the outline is the same, so the marks, the visible list and the
  // current entry stay as they are.
  const bool same = std::equal(fresh.begin(), fresh.end(), Items.begin(), Items.end(),
                               [](const TDocMapItem& a, const TDocMapItem& b) {
                                 return a.Par == b.Par && a.Level == b.Level && a.Text == b.Text;
                               });
  if (same) return false;
  // The old entries by paragraph object: a long outline is matched in one pass, not entry by entry.
  std::unordered_map<const TPar*, const TDocMapItem*> before;
  before.reserve(Items.size());
  // The old paragraph pointers serve only as keys and are not dereferenced, since such a paragraph
  // may be gone by now.
  for (const TDocMapItem& old : Items) before.emplace(old.ParObject, &old);
  for (TDocMapItem& item : fresh) {
    const auto found = before.find(item.ParObject);
    // The content must match too, because a new paragraph could sit at the address of a deleted
    // one and would inherit its marks.
    if (found == before.end() || found->second->Content != item.Content) continue;
    item.Collapsed = found->second->Collapsed;
    item.Selected = found->second->Selected;
  }
  // The lookup table points into the old entries, so the marks must be copied before this replaces
  // them.
  Items = std::move(fresh);
  // These are indices into the old list and would pick wrong entries in the new one.
  Visible.clear();
  // With no headings left this gives -1, the value for no current entry.
  Current = std::min<int32_t>(Current, static_cast<int32_t>(Items.size()) - 1);
  return true;
}

// Walks headings and entries in step, so one inserted heading shows up as a mismatch at its own
// position.
bool TDocMapItems::NeedsBuild(TDoc& doc) const {
  // Every main-text paragraph's level is read (cheap), and each heading's stream is compared
  // with the copy its entry keeps: an edit in body text leaves all of it as it was.
  size_t next = 0;
  for (int32_t index = doc.StoryStart(stMain), last = doc.StoryEnd(stMain); index <= last; ++index) {
    const TPar* par = doc.ParAt(index);
    const int32_t level = par ? par->Format[psOutlineLevel] : kMapBodyTextLevel;
    if (level < 0 || level >= kMapBodyTextLevel) continue;
    // The document has more headings than the list.
    if (next >= Items.size()) return true;
    const TDocMapItem& item = Items[next++];
    if (item.ParObject != par || item.Par != index || item.Level != level ||
        item.Content.size() != static_cast<size_t>(par->Stream.Size()) ||
        (par->Stream.Size() > 0 && item.Content.compare(0, item.Content.size(), reinterpret_cast<const char*>(par->Stream.Data()),
                                                        static_cast<size_t>(par->Stream.Size())) != 0))
      return true;
  }
  // Headings gone from the end cause no mismatch in the loop; they show only as entries left over.
  return next != Items.size();
}

int32_t TDocMapItems::HeadingIndexAt(int32_t par, int32_t levelFilter) const {
  if (Items.empty()) return -1;
  // The first entry is the answer even for a paragraph before it. With headings at paragraphs 3,
  // 10 and 20, all shown, paragraph 12 gives entry 1 and paragraph 1 gives entry 0.
  int32_t index = Items[0].Level <= levelFilter ? 0 : -1;
  for (size_t k = 1; k < Items.size(); ++k)
    if (Items[k].Par <= par && Items[k].Level <= levelFilter) index = static_cast<int32_t>(k);
  return index;
}

void TDocMapItems::Recalc(int32_t entry, int32_t levelFilter, bool followCaret) {
  const int32_t count = static_cast<int32_t>(Items.size());
  Current = std::min(entry, count - 1);
  // Hidden in collapsed branches: the outermost collapsed heading above it is shown instead.
  if (Current >= 0) {
    int32_t level = Items[static_cast<size_t>(Current)].Level;
    int32_t outermost = -1;
    // Climbs from parent to parent by accepting only entries with a lower level than the last one
    // accepted. For levels 0, 1, 2 with the first two collapsed, entry 2 finds entry 1, then entry
    // 0, and entry 0 wins.
    for (int32_t k = Current - 1; k >= 0 && level > 0; --k) {
      const TDocMapItem& above = Items[static_cast<size_t>(k)];
      if (above.Level >= level) continue;
      level = above.Level;
      if (above.Collapsed) outermost = k;
    }
    if (outermost >= 0) Current = outermost;
  }
  Visible.clear();
  // An entry beyond the filter is dropped before its collapsed mark is looked at, so a branch
  // can't vanish behind a heading that isn't shown. With filter 2 and levels 0 (collapsed), 1, 2,
  // 0, the visible entries are 0 and 3.
  for (int32_t k = 0; k < count;) {
    const TDocMapItem& item = Items[static_cast<size_t>(k)];
    if (item.Level > levelFilter) {
      ++k;
      continue;
    }
    Visible.push_back(k);
    ++k;
    if (item.Collapsed)
      while (k < count && Items[static_cast<size_t>(k)].Level > item.Level) ++k;
  }
  if (Current < 0) return;
  const auto selected = std::count_if(Items.begin(), Items.end(), [](const TDocMapItem& item) { return item.Selected; });
  // A selection of several entries is the user's own and survives caret moves; a single one
  // follows the caret.
  if (selected == 0 || (followCaret && selected == 1)) {
    for (TDocMapItem& item : Items) item.Selected = false;
    Items[static_cast<size_t>(Current)].Selected = true;
  }
}

void TDocMapItems::ToggleCollapsed(int32_t entry, int32_t levelFilter) {
  if (entry < 0 || entry >= static_cast<int32_t>(Items.size())) return;
  Items[static_cast<size_t>(entry)].Collapsed = !Items[static_cast<size_t>(entry)].Collapsed;
  // The caret did not move, so a single selected entry elsewhere keeps its mark.
  Recalc(entry, levelFilter, false);
}

// The entry must be a valid index; it is not checked here.
bool TDocMapItems::HasShownChildren(int32_t entry, int32_t levelFilter) const {
  const int32_t level = Items[static_cast<size_t>(entry)].Level;
  for (size_t k = static_cast<size_t>(entry) + 1; k < Items.size() && Items[k].Level > level; ++k)
    if (Items[k].Level <= levelFilter) return true;
  return false;
}

std::vector<int32_t> TDocMapItems::DraggedEntries() const {
  // Flags instead of a growing list keep document order and name an entry once, even when it is
  // both selected and inside a selected collapsed branch.
  std::vector<bool> taken(Items.size(), false);
  for (size_t k = 0; k < Items.size(); ++k) {
    if (!Items[k].Selected) continue;
    taken[k] = true;
    if (!Items[k].Collapsed) continue;
    // The level filter plays no part here: entries it hides in the collapsed branch are acted on
    // as well.
    for (size_t j = k + 1; j < Items.size() && Items[j].Level > Items[k].Level; ++j) taken[j] = true;
  }
  std::vector<int32_t> entries;
  for (size_t k = 0; k < Items.size(); ++k)
    if (taken[k]) entries.push_back(static_cast<int32_t>(k));
  return entries;
}

void TDocMapItems::EntriesFragment(TDoc& doc, bool withBody, int32_t levelFilter, TCompoundFragment& fragment) const {
  // The caller's fragment is emptied first, so earlier ranges don't mix with the new ones.
  fragment.SetCount(0);
  const int32_t lastPar = doc.StoryEnd(stMain);
  const auto add = [&doc, &fragment](int32_t par) {
    TDocRange range;
    MakeDocRange(par, 0, par, doc.ParAt(par)->CharCount(), range);
    fragment.Insert(fragment.Count(), range);
  };
  // A paragraph that ends the body below a heading: a heading style the filter shows, or an
  // outline level above the filter's.
  const auto endsBody = [&doc, levelFilter](int32_t par) {
    const TParFormat& format = doc.ParAt(par)->Format;
    // The style index is checked against the list first; a paragraph without a valid style is
    // judged by its outline level alone.
    const TStyle* style = format[psStyle] >= 0 && format[psStyle] < doc.Styles().Count() ? doc.Styles()[format[psStyle]] : nullptr;
    if (style && style->IsHeading() && style->BuiltinId - 1 <= levelFilter) return true;
    return format[psOutlineLevel] < levelFilter;
  };
  for (const int32_t entry : DraggedEntries()) {
    const int32_t par = Items[static_cast<size_t>(entry)].Par;
    add(par);
    if (!withBody) continue;
    // Headings too deep for the filter count as body: with filter 2, a level 4 heading is taken
    // along with the text around it.
    for (int32_t next = par + 1; next <= lastPar && !endsBody(next); ++next) add(next);
  }
  NormalizeFragment(doc, fragment);
}

bool TDocMapItems::ShiftLevels(int32_t delta, int32_t levelFilter) {
  // Clears what an earlier shift left behind, so entries no longer acted on keep their level.
  for (TDocMapItem& item : Items) item.NewLevel = item.Level;
  for (const int32_t entry : DraggedEntries()) {
    TDocMapItem& item = Items[static_cast<size_t>(entry)];
    item.NewLevel = item.Level + delta;
    // Stops midway, leaving some new levels already set, so they must not be applied after false.
    // Levels 1 and 0 shifted by -1 give 0, then fail at -1.
    if (item.NewLevel < 0 || item.NewLevel > levelFilter) return false;
  }
  return true;
}

WideString TDocMapItems::HeadingsAsText() const {
  if (Visible.empty()) return kNoHeadingText;
  WideString text;
  for (size_t k = 0; k < Visible.size(); ++k) {
    const TDocMapItem& item = Items[static_cast<size_t>(Visible[k])];
    // The break goes before each line but the first, so the text has none at its end.
    if (k > 0) text += u"\r\n";
    text.append(static_cast<size_t>(item.Level), u'\t');
    text += item.Text;
  }
  return text;
}
