/*
 * Finds the mounted file system that holds a path and decides whether its device is removable. The
 * mount table's text becomes entries, the path is made absolute and matched against their mount
 * points, and the chosen entry's device number then leads to a folder below the sysfs root.
 * Nothing is cached: each query reads the table again, and a file that cannot be opened counts as
 * empty.
 */
#include "platform/Mounts.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// mountinfo writes blanks, tabs, newlines and backslashes in paths as \ooo octal escapes.
std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && s.size() - i >= 4) {
      const char a = s[i + 1], b = s[i + 2], c = s[i + 3];
      // The first digit stops at 3 so that the value fits one byte. For example, \040 gives 0 * 64
      // + 4 * 8 + 0 = 32, a blank. Other sequences are copied as they stand.
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool ParseNumber(std::string_view s, uint32_t& value) {
  // At most nine digits keep the value below 2^32, so the sum cannot overflow.
  if (s.empty() || s.size() > 9) return false;
  value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

}  // namespace

std::vector<TMountEntry> ParseMountInfo(std::string_view text) {
  std::vector<TMountEntry> mounts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Fields: mount id, parent id, major:minor, root, mount point, ...
    std::vector<std::string_view> fields;
    size_t p = 0;
    while (p < line.size() && fields.size() < 5) {
      const size_t q = line.find(' ', p);
      const size_t e = q == std::string_view::npos ? line.size() : q;
      fields.push_back(line.substr(p, e - p));
      p = e + 1;
    }
    if (fields.size() < 5) continue;
    const size_t colon = fields[2].find(':');
    TMountEntry entry;
    if (colon == std::string_view::npos || !ParseNumber(fields[2].substr(0, colon), entry.Major) ||
        !ParseNumber(fields[2].substr(colon + 1), entry.Minor))
      continue;
    entry.MountPoint = Unescape(fields[4]);
    if (entry.MountPoint.empty() || entry.MountPoint[0] != '/') continue;
    // After the optional fields, " - " leads the file system type and the source.
    const size_t separator = line.find(" - ", p > 0 ? p - 1 : 0);
    // The search began at the blank after the mount point, so the earlier fields cannot match.
    // Without a separator the entry is still kept, with type and source empty.
    if (separator != std::string_view::npos) {
      std::string_view rest = line.substr(separator + 3);
      const size_t blank = rest.find(' ');
      entry.FileSystemType = std::string(rest.substr(0, blank));
      if (blank != std::string_view::npos) {
        rest = rest.substr(blank + 1);
        entry.Source = Unescape(rest.substr(0, rest.find(' ')));
      }
    }
    mounts.push_back(std::move(entry));
  }
  return mounts;
}

std::vector<TMountEntry> ReadMountTable(const fs::path& mountInfoFile) { return ParseMountInfo(ReadAll(mountInfoFile)); }

// The result points into mounts and lasts only as long as that vector stays unchanged.
const TMountEntry* FindMountOf(const std::vector<TMountEntry>& mounts, const std::string& path) {
  if (path.empty() || path[0] != '/') return nullptr;
  const TMountEntry* best = nullptr;
  for (const TMountEntry& m : mounts) {
    const std::string& mp = m.MountPoint;
    // The slash after the prefix keeps "/mnt/usb" from claiming "/mnt/usb2/a". The root needs its
    // own case because its slash is already part of the prefix.
    const bool contains = mp == "/" || path == mp ||
                          (path.size() > mp.size() && path.compare(0, mp.size(), mp) == 0 && path[mp.size()] == '/');
    if (contains && (!best || mp.size() >= best->MountPoint.size())) best = &m;
  }
  return best;
}

std::string MountRootOf(const fs::path& path, const fs::path& mountInfoFile) {
  std::error_code ec;
  fs::path absolute = fs::weakly_canonical(fs::absolute(path, ec), ec);
  // If resolving fails, the path is only tidied as text; one that is still relative matches no
  // mount.
  if (ec) absolute = path.lexically_normal();
  const auto mounts = ReadMountTable(mountInfoFile);
  const TMountEntry* m = FindMountOf(mounts, absolute.string());
  return m ? m->MountPoint : "/";
}

bool IsRemovableBlockDevice(uint32_t major, uint32_t minor, const fs::path& sysRoot) {
  std::error_code ec;
  const fs::path link = sysRoot / "dev" / "block" / (std::to_string(major) + ":" + std::to_string(minor));
  const fs::path device = fs::canonical(link, ec);
  if (ec) return false;
  const std::string text = device.string();
  // The bus is checked before the flag because a USB hard disk may report 0 as removable and still
  // has to count.
  if (text.find("/usb") != std::string::npos) return true;
  // FireWire storage sits below a node named fw<n>.
  for (size_t i = text.find("/fw"); i != std::string::npos; i = text.find("/fw", i + 1))
    if (i + 3 < text.size() && text[i + 3] >= '0' && text[i + 3] <= '9') return true;
  // A partition's folder has no such file, so its read comes back empty and the parent disk
  // decides: sdb1 falls back to sdb.
  for (const fs::path& dir : {device, device.parent_path()}) {
    const std::string flag = ReadAll(dir / "removable");
    if (!flag.empty()) return flag[0] == '1';
  }
  return false;
}

bool IsOnRemovableMedia(const fs::path& path, const fs::path& mountInfoFile, const fs::path& sysRoot) {
  std::error_code ec;
  fs::path absolute = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) absolute = path.lexically_normal();
  const auto mounts = ReadMountTable(mountInfoFile);
  const TMountEntry* m = FindMountOf(mounts, absolute.string());
  // Linux gives major 0 to file systems without a block device, such as tmpfs, so there is nothing
  // to look up.
  return m && m->Major != 0 && IsRemovableBlockDevice(m->Major, m->Minor, sysRoot);
}
