#pragma once
// Data plugins: files of named, nested elements that carry data the program loads but never
// writes (sound schemes are data plugins). After a 32-bit signature the file is a run of
// elements: a signed 32-bit Size (bytes after the field), a kind byte, a name length N, N name
// bytes and Size - 2 - N bytes of data, which may again be a run of elements.
//
// The file is held open (read-only) for the plugin's lifetime: listing reads positions only and
// element data is read when a client first needs it. Every size, range and nesting depth read
// from the file is checked; a damaged file is refused, never looped over.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TDataPlugin;

// A damaged element range or a read past what the file holds.
class EDataPluginError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TDPElement {
public:
  std::string Name;
  uint8_t Kind = 0;
  int64_t DataStart = 0;  // absolute file positions; the data is [DataStart, DataEnd)
  int64_t DataEnd = 0;
  int Depth = 0;          // 0 for a top-level element
  TDataPlugin* Plugin = nullptr;

  int64_t DataSize() const { return DataEnd - DataStart; }
  // The whole data; raises EDataPluginError when the file no longer holds it.
  std::vector<uint8_t> ReadData() const;
  std::string ReadAsString() const;
  // Up to count bytes of the data from offset (relative to the data start); the bytes read.
  size_t ReadChunk(int64_t offset, uint8_t* buffer, size_t count) const;
};

class TDPElementList {
public:
  // The elements in [start, end) of the plugin's file, at the given nesting depth. Raises
  // EDataPluginError when the range does not hold a whole number of elements or lies deeper than kMaxDepth.
  TDPElementList(int64_t start, int64_t end, TDataPlugin& plugin, int depth = 0);
  // The elements inside an element's data.
  explicit TDPElementList(const TDPElement& parent);

  const std::vector<TDPElement>& Items() const { return FItems; }
  size_t Count() const { return FItems.size(); }
  const TDPElement& operator[](size_t index) const { return FItems[index]; }
  // The first element named exactly name (case-sensitive), or nullptr.
  const TDPElement* Find(const std::string& name) const;
  // The data of the named element as text, or defaultValue when there is none.
  std::string ReadString(const std::string& name, const std::string& defaultValue) const;

  static constexpr int kMaxDepth = 8;

private:
  std::vector<TDPElement> FItems;
};

class TDataPlugin {
public:
  TDataPlugin() = default;
  ~TDataPlugin();
  TDataPlugin(const TDataPlugin&) = delete;
  TDataPlugin& operator=(const TDataPlugin&) = delete;

  // Opens the file, checks the signature and lists the top-level elements. On failure the user
  // has been told ("Cannot open file ..." with Retry and Cancel, or "File ... is not a valid
  // data plugin") and the plugin holds no elements.
  bool Open(const std::string& fileName, uint32_t signature);

  const std::string& FileName() const { return FFileName; }
  // The top-level elements; nullptr until Open succeeds.
  const TDPElementList* Elements() const { return FElements.get(); }
  int64_t FileSize() const { return FFileSize; }

  // Exactly count bytes at position, or EDataPluginError.
  void ReadAt(int64_t position, void* buffer, size_t count) const;
  // Up to count bytes at position; the bytes read (0 at the end of the file).
  size_t ReadSome(int64_t position, void* buffer, size_t count) const;

private:
  void Close();

  std::string FFileName;
  int FDescriptor = -1;
  int64_t FFileSize = 0;
  std::unique_ptr<TDPElementList> FElements;
};

// The scheme signature (bytes 04 4C E5 AF).
inline constexpr uint32_t kSoundSchemeSignature = 0xAFE54C04u;

// The path to open for a data plugin: path itself when it names a file or when the documents
// data folder holds no file of its name; else that folder's file (a scheme chosen before the
// folder moved is found again).
std::string ResolveDataPluginPath(const std::string& path);
