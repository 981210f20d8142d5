// Real RTF files made by other programs, and damaged files of any kind: every one loads or is
// refused cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

using rtftest::TFontEnvironment;
using rtftest::TRtfRun;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RtfCorpus, EveryFileLoadsWithWellFormedParagraphs) {
  QUILLORA_NEEDS_CORPUS();
  TFontEnvironment fonts;
  const std::vector<fs::path> files = FilesIn(testsupport::CorpusDir() / "rtf");
  ASSERT_GE(files.size(), 40u);
  for (const fs::path& file : files) {
    TRtfRun run(testsupport::ReadFileBytes(file), true);
    EXPECT_TRUE(run.Ok) << file;
    for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i) {
      const TPar& par = *run.Document.ParAt(i);
      EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), 0).Ok()) << file << " paragraph " << i;
    }
    // Every paragraph of every story holds only objects of this document, and every paragraph
    // but the main text's last one is whole.
    const TDoc& doc = run.Document;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      const TPar& par = *doc.ParAt(i);
      uint32_t flags = scHandles;
      if (i != doc.StoryCount(stMain) - 1) flags |= scParagraph;
      EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), flags, &doc).Ok()) << file << " paragraph " << i;
    }
    // Range objects end where they start or after it.
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      const TField& field = *doc.FieldAt(i);
      EXPECT_LE(ComparePositions(field.Start, field.End), 0) << file << " range object " << i;
    }
  }
}

TEST(RtfCorpus, DamagedFilesOfAnyKindAreReadOrRefusedCleanly) {
  QUILLORA_NEEDS_CORPUS();
  TFontEnvironment fonts;
  for (const fs::path& file : FilesIn(testsupport::CorpusDir() / "bad")) {
    const std::string bytes = testsupport::ReadFileBytes(file);
    TRtfRun fromFile(bytes, true);
    TRtfRun fromMemory(bytes);
    EXPECT_EQ(fromFile.Text(), fromMemory.Text()) << file;
  }
}

}  // namespace
