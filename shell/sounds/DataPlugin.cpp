/*
 * Opens a data plugin, checks its signature and lists its elements by file position, leaving their
 * data on disk until it is asked for. Open lists the top level only; a nested list is made when a
 * caller builds a TDPElementList from an element, under the same checks. Reads end in ReadSome,
 * which may return fewer bytes than asked, while ReadAt turns a short read into EDataPluginError.
 * Elements hold a plain pointer to their plugin, so they must not be read after it is destroyed or
 * opened on another file.
 */
#include "shell/sounds/DataPlugin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/RichMessage.h"

namespace {

// Assembled byte by byte, so the result does not depend on the machine's byte order or on
// alignment: 0A 01 00 00 gives 266.
uint32_t PluginLE32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Backslash and colon count as separators too, so "C:\a\b.dat" gives "b.dat"; a path ending in a
// separator gives an empty name.
std::string PluginFileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<uint8_t> TDPElement::ReadData() const {
  std::vector<uint8_t> data(static_cast<size_t>(DataSize()));
  if (!data.empty()) Plugin->ReadAt(DataStart, data.data(), data.size());
  return data;
}

std::string TDPElement::ReadAsString() const {
  const std::vector<uint8_t> data = ReadData();
  return std::string(data.begin(), data.end());
}

size_t TDPElement::ReadChunk(int64_t offset, uint8_t* buffer, size_t count) const {
  if (offset < 0 || offset >= DataSize()) return 0;
  const auto left = static_cast<uint64_t>(DataSize() - offset);
  // Keeps a chunk from running into the next element: with 10 bytes of data, offset 8 and count 4,
  // only 2 are read.
  if (count > left) count = static_cast<size_t>(left);
  return Plugin->ReadSome(DataStart + offset, buffer, count);
}

TDPElementList::TDPElementList(int64_t start, int64_t end, TDataPlugin& plugin, int depth) {
  if (depth > kMaxDepth) throw EDataPluginError("data plugin elements nested too deeply");
  if (start < 0 || end < start || end > plugin.FileSize()) throw EDataPluginError("element range outside the file");
  int64_t position = start;
  // An accepted element takes at least 6 bytes, so position moves forward on each pass and the
  // loop ends.
  while (position < end) {
    if (end - position < 6) throw EDataPluginError("element header past the end of its range");
    uint8_t header[6];
    plugin.ReadAt(position, header, sizeof header);
    // Read as signed, so a value with the top bit set turns negative and fails the size check
    // below.
    const auto size = static_cast<int32_t>(PluginLE32(header));
    const uint8_t nameLength = header[5];
    // The size covers the kind, the name length and the name at least.
    if (size < 2 + int32_t(nameLength)) throw EDataPluginError("element size smaller than its header");
    // Size leaves out its own 4 bytes. An element at 4 with Size 10 and a 3-byte name ends at 18;
    // its data starts at 13 and is 10 - 2 - 3 = 5 bytes long.
    const int64_t elementEnd = position + 4 + int64_t(size);
    if (elementEnd > end) throw EDataPluginError("element runs past its range");
    TDPElement element;
    element.Kind = header[4];
    element.Name.resize(nameLength);
    if (nameLength > 0) plugin.ReadAt(position + 6, element.Name.data(), nameLength);
    element.DataStart = position + 6 + nameLength;
    element.DataEnd = elementEnd;
    element.Depth = depth;
    element.Plugin = &plugin;
    FItems.push_back(std::move(element));
    position = elementEnd;
  }
}

// Going one level deeper each time lets the kMaxDepth check stop a caller that descends through a
// deeply nested file.
TDPElementList::TDPElementList(const TDPElement& parent)
    : TDPElementList(parent.DataStart, parent.DataEnd, *parent.Plugin, parent.Depth + 1) {}

const TDPElement* TDPElementList::Find(const std::string& name) const {
  for (const TDPElement& element : FItems) {
    if (element.Name == name) return &element;
  }
  return nullptr;
}

std::string TDPElementList::ReadString(const std::string& name, const std::string& defaultValue) const {
  const TDPElement* element = Find(name);
  return element ? element->ReadAsString() : defaultValue;
}

TDataPlugin::~TDataPlugin() { Close(); }

void TDataPlugin::Close() {
  FElements.reset();
  if (FDescriptor >= 0) ::close(FDescriptor);
  // Back to -1, so a second Close, such as the destructor's, cannot close a descriptor number that
  // has since been reused.
  FDescriptor = -1;
  FFileSize = 0;
}

// Linux has no share modes: the file is opened read-only; a writer elsewhere is not kept out.
bool TDataPlugin::Open(const std::string& fileName, uint32_t signature) {
  Close();
  FFileName = fileName;
  for (;;) {
    FDescriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // A directory can also be opened read-only, so anything but a regular file is treated as a
    // failed open and leads to the same Retry question.
    if (FDescriptor >= 0 && (::fstat(FDescriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
      ::close(FDescriptor);
      FDescriptor = -1;
    }
    if (FDescriptor >= 0) {
      // Must be set before the list is built, because its range check compares against FileSize().
      FFileSize = status.st_size;
      break;
    }
    if (ShowMessageDlg("Cannot open file \"" + RichLiteral(fileName) + "\".", mtError, mbRetryCancel) != mrRetry) return false;
  }
  bool valid = false;
  try {
    uint8_t head[4];
    if (FFileSize >= 4) {
      ReadAt(0, head, sizeof head);
      if (PluginLE32(head) == signature) {
        // Elements start after the 4 signature bytes; a file of just those 4 bytes is valid and
        // has an empty list.
        FElements = std::make_unique<TDPElementList>(4, FFileSize, *this);
        valid = true;
      }
    }
  } catch (const EDataPluginError&) {
    valid = false;
  }
  if (!valid) {
    Close();
    ShowMessageDlg("File \"" + RichLiteral(fileName) + "\" is not a valid data plugin", mtError, mbOK);
    return false;
  }
  return true;
}

size_t TDataPlugin::ReadSome(int64_t position, void* buffer, size_t count) const {
  if (FDescriptor < 0) throw EDataPluginError("data plugin not open");
  size_t done = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (done < count) {
    // pread takes its own position and leaves the descriptor's alone, so reads of different
    // elements do not disturb each other. A partial read goes round again for the rest.
    const ssize_t got = ::pread(FDescriptor, bytes + done, count - done, static_cast<off_t>(position + int64_t(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EDataPluginError("data plugin read failed");
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void TDataPlugin::ReadAt(int64_t position, void* buffer, size_t count) const {
  if (ReadSome(position, buffer, count) != count) throw EDataPluginError("data plugin shorter than its elements");
}

std::string ResolveDataPluginPath(const std::string& path) {
  // With an error code, a path that cannot be examined counts as not found instead of raising an
  // exception.
  std::error_code error;
  if (path.empty() || std::filesystem::is_regular_file(path, error)) return path;
  const std::string name = PluginFileNamePart(path);
  if (name.empty()) return path;
  std::string inFolder = GetDataFolder(4);
  AddBackslash(inFolder);
  inFolder += name;
  return std::filesystem::is_regular_file(inFolder, error) ? inFolder : path;
}
