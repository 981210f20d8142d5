#pragma once
// A load of fuzz input from memory into a windowless document, as the readers of documents
// get it: the state, the target and the services a reader needs, for one input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"

struct TFuzzLoad {
  TFuzzLoad(const uint8_t* data, size_t size, int32_t format, const char* fileName) {
    Services.Ui = &Ui;
    Options.Source = kSourceMemory;
    Options.Format = format;
    Options.FileName = fileName;
    State = std::make_unique<TLoadState>(Target, Options, Services);
    State->Format = format;
    State->StartMemoryWindow(data, static_cast<int32_t>(size));
  }

  TSilentLoadUi Ui;
  TLoadServices Services;
  TDoc Doc{true};
  TDocLoadTarget Target{Doc};
  TDocOpeningOptions Options;
  std::unique_ptr<TLoadState> State;
};
