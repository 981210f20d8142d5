/*
 * Runs the file and colour dialogs through one registered provider and carries values between the
 * dialog objects, the provider and the option record. TOpenDialog::Execute builds a request, lets
 * PrepareRequest add to it, runs the dialog, stores its size and, after a choice, copies the
 * answer back before TakeAnswer sees it. A provider must be registered before either Execute, and
 * it is held as a plain pointer that its owner keeps alive.
 */
#include "core/FileDialogs.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/Options.h"

namespace {

ICommonDialogProvider* gProvider = nullptr;

ICommonDialogProvider& Provider() {
  if (!gProvider) throw std::logic_error("No common-dialog provider is registered");
  return *gProvider;
}

// Blanks around a pattern are trimmed and empty pieces dropped, so "*.txt; ;*.asc" gives two
// patterns.
std::vector<AnsiString> SplitPatterns(const AnsiString& text) {
  std::vector<AnsiString> patterns;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == AnsiString::npos) end = text.size();
    AnsiString pattern = text.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == ' ') pattern.erase(0, 1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    if (!pattern.empty()) patterns.push_back(pattern);
    start = end + 1;
  }
  return patterns;
}

// A share in percent of the screen, 75 when outside 1-95.
int32_t Share(uint32_t percent) { return percent >= 1 && percent <= 95 ? static_cast<int32_t>(percent) : 75; }

bool SameExtension(const std::filesystem::path& file, const AnsiString& defaultExt) {
  AnsiString extension = file.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  if (extension.size() != defaultExt.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(extension[i])) != std::tolower(static_cast<unsigned char>(defaultExt[i])))
      return false;
  return true;
}

}  // namespace

std::vector<TDialogFilter> ParseDialogFilter(const AnsiString& filter) {
  std::vector<AnsiString> parts;
  size_t start = 0;
  // A final bar ends the last part without opening an empty one. The pairing loop below leaves out
  // a last description that has no partner.
  while (start < filter.size()) {
    size_t end = filter.find('|', start);
    if (end == AnsiString::npos) end = filter.size();
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<TDialogFilter> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    TDialogFilter entry{parts[i], SplitPatterns(parts[i + 1])};
    if (!entry.Patterns.empty()) filters.push_back(std::move(entry));
  }
  return filters;
}

TScreenRect DialogRectOfStoredSize(const TScreenRect& screen, uint32_t stored) {
  // Rounded to the nearest pixel.
  const int32_t width = static_cast<int32_t>((int64_t(screen.Width) * Share(stored >> 16) + 50) / 100);
  // The 64-bit product cannot overflow. On a 1920 x 1080 screen the default 0x4B004B gives 1440 x
  // 810, placed 240 from the left and 135 from the top.
  const int32_t height = static_cast<int32_t>((int64_t(screen.Height) * Share(stored & 0xFFFF) + 50) / 100);
  return {screen.Left + (screen.Width - width) / 2, screen.Top + (screen.Height - height) / 2, width, height};
}

uint32_t StoredSizeOfDialog(const TScreenRect& screen, int32_t width, int32_t height) {
  if (screen.Width <= 0 || screen.Height <= 0 || width < 0 || height < 0) return kDefaultDialogSize;
  // The cap keeps each share within its own 16 bits, so a huge width cannot spill out of the high
  // half nor a height into it. A width of 1439 on a 1920 screen is stored as 74.
  const auto widthShare = static_cast<uint32_t>(std::min<int64_t>(int64_t(width) * 100 / screen.Width, 0xFFFF));
  const auto heightShare = static_cast<uint32_t>(std::min<int64_t>(int64_t(height) * 100 / screen.Height, 0xFFFF));
  return widthShare << 16 | heightShare;
}

void SetCommonDialogProvider(ICommonDialogProvider* provider) { gProvider = provider; }

void TOpenDialog::SetInitialDir(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  FInitialDir = text;
}

bool TOpenDialog::Execute() {
  Files.clear();
  TFileDialogRequest request;
  request.Save = IsSaveDialog();
  request.Title = Title;
  request.Filters = ParseDialogFilter(Filter);
  request.FilterIndex = FilterIndex;
  request.InitialDir = FInitialDir;
  request.FileName = FileName;
  request.DefaultExt = DefaultExt;
  request.Options = Options;
  // The member Options hides the global function of that name, hence the leading colons.
  request.StoredSize = static_cast<uint32_t>(::Options().Internal.OpenDlgSize);
  PrepareRequest(request);
  TFileDialogAnswer answer;
  const bool chosen = Provider().RunFileDialog(request, answer);
  // This comes before the test for a cancel, so a resized dialog is remembered even then; 0 means
  // that no size was reported and the old one stays.
  if (answer.StoredSize != 0) ::Options().Internal.OpenDlgSize = static_cast<int32_t>(answer.StoredSize);
  if (!chosen || answer.Files.empty()) return false;
  Files = answer.Files;
  if (!(Options & ofAllowMultiSelect)) Files.resize(1);
  FileName = Files.front();
  // Both flags describe the latest choice, so those of an earlier run go first. With DefaultExt
  // "rtf", "notes.txt" sets ofExtensionDifferent and "notes.RTF" does not.
  Options &= ~(ofExtensionDifferent | ofReadOnly);
  if (!DefaultExt.empty() && !SameExtension(FileName, DefaultExt)) Options |= ofExtensionDifferent;
  FilterIndex = answer.FilterIndex;
  TakeAnswer(answer);
  return true;
}

bool TColorDialog::Execute() {
  // The provider edits a copy, so a cancel leaves Color alone, while the custom colours are passed
  // directly and keep their edits.
  uint32_t chosen = Color;
  if (!Provider().RunColorDialog(chosen, ::Options().Colors.CustomColors)) return false;
  Color = chosen;
  return true;
}
