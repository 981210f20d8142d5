// Feeds DOCX packages to the loader and the DOCX reader, into a windowless document, and
// paginates what it read. An input that starts like a ZIP file is taken as the whole package;
// any other input is cut at the lines "----" into the main part, the styles, the numbering, the
// footnotes and the main part's relationships, which are packed with fixed content types, so
// that the fuzzer spends its time in the XML the reader walks rather than in the ZIP headers.
// Run with libFuzzer's -timeout so that a reader or layout that loops is reported. Inputs above
// 64 KB are read but not laid out: the long real documents of the seed corpus would spend the
// time limit in the layout of their tables rather than in the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FileLoadFuzzer.h"
#include "services/DocumentServices.h"
#include "support/ZipBuilder.h"

namespace {

constexpr std::string_view kTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
    "wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
    "wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
    "wordprocessingml.numbering+xml\"/>"
    "<Override PartName=\"/word/footnotes.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
    "wordprocessingml.footnotes+xml\"/></Types>";

std::string PackageOf(std::string_view input) {
  if (input.substr(0, 2) == "PK") return std::string(input);
  static const char* const kParts[] = {"word/document.xml", "word/styles.xml", "word/numbering.xml",
                                       "word/footnotes.xml", "word/_rels/document.xml.rels"};
  testsupport::TZipBuilder zip;
  zip.Add("[Content_Types].xml", std::string(kTypes), false);
  size_t part = 0;
  while (part < std::size(kParts)) {
    const size_t cut = input.find("\n----\n");
    zip.Add(kParts[part++], std::string(input.substr(0, cut)), false);
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 6);
  }
  return zip.Build();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The project's font configuration, so that layout measures with the same faces as the tests.
  setenv("FONTCONFIG_FILE", QUILLORA_FONTS_CONF, 0);
  // Made once for the run: the managers, the layout and the readers.
  static TDocumentServices services;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  const TFuzzFileLoad load{"/fuzz.docx"};
  load.Run(PackageOf(std::string_view(reinterpret_cast<const char*>(data), size)), size);
  return 0;
}
