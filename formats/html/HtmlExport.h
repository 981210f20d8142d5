#pragma once
// What one web-page export chooses (the pictures folder, the background, clipboard mode) and the
// names of its picture files. The caller sets it for the length of the write with
// THtmlExportScope; the writer (HtmlWriter.h) follows it. A write without one is a copy for the
// clipboard when the save runs for one, else a plain page beside the file written.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Types.h"

class TDoc;
class TDocObject;

inline constexpr int32_t kNoWebBackground = kUndefined;
inline constexpr int32_t kDefaultHtmlLinkColor = 0xFF0000;

struct THtmlExport {
  // Clipboard mode: the page is a copy for other programs; its pictures lie in the clipboard
  // folder and are referred to by "file://" addresses; no background.
  bool Clipboard = false;
  // Where the page's files go: the page's own folder.
  std::filesystem::path PageFolder;
  // The pictures' folder relative to the page ("Report_files/"), or empty: beside the page.
  std::string PicturesFolder;
  int32_t BackgroundColor = kNoWebBackground;
  std::filesystem::path BackgroundPicture;
  bool SmartColors = true;  // text of automatic colour adapts to a background colour
  int32_t LinkColor = 0xFF0000;
  int32_t LinkUnderline = 1;
  // The page's title, keywords and author (8-bit text of the user's code page) for its head.
  AnsiString Title;
  AnsiString Keywords;
  AnsiString Author;
  // The folder that relative file links of the document start from.
  std::filesystem::path DocumentFolder;
  // Picture file names relative to the page (the background first when there is one), chosen
  // free of existing files, and the index of each picture's name.
  std::vector<std::string> PictureNames;
  std::unordered_map<const TDocObject*, size_t> PictureIndex;
  // Milliseconds of the steady clock when the export began (clipboard names and glyph names).
  uint64_t Tick = 0;
};

// The export the writer follows while the scope lives.
class THtmlExportScope {
public:
  explicit THtmlExportScope(THtmlExport& exportSettings);
  ~THtmlExportScope();
  THtmlExportScope(const THtmlExportScope&) = delete;
  THtmlExportScope& operator=(const THtmlExportScope&) = delete;

private:
  THtmlExport* FPrevious;
};
THtmlExport* CurrentHtmlExport();

// Milliseconds of the steady clock, the tick count of names that must not repeat.
uint64_t HtmlTickCount();

// The next free picture name for the export: its pictures folder + "Img" + a six-digit counter
// (led by the tick count in clipboard mode) + the extension (".png", ".jpg" ...), free of any
// file in the page folder. counter is the export's running number.
std::string NextWebPictureName(THtmlExport& exportSettings, int32_t& counter, const std::string& extension);
// Names the background picture and every picture of the paragraphs first .. last in text
// order (those of the note stories follow when the range is the whole main text).
void NameWebPictures(THtmlExport& exportSettings, TDoc& doc, int32_t first, int32_t last);

// The folder clipboard copies put their pictures in: inside the program's private temporary
// folder, emptied (never through a symbolic link) and made again. Empty when it cannot be made.
std::filesystem::path PrepareHtmlClipFolder();
