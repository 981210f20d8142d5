// Draws the toolbar button pictures. Each picture is written as a small recipe of shapes in
// resources/sources/TOOLBARIMAGES.txt; this tool turns every recipe into an SVG drawing on the
// 16-pixel grid (one palette, one stroke weight), renders the drawings with QtSvg into strips of
// 16 and 32 pixel cells, derives the greyed strips, and packs the ascending id list.
//
//   gen_toolbar_images <recipes.txt> <output-root> [fonts.conf]
//
// Output, below <output-root>:
//   TOOLBARIMAGECOMMANDS/TOOLBARIMAGECOMMANDS.bin  the ids, little-endian 32-bit, ascending
//   RAWIMAGE/NORMALTOOLBARIMAGES.bin, RAWIMAGE/GRAYEDTOOLBARIMAGES.bin 16-pixel cells, stored
//                                                                    unpacked: the program shows them
//                                                                    at once, without decoding
//   PNG/NORMALTOOLBARIMAGES2X.png, PNG/GRAYEDTOOLBARIMAGES2X.png      32-pixel cells
//   svg/<id>.svg                                                      the drawings
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The palette.
const char* const kInk = "#34495e";
// This constant, like kInk, kEdge and kLine, is used directly by the built-in shapes, while
// recipes reach the same four values through the names in kColors, so a change here alters both.
const char* const kPaper = "#ffffff";
const char* const kEdge = "#6b7b8c";
const char* const kLine = "#9aa5b1";
// The names a recipe may use for a colour argument. Lookup is exact and case-sensitive, and the
// built-in shapes also ask for their fixed colours here, so removing a name can break shapes that
// take no arguments.
const std::map<std::string, std::string> kColors = {
    {"ink", kInk},        {"paper", kPaper},     {"edge", kEdge},      {"line", kLine},
    {"blue", "#2d6cc0"},  {"lblue", "#a9c9f2"},  {"yellow", "#f2c443"}, {"dyellow", "#b8891c"},
    {"green", "#2e9b4b"}, {"lgreen", "#a8dcb3"}, {"red", "#d23c3c"},    {"purple", "#8a55c0"},
    {"orange", "#e8882a"}, {"grey", "#8c96a0"},  {"brown", "#9a6b3c"},  {"teal", "#1f9a9a"},
    {"pink", "#e07ab0"},  {"black", "#1e2a36"},
};

// Throws on an unknown name instead of falling back to a default. The exception passes through
// Shape and Drawing to main, which prints the picture's id with this message and stops.
std::string Color(const std::string& name) {
  const auto found = kColors.find(name);
  if (found == kColors.end()) throw std::runtime_error("unknown colour \"" + name + "\"");
  return found->second;
}

// Empty pieces between separators are kept, but an empty piece at the end is dropped: "a,,b" gives
// "a", "", "b", while "a," gives just "a". Empty text gives an empty vector, which Drawing has to
// guard against.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// A missing argument and an empty one are treated alike, so a recipe can skip a middle argument.
// In "text,A,,8" the size is empty and becomes the default 12, while x is 8. Index 0 is the first
// argument after the shape's name.
std::string Arg(const std::vector<std::string>& args, size_t index, const std::string& fallback) {
  return index < args.size() && !args[index].empty() ? args[index] : fallback;
}

// Makes recipe text fit to stand inside an SVG element. Each input character is looked at once, so
// the "&" of an inserted entity is not escaped again. Bytes of multi-byte UTF-8 characters match
// none of the tests and pass through unchanged.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// The result starts with a space so it can follow a closing quote directly. The fill is switched
// off because SVG fills paths with black by default. With a width of 1, a line at y = 6.5 covers
// exactly the pixel row from 6 to 7, which is why most coordinates end in .5.
std::string Stroke(const std::string& color) { return " fill=\"none\" stroke=\"" + color + "\" stroke-width=\"1\""; }
// Leaves the element open, so a caller can add further attributes, such as stroke-opacity, before
// the closing "/>".
std::string Filled(const std::string& fill, const std::string& stroke) {
  return " fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"1\"";
}

// Short grey text lines from x0 to x1 at the given rows.
std::string TextLines(const std::vector<double>& rows, double x0, double x1, const std::string& color) {
  // Each row becomes a path of its own, and an empty list of rows gives an empty string. x1 is an
  // absolute end position, not a length.
  std::string svg;
  for (double y : rows)
    svg += "<path d=\"M" + std::to_string(x0) + "," + std::to_string(y) + " H" + std::to_string(x1) + "\"" +
           Stroke(color) + "/>";
  return svg;
}

// One shape of a recipe: its name and arguments, as SVG elements on the 16-pixel grid.
std::string Shape(const std::string& name, const std::vector<std::string>& args) {
  // SVG paints elements in the order they are written, so within each shape the order of the
  // strings is the stacking order. Here the folded corner comes after the sheet so that its lines
  // lie on top.
  if (name == "page" || name == "pagelines") {
    std::string svg = "<path d=\"M3.5,1.5 H10.5 L13.5,4.5 V14.5 H3.5 Z\"" + Filled(kPaper, kEdge) + "/>" +
                      "<path d=\"M10.5,1.5 V4.5 H13.5\"" + Stroke(kEdge) + "/>";
    // The first row sits at 6.5, below the fold that ends at 4.5, so the lines can run to x = 12
    // without crossing the corner.
    if (name == "pagelines") svg += TextLines({6.5, 8.5, 10.5, 12.5}, 5, 12, kLine);
    return svg;
  }
  if (name == "pages") {
    // The back page and its lines come first. The front page, moved 4 right and 3 down, has an
    // opaque fill that hides what lies beneath it, including the right end of the back page's
    // lowest line.
    return "<path d=\"M1.5,1.5 H8.5 L10.5,3.5 V11.5 H1.5 Z\"" + Filled(kPaper, kEdge) + "/>" +
           TextLines({4.5, 6.5, 8.5}, 3, 8, kLine) +
           "<path d=\"M5.5,4.5 H12.5 L14.5,6.5 V14.5 H5.5 Z\"" + Filled(kPaper, kEdge) + "/>" +
           TextLines({8.5, 10.5, 12.5}, 7, 13, kLine);
  }
  if (name == "folder") {
    return "<path d=\"M1.5,3.5 H6.5 L8,5 H14.5 V13.5 H1.5 Z\"" + Filled(Color("yellow"), Color("dyellow")) + "/>" +
           "<path d=\"M1.5,6.5 H14.5\"" + Stroke(Color("dyellow")) + "/>";
  }
  if (name == "folderopen") {
    // The first path is left open. Its fill is closed by a straight edge from the last point to
    // the first, but that edge gets no outline; the front flap, painted next, covers part of it.
    return "<path d=\"M1.5,3.5 H6.5 L8,5 H13.5 V7.5\"" + Filled(Color("yellow"), Color("dyellow")) + "/>" +
           "<path d=\"M1.5,13.5 V3.5 M1.5,13.5 L4,7.5 H15.5 L13,13.5 Z\"" + Filled(Color("yellow"), Color("dyellow")) + "/>";
  }
  if (name == "disk") {
    const std::string color = Color(Arg(args, 0, "blue"));
    return "<path d=\"M1.5,1.5 H12.5 L14.5,3.5 V14.5 H1.5 Z\"" + Filled(color, Color("black")) + "/>" +
           "<rect x=\"3.5\" y=\"1.5\" width=\"8\" height=\"5\"" + Filled(kPaper, Color("black")) + "/>" +
           "<rect x=\"3.5\" y=\"9.5\" width=\"9\" height=\"5\"" + Filled(Color("lblue"), Color("black")) + "/>" +
           "<path d=\"M8.5,2.5 V5.5\"" + Stroke(Color("black")) + "/>";
  }
  if (name == "printer") {
    return "<rect x=\"4.5\" y=\"1.5\" width=\"7\" height=\"5\"" + Filled(kPaper, kEdge) + "/>" +
           "<rect x=\"1.5\" y=\"6.5\" width=\"13\" height=\"6\" rx=\"1\"" + Filled(Color("grey"), kInk) + "/>" +
           "<rect x=\"4.5\" y=\"10.5\" width=\"7\" height=\"4\"" + Filled(kPaper, kEdge) + "/>" +
           "<path d=\"M12,8.5 H13\"" + Stroke(Color("green")) + "/>";
  }
  if (name == "mail") {
    return "<rect x=\"1.5\" y=\"3.5\" width=\"13\" height=\"9\"" + Filled(kPaper, kEdge) + "/>" +
           "<path d=\"M1.5,3.5 L8,9 L14.5,3.5\"" + Stroke(kEdge) + "/>";
  }
  if (name == "star") {
    return "<path d=\"M8,1.5 L9.9,5.8 L14.5,6.2 L11,9.2 L12.1,13.8 L8,11.4 L3.9,13.8 L5,9.2 L1.5,6.2 L6.1,5.8 Z\"" +
           Filled(Color("yellow"), Color("dyellow")) + "/>";
  }
  if (name == "glass") {
    // The handle spells out its stroke because Stroke fixes the width at 1. It starts at 9.5,9.5,
    // about 4.24 from the lens centre, which lies inside the rim's outer half (4 to 4.5), so no
    // gap shows.
    return "<circle cx=\"6.5\" cy=\"6.5\" r=\"4\"" + Filled(Color("lblue"), kInk) + "/>" +
           "<path d=\"M9.5,9.5 L14,14\" fill=\"none\" stroke=\"" + kInk + "\" stroke-width=\"2\"/>";
  }
  if (name == "scissors") {
    return "<circle cx=\"4.5\" cy=\"12\" r=\"2\"" + Filled(kPaper, Color("red")) + "/>" +
           "<circle cx=\"11.5\" cy=\"12\" r=\"2\"" + Filled(kPaper, Color("red")) + "/>" +
           "<path d=\"M5.5,10.5 L11,1.5 M10.5,10.5 L5,1.5\"" + Stroke(kInk) + "/>";
  }
  if (name == "clipboard") {
    return "<rect x=\"2.5\" y=\"2.5\" width=\"11\" height=\"12\" rx=\"1\"" + Filled(Color("brown"), kInk) + "/>" +
           "<rect x=\"4.5\" y=\"4.5\" width=\"7\" height=\"8\"" + Filled(kPaper, kEdge) + "/>" +
           "<rect x=\"5.5\" y=\"1.5\" width=\"5\" height=\"2\"" + Filled(Color("grey"), kInk) + "/>";
  }
  if (name == "undo" || name == "redo") {
    const std::string color = Color(Arg(args, 0, "blue"));
    // The two drawings mirror each other about x = 8: each x becomes 16 - x, so 4 turns into 12
    // and 10 into 6. The arc's sweep flag must flip as well, from 1 to 0, or the bend would bulge
    // the wrong way. The arc spans 7 units, twice its radius, so it is a half circle.
    const bool undo = name == "undo";
    std::string path = undo ? "M4,6 H10 A3.5,3.5 0 0 1 10,13 H6" : "M12,6 H6 A3.5,3.5 0 0 0 6,13 H10";
    std::string head = undo ? "M1.5,6 L5,2.5 V9.5 Z" : "M14.5,6 L11,2.5 V9.5 Z";
    return "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"2\"/>" + "<path d=\"" +
           head + "\" fill=\"" + color + "\"/>";
  }
  if (name == "arrow") {
    // arrow,<l|r|u|d>,<colour>: a solid arrow through the middle.
    const std::string dir = Arg(args, 0, "r");
    const std::string color = Color(Arg(args, 1, "green"));
    // A direction other than r, l or u gives the down arrow, so a mistyped direction is not
    // reported. The colour, in contrast, is checked by Color.
    std::string d;
    if (dir == "r") d = "M2,6.5 H9 V3 L14,8 L9,13 V9.5 H2 Z";
    else if (dir == "l") d = "M14,6.5 H7 V3 L2,8 L7,13 V9.5 H14 Z";
    else if (dir == "u") d = "M6.5,14 V7 H3 L8,2 L13,7 H9.5 V14 Z";
    else d = "M6.5,2 V9 H3 L8,14 L13,9 H9.5 V2 Z";
    // The added attribute softens just the outline; the fill stays opaque.
    return "<path d=\"" + d + "\"" + Filled(color, Color("black")) + " stroke-opacity=\"0.35\"/>";
  }
  if (name == "small") {
    // small,<l|r|u|d|+|-|x|v|!>,<colour>: a mark in the lower right corner on a white disc.
    const std::string mark = Arg(args, 0, "+");
    const std::string color = Color(Arg(args, 1, "green"));
    // The colour argument fills the disc, while the rim and the mark are drawn in kPaper. The rim
    // sets the disc off from the shape beneath it. Centre 11.5, radius 4 and half the stroke add
    // up to 16, the edge of the grid.
    std::string svg = "<circle cx=\"11.5\" cy=\"11.5\" r=\"4\"" + Filled(color, kPaper) + "/>";
    // A mark that matches none of the tests gets the down arrow, as "d" does.
    std::string d;
    if (mark == "+") d = "M9.5,11.5 H13.5 M11.5,9.5 V13.5";
    else if (mark == "-") d = "M9.5,11.5 H13.5";
    else if (mark == "x") d = "M10,10 L13,13 M13,10 L10,13";
    else if (mark == "v") d = "M9.5,11.5 L11,13 L13.5,10";
    else if (mark == "!") d = "M11.5,9 V12 M11.5,13 V14";
    else if (mark == "r") d = "M9.5,11.5 H13.5 M11.5,9.5 L13.5,11.5 L11.5,13.5";
    else if (mark == "l") d = "M9.5,11.5 H13.5 M11.5,9.5 L9.5,11.5 L11.5,13.5";
    else if (mark == "u") d = "M11.5,9.5 V13.5 M9.5,11.5 L11.5,9.5 L13.5,11.5";
    else d = "M11.5,9.5 V13.5 M9.5,11.5 L11.5,13.5 L13.5,11.5";
    return svg + "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + kPaper + "\" stroke-width=\"1.4\"/>";
  }
  if (name == "text") {
    // text,<string>,<size>,<x>,<baseline>,<colour>,<b|i|n|u|bi>
    const std::string value = Arg(args, 0, "A");
    const std::string size = Arg(args, 1, "12");
    const std::string x = Arg(args, 2, "8");
    const std::string y = Arg(args, 3, "12.5");
    const std::string color = Color(Arg(args, 4, "ink"));
    // The style is searched letter by letter, so order does not matter and letters combine: "bi"
    // is bold and italic, and "s" selects the serif family. "n" matches no test and gives plain
    // text; it is needed because an empty style would fall back to "b".
    const std::string style = Arg(args, 5, "b");
    const std::string family = style.find('s') != std::string::npos ? "DejaVu Serif" : "DejaVu Sans";
    // With the anchor in the middle, x is the centre of the text and not its left edge; y is the
    // baseline.
    std::string attributes = " font-family=\"" + family + "\" font-size=\"" + size + "\" text-anchor=\"middle\"";
    if (style.find('b') != std::string::npos) attributes += " font-weight=\"bold\"";
    if (style.find('i') != std::string::npos) attributes += " font-style=\"italic\"";
    std::string svg = "<text x=\"" + x + "\" y=\"" + y + "\" fill=\"" + color + "\"" + attributes + ">" +
                      Escape(value) + "</text>";
    // The underline has a fixed place and length and does not follow the text's size, x or
    // baseline.
    if (style.find('u') != std::string::npos) svg += "<path d=\"M3,14.5 H13\"" + Stroke(color) + "/>";
    return svg;
  }
  if (name == "lines") {
    // lines,<l|c|r|j>: paragraph alignment.
    const std::string align = Arg(args, 0, "l");
    std::string svg;
    const double rows[] = {2.5, 5.5, 8.5, 11.5, 14.5};
    for (int i = 0; i < 5; ++i) {
      // The condition groups as (justified or even row) ? 13 : 8. Left, centred and right drawings
      // therefore alternate 13, 8, 13, 8, 13, and a justified one has five full lines.
      const int length = align == "j" || i % 2 == 0 ? 13 : 8;
      double x0 = 1.5;
      // Dividing by 2.0 keeps the half: a short line is indented by 2.5 and starts at 4. Integer
      // division would put it at 3.5, off centre.
      if (align == "c") x0 = 1.5 + (13 - length) / 2.0;
      // Right alignment fixes the end at 14.5, so a short line starts at 6.5 and a full one at
      // 1.5, the same as on the left.
      if (align == "r") x0 = 14.5 - length;
      // The lower-case "h" takes a relative length, unlike the "H" in TextLines, which takes an
      // end position.
      svg += "<path d=\"M" + std::to_string(x0) + "," + std::to_string(rows[i]) + " h" + std::to_string(length) + "\"" +
             Stroke(kInk) + "/>";
    }
    return svg;
  }
  if (name == "spacing") {
    // spacing,<1|15|2>: lines at the given spacing with an arrow on the left.
    const std::string kind = Arg(args, 0, "1");
    // The steps give five lines (2.5 to 14.5 by 3), four lines (by 4) and three lines (2.5, 8 and
    // 13.5). A kind other than "1" or "15" is drawn as double spacing.
    const double step = kind == "1" ? 3 : kind == "15" ? 4 : 5.5;
    std::string svg = "<path d=\"M3,2 V14 M1.5,3.5 L3,2 L4.5,3.5 M1.5,12.5 L3,14 L4.5,12.5\"" + Stroke(Color("blue")) + "/>";
    // The steps and the start are multiples of one half, which a double holds exactly, so the
    // comparison with 14.5 reliably includes a line that falls right on it.
    for (double y = 2.5; y <= 14.5; y += step) svg += TextLines({y}, 6.5, 14.5, kInk);
    return svg;
  }
  if (name == "bullets" || name == "numbering" || name == "outline") {
    std::string svg;
    const double rows[] = {3.5, 8.5, 13.5};
    for (int i = 0; i < 3; ++i) {
      // Only the outline moves its rows, by 0, 2 and 4 units.
      const double indent = name == "outline" ? i * 2 : 0;
      if (name == "numbering") {
        // y is the baseline of the numeral, so it is set 2.5 below the row to bring the figure
        // level with its line. For the last row that is 16, the bottom edge of the grid.
        svg += "<text x=\"" + std::to_string(3 + indent) + "\" y=\"" + std::to_string(rows[i] + 2.5) +
               "\" font-family=\"DejaVu Sans\" font-size=\"6\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" +
               Color("blue") + "\">" + std::to_string(i + 1) + "</text>";
      } else {
        // The row is the centre of the square: for row 3.5 the square reaches from 2 to 5.
        svg += "<rect x=\"" + std::to_string(1.5 + indent) + "\" y=\"" + std::to_string(rows[i] - 1.5) +
               "\" width=\"3\" height=\"3\" fill=\"" + Color("blue") + "\"/>";
      }
      // Only the left end follows the indent; the right end stays at 14.5. In an outline the third
      // line therefore runs from 10.5 to 14.5.
      svg += TextLines({rows[i]}, 6.5 + indent, 14.5, kInk);
    }
    return svg;
  }
  if (name == "indent") {
    // indent,<+|->: lines with an arrow showing the indent growing or shrinking.
    const bool grow = Arg(args, 0, "+") == "+";
    // The two middle lines start at 7.5 to leave room for the triangle, which takes up x from 1.5
    // to 5. The triangle points right for "+" and left for any other argument.
    std::string svg = TextLines({2.5, 14.5}, 1.5, 14.5, kInk) + TextLines({6.5, 10.5}, 7.5, 14.5, kInk);
    svg += grow ? "<path d=\"M1.5,5.5 L5,8.5 L1.5,11.5 Z\" fill=\"" + Color("blue") + "\"/>"
                : "<path d=\"M5,5.5 L1.5,8.5 L5,11.5 Z\" fill=\"" + Color("blue") + "\"/>";
    return svg;
  }
  if (name == "table") {
    const std::string color = Color(Arg(args, 0, "blue"));
    // The grid lines come last so that the column lines also cross the header band, which would
    // otherwise cover them.
    return "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"11\"" + Filled(kPaper, color) + "/>" +
           "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"3\" fill=\"" + Color("lblue") + "\" stroke=\"" + color +
           "\" stroke-width=\"1\"/>" + "<path d=\"M1.5,9.5 H14.5 M5.5,2.5 V13.5 M10.5,2.5 V13.5\"" + Stroke(color) + "/>";
  }
  if (name == "picture") {
    return "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"11\"" + Filled(Color("lblue"), kEdge) + "/>" +
           "<path d=\"M2,13 L6,7 L9,11 L11,9 L14,13 Z\" fill=\"" + Color("green") + "\"/>" +
           "<circle cx=\"11\" cy=\"5.5\" r=\"1.5\" fill=\"" + Color("yellow") + "\"/>";
  }
  if (name == "globe") {
    // The upper and lower lines end on the rim: 3.5 above or below the centre, a circle of radius
    // 6.5 is about 5.48 wide on either side, which gives x from 2.5 to 13.5.
    return "<circle cx=\"8\" cy=\"8\" r=\"6.5\"" + Filled(Color("lblue"), Color("blue")) + "/>" +
           "<ellipse cx=\"8\" cy=\"8\" rx=\"3\" ry=\"6.5\"" + Stroke(Color("blue")) + "/>" +
           "<path d=\"M1.5,8 H14.5 M2.5,4.5 H13.5 M2.5,11.5 H13.5\"" + Stroke(Color("blue")) + "/>";
  }
  // Used as a background, this step has to come before the text in the recipe, as in
  // "disc,blue;text,A,9,8,11,paper"; the other way round, the disc would cover the letter. The
  // same holds for tile.
  if (name == "disc") {
    // disc,<colour>: a filled circle to carry a text.
    return "<circle cx=\"8\" cy=\"8\" r=\"6.5\"" + Filled(Color(Arg(args, 0, "blue")), Color("black")) +
           " stroke-opacity=\"0.4\"/>";
  }
  if (name == "tile") {
    // tile,<colour>: a rounded square to carry a text.
    return "<rect x=\"1.5\" y=\"1.5\" width=\"13\" height=\"13\" rx=\"2\"" +
           Filled(Color(Arg(args, 0, "blue")), Color("black")) + " stroke-opacity=\"0.4\"/>";
  }
  if (name == "book") {
    const std::string color = Color(Arg(args, 0, "blue"));
    return "<path d=\"M2.5,2.5 H12.5 V14.5 H2.5 Z\"" + Filled(color, Color("black")) + "/>" +
           "<path d=\"M4.5,2.5 V14.5\"" + Stroke(Color("black")) + "/>" +
           "<rect x=\"6.5\" y=\"4.5\" width=\"4\" height=\"2\" fill=\"" + kPaper + "\"/>";
  }
  if (name == "brush") {
    return "<rect x=\"3.5\" y=\"1.5\" width=\"9\" height=\"5\" rx=\"1\"" + Filled(Color("yellow"), Color("dyellow")) + "/>" +
           "<path d=\"M12.5,4 H14.5 V8.5 H8.5 V10\"" + Stroke(kInk) + "/>" +
           "<rect x=\"7.5\" y=\"10\" width=\"2\" height=\"5\" fill=\"" + Color("brown") + "\"/>";
  }
  if (name == "marker") {
    const std::string color = Color(Arg(args, 0, "yellow"));
    return "<path d=\"M9,1.5 L13.5,6 L7,12.5 L2.5,8 Z\"" + Filled(kPaper, kInk) + "/>" +
           "<path d=\"M2.5,8 L7,12.5 L5.5,14 L1,13.5 L1.5,9 Z\" fill=\"" + color + "\" stroke=\"" + kInk +
           "\" stroke-width=\"1\"/>";
  }
  if (name == "colorbar") {
    // colorbar,<colour>: the strip under a colour tool (drawn in the program's own colour there).
    return "<rect x=\"1\" y=\"12\" width=\"14\" height=\"3\" fill=\"" + Color(Arg(args, 0, "red")) + "\"/>";
  }
  if (name == "pen") {
    return "<path d=\"M11.5,1.5 L14.5,4.5 L5.5,13.5 L1.5,14.5 L2.5,10.5 Z\"" + Filled(Color("yellow"), kInk) + "/>" +
           "<path d=\"M2.5,10.5 L5.5,13.5\"" + Stroke(kInk) + "/>";
  }
  if (name == "screen") {
    return "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"9\"" + Filled(Color("lblue"), kInk) + "/>" +
           "<path d=\"M5.5,14.5 H10.5 M8,11.5 V14.5\"" + Stroke(kInk) + "/>";
  }
  if (name == "window") {
    return "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"11\"" + Filled(kPaper, kInk) + "/>" +
           "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"3\" fill=\"" + Color("blue") + "\" stroke=\"" + kInk +
           "\" stroke-width=\"1\"/>";
  }
  if (name == "windows") {
    // windows,<cascade|h|v|min>
    const std::string kind = Arg(args, 0, "cascade");
    // Builds one window from its outline box and a title bar 2 units high. The bar has no stroke
    // and is painted over the box, so it covers the lower half of the top outline.
    auto win = [&](double x, double y, double w, double h) {
      return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
             "\" height=\"" + std::to_string(h) + "\"" + Filled(kPaper, kInk) + "/>" + "<rect x=\"" +
             std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
             "\" height=\"2\" fill=\"" + Color("blue") + "\"/>";
    };
    // Each window is 2 right of and 3 below the one before and is painted over it, so the last one
    // is in front.
    if (kind == "cascade") return win(1.5, 1.5, 9, 7) + win(3.5, 4.5, 9, 7) + win(5.5, 7.5, 9, 7);
    if (kind == "h") return win(1.5, 1.5, 13, 6) + win(1.5, 8.5, 13, 6);
    if (kind == "v") return win(1.5, 1.5, 6, 13) + win(8.5, 1.5, 6, 13);
    // "side" is accepted as well and draws two windows that reach almost to the edges. A kind that
    // matches none of these tests gets the two small bars below, as "min" does.
    if (kind == "side") return win(0.5, 2.5, 7, 11) + win(8.5, 2.5, 7, 11);
    return "<rect x=\"1.5\" y=\"11.5\" width=\"6\" height=\"3\"" + Filled(Color("blue"), kInk) + "/>" +
           "<rect x=\"8.5\" y=\"11.5\" width=\"6\" height=\"3\"" + Filled(Color("blue"), kInk) + "/>";
  }
  if (name == "ruler") {
    // An argument other than "v" gives the horizontal ruler. The vertical one is the same drawing
    // with x and y exchanged, so a change to the tick marks belongs in both.
    const bool vertical = Arg(args, 0, "h") == "v";
    if (vertical)
      return "<rect x=\"5.5\" y=\"0.5\" width=\"5\" height=\"15\"" + Filled(Color("yellow"), kInk) + "/>" +
             "<path d=\"M5.5,3.5 h2 M5.5,6.5 h3 M5.5,9.5 h2 M5.5,12.5 h3\"" + Stroke(kInk) + "/>";
    return "<rect x=\"0.5\" y=\"5.5\" width=\"15\" height=\"5\"" + Filled(Color("yellow"), kInk) + "/>" +
           "<path d=\"M3.5,5.5 v2 M6.5,5.5 v3 M9.5,5.5 v2 M12.5,5.5 v3\"" + Stroke(kInk) + "/>";
  }
  if (name == "clock") {
    return "<circle cx=\"8\" cy=\"8\" r=\"6.5\"" + Filled(kPaper, kInk) + "/>" +
           "<path d=\"M8,3.5 V8 H11.5\"" + Stroke(Color("red")) + "/>";
  }
  if (name == "calendar") {
    return "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"12\"" + Filled(kPaper, kInk) + "/>" +
           "<rect x=\"1.5\" y=\"2.5\" width=\"13\" height=\"3\" fill=\"" + Color("red") + "\"/>" +
           "<path d=\"M4.5,8.5 h2 M9.5,8.5 h2 M4.5,11.5 h2 M9.5,11.5 h2\"" + Stroke(kInk) + "/>";
  }
  if (name == "gear") {
    // The teeth are the dashes of a thick ring. A circle of radius 5 is about 31.4 around and a
    // dash with its gap takes 3.9, which makes about eight teeth. The filled circle painted next
    // hides the ring's inner half, and the small one on top forms the hole.
    return "<circle cx=\"8\" cy=\"8\" r=\"5\" fill=\"none\" stroke=\"" + Color("grey") +
           "\" stroke-width=\"3\" stroke-dasharray=\"2 1.9\"/>" + "<circle cx=\"8\" cy=\"8\" r=\"3.5\"" +
           Filled(Color("grey"), kInk) + "/>" + "<circle cx=\"8\" cy=\"8\" r=\"1.5\" fill=\"" + kPaper + "\"/>";
  }
  if (name == "key") {
    return "<circle cx=\"5\" cy=\"8\" r=\"3.5\"" + Filled(Color("yellow"), Color("dyellow")) + "/>" +
           "<path d=\"M8.5,8 H15 M12.5,8 V11 M14.5,8 V10\"" + " fill=\"none\" stroke=\"" + Color("dyellow") +
           "\" stroke-width=\"1.5\"/>";
  }
  if (name == "lock") {
    return "<path d=\"M5,7.5 V5 A3,3 0 0 1 11,5 V7.5\"" + Stroke(kInk) + "/>" +
           "<rect x=\"3.5\" y=\"7.5\" width=\"9\" height=\"7\"" + Filled(Color("yellow"), Color("dyellow")) + "/>";
  }
  if (name == "zip") {
    // A stroke 2 wide with dashes and gaps of 1 becomes a column of small blocks, which look like
    // the teeth of a zip.
    return "<rect x=\"2.5\" y=\"1.5\" width=\"11\" height=\"13\"" + Filled(Color("purple"), Color("black")) + "/>" +
           "<path d=\"M8,1.5 V14.5\" fill=\"none\" stroke=\"" + Color("yellow") + "\" stroke-width=\"2\" stroke-dasharray=\"1 1\"/>";
  }
  if (name == "flag") {
    return "<path d=\"M3.5,1.5 V15\"" + Stroke(kInk) + "/>" + "<path d=\"M4,2 H13 L11,5 L13,8 H4 Z\" fill=\"" +
           Color(Arg(args, 0, "red")) + "\"/>";
  }
  if (name == "bookmark") {
    return "<path d=\"M4.5,1.5 H11.5 V14.5 L8,11 L4.5,14.5 Z\"" + Filled(Color(Arg(args, 0, "blue")), kInk) + "/>";
  }
  if (name == "link") {
    // The first literal is wrapped in std::string because two string literals cannot be joined
    // with "+". The same applies to a literal followed by kInk, as in the sort shape.
    return std::string("<path d=\"M7,5 L8.5,3.5 A2.5,2.5 0 0 1 12.5,7.5 L11,9 M9,11 L7.5,12.5 A2.5,2.5 0 0 1 3.5,8.5 L5,7 M6,10 L10,6\"") +
           " fill=\"none\" stroke=\"" + Color("blue") + "\" stroke-width=\"1.5\"/>";
  }
  if (name == "chain") {
    return "<rect x=\"1.5\" y=\"5.5\" width=\"7\" height=\"5\" rx=\"2.5\"" + Stroke(Color("blue")) + "/>" +
           "<rect x=\"7.5\" y=\"5.5\" width=\"7\" height=\"5\" rx=\"2.5\"" + Stroke(Color("blue")) + "/>";
  }
  if (name == "sort") {
    const bool ascending = Arg(args, 0, "a") == "a";
    // The argument swaps only the two letters; the arrow points down in both cases.
    return "<text x=\"5\" y=\"7\" font-family=\"DejaVu Sans\" font-size=\"6.5\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" +
           std::string(kInk) + "\">" + (ascending ? "A" : "Z") + "</text>" +
           "<text x=\"5\" y=\"14.5\" font-family=\"DejaVu Sans\" font-size=\"6.5\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" +
           std::string(kInk) + "\">" + (ascending ? "Z" : "A") + "</text>" +
           "<path d=\"M12,2 V13 M9.5,10.5 L12,13.5 L14.5,10.5\"" + " fill=\"none\" stroke=\"" + Color("blue") +
           "\" stroke-width=\"1.5\"/>";
  }
  if (name == "columns") {
    // stoi throws when the argument does not start with a number, and main reports that like any
    // other bad recipe.
    const int count = std::stoi(Arg(args, 0, "2"));
    std::string svg;
    // The columns share 14 units less a gap of 1 between neighbours. Two columns are 6.5 wide and
    // start at 1 and 8.5; three are 4 wide and start at 1, 6 and 11. The 14.0 keeps the division
    // from dropping the fraction.
    const double width = (14.0 - (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
      const double x0 = 1 + i * (width + 1);
      for (double y = 2.5; y <= 14.5; y += 2)
        svg += "<path d=\"M" + std::to_string(x0) + "," + std::to_string(y) + " h" + std::to_string(width) + "\"" +
               Stroke(kInk) + "/>";
    }
    return svg;
  }
  if (name == "header") {
    return "<rect x=\"2.5\" y=\"0.5\" width=\"11\" height=\"15\"" + Filled(kPaper, kEdge) + "/>" +
           "<rect x=\"3.5\" y=\"1.5\" width=\"9\" height=\"3\" fill=\"" + Color("lblue") + "\"/>" +
           "<rect x=\"3.5\" y=\"11.5\" width=\"9\" height=\"3\" fill=\"" + Color("lblue") + "\"/>" +
           TextLines({6.5, 8.5}, 4.5, 11.5, kLine);
  }
  if (name == "pagebreak") {
    // Both halves are open paths, so neither has an outline at the outer edge of the grid, and the
    // pages seem to continue beyond the picture.
    return "<path d=\"M3.5,0.5 V5.5 H12.5 V0.5 M3.5,15.5 V10.5 H12.5 V15.5\"" + Filled(kPaper, kEdge) + "/>" +
           "<path d=\"M1,8 H15\" fill=\"none\" stroke=\"" + Color("blue") + "\" stroke-width=\"1\" stroke-dasharray=\"2 1\"/>";
  }
  if (name == "number") {
    // number,<digits>,<colour>: a small numeral tile for the pictures of numbered groups.
    const std::string digits = Arg(args, 0, "0");
    // The font size below depends on the length of the digits: "5" is drawn at 9, while "10" is
    // drawn at 7 so that it fits the tile.
    const std::string color = Color(Arg(args, 1, "teal"));
    return "<rect x=\"1.5\" y=\"1.5\" width=\"13\" height=\"13\" rx=\"2\"" + Filled(color, Color("black")) +
           " stroke-opacity=\"0.4\"/>" + "<text x=\"8\" y=\"11\" font-family=\"DejaVu Sans\" font-size=\"" +
           (digits.size() > 1 ? "7" : "9") + "\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" + kPaper + "\">" +
           Escape(digits) + "</text>";
  }
  if (name == "help") {
    return "<circle cx=\"8\" cy=\"8\" r=\"6.5\"" + Filled(Color("blue"), Color("black")) + " stroke-opacity=\"0.4\"/>" +
           "<text x=\"8\" y=\"12.5\" font-family=\"DejaVu Sans\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" +
           kPaper + "\">?</text>";
  }
  if (name == "wave" || name == "dots" || name == "dash" || name == "double") {
    // Underline samples under an "U".
    std::string svg = "<text x=\"8\" y=\"11\" font-family=\"DejaVu Sans\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"" +
                      std::string(kInk) + "\">U</text>";
    // Each "t" mirrors the control point of the curve before it, so the bumps alternate up and
    // down. Four curves of 3 units cover x from 2 to 14.
    if (name == "wave") svg += "<path d=\"M2,14 q1.5,-2 3,0 t3,0 t3,0 t3,0\"" + Stroke(Color("blue")) + "/>";
    // The dash pattern is written out here because Stroke has no place for one.
    if (name == "dots") svg += "<path d=\"M2,14.5 H14\" fill=\"none\" stroke=\"" + Color("blue") + "\" stroke-width=\"1\" stroke-dasharray=\"1 1\"/>";
    if (name == "dash") svg += "<path d=\"M2,14.5 H14\" fill=\"none\" stroke=\"" + Color("blue") + "\" stroke-width=\"1\" stroke-dasharray=\"3 1\"/>";
    if (name == "double") svg += "<path d=\"M2,13 H14 M2,15 H14\"" + Stroke(Color("blue")) + "/>";
    return svg;
  }
  // A deliberate empty picture, kept apart from an unknown name, which throws. The cell stays
  // transparent but still takes its place in the strips.
  if (name == "blank") return "";
  throw std::runtime_error("unknown shape \"" + name + "\"");
}

// Cuts the recipe into steps at ";" and each step at ",", then joins the shapes in recipe order,
// so later steps are painted over earlier ones. "page;small,+,red" gives a page with a red mark in
// front of it. Because of these separators, a text argument cannot itself contain a comma or a
// semicolon.
std::string Drawing(const std::string& recipe) {
  std::string body;
  for (const std::string& step : Split(recipe, ';')) {
    // Besides allowing doubled semicolons, this check protects parts.front() below: Split returns
    // an empty vector for an empty step, while a step with at least one character yields at least
    // one part.
    if (step.empty()) continue;
    std::vector<std::string> parts = Split(step, ',');
    const std::string name = parts.front();
    // With the name removed, index 0 in Arg is the first real argument.
    parts.erase(parts.begin());
    body += Shape(name, parts);
  }
  // The viewBox ties the drawing to the 16-unit grid whatever size it is rendered at, so the same
  // text serves both the 16 and the 32 pixel cells.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">" + body +
         "</svg>\n";
}

// Disabled look: grey from the brightness, lighter, and partly transparent.
QImage Greyed(const QImage& normal) {
  // This format has 32 bits a pixel, as the QRgb cast below requires, and its colours are not
  // multiplied by alpha. With premultiplied values, half-transparent edges would count as darker
  // than they are.
  QImage image = normal.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      const int alpha = qAlpha(pixel);
      // Without this test the minimum alpha of 1 below would give the empty background a faint
      // tint.
      if (alpha == 0) continue;
      // Squeezes brightness into the range 128 to 213: black becomes 128 and white 128 + 255 / 3 =
      // 213.
      const int grey = 128 + qGray(pixel) / 3;
      // An opaque pixel drops to alpha 191. For alpha 1 the integer division gives 0, and the
      // minimum of 1 keeps such a pixel from vanishing.
      line[x] = qRgba(grey, grey, grey, std::max(1, alpha * 3 / 4));
    }
  }
  return image;
}

// The unpacked picture format the program reads with RawImageResource: width and height as
// little-endian 32-bit numbers, then the rows top down, each pixel premultiplied ARGB as one
// little-endian 32-bit number.
QByteArray RawImage(const QImage& image) {
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QByteArray bytes;
  // Eight bytes of header and four for each pixel: a strip of three 16-pixel cells is 48 by 16,
  // which makes 8 + 3072 = 3080 bytes.
  bytes.reserve(8 + pixels.width() * pixels.height() * 4);
  // Shifting out the low byte first gives the same file on any host, whatever its byte order;
  // copying the scan lines as they lie in memory would not.
  auto put = [&bytes](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.append(static_cast<char>((value >> shift) & 0xFF));
  };
  put(static_cast<uint32_t>(pixels.width()));
  put(static_cast<uint32_t>(pixels.height()));
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) put(line[x]);
  }
  return bytes;
}

// Replaces an existing file. Returns false when the file cannot be opened or fewer bytes were
// accepted than given. It does not create folders, so main makes them beforehand.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

// Reads and checks the whole list first, then writes the ids, then draws the strips once for each
// scale. Recipes are parsed only in that last stage, so a bad one can leave the id file and some
// drawings behind. The exit code is 2 for wrong usage and 1 for a failure.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: gen_toolbar_images <recipes.txt> <output-root> [fonts.conf]\n";
    return 2;
  }
  // Has to be set before QGuiApplication is constructed, because that is when Qt picks its
  // platform plugin. "offscreen" lets the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Also set before Qt starts, so that fontconfig finds it when fonts are first looked up. The
  // shapes with letters depend on which fonts are found.
  if (argc > 3) qputenv("FONTCONFIG_FILE", argv[3]);
  QGuiApplication application(argc, argv);

  // The position in this vector ties the outputs together: entry i is the i-th id in the id file
  // and the i-th cell in each of the four strips.
  std::vector<std::pair<int64_t, std::string>> pictures;
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "gen_toolbar_images: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    try {
      // Without a tab, substr takes the whole line as the id, and the recipe becomes empty, which
      // draws a transparent cell. stoll throws both for text that does not start with a number and
      // for a number out of range, so either ends in the message below.
      const int64_t id = std::stoll(line.substr(0, tab));
      pictures.emplace_back(id, tab == std::string::npos ? std::string() : line.substr(tab + 1));
    } catch (const std::exception&) {
      std::cerr << argv[1] << ":" << lineNumber << ": not an id\n";
      return 1;
    }
  }
  // The order is checked, not repaired by sorting. The comparison also refuses a repeated id, and
  // a list with one entry passes because the loop starts at the second.
  for (size_t i = 1; i < pictures.size(); ++i)
    if (pictures[i].first <= pictures[i - 1].first) {
      std::cerr << "gen_toolbar_images: id " << pictures[i].first << " is not above the one before it\n";
      return 1;
    }

  const QString root = QString::fromLocal8Bit(argv[2]);
  // mkpath also creates missing parents and accepts folders that already exist. Its result is not
  // looked at here; a folder that could not be made shows up when a file in it cannot be written.
  for (const char* folder : {"TOOLBARIMAGECOMMANDS", "PNG", "RAWIMAGE", "svg"}) QDir().mkpath(root + "/" + folder);

  QByteArray ids;
  // Stores the low 32 bits of each id, lowest byte first: 57600 is 0xE100 and becomes 00 E1 00 00.
  for (const auto& [id, recipe] : pictures)
    for (int shift = 0; shift < 32; shift += 8) ids.append(static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF));
  if (!WriteFile(root + "/TOOLBARIMAGECOMMANDS/TOOLBARIMAGECOMMANDS.bin", ids)) return 1;

  const int count = static_cast<int>(pictures.size());
  // The larger strip is drawn anew from the SVG instead of being enlarged from the small one, so
  // its edges use the full resolution.
  for (int scale : {1, 2}) {
    const int cell = 16 * scale;
    QImage strip(cell * count, cell, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the drawings do not cover their cells completely,
    // so the background has to be cleared first.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i) {
      std::string svg;
      try {
        svg = Drawing(pictures[i].second);
      } catch (const std::exception& error) {
        std::cerr << "gen_toolbar_images: picture " << pictures[i].first << ": " << error.what() << "\n";
        return 1;
      }
      const QByteArray bytes = QByteArray::fromStdString(svg);
      // The drawing is the same at both scales, so it is saved in the first pass only. It is
      // written before the validity check, so a drawing that is refused can be inspected on disk.
      if (scale == 1 && !WriteFile(root + "/svg/" + QString::number(pictures[i].first) + ".svg", bytes)) return 1;
      QSvgRenderer renderer(bytes);
      if (!renderer.isValid()) {
        std::cerr << "gen_toolbar_images: picture " << pictures[i].first << " is not a valid drawing\n";
        return 1;
      }
      // Scales the 16-unit drawing to its cell: at scale 2 the picture with index 4 fills x from
      // 128 to 160.
      renderer.render(&painter, QRectF(i * cell, 0, cell, cell));
    }
    // Painting has to be finished before the strip is converted or saved below.
    painter.end();
    // The greyed strip is derived from the finished normal one, so the cells of both line up. The
    // "&&" skips the second file when the first could not be written.
    const bool written = scale == 1
                             ? WriteFile(root + "/RAWIMAGE/NORMALTOOLBARIMAGES.bin", RawImage(strip)) &&
                                   WriteFile(root + "/RAWIMAGE/GRAYEDTOOLBARIMAGES.bin", RawImage(Greyed(strip)))
                             : strip.save(root + "/PNG/NORMALTOOLBARIMAGES2X.png") &&
                                   Greyed(strip).save(root + "/PNG/GRAYEDTOOLBARIMAGES2X.png");
    if (!written) {
      std::cerr << "gen_toolbar_images: cannot write the strips\n";
      return 1;
    }
  }
  return 0;
}
