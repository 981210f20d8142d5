#include "platform/CfHtml.h"

#include <cstdio>
#include <optional>

namespace {

constexpr std::string_view kHeaderFormat =
    "Version:0.9\r\nStartHTML:%s\r\nEndHTML:%s\r\nStartFragment:%s\r\nEndFragment:%s\r\n";
// Each "%s" becomes ten digits.
constexpr size_t kHeaderLength = kHeaderFormat.size() + 4 * (10 - 2);

// Space and the 8-bit codes that a source address may hold.
bool IsSourceUrlChar(unsigned char c) {
  if (c == ' ') return true;
  if (c >= 33 && c <= 90) return true;
  if (c == 92 || c == 95 || c == 126) return true;
  if (c >= 97 && c <= 122) return true;
  if (c >= 128 && c <= 131) return true;
  if (c >= 133 && c <= 146) return true;
  if (c >= 149 && c <= 170) return true;
  if (c >= 172 && c <= 186) return true;
  return c >= 188;
}

// The decimal value after "name:" in the header part of the block.
std::optional<int64_t> HeaderNumber(std::string_view block, std::string_view name) {
  const size_t at = block.find(name);
  if (at == std::string_view::npos || at > 1024) return std::nullopt;
  size_t i = at + name.size();
  if (i >= block.size() || block[i] != ':') return std::nullopt;
  ++i;
  int64_t value = 0;
  size_t digits = 0;
  while (i < block.size() && block[i] >= '0' && block[i] <= '9' && digits < 12) {
    value = value * 10 + (block[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatOffset10(int64_t number) {
  char text[32];
  std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(number));
  return text;
}

std::string MakeCfHtml(std::string_view page, std::string_view sourceUrl) {
  std::string sourceLine;
  if (!sourceUrl.empty()) {
    sourceLine = "SourceURL:";
    for (const char c : sourceUrl)
      if (IsSourceUrlChar(static_cast<unsigned char>(c))) sourceLine += c;
    sourceLine += "\r\n";
  }
  const int64_t start = static_cast<int64_t>(kHeaderLength + sourceLine.size());
  const int64_t end = start + static_cast<int64_t>(page.size());
  int64_t fragmentStart = start, fragmentEnd = end;
  const size_t startMarker = page.find(kStartFragmentMarker);
  const size_t endMarker = page.find(kEndFragmentMarker);
  if (startMarker != std::string_view::npos) fragmentStart = start + static_cast<int64_t>(startMarker) + 22;
  if (endMarker != std::string_view::npos && endMarker >= 2) fragmentEnd = start + static_cast<int64_t>(endMarker) - 2;
  if (fragmentEnd < fragmentStart) fragmentEnd = fragmentStart;
  std::string block = "Version:0.9\r\nStartHTML:" + FormatOffset10(start) + "\r\nEndHTML:" + FormatOffset10(end) +
                      "\r\nStartFragment:" + FormatOffset10(fragmentStart) +
                      "\r\nEndFragment:" + FormatOffset10(fragmentEnd) + "\r\n";
  block += sourceLine;
  block.append(page);
  return block;
}

std::string PageOfCfHtml(std::string_view block) {
  if (block.substr(0, 8) != "Version:") return std::string(block);
  const std::optional<int64_t> start = HeaderNumber(block, "StartHTML");
  if (!start || *start < 0 || static_cast<uint64_t>(*start) > block.size()) return {};
  const std::optional<int64_t> end = HeaderNumber(block, "EndHTML");
  size_t stop = block.size();
  if (end && *end >= *start && static_cast<uint64_t>(*end) <= block.size()) stop = static_cast<size_t>(*end);
  return std::string(block.substr(static_cast<size_t>(*start), stop - static_cast<size_t>(*start)));
}

std::string CfHtmlSourceUrl(std::string_view text) {
  constexpr std::string_view kName = "SourceURL:";
  const size_t at = text.find(kName);
  if (at == std::string_view::npos) return {};
  size_t i = at + kName.size();
  size_t stop = i;
  while (stop < text.size() && IsSourceUrlChar(static_cast<unsigned char>(text[stop]))) ++stop;
  std::string_view value = text.substr(i, stop - i);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return std::string(value);
}
