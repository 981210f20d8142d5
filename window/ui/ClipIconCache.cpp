/*
 * Looks for a clip's icon by path, then by extension, and asks the desktop only when both miss.
 */
#include "window/ui/ClipIconCache.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

QIcon TClipIconCache::GetIcon(const std::string& fileName) {
  const std::string path = Lower(fileName);
  const std::string extension = Lower(std::filesystem::path(fileName).extension().string());
  for (const TEntry& entry : FEntries)
    if (entry.Path == path) return entry.Icon;
  // An .ico file matches by path alone: a.txt and B.TXT share one entry, while a.ico and b.ico get
  // two.
  if (extension != ".ico")
    for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
      if (it->Extension == extension) return it->Icon;
  QIcon icon = FProvider.icon(QFileInfo(QString::fromStdString(fileName)));
  FEntries.push_back({path, extension, icon});
  return icon;
}
