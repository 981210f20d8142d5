#pragma once
// The document services of a benchmark run, with the program's own fonts.
#include <cstdlib>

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
