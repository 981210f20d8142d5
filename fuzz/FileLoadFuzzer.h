#pragma once
// A load of fuzz input as a file the program opens: the bytes are put at a path of an in-memory
// file service and opened through LoadDocument into a windowless document, which is paginated
// when the load succeeds and the input is at most `paginateLimit` bytes (pagination of a huge
// damaged document only slows the fuzzer down without reaching new reader code).
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "platform/FakeFileService.h"

struct TFuzzFileLoad {
  const char* Path = "/fuzz";
  int32_t Format = kFormatDetect;
  // A preview asks no questions: a file that is not of the format is refused.
  bool Preview = false;
  size_t PaginateLimit = 1u << 16;

  void Run(std::string bytes, size_t inputSize) const {
    TFakeFileService files;
    files.AddFile(Path, std::move(bytes));
    TSilentLoadUi ui;
    TLoadServices services;
    services.Files = &files;
    services.Ui = &ui;
    TDoc doc(true);
    TDocLoadTarget target(doc);
    if (Preview) target.SetState(dlsPreview, true);
    TDocOpeningOptions options;
    options.FileName = Path;
    options.Format = Format;
    if (LoadDocument(target, options, services) && inputSize <= PaginateLimit) doc.Paginate(0, TDoc::kPaginateAll);
  }
};
