/*
 * Keeps the list of clips or folders offered for a typed key, with the highlighted entry and the
 * key's range in the document. ShowForTypedKey and ShowFolder fetch entries from the library and
 * pass them through SetEntries, which sorts them and settles the highlight. When nothing is found
 * only the active flag is cleared; the old entries, highlight and key range stay, so they mean
 * something only while Active is true.
 */
#include "window/ClipChooser.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "core/Messages.h"
#include "window/CaretPopups.h"

bool TClipChooser::ShowForTypedKey(const WideString& textBeforeCaret, const TDocPos& textStart, const TDocPos& caret) {
  const TClipKey key = ParseClipKey(textBeforeCaret);
  if (key.Kind == 0 || !key.Searches()) {
    FActive = false;
    return false;
  }
  std::vector<std::string> found = FLibrary.SearchClips(key.Kind, key.Name);
  if (found.empty()) {
    FActive = false;
    return false;
  }
  SetEntries(std::move(found));
  FKey.Start = textStart;
  // The key's offset counts from the start of the text, so it is added to that text's position.
  FKey.Start.Char += key.Start;
  FKey.End = caret;
  FActive = true;
  return true;
}

bool TClipChooser::ShowFolder(const std::string& folder) {
  std::vector<std::string> entries = FLibrary.FolderEntries(folder);
  if (entries.empty()) {
    FActive = false;
    ShowInfoMsg(kClipChooserEmptyFolder);
    return false;
  }
  SetEntries(std::move(entries));
  FActive = true;
  return true;
}

void TClipChooser::SetEntries(std::vector<std::string> entries) {
  // Remembered by path, not by index, because the new list may put the same entry elsewhere;
  // copied before FEntries is replaced.
  const std::string highlighted =
      FHighlighted >= 0 && FHighlighted < static_cast<int32_t>(FEntries.size()) ? FEntries[static_cast<size_t>(FHighlighted)]
                                                                               : std::string();
  // Sorted as string lists sort: without case under the text locale.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::string& a, const std::string& b) { return LangStrIComp(a.c_str(), b.c_str()) < 0; });
  FEntries = std::move(entries);
  const auto at = std::find(FEntries.begin(), FEntries.end(), highlighted);
  FHighlighted = at == FEntries.end() ? 0 : static_cast<int32_t>(at - FEntries.begin());
}

void TClipChooser::Highlight(int32_t index) {
  if (index >= 0 && index < static_cast<int32_t>(FEntries.size())) FHighlighted = index;
}

bool TClipChooser::Thumbnails(bool option) const {
  if (!option || ListsFolders()) return false;
  return std::any_of(FEntries.begin(), FEntries.end(), [this](const std::string& clip) { return FLibrary.InPictureFolder(clip); });
}

int32_t TClipChooser::ListHeight(int32_t screenHeight, bool thumbnailsOption) const {
  const int32_t item = ItemHeight(thumbnailsOption);
  // On a screen 1000 high, 400 / 16 allows 25 rows, so 30 clips give 404 and 3 clips give 52.
  return std::min<int32_t>(screenHeight * 2 / 5 / item, static_cast<int32_t>(FEntries.size())) * item + 4;
}
