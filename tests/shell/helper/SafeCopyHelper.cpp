// A program run that crashes: it opens a document with the document dispatcher, types into it,
// writes the document's Safe Copy, types more, says so through a marker file (put in place whole,
// by a rename) and waits to be killed.
//
//   tests_shell_safe_copy_helper <home> <document> <marker>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/DataLocations.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/SafeCopies.h"
#include "platform/FileService.h"
#include "services/DocumentServices.h"
#include "shell/documents/DocDispatcher.h"
#include "support/RecordingDispatcherHost.h"

namespace {

// The step that failed, told on the error output for the test's log, as the exit code.
int Failed(int code, const char* step) {
  std::fprintf(stderr, "safe copy helper: %s failed\n", step);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Failed(2, "reading the arguments");
  const std::string home = argv[1];
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  TProgramLocation location;
  location.ProgramFileName = home + "/bin/quillora";
  location.ProgramFolder = home + "/bin/";
  SetProgramLocation(location);
  TDocumentServices services;
  TRecordingPlacement placement;
  TRecordingDispatcherHost host;
  TDocDispatcher dispatcher(host, placement);
  if (!dispatcher.OpenPath(argv[2])) return Failed(3, "opening the document");
  TOpenDoc& entry = *dispatcher.Docs().back();
  TPar* par = entry.Doc->ParAt(0);
  static const char kTyped[] = "Typed ";
  if (par == nullptr || !par->InsertStream(par->CharToOffset(0), reinterpret_cast<const uint8_t*>(kTyped), 6))
    return Failed(4, "typing");
  entry.Doc->Modified = 1;
  if (!SaveSafeCopy(*entry.Doc, entry.SafeCopy, SafeCopyFolder(), std::string(), TSaveServices()))
    return Failed(5, "writing the Safe Copy");
  // Typed after the round: lost with the crash.
  static const char kLater[] = "Later ";
  if (!par->InsertStream(par->CharToOffset(0), reinterpret_cast<const uint8_t*>(kLater), 6))
    return Failed(6, "typing after the copy");
  // The marker appears whole or not at all: the test reads it as soon as it exists.
  const std::string marker = argv[3];
  const std::string part = marker + ".part";
  {
    std::ofstream out(part);
    out << entry.SafeCopy.FileName.string();
    if (!out.flush()) return Failed(7, "writing the marker");
  }
  if (std::rename(part.c_str(), marker.c_str()) != 0) return Failed(8, "putting the marker in place");
  for (;;) pause();
}
