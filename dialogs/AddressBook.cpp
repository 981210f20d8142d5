/*
 * Turns address book files into sorted lists of entries and back. Reading goes from bytes to valid
 * UTF-8, to lines, to entries cut to their limits, and ends in NormalizeAddressBook, which makes
 * titles unique under CompareAddressTitles. Because an empty line ends an entry, an address that
 * may contain one has to pass through SpaceEmptyAddressLines before it is stored. The two folder
 * checks compare canonical paths and answer false when a path cannot be resolved.
 */
#include "dialogs/AddressBook.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/TextLines.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "platform/Locale.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace address_book_detail {

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra;
    char32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the text
    // is refused before it is read.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if ((extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) ||
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct TTitleLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareAddressTitles(a, b) < 0; }
};

// The title without its suffix " (n)": strips ")" and the digits before it when the title is
// longer than 4 characters, ends with ")" and has a digit before it; then " (" when what is
// left ends with it, else the whole title is the base.
std::string TitleBase(const std::string& title) {
  if (title.size() <= 4 || title.back() != ')' || !(title[title.size() - 2] >= '0' && title[title.size() - 2] <= '9'))
    return title;
  size_t end = title.size() - 1;
  while (end > 0 && title[end - 1] >= '0' && title[end - 1] <= '9') --end;
  // "Bob (12)" gives "Bob", while "Bob(2)" has no space before the bracket and stays whole.
  if (end >= 2 && title.compare(end - 2, 2, " (") == 0) return title.substr(0, end - 2);
  return title;
}

}  // namespace address_book_detail

using namespace address_book_detail;

std::string OutsideTextToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return WideToCodePage(kCodePageUtf8, CodePageToWide(1252, bytes));
}

std::string CutToCharacters(std::string_view text, size_t count) {
  size_t i = 0, characters = 0;
  while (i < text.size()) {
    if (characters == count) return std::string(text.substr(0, i));
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++characters;
  }
  return std::string(text);
}

bool SameAddressText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int CompareAddressTitles(std::string_view a, std::string_view b) {
  // Looked up once, at the first call, and kept for the life of the program. Without a collator
  // the bytes are compared, and then case does matter.
  static const UCollator* collator = StringSortCollator(UserDefaultLcid(), kCompareIgnoreCase);
  if (collator) return CollateUtf8(collator, a, b);
  const int plain = a.compare(b);
  return plain < 0 ? -1 : plain > 0 ? 1 : 0;
}

void ParseAddressBook(std::string_view bytes, TAddressList& list) {
  const std::vector<std::string> lines = SplitLines(OutsideTextToUtf8(bytes));
  size_t i = 0, read = 0;
  // The limit counts entries read from this book, including titles dropped below for want of an
  // address, not those already in the list.
  while (i < lines.size() && read < kMaxBookEntries) {
    if (lines[i].empty()) {
      ++i;
      continue;
    }
    TEnvAddress entry;
    entry.Title = CutToCharacters(lines[i++], kMaxAddressTitle);
    ++read;
    // A UTF-8 character takes up to four bytes, so collecting until 4 * 512 = 2048 bytes always
    // leaves enough for the cut to 512 characters.
    std::string address;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
      if (!address.empty()) address += "\r\n";
      // Past the cut nothing more is kept; the rest of the entry is only skipped.
      if (address.size() < kMaxAddressText * 4) address.append(lines[i]);
    }
    while (!address.empty() && (address.back() == '\r' || address.back() == '\n')) address.pop_back();
    entry.Address = CutToCharacters(address, kMaxAddressText);
    if (!entry.Title.empty() && !entry.Address.empty()) list.push_back(std::move(entry));
  }
  NormalizeAddressBook(list);
}

void LoadAddressBook(const fs::path& file, TAddressList& list) {
  std::string bytes;
  if (!ReadWholeFile(file, kMaxAddressFileBytes, bytes)) bytes.clear();
  ParseAddressBook(bytes, list);
}

void NormalizeAddressBook(TAddressList& list) {
  std::map<std::string, TEnvAddress, TTitleLess> sorted;
  // The lowest number that may still be free for a base title: numbers are only ever taken.
  std::map<std::string, int, TTitleLess> nextNumber;
  for (TEnvAddress& entry : list) {
    // The map compares titles without regard to case, so "bob" finds "Bob". The entry earlier in
    // the list keeps its title, so new entries have to be appended at the end.
    const auto found = sorted.find(entry.Title);
    if (found == sorted.end()) {
      std::string title = entry.Title;
      sorted.emplace(std::move(title), std::move(entry));
      continue;
    }
    if (SameAddressText(found->second.Address, entry.Address)) continue;
    const std::string base = TitleBase(entry.Title);
    // Bob, bob and Bob (2) with three different addresses end as Bob, bob (2) and Bob (3): the
    // second takes 2 and leaves 3 in the map, where the third, whose base is also Bob, starts. The
    // reference writes the number back into the map.
    int& n = nextNumber.try_emplace(base, 2).first->second;
    std::string title;
    for (;; ++n) {
      title = base + " (" + std::to_string(n) + ")";
      if (sorted.find(title) == sorted.end()) break;
    }
    ++n;
    entry.Title = title;
    sorted.emplace(std::move(title), std::move(entry));
  }
  list.clear();
  list.reserve(sorted.size());
  for (auto& [title, entry] : sorted) list.push_back(std::move(entry));
}

std::string AddressBookText(const TAddressList& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    // Each entry already ends its last line, so one more CR LF makes the empty line that separates
    // it from the next.
    if (i > 0) text += "\r\n";
    text += list[i].Title + "\r\n";
    for (const std::string& line : SplitLines(list[i].Address)) {
      text.append(line);
      text += "\r\n";
    }
  }
  return text;
}

bool SaveAddressBook(const fs::path& file, const TAddressList& list) {
  return SaveStringToFile(file.string(), AddressBookText(list));
}

std::string AddressBookFolder() {
  std::string folder = GetDataFolder(4);
  AddBackslash(folder);
  return folder + "Address Books/";
}

std::vector<std::string> FindAddressBooks() {
  std::vector<std::string> books;
  FindFilesInTree(AddressBookFolder(), "*.txt", books, false);
  return books;
}

std::string AddressBookName(const std::string& path) { return fs::path(path).stem().string(); }

std::string NextNewAddressBookName(const std::string& folder) {
  std::string base = folder;
  AddBackslash(base);
  for (int n = 1;; ++n) {
    const std::string name = "My Address Book " + std::to_string(n) + ".txt";
    std::error_code error;
    // An existence check that fails counts as free, so the loop ends even when the folder cannot
    // be examined.
    if (!fs::exists(base + name, error)) return name;
  }
}

bool IsFileInFolder(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  // weakly_canonical resolves the part of the path that exists and accepts a missing rest, so a
  // file can be checked before it is created.
  const fs::path parent = fs::weakly_canonical(file, error).parent_path();
  if (error) return false;
  fs::path canonicalFolder = fs::weakly_canonical(folder, error);
  if (error) return false;
  // "folder/" canonicalises with an empty last element.
  if (canonicalFolder.filename().empty()) canonicalFolder = canonicalFolder.parent_path();
  return parent == canonicalFolder;
}

bool IsFileInTree(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  const fs::path canonicalFile = fs::weakly_canonical(file, error);
  if (error) return false;
  const fs::path canonicalFolder = fs::weakly_canonical(folder, error);
  if (error) return false;
  // For the folder /a/books, /a/books/x/b.txt becomes x/b.txt and passes, while /a/c.txt becomes
  // ../c.txt and is refused. The folder itself gives "." and is refused too.
  const fs::path relative = canonicalFile.lexically_relative(canonicalFolder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

std::string SpaceEmptyAddressLines(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(std::string(text));
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    // An empty line between others would end the entry when the book is read again, so the lines
    // "A", "", "B" are stored as "A", " ", "B".
    if (lines[i].empty() && i + 1 < lines.size())
      out += ' ';
    else
      out.append(lines[i]);
  }
  // A text ending in a line break keeps it.
  if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) out += "\r\n";
  return out;
}
