#pragma once
// How many pages, words, sentences, characters, paragraphs, lines, notes and pictures the
// selection or the document holds, and the report the Statistics command shows.
//
// Scoped flags narrow the work: 118 is a quick word count (status bar, find dialog) that counts
// only words and characters; 117 serves document-information fields and leaves paragraphs,
// lines and sentences out.
#include <cstdint>
#include <string>

class TDoc;

struct TDocStatistics {
  int32_t Pages = 0;
  int32_t Words = 0;
  int32_t Sentences = 0;
  int32_t CharsWithoutSpaces = 0;
  int32_t CharsWithSpaces = 0;
  int32_t Paragraphs = 0;
  int32_t Lines = 0;
  int32_t Footnotes = 0;
  int32_t Endnotes = 0;
  int32_t Pictures = 0;
  int32_t FileSize = 0;
  int32_t Format = 0;
};

// Counts the selection, or without one the text stories (or the header or footer being edited).
void ComputeStatistics(TDoc& doc, TDocStatistics& stats);

// The report's caption and text (lines separated by carriage returns).
struct TStatisticsReport {
  std::string Caption;
  std::string Text;
};
TStatisticsReport BuildStatisticsReport(TDoc& doc, const TDocStatistics& stats);
// Computes the statistics and shows the report in a message dialog with an OK button.
void ShowStatistics(TDoc& doc);
