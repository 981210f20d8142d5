#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DetectionSupport.h"
#include "files/LoadState.h"
#include "files/RtfLexer.h"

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
std::vector<std::string> Tokens(TLoadState& state) {
  std::vector<std::string> tokens;
  for (;;) {
    state.Refill();
    if (state.Pos >= state.Limit) break;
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
  }
  return tokens;
}

std::string GeneratedRtf(size_t size) {
  std::string rtf = "{\\rtf1\\ansi\\deff0";
  const char* words[] = {"\\b", "\\b0 ", "\\li-720 ", "\\zoomtofitpage ", "\\PAR\r\n", "\\u-4064?", "\\fs24",
                         "\\private1 ", "\\unknownwordhere ", "\\'e9\\'0a", "{\\*\\generator x;}", "\\~", "\\{"};
  for (size_t i = 0; rtf.size() < size; ++i) {
    rtf += words[i % 13];
    rtf += std::string(i % 17, static_cast<char>('a' + i % 26));  // shifts every later token a little
    if (i % 5 == 0) rtf += "\xe9\xe8";
  }
  return rtf + "}";
}

TEST(ReadWindow, RtfReadFromAFileEqualsRtfReadFromMemory) {
  const std::string rtf = GeneratedRtf(200 * 1024);
  TDetection fromFile(rtf);
  fromFile.State->FormatCheckPhase = false;
  const std::vector<std::string> fileTokens = Tokens(*fromFile.State);

  TDetection fromMemory("");
  fromMemory.State->StartMemoryWindow(rtf.data(), static_cast<int32_t>(rtf.size()));
  const std::vector<std::string> memoryTokens = Tokens(*fromMemory.State);

  EXPECT_GT(memoryTokens.size(), 10000u);
  EXPECT_EQ(std::count(memoryTokens.begin(), memoryTokens.end(), "bad escape"), 0);
  ASSERT_EQ(fileTokens.size(), memoryTokens.size());
  for (size_t i = 0; i < fileTokens.size(); ++i) ASSERT_EQ(fileTokens[i], memoryTokens[i]) << "token " << i;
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
