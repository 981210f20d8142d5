#pragma once
// The generated document of the start-up and printing benchmarks: per chapter a bold heading kept
// with its text and five paragraphs of four sentences, about a page each at the default page (400
// chapters give 403 pages), as RTF written to a file so that it is read as a user's file is.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline constexpr char kHeadingDocumentWords[] =
    "The program opens what it is given, lays it out and shows the first page while the rest of the "
    "document is paginated in the background. ";

// The document of that many chapters as the file in folder (made once; kept when it exists).
inline std::filesystem::path HeadingDocumentFile(const std::filesystem::path& folder, int32_t chapters) {
  const std::filesystem::path file =
      folder / (chapters == 400 ? std::string("four-hundred-pages.rtf")
                                : "heading-chapters-" + std::to_string(chapters) + ".rtf");
  if (std::filesystem::exists(file)) return file;
  std::ofstream out(file, std::ios::binary);
  out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n";
  for (int32_t page = 0; page < chapters; ++page) {
    out << "\\pard\\keepn\\sb240\\b\\fs28 Chapter " << page << "\\b0\\fs24\\par\n";
    for (int paragraph = 0; paragraph < 5; ++paragraph) {
      out << "\\pard\\sa120 ";
      for (int sentence = 0; sentence < 4; ++sentence) out << kHeadingDocumentWords;
      out << "\\par\n";
    }
  }
  out << "}\n";
  return file;
}
