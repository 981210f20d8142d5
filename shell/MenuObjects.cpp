/*
 * Answers which note commands apply to the objects under a context menu, and words the labels that
 * name those objects. Every function works from its arguments alone and keeps no state, so equal
 * counts give equal answers. The field and hyperlink labels add a count only above one; both note
 * labels share a helper that picks singular, plural or mixed wording.
 */
#include "shell/MenuObjects.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "shell/MenuUpdate.h"

namespace {

constexpr int32_t kStyleRef = 10, kPageRef = 37;

template <size_t N>
bool Listed(const int32_t (&kinds)[N], int32_t kind) {
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

AnsiString Counted(const char* caption, int32_t count) { return caption + (" (" + std::to_string(count) + ")"); }

// One of a kind, several of one kind, or both kinds.
AnsiString NotesCaption(int32_t footnotes, int32_t endnotes, const char* footnote, const char* endnote,
                        const char* plural, const char* mixed) {
  // Two footnotes alone give "&Footnotes (2)"; one footnote and two endnotes give the mixed
  // caption with (3).
  const int32_t count = footnotes + endnotes;
  if (footnotes > 0 && endnotes > 0) return Counted(mixed, count);
  const AnsiString one = footnotes > 0 ? footnote : endnote;
  return count == 1 ? one : Counted((one + plural).c_str(), count);
}

}  // namespace

bool IsUpdatableFieldKind(int32_t kind) {
  static constexpr int32_t kKinds[] = {10, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26,
                                       27, 28, 29, 31, 32, 33, 37, 65, 66, 69, 72};
  return Listed(kKinds, kind);
}

// Each kind listed here is also in the updatable list above.
bool IsPaginatedFieldKind(int32_t kind) {
  static constexpr int32_t kKinds[] = {10, 26, 37, 66, 72};
  return Listed(kKinds, kind);
}

bool NoteMenuCommandApplies(int32_t command, const TMenuObjects& objects) {
  // References take precedence: with one footnote reference and two endnotes the pair below reads
  // 1 and 0, so 5058 applies and 5059 does not. Cases 5060 to 5062 read the note counts directly.
  const bool references = objects.FootnoteRefs + objects.EndnoteRefs > 0;
  const int32_t footnotes = references ? objects.FootnoteRefs : objects.Footnotes;
  const int32_t endnotes = references ? objects.EndnoteRefs : objects.Endnotes;
  switch (command) {
    case 5055: return objects.FootnoteRefs == 1 && objects.EndnoteRefs == 0;
    case 5056: return objects.EndnoteRefs == 1 && objects.FootnoteRefs == 0;
    case 5057: return endnotes > 0 && footnotes == 0;
    case 5058: return footnotes > 0 && endnotes == 0;
    case 5059: return footnotes > 0 && endnotes > 0;
    case 5060: return objects.Footnotes == 1 && objects.Endnotes == 0;
    case 5061: return objects.Endnotes == 1 && objects.Footnotes == 0;
    case 5062: return objects.Footnotes + objects.Endnotes > 0;
    default: return false;
  }
}

AnsiString FieldMenuCaption(const TMenuObjects& objects) {
  AnsiString shown = objects.FieldName;
  if ((objects.FieldKind == kStyleRef || objects.FieldKind == kPageRef) && !objects.FieldTarget.empty())
    shown += " - \"" + objects.FieldTarget + "\"";
  // Doubling comes after the target is appended, so it covers both name and target. Two fields,
  // the first named X of kind 37 with target a&b, give: &Fields (X - "a&&b") (2).
  shown = shown.empty() ? AnsiString() : " (" + DoubleAmpersands(shown) + ")";
  if (objects.Fields > 1) return Counted(("&Fields" + shown).c_str(), objects.Fields);
  return "&Field" + shown;
}

AnsiString HyperlinkMenuCaption(const TMenuObjects& objects) {
  return objects.Hyperlinks > 1 ? Counted("&Hyperlinks", objects.Hyperlinks) : AnsiString("&Hyperlink");
}

AnsiString NoteReferenceMenuCaption(const TMenuObjects& objects) {
  return NotesCaption(objects.FootnoteRefs, objects.EndnoteRefs, "&Footnote Reference", "&Endnote Reference", "s",
                      "&Footnote && Endnote References");
}

AnsiString NoteMenuCaption(const TMenuObjects& objects) {
  return NotesCaption(objects.Footnotes, objects.Endnotes, "&Footnote", "&Endnote", "s", "&Footnotes && Endnotes");
}
