#pragma once
// The generated documents of the layout benchmarks: chapters of about a page each, a heading kept
// with its text, four paragraphs of five to eight lines and a small table, as RTF written to a
// file so that it is read as a user's file is.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/DataLocations.h"

inline constexpr char kChapterWords[] =
    "Lines flow into pages: section blocks, columns, story regions and flow boxes hold the lines of "
    "the paragraphs, and tables get a box per cell. ";

inline std::string ChaptersRtf(int32_t chapters) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
      "\\margl1800\\margr1800\\margt1440\\margb1440\n";
  for (int32_t chapter = 0; chapter < chapters; ++chapter) {
    rtf += "\\pard\\plain\\keepn\\sb240\\fs24 Chapter " + std::to_string(chapter) + "\\par\n";
    for (int32_t i = 0; i < 4; ++i) {
      rtf += "\\pard\\plain\\widctlpar\\fs24 ";
      for (int32_t k = 0; k < 5 + (chapter + i) % 4; ++k) rtf += kChapterWords;
      rtf += "\\par\n";
    }
    rtf += "\\trowd\\trgaph108\\cellx2880\\cellx5760\\cellx8640\\pard\\plain\\intbl\\fs24 cell 0\\cell cell 1\\cell "
           "cell 2\\cell\\row\n";
  }
  rtf += "\\pard\\plain\\fs24 The end.\\par}\n";
  return rtf;
}

// The file of a document of that many chapters in the process's temporary folder.
inline std::filesystem::path ChaptersRtfFile(int32_t chapters) {
  const std::filesystem::path file =
      std::filesystem::path(GetTempFolder()) / ("chapters-" + std::to_string(chapters) + ".rtf");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << ChaptersRtf(chapters);
  return file;
}
