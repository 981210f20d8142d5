// The clip library's store on real folders: the scan's order and what it leaves out (hidden
// entries, links, other kinds of file), the rescan's three answers and its merge into the old
// folder objects, the search the clip chooser runs, the thumbnails and their hints, and the
// chooser's view of it all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "files/DocFormats.h"
#include "files/DocOpening.h"
#include "files/WmfWriter.h"
#include "files/rtf/RtfReader.h"
#include "pictures/Bitmap.h"
#include "pictures/PictureFormatServices.h"
#include "pictures/PngImage.h"
#include "support/Fixtures.h"
#include "support/RecordingClipLibraryView.h"
#include "support/TestSupport.h"
#include "window/ClipLibrary.h"
#include "window/ClipLibrarySearch.h"
#include "window/InlinePreviewCache.h"

namespace fs = std::filesystem;

namespace {

// A local time on a day without a clock change, as seconds since the epoch.
time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm when {};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  when.tm_isdst = -1;
  return mktime(&when);
}

void SetModified(const fs::path& file, time_t seconds) {
  // Whole seconds: the change marker keeps milliseconds.
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A PNG of the size: black pixels on nothing else.
std::string BlackPng(int32_t width, int32_t height) {
  TPNGImage png;
  png.SetFormat(width, height, 24);
  std::vector<uint8_t> bytes;
  png.SaveToStream(bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The box of the thumbnail's pixels that are not white: width and height.
std::pair<int32_t, int32_t> InkSize(const TDecodedPicture& picture) {
  int32_t left = picture.Width, right = -1, top = picture.Height, bottom = -1;
  for (int32_t y = 0; y < picture.Height; ++y)
    for (int32_t x = 0; x < picture.Width; ++x) {
      const uint8_t* p = picture.Pixels.data() + (static_cast<size_t>(y) * picture.Width + x) * 4;
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return right < 0 ? std::pair<int32_t, int32_t>{0, 0} : std::pair<int32_t, int32_t>{right - left + 1, bottom - top + 1};
}

std::vector<std::string> Names(const TClipLibFolder& folder) {
  std::vector<std::string> names;
  for (const auto& sub : folder.Folders) names.push_back(sub->Name);
  return names;
}

std::vector<std::string> FileNames(const TClipLibFolder& folder) {
  std::vector<std::string> names;
  for (const TClipFile& file : folder.Files) names.push_back(file.Name);
  return names;
}

class ClipLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = (Temp / "Clip Library").string() + "/";
    fs::create_directories(Folder);
  }
  void Write(const std::string& relative, const std::string& bytes = "x") {
    const fs::path file = fs::path(Folder) / relative;
    fs::create_directories(file.parent_path());
    testsupport::WriteFileBytes(file, bytes);
  }
  testsupport::TempDir Temp;
  std::string Folder;
  TInlinePreviewCache Thumbnails;
};

TEST_F(ClipLibraryTest, TheScanMakesImagesAndListsUserFoldersFirstThenImagesAndSymbols) {
  fs::remove_all(Folder);
  Write("Symbols/Omega.rtf");
  Write("zebra/a.rtf");
  Write("Archive/b.rtf");
  Write("Notes.rtf");
  Write("letters.rtf");
  TClipLibrary library(Folder, Thumbnails);
  EXPECT_EQ(library.Refresh(), 2) << "the first scan";
  const TClipLibFolder& root = *library.Root();
  EXPECT_TRUE(fs::is_directory(fs::path(Folder) / "Images")) << "made when missing";
  EXPECT_EQ(root.Name, "Clip Library");
  EXPECT_EQ(root.Path, Folder);
  EXPECT_EQ(Names(root), (std::vector<std::string>{"Archive", "zebra", "Images", "Symbols"}));
  EXPECT_EQ(FileNames(root), (std::vector<std::string>{"letters.rtf", "Notes.rtf"})) << "case ignored";
  EXPECT_EQ(root.Folders[0]->Path, Folder + "Archive/");
  EXPECT_EQ(root.Folders[0]->Parent, &root);
  EXPECT_FALSE(IsImagesFolder(&root));
  EXPECT_TRUE(IsImagesFolder(root.Folders[2].get()));
  EXPECT_TRUE(IsSymbolsFolder(root.Folders[3].get()));
  EXPECT_FALSE(IsSymbolsFolder(root.Folders[1].get()));
}

// Hidden entries, links of every kind and files that are neither regular files nor folders never
// appear; a link that makes a loop or leads out of the library is not walked.
TEST_F(ClipLibraryTest, HiddenEntriesLinksAndSpecialFilesAreLeftOut) {
  Write("Text/kept.rtf");
  Write("Text/.hidden.rtf");
  Write(".private/secret.rtf");
  testsupport::TempDir outside;
  testsupport::WriteFileBytes(outside / "outside.rtf", "x");
  fs::create_directory_symlink(outside.Path(), fs::path(Folder) / "Text" / "Elsewhere");
  fs::create_directory_symlink(Folder, fs::path(Folder) / "Text" / "Loop");
  fs::create_symlink(outside / "outside.rtf", fs::path(Folder) / "Text" / "link.rtf");
  ASSERT_EQ(mkfifo((fs::path(Folder) / "Text" / "pipe.rtf").c_str(), 0600), 0);
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  const TClipLibFolder& root = *library.Root();
  EXPECT_EQ(Names(root), (std::vector<std::string>{"Text", "Images"}));
  const TClipLibFolder& text = *root.Folders[0];
  EXPECT_TRUE(text.Folders.empty()) << "neither link is walked";
  EXPECT_EQ(FileNames(text), std::vector<std::string>{"kept.rtf"});
}

TEST_F(ClipLibraryTest, TheScanStopsAtItsDepth) {
  std::string deep;
  for (int i = 0; i < kClipLibraryMaxDepth + 5; ++i) deep += "d/";
  Write(deep + "bottom.rtf");
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  int32_t depth = 0;
  for (const TClipLibFolder* folder = library.Root(); !folder->Folders.empty(); folder = folder->Folders[0].get())
    if (folder->Folders[0]->Name == "d") ++depth;
  EXPECT_EQ(depth, kClipLibraryMaxDepth);
}

// Refresh's answers: 0 for the same tree (a clip touched on another day at the same time of day
// counts as unchanged), 1 for changed files (the old folder objects stay and take the new
// files), 2 for a changed folder tree (a new tree).
TEST_F(ClipLibraryTest, RefreshTellsNothingFilesOrFoldersChanged) {
  Write("Text/a.rtf");
  Write("Text/b.rtf");
  const fs::path a = fs::path(Folder) / "Text" / "a.rtf";
  SetModified(a, LocalTime(2024, 1, 10, 10, 15, 20));
  TClipLibrary library(Folder, Thumbnails);
  ASSERT_EQ(library.Refresh(), 2);
  TClipLibFolder* root = library.Root();
  TClipLibFolder* text = root->Folders[0].get();
  EXPECT_EQ(text->Files[0].TimeOfDay, ((10 * 60 + 15) * 60 + 20) * 1000);
  EXPECT_EQ(library.Refresh(), 0);
  EXPECT_EQ(library.Root(), root);

  SetModified(a, LocalTime(2024, 1, 17, 10, 15, 20));
  EXPECT_EQ(library.Refresh(), 0) << "only the date changed";
  SetModified(a, LocalTime(2024, 1, 17, 10, 15, 21));
  EXPECT_EQ(library.Refresh(), 1) << "another time of day";

  fs::rename(fs::path(Folder) / "Text" / "b.rtf", fs::path(Folder) / "Text" / "c.rtf");
  EXPECT_EQ(library.Refresh(), 1);
  EXPECT_EQ(library.Root(), root) << "the folder objects stay";
  EXPECT_EQ(root->Folders[0].get(), text);
  EXPECT_EQ(FileNames(*text), (std::vector<std::string>{"a.rtf", "c.rtf"})) << "with the new files";

  Write("Text/d.rtf");
  EXPECT_EQ(library.Refresh(), 1) << "one more file";
  fs::rename(fs::path(Folder) / "Text" / "d.rtf", fs::path(Folder) / "Text" / "D.rtf");
  EXPECT_EQ(library.Refresh(), 1) << "file names compare with case";

  fs::create_directory(fs::path(Folder) / "Text" / "Sub");
  EXPECT_EQ(library.Refresh(), 2);
  EXPECT_NE(library.Root(), root);
  EXPECT_EQ(Names(*library.Root()->Folders[0]), std::vector<std::string>{"Sub"});
  fs::rename(fs::path(Folder) / "Text" / "Sub", fs::path(Folder) / "Text" / "Other");
  EXPECT_EQ(library.Refresh(), 2) << "a renamed folder";
}

TEST_F(ClipLibraryTest, FindByPathIgnoresCaseAndFolderOfClipNamesTheHolder) {
  Write("Text/Letters/a.rtf");
  Write("Images/pic.png");
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  TClipLibFolder& root = *library.Root();
  EXPECT_EQ(root.FindByPath(Folder), &root);
  TClipLibFolder* letters = root.FindByPath(Folder + "TEXT/letters/");
  ASSERT_NE(letters, nullptr);
  EXPECT_EQ(letters->Name, "Letters");
  EXPECT_EQ(root.FindByPath(Folder + "Text/Letters"), nullptr) << "folder paths end with a slash";
  EXPECT_EQ(root.FindByPath(Folder + "Missing/"), nullptr);
  EXPECT_EQ(library.FolderOfClip(Folder + "Text/Letters/a.rtf"), letters);
  EXPECT_EQ(library.FolderOfClip("no folder"), nullptr);
}

TEST_F(ClipLibraryTest, FoldersWhoseNamesDifferOnlyInCaseStayApart) {
  Write("Letters/a.rtf");
  Write("letters/b.rtf");
  TClipLibrary library(Folder, Thumbnails);
  ASSERT_EQ(library.Refresh(), 2);
  // Each clip belongs to the folder its path spells.
  for (const char* clip : {"Letters/a.rtf", "letters/b.rtf"}) {
    TClipLibFolder* holder = library.FolderOfClip(Folder + clip);
    ASSERT_NE(holder, nullptr) << clip;
    EXPECT_EQ(holder->Path + FileNames(*holder).front(), Folder + clip);
  }
  // A folder renamed in case only is a changed folder: the tree takes the new path.
  fs::rename(fs::path(Folder) / "letters", fs::path(Folder) / "Notes");
  ASSERT_EQ(library.Refresh(), 2);
  fs::rename(fs::path(Folder) / "Notes", fs::path(Folder) / "NOTES");
  EXPECT_EQ(library.Refresh(), 2);
  TClipLibFolder* renamed = library.FolderOfClip(Folder + "NOTES/b.rtf");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->Path, Folder + "NOTES/");
  EXPECT_TRUE(fs::exists(renamed->Path + "b.rtf"));
}

TEST_F(ClipLibraryTest, SearchesFindClipsInEveryFolderFoldersByNameAndClipsOfOneFolder) {
  Write("Summer/sunset.rtf");
  Write("sydney/harbour.rtf");
  Write("sunny days/Sun.rtf");
  Write("SUPPLIES/sundry.txt");
  Write("Text/Sunday letter.rtf");
  Write("Text/Monday.rtf");
  Write("Symbols/sun.png");
  Write("Images/sunflower.png");
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  TClipLibFolder& root = *library.Root();
  struct Case {
    int32_t Mode;
    const char* Text;
    std::vector<std::string> Found;
  };
  const Case cases[] = {
      {2, "su", {Folder + "Summer/", Folder + "sunny days/", Folder + "SUPPLIES/"}},
      {2, "sY", {Folder + "sydney/", Folder + "Symbols/"}},
      {0, "SYM", {Folder + "Symbols/"}},
      // The library's own files, then each folder in display order, depth first.
      {1, "sun",
       {Folder + "Summer/sunset.rtf", Folder + "sunny days/Sun.rtf", Folder + "SUPPLIES/sundry.txt",
        Folder + "Text/Sunday letter.rtf", Folder + "Images/sunflower.png", Folder + "Symbols/sun.png"}},
      // Names compare without their extension, a folder's files from the last to the first.
      {1, "sun.", {}},
      {1, "m", {Folder + "Text/Monday.rtf"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const TClipMatch& match : SearchClips(root, Utf8ToWideString(c.Text), c.Mode)) {
      found.push_back(match.Entry);
      EXPECT_EQ(match.Folder, library.FolderOfClip(match.Entry.back() == '/' ? match.Entry + "x" : match.Entry));
    }
    EXPECT_EQ(found, c.Found) << c.Mode << " " << c.Text;
  }
  // Mode 3 looks in the one folder only, its files from the last to the first.
  Write("Text/Sunny.rtf");
  library.Refresh();
  TClipLibFolder* text = root.FindByPath(Folder + "Text/");
  std::vector<std::string> inText;
  for (const TClipMatch& match : SearchClips(*text, u"sun", 3)) inText.push_back(match.Entry);
  EXPECT_EQ(inText, (std::vector<std::string>{Folder + "Text/Sunny.rtf", Folder + "Text/Sunday letter.rtf"}));
  EXPECT_EQ(SearchClips(*text, u"", 3).size(), 3u) << "an empty name lists the whole folder";
}

class ClipThumbnailTest : public ClipLibraryTest {
protected:
  void SetUp() override {
    ClipLibraryTest::SetUp();
    RegisterPictureServices(&PictureFormatServices());
    Saved = DocReaderOf(kFormatRtf);
    RegisterDocReader(kFormatRtf, ReadRtfDocument);
  }
  void TearDown() override {
    RegisterDocReader(kFormatRtf, Saved);
    RegisterPictureServices(nullptr);
  }
  TDocReader Saved = nullptr;
};

// A picture wider or higher than the limit (40, or 30 in Symbols) is scaled to fit, halves
// rounded to even; a small one stays as it is; the hint gives the picture's own size.
TEST_F(ClipThumbnailTest, PicturesAreScaledToTheFolderLimitAndHintTheirSize) {
  Write("Images/wide.png", BlackPng(400, 120));
  Write("Symbols/wide.png", BlackPng(400, 120));
  Write("Images/small.png", BlackPng(12, 7));
  Write("Images/photo.png", BlackPng(640, 480));
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  struct Case {
    const char* Clip;
    std::pair<int32_t, int32_t> Ink;
  };
  const Case cases[] = {
      {"Images/wide.png", {40, 12}}, {"Symbols/wide.png", {30, 9}}, {"Images/small.png", {12, 7}}, {"Images/photo.png", {40, 30}}};
  for (const Case& c : cases) {
    const std::string clip = Folder + c.Clip;
    TDecodedPicture thumbnail;
    EXPECT_TRUE(Thumbnails.GetThumbnail(clip, library.FolderOfClip(clip), thumbnail)) << c.Clip;
    EXPECT_EQ(thumbnail.Width, 40);
    EXPECT_EQ(thumbnail.Height, 40);
    EXPECT_EQ(InkSize(thumbnail), c.Ink) << c.Clip;
    EXPECT_TRUE(Thumbnails.Cached(clip));
  }
  EXPECT_EQ(Thumbnails.GetHint(Folder + "Images/photo.png"), "photo.png\nSize: 640x480 pixels");
  EXPECT_EQ(Thumbnails.GetHint(Folder + "Images/never asked.png"), "");
  int32_t w = 0, h = 0;
  FitClipPicture(45, 5, 40, w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(40, 4)) << "4.44 rounds to 4";
  FitClipPicture(400, 25, 40, w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(40, 2)) << "2.5 rounds to even, 2";
  FitClipPicture(1000, 10, 40, w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(40, 2)) << "never below 2";
}

// Metafile clips are played at their frame's size: a placeable Windows metafile and an enhanced
// metafile of a 400 x 120 picture get the same thumbnail and hint as that picture; a Windows
// metafile without its placeable header (no size of its own) and a damaged one stay white.
TEST_F(ClipThumbnailTest, MetafileClipsArePlayedAtTheirFrameSize) {
  TDecodedPicture black(400, 120);
  for (size_t i = 0; i < black.Pixels.size(); i += 4) black.Pixels[i + 3] = 255;
  std::vector<uint8_t> wmf, emf;
  ASSERT_TRUE(BitmapToWindowsMetafile(black, wmf));
  ASSERT_TRUE(BitmapToEnhancedMetafile(black, emf));
  std::vector<uint8_t> placeable = PlaceableMetafileHeader(400, 120);
  placeable.insert(placeable.end(), wmf.begin(), wmf.end());
  const auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  Write("Images/placeable.wmf", text(placeable));
  Write("Images/enhanced.emf", text(emf));
  Write("Images/plain.wmf", text(wmf));
  Write("Images/damaged.emf", text(emf).substr(0, 100));
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  for (const char* clip : {"Images/placeable.wmf", "Images/enhanced.emf"}) {
    TDecodedPicture thumbnail;
    ASSERT_TRUE(Thumbnails.GetThumbnail(Folder + clip, library.FolderOfClip(Folder + clip), thumbnail)) << clip;
    const auto ink = InkSize(thumbnail);
    EXPECT_NEAR(ink.first, 40, 1) << clip;
    EXPECT_NEAR(ink.second, 12, 1) << clip;
    const std::string name = fs::path(clip).filename().string();
    EXPECT_EQ(Thumbnails.GetHint(Folder + clip), name + "\nSize: 400x120 pixels");
  }
  TDecodedPicture white;
  EXPECT_FALSE(Thumbnails.GetThumbnail(Folder + "Images/plain.wmf", nullptr, white));
  EXPECT_EQ(InkSize(white), (std::pair<int32_t, int32_t>{0, 0}));
  // The damaged one plays as far as its records hold: nothing.
  Thumbnails.GetThumbnail(Folder + "Images/damaged.emf", nullptr, white);
  EXPECT_EQ(white.Width, 40);
  EXPECT_EQ(InkSize(white), (std::pair<int32_t, int32_t>{0, 0}));
}

// A document clip shows its first character; one whose first paragraph is empty, a damaged
// picture and a missing file give a white square that is not cached.
TEST_F(ClipThumbnailTest, DocumentsShowTheirFirstCharacterAndFailuresAWhiteSquare) {
  Write("Text/letter.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b W\\b0 ord\\par}");
  Write("Text/empty first.rtf", "{\\rtf1\\ansi\\par Second\\par}");
  Write("Images/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage");
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  TDecodedPicture thumbnail;
  ASSERT_TRUE(Thumbnails.GetThumbnail(Folder + "Text/letter.rtf", nullptr, thumbnail));
  const auto ink = InkSize(thumbnail);
  EXPECT_GT(ink.first, 10) << "an 18-point W";
  EXPECT_GT(ink.second, 10);
  EXPECT_TRUE(Thumbnails.Cached(Folder + "Text/letter.rtf"));
  EXPECT_EQ(Thumbnails.GetHint(Folder + "Text/letter.rtf"), "") << "documents have no picture size to hint";
  for (const char* failing : {"Text/empty first.rtf", "Images/broken.png", "Text/missing.rtf"}) {
    TDecodedPicture white;
    EXPECT_FALSE(Thumbnails.GetThumbnail(Folder + failing, nullptr, white)) << failing;
    EXPECT_EQ(white.Width, 40);
    EXPECT_EQ(InkSize(white), (std::pair<int32_t, int32_t>{0, 0})) << failing;
    EXPECT_FALSE(Thumbnails.Cached(Folder + failing));
  }
}

// A rescan drops the thumbnails of clips whose time of day changed, and the preview the clip page
// shows of a clip of the tree.
TEST_F(ClipThumbnailTest, ARescanDropsThumbnailsOfChangedClips) {
  Write("Images/a.png", BlackPng(10, 10));
  Write("Images/b.png", BlackPng(10, 10));
  const std::string a = Folder + "Images/a.png", b = Folder + "Images/b.png";
  SetModified(a, LocalTime(2024, 1, 10, 9, 0, 0));
  SetModified(b, LocalTime(2024, 1, 10, 9, 0, 0));
  TClipLibrary library(Folder, Thumbnails);
  library.Refresh();
  TDecodedPicture thumbnail;
  ASSERT_TRUE(Thumbnails.GetThumbnail(a, nullptr, thumbnail));
  ASSERT_TRUE(Thumbnails.GetThumbnail(b, nullptr, thumbnail));
  Thumbnails.PreviewClip = Folder + "elsewhere.rtf";
  SetModified(a, LocalTime(2024, 1, 10, 9, 0, 1));
  Write("Images/c.png", BlackPng(10, 10));
  EXPECT_EQ(library.Refresh(), 1);
  EXPECT_FALSE(Thumbnails.Cached(a));
  EXPECT_TRUE(Thumbnails.Cached(b));
  EXPECT_EQ(Thumbnails.PreviewClip, Folder + "elsewhere.rtf") << "not a clip of the tree";
  Thumbnails.PreviewClip = b;
  fs::remove(Folder + "Images/c.png");
  EXPECT_EQ(library.Refresh(), 1);
  EXPECT_EQ(Thumbnails.PreviewClip, "") << "the page builds its preview again";
  EXPECT_TRUE(Thumbnails.Cached(b));
}

// The clip chooser's view: a search scans first when the tree was never scanned or the clip page
// is not on screen (and tells the views), kind 3 looks in the page's folder, else the current
// clip's, and folders list their clips.
TEST_F(ClipLibraryTest, TheChoosersSearchScansWhenItMustAndKnowsTheCurrentFolder) {
  Write("Text/Letter.rtf");
  Write("Other/Letterhead.rtf");
  Write("Images/Lettering.png");
  TClipLibrary library(Folder, Thumbnails);
  testsupport::TRecordingClipLibraryView view;
  TClipLibrarySearch search(library, view);
  view.Shown = true;
  EXPECT_EQ(search.SearchClips(1, u"let").size(), 3u);
  EXPECT_EQ(view.Rescans, 1) << "never scanned";
  Write("Text/Letters.rtf");
  EXPECT_EQ(search.SearchClips(1, u"let").size(), 3u) << "the page keeps the tree up to date itself";
  view.Shown = false;
  EXPECT_EQ(search.SearchClips(1, u"let").size(), 4u);
  EXPECT_EQ(view.Rescans, 2);

  view.Recent = Folder + "Other/Letterhead.rtf";
  EXPECT_EQ(search.SearchClips(3, u""), std::vector<std::string>{Folder + "Other/Letterhead.rtf"});
  view.Folder = Folder + "text/";
  EXPECT_EQ(search.SearchClips(3, u"lett"),
            (std::vector<std::string>{Folder + "Text/Letters.rtf", Folder + "Text/Letter.rtf"}));
  view.Folder.clear();
  view.Recent.clear();
  EXPECT_EQ(search.CurrentFolder(), library.Root()) << "neither: the library folder";

  EXPECT_EQ(search.SearchClips(2, u"Oth"), std::vector<std::string>{Folder + "Other/"});
  EXPECT_EQ(search.FolderEntries(Folder + "Text/"),
            (std::vector<std::string>{Folder + "Text/Letter.rtf", Folder + "Text/Letters.rtf"}));
  EXPECT_TRUE(search.FolderEntries(Folder + "Nothing/").empty());
  EXPECT_TRUE(search.InPictureFolder(Folder + "Images/Lettering.png"));
  EXPECT_FALSE(search.InPictureFolder(Folder + "Text/Letter.rtf"));
}

}  // namespace
