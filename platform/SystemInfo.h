#pragma once
// Facts about the machine and the user that the program reads from the system.
#include <cstdint>
#include <string>

// The physical memory in bytes, at most 2147483647 (the program keeps it in 32 bits).
int32_t GetTotalPhysicalMemory();
// The login name of the user running the program (UTF-8); empty when the system has none.
std::string GetCurrentUserName();
