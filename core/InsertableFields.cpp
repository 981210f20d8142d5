/*
 * Supplies the list of fields a user can insert and turns an entry into its caption. Each entry
 * pairs a field kind with an instruction switch and option bits, and may carry its own caption;
 * when that is empty, InsertableFieldCaption looks the kind up in FieldDisplayNames. Both tables
 * are constant.
 */
#include "core/InsertableFields.h"

// A kind may occur more than once with different switches, as 29, 69 and 10 do; a variant then
// needs its own caption, or the list would show the same name twice. The flags are sums of kField
// bits: 67 is bookmark (64) + number formats (2) + no case formats (1), and 48 is search direction
// (32) + style (16). An entry with an empty caption needs a name for its kind in
// BuildDisplayNames.
const std::array<TInsertableFieldInfo, 25> InsertableFields = {{
    {15, "", 0, "",
     "The document title as found in the \"File | Properties...\" dialog"},  // TITLE
    {16, "", 0, "",
     "The document subject as found in the \"File | Properties...\" dialog"},  // SUBJECT
    {19, "", 0, "",
     "The comments found in the \"File | Properties...\" dialog"},  // COMMENTS
    {18, "", 0, "",
     "The keywords found in the \"File | Properties...\" dialog"},  // KEYWORDS
    {17, "", 0, "",
     "The author's name as found in the \"File | Properties...\" dialog"},  // AUTHOR
    {20, "", 0, "",
     "The name of the user who last saved the document"},  // LASTSAVEDBY
    {29, "", 0, "",
     "The document filename (not including path)"},  // FILENAME
    {29, "\\p", 0, "Document Filename (including path)",
     "The document filename (including path)"},  // FILENAME
    {69, "", 2, "Document File Size (in bytes)",
     "The document size in bytes"},  // FILESIZE
    {69, "\\k", 2, "Document File Size (in kilobytes)",
     "The document size in kilobytes"},  // FILESIZE
    {21, "", 4, "",
     "The date and time when the document was first saved (\"Created\" item in the \"Tools | Word Count...\" dialog)"},  // CREATEDATE
    {22, "", 4, "",
     "The date and time when the document was last saved (\"Modified\" item in the \"Tools | Word Count...\" dialog)"},  // SAVEDATE
    {23, "", 4, "",
     "The date and time when the document was last printed (\"Last printed\" item in the \"Tools | Word Count...\" dialog)"},  // PRINTDATE
    {31, "", 4, "",
     "The system current date"},  // DATE
    {32, "", 8, "",
     "The system current time"},  // TIME
    {26, "", 2, "",
     "The document total number of pages (as found in the \"Tools | Word Count...\" dialog)"},  // NUMPAGES
    {27, "", 2, "",
     "The document total number of words (as found in the \"Tools | Word Count...\" dialog)"},  // NUMWORDS
    {28, "", 2, "",
     "The document total number of characters (as found in the \"Tools | Word Count...\" dialog)"},  // NUMCHARS
    {33, "", 2, "",
     "The number of the corresponding page"},  // PAGE
    {65, "", 2, "",
     "The number of the corresponding section"},  // SECTION
    {66, "", 2, "",
     "The total number of pages in the current section"},  // SECTIONPAGES
    {37, "", 67, "",
     "Number of the page containing the bookmark specified below"},  // PAGEREF
    {10, "", 48, "Style Reference (without numbering)",
     "Contents of the closest paragraph with style as specified below (without its automatic number, if any)"},  // STYLEREF
    {10, "\\n", 48, "Style Reference (numbering only)",
     "Number of the closest paragraph with style as specified below (without its trailing periods, if any)"},  // STYLEREF
    {72, "", 1, "",
     "Number of a footnote or endnote"},  // NOTEREF
}};

namespace {

// The array starts with empty views, so kinds not set below stay empty. The size must exceed the
// highest kind used and match the header's declaration. Some names, such as those of 13 and 88,
// belong to kinds that InsertableFields does not offer.
constexpr std::array<std::string_view, 92> BuildDisplayNames() {
  std::array<std::string_view, 92> names{};
  names[10] = "Style Reference";
  names[13] = "TOC";
  names[15] = "Document Title";
  names[16] = "Document Subject";
  names[17] = "Document Author";
  names[18] = "Document Keywords";
  names[19] = "Document Comments";
  names[20] = "Last Saved By";
  names[21] = "Creation Date";
  names[22] = "Last Save Date";
  names[23] = "Print Date";
  names[26] = "Page Count";
  names[27] = "Word Count";
  names[28] = "Character Count";
  names[29] = "Document Filename";
  names[31] = "Current Date";
  names[32] = "Current Time";
  names[33] = "Current Page Number";
  names[37] = "Page Reference";
  names[57] = "Symbol";
  names[65] = "Number of Current Section";
  names[66] = "Section Page Count";
  names[69] = "Document File Size";
  names[72] = "Note Reference";
  names[88] = "Hyperlink";
  names[90] = "List Element";
  return names;
}

}  // namespace

// The function is constexpr and the names are literals, so the table can be filled before any
// run-time initialisation uses it.
const std::array<std::string_view, 92> FieldDisplayNames = BuildDisplayNames();

// The entry's own caption wins: kind 29 with "\\p" gives "Document Filename (including path)",
// while plain 29 falls back to "Document Filename". The result is a view, not a copy.
std::string_view InsertableFieldCaption(const TInsertableFieldInfo& field) {
  if (!field.Caption.empty()) return field.Caption;
  // Kinds outside the table get an empty caption instead of an out-of-range read.
  if (field.Kind >= 0 && field.Kind < static_cast<int32_t>(FieldDisplayNames.size()))
    return FieldDisplayNames[field.Kind];
  return {};
}
