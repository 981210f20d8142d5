// Exporting a long document as an e-book: about 600,000 characters of chapters (a heading, body
// paragraphs with formatted runs, a picture every tenth chapter) built into a book in memory
// with the size-limit loop, and written as an EPUB file. The target: under two seconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchServices.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "document/StyleList.h"
#include "formats/epub/EpubBuilder.h"
#include "pictures/PngImage.h"

namespace {

// Times the export of a document that is built once, outside the timed loop. AddBookChapters fills
// it with the style index from HeadingStyle and the image bytes from LogoPng, and BM_SaveDocAsEpub
// paginates it before the first pass, so neither step is measured. Each pass writes to the same
// path. The counters come from the last pass's report and from the file on disk, so its size has
// to be read before it is removed.
const char kText[] =
    "An e-book keeps its page files under a size budget, divides them at headings and writes every "
    "format once as a class of its style sheet, so the book stays small and quick to open. ";

// Matches the built-in id, not a name; without such a style the result is 0, the first index of
// the list.
int32_t HeadingStyle(TDoc& doc) {
  for (int32_t i = 0; i < doc.Styles().Count(); ++i)
    if (doc.Styles()[i]->BuiltinId == bsHeading1) return i;
  return 0;
}

std::vector<uint8_t> LogoPng() {
  TPNGImage image;
  image.SetFormat(64, 48, 24);
  // The largest products are 63 * 4 = 252 and 47 * 5 = 235, so each stays within its own eight
  // bits and the shifted parts do not overlap.
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) image.SetPixel(x, y, static_cast<uint32_t>((x * 4) << 16 | (y * 5) << 8 | 0x40));
  std::vector<uint8_t> bytes;
  image.SaveToStream(bytes);
  return bytes;
}

// Chapters of about 2,000 characters; returns the characters added.
int64_t AddBookChapters(TDoc& doc, int64_t characters) {
  TParFormat heading = DefaultParFormat;
  heading[psStyle] = HeadingStyle(doc);
  // Set on the format itself, so the level is there even when HeadingStyle falls back to 0.
  heading[psOutlineLevel] = 0;
  const TParFormat body = DefaultParFormat;
  const std::vector<uint8_t> logo = LogoPng();
  int64_t added = 0;
  // The total is tested only between chapters, so the last one is always finished and the result
  // can exceed the request; a request of 0 adds nothing.
  for (int32_t chapter = 0; added < characters; ++chapter) {
    TPar* title = doc.AppendPar(stMain, heading);
    title->AppendRecord(csBold, 1);
    title->AppendText("Chapter " + std::to_string(chapter));
    title->AppendRecord(rcSpecialChar, ccParMark);
    added += title->CharCount();
    for (int32_t i = 0; i < 4; ++i) {
      TPar* par = doc.AppendPar(stMain, body);
      for (int32_t k = 0; k < 2; ++k) {
        par->AppendText(kText);
        par->AppendRecord(csItalic, 1);
        par->AppendText("emphasis & <marks>");
        par->AppendRecord(csItalic, 0);
        par->AppendText(" and more. ");
      }
      // Chapters 0, 10, 20 and so on get the picture, in the second body paragraph, after its text
      // and ahead of its mark.
      if (i == 1 && chapter % 10 == 0) {
        auto picture = std::make_unique<TDocPicture>(&doc);
        picture->Image->Kind = pkPng;
        picture->Image->StoreData({}, logo.data(), logo.size());
        // Both sides are 15 times the pixel size (64 by 48), which keeps the picture's
        // proportions.
        picture->Width = 960;
        picture->Height = 720;
        TDocObject* object = doc.AddObject(std::move(picture));
        par->AppendRecord(rcPicture, static_cast<int32_t>(object->Handle));
      }
      par->AppendRecord(rcSpecialChar, ccParMark);
      added += par->CharCount();
    }
  }
  return added;
}

void BM_SaveDocAsEpub(benchmark::State& state) {
  EnsureServices();
  TDoc doc(true);
  doc.InitNew();
  const int64_t characters = AddBookChapters(doc, state.range(0));
  doc.Paginate(0, TDoc::kPaginateAll);
  // The process id keeps benchmarks running side by side from writing to one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("quillora-bench-" + std::to_string(::getpid()) + ".epub");
  TSaveDocAsEbook_Options options;
  options.Title = u"Benchmark";
  const TEpubSettings settings;  // the settings' defaults: the size-limit loop on
  TEpubReport report;
  for (auto _ : state) {
    std::string error;
    if (!SaveDocAsEpub(doc, file, options, settings, error, &report)) state.SkipWithError(error.c_str());
  }
  std::error_code ignored;
  state.counters["characters"] = static_cast<double>(characters);
  state.counters["builds"] = report.Builds;
  state.counters["files"] = static_cast<double>(report.Last.Entries.size());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ignored));
  std::filesystem::remove(file, ignored);
}
BENCHMARK(BM_SaveDocAsEpub)->Arg(600000)->Unit(benchmark::kMillisecond);

}  // namespace
