#pragma once
// A ZIP package opened for reading: its entries listed by name (case-insensitive, "/" between
// folders) and read in place from the open file on demand, into memory. Nothing is unpacked
// into folders, and an entry's name never becomes a file path.
//
// Entries that cannot be read (encrypted ones, unknown methods, folders, empty entries) are
// left out of the list; the rest of the package stays readable. Every read is held to limits
// per entry, per package and on the compression ratio, so a decompression bomb fails cleanly.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xml/Xml.h"

class TOpenFile;
class TZipArchive;

inline constexpr uint64_t kZipMaxEntrySize = 256ull * 1024 * 1024;
inline constexpr uint64_t kZipMaxPackageRead = 1024ull * 1024 * 1024;
// Above this size an entry may not expand more than kZipMaxRatio times.
inline constexpr uint64_t kZipRatioFreeSize = 1024 * 1024;
inline constexpr uint64_t kZipMaxRatio = 1000;

class TUnpackedZip {
public:
  // Opens the archive in the file (not owned; it must outlive this object). An unreadable or
  // non-ZIP file gives an empty list.
  explicit TUnpackedZip(TOpenFile& file);
  // Lists an archive already opened (format detection's); not owned.
  explicit TUnpackedZip(TZipArchive& archive);
  ~TUnpackedZip();
  TUnpackedZip(const TUnpackedZip&) = delete;
  TUnpackedZip& operator=(const TUnpackedZip&) = delete;

  int Count() const { return static_cast<int>(FEntries.size()); }
  // Entry names, sorted without regard to case.
  const std::string& Name(int index) const;
  bool Has(std::string_view name) const;

  // The entry's bytes, checked against its CRC and the limits. False when it is absent or
  // cannot be read whole.
  bool ReadEntry(std::string_view name, std::string& out);
  // The entry piece by piece, held to the same limits (see TZipArchive::ExtractPieces): false
  // when it is absent, damaged, or sink returned false. size is set to the entry's size first.
  bool ReadEntryPieces(std::string_view name, uint64_t& size, const std::function<bool(std::string_view)>& sink);
  // Reads an XML entry into a tree of the run; XmlNull() when absent, unreadable or no XML.
  // readable tells apart an entry that could not be read from one that is missing.
  const TXML& LoadXmlPart(TXmlRun& run, std::string_view name, TXmlLoadStatus* status = nullptr,
                          bool* readable = nullptr);
  // Writes the entry to a new file created exclusively in the process's private temporary
  // folder; of the entry's name only a plain extension is kept. Empty when it cannot be done.
  std::filesystem::path ExtractToTempFile(std::string_view name);

private:
  void List();
  int IndexOf(std::string_view name) const;
  // The archive index of a listed entry that the limits let be read (its size counted against
  // the package's), or -1; size is the entry's size.
  int Admit(std::string_view name, uint64_t& size);

  std::unique_ptr<TZipArchive> FOwned;
  TZipArchive* FArchive;
  struct TListed {
    std::string Name;
    int Index;  // in the archive
  };
  std::vector<TListed> FEntries;
  uint64_t FBytesRead = 0;
};
