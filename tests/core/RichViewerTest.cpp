#include "core/RichViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CharClasses.h"

namespace {

// Every character 10 pixels wide, 12 in bold.
int32_t TenPixels(std::string_view text, const TRichAttributes& attributes) {
  return static_cast<int32_t>(text.size()) * (attributes.Bold ? 12 : 10);
}

class RichViewerTest : public ::testing::Test {
protected:
  void SetUp() override { BuildCharClasses(false); }
  // The text laid out in lines `available` pixels wide (margin 5 each side).
  TRichViewer& Show(const std::string& text, int32_t available) {
    viewer.Layout.Margin = 5;
    viewer.SetText(text, available + 10);
    return viewer;
  }
  // Each line's text without markup.
  std::vector<std::string> LineTexts() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < viewer.Lines().size(); ++i) {
      std::string line;
      for (const TRichPiece& piece : viewer.LinePieces(i)) line += piece.Text;
      lines.push_back(line);
    }
    return lines;
  }
  TRichViewer viewer{TenPixels};
};

using Lines = std::vector<std::string>;

TEST_F(RichViewerTest, CodesSetTheEmphasisAndColourOfWhatFollows) {
  Show("A ^bword^b and ^R^uname^d rest, ^Bblue^A ^iit^i ^sgone^s^x.", 1000);
  ASSERT_EQ(viewer.Lines().size(), 1u);
  const std::vector<TRichPiece> pieces = viewer.LinePieces(0);
  std::vector<std::string> texts;
  for (const TRichPiece& piece : pieces) texts.push_back(piece.Text);
  EXPECT_EQ(texts, (Lines{"A ", "word", " and ", "name", " rest, ", "blue", " ", "it", " ", "gone", "."}));
  EXPECT_TRUE(pieces[1].Attributes.Bold);
  EXPECT_FALSE(pieces[2].Attributes.Bold) << "the second ^b ends bold";
  EXPECT_EQ(pieces[3].Attributes, (TRichAttributes{false, false, true, false, 'R'})) << "red and underlined";
  EXPECT_EQ(pieces[4].Attributes, TRichAttributes{}) << "^d returns to the defaults";
  EXPECT_EQ(pieces[5].Attributes, (TRichAttributes{false, false, false, false, 'B'})) << "^B is blue, not bold";
  EXPECT_TRUE(pieces[7].Attributes.Italic);
  EXPECT_TRUE(pieces[9].Attributes.StrikeOut);
  EXPECT_EQ(pieces[10].Attributes, TRichAttributes{}) << "^x is dropped and changes nothing";
}

TEST_F(RichViewerTest, LineBreaksAndWrapping) {
  struct TCase {
    const char* Text;
    int32_t Available;
    Lines Expected;
  };
  const TCase cases[] = {
      {"one^ptwo", 1000, {"one", "two"}},
      {"one^p^ptwo", 1000, {"one", "", "two"}},  // an empty line between
      {"text^", 1000, {"text"}},                  // a lone "^" at the end vanishes
      {"^", 1000, {""}},
      {"aaa bbb ccc", 75, {"aaa ", "bbb ccc"}},   // whole words to the next line
      {"aaa bbb ccc", 80, {"aaa bbb ", "ccc"}},   // a run that fills the line exactly stays
      // A full stop after a change of emphasis stays with its word though it overflows; a letter
      // does not.
      {"123456789 ^bword^b.", 150, {"123456789 word."}},
      {"123456789 ^bword^bx", 150, {"123456789 word", "x"}},
      {"123456789 ^bword^b) and", 150, {"123456789 word) ", "and"}},
      // A word wider than the line stands alone (clipped when drawn).
      {"ab ^bsupercalifragilistic^b cd", 100, {"ab ", "supercalifragilistic", " cd"}},
      {"supercalifragilistic", 50, {"supercalifragilistic"}},
      // "^p" right after an overflowing run ends that line, adding no empty one.
      {"supercalifragilistic ^pnext", 50, {"supercalifragilistic ", "next"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Show(c.Text, c.Available);
    EXPECT_EQ(LineTexts(), c.Expected);
    // The lines cover the whole text, one after another.
    size_t offset = 0;
    for (const TMessageLine& line : viewer.Lines()) {
      EXPECT_EQ(line.Offset, offset);
      EXPECT_GT(line.Length, 0u);
      offset += line.Length;
    }
    EXPECT_EQ(offset, std::string(c.Text).size());
  }
}

// "^^" is one caret of the text: it is measured, wrapped and drawn as one character and never
// begins a code with what follows.
TEST_F(RichViewerTest, ADoubledCaretIsOneCharacterOfTheText) {
  struct TCase {
    const char* Text;
    int32_t Available;
    Lines Expected;
    std::vector<bool> Breaks;  // each line ends in a "^p" code
  };
  const TCase cases[] = {
      {"a^^b.rtf", 1000, {"a^b.rtf"}, {false}},
      {"a^^p", 1000, {"a^p"}, {false}},                        // a caret and a "p", no line break
      {"x^^^py", 1000, {"x^", "y"}, {true, false}},            // a caret, then a real "^p"
      {"^^^^ ^bb^b", 1000, {"^^ b"}, {false}},
      {"ab^^", 1000, {"ab^"}, {false}},
      {"ab^^^", 1000, {"ab^"}, {false}},                       // the last lone "^" still vanishes
      // "cc^dd " is 60 pixels and fits beside "ab " in 90; measured with both carets it would not.
      {"ab cc^^dd ee", 90, {"ab cc^dd ", "ee"}, {false, false}},
      {"aaaaaaa ^^^^^^", 80, {"aaaaaaa ", "^^^"}, {false, false}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Show(c.Text, c.Available);
    EXPECT_EQ(LineTexts(), c.Expected);
    std::vector<bool> breaks;
    for (size_t i = 0; i < viewer.Lines().size(); ++i) breaks.push_back(viewer.EndsInLineBreak(i));
    EXPECT_EQ(breaks, c.Breaks);
    size_t offset = 0;
    for (const TMessageLine& line : viewer.Lines()) {
      EXPECT_EQ(line.Offset, offset);
      offset += line.Length;
    }
    EXPECT_EQ(offset, std::string(c.Text).size());
  }
  // The bold code after a doubled caret still acts.
  Show("^^^bbold", 1000);
  ASSERT_EQ(viewer.LinePieces(0).size(), 2u);
  EXPECT_EQ(viewer.LinePieces(0)[0].Text, "^");
  EXPECT_TRUE(viewer.LinePieces(0)[1].Attributes.Bold);
}

TEST_F(RichViewerTest, ALineStartsInTheStateTheLineBeforeLeft) {
  Show("^R^bred bold words that wrap^d plain", 100);
  const Lines lines = LineTexts();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(viewer.Lines()[1].Start, (TRichAttributes{true, false, false, false, 'R'}));
  EXPECT_EQ(viewer.LinePieces(1).front().Attributes.Color, 'R');
  EXPECT_EQ(viewer.LinePieces(lines.size() - 1).back().Attributes, TRichAttributes{});
  // A wider viewer lays the text out again.
  viewer.SetWidth(1000);
  EXPECT_EQ(LineTexts(), Lines{"red bold words that wrap plain"});
  viewer.Layout.HeaderHeight = 50;
  EXPECT_EQ(viewer.LineTop(2, 15), 50 + 5 + 30);
}

TEST_F(RichViewerTest, AnEmptyTextHasNoLines) {
  Show("", 100);
  EXPECT_TRUE(viewer.Lines().empty());
  EXPECT_TRUE(viewer.LinePieces(0).empty());
}

}  // namespace
