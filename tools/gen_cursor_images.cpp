// Draws the program's own mouse cursors. Each cursor is a recipe line of
// resources/sources/CURSORIMAGES.txt: its number, its name, its hot spot and the shapes drawn on
// a 32-pixel cell (black outlined in white, as pointers are). The cells go into one strip in the
// order of the lines; the hot spots go with it as the strip's "HotSpots" text ("n:x,y;...").
//
//   gen_cursor_images <recipes.txt> <strip.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns recipe lines into one PNG strip of cursor cells. The main function parses every recipe
// before it draws anything, because the strip's width follows from their number. Draw then takes
// each shape text apart at its commas and calls the helper for its first word; most helpers stroke
// a wider white line first and the black one over it. The helpers use fixed coordinates inside the
// cell, so a change of the cell size needs new coordinates for the shapes too. Bad input is thrown
// as an exception and ends the run in main with exit status 1, before a strip is saved.
constexpr int kCell = 32;

// One parsed recipe line. The hot spot is in pixels from the cell's top left corner, and the
// shapes are kept in drawing order, so a later one covers an earlier one.
struct TRecipe {
  int Number = 0;
  std::string Name;
  int HotX = 0, HotY = 0;
  std::vector<std::string> Shapes;
};

// Empty parts between separators are kept, but an empty text gives no parts and a separator at the
// very end adds none: "a,,b" gives three parts, "a,b," two.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// A path drawn black with a white rim.
void Outlined(QPainter& p, const QPainterPath& path, const QColor& fill = Qt::black) {
  // The white stroke must come first: it reaches 1.25 pixels to each side of the path, the black
  // one 0.5, which leaves a rim of 0.75. Pen and brush stay changed afterwards, so callers set
  // their own before drawing anything else.
  p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

// The standard arrow with its tip at (x, y), mirrored to point right when asked.
void Arrow(QPainter& p, double x, double y, bool mirrored = false) {
  // Only the x offsets change sign, so the tip, and with it the hot spot, stays at (x, y) in both
  // directions.
  const double m = mirrored ? -1 : 1;
  Outlined(p, Polygon({{x, y}, {x, y + 16}, {x + m * 4, y + 12}, {x + m * 7, y + 18}, {x + m * 9, y + 17},
                       {x + m * 6.5, y + 11}, {x + m * 11.5, y + 11}}),
           Qt::white);
}

// The text I-beam centred on (x, y), slanted by the given offset over its height.
void Beam(QPainter& p, double x, double y, double slant) {
  // The top moves right by the slant and the foot left by the same amount, so the whole lean is
  // twice the value: 2.5 at x = 15 runs from 17.5 at the top to 12.5 at the foot.
  QPainterPath path;
  path.moveTo(x - 3 + slant, y - 8);
  path.lineTo(x + 3 + slant, y - 8);
  path.moveTo(x + slant, y - 8);
  path.lineTo(x - slant, y + 8);
  path.moveTo(x - 3 - slant, y + 8);
  path.lineTo(x + 3 - slant, y + 8);
  p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(path);
  p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(path);
}

// A filled arrow head pointing by (dx, dy) from the centre (x, y).
void Head(QPainter& p, double x, double y, double dx, double dy, double size = 4) {
  // The direction is scaled to length 1, so only its angle counts, and it must not be (0, 0),
  // which has none. The tip lies size pixels ahead of the centre, and the base runs through the
  // centre, size pixels to each side.
  const double len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  Outlined(p, Polygon({{x + ux * size, y + uy * size},
                       {x - uy * size, y + ux * size},
                       {x + uy * size, y - ux * size}}));
}

// A line with arrow heads at both ends.
void DoubleArrow(QPainter& p, double x1, double y1, double x2, double y2) {
  QPainterPath line;
  line.moveTo(x1, y1);
  line.lineTo(x2, y2);
  p.setPen(QPen(Qt::white, 3.5));
  p.drawPath(line);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawPath(line);
  // Each head is centred on its end of the line and points away from the other end, so the tips
  // lie 4 pixels beyond the given points: an end at x = 11 has its tip at 15.
  Head(p, x1, y1, x1 - x2, y1 - y2);
  Head(p, x2, y2, x2 - x1, y2 - y1);
}

// The small badges of the tools.
void Badge(QPainter& p, const std::string& kind) {
  // The coordinates are places in the whole cell, mostly its lower right part, so that a badge can
  // share the cell with an arrow or beam drawn before it.
  p.setRenderHint(QPainter::Antialiasing);
  if (kind == "brush") {
    Outlined(p, Polygon({{20, 22}, {27, 15}, {29, 17}, {22, 24}}), QColor("#b8891c"));
    Outlined(p, Polygon({{17, 25}, {20, 22}, {22, 24}, {19, 29}, {16, 29}}), QColor("#2d6cc0"));
  } else if (kind == "marker") {
    Outlined(p, Polygon({{19, 23}, {26, 16}, {29, 19}, {22, 26}}), QColor("#f2c443"));
    Outlined(p, Polygon({{17, 28}, {19, 23}, {22, 26}}), QColor("#f2c443"));
  } else if (kind == "color") {
    QPainterPath a;
    a.moveTo(18, 27);
    a.lineTo(22, 16);
    a.lineTo(26, 27);
    a.moveTo(19.5, 23);
    a.lineTo(24.5, 23);
    p.setPen(QPen(Qt::white, 3.5));
    p.drawPath(a);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawPath(a);
    p.fillRect(QRectF(17, 28, 11, 3), QColor("#d23c3c"));
  } else if (kind == "page") {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9.5, 19.5, 11, 8));
  } else if (kind == "plus") {
    p.fillRect(QRectF(20, 22, 9, 9), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    // Half-pixel coordinates centre the 1-pixel pen on whole pixels: the frame from 20.5 to 28.5
    // covers pixels 20 to 28, just the edge of the white square filled before it.
    p.drawRect(QRectF(20.5, 22.5, 8, 8));
    p.drawLine(QPointF(22.5, 26.5), QPointF(26.5, 26.5));
    p.drawLine(QPointF(24.5, 24.5), QPointF(24.5, 28.5));
  } else if (kind == "x") {
    p.setPen(QPen(QColor("#d23c3c"), 2));
    p.drawLine(QPointF(20, 21), QPointF(27, 28));
    p.drawLine(QPointF(27, 21), QPointF(20, 28));
  } else if (kind == "one") {
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(22, 19), QPointF(24, 17));
    p.drawLine(QPointF(24, 17), QPointF(24, 27));
    p.drawLine(QPointF(21.5, 27), QPointF(26.5, 27));
  } else if (kind == "dot") {
    Outlined(p, [] {
      QPainterPath path;
      path.addEllipse(QPointF(22, 22), 3.5, 3.5);
      return path;
    }());
  } else {
    throw std::runtime_error("unknown badge \"" + kind + "\"");
  }
}

// A hand: open (fingers spread) or closed, or pointing with the index finger.
void Hand(QPainter& p, const std::string& pose) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  if (pose == "open") {
    path.addRoundedRect(QRectF(8, 14, 15, 12), 4, 4);
    // Fingers stand 3.8 pixels apart, from x = 8 to 23 like the palm; the two outer ones start 2
    // pixels lower. They run down to y = 17 or 19, well into the palm that begins at 14, so the
    // shapes join.
    for (int i = 0; i < 4; ++i) path.addRoundedRect(QRectF(8 + i * 3.8, 5 + (i == 0 || i == 3 ? 2 : 0), 3.6, 12), 1.8, 1.8);
    path.addRoundedRect(QRectF(3, 14, 8, 3.6), 1.8, 1.8);
  } else if (pose == "fist") {
    path.addRoundedRect(QRectF(8, 11, 15, 14), 4, 4);
    for (int i = 0; i < 4; ++i) path.addRoundedRect(QRectF(8 + i * 3.8, 9, 3.6, 5), 1.8, 1.8);
  } else {
    // Every pose other than "open" and "fist" ends here; a misspelt one is not refused. The long
    // index finger takes the first place, so the loop for the short fingers starts at 1.
    path.addRoundedRect(QRectF(10, 14, 14, 12), 4, 4);
    path.addRoundedRect(QRectF(10, 2, 4, 16), 2, 2);
    for (int i = 1; i < 4; ++i) path.addRoundedRect(QRectF(10 + i * 3.6, 11, 3.6, 6), 1.8, 1.8);
  }
  // The overlapping parts are merged into one outline first. Without that, the edges inside the
  // hand would be stroked too, and the path's default odd-even rule would leave the overlaps
  // unfilled.
  Outlined(p, path.simplified(), Qt::white);
}

void Draw(QPainter& p, const std::string& shape) {
  const std::vector<std::string> args = Split(shape, ',');
  // An empty shape text gives no parts, so the text itself stands in; it matches no kind and is
  // refused at the end.
  const std::string& kind = args.empty() ? shape : args[0];
  // A number left out counts as 0, while a text that is no number throws. The badge and hand kinds
  // use at() instead, so a missing word there throws as well.
  const auto number = [&](size_t i) { return i < args.size() ? std::stod(args[i]) : 0.0; };
  if (kind == "arrow") {
    Arrow(p, number(1), number(2));
  } else if (kind == "rarrow") {
    Arrow(p, number(1), number(2), true);
  } else if (kind == "beam") {
    Beam(p, 15, 15, 0);
  } else if (kind == "itbeam") {
    Beam(p, 15, 15, 2.5);
  } else if (kind == "badge") {
    Badge(p, args.at(1));
  } else if (kind == "hand") {
    Hand(p, args.at(1));
  } else if (kind == "glass") {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath handle;
    handle.moveTo(18, 18);
    handle.lineTo(27, 27);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handle);
    p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handle);
    QPainterPath lens;
    lens.addEllipse(QPointF(12, 12), 8, 8);
    Outlined(p, lens, QColor("#dbe8f7"));
  } else if (kind == "dropper") {
    p.setRenderHint(QPainter::Antialiasing);
    Outlined(p, Polygon({{1, 30}, {3, 25}, {16, 12}, {19, 15}, {6, 28}}), Qt::white);
    Outlined(p, Polygon({{16, 9}, {22, 3}, {28, 9}, {22, 15}}));
  } else if (kind == "wheel") {
    // The wheel-scroll origin: a ring with the directions scrolling may take.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    ring.addEllipse(QPointF(15.5, 15.5), 13, 13);
    Outlined(p, ring, Qt::white);
    QPainterPath dot;
    dot.addEllipse(QPointF(15.5, 15.5), 1.8, 1.8);
    Outlined(p, dot);
    const double dx = number(1), dy = number(2);
    if (dx == 0 && dy == 0) {
      for (const auto& [x, y] : {std::pair{0, -1}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{1, 0}})
        Head(p, 15.5 + x * 8, 15.5 + y * 8, x, y, 3.5);
    } else {
      // The offset takes dx and dy as given, not scaled to length 1: "wheel,1,0" centres the head
      // at x = 23.5 with its tip at 28, just inside the ring's edge at 28.5.
      Head(p, 15.5 + dx * 8, 15.5 + dy * 8, dx, dy, 4.5);
    }
  } else if (kind == "harrows") {
    DoubleArrow(p, 3, 15.5, 28, 15.5);
    p.fillRect(QRectF(14.5, 8, 2, 15), Qt::black);
  } else if (kind == "varrows") {
    DoubleArrow(p, 15.5, 3, 15.5, 28);
  } else if (kind == "bars") {
    // Two parallel bars between two arrows: a border that moves across them.
    const bool vertical = number(1) != 0;
    if (vertical) {
      p.fillRect(QRectF(13, 5, 2, 22), Qt::black);
      p.fillRect(QRectF(17, 5, 2, 22), Qt::black);
      DoubleArrow(p, 3, 16, 11, 16);
      DoubleArrow(p, 21, 16, 29, 16);
    } else {
      p.fillRect(QRectF(5, 13, 22, 2), Qt::black);
      p.fillRect(QRectF(5, 17, 22, 2), Qt::black);
      DoubleArrow(p, 16, 3, 16, 11);
      DoubleArrow(p, 16, 21, 16, 29);
    }
  } else if (kind == "squeeze" || kind == "spread") {
    // Two arrows meeting at or leaving a line: white space hidden or shown.
    p.fillRect(QRectF(6, 15, 20, 2), Qt::black);
    const bool in = kind == "squeeze";
    // The heads keep clear of the line, which covers y = 15 to 17: for "squeeze" the tips are at
    // 14 and 18, for "spread" they point away, at 2 and 30.
    Head(p, 16, in ? 10 : 6, 0, in ? 1 : -1, 4);
    Head(p, 16, in ? 22 : 26, 0, in ? -1 : 1, 4);
  } else if (kind == "solid") {
    // A small solid arrow: its tip at the hot spot, pointing by (dx, dy).
    p.setRenderHint(QPainter::Antialiasing);
    const double dx = number(1), dy = number(2);
    const double x = number(3), y = number(4);
    // (ux, uy) points to the tip and (-uy, ux) across it. The barbs lie 9 pixels behind the tip
    // and 5 aside, the tail 14 behind and 1.5 aside. For "solid,0,-1,16,2" the first barb is at
    // (21, 11) and the tail at y = 16. The direction must not be (0, 0).
    const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
    Outlined(p, Polygon({{x, y},
                         {x - ux * 9 - uy * 5, y - uy * 9 + ux * 5},
                         {x - ux * 6, y - uy * 6},
                         {x - ux * 14 - uy * 1.5, y - uy * 14 + ux * 1.5},
                         {x - ux * 14 + uy * 1.5, y - uy * 14 - ux * 1.5},
                         {x - ux * 6 + uy * 0.01, y - uy * 6},
                         {x - ux * 9 + uy * 5, y - uy * 9 - ux * 5}}));
  } else if (kind == "move") {
    DoubleArrow(p, 15.5, 2, 15.5, 29);
    DoubleArrow(p, 2, 15.5, 29, 15.5);
  } else {
    throw std::runtime_error("unknown shape \"" + kind + "\"");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gen_cursor_images <recipes.txt> <strip.png>\n";
    return 2;
  }
  // Must be set before the application object is made, since Qt picks its platform plugin there;
  // "offscreen" lets the tool run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::vector<TRecipe> recipes;
  std::string line;
  int lineNumber = 0;
  try {
    while (std::getline(in, line)) {
      ++lineNumber;
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> fields = Split(line, '\t');
      // Split drops an empty last field, so a line without shapes has three fields and is refused
      // here.
      if (fields.size() != 4) throw std::runtime_error("four tab-separated fields expected");
      TRecipe recipe;
      recipe.Number = std::stoi(fields[0]);
      recipe.Name = fields[1];
      const std::vector<std::string> hot = Split(fields[2], ',');
      if (hot.size() != 2) throw std::runtime_error("the hot spot is x,y");
      recipe.HotX = std::stoi(hot[0]);
      recipe.HotY = std::stoi(hot[1]);
      recipe.Shapes = Split(fields[3], ';');
      recipes.push_back(std::move(recipe));
    }
    QImage strip(kCell * static_cast<int>(recipes.size()), kCell, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    std::string hotSpots;
    for (size_t i = 0; i < recipes.size(); ++i) {
      // Each cursor gets an image of its own, so whatever a shape draws past the cell's edge is
      // cut off and cannot run into the neighbouring cell. A new QImage holds undefined pixels,
      // hence the fill.
      QImage cell(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
      cell.fill(Qt::transparent);
      {
        // The inner block ends this painter before the cell is copied into the strip.
        QPainter painter(&cell);
        for (const std::string& shape : recipes[i].Shapes) {
          // Pen, brush and antialiasing set by one shape are undone before the next, so a shape
          // looks the same whatever was drawn before it.
          painter.save();
          Draw(painter, shape);
          painter.restore();
        }
      }
      QPainter painter(&strip);
      painter.drawImage(kCell * static_cast<int>(i), 0, cell);
      // One entry per cell in strip order: number 5 with hot spot 16,2 becomes "5:16,2;". Numbers
      // are taken as given, without a check for repeats.
      hotSpots += std::to_string(recipes[i].Number) + ":" + std::to_string(recipes[i].HotX) + "," +
                  std::to_string(recipes[i].HotY) + ";";
    }
    // The text has to be set before saving, as the PNG writer stores it inside the file.
    strip.setText(QStringLiteral("HotSpots"), QString::fromStdString(hotSpots));
    if (!strip.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
      std::cerr << argv[2] << ": cannot write\n";
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << argv[1] << ":" << lineNumber << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
