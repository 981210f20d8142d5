/*
 * Reads family name and style straight from the tables of TrueType and OpenType files, single or
 * in collections, and fills two linked lists. ReadOneFont adds a pair at a time: the object in
 * families is an index into files, and the object in files is the style. For that reason families
 * may be sorted but files must keep its order. Once all files are read, BuildFontFileList sorts
 * families to bring equal names together, fills in missing styles and sorts again.
 */
#include "core/FontFileList.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "core/FontSubstitutes.h"
#include "core/GlobalObjects.h"
#include "core/StringList.h"
#include "platform/CodePage.h"
#include "platform/FontSystem.h"
#include "platform/SfntTables.h"

namespace {

// Reads byte ranges of a font file; a range beyond the end reads as nothing.
class TFontFileReader {
public:
  explicit TFontFileReader(const std::filesystem::path& file) : FIn(file, std::ios::binary) {
    if (FIn) {
      FIn.seekg(0, std::ios::end);
      FSize = static_cast<uint64_t>(std::max<std::streamoff>(0, FIn.tellg()));
    }
  }
  bool IsOpen() const { return static_cast<bool>(FIn); }
  std::string Read(uint64_t offset, uint64_t count) {
    // The offset is tested first, so FSize - offset cannot wrap. The limit of 16 MiB keeps a
    // damaged length field from asking for a huge buffer.
    if (!FIn || offset > FSize || count > FSize - offset || count > (16u << 20)) return {};
    std::string data(count, '\0');
    FIn.clear();
    FIn.seekg(static_cast<std::streamoff>(offset));
    if (!FIn.read(data.data(), static_cast<std::streamsize>(count))) return {};
    return data;
  }

private:
  std::ifstream FIn;
  uint64_t FSize = 0;
};

bool IsSfntVersion(uint32_t version) { return version == 0x00010000u || version == 0x4F54544Fu; }  // or "OTTO"

struct TTableRecord {
  uint32_t Offset = 0;
  uint32_t Length = 0;
};

// The record of a table, searched from the last record to the first.
bool FindTable(const std::string& directory, uint32_t tag, TTableRecord& record) {
  // A record takes 16 bytes: tag at 0, offset at 8, length at 12. Where a tag occurs twice, the
  // later record wins.
  for (size_t i = directory.size() / 16; i-- > 0;) {
    uint32_t t;
    if (ReadU32(directory, i * 16, t) && t == tag) {
      ReadU32(directory, i * 16 + 8, record.Offset);
      ReadU32(directory, i * 16 + 12, record.Length);
      return true;
    }
  }
  return false;
}

// The family name (name id 1) of the name table, "" when it has none.
std::string FamilyName(const std::string& name) {
  uint16_t count, storage;
  if (!ReadU16(name, 2, count) || !ReadU16(name, 4, storage)) return {};
  for (uint16_t i = 0; i < count; ++i) {
    const size_t record = 6 + static_cast<size_t>(i) * 12;
    uint16_t encoding, id, length, offset;
    if (!ReadU16(name, record + 2, encoding) || !ReadU16(name, record + 6, id) ||
        !ReadU16(name, record + 8, length) || !ReadU16(name, record + 10, offset))
      return {};
    if (id != 1 || offset == 0) continue;
    const size_t start = static_cast<size_t>(storage) + offset;
    if (start > name.size()) continue;
    std::string bytes = name.substr(start, std::min<size_t>(length, name.size() - start));
    std::string text;
    // Encoding 1 is read as big-endian UTF-16, and an odd last byte is dropped; other encodings
    // are taken byte for byte. Both are cut at the first NUL.
    if (encoding == 1) {
      std::u16string wide;
      for (size_t k = 0; k + 1 < bytes.size(); k += 2)
        wide += static_cast<char16_t>((static_cast<uint8_t>(bytes[k]) << 8) | static_cast<uint8_t>(bytes[k + 1]));
      wide = wide.substr(0, wide.find(u'\0'));
      text = WideToCodePage(IsValidCodePage(UserAnsiCodePage) ? UserAnsiCodePage : 1252, wide);
    } else {
      text = bytes.substr(0, bytes.find('\0'));
    }
    // The first record that yields text decides; an empty one lets the search go on.
    if (!text.empty()) return text;
  }
  return {};
}

void ReadOneFont(TFontFileReader& reader, uint64_t offset, const std::string& path, TStringList& families,
                 TStringList& files) {
  const std::string header = reader.Read(offset, 12);
  uint16_t tables;
  if (!ReadU16(header, 4, tables)) return;
  const std::string directory = reader.Read(offset + 12, static_cast<uint64_t>(tables) * 16);
  TTableRecord name, head;
  if (directory.empty() || !FindTable(directory, FontTableTag('n', 'a', 'm', 'e'), name)) return;
  // Table offsets count from the start of the file, even for a font inside a collection, so the
  // font's own offset is not added.
  const std::string family = FamilyName(reader.Read(name.Offset, name.Length));
  if (family.empty() || !FindTable(directory, FontTableTag('h', 'e', 'a', 'd'), head)) return;
  uint16_t macStyle;
  if (!ReadU16(reader.Read(head.Offset, 46), 44, macStyle)) return;
  // Nothing is added until name and style are both known, which keeps the lists in step.
  // files.Count() is the index the next line's entry will get.
  families.Add(family, reinterpret_cast<void*>(static_cast<intptr_t>(files.Count())));
  // Bit 0 of macStyle is bold and bit 1 italic; the mask drops the rest, so 5 (bold and
  // underlined) is stored as 1.
  files.Add(path, reinterpret_cast<void*>(static_cast<intptr_t>(macStyle & 3)));
}

intptr_t ObjectValue(const TStringList& list, int index) { return reinterpret_cast<intptr_t>(list.Object(index)); }

void SortFamilies(TStringList& families) {
  std::vector<TStringList::TItem> items;
  for (int i = 0; i < families.Count(); ++i) items.push_back({families[i], families.Object(i)});
  // Stable, so among equal names the font read first stays first, and the style map below prefers
  // it.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return CompareFontNames(a.Text, b.Text) < 0;
  });
  families.Clear();
  for (const auto& item : items) families.Add(item.Text, item.Object);
}

}  // namespace

void BuildFontFileList(const std::vector<std::filesystem::path>& fontFiles, TStringList& families, TStringList& files) {
  families.Clear();
  files.Clear();
  for (const auto& file : fontFiles) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    TFontFileReader reader(file);
    if (!reader.IsOpen()) continue;
    const std::string header = reader.Read(0, 12);
    uint32_t tag;
    if (!ReadU32(header, 0, tag)) continue;
    if (IsSfntVersion(tag)) {
      ReadOneFont(reader, 0, file.string(), families, files);
    } else if (tag == FontTableTag('t', 't', 'c', 'f')) {
      uint32_t count;
      // Read gives all 12 bytes or none, so a header whose tag was read holds the count as well.
      ReadU32(header, 8, count);
      const std::string offsets = reader.Read(12, static_cast<uint64_t>(std::min<uint32_t>(count, 4096)) * 4);
      for (size_t i = 0; i * 4 < offsets.size(); ++i) {
        uint32_t offset, version;
        ReadU32(offsets, i * 4, offset);
        if (ReadU32(reader.Read(offset, 12), 0, version) && IsSfntVersion(version))
          ReadOneFont(reader, offset, file.string(), families, files);
      }
    }
  }
  SortFamilies(families);
  // Every family gets all four styles; a missing one repeats the file of the lowest present.
  const int count = families.Count();
  // count is taken before entries are added. The loop relies on Add putting them at the end, where
  // they neither disturb the groups nor get visited.
  for (int first = 0; first < count;) {
    int last = first;
    while (last + 1 < count && SameFontName(families[last + 1], families[first])) ++last;
    std::map<intptr_t, int> byStyle;  // style -> entry in files
    for (int i = first; i <= last; ++i) {
      const int entry = static_cast<int>(ObjectValue(families, i));
      // emplace keeps the first entry of a style, so a second file with the same family and style
      // is not used for filling in.
      byStyle.emplace(ObjectValue(files, entry), entry);
    }
    // The map is ordered by style, so begin() is the lowest: a family with just bold (1) gets its
    // bold file for 0, 2 and 3 too.
    const std::string lowestFile = files[byStyle.begin()->second];
    for (intptr_t style = 0; style < 4; ++style) {
      if (byStyle.count(style)) continue;
      families.Add(families[first], reinterpret_cast<void*>(static_cast<intptr_t>(files.Count())));
      files.Add(lowestFile, reinterpret_cast<void*>(style));
    }
    first = last + 1;
  }
  // The added entries stand behind all families until this second sort brings them to their names.
  SortFamilies(families);
}

void BuildFontFileList(TStringList& families, TStringList& files) {
  BuildFontFileList(ProcessFontSystem().InstalledFontFiles(), families, files);
}
