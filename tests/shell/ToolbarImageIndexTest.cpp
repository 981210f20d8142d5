/*
 * Checks the lookup from a command number to a picture's position in an id list, including
 * commands that borrow another command's picture.
 */
#include "shell/toolbars/ToolbarImageIndex.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolbarImageIndex, LooksUpOwnAndSharedPictures) {
  const std::vector<int32_t> ids = {kBlankImageId, 100,    702,        3640,       9000,      12000,
                                    150200,        151000, 1000000000, 1000010000, 1000010001};
  // The index is the position in ids, so 9001 has no entry of its own but borrows 9000's slot 4,
  // while 99 neither has an entry nor borrows one and gives -1.
  const struct {
    int32_t command, index;
  } cases[] = {
      {0, 0},           {100, 1},         {9000, 4},         {9001, 4},         {9002, 4},   {15812, 4},
      {4230, 3},        {4234, 1},        {15830, 2},        {12001, 5},        {15811, 5},  {4231, 6},
      {9531, 6},        {9500, 10},       {9501, 9},         {1000000000, 8},   {2000000000, -1},
      {4232, -1},       {99, -1},         {101, -1},         {-5, -1},          {0x7FFFFFFF, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageIndexOf(ids, c.command), c.index) << c.command;
  EXPECT_EQ(ImageIndexOf({}, 0), -1);
  EXPECT_EQ(SharedImageId(90403), 90040);
  EXPECT_EQ(SharedImageId(90404), 90404);
}

}  // namespace
