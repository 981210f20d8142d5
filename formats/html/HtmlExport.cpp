/*
 * Holds the settings of the web export in progress and gives its pictures their file names. A
 * THtmlExportScope makes a settings object current, and CurrentHtmlExport hands it out.
 * NameWebPictures walks the paragraphs once and fills PictureNames and PictureIndex, drawing each
 * name from NextWebPictureName with one shared counter. Only names are chosen here; no picture
 * file is written.
 */
#include "formats/html/HtmlExport.h"

#include <exception>
#include <system_error>

#include "core/DataLocations.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "platform/PrivateTemp.h"

namespace fs = std::filesystem;

namespace {

THtmlExport* gExport = nullptr;

}  // namespace

// Scopes nest: each remembers the export that was current before it and puts it back at its end,
// so they must end in reverse order. Only a pointer is kept, so the settings must outlive the
// scope.
THtmlExportScope::THtmlExportScope(THtmlExport& exportSettings) : FPrevious(gExport) { gExport = &exportSettings; }
THtmlExportScope::~THtmlExportScope() { gExport = FPrevious; }
THtmlExport* CurrentHtmlExport() { return gExport; }

uint64_t HtmlTickCount() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

std::string NextWebPictureName(THtmlExport& exportSettings, int32_t& counter, const std::string& extension) {
  for (;;) {
    std::string number = std::to_string(counter);
    if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
    // With counter 7 the number is "000007"; in clipboard mode a Tick of 5000 makes it
    // "5000000007".
    if (exportSettings.Clipboard) number.insert(0, std::to_string(exportSettings.Tick));
    const std::string name = exportSettings.PicturesFolder + "Img" + number + extension;
    ++counter;
    std::error_code error;
    // symlink_status looks at the entry itself, so even a link whose target is gone counts as a
    // taken name. The counter has already moved on, so the next round tries a new number.
    if (!fs::exists(fs::symlink_status(exportSettings.PageFolder / name, error))) {
      exportSettings.PictureNames.push_back(name);
      return name;
    }
  }
}

namespace {

std::string LowerExtension(const fs::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return extension;
}

void NamePicturesOf(THtmlExport& exportSettings, const TPar& par, int32_t& counter) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || item.Code != rcPicture) continue;
    const TDocPicture* picture = PictureFromHandle(static_cast<uint32_t>(item.Value));
    // A picture used in several places is named once, at its first use, and later uses share that
    // name.
    if (picture == nullptr || !picture->Image || exportSettings.PictureIndex.count(picture) != 0) continue;
    const char* extension = picture->Image->Kind == pkJpeg ? ".jpg" : ".png";
    NextWebPictureName(exportSettings, counter, extension);
    // Must follow the call above, which appends the name that this index points to.
    exportSettings.PictureIndex[picture] = exportSettings.PictureNames.size() - 1;
  }
}

}  // namespace

void NameWebPictures(THtmlExport& exportSettings, TDoc& doc, int32_t first, int32_t last) {
  int32_t counter = 1;
  exportSettings.PictureNames.clear();
  exportSettings.PictureIndex.clear();
  std::error_code error;
  if (!exportSettings.Clipboard && !exportSettings.BackgroundPicture.empty() &&
      fs::is_regular_file(exportSettings.BackgroundPicture, error))
    NextWebPictureName(exportSettings, counter, LowerExtension(exportSettings.BackgroundPicture));
  const auto nameRange = [&](int32_t from, int32_t to) {
    for (int32_t p = from; p <= to && p < doc.ParCount(); ++p) {
      TPar& par = *doc.ParAt(p);
      if (const TPar* label = par.ListLabel()) NamePicturesOf(exportSettings, *label, counter);
      NamePicturesOf(exportSettings, par, counter);
    }
  };
  nameRange(first, last);
  if (first == doc.StoryStart(stMain) && last >= doc.StoryEnd(stMain)) {
    for (int story : {stFootnotes, stEndnotes})
      if (doc.StoryCount(story) > 0) nameRange(doc.StoryStart(story), doc.StoryEnd(story));
  }
}

fs::path PrepareHtmlClipFolder() {
  const std::string temp = GetTempFolder();
  if (temp.empty()) return {};
  const fs::path folder = fs::path(temp) / "QulHTMLClip";
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder, error);
  // A link or a file in its place is removed itself; nothing it points to is touched.
  if (fs::exists(status)) RemoveTreeNoFollow(folder);
  // Also fails when something is still left at this path after the removal, so a folder with old
  // content is not returned.
  if (!fs::create_directory(folder, error)) return {};
  fs::permissions(folder, fs::perms::owner_all, error);
  return folder;
}
