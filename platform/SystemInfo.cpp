/*
 * Asks the operating system for the memory size and the account name, and answers a failed query
 * with a fallback value.
 */
#include "platform/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <vector>

int32_t GetTotalPhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return INT32_MAX;
  // Widened before multiplying: 2097152 pages of 4096 bytes are 8589934592 bytes, which is then
  // returned as 2147483647.
  const int64_t total = static_cast<int64_t>(pages) * pageSize;
  return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

std::string GetCurrentUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return {};
  return found->pw_name;
}
