/*
 * Finds the first difference between two documents and returns it as text, empty when none was
 * found. CompareDocs checks the story paragraph counts, the styles, the paragraphs before the
 * header and footer story, the sections with their headers and footers, and the properties, and
 * stops at the first message. Flatten turns each paragraph into bytes and records that carry their
 * attribute state, so streams that reach the same state through different attribute records
 * compare equal. Handles are resolved and their contents compared. Fonts and tabs also depend on
 * the global FontManager and TabManager, with plain numbers as the fallback.
 */
#include "document/DocCompare.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/FontManager.h"
#include "core/TabTables.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/TableRow.h"

namespace {

// One character position or range marker of a paragraph with the attribute state in force.
struct TFlatItem {
  uint8_t Kind = 0;  // 0 a plain byte, 1 a record character, 2 a range start, 3 a range end
  // Zero for plain bytes, otherwise the record's code; CompareParagraphs requires equal codes
  // before CompareRecordValues interprets Value.
  uint8_t Code = 0;
  // The byte itself for Kind 0, otherwise the record's value, which for rows, pictures, objects
  // and ranges is a handle and must not be compared as a number.
  int32_t Value = 0;
  TCharFormat State{};
};

// Replays the stream from DefaultCharAttrs and copies the running state into each item. Attribute
// records change the state without producing an item, so a bold record between the bytes a and b
// still gives two items, the second with the bold slot changed. Attributes set after the last item
// leave no trace in the result.
std::vector<TFlatItem> Flatten(const TPar& par) {
  std::vector<TFlatItem> items;
  TCharFormat state = DefaultCharAttrs;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      // A text run is split into single bytes, so runs cut at different places in the two streams
      // give the same items.
      for (int32_t i = 0; i < item.Length; ++i)
        items.push_back({0, 0, par.Stream.Data()[item.Offset + i], state});
      continue;
    }
    if (item.Kind != TStreamItemKind::Record) continue;
    if (IsAttrCode(item.Code)) {
      state[item.Code] = item.Value;
      continue;
    }
    // Range markers get kinds of their own because CompareParagraphs ignores the attribute state
    // at them.
    const uint8_t kind = item.Code == rcRangeStart ? 2 : item.Code == rcRangeEnd ? 3 : 1;
    items.push_back({kind, item.Code, item.Value, state});
  }
  return items;
}

// Changes only the letters A to Z; other bytes stay as they are, whatever the locale.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A face by name and charset; the default charset (1) stands for the charset of the family the
// entry is bound to.
std::string FontKey(int32_t font) {
  // Without a font manager, or with a number outside its list, the bare number is the key, so such
  // fonts match by number alone.
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return std::to_string(font);
  const TRegFont& entry = FontManager->Font(font);
  int32_t charset = FontManager->CharsetOf(font);
  // These checks guard the family lookup; an entry that fails them keeps charset 1 in its key.
  if (charset == 1 && entry.Bound && entry.FamilyIndex >= 0 && entry.FamilyIndex < FontManager->FamilyCount())
    charset = FontManager->Family(entry.FamilyIndex).Charset;
  // An entry named Arial with charset 0 gives arial/0 and so matches one named ARIAL with the same
  // charset.
  return AsciiLower(entry.Name) + "/" + std::to_string(charset);
}

// Indexed by slot number, so the order must follow the slot codes. A missing entry would be a null
// pointer, and building a std::string from it for a message is undefined behaviour.
const char* const kCharSlotNames[kCharSlotCount] = {
    "font", "size", "bold", "italic", "strike", "double strike", "underline", "underline colour",
    "character style", "small caps", "all caps", "shadow", "outline", "emboss", "engrave", "colour",
    "highlight", "vertical position", "scale", "spacing", "raise", "kerning", "language"};

std::string CompareStates(const TCharFormat& a, const TCharFormat& b) {
  for (int slot = 0; slot < kCharSlotCount; ++slot) {
    // RTF written by this program does not carry the character-style slot (\cs words only mark
    // note references), so it is no part of what a file keeps.
    if (slot == csCharStyle) continue;
    // Two font numbers may stand for the same face and charset, so the keys are compared rather
    // than the numbers.
    if (slot == csFont) {
      if (FontKey(a[slot]) != FontKey(b[slot])) return "font " + FontKey(a[slot]) + " vs " + FontKey(b[slot]);
      continue;
    }
    if (a[slot] != b[slot])
      return std::string(kCharSlotNames[slot]) + " " + std::to_string(a[slot]) + " vs " + std::to_string(b[slot]);
  }
  return {};
}

// The position counts flattened items, not stream offsets: attribute records are left out, range
// markers are included.
std::string Where(int32_t par, int32_t position) {
  return "paragraph " + std::to_string(par) + ", item " + std::to_string(position) + ": ";
}

// -1 (no stops) and unset both mean that a format brings no stops of its own.
std::string CompareTabs(int32_t a, int32_t b) {
  if (a == kUndefined) a = -1;
  if (b == kUndefined) b = -1;
  // A table that is not found counts as an empty list of stops, so it equals a table that holds
  // none.
  const TTabTable* ta = TabManager != nullptr ? TabManager->GetTable(a) : nullptr;
  const TTabTable* tb = TabManager != nullptr ? TabManager->GetTable(b) : nullptr;
  const std::vector<TTabStop> none;
  const std::vector<TTabStop>& sa = ta != nullptr ? ta->Stops : none;
  const std::vector<TTabStop>& sb = tb != nullptr ? tb->Stops : none;
  // With no manager both stop lists are empty and would look equal, so differing numbers have to
  // be reported before the lists are compared.
  if (TabManager == nullptr && a != b) return "tab table " + std::to_string(a) + " vs " + std::to_string(b);
  return sa == sb ? std::string() : "tab stops differ";
}

// Each handle is looked up in its own document. Handle 0 and a handle that finds no list both
// count as no list, and two such sides are equal.
std::string CompareLists(const TDoc& da, uint32_t a, const TDoc& db, uint32_t b) {
  const TAutoList* la = a != 0 ? da.ListOfHandle(a) : nullptr;
  const TAutoList* lb = b != 0 ? db.ListOfHandle(b) : nullptr;
  if ((la == nullptr) != (lb == nullptr)) return "list present in one only";
  // Testing la alone is enough, because the check above leaves both pointers null or both set.
  if (la != nullptr && !la->SameAs(*lb, false)) return "lists differ";
  return {};
}

// Follows the paragraph slot codes. The names for tabs and list only keep the later names aligned,
// since those two slots return messages of their own.
const char* const kParSlotNames[kParSlotCount] = {
    "first indent", "left indent", "line spacing", "line multiple", "right indent", "alignment",
    "keep next", "keep together", "page break before", "widow control", "no hyphenation",
    "space before", "space after", "contextual spacing", "style", "outline level", "tabs", "list",
    "list level", "in table", "shading", "border", "border colour"};

// Serves both paragraphs and styles. The documents come along because list handles are resolved
// through them; slots other than tabs and list compare as plain numbers, so a value unset on one
// side only is a difference.
std::string CompareParFormats(const TDoc& da, const TParFormat& a, const TDoc& db, const TParFormat& b) {
  for (int slot = 0; slot < kParSlotCount; ++slot) {
    if (slot == psTabs) {
      if (std::string tabs = CompareTabs(a[slot], b[slot]); !tabs.empty()) return tabs;
      continue;
    }
    if (slot == psList) {
      if (std::string lists = CompareLists(da, static_cast<uint32_t>(a[slot]), db, static_cast<uint32_t>(b[slot]));
          !lists.empty())
        return lists;
      continue;
    }
    if (a[slot] != b[slot])
      return std::string(kParSlotNames[slot]) + " " + std::to_string(a[slot]) + " vs " + std::to_string(b[slot]);
  }
  return {};
}

std::string CompareRows(const TTableRow& a, const TTableRow& b) {
  // Equal counts are settled first, so the loop can index both cell arrays with one bound.
  if (a.UsedCells() != b.UsedCells()) return "row cell counts differ";
  if (a.LeftEdge != b.LeftEdge || a.Alignment != b.Alignment || a.RowHeight != b.RowHeight ||
      a.HeaderRow != b.HeaderRow || a.CantSplit != b.CantSplit)
    return "row formats differ";
  for (int32_t c = 0; c < a.UsedCells(); ++c) {
    const TTableCell& ca = a.Cells[c];
    const TTableCell& cb = b.Cells[c];
    const std::string where = "cell " + std::to_string(c) + ": ";
    if (ca.RightBoundary != cb.RightBoundary)
      return where + "boundary " + std::to_string(ca.RightBoundary) + " vs " + std::to_string(cb.RightBoundary);
    if (ca.VerticalAlignment != cb.VerticalAlignment) return where + "vertical alignment differs";
    if (ca.Merged != cb.Merged || ca.MergeStart != cb.MergeStart) return where + "merging differs";
    if (ca.Background != cb.Background) return where + "background differs";
  }
  return {};
}

std::string CompareObjects(const TDocObject* a, const TDocObject* b) {
  if ((a == nullptr) != (b == nullptr)) return "object present in one only";
  if (a == nullptr) return {};
  if (a->Width != b->Width || a->Height != b->Height || a->HScale != b->HScale || a->VScale != b->VScale ||
      a->FitToPage != b->FitToPage)
    return "object sizes differ";
  // An object without an image leaves its buffer empty and so equals one whose image yields no
  // bytes; otherwise the data must match byte for byte.
  std::vector<uint8_t> da;
  std::vector<uint8_t> db;
  if (a->Image) a->Image->ReadData(da);
  if (b->Image) b->Image->ReadData(db);
  return da == db ? std::string() : "object data differs";
}

std::string CompareFields(const TField* a, const TField* b) {
  if ((a == nullptr) != (b == nullptr)) return "range object present in one only";
  if (a == nullptr) return {};
  if (a->Type != b->Type || a->Kind != b->Kind || a->Text != b->Text)
    return "range objects differ: " + a->Text + " vs " + b->Text;
  return {};
}

// Both items must have the same code, which CompareParagraphs has checked, as only a.Code selects
// the case.
std::string CompareRecordValues(const TFlatItem& a, const TFlatItem& b) {
  switch (a.Code) {
    case rcSectionBreak: return {};  // sections are compared by themselves
    case rcRowEnd: {
      const TTableRow* ra = TableRowFromHandle(static_cast<uint32_t>(a.Value));
      const TTableRow* rb = TableRowFromHandle(static_cast<uint32_t>(b.Value));
      if ((ra == nullptr) != (rb == nullptr)) return "row present in one only";
      return ra != nullptr ? CompareRows(*ra, *rb) : std::string();
    }
    case rcPicture:
      return CompareObjects(PictureFromHandle(static_cast<uint32_t>(a.Value)),
                            PictureFromHandle(static_cast<uint32_t>(b.Value)));
    case rcObject:
      return CompareObjects(OleObjectFromHandle(static_cast<uint32_t>(a.Value)),
                            OleObjectFromHandle(static_cast<uint32_t>(b.Value)));
    case rcRangeStart:
    case rcRangeEnd:
      return CompareFields(FieldFromHandle(static_cast<uint32_t>(a.Value)), FieldFromHandle(static_cast<uint32_t>(b.Value)));
    // Codes not listed above are taken to carry plain numbers, so a new record code that holds a
    // handle needs a case of its own here.
    default:
      return a.Value == b.Value ? std::string() : "record value " + std::to_string(a.Value) + " vs " + std::to_string(b.Value);
  }
}

// Both indexes must name existing paragraphs, as the pointers are dereferenced at once. The
// indexes can differ for headers and footers, and the messages give the one in the first document.
std::string CompareParagraphs(const TDoc& da, int32_t index, const TDoc& db, int32_t indexB) {
  const TPar& a = *da.ParAt(index);
  const TPar& b = *db.ParAt(indexB);
  if (std::string format = CompareParFormats(da, a.Format, db, b.Format); !format.empty())
    return "paragraph " + std::to_string(index) + ": " + format;
  const std::vector<TFlatItem> fa = Flatten(a);
  const std::vector<TFlatItem> fb = Flatten(b);
  // The common part is compared first, so a difference inside it is reported with its position.
  // With 5 and 7 items and the first 5 equal, the count check after the loop reports the mismatch.
  const size_t count = std::min(fa.size(), fb.size());
  for (size_t i = 0; i < count; ++i) {
    const TFlatItem& ia = fa[i];
    const TFlatItem& ib = fb[i];
    const std::string where = Where(index, static_cast<int32_t>(i));
    if (ia.Kind != ib.Kind || ia.Code != ib.Code)
      return where + "kind " + std::to_string(ia.Kind) + "/" + std::to_string(ia.Code) + " vs " +
             std::to_string(ib.Kind) + "/" + std::to_string(ib.Code);
    if (ia.Kind == 0 && ia.Value != ib.Value)
      return where + "character " + std::to_string(ia.Value) + " vs " + std::to_string(ib.Value);
    if (ia.Kind != 0)
      if (std::string values = CompareRecordValues(ia, ib); !values.empty()) return where + values;
    // The state at a range marker is left out, so an attribute change just before a marker in one
    // stream and just after it in the other makes no difference.
    if (ia.Kind <= 1)
      if (std::string states = CompareStates(ia.State, ib.State); !states.empty()) return where + states;
  }
  if (fa.size() != fb.size())
    return "paragraph " + std::to_string(index) + ": " + std::to_string(fa.size()) + " vs " +
           std::to_string(fb.size()) + " items";
  return {};
}

// The paragraphs from a range object's start marker to its end marker; -1, -1 when it has no
// markers in the text.
std::pair<int32_t, int32_t> MarkedParagraphs(const TDoc& doc, const TField* field) {
  std::pair<int32_t, int32_t> span{-1, -1};
  if (field == nullptr) return span;
  // Each call walks all paragraphs of the document, and CompareContainers makes such calls per
  // section and slot, so the cost grows with both length and section count.
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    TStreamWalker walker(doc.ParAt(p)->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      // Another record's value can happen to equal the handle; the code checks below keep only the
      // range markers.
      if (item.Kind != TStreamItemKind::Record || static_cast<uint32_t>(item.Value) != field->Handle) continue;
      if (item.Code == rcRangeStart) span.first = p;
      if (item.Code == rcRangeEnd) span.second = p;
    }
  }
  return span;
}

// Headers and footers are compared container by container: files may hold them in any order.
std::string CompareContainers(const TDoc& a, const TSection& sa, const TDoc& b, const TSection& sb) {
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
    const std::pair<int32_t, int32_t> pa = MarkedParagraphs(a, sa.HeaderFooter[slot]);
    const std::pair<int32_t, int32_t> pb = MarkedParagraphs(b, sb.HeaderFooter[slot]);
    const std::string where = "header/footer " + std::to_string(slot) + ": ";
    // A negative start means that the slot is empty or its markers are not in the text; when both
    // sides lack it, the slot is skipped.
    if ((pa.first < 0) != (pb.first < 0)) return where + "present in one only";
    if (pa.first < 0) continue;
    // Equal spans let one offset serve both sides: 12 to 14 against 20 to 22 gives 2 and 2, and
    // the loop pairs 12 with 20, 13 with 21 and 14 with 22.
    if (pa.second - pa.first != pb.second - pb.first) return where + "paragraph counts differ";
    for (int32_t i = 0; pa.first + i <= pa.second; ++i)
      if (std::string diff = CompareParagraphs(a, pa.first + i, b, pb.first + i); !diff.empty()) return where + diff;
  }
  return {};
}

std::string CompareSections(const TSection& a, const TSection& b) {
  const TPageParams& pa = a.Page;
  const TPageParams& pb = b.Page;
  if (pa.Width != pb.Width || pa.Height != pb.Height || pa.Landscape != pb.Landscape || pa.Left != pb.Left ||
      pa.Right != pb.Right || pa.Top != pb.Top || pa.Bottom != pb.Bottom || pa.HeaderDistance != pb.HeaderDistance ||
      pa.FooterDistance != pb.FooterDistance || pa.DiffFirstPage != pb.DiffFirstPage ||
      pa.SuppressEndnotes != pb.SuppressEndnotes)
    return "page parameters differ";
  if (a.Format.BreakKind != b.Format.BreakKind)
    return "break kind " + std::to_string(a.Format.BreakKind) + " vs " + std::to_string(b.Format.BreakKind);
  if (ColumnCountOf(a.Format) != ColumnCountOf(b.Format) || a.Format.LineBetween != b.Format.LineBetween)
    return "columns differ";
  // The detailed settings count only with more than one column, so values left in single-column
  // sections are ignored.
  if (ColumnCountOf(a.Format) > 1 && !SameColumnSettings(a.Format, b.Format)) return "column settings differ";
  if (a.PageNumberFormat != b.PageNumberFormat || a.PageNumberRestart != b.PageNumberRestart)
    return "page numbering differs";
  if (!(a.Footnotes == b.Footnotes) || !(a.Endnotes == b.Endnotes)) return "note options differ";
  return {};
}

// Styles by what a file keeps of them: names, links, hot keys and the formats they set themselves.
std::string CompareStyles(const TDoc& da, const TDoc& db) {
  const TStyleList& a = da.Styles();
  const TStyleList& b = db.Styles();
  // Styles are paired by index, so the same styles in another order are reported as different;
  // equal counts also let one index serve both lists.
  if (a.Count() != b.Count()) return std::to_string(a.Count()) + " vs " + std::to_string(b.Count()) + " styles";
  for (int32_t i = 0; i < a.Count(); ++i) {
    const TStyle& sa = *a[i];
    const TStyle& sb = *b[i];
    const std::string where = "style " + std::to_string(i) + ": ";
    if (sa.Name != sb.Name) return where + "name " + sa.Name + " vs " + sb.Name;
    // A style without a next style is followed by itself.
    const int32_t nextA = sa.NextStyle < 0 ? i : sa.NextStyle;
    // Style 3 with NextStyle -1 and style 3 with NextStyle 3 both give 3 here, while the message
    // below prints the stored values.
    const int32_t nextB = sb.NextStyle < 0 ? i : sb.NextStyle;
    if (sa.BasedOn != sb.BasedOn || nextA != nextB)
      return where + "links " + std::to_string(sa.BasedOn) + "/" + std::to_string(sa.NextStyle) + " vs " +
             std::to_string(sb.BasedOn) + "/" + std::to_string(sb.NextStyle);
    if (sa.HotKey != sb.HotKey) return where + "hot keys differ";
    for (int slot = 0; slot < kCharSlotCount; ++slot) {
      // An unset slot differs from one set to any value, so presence is compared before the
      // values. Unlike CompareStates, this loop includes the character-style slot.
      const bool setA = sa.CharFormat[slot] != kUndefined;
      const bool setB = sb.CharFormat[slot] != kUndefined;
      if (setA != setB) return where + std::string(kCharSlotNames[slot]) + " set in one only";
      if (!setA) continue;
      const bool same = slot == csFont ? FontKey(sa.CharFormat[slot]) == FontKey(sb.CharFormat[slot])
                                       : sa.CharFormat[slot] == sb.CharFormat[slot];
      if (!same) return where + kCharSlotNames[slot] + " differs";
    }
    if (std::string diff = CompareParFormats(da, sa.ParFormat, db, sb.ParFormat); !diff.empty()) return where + diff;
  }
  return {};
}

}  // namespace

std::string CompareDocs(const TDoc& a, const TDoc& b, const TDocCompareOptions& options) {
  // The counts come first because the paragraph loop below uses one index for both documents.
  for (int32_t story = 0; story < kStoryCount; ++story)
    if (a.StoryCount(story) != b.StoryCount(story))
      return "story " + std::to_string(story) + ": " + std::to_string(a.StoryCount(story)) + " vs " +
             std::to_string(b.StoryCount(story)) + " paragraphs";
  if (options.Styles)
    if (std::string diff = CompareStyles(a, b); !diff.empty()) return diff;
  // Stops before the header and footer story, whose paragraphs are reached through the section
  // slots in CompareContainers.
  for (int32_t p = 0; p < a.StoryStart(stHeadersFooters); ++p)
    if (std::string diff = CompareParagraphs(a, p, b, p); !diff.empty()) return diff;
  if (a.SectionCount() != b.SectionCount())
    return std::to_string(a.SectionCount()) + " vs " + std::to_string(b.SectionCount()) + " sections";
  for (int32_t s = 0; s < a.SectionCount(); ++s) {
    // Headers and footers are compared even when options.Sections is off; that option governs only
    // CompareSections.
    std::string diff = CompareContainers(a, *a.SectionAt(s), b, *b.SectionAt(s));
    if (diff.empty() && options.Sections) diff = CompareSections(*a.SectionAt(s), *b.SectionAt(s));
    if (!diff.empty()) return "section " + std::to_string(s) + ": " + diff;
  }
  if (options.Properties) {
    const TDocProperties& pa = a.Properties;
    const TDocProperties& pb = b.Properties;
    if (pa.Title != pb.Title || pa.Subject != pb.Subject || pa.Author != pb.Author || pa.Keywords != pb.Keywords ||
        pa.Comments != pb.Comments)
      return "document properties differ";
  }
  return {};
}
