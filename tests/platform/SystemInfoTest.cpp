/*
 * Checks that physical memory exceeds 16 MiB and that the user name is non-empty, without NULs,
 * and "root" for effective user 0.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(SystemInfo, MemoryAndUser) {
  EXPECT_GT(GetTotalPhysicalMemory(), 16 * 1024 * 1024);
  const std::string user = GetCurrentUserName();
  if (geteuid() == 0) {
    EXPECT_EQ(user, "root");
  }
  EXPECT_FALSE(user.empty());
  EXPECT_EQ(user.find('\0'), std::string::npos);
}

}  // namespace
