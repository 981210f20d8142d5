#pragma once
// The small icons of clip files in the clip library page's list: the desktop's icon of each
// file, asked for once per extension and shared by every clip of that extension, except icon
// files, which show themselves. Lives as long as the page.
#include <QFileIconProvider>
#include <QIcon>

#include <string>
#include <vector>

class TClipIconCache {
public:
  QIcon GetIcon(const std::string& fileName);
  size_t Count() const { return FEntries.size(); }

private:
  struct TEntry {
    std::string Path;       // lower case
    std::string Extension;  // lower case, with its dot
    QIcon Icon;
  };
  std::vector<TEntry> FEntries;
  QFileIconProvider FProvider;
};
