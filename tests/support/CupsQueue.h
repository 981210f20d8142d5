#pragma once
// The private CUPS queue that scripts/test starts for the run (scripts/cups-queue): its name, the
// folder where its cups-pdf backend writes each job as a PDF file, and the page log where the
// server notes each finished job ("id sides media title"). Tests that print to it skip without
// it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "support/TestSupport.h"

namespace testsupport {

struct TCupsQueue {
  std::string Name;
  std::filesystem::path Out;
  std::filesystem::path PageLog;

  // The queue the environment names; nullopt without one.
  static std::optional<TCupsQueue> FromEnvironment() {
    const char* name = std::getenv("QUILLORA_CUPS_QUEUE");
    const char* server = std::getenv("CUPS_SERVER");
    const char* out = std::getenv("QUILLORA_CUPS_OUT");
    const char* log = std::getenv("QUILLORA_CUPS_PAGE_LOG");
    if (!name || !*name || !server || !out || !log) return std::nullopt;
    return TCupsQueue{name, out, log};
  }
  static constexpr const char* kMissing =
      "no private CUPS queue: QUILLORA_CUPS_QUEUE and CUPS_SERVER are not set (scripts/test starts one with "
      "scripts/cups-queue)";

  // The PDF file the queue wrote for a job whose title holds the text, once poppler reads it
  // whole; empty after a minute without it.
  std::filesystem::path WaitForOutput(const std::string& title) const {
    for (int tries = 0; tries < 600; ++tries) {
      std::error_code error;
      for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(Out, error)) {
        if (entry.path().filename().string().find(title) == std::string::npos || entry.path().extension() != ".pdf")
          continue;
        if (CommandOutput("pdfinfo '" + entry.path().string() + "' 2>/dev/null").find("Pages:") != std::string::npos)
          return entry.path();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  // The page log's line of the job whose title holds the text, once the job is done; empty after
  // a minute without it.
  std::string WaitForPageLog(const std::string& title) const {
    for (int tries = 0; tries < 600; ++tries) {
      std::ifstream in(PageLog);
      std::string line, found;
      while (std::getline(in, line))
        if (line.find(title) != std::string::npos) found = line;
      if (!found.empty()) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }
};

}  // namespace testsupport
