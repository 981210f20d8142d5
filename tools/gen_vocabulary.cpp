// Build-time generator: turns the typed-in interface texts (resources/sources/VOCABULARY.txt)
// into the definitions core/Vocabulary.h declares.
//
//   gen_vocabulary <VOCABULARY.txt> <Vocabulary.cpp>
//
// A list's size comes from its lines, so a list that gains or loses a text no longer matches its
// declaration and the build stops there.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TSection {
  std::string Name;
  std::string Kind;         // "list", "record" or "single"
  std::string ElementType;  // records only
  std::string Shape;        // records only: t, n, { and } separated by spaces
  int32_t FirstLine = 0;
  std::vector<std::pair<int32_t, std::string>> Lines;
};

[[noreturn]] void Fail(const std::string& file, int32_t line, const std::string& message) {
  std::cerr << file << ":" << line << ": " << message << "\n";
  std::exit(1);
}

// The text of a line as a C++ string literal: \r and \\ are the only escapes of the source.
std::string Literal(const std::string& text, const std::string& file, int32_t line) {
  std::string literal = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 < text.size() && text[i + 1] == 'r') literal += "\\r";
      else if (i + 1 < text.size() && text[i + 1] == '\\') literal += "\\\\";
      else Fail(file, line, "unknown escape in text");
      ++i;
    } else if (c == '"') {
      literal += "\\\"";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      Fail(file, line, "control character in text");
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::string RecordInitializer(const TSection& section, int32_t line, const std::string& text,
                              const std::string& file) {
  const std::vector<std::string> fields = SplitFields(text);
  std::istringstream shape(section.Shape);
  std::string token;
  std::string out = "{";
  size_t field = 0;
  bool needComma = false;
  while (shape >> token) {
    if (token == "}") {
      out += "}";
      needComma = true;
      continue;
    }
    if (needComma) out += ", ";
    needComma = token != "{";
    if (token == "{") {
      out += "{";
    } else if (token == "t" || token == "n") {
      if (field >= fields.size()) Fail(file, line, "too few fields for the record's shape");
      const std::string& value = fields[field++];
      if (token == "t") {
        out += Literal(value, file, line);
      } else {
        if (value.empty() || value.find_first_not_of("-0123456789") != std::string::npos)
          Fail(file, line, "a number field holds no number");
        out += value;
      }
    } else {
      Fail(file, section.FirstLine, "unknown token in record shape: " + token);
    }
  }
  if (field != fields.size()) Fail(file, line, "more fields than the record's shape has");
  return out + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gen_vocabulary <VOCABULARY.txt> <Vocabulary.cpp>\n";
    return 2;
  }
  const std::string file = argv[1];
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, 0, "cannot open");

  std::vector<TSection> sections;
  std::string line;
  int32_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      if (close == std::string::npos) Fail(file, number, "section header without ]");
      TSection section;
      section.Name = line.substr(1, close - 1);
      section.FirstLine = number;
      std::string rest = line.substr(close + 1);
      rest.erase(0, rest.find_first_not_of(' '));
      if (rest.empty()) {
        section.Kind = "list";
      } else if (rest == "single") {
        section.Kind = "single";
      } else if (rest.rfind("record ", 0) == 0) {
        const size_t equals = rest.find(" = ");
        if (equals == std::string::npos) Fail(file, number, "record section without a shape");
        section.Kind = "record";
        section.ElementType = rest.substr(7, equals - 7);
        section.Shape = rest.substr(equals + 3);
      } else {
        Fail(file, number, "unknown section kind: " + rest);
      }
      sections.push_back(std::move(section));
      continue;
    }
    if (sections.empty()) Fail(file, number, "text before the first section");
    sections.back().Lines.emplace_back(number, line);
  }

  std::ostringstream out;
  out << "// Generated by tools/gen_vocabulary from resources/sources/VOCABULARY.txt. Do not edit.\n"
      << "#include \"core/Vocabulary.h\"\n";
  for (const TSection& section : sections) {
    out << "\n";
    if (section.Kind == "single") {
      if (section.Lines.size() != 1) Fail(file, section.FirstLine, "a single text needs one line");
      out << "const std::string_view " << section.Name << " = "
          << Literal(section.Lines[0].second, file, section.Lines[0].first) << ";\n";
      continue;
    }
    const std::string element = section.Kind == "list" ? "std::string_view" : section.ElementType;
    out << "const std::array<" << element << ", " << section.Lines.size() << "> " << section.Name
        << " = {{\n";
    for (const auto& [lineNumber, text] : section.Lines) {
      if (section.Kind == "list") {
        if (text.empty()) Fail(file, lineNumber, "empty text in a list");
        out << "    " << Literal(text, file, lineNumber) << ",\n";
      } else {
        out << "    " << RecordInitializer(section, lineNumber, text, file) << ",\n";
      }
    }
    out << "}};\n";
  }

  const std::string generated = out.str();
  std::ofstream target(argv[2], std::ios::binary | std::ios::trunc);
  target << generated;
  if (!target) Fail(argv[2], 0, "cannot write");
  return 0;
}
