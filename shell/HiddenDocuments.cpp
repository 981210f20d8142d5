/*
 * Loads a document from RTF text held in memory through the general LoadDocument path; empty text
 * and any standard exception both come back as false.
 */
#include "shell/HiddenDocuments.h"

#include <exception>

#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"

bool LoadHiddenDocument(TDoc& doc, const std::string& text, const char* name) {
  if (text.empty()) return false;
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.Source = kSourceMemory;
  options.Format = kFormatRtf;
  options.FileName = name;
  // The options point into the caller's string, which must outlive the load.
  options.Buffer = text.data();
  options.BufferSize = static_cast<int32_t>(text.size());
  try {
    return LoadDocument(target, options, services);
  } catch (const std::exception&) {
    return false;
  }
}
