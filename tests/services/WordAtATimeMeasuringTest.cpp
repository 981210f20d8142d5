// Plain text is measured a word at a time: a word's widths are summed and tested against the line
// once. Laid out that way, a document must give exactly the lines (their characters, stream
// lengths, heights, hyphenation and positions) and the pages of measuring every byte on its own.
// Compared here over generated documents that mix everything a run of text meets (sizes, faces,
// spacing wider and narrower, kerning, capitals, raised text, tabs of every kind, hyphens,
// automatic hyphenation, alignment, narrow columns, words longer than the line) and over the
// corpus's documents, with the installed fonts of a real start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/LayoutDump.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/ParLines.h"
#include "services/DocumentServices.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Every line of the document's paragraphs, with its measured values and positions, then the pages.
std::string DescribeLayout(const TDoc& doc) {
  std::ostringstream out;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = *doc.ParAt(p);
    for (int32_t i = 0; i < par.LineCount(); ++i) {
      const TLine& line = *par.Lines[static_cast<size_t>(i)];
      out << p << "." << i << " chars " << line.FirstChar << "+" << line.CharCount << " stream " << line.StreamStart
          << "+" << line.StreamLength << " heights " << line.Ascent << "/" << line.Descent << "/"
          << line.TextAscent() << "/" << line.FineAscent() << " height " << line.Height
          << (line.Hyphenated ? " hyphenated" : "") << " at";
      for (const int32_t x : LinePositions(line)) out << " " << x;
      out << "\n";
    }
  }
  out << DumpLayout(doc, INT_MAX);
  return out.str();
}

// "" when the descriptions agree, else their first differing line, each way.
std::string FirstDifference(const std::string& reference, const std::string& measured) {
  std::istringstream a(reference), b(measured);
  std::string lineA, lineB;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "";
    if (moreA != moreB || lineA != lineB)
      return "line " + std::to_string(number) + ":\n  every byte:     " + (moreA ? lineA : "(end)") +
             "\n  word at a time: " + (moreB ? lineB : "(end)");
  }
}

// Reads and lays out the file measuring a word at a time or every byte on its own; empty when
// the file cannot be read.
std::string LaidOut(const fs::path& file, bool wordAtATime) {
  SetWordAtATimeMeasuring(wordAtATime);
  TDoc doc(true);
  std::string description;
  if (ReadDocumentFile(doc, file)) {
    doc.Paginate(0, TDoc::kPaginateAll);
    description = DescribeLayout(doc);
  }
  SetWordAtATimeMeasuring(true);
  return description;
}

// An RTF document of random paragraphs.
std::string GeneratedRtf(std::mt19937& random) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const kWords[] = {
      "the", "a", "of", "measure", "typographical", "incomprehensibilities", "well-known", "x", "W", "MMMM",
      "iiiii", "line-breaking", "antidisestablishmentarianism", "fifty-five", "cafe", "Zoe's", "dog's", "naive",
      "--", "-", "1234.56", "7.5", "AVAV", "To", "Wa", "fi", "supercalifragilisticexpialidocious", "o'clock"};
  std::ostringstream rtf;
  rtf << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
         "{\\f2\\fmodern Courier New;}{\\f3\\fswiss Carlito;}}";
  if (pick(2)) rtf << "\\hyphauto1";
  rtf << "\\paperw" << 4000 + pick(9000) << "\\margl720\\margr720";
  if (pick(4) == 0) rtf << "\\sectd\\cols2\\colsx360";
  rtf << "\n";
  const int paragraphs = 8 + pick(12);
  for (int p = 0; p < paragraphs; ++p) {
    rtf << "\\pard";
    static const char* const kAlignments[] = {"", "\\qc", "\\qr", "\\qj"};
    rtf << kAlignments[pick(4)];
    if (pick(3) == 0) rtf << "\\li" << pick(1440) << "\\fi" << pick(1440) - 720 << "\\ri" << pick(1440);
    const bool tabs = pick(3) == 0;
    if (tabs) {
      static const char* const kKinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
      for (int t = 1; t <= 4; ++t) rtf << kKinds[pick(4)] << "\\tx" << t * (500 + pick(700));
    }
    if (pick(5) == 0) rtf << "\\sl-" << 200 + pick(300) << "\\slmult0";
    rtf << "\n";
    const int runs = 1 + pick(6);
    for (int r = 0; r < runs; ++r) {
      rtf << "{\\f" << pick(4) << "\\fs" << 12 + 2 * pick(20);
      if (pick(3) == 0) rtf << "\\b";
      if (pick(3) == 0) rtf << "\\i";
      if (pick(4) == 0) rtf << "\\expndtw" << pick(80) - 20;
      if (pick(5) == 0) rtf << "\\kerning1";
      if (pick(8) == 0) rtf << "\\scaps";
      if (pick(8) == 0) rtf << "\\caps";
      if (pick(8) == 0) rtf << "\\up" << 2 + pick(6);
      if (pick(8) == 0) rtf << "\\super";
      rtf << " ";
      const int words = 1 + pick(40);
      for (int w = 0; w < words; ++w) {
        rtf << kWords[pick(static_cast<int>(std::size(kWords)))];
        switch (pick(16)) {
          case 0: rtf << (tabs || pick(2) ? "\\tab " : "  "); break;
          case 1: rtf << "\\~"; break;
          case 2: rtf << "\\_"; break;
          case 3: rtf << "\\-"; break;
          case 4: rtf << "\\emdash "; break;
          case 5: rtf << "\\line "; break;
          case 6: rtf << "   "; break;
          default: rtf << " "; break;
        }
      }
      rtf << "}";
    }
    rtf << "\\par\n";
  }
  rtf << "}";
  return rtf.str();
}

class WordAtATimeMeasuring : public ::testing::Test {
protected:
  const TDocumentServices FServices;
};

TEST_F(WordAtATimeMeasuring, GivesTheLinesOfMeasuringEveryByteInGeneratedDocuments) {
  std::mt19937 random(20261217);
  const testsupport::TempDir dir;
  const fs::path file = dir / "generated.rtf";
  // First the cases where the positions inside words count: text after a centred, right and
  // decimal tab, a tab before the break opportunity the line is cut back to, and automatic
  // hyphenation of a word that overflows.
  const char* const kCases[] = {
      "\\pard\\tqr\\tx5000\\tqc\\tx7000 one\\tab right aligned words\\tab centred words here\\par",
      "\\pard\\tqdec\\tx4000 amount\\tab 1234.56 and more words after it\\par",
      "\\pard\\tqr\\tx9000 a\\tab right aligned text that runs on past the end of the line so that it breaks "
      "somewhere in the middle of these words\\par",
      "\\pard\\tqc\\tx3000\\tqr\\tx6000\\tqdec\\tx8000 x\\tab centre\\tab right\\tab 77.5 tail words\\par",
      "\\pard\\tqdec\\tx1500\\tqdec\\tx3000 long words to fill a line first\\line a\\tab 123456.789\\tab 5.25\\tab and "
      "then more words that run past the end of the line\\line b\\tab 1.5\\tab 22222.125\\tab and words again that "
      "run on\\par",
  };
  for (const char* body : kCases) {
    const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\hyphauto1"
                                        "\\paperw8000\\margl720\\margr720\n") + body + "}";
    testsupport::WriteFileBytes(file, rtf);
    const std::string reference = LaidOut(file, false);
    ASSERT_FALSE(reference.empty()) << rtf;
    EXPECT_EQ(FirstDifference(reference, LaidOut(file, true)), "") << rtf;
  }
  for (int round = 0; round < 60; ++round) {
    const std::string rtf = GeneratedRtf(random);
    testsupport::WriteFileBytes(file, rtf);
    const std::string reference = LaidOut(file, false);
    ASSERT_FALSE(reference.empty()) << rtf;
    const std::string difference = FirstDifference(reference, LaidOut(file, true));
    ASSERT_EQ(difference, "") << "round " << round << ":\n" << rtf;
  }
}

TEST_F(WordAtATimeMeasuring, GivesTheLinesOfMeasuringEveryByteInTheCorpus) {
  QUILLORA_NEEDS_CORPUS();
  const fs::path corpus = *testsupport::FindCorpus();
  int compared = 0;
  for (const char* folder : {"rtf", "docx", "odt", "doc"}) {
    if (!fs::is_directory(corpus / folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(corpus / folder))
      if (entry.is_regular_file() && entry.file_size() <= 512 * 1024) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string reference = LaidOut(file, false);
      if (reference.empty()) continue;  // encrypted or damaged on purpose
      EXPECT_EQ(FirstDifference(reference, LaidOut(file, true)), "") << file;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
