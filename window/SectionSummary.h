#pragma once
// The summary of one section that the Sections page of the side panel shows under "Section
// properties:": its breaks, page settings, columns, page numbering, headers and footers, and
// note options, in six groups that fold, with links and check boxes written in a small markup
// of control characters that the page's properties box lays out, draws and hit-tests:
//   1 link style on/off     2 digits 3  the id of the link or region that follows
//   4 a region without link style      5 / 6 group expanded / collapsed glyph
//   7 / 8 check box off / on           9 bold on/off   11 grey on/off   13 line end
//   160 a blank that is no line-break opportunity
// The text is in code page 1252 (note symbols are its dagger characters).
#include <cstdint>

#include "core/Types.h"

class TDoc;

// Link ids: 0-5 group toggles; 6 the break before, 7 the break after; 8 columns; 9 paper;
// 10 margins; 11 mirror margins; 12 suppress endnotes; 13 page numbering; 14 + 4k .. 17 + 4k
// create, view/edit, create own and delete of header/footer slot k; 38 different first page;
// 39 different odd and even; 40 footnotes; 41 endnotes; 42 + n section n.
enum TSummaryLinkId : int32_t {
  slBreakBefore = 6,
  slBreakAfter = 7,
  slColumns = 8,
  slPaper = 9,
  slMargins = 10,
  slMirrorMargins = 11,
  slSuppressEndnotes = 12,
  slPageNumbering = 13,
  slHeaderFooter = 14,
  slDiffFirstPage = 38,
  slDiffOddEven = 39,
  slFootnotes = 40,
  slEndnotes = 41,
  slSection = 42,
};
inline constexpr int32_t kSummaryGroups = 6;

// The summary of section (0-based) with the groups whose bit is set in expanded shown open: the
// "Breaks" group only when the document has two or more sections.
void BuildSectionSummary(TDoc& doc, int32_t section, uint8_t expanded, AnsiString& text);
// A group's heading and, when it is expanded, its body.
void AppendSectionGroup(TDoc& doc, int32_t group, int32_t section, uint8_t expanded, AnsiString& text);
// The heading: its toggle glyph and name, after a blank line unless the text is empty.
void AppendGroupHeading(int32_t group, bool expanded, AnsiString& text);
// 1 2 id 3 text 1.
AnsiString SummaryLink(int32_t id, const AnsiString& text);
