/*
 * Checks typed bookmark and clip names against tables of character codes and against the names
 * already in use. Each validator tests from the cheapest condition to the lookup of existing
 * names, stops at the first failure, shows one message and returns false. The bookmark side also
 * converts names, and its check looks up the converted name, since that is the one the bookmark
 * gets.
 */
#include "shell/commands/NameChecks.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "document/Doc.h"

namespace {

// Both ends of a range are included, so {17, 17} matches the single code 17.
bool InRanges(uint8_t c, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [first, last] : ranges)
    if (c >= first && c <= last) return true;
  return false;
}

// The word-delimiter class and the quotation marks.
bool IsBookmarkDelimiter(uint8_t c) {
  // The range 91 to 96 takes in "_" (95), which is why ValidateBookmarkName has to exempt it.
  return InRanges(c, {{2, 15},    {17, 17},   {19, 21},   {32, 37},   {39, 47},   {58, 64},   {91, 96},
                      {123, 126}, {128, 128}, {130, 130}, {132, 133}, {145, 148}, {153, 153}, {169, 169},
                      {171, 171}, {174, 174}, {187, 187}});
}

bool IsClipNameForbidden(uint8_t c) {
  return InRanges(c, {{34, 34},   {42, 42},   {47, 47},   {58, 58},   {60, 60},   {62, 63},   {91, 93},
                      {123, 125}, {132, 132}, {147, 148}, {171, 171}, {187, 187}});
}

std::string Folded(std::string text) {
  // The parameter is unsigned because tolower is undefined for a negative char, which 8-bit text
  // above 127 could otherwise produce.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

AnsiString BookmarkNameOf(const AnsiString& typed) {
  AnsiString name = typed;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

AnsiString CleanBookmarkName(const AnsiString& typed) {
  AnsiString name = typed;
  // "a-b c" becomes "a_b_c", while BookmarkNameOf would leave the hyphen and give "a-b_c".
  for (char& c : name)
    if (IsBookmarkDelimiter(static_cast<uint8_t>(c))) c = '_';
  return name;
}

bool IsReservedBookmarkName(const AnsiString& name) {
  static const char* const kReserved = "_PictureBullets";
  if (Folded(name) != Folded(kReserved)) return false;
  ShowInfoMsg(FillIn("\"%s\" is a reserved bookmark name. Please choose another name.", kReserved));
  return true;
}

bool ValidateBookmarkName(TDoc& doc, const AnsiString& typed, const std::function<void(const TField& existing)>& showExisting) {
  if (typed.empty()) {
    ShowInfoMsg("Please specify a name for the bookmark.");
    return false;
  }
  if (IsReservedBookmarkName(typed)) return false;
  const AnsiString name = BookmarkNameOf(typed);
  for (const char c : name) {
    // Blanks are already "_" here, so "my note" passes, whereas "my-note" is refused at the
    // hyphen.
    if (c == '_' || !IsBookmarkDelimiter(static_cast<uint8_t>(c))) continue;
    ShowInfoMsg(FillIn("Sorry but bookmark names cannot contain the following character:\r\r%s", std::string(1, c)));
    return false;
  }
  // The first character exists: typed was not empty and the conversion keeps the length.
  if (name[0] >= '0' && name[0] <= '9') {
    ShowInfoMsg("Sorry but bookmark names must begin with a letter.");
    return false;
  }
  // Typing "my note" therefore collides with an existing "my_note".
  if (const TField* existing = doc.FindBookmark(name)) {
    if (showExisting) showExisting(*existing);
    ShowInfoMsg(FillIn("Bookmark \"%s\" already exists. Please choose another name.", name));
    return false;
  }
  return true;
}

bool ValidateClipName(const TClipRename& clip, const AnsiString& name) {
  if (name.empty()) {
    ShowInfoMsg("Please specify a non-blank clip name.");
    return false;
  }
  if (name.size() > static_cast<size_t>(kMaxClipName)) {
    ShowInfoMsg("The clip name is too long.");
    return false;
  }
  for (const char c : name)
    if (IsClipNameForbidden(static_cast<uint8_t>(c)) || static_cast<uint8_t>(c) < 32) {
      ShowInfoMsg(FillIn("The clip name contains invalid character: \"%s\"", std::string(1, c)));
      return false;
    }
  // The extension includes its dot: "Logo" for a clip "old.rtf" is compared as "Logo.rtf".
  const std::string fileName = name + clip.Clip.extension().string();
  for (const std::filesystem::path& other : clip.FolderFiles) {
    // Skipping the clip itself allows a rename that only changes case. The path in FolderFiles
    // must equal Clip for this to work.
    if (other == clip.Clip) continue;
    if (Folded(other.filename().string()) == Folded(fileName)) {
      ShowInfoMsg(FillIn("A clip with same name (\"%s\") is already present in the current clip folder. Please choose a "
                       "different name.",
                       fileName));
      return false;
    }
  }
  return true;
}
