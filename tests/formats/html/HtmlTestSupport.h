#pragma once
// Documents read from small RTF texts through the real document services, and written as web
// pages into memory or into a folder of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "formats/html/HtmlExport.h"
#include "platform/WholeFiles.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

namespace htmltest {

inline TDocumentServices& Services() {
  static TDocumentServices services;
  return services;
}

// A scratch folder of the test, emptied first.
inline std::filesystem::path ScratchFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("quillora-html-test-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The document an RTF text reads as (written to file first, as the program opens documents).
inline std::unique_ptr<TDoc> ReadRtf(const std::string& rtf, const std::filesystem::path& file) {
  Services();
  if (!WriteWholeFile(file, rtf, TWholeFileOpen::Replace)) return nullptr;
  auto doc = std::make_unique<TDoc>(true);
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(*doc);
  TDocOpeningOptions options;
  options.FileName = file;
  if (!LoadDocument(target, options, services)) return nullptr;
  return doc;
}

// The page the document (or the range) writes into memory.
inline std::string PageOf(TDoc& doc, const TDocRange* range = nullptr, uint32_t situation = 0) {
  TMemory out;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Range = range != nullptr ? *range : MainTextRange(doc);
  options.Flags = sfHtml | sfCopy;
  TSaveServices services;
  services.Situation = situation;
  if (WriteDocument(doc, options, services) != srSaved) return "#failed";
  return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
}

// The page the document writes as a file (its pictures beside it).
inline std::string PageFileOf(TDoc& doc, const std::filesystem::path& file) {
  TDocSavingOptions options;
  options.FileName = file;
  options.Range = MainTextRange(doc);
  options.Flags = sfHtml | sfCopy;
  TSaveServices services;
  if (WriteDocument(doc, options, services) != srSaved) return "#failed";
  std::string page;
  return ReadWholeFile(file, 1 << 26, page) ? page : "#unread";
}

// The page an RTF body writes, read from a file in its own scratch folder.
inline std::string PageOfRtf(const std::string& body, const std::string& header = "") {
  const std::filesystem::path folder = ScratchFolder("page");
  auto doc = ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
                     "{\\f2\\ftech\\fcharset2 Symbol;}}" + header + body + "}",
                     folder / "doc.rtf");
  if (!doc) return "#unread";
  return PageOf(*doc);
}

// The body between "<body" and "</body>".
inline std::string BodyOf(const std::string& page) {
  const size_t start = page.find("<body");
  const size_t end = page.find("</body>");
  if (start == std::string::npos || end == std::string::npos) return page;
  return page.substr(start, end - start);
}

}  // namespace htmltest
