#pragma once
// A start that only names documents hands them to a running instance of the same user and ends.
#include <filesystem>
#include <string>
#include <vector>

struct THandOffResult {
  // Every document went over: this run ends.
  bool Ended = false;
  // Documents this run opens itself: none was taken, the connection broke, or a path the frame
  // cannot carry.
  std::vector<std::string> Remaining;
};

// mode 1 opens, 2 prints (request 2 or 3 per file); other modes keep everything here. own is
// this run's socket, skipped.
THandOffResult PassToRunningInstance(const std::vector<std::string>& files, int mode,
                                     const std::filesystem::path& folder, const std::filesystem::path& own = {});
