#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DetectionSupport.h"
#include "files/LoadState.h"
#include "files/rtf/RtfLexer.h"

using loadfakes::TDetection;

namespace {

std::string Pattern(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return data;
}

TEST(ReadWindow, EveryByteOnceWithZerosBehindTheData) {
  const size_t sizes[] = {0, 1, 31, 32, 33, 65535, 65536, 65567, 65568, 65569, 65600, 131077, 200000};
  const int steps[] = {1, 7, 31};
  for (const size_t size : sizes) {
    const std::string content = Pattern(size);
    for (const int step : steps) {
      TDetection window(content);
      TLoadState& state = *window.State;
      state.FormatCheckPhase = false;
      std::string read;
      for (;;) {
        state.Refill();
        // The window never shows stale bytes behind its data, and keeps 32 unread bytes
        // while the file has them.
        for (int i = 0; i < kWindowGuard; ++i) ASSERT_EQ(state.Buffer[state.Limit + i], 0) << size << "/" << step;
        ASSERT_TRUE(state.Limit - state.Pos >= kWindowMinUnread || state.WindowOffset + state.Limit == state.FileSize);
        ASSERT_LE(state.Limit, kWindowMaxData);
        if (state.Pos >= state.Limit) break;
        const int take = std::min(step, state.Limit - state.Pos);
        read.append(reinterpret_cast<const char*>(state.Buffer + state.Pos), static_cast<size_t>(take));
        state.Pos += take;
      }
      EXPECT_TRUE(state.AtEnd());
      EXPECT_EQ(read, content) << size << "/" << step;
    }
  }
}

// The tokens of RTF text as a reader consumes them from the window: control words with their
// parameters, \'hh escapes, symbols, braces, and text (runs joined, so that where a window
// ends does not show).
// Where a token lies in the source, and what kind it is ('w' word, 'h' escapes, 't' text...).
struct TSpan {
  int64_t Start = 0, End = 0;
  char Kind = 0;
};

std::vector<std::string> Tokens(TLoadState& state, std::vector<TSpan>* spans = nullptr,
                                std::vector<int64_t>* windowEnds = nullptr) {
  std::vector<std::string> tokens;
  for (;;) {
    state.Refill();
    if (windowEnds && (windowEnds->empty() || windowEnds->back() != state.WindowOffset + state.Limit))
      windowEnds->push_back(state.WindowOffset + state.Limit);
    if (state.Pos >= state.Limit) break;
    const int64_t start = state.Position();
    char* p = reinterpret_cast<char*>(state.Buffer + state.Pos);
    const int left = state.Limit - state.Pos;
    if (p[0] == '\\' && ControlWordLetterAt(p)) {
      TRtfWord word;
      ScanControlWord(p + 1, word);
      tokens.push_back("w:" + std::string(word.Text, word.WordLength) + ":" + std::to_string(FindControlWord(word)) +
                       ":" + std::to_string(ParamLength(word)) + ":" + std::to_string(ParamValue(word)));
      state.Pos += 1 + word.Length;
    } else if (p[0] == '\\' && p[1] == '\'') {
      const int budget = std::min(32, left / 4 * 4);
      const int decoded = (budget - DecodeHexEscapes(p, budget)) / 4;
      if (decoded == 0) {
        tokens.push_back("bad escape");
        state.Pos += 2;
      } else {
        tokens.push_back("h:" + std::string(p, static_cast<size_t>(decoded)));
        state.Pos += 4 * decoded;
      }
    } else if (p[0] == '\\') {
      tokens.push_back(std::string("s:") + p[1]);
      state.Pos += 2;
    } else if (p[0] == '{' || p[0] == '}') {
      tokens.push_back(std::string(1, p[0]));
      state.Pos += 1;
    } else {
      const int run = std::max(1, CountPlainAsciiBytes(p, left) + CountHighBytes(p, left));
      std::string text(p, static_cast<size_t>(std::min(run, left)));
      if (!tokens.empty() && tokens.back().rfind("t:", 0) == 0) tokens.back() += text;
      else tokens.push_back("t:" + text);
      state.Pos += static_cast<int32_t>(text.size());
    }
    if (spans) spans->push_back({start, state.Position(), tokens.back()[0]});
  }
  return tokens;
}

// shift plain bytes after the header move every later token, and so what meets each window
// boundary.
std::string GeneratedRtf(size_t size, size_t shift = 0) {
  std::string rtf = "{\\rtf1\\ansi\\deff0 " + std::string(shift, 'x');
  const char* words[] = {"\\b", "\\b0 ", "\\li-720 ", "\\zoomtofitpage ", "\\PAR\r\n", "\\u-4064?", "\\fs24",
                         "\\private1 ", "\\unknownwordhere ", "\\'e9\\'0a", "{\\*\\generator x;}", "\\~", "\\{"};
  for (size_t i = 0; rtf.size() < size; ++i) {
    rtf += words[i % 13];
    rtf += std::string(i % 17, static_cast<char>('a' + i % 26));  // shifts every later token a little
    if (i % 5 == 0) rtf += "\xe9\xe8";
  }
  return rtf + "}";
}

// Reads the generated RTF from a file and from memory; both must give the same tokens.
// Answers the tokens' places in the text and the boundaries between the file's windows.
void ReadBothWays(const std::string& rtf, std::vector<TSpan>& spans, std::vector<int64_t>& boundaries) {
  TDetection fromFile(rtf);
  fromFile.State->FormatCheckPhase = false;
  boundaries.clear();
  const std::vector<std::string> fileTokens = Tokens(*fromFile.State, nullptr, &boundaries);
  boundaries.pop_back();  // the end of the file

  TDetection fromMemory("");
  fromMemory.State->StartMemoryWindow(rtf.data(), static_cast<int32_t>(rtf.size()));
  spans.clear();
  const std::vector<std::string> memoryTokens = Tokens(*fromMemory.State, &spans);

  EXPECT_GT(memoryTokens.size(), 10000u);
  EXPECT_EQ(std::count(memoryTokens.begin(), memoryTokens.end(), "bad escape"), 0);
  ASSERT_EQ(fileTokens.size(), memoryTokens.size());
  for (size_t i = 0; i < fileTokens.size(); ++i) ASSERT_EQ(fileTokens[i], memoryTokens[i]) << "token " << i;
}

TEST(ReadWindow, RtfReadFromAFileEqualsRtfReadFromMemory) {
  std::vector<TSpan> spans;
  std::vector<int64_t> boundaries;
  ReadBothWays(GeneratedRtf(200 * 1024), spans, boundaries);
  ASSERT_GE(boundaries.size(), 3u);
  // Moved by the right number of bytes, a control word or an escape run lies across each
  // boundary between two windows; the text reads the same both ways then too.
  const std::vector<TSpan> unshifted = spans;
  const std::vector<int64_t> ends = boundaries;
  for (const int64_t end : ends) {
    for (const char kind : {'w', 'h'}) {
      SCOPED_TRACE(std::string(1, kind) + " across " + std::to_string(end));
      const auto last = std::find_if(unshifted.rbegin(), unshifted.rend(),
                                     [&](const TSpan& s) { return s.Kind == kind && s.Start < end; });
      ASSERT_NE(last, unshifted.rend());
      const size_t shift = static_cast<size_t>(end - 1 - last->Start);
      ReadBothWays(GeneratedRtf(200 * 1024, shift), spans, boundaries);
      ASSERT_NE(std::find(boundaries.begin(), boundaries.end(), end), boundaries.end());
      const auto across = std::find_if(spans.begin(), spans.end(), [&](const TSpan& s) { return s.Start < end && end < s.End; });
      ASSERT_NE(across, spans.end());
      EXPECT_EQ(across->Kind, kind);
    }
  }
}

TEST(ReadWindow, AFileThatShrinksWhileReadEndsWhereItsBytesEnd) {
  const std::string content = Pattern(200000);
  TDetection window(content);
  TLoadState& state = *window.State;
  window.Files.Find("/file")->Data.resize(70000);  // cut by another program after the first window
  std::string read;
  for (int steps = 0; steps < 1000000; ++steps) {
    state.Refill();
    if (state.Pos >= state.Limit) break;
    read += static_cast<char>(state.Buffer[state.Pos++]);
  }
  EXPECT_TRUE(state.AtEnd());
  EXPECT_EQ(read, content.substr(0, 70000));
}

TEST(ReadWindow, MemoryCopiesArePaddedWithZeros) {
  const std::string text = "\\par";
  TDetection window("");
  window.State->StartMemoryWindow(text.data(), 4);
  EXPECT_EQ(window.State->Limit, 4);
  for (int i = 0; i < kWindowGuard; ++i) EXPECT_EQ(window.State->Buffer[4 + i], 0);
  TRtfWord word;
  ScanControlWord(reinterpret_cast<char*>(window.State->Buffer) + 1, word);  // stops at the padding
  EXPECT_EQ(word.Length, 3);
  window.State->Pos = 4;
  window.State->Refill();  // a memory window has nothing more
  EXPECT_TRUE(window.State->AtEnd());
}

}  // namespace
