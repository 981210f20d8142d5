#pragma once
// The document services of a benchmark run, with the program's own fonts.
#include <cstdlib>
#include <filesystem>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"

// Made on first use; they last for the whole run and are never undone, so that no static's
// destruction order matters at exit.
inline void EnsureServices() {
  static const TDocumentServices* services = [] {
    setenv("FONTCONFIG_FILE", QUILLORA_SOURCE_DIR "/fonts.conf", 0);
    return new TDocumentServices;
  }();
  (void)services;
}

// Opens a document file the way a user's file is opened, without asking anything.
inline bool LoadBenchFile(const std::filesystem::path& file, TDoc& doc) {
  TDocLoadTarget target(doc);
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocOpeningOptions options;
  options.FileName = file;
  return LoadDocument(target, options, services);
}
