// The XML stream writer writes what the tree writer writes for the same elements (so a part
// written either way is the same text), and hands its text on to a sink in pieces.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "formats/xml/Xml.h"
#include "formats/xml/XmlStreamWriter.h"

namespace {

// One step of building a part, done both ways.
struct TStart {
  std::string Name;
};
struct TAttr {
  std::string Name, Value;  // 8-bit, byte for byte
};
struct TAttrWide {
  std::string Name;
  std::u16string Value;
};
// Use it at most once per element and before any children: ByTree assigns the text, so a second
// one would replace the first, while the tree writer puts text ahead of child elements.
struct TText {
  std::u16string Text;
};
struct TComment {
  std::string Name, Value;
};
struct TEnd {};
using TStep = std::variant<TStart, TAttr, TAttrWide, TText, TComment, TEnd>;

// Replays the steps on a tree, with the open elements kept as a stack whose back receives
// attributes, text and children. The steps need exactly one root, and attributes or text must fall
// between its start and end.
std::string ByTree(const std::vector<TStep>& steps, bool preserve) {
  TXmlRun run;
  run.XmlMarkPreserveSpace = preserve;
  std::vector<TXML*> open;
  TXML* root = nullptr;
  for (const TStep& step : steps) {
    if (const auto* start = std::get_if<TStart>(&step)) {
      TXML& element = open.empty() ? run.AddTree(start->Name) : open.back()->AddChild(start->Name);
      // Remembered separately because the stack is empty again once the root has ended.
      if (root == nullptr) root = &element;
      open.push_back(&element);
    } else if (const auto* attr = std::get_if<TAttr>(&step)) {
      open.back()->AddAttrLatin1(attr->Name, attr->Value);
    } else if (const auto* wide = std::get_if<TAttrWide>(&step)) {
      open.back()->AddAttrWide(wide->Name, wide->Value);
    } else if (const auto* text = std::get_if<TText>(&step)) {
      open.back()->Text = text->Text;
    } else if (const auto* comment = std::get_if<TComment>(&step)) {
      // A comment is a child element flagged as such. It is not pushed on the stack, so it takes
      // no TEnd.
      TXML& element = open.back()->AddChild(comment->Name);
      element.IsComment = true;
      std::u16string value;
      // Going through unsigned char keeps byte E9 as U+00E9; where char is signed, a direct cast
      // would give U+FFE9.
      for (const char c : comment->Value) value += static_cast<char16_t>(static_cast<unsigned char>(c));
      element.Text = value;
    } else {
      open.pop_back();
    }
  }
  return XmlToText(*root, "<?x?>");
}

// Sends the same steps straight to the stream writer, which tracks the open elements itself;
// Prolog has to come before the first element.
std::string ByStream(const std::vector<TStep>& steps, bool preserve) {
  TXmlStreamWriter out;
  out.MarkPreserveSpace = preserve;
  out.Prolog("<?x?>");
  for (const TStep& step : steps) {
    if (const auto* start = std::get_if<TStart>(&step)) out.Start(start->Name);
    else if (const auto* attr = std::get_if<TAttr>(&step)) out.Attr(attr->Name, attr->Value);
    else if (const auto* wide = std::get_if<TAttrWide>(&step)) out.AttrWide(wide->Name, wide->Value);
    else if (const auto* text = std::get_if<TText>(&step)) out.Text(text->Text);
    else if (const auto* comment = std::get_if<TComment>(&step)) out.Comment(comment->Name, comment->Value);
    else out.End();
  }
  // Reports a step list with a missing TEnd as such, not just as a difference in the text.
  EXPECT_EQ(out.Depth(), 0u);
  return out.Take();
}

TEST(XmlStreamWriter, WritesWhatTheTreeWriterWrites) {
  struct TCase {
    const char* What;
    std::vector<TStep> Steps;
  };
  const std::u16string lone = {u'a', static_cast<char16_t>(0xD800), u'b'};
  // D83D DE00 is the pair for U+1F600: 0x10000 + (0x3D << 10) + 0x200. In the array above, D800 is
  // followed by a letter and so stays half a character.
  const std::u16string pair = {u'x', static_cast<char16_t>(0xD83D), static_cast<char16_t>(0xDE00), u'y'};
  // Literals such as "\x01" "e" are split because a hex escape takes in every hex digit after it:
  // unsplit, it would be the single character 1E.
  const TCase cases[] = {
      {"an empty root", {TStart{"r"}, TEnd{}}},
      {"empty children close themselves, others end",
       {TStart{"w:p"}, TStart{"w:pPr"}, TEnd{}, TStart{"w:r"}, TStart{"w:t"}, TText{u"x"}, TEnd{}, TEnd{}, TEnd{}}},
      {"markup in text and attributes",
       {TStart{"a"}, TAttr{"v", "1 < 2 & \"3\" > 'x'"}, TText{u"1 < 2 & \"3\" > 'x'"}, TEnd{}}},
      {"tabs, line ends and control characters",
       {TStart{"a"}, TAttr{"v", "a\tb\nc\rd\x01" "e"}, TText{u"a\tb\nc\rd\x01" "e\x1F"}, TEnd{}}},
      {"8-bit attribute values are characters of their byte", {TStart{"a"}, TAttr{"v", "caf\xE9 \xFF"}, TEnd{}}},
      {"wide attributes and text in other scripts",
       {TStart{"a"}, TAttrWide{"w:name", u"Γειά σου & 日本"}, TText{u"Γειά <日本>"}, TEnd{}}},
      {"surrogates: a pair is one character, a lone half and non-characters are replaced",
       {TStart{"a"}, TAttrWide{"v", pair + lone}, TText{lone + pair + u"\uFFFE\uFFFF"}, TEnd{}}},
      {"spaces at either end of text", {TStart{"a"}, TStart{"t"}, TText{u" lead"}, TEnd{}, TStart{"t"},
                                         TText{u"trail "}, TEnd{}, TStart{"t"}, TText{u"in side"}, TEnd{}, TEnd{}}},
      {"comments keep hyphens apart and take any character",
       {TStart{"a"}, TComment{"qrw:x", "a--b---c-"}, TComment{"qrw:-y", "caf\xE9 <&>"}, TComment{"qrw:e", ""}, TEnd{}}},
      {"comments, children and text together",
       {TStart{"a"}, TText{u"t"}, TStart{"b"}, TAttr{"k", "1"}, TEnd{}, TComment{"c", "2"}, TEnd{}}},
  };
  // Agreement is what counts here; the tests further down compare with literal text.
  for (const TCase& c : cases)
    for (const bool preserve : {false, true}) {
      SCOPED_TRACE(std::string(c.What) + (preserve ? " (spaces marked)" : ""));
      EXPECT_EQ(ByStream(c.Steps, preserve), ByTree(c.Steps, preserve));
    }
}

TEST(XmlStreamWriter, CountsChildrenAndWritesNumbersAndWNames) {
  TXmlStreamWriter out;
  out.Start("root");
  EXPECT_EQ(out.Children(), 0);
  out.WStart("p");
  out.WAttr("id", int64_t{-42});
  out.WAttr("val", "x");
  // Does not fit in 32 bits, so a narrowing on the way to the text would show.
  out.Attr("n", int64_t{9000000000});
  out.End();
  out.Comment("c", "v");
  out.Raw("<x/><y/>");
  // Children counts for the innermost open element, which is root again after p has ended; the
  // content of p plays no part.
  EXPECT_EQ(out.Children(), 3);  // an element, a comment and what Raw wrote, once
  out.End();
  EXPECT_EQ(out.Text(), "<root><w:p w:id=\"-42\" w:val=\"x\" n=\"9000000000\"/><!-- c=v --><x/><y/></root>");
}

// Going back to a mark forgets what came after it, the elements opened since and the children
// counted since; text put in at an earlier place goes there.
TEST(XmlStreamWriter, RewindsToAMarkAndPutsTextInEarlier) {
  TXmlStreamWriter out;
  out.Start("p");
  out.WStart("r");
  out.End();
  // Taken with only p open and one child counted; the rewind below must bring back both numbers
  // along with the text.
  const TXmlStreamWriter::TMark mark = out.Mark();
  out.WStart("r");
  out.WStart("rPr");
  out.Attr("a", "1");
  EXPECT_EQ(out.Depth(), 3u);
  out.Rewind(mark);
  EXPECT_EQ(out.Depth(), 1u);
  EXPECT_EQ(out.Children(), 1);
  EXPECT_EQ(out.Text(), "<p><w:r/>");
  out.WStart("r");
  out.WStart("rPr");
  out.WStart("b");
  out.End();
  // An offset just behind the b element and ahead of the end tag of rPr: 27 bytes into the text.
  // It still holds at the Insert below because text has only been added after it; offsets beyond
  // 27 would shift once the insert is done.
  const size_t end = out.Size();
  out.End();
  out.WStart("t");
  out.Text(u"x");
  out.End();
  out.Insert(end, "<!-- c=1 -->");
  out.End();
  out.End();
  EXPECT_EQ(out.Depth(), 0u);
  EXPECT_EQ(out.Text(), "<p><w:r/><w:r><w:rPr><w:b/><!-- c=1 --></w:rPr><w:t>x</w:t></w:r></p>");
}

// Collects what a writer hands on; from the failFrom-th piece on it refuses.
class TCollectingSink final : public TXmlTextSink {
public:
  // A negative failFrom means that the sink never refuses.
  explicit TCollectingSink(int failFrom = -1) : FFailFrom(failFrom) {}
  std::string Text;
  int Pieces = 0;
  bool Put(std::string_view text) override {
    // Tested before counting, so Pieces holds accepted pieces only: with failFrom 2 the first two
    // are taken, the third is refused and the count stays at 2.
    if (FFailFrom >= 0 && Pieces >= FFailFrom) return false;
    ++Pieces;
    Text += text;
    return true;
  }

private:
  int FFailFrom;
};

void WriteLongPart(TXmlStreamWriter& out, int paragraphs) {
  out.Prolog("<?x?>");
  out.Start("w:document");
  out.WStart("body");
  for (int i = 0; i < paragraphs; ++i) {
    out.WStart("p");
    out.WStart("r");
    out.WStart("t");
    // The letter runs from A to Z and starts over, so nearby paragraphs differ and a lost or
    // swapped piece is likely to show. With the ampersand escaped, a paragraph takes 55 bytes,
    // which makes about 1.1 MB for 20000 of them.
    out.Text(u"Paragraph " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" & more");
    out.End();
    out.End();
    out.End();
  }
  out.End();
  out.End();
}

TEST(XmlStreamWriter, HandsALongPartOnInPiecesThatMakeTheWholeText) {
  // Has no sink and so keeps the full text, as the reference for the streamed one.
  TXmlStreamWriter whole;
  WriteLongPart(whole, 20000);
  TCollectingSink sink;
  TXmlStreamWriter streamed(&sink);
  WriteLongPart(streamed, 20000);
  // Only what has not yet reached the size it is handed on at is held.
  EXPECT_LT(streamed.Text().size(), 70000u);
  EXPECT_GT(sink.Pieces, 5);
  // The tail is still in the writer until this call; comparing the sink's text earlier would miss
  // it.
  EXPECT_TRUE(streamed.Flush());
  EXPECT_TRUE(streamed.Text().empty());
  EXPECT_EQ(sink.Text, whole.Take());
}

TEST(XmlStreamWriter, ASinkThatRefusesFailsTheWriter) {
  TCollectingSink sink(2);
  TXmlStreamWriter out(&sink);
  // Writing goes on after the refusal without any check, so the writer has to remember the failure
  // until Failed and Flush are asked.
  WriteLongPart(out, 20000);
  EXPECT_TRUE(out.Failed());
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(sink.Pieces, 2);
}

}  // namespace
