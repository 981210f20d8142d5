// Round trips through our own package: every corpus document that opens (DOCX, RTF, ODT),
// written as DOCX and read back by our DOCX reader, is the document it was, bar what the format
// cannot keep (the reviewed list below). The sweep runs in parts, which the test shards share out;
// the table of each part's results goes to build/docx-roundtrip-<part>.txt, the packages and our main text of each go to build/docx-roundtrip/ for the checks with other
// programs (scripts/roundtrip-check docx).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "DocxWriterSupport.h"
#include "formats/odt/OdtReader.h"
#include "support/TestSupport.h"

using namespace docxwritetest;
namespace fs = std::filesystem;

namespace {

// What the package cannot keep, by document: the start of the difference our reader finds. Each
// entry was looked at; a document that comes back equal must leave the list.
const std::map<std::string, std::string> kReviewed = {
    // Metafile pictures go into the package as PNG renderings, whose natural size is their pixel
    // size; OLE objects go as their pictures.
    {"docx/2exe.docx", "paragraph 0, item 0: object sizes differ"},
    {"docx/EmbeddedOutlook.docx", "paragraph 2, item 1: object sizes differ"},
    {"docx/VariousPictures.docx", "paragraph 5, item 0: object sizes differ"},
    {"docx/drawing.docx", "paragraph 9, item 447: object sizes differ"},
    {"docx/image_with_textbox_caption.docx", "paragraph 0, item 0: object sizes differ"},
    {"docx/poi-EmbeddedDocument.docx", "paragraph 2, item 0: object sizes differ"},
    {"docx/testWORD_EMFAndAttachments.docx", "paragraph 0, item 39: object sizes differ"},
    {"docx/testWORD_embedded_pdf.docx", "paragraph 1, item 0: object sizes differ"},
    {"docx/testWORD_embeded.docx", "paragraph 11, item 0: object sizes differ"},
    {"docx/testWPSAttachment.docx", "paragraph 0, item 0: object sizes differ"},
    {"docx/tika-EmbeddedDocument.docx", "paragraph 2, item 0: object sizes differ"},
    {"docx/testPDFEmbeddingAndEmbedded.docx", "paragraph 2, item 0: object sizes differ"},
    {"docx/stress008.docx", "paragraph 784, item 1: object sizes differ"},
    {"docx/stress010.docx", "paragraph 1253, item 0: object sizes differ"},
    {"rtf/testRTFEmbeddedFiles.rtf", "paragraph 1, item 0: kind 1/29 vs 1/28"},
    {"rtf/testRTFEmbeddedLink.rtf", "paragraph 0, item 0: kind 1/29 vs 1/28"},
    {"docx/test_recursive_embedded.docx", "paragraph 2, item 0: object sizes differ"},
    // A row's end has no paragraph of its own in a package (nor a paragraph format): the reader
    // gives the row's end mark the default paragraph format.
    {"rtf/testRTFTIKA_2899.rtf", "paragraph 20: line spacing 276 vs 240"},
    {"rtf/testRTF_npeFromWMFInTikaServer.rtf", "paragraph 2: line spacing 276 vs 240"},
    // A last paragraph without a paragraph mark gets one: every "p" ends in a mark.
    {"docx/Bug60341.docx", "paragraph 0: 0 vs 1 items"},
    {"docx/testAltChunkHTML.docx", "paragraph 0: 0 vs 1 items"},
    // Text is Unicode in a package: the reader gives it the variant of its face that its code
    // page asks for, so ASCII text of a face with a non-Western charset comes back in the face's
    // Western variant (the same face; no look is lost).
    {"rtf/testRTFWithCurlyBraces.rtf", "paragraph 1, item 0: font arial/204 vs arial/0"},
    {"rtf/testRTFJapanese.rtf", "paragraph 14, item 0: font ms gothic/128 vs ms gothic/0"},
    // A style's "no proofing" is written as "noProof", which the reader takes from direct
    // formatting only (in a style it changes nothing).
    {"odt/LibreOfficeWriter_odt_1.3.odt", "style 5: language set in one only"},
    {"odt/preformattedTextParentStyle.odt", "style 21: language set in one only"},
    {"odt/sourceText.odt", "style 21: language set in one only"},
    // A style's on/off property that its base already has on is not repeated: the style is
    // bold through its base, as before.
    {"odt/testODT-TIKA-6000.odt", "style 3: bold set in one only"},
    // A document without a style sheet: a package read back always has one (the reader's
    // default "Normal").
    {"rtf/accent.rtf", "0 vs 1 styles"},
    {"rtf/bookmark.rtf", "0 vs 1 styles"},
    {"rtf/footnote.rtf", "0 vs 1 styles"},
    {"rtf/image.rtf", "0 vs 1 styles"},
    {"rtf/list_multiparagraph.rtf", "0 vs 1 styles"},
    {"rtf/table_error_codes.rtf", "0 vs 1 styles"},
    {"rtf/table_nested.rtf", "0 vs 1 styles"},
    {"rtf/table_nested_malformed_itap.rtf", "0 vs 1 styles"},
    {"rtf/table_simple.rtf", "0 vs 1 styles"},
    {"rtf/testFontAfterBufferedText.rtf", "0 vs 1 styles"},
    {"rtf/testRTFTIKA_2500.rtf", "0 vs 1 styles"},
    {"rtf/testRTFTIKA_2883.rtf", "0 vs 1 styles"},
    {"rtf/testRTFTableCellSeparation.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUmlautSpaces.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUmlautSpaces2.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUnicodeGothic.rtf", "0 vs 1 styles"},
    {"rtf/testRTFUnicodeUCNControlWordCharacterDoubling.rtf", "0 vs 1 styles"},
    {"rtf/testRTFWindowsCodepage1250.rtf", "0 vs 1 styles"},
    {"rtf/testRTFWordPadCzechCharacters.rtf", "0 vs 1 styles"},
    {"rtf/testRTF_nestedHyperlinkPageRef.rtf", "0 vs 1 styles"},
    {"rtf/testRTF_parInsideHyperlink.rtf", "0 vs 1 styles"},
};

// Differences not resolved yet, by document, each still to be looked at; listed so that a new
// difference fails and a resolved one must leave the list.
const std::map<std::string, std::string> kOpen = {
};

// A part of the sweep: every Parts-th file of a folder, from the Part-th on, and how many of them
// at least are written and come back equal.
struct TRoundTripPart {
  const char* Name;
  const char* Folder;
  std::vector<std::string> Extensions;
  int Part, Parts;
  int Written, Equal;
};

const TRoundTripPart kParts[] = {
    {"docx0", "docx", {".docx", ".dotx", ".docm"}, 0, 3, 65, 65},
    {"docx1", "docx", {".docx", ".dotx", ".docm"}, 1, 3, 65, 67},
    {"docx2", "docx", {".docx", ".dotx", ".docm"}, 2, 3, 65, 67},
    {"rtf", "rtf", {".rtf"}, 0, 1, 40, 15},
    {"odt", "odt", {".odt", ".ott"}, 0, 1, 40, 41},
};

std::vector<fs::path> FilesIn(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Opens a file of any format our readers take, as the program opens it.
bool OpenAny(TDoc& doc, const std::string& bytes, const std::string& name) {
  const TDocReader docx = DocReaderOf(kFormatDocx);
  const TDocReader odt = DocReaderOf(kFormatOdt);
  RegisterDocReader(kFormatDocx, ReadDocxDocument);
  RegisterDocReader(kFormatOdt, ReadOdtDocument);
  rtftest::TRtfReaderRegistered rtf;
  loadfakes::TMessages messages;
  TFakeFileService files;
  loadfakes::TScriptedUi ui;
  files.AddFile("/" + name, bytes);
  TLoadServices services;
  services.Files = &files;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.FileName = "/" + name;
  const bool ok = LoadDocument(target, options, services);
  RegisterDocReader(kFormatOdt, odt);
  RegisterDocReader(kFormatDocx, docx);
  return ok;
}

std::string MainText(const TDoc& doc) {
  std::vector<const TPar*> pars;
  for (int32_t i = 0; i < doc.StoryCount(stMain); ++i) pars.push_back(doc.ParAt(i));
  return rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars));
}

class DocxWriterRoundTrip : public ::testing::TestWithParam<TRoundTripPart> {};

TEST_P(DocxWriterRoundTrip, EveryCorpusDocumentReadsBackAsTheSameDocument) {
  const TRoundTripPart& part = GetParam();
  if (!fs::exists(testsupport::CorpusDir() / part.Folder))
    GTEST_SKIP() << "no corpus folder " << testsupport::CorpusDir() / part.Folder;
  TEnvironment environment;
  // Pictures are read, and metafiles rendered for the package, as in the program.
  RegisterPictureServices(&PictureFormatServices());
  const fs::path out = testsupport::SourceDir() / "build" / "docx-roundtrip";
  std::error_code error;
  fs::create_directories(out, error);
  std::ofstream table(testsupport::SourceDir() / "build" / ("docx-roundtrip-" + std::string(part.Name) + ".txt"));
  int equal = 0;
  int written = 0;
  const std::vector<fs::path> files = FilesIn(testsupport::CorpusDir() / part.Folder, part.Extensions);
  for (size_t index = static_cast<size_t>(part.Part); index < files.size(); index += static_cast<size_t>(part.Parts)) {
    const fs::path& file = files[index];
    const std::string key = std::string(part.Folder) + "/" + file.filename().string();
    std::string result;
    TDoc first(true);
    if (!OpenAny(first, testsupport::ReadFileBytes(file), file.filename().string())) {
      table << key << "\tnot opened\n";
      continue;
    }
    const std::string package = WritePackage(first, sfCopy);
    if (package.empty()) {
      ADD_FAILURE() << key << ": the package was not written";
      table << key << "\tWRITE FAILED\n";
      continue;
    }
    ++written;
    const std::string stem = std::string(part.Folder) + "-" + file.stem().string();
    testsupport::WriteFileBytes(out / (stem + ".docx"), package);
    testsupport::WriteFileBytes(out / (stem + ".txt"), MainText(first));
    TDoc second(true);
    if (!OpenAny(second, package, "again.docx")) {
      ADD_FAILURE() << key << ": our package was not read back";
      table << key << "\tNOT READ BACK\n";
      continue;
    }
    TDocCompareOptions options;
    options.Properties = true;
    result = CompareDocs(first, second, options);
    const auto reviewed = kReviewed.find(key);
    if (result.empty()) {
      ++equal;
      table << key << "\tequal\n";
      EXPECT_EQ(reviewed, kReviewed.end()) << key << " comes back equal: it leaves the reviewed list";
      EXPECT_EQ(kOpen.find(key), kOpen.end()) << key << " comes back equal: it leaves the open list";
      continue;
    }
    if (reviewed != kReviewed.end() && result.rfind(reviewed->second, 0) == 0) {
      table << key << "\treviewed: " << result << "\n";
      continue;
    }
    const auto open = kOpen.find(key);
    if (open != kOpen.end() && result == open->second) {
      table << key << "\topen: " << result << "\n";
      continue;
    }
    table << key << "\tDIFFERS: " << result << "\n";
    ADD_FAILURE() << key << ": " << result;
  }
  RegisterPictureServices(nullptr);
  EXPECT_GE(written, part.Written);
  EXPECT_GE(equal, part.Equal);
}

INSTANTIATE_TEST_SUITE_P(Parts, DocxWriterRoundTrip, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<TRoundTripPart>& info) { return std::string(info.param.Name); });

}  // namespace
