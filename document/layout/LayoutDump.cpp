/*
 * Renders a laid-out document as indented text. DumpLayout writes a summary line, then a heading
 * per page, and hands the page's child boxes to DumpBox, which recurses depth first: a box's own
 * line, its text lines, then its children. KindName supplies the label and LineText the escaped
 * characters. The walk only reads the document and keeps no state besides the output stream passed
 * down.
 */
#include "document/layout/LayoutDump.h"

#include <sstream>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"

namespace {

// The first match wins, so the order of tests matters: a box with both bfCell and bfFlow prints
// "cell". Headers and footers are recognised by address, ahead of the story test that could
// otherwise label them.
const char* KindName(const TBox& box) {
  if (box.Flags & bfFiller) return "filler";
  if (box.Flags & bfRowEnd) return "row-end";
  if (box.Flags & bfCell) return "cell";
  if (box.Flags & bfTable) return "table";
  if (box.Flags & bfFlow) return "flow";
  if (box.Flags & bfColumn) return "column";
  if (box.Flags & bfSectionBlock) return "block";
  if (box.Page && &box == box.Page->HeaderBox) return "header";
  if (box.Page && &box == box.Page->FooterBox) return "footer";
  if (box.Flags & bfStoryRegion) {
    switch (box.Story) {
      case stMain: return "main";
      case stFootnotes: return "footnotes";
      case stEndnotes: return "endnotes";
      default: return "region";
    }
  }
  return "box";
}

// maxChars limits the codes read, not the length returned: an escape takes two or four characters,
// and "..." comes on top.
std::string LineText(const TLine& line, int maxChars) {
  std::string text;
  for (int32_t i = 0; i < line.CharCount && i < maxChars; ++i) {
    const uint8_t c = line.CodeAt(i);
    switch (c) {
      case ccParMark: text += "\\p"; break;
      case ccSectionBreak: text += "\\s"; break;
      case ccCellEnd: text += "\\c"; break;
      case ccRowEnd: text += "\\r"; break;
      case ccColumnBreak: text += "\\k"; break;
      case ccLineBreak: text += "\\n"; break;
      case ccPageBreak: text += "\\f"; break;
      case ccTab: text += "\\t"; break;
      // Doubled so that a backslash in the text followed by "p" can't be mistaken for a paragraph
      // mark.
      case '\\': text += "\\\\"; break;
      default:
        // Other bytes become two hex digits, high half first: 0x97 gives "\x97". The output thus
        // stays ASCII.
        if (c >= 32 && c < 127)
          text += static_cast<char>(c);
        else
          text += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        break;
    }
  }
  if (line.CharCount > maxChars) text += "...";
  return text;
}

void DumpBox(std::ostringstream& out, const TDoc& doc, const TBox& box, int depth, int maxChars) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out << indent << KindName(box) << " " << box.Rect.Left << "," << box.Rect.Top << " " << box.Width() << "x"
      << box.Height();
  if (box.Insets.Left || box.Insets.Top || box.Insets.Right || box.Insets.Bottom)
    out << " insets " << box.Insets.Left << "," << box.Insets.Top << "," << box.Insets.Right << ","
        << box.Insets.Bottom;
  // The flag is the only check before the cast, so bfColumn must be set on nothing but a
  // TColumnBox; the cell and table casts below rely on their flags likewise.
  if (box.Flags & bfColumn) out << " column " << static_cast<const TColumnBox&>(box).ColumnIndex;
  if (box.Flags & bfCell) {
    const auto& cell = static_cast<const TCellBox&>(box);
    out << " cell " << cell.CellIndex;
    if (box.Flags & bfCellComplete) out << " complete";
  }
  if (box.Flags & bfTable) {
    const auto& table = static_cast<const TTableBox&>(box);
    if (table.StartsHere) out << " starts";
    if (table.EndsHere) out << " ends";
    if (table.HeaderRowCount) out << " headers " << table.HeaderRowCount;
  }
  out << "\n";
  for (int32_t i = 0; i < box.LineCount(); ++i) {
    const TLine* line = box.LineAt(i);
    if (!line) continue;
    // Height is converted from device units, while Top is printed as stored. "par 3.0" is line
    // index 0 of paragraph index 3; a line without a paragraph shows -1.
    out << indent << "  line " << line->Top << " +" << doc.DevToTwips(line->Height) << " par "
        << (line->Par ? line->Par->Index : -1) << "." << line->Index << " \"" << LineText(*line, maxChars) << "\"\n";
  }
  for (const auto& child : box.Children) DumpBox(out, doc, *child, depth + 1, maxChars);
}

}  // namespace

std::string DumpLayout(const TDoc& doc, int maxChars) {
  std::ostringstream out;
  out << "pages " << doc.PageCount() << (doc.Flag(dfLayoutComplete) ? " complete" : "") << "\n";
  for (int32_t i = 0; i < doc.PageCount(); ++i) {
    const TPage& page = *doc.PageAt(i);
    out << "page " << page.Index << " " << page.Width() << "x" << page.Height() << " section "
        << (page.Section ? page.Section->Number : -1) << " notes " << page.NextFootnote << "/" << page.NextEndnote
        << "\n";
    // Depth 1 indents these boxes two spaces beneath the unindented page heading.
    for (const auto& child : page.Children) DumpBox(out, doc, *child, 1, maxChars);
  }
  return out.str();
}
