/*
 * Finds the picture of a toolbar command. A command is first mapped to the id whose picture it
 * shares, or keeps its own number, and that id is then searched in the list loaded from the
 * program's resources. Its position there is the image index, so the order of that list matters
 * twice: for the search and for the result.
 */
#include "shell/toolbars/ToolbarImageIndex.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "core/Resources.h"

namespace {

// Sorted by command.
constexpr std::pair<int32_t, int32_t> kSharedImages[] = {
    {4230, 3640},        {4231, 150200},      {4232, 6580},   {4233, 150235}, {4234, 100},   {4235, 3630},
    {4236, 4540},        {4237, 150231},      {4238, 5051},   {4239, 5052},   {4534, 3930},  {4541, 4540},
    {4900, 5000},        {9001, 9000},        {9002, 9000},   {9301, 9300},   {9302, 9300},  {9500, 1000010001},
    {9501, 1000010000},  {9502, 9332},        {9503, 9334},   {9504, 9335},   {9505, 6582},  {9506, 6583},
    {9530, 3580},        {9531, 150200},      {9534, 9334},   {9535, 9335},   {9609, 9310},  {12001, 12000},
    {12002, 12000},      {12441, 12440},      {12442, 12440}, {15811, 12000}, {15812, 9000}, {15825, 9508},
    {15830, 702},        {90402, 90020},      {90403, 90040}};

}  // namespace

int32_t SharedImageId(int32_t command) {
  // The binary search needs the table kept ascending by command, so a new pair goes in at its
  // sorted place. The mapping is a single step: 4231 gives 150200, and a command without an entry
  // gives itself.
  const auto* found = std::lower_bound(std::begin(kSharedImages), std::end(kSharedImages), command,
                                       [](const auto& entry, int32_t value) { return entry.first < value; });
  return found != std::end(kSharedImages) && found->first == command ? found->second : command;
}

int32_t ImageIndexOf(const std::vector<int32_t>& imageIds, int32_t command) {
  const int32_t id = SharedImageId(command);
  // The ids must be ascending here; -1 means that the command has no picture.
  const auto found = std::lower_bound(imageIds.begin(), imageIds.end(), id);
  return found != imageIds.end() && *found == id ? static_cast<int32_t>(found - imageIds.begin()) : -1;
}

std::vector<int32_t> LoadToolbarImageIds() {
  const auto data = FindResourceData("TOOLBARIMAGECOMMANDS", "TOOLBARIMAGECOMMANDS");
  if (!data) throw std::runtime_error("The toolbar picture list \"TOOLBARIMAGECOMMANDS\" is missing");
  if (data->Size % 4 != 0) throw std::runtime_error("The toolbar picture list \"TOOLBARIMAGECOMMANDS\" is damaged");
  std::vector<int32_t> ids(data->Size / 4);
  for (size_t i = 0; i < ids.size(); ++i) {
    const uint8_t* bytes = data->Data + 4 * i;
    // Each id is stored low byte first, so the bytes 10 27 00 00 in hex give 10000. Widening to
    // unsigned before shifting keeps a high top byte from overflowing a signed int.
    ids[i] = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                  static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  }
  return ids;
}
