#include "shell/documents/HiddenDocuments.h"

#include <exception>

#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"

bool LoadRichTextFromMemory(TDoc& doc, const void* data, size_t size, const std::filesystem::path& name) {
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.Source = kSourceMemory;
  options.Format = kFormatRtf;
  options.FileName = name;
  options.Buffer = data;
  options.BufferSize = static_cast<int32_t>(size);
  return LoadDocument(target, options, services);
}

bool LoadHiddenDocument(TDoc& doc, const std::string& text, const char* name) {
  if (text.empty()) return false;
  try {
    return LoadRichTextFromMemory(doc, text.data(), text.size(), name);
  } catch (const std::exception&) {
    return false;
  }
}
