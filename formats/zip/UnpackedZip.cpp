/*
 * Gives access by name, ignoring ASCII case, to the readable entries of a zip archive. List builds
 * a sorted table that pairs each name with its index in the archive, and lookups search that table
 * by halves. Reads of content pass through Admit, which checks an entry's stated size against
 * limits and adds it to a running total before anything is extracted. The content then goes to a
 * string, a sink in pieces, an XML tree or a temporary file.
 */
#include "formats/zip/UnpackedZip.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "core/DataLocations.h"
#include "formats/ZipArchive.h"
#include "platform/WholeFiles.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Sorting, removing duplicates and searching all use this order and must go on sharing it, or
// lookups would miss entries. A name that is a prefix of another comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = LowerAscii(a[i]);
    const char y = LowerAscii(b[i]);
    // Compared as unsigned so that bytes above 0x7F sort after ASCII whether or not char is
    // signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A plain extension of an entry name (".png"), or "" when it has none fit for a file name.
std::string PlainExtension(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  // The difference counts the dot, so at most eight characters may follow it: "a.png" gives 5 - 1
  // = 4 and passes.
  if (dot == std::string_view::npos || dot + 1 == base.size() || base.size() - dot > 9) return {};
  std::string ext = ".";
  for (const char c : base.substr(dot + 1)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return {};
    ext += LowerAscii(c);
  }
  return ext;
}

}  // namespace

TUnpackedZip::TUnpackedZip(TOpenFile& file)
    : FOwned(std::make_unique<TZipArchive>(file)), FArchive(FOwned.get()) {
  // If the archive does not open, the table stays empty and every lookup finds nothing.
  if (FArchive->Open()) List();
}

// The archive is only pointed to, so it must outlive this object.
TUnpackedZip::TUnpackedZip(TZipArchive& archive) : FArchive(&archive) { List(); }

TUnpackedZip::~TUnpackedZip() = default;

void TUnpackedZip::List() {
  FEntries.clear();
  for (int i = 0; i < FArchive->EntryCount(); ++i) {
    const TZipArchive::TEntry& entry = FArchive->Entry(i);
    if ((entry.Flags & 1) != 0) continue;                    // encrypted
    if (entry.Method != 0 && entry.Method != 8) continue;    // a method we cannot read
    // Directories and zero-length entries are left out, so Has answers false for them.
    if (entry.Name.empty() || entry.Name.back() == '/' || entry.Size == 0) continue;
    FEntries.push_back({entry.Name, i});
  }
  // The sort must be stable: equal names keep their archive order, and unique then keeps the first
  // of them.
  std::stable_sort(FEntries.begin(), FEntries.end(),
                   [](const TListed& a, const TListed& b) { return CompareNoCase(a.Name, b.Name) < 0; });
  // Names that differ only in case: the first one in the archive is the entry.
  FEntries.erase(std::unique(FEntries.begin(), FEntries.end(),
                             [](const TListed& a, const TListed& b) { return CompareNoCase(a.Name, b.Name) == 0; }),
                 FEntries.end());
}

// The index is a position in the sorted table, not in the archive, and is not range-checked.
const std::string& TUnpackedZip::Name(int index) const { return FEntries[index].Name; }

int TUnpackedZip::IndexOf(std::string_view name) const {
  const auto found = std::lower_bound(FEntries.begin(), FEntries.end(), name,
                                      [](const TListed& entry, std::string_view key) {
                                        return CompareNoCase(entry.Name, key) < 0;
                                      });
  if (found == FEntries.end() || CompareNoCase(found->Name, name) != 0) return -1;
  return static_cast<int>(found - FEntries.begin());
}

bool TUnpackedZip::Has(std::string_view name) const { return IndexOf(name) >= 0; }

// Returns the archive index for extraction, or -1 with size 0. The size is charged before
// extraction, so a failed read still counts and reading an entry twice counts twice.
int TUnpackedZip::Admit(std::string_view name, uint64_t& size) {
  size = 0;
  const int listed = IndexOf(name);
  if (listed < 0) return -1;
  const TZipArchive::TEntry& entry = FArchive->Entry(FEntries[listed].Index);
  // The min keeps the unsigned subtraction from wrapping. With a limit of 100 and 70 already read,
  // 30 remain and an entry of 40 is refused.
  if (entry.Size > kZipMaxEntrySize || entry.Size > kZipMaxPackageRead - std::min(FBytesRead, kZipMaxPackageRead))
    return -1;
  // Dividing avoids the overflow that multiplying the compressed size could cause. The quotient
  // rounds down, so with a ratio of 100, 1050 bytes packed into 10 still pass.
  if (entry.Size > kZipRatioFreeSize && entry.Size / kZipMaxRatio > entry.CompressedSize) return -1;
  FBytesRead += entry.Size;
  size = entry.Size;
  return FEntries[listed].Index;
}

bool TUnpackedZip::ReadEntry(std::string_view name, std::string& out) {
  out.clear();
  uint64_t size = 0;
  const int index = Admit(name, size);
  return index >= 0 && FArchive->Extract(index, out, size);
}

bool TUnpackedZip::ReadEntryPieces(std::string_view name, uint64_t& size,
                                   const std::function<bool(std::string_view)>& sink) {
  const int index = Admit(name, size);
  return index >= 0 && FArchive->ExtractPieces(index, size, sink);
}

const TXML& TUnpackedZip::LoadXmlPart(TXmlRun& run, std::string_view name, TXmlLoadStatus* status, bool* readable) {
  std::string bytes;
  const bool read = ReadEntry(name, bytes);
  // A part that is not listed counts as readable; false means it is listed but was refused or
  // failed to extract. Both cases give the null element and the status Empty.
  if (readable != nullptr) *readable = read || !Has(name);
  if (!read) {
    if (status != nullptr) *status = TXmlLoadStatus::Empty;
    return XmlNull();
  }
  return LoadXmlBuffer(run, bytes, std::string(name), status);
}

// An empty path means failure. On success the file is left in place for the caller to remove.
std::filesystem::path TUnpackedZip::ExtractToTempFile(std::string_view name) {
  std::string bytes;
  if (!ReadEntry(name, bytes)) return {};
  const std::string file = UniqueTempFileName(PlainExtension(name));
  if (file.empty()) return {};
  // The name was created exclusively just now; never follow a link put in its place.
  if (!WriteWholeFile(file, bytes, TWholeFileOpen::Existing)) {
    ::unlink(file.c_str());
    return {};
  }
  return file;
}
