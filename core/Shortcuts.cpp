/*
 * Reads and writes two line-based text formats: the program's link files and internet shortcuts.
 * CreateShellLink puts the section line first, and ResolveShortcut accepts a file only when its
 * first line is exactly that text, so the two must change together. Both readers open files in
 * binary mode and drop a trailing CR themselves, so LF and CR LF files read alike.
 */
#include "core/Shortcuts.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr std::string_view kLinkSection = "[Quillora Link]";

// A line break inside a value would start a new line, which ResolveShortcut would read as another
// key.
AnsiString OneLine(AnsiString value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

void StripCarriageReturn(AnsiString& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

AnsiString UrlOfLines(std::istream& lines, bool& found) {
  AnsiString line;
  found = false;
  while (std::getline(lines, line)) {
    StripCarriageReturn(line);
    if (line.compare(0, 4, "URL=") == 0) {
      found = true;
      return line.substr(4);
    }
  }
  return {};
}

}  // namespace

bool IsShellLinkFile(const std::filesystem::path& fileName) {
  AnsiString extension = fileName.extension().string();
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return extension == ".LNK";
}

std::filesystem::path ResolveShortcut(const std::filesystem::path& linkFile, const TStoredPathExpander& expand) {
  std::ifstream stream(linkFile, std::ios::binary);
  AnsiString line;
  if (!stream || !std::getline(stream, line)) return linkFile;
  StripCarriageReturn(line);
  if (line != kLinkSection) return linkFile;
  std::map<AnsiString, AnsiString> values;
  while (std::getline(stream, line)) {
    StripCarriageReturn(line);
    const size_t equals = line.find('=');
    // The split is at the first "=", so "Target=/a=b" gives the value "/a=b". A repeated key keeps
    // its last value.
    if (equals != AnsiString::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  // Indexing the map adds an empty value for an absent key, so a missing key and an empty one act
  // the same.
  const AnsiString& arguments = values["Arguments"];
  if (!arguments.empty() && arguments[0] == '%' && expand) return expand(arguments);
  const AnsiString& target = values["Target"];
  return target.empty() ? linkFile : std::filesystem::path(target);
}

bool CreateShellLink(const std::filesystem::path& linkFile, const std::filesystem::path& target,
                     const AnsiString& arguments, const std::filesystem::path& workDir,
                     const AnsiString& description) {
  std::ostringstream text;
  text << kLinkSection << '\n' << "Target=" << OneLine(target.string()) << '\n';
  if (!arguments.empty()) text << "Arguments=" << OneLine(arguments) << '\n';
  text << "WorkDir=" << OneLine(workDir.string()) << '\n';
  if (!description.empty()) text << "Description=" << OneLine(description) << '\n';
  std::ofstream stream(linkFile, std::ios::binary | std::ios::trunc);
  stream << text.str();
  // The flush forces buffered text out, so a late write failure, like a failed open, gives false.
  return static_cast<bool>(stream.flush());
}

AnsiString GetInternetShortcutUrl(const std::filesystem::path& fileName, const AnsiString* text) {
  bool found = false;
  if (text) {
    std::istringstream lines(*text);
    AnsiString url = UrlOfLines(lines, found);
    // The flag, not an empty url, decides: a bare "URL=" line gives an empty answer, not the whole
    // text.
    return found ? url : *text;
  }
  std::ifstream stream(fileName, std::ios::binary);
  return UrlOfLines(stream, found);
}
