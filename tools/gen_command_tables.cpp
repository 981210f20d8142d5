// Packs the command tables typed in under resources/sources/ into the binary resources the
// command and hot-key managers read.
//
//   gen_command_tables strings <rows.txt> <table.bin>   number TAB text rows -> packed string table
//   gen_command_tables hotkeys <rows.txt> <table.bin>   hex key TAB command rows -> default hot keys
//
// Lines starting with "#" and empty lines are skipped. The packed string table is N, the N keys
// (ascending), one word per key (length in bits 0-7, offset from the table start in bits 8-31),
// then the texts in Windows-1252 without terminators. The hot-key table is every key code
// followed by every command number, row i pairing key i with command i. All little-endian.
// The generator refuses what the readers could not use: unsorted or repeated keys, texts over
// 255 bytes, characters outside Windows-1252, hot-key rows out of command order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRow {
  int lineNumber;
  std::string first, second;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& why) {
  std::cerr << file << ":" << line << ": " << why << "\n";
  std::exit(1);
}

std::vector<TRow> ReadRows(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, 0, "cannot read");
  std::vector<TRow> rows;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) Fail(file, lineNumber, "a row needs a tab");
    rows.push_back({lineNumber, line.substr(0, tab), line.substr(tab + 1)});
  }
  return rows;
}

int64_t ParseNumber(const std::string& file, int line, const std::string& text, int base) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, base);
  if (text.empty() || *end != '\0') Fail(file, line, "not a number: " + text);
  return value;
}

// UTF-8 to Windows-1252; a character the code page lacks is an error.
std::string ToWindows1252(const std::string& file, int line, const std::string& utf8) {
  static const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    uint32_t code = 0;
    size_t length = 1;
    if (lead < 0x80) code = lead;
    else if ((lead & 0xE0) == 0xC0) code = lead & 0x1F, length = 2;
    else if ((lead & 0xF0) == 0xE0) code = lead & 0x0F, length = 3;
    else Fail(file, line, "character outside Windows-1252");
    if (i + length > utf8.size()) Fail(file, line, "cut UTF-8 sequence");
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      out += static_cast<char>(code);
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] == code) found = k;
    if (found < 0) Fail(file, line, "character outside Windows-1252");
    out += static_cast<char>(0x80 + found);
  }
  return out;
}

void AppendInt(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::string PackStrings(const std::string& file) {
  const std::vector<TRow> rows = ReadRows(file);
  std::vector<int32_t> keys;
  std::vector<std::string> texts;
  for (const TRow& row : rows) {
    const int64_t key = ParseNumber(file, row.lineNumber, row.first, 10);
    if (key < INT32_MIN || key > INT32_MAX) Fail(file, row.lineNumber, "key out of range");
    if (!keys.empty() && key <= keys.back()) Fail(file, row.lineNumber, "keys must be strictly ascending");
    std::string text = ToWindows1252(file, row.lineNumber, row.second);
    if (text.size() > 255) Fail(file, row.lineNumber, "text longer than 255 bytes");
    keys.push_back(static_cast<int32_t>(key));
    texts.push_back(std::move(text));
  }
  const uint32_t count = static_cast<uint32_t>(keys.size());
  std::string out;
  AppendInt(out, count);
  for (int32_t key : keys) AppendInt(out, static_cast<uint32_t>(key));
  uint32_t offset = 4 + 8 * count;
  for (const std::string& text : texts) {
    if (offset > 0xFFFFFF) Fail(file, 0, "table larger than 16 MB");
    AppendInt(out, (offset << 8) | static_cast<uint32_t>(text.size()));
    offset += static_cast<uint32_t>(text.size());
  }
  for (const std::string& text : texts) out += text;
  return out;
}

std::string PackHotKeys(const std::string& file) {
  const std::vector<TRow> rows = ReadRows(file);
  std::vector<uint32_t> keys;
  std::vector<int32_t> commands;
  for (const TRow& row : rows) {
    const int64_t key = ParseNumber(file, row.lineNumber, row.first, 16);
    const std::string commandText = row.second.substr(0, row.second.find('\t'));
    const int64_t command = ParseNumber(file, row.lineNumber, commandText, 10);
    if (key <= 0 || key > 0x00FFFFFF) Fail(file, row.lineNumber, "key code out of range");
    if (!commands.empty() && command < commands.back()) Fail(file, row.lineNumber, "rows must be sorted by command");
    for (uint32_t earlier : keys)
      if (earlier == key) Fail(file, row.lineNumber, "key bound twice");
    keys.push_back(static_cast<uint32_t>(key));
    commands.push_back(static_cast<int32_t>(command));
  }
  std::string out;
  for (uint32_t key : keys) AppendInt(out, key);
  for (int32_t command : commands) AppendInt(out, static_cast<uint32_t>(command));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gen_command_tables strings|hotkeys <rows.txt> <table.bin>\n";
    return 2;
  }
  const std::string mode = argv[1];
  std::string bytes;
  if (mode == "strings") bytes = PackStrings(argv[2]);
  else if (mode == "hotkeys") bytes = PackHotKeys(argv[2]);
  else {
    std::cerr << "gen_command_tables: unknown mode " << mode << "\n";
    return 2;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) {
    std::cerr << "gen_command_tables: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
