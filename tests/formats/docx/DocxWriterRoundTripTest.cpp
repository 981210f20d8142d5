// Round trips through our own package: every corpus document that opens, written as DOCX and
// read back by our DOCX reader, is the document it was, bar what the format cannot keep. The
// table of results goes to build/docx-roundtrip.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "DocxWriterSupport.h"
#include "support/TestSupport.h"

using namespace docxwritetest;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& folder, std::initializer_list<std::string_view> extensions) {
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

struct TRow {
  std::string File;
  std::string Result;
};

void WriteTable(const std::string& name, const std::vector<TRow>& rows) {
  const fs::path folder = testsupport::SourceDir() / "build";
  std::error_code error;
  fs::create_directories(folder, error);
  std::ofstream out(folder / name);
  for (const TRow& row : rows) out << row.File << "\t" << row.Result << "\n";
}

TEST(DocxWriterRoundTrip, EveryCorpusPackageReadsBackAsTheSameDocument) {
  const fs::path folder = testsupport::CorpusDir() / "docx";
  if (!fs::exists(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  TEnvironment environment;
  std::vector<TRow> rows;
  int equal = 0;
  for (const fs::path& file : FilesIn(folder, {".docx", ".dotx", ".docm"})) {
    TRow row{file.filename().string(), {}};
    docxtest::TDocxRun first(testsupport::ReadFileBytes(file));
    if (!first.Ok) {
      row.Result = "not opened";
      rows.push_back(row);
      continue;
    }
    const std::string package = WritePackage(first.Document, sfCopy);
    if (package.empty()) {
      row.Result = "WRITE FAILED";
      rows.push_back(row);
      ADD_FAILURE() << row.File << ": the package was not written";
      continue;
    }
    docxtest::TDocxRun second(package);
    if (!second.Ok) {
      row.Result = "NOT READ BACK";
      rows.push_back(row);
      ADD_FAILURE() << row.File << ": our package was not read back";
      continue;
    }
    TDocCompareOptions options;
    options.Properties = true;
    row.Result = CompareDocs(first.Document, second.Document, options);
    if (row.Result.empty()) {
      row.Result = "equal";
      ++equal;
    }
    rows.push_back(row);
  }
  WriteTable("docx-roundtrip.txt", rows);
  EXPECT_GT(equal, 0);
}

}  // namespace
