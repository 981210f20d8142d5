#pragma once
// Writes documents as DOCX packages through the save dispatcher, opens the package's parts and
// reads it back with the DOCX reader.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DocxTestSupport.h"
#include "files/rtf/RtfReadBack.h"
#include "document/DocCompare.h"
#include "document/StyleList.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "formats/docx/DocxWriter.h"
#include "formats/zip/UnpackedZip.h"
#include "platform/FakeFileService.h"

namespace docxwritetest {

// The DOCX writer registered (and a fixed clock) for the life of the object.
class TWriterEnvironment {
public:
  TWriterEnvironment() {
    RegisterDocWriter(kFormatDocx, WriteDocx);
    SetDocxWriterClock([] { return std::time_t{1767225600}; });
  }
  ~TWriterEnvironment() {
    SetDocxWriterClock({});
    RegisterDocWriter(kFormatDocx, nullptr);
  }
  TWriterEnvironment(const TWriterEnvironment&) = delete;
  TWriterEnvironment& operator=(const TWriterEnvironment&) = delete;
};

// Fonts, tabs and messages of a test, with the writer.
struct TEnvironment {
  rtftest::TFontEnvironment Fonts;
  docxtest::TTabEnvironment Tabs;
  TWriterEnvironment Writer;
};

// A document with one style "Normal" and the paragraphs (each ended by a mark).
inline void MakeDoc(TDoc& doc, const std::vector<std::string>& pars) {
  doc.Properties.Created = 0;
  doc.Properties.Revised = 0;
  if (doc.Styles().Count() == 0) {
    TStyle* normal = doc.Styles().AddNew();
    normal->Name = "Normal";
    normal->DisplayName = "Normal";
    normal->BuiltinId = 0;
    normal->NextStyle = 0;
  }
  while (doc.StoryCount(stMain) < static_cast<int32_t>(pars.size())) doc.AppendPar(stMain, DefaultParFormat);
  for (size_t i = 0; i < pars.size(); ++i) {
    TPar& par = *doc.ParAt(static_cast<int32_t>(i));
    par.AppendText(pars[i]);
    par.AppendRecord(rcSpecialChar, ccParMark);
  }
}

// The package of a document (the whole main text unless a range is given), or "" when the save
// failed.
inline std::string WritePackage(TDoc& doc, uint8_t flags = 0, const TSaveServices& services = {},
                                const TDocRange* range = nullptr) {
  TMemory memory;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &memory;
  options.Format = kFormatDocx;
  options.Flags = flags;
  options.Range = range != nullptr ? *range : MainTextRange(doc);
  if (WriteDocument(doc, options, services) != srSaved) return {};
  return std::string(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()));
}

// A document read from an RTF body (behind the plainest header).
inline bool ReadRtf(TDoc& doc, const std::string& body) {
  doc.Properties.Created = 0;
  // A style sheet of one style unless the body has its own.
  const std::string styles = body.find("\\stylesheet") == std::string::npos ? "{\\stylesheet{\\s0 Normal;}}" : "";
  return rtftest::ReadInto(doc, "{\\rtf1\\ansi " + styles + body + "}");
}

// A package read back, written again and read back again: empty when the second reading is the
// first. (A document built by hand or read from another format may differ from its first
// reading where the reader completes what every document it reads has: list levels, note labels.)
inline std::string SecondRoundTrip(const std::string& package) {
  docxtest::TDocxRun first(package);
  if (!first.Ok) return "not read back";
  const std::string again = WritePackage(first.Document, sfCopy);
  if (again.empty()) return "not written again";
  docxtest::TDocxRun second(again);
  if (!second.Ok) return "not read back again";
  return CompareDocs(first.Document, second.Document);
}

// The entries of a package.
class TPackageView {
public:
  explicit TPackageView(const std::string& bytes) {
    FFiles.AddFile("/package.docx", bytes);
    FOpened = FFiles.OpenReadOnly("/package.docx");
    if (FOpened.File) FZip = std::make_unique<TUnpackedZip>(*FOpened.File);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (FZip)
      for (int i = 0; i < FZip->Count(); ++i) names.push_back(FZip->Name(i));
    return names;
  }
  std::string Part(const std::string& name) {
    std::string text;
    if (FZip) FZip->ReadEntry(name, text);
    return text;
  }

private:
  TFakeFileService FFiles;
  TFileOpenResult FOpened;
  std::unique_ptr<TUnpackedZip> FZip;
};

// How often part occurs in text.
inline int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The text from the first "<start" after from to the end tag of its element (the first word of
// start), which must not nest.
inline std::string ElementText(const std::string& text, const std::string& start, size_t from = 0) {
  const size_t at = text.find("<" + start, from);
  if (at == std::string::npos) return {};
  const std::string name = start.substr(0, start.find(' '));
  const size_t end = text.find("</" + name + ">", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end + name.size() + 3 - at);
}

}  // namespace docxwritetest
