#pragma once
// Which picture of the button image strips belongs to a command. The strips hold one 16-pixel
// cell per id of an ascending id list; some commands borrow the picture of another id.
#include <cstdint>
#include <vector>

// The id whose picture the command shows (itself when it has its own).
int32_t SharedImageId(int32_t command);
// Position of the command's picture in the ascending id list, or -1 when it has none.
int32_t ImageIndexOf(const std::vector<int32_t>& imageIds, int32_t command);

// Ids of the pictures that no command uses directly.
inline constexpr int32_t kBlankImageId = 0;
inline constexpr int32_t kFirstPlaceholderImageId = 151000;  // six of them, for commands without a picture
inline constexpr int32_t kPlaceholderImageCount = 6;
inline constexpr int32_t kBoxImageId = 1000000000;

// The ascending id list of the embedded strips ("TOOLBARIMAGECOMMANDS": little-endian 32-bit
// numbers). Throws when the resource is missing or not a whole number of entries.
std::vector<int32_t> LoadToolbarImageIds();
