// Loading speed of DOCX against RTF: a generated document of about 500 pages, and one of about
// 4,000 (styles, a multi-level list, a table every few pages) packed as a DOCX package, and the
// same document as our RTF writer writes it, both opened through LoadDocument from files. The
// 500-page DOCX load should stay under a second; a DOCX load should take at most one and a half
// times the RTF load of the same document, in time and in instructions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "BenchServices.h"
#include "core/DataLocations.h"
#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"
#include "formats/xml/Xml.h"
#include "formats/zip/ZipFile.h"

namespace {

// Builds a word-processing package from concatenated XML strings, then measures how long it and
// its RTF twin take to open. The three part builders feed Files, which packs the parts, loads the
// package, counts and paginates it, and writes the loaded document back as RTF. The result is
// cached per chapter count, so the DOCX and RTF benchmarks share one pair of files whichever runs
// first. Each calls Files before its timing loop, which keeps the generation out of the figures.
// The last benchmark parses the main part straight from memory, with neither files nor a document
// model.
constexpr const char* kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Chapters for about 500 and about 4,000 pages at the default page and fonts.
constexpr int kChapters = 710;
// Eight times kChapters (8 * 710 = 5680), so a load whose cost grows linearly takes about eight
// times as long.
constexpr int kLongChapters = 5680;

// Goes into the XML as it stands, so it must hold no ampersand or angle bracket. The blank at the
// end separates one repetition from the next.
const char kWords[] =
    "Packages hold parts, parts hold elements, and the reader walks them into paragraphs, runs and "
    "tables of the document model. ";

// The text is not escaped, so callers pass only characters that are plain in XML. rPr is the inner
// markup of the run properties; when empty, the element is left out altogether. Space is preserved
// because kWords ends in a blank that would otherwise be open to trimming between runs.
std::string Run(const std::string& text, const std::string& rPr = {}) {
  return "<w:r>" + (rPr.empty() ? "" : "<w:rPr>" + rPr + "</w:rPr>") + "<w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r>";
}

// About one page per chapter: a heading, three body paragraphs with some formatted runs, three
// list items, and every third chapter a table of four rows and three columns.
std::string DocumentPart(int chapters) {
  std::string body;
  for (int chapter = 0; chapter < chapters; ++chapter) {
    body += "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>" + Run("Chapter " + std::to_string(chapter)) + "</w:p>";
    for (int i = 0; i < 3; ++i) {
      std::string runs;
      // Gives 4 to 6 runs: chapter 1 has paragraphs of 5, 6 and 4. The three paragraphs of a
      // chapter thus always add up to 15 runs, while their lengths vary. Within a paragraph the
      // runs go plain, bold, coloured italic, then plain again.
      for (int k = 0; k < 4 + (chapter + i) % 3; ++k)
        runs += Run(kWords, k % 3 == 1 ? "<w:b/>" : k % 3 == 2 ? "<w:i/><w:color w:val=\"1F4E79\"/>" : "");
      body += "<w:p><w:pPr><w:pStyle w:val=\"Body\"/></w:pPr>" + runs + "</w:p>";
    }
    // The levels go 0, 1, 0. All chapters use the same numId, so they belong to one list that runs
    // through the whole document.
    for (int i = 0; i < 3; ++i)
      body += "<w:p><w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"" + std::to_string(i % 2) +
              "\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" + Run("List item " + std::to_string(i)) + "</w:p>";
    // Chapters 0, 3, 6 and so on: 237 tables in the document of 710 chapters. The heading of the
    // next chapter keeps two tables from touching, since adjacent ones could be read as one.
    if (chapter % 3 == 0) {
      body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>"
              "<w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
      for (int row = 0; row < 4; ++row) {
        body += "<w:tr>";
        for (int cell = 0; cell < 3; ++cell)
          body += "<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr><w:p>" +
                  Run("Cell " + std::to_string(row) + "." + std::to_string(cell)) + "</w:p></w:tc>";
        body += "</w:tr>";
      }
      body += "</w:tbl>";
    }
  }
  // The section properties have to be the last child of the body. The page is 12240 by 15840
  // twips, which is 8.5 by 11 inches.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document") + kNamespaces +
         "><w:body>" + body + "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr></w:body></w:document>";
}

// The style ids here must match those DocumentPart refers to: Heading1, Body, ListParagraph and
// TableGrid. Font sizes are in half-points, so 22 is 11 pt and 32 is 16 pt.
std::string StylesPart() {
  return std::string("<w:styles") + kNamespaces +
         "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Liberation Serif\"/><w:sz w:val=\"22\"/></w:rPr>"
         "</w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" w:lineRule=\"auto\"/></w:pPr>"
         "</w:pPrDefault></w:docDefaults>"
         "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
         "<w:next w:val=\"Body\"/><w:pPr><w:keepNext/><w:spacing w:before=\"240\"/><w:outlineLvl w:val=\"0\"/></w:pPr>"
         "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"Body\"><w:name w:val=\"Body Text\"/><w:basedOn w:val=\"Normal\"/>"
         "<w:pPr><w:jc w:val=\"both\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"1440\"/></w:tabs></w:pPr></w:style>"
         "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
         "<w:basedOn w:val=\"Normal\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:style>"
         "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
         "<w:tblPr><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
         "</w:tblPr></w:style>"
         "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/><w:basedOn w:val=\"TableNormal\"/>"
         "<w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/>"
         "<w:bottom w:val=\"single\" w:sz=\"4\"/><w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/>"
         "<w:insideV w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr></w:style></w:styles>";
}

// A paragraph's numId 1 leads to the num element, and from there to abstract list 0. Only levels 0
// and 1 are defined, which covers the i % 2 of DocumentPart; a deeper item there needs a level
// here.
std::string NumberingPart() {
  return std::string("<w:numbering") + kNamespaces +
         "><w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/>"
         "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
         "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
         "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%2)\"/>"
         "<w:pPr><w:ind w:left=\"1440\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
}

// The two files, made once for the run.
struct TFiles {
  std::filesystem::path Docx;
  // Written from the document loaded out of Docx, not generated separately, so both loads read the
  // same content.
  std::filesystem::path Rtf;
  int32_t Paragraphs = 0;
  int32_t Pages = 0;
};

// The returned reference stays valid when another size is added later, because a std::map does not
// move its elements.
const TFiles& Files(int chapters) {
  static std::map<int, TFiles> all;
  if (const auto it = all.find(chapters); it != all.end()) return it->second;
  const TFiles& files = all[chapters] = [chapters] {
    EnsureServices();
    TFiles made;
    const std::filesystem::path folder = GetTempFolder();
    // The chapter count in the name keeps the two sizes from overwriting each other.
    made.Docx = folder / ("bench-" + std::to_string(chapters) + ".docx");
    made.Rtf = folder / ("bench-" + std::to_string(chapters) + ".rtf");
    // Part names start with a slash here, while the archive entries below are named without one.
    const std::string overrides =
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "wordprocessingml.document.main+xml\"/><Override PartName=\"/word/styles.xml\" ContentType=\""
        "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/><Override PartName=\""
        "/word/numbering.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."
        "numbering+xml\"/>";
    TZipFile zip;
    // The chain stops at the first failure. Finish has to come last, and before the package is
    // loaded below.
    bool ok = zip.CreateArchive(made.Docx) &&
              zip.AddBytes("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                           "content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
                               overrides + "</Types>",
                           "[Content_Types].xml") &&
              zip.AddBytes(DocumentPart(chapters), "word/document.xml") && zip.AddBytes(StylesPart(), "word/styles.xml") &&
              zip.AddBytes(NumberingPart(), "word/numbering.xml") && zip.Finish();
    TDoc doc(true);
    ok = ok && LoadBenchFile(made.Docx, doc);
    made.Paragraphs = doc.StoryCount(stMain);
    // Pages are laid out here, before they are counted, so the timed loads include no pagination.
    doc.Paginate(0, TDoc::kPaginateAll);
    made.Pages = doc.PageCount();
    TSaveServices saveServices;
    TDocSavingOptions options;
    options.Flags = sfCopy;
    options.Format = kFormatRtf;
    options.FileName = made.Rtf;
    options.Range = MainTextRange(doc);
    ok = ok && WriteDocument(doc, options, saveServices) == srSaved;
    // Ends the whole run, since timings of a missing or partial file would mean nothing.
    if (!ok) std::abort();
    return made;
  }();
  return files;
}

// The timed load of both benchmarks, apart from the load that makes the files, so that an
// instruction count can take it alone (scripts/bench --table counts inside it).
[[gnu::noinline]] bool TimedLoad(const std::filesystem::path& file, TDoc& doc) { return LoadBenchFile(file, doc); }

// Argument: the chapters.
void BM_LoadGeneratedDocx(benchmark::State& state) {
  const TFiles& files = Files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh document for each iteration; making and destroying it counts towards the measured
    // time.
    TDoc doc(true);
    if (!TimedLoad(files.Docx, doc)) state.SkipWithError("the DOCX did not load");
    benchmark::DoNotOptimize(doc.ParCount());
  }
  state.counters["paragraphs"] = files.Paragraphs;
  state.counters["pages"] = files.Pages;
  // The size of the compressed package, so it does not compare directly with the RTF benchmark's
  // plain byte count.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(files.Docx));
}
BENCHMARK(BM_LoadGeneratedDocx)->ArgName("chapters")->Arg(kChapters)->Arg(kLongChapters)->Unit(benchmark::kMillisecond);

void BM_LoadSameDocumentAsRtf(benchmark::State& state) {
  const TFiles& files = Files(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TDoc doc(true);
    if (!TimedLoad(files.Rtf, doc)) state.SkipWithError("the RTF did not load");
    benchmark::DoNotOptimize(doc.ParCount());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(files.Rtf));
}
BENCHMARK(BM_LoadSameDocumentAsRtf)->ArgName("chapters")->Arg(kChapters)->Arg(kLongChapters)->Unit(benchmark::kMillisecond);

// The part of the DOCX load that is the XML element tree of the main part alone.
void BM_ParseDocumentPart(benchmark::State& state) {
  EnsureServices();
  // Built once outside the loop, so only the parsing is timed, without unzipping or file access.
  const std::string part = DocumentPart(kChapters);
  for (auto _ : state) {
    TXmlRun run;
    benchmark::DoNotOptimize(LoadXmlBuffer(run, part, "word/document.xml").Count());
  }
  // The uncompressed XML, unlike the DOCX load's counter of the same name.
  state.counters["bytes"] = static_cast<double>(part.size());
}
BENCHMARK(BM_ParseDocumentPart)->Unit(benchmark::kMillisecond);

}  // namespace
