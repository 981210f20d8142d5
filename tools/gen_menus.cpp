// Turns a menu layout written as text into the bytes of a "_MENU" resource.
//
//   gen_menus <layout.txt> <menu.bin>
//
// One item a line: its caption, a tab, its command number. Two spaces of indentation more than
// the line before make an item a sub-item of that line's item. "-" with command 0 is a separator.
// Lines starting with "#" and empty lines are skipped. Captions are UTF-8 and are stored in
// Windows-1252 (Latin-1 and the signs Windows-1252 puts at 0x80-0x9F); a caption longer than 253
// bytes is refused.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& file, int line, const std::string& why) {
  std::cerr << file << ":" << line << ": " << why << "\n";
  std::exit(1);
}

std::string ToLatin1(const std::string& file, int line, const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
    } else if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      const uint32_t code = ((lead & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                            (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
      i += 2;
      // The three-byte signs that Windows-1252 holds at 0x80-0x9F.
      static constexpr uint16_t kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                             0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
      int found = -1;
      for (int k = 0; k < 32; ++k)
        if (kHigh[k] != 0 && kHigh[k] == code) found = k;
      if (found < 0) Fail(file, line, "caption character outside Windows-1252");
      out += static_cast<char>(0x80 + found);
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const uint32_t code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
      if (code > 0xFF) Fail(file, line, "caption character outside Latin-1");
      out += static_cast<char>(code);
    } else {
      Fail(file, line, "caption character outside Latin-1");
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gen_menus <layout.txt> <menu.bin>\n";
    return 2;
  }
  const std::string file = argv[1];
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, 0, "cannot read");
  std::string bytes;
  std::vector<size_t> indents;  // indentation of each open level
  std::string line;
  int lineNumber = 0;
  bool haveItem = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos || line[indent] == '#') continue;
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos || tab < indent) Fail(file, lineNumber, "an item needs a tab and a command");
    const std::string caption = ToLatin1(file, lineNumber, line.substr(indent, tab - indent));
    const long long command = std::stoll(line.substr(tab + 1));
    if (caption.size() > 253) Fail(file, lineNumber, "caption longer than 253 bytes");
    if (indents.empty()) indents.push_back(indent);
    if (indent > indents.back()) {
      if (!haveItem || indent != indents.back() + 2) Fail(file, lineNumber, "indent by two spaces under an item");
      bytes += static_cast<char>(254);
      indents.push_back(indent);
    }
    while (indent < indents.back()) {
      bytes += static_cast<char>(255);
      indents.pop_back();
      if (indents.empty() || indent > indents.back()) Fail(file, lineNumber, "indentation matches no open level");
    }
    bytes += static_cast<char>(caption.size());
    bytes += caption;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((command >> shift) & 0xFF);
    haveItem = true;
  }
  for (size_t level = 1; level < indents.size(); ++level) bytes += static_cast<char>(255);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << bytes;
  return out ? 0 : 1;
}
