// The tokenizer of package parts against expat, which it replaces on the read path: it accepts
// and refuses the same documents, reports the same elements, attributes and text, and hands the
// parts it does not read (other encodings, document type declarations) to expat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/xml/Xml.h"
#include "support/XmlEventRecord.h"

namespace {

struct TParityCase {
  std::string Xml;
  TXmlVerdict Verdict;
};

constexpr TXmlVerdict kGood = TXmlVerdict::WellFormed;
constexpr TXmlVerdict kBad = TXmlVerdict::Malformed;
constexpr TXmlVerdict kHanded = TXmlVerdict::HandedOver;

const char* VerdictName(TXmlVerdict verdict) {
  return verdict == kGood ? "well-formed" : verdict == kBad ? "malformed" : "handed over";
}

// Every case is also run through expat: its verdict must be ours, and on a well-formed document
// its events too.
void ExpectParity(const std::vector<TParityCase>& cases) {
  for (const TParityCase& c : cases) {
    SCOPED_TRACE(c.Xml);
    const TXmlEventRecord ours = RecordTokens(c.Xml);
    EXPECT_EQ(VerdictName(ours.Verdict), std::string(VerdictName(c.Verdict))) << ours.Error;
    if (ours.Verdict == kHanded) {
      EXPECT_EQ(ours.Elements, 0u) << "no element before a hand-over";
      continue;
    }
    const TXmlEventRecord expat = RecordExpat(c.Xml);
    EXPECT_EQ(VerdictName(ours.Verdict), std::string(VerdictName(expat.Verdict))) << "expat disagrees";
    if (ours.Verdict == kGood && expat.Verdict == kGood) {
      EXPECT_EQ(ours.Events, expat.Events);
    }
    if (ours.Verdict == kBad) {
      EXPECT_FALSE(ours.Error.empty());
    }
  }
}

TEST(XmlTokenizer, ReadsTagsAttributesAndTextAsExpatDoes) {
  ExpectParity({
      {"<a/>", kGood},
      {"<a></a>", kGood},
      {"<w:p w:val=\"1\" x='2' y = \"a'b\" z='a\"b'>t</w:p>", kGood},
      {"<a\n\tb\r\n=\r\n'1'\n/>", kGood},
      {"<a b='x\ty\nz\r\nw\rv'/>", kGood},                     // white space in a value becomes blanks
      {"<a b='&#9;&#10;&#13;&lt;&gt;&amp;&quot;&apos;'/>", kGood},  // ...but not when referenced
      {"<a>x\r\ny\rz\n\r</a>", kGood},                           // line ends become LF
      {"<a>&#65;&#x42;&#x10FFFF;&#0065;&#x00e9;&lt;&gt;&amp;&quot;&apos;</a>", kGood},
      {"<a>] ]] ]>x]</a>", kGood},
      {"<a><![CDATA[<b>&amp;]]]]><![CDATA[]]>\r\n</a>", kGood},
      {"<a><!-- c - d --><?pi data?><?pi?>x<!---->y</a>", kGood},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a/>", kGood},
      {"<?xml version='1.0' encoding='utf-8'?><a/>", kGood},
      {"<?xml version='1.0'  ?><a/>", kGood},
      {"\xEF\xBB\xBF<?xml version='1.0'?><a/>", kGood},
      {"\xEF\xBB\xBF<a/>", kGood},
      {"<!-- before --><?pi x?>\n<a/>\n<!-- after --><?pi y?>\n ", kGood},
      {"<?xml-stylesheet href='a'?><a/>", kGood},
      {"<a\xC3\xA9 b\xC3\xA9='\xE2\x82\xAC'>\xF0\x9F\x98\x80</a\xC3\xA9>", kGood},  // names and text beyond ASCII
      {"<_:a-1.b\xC2\xB7/>", kGood},
      {"<a b:c='1' xmlns:b='urn:b'><b:d/></a>", kGood},
  });
}

TEST(XmlTokenizer, RefusesWhatExpatRefuses) {
  ExpectParity({
      {"", kBad},
      {"   ", kBad},
      {"<a>", kBad},                       // not closed
      {"<a><b></a></b>", kBad},            // mismatched
      {"<a></b>", kBad},
      {"</a>", kBad},
      {"<a/><b/>", kBad},                  // a second root
      {"<a/>x", kBad},                     // text after the root
      {"x<a/>", kBad},
      {"<a/>&amp;", kBad},
      {"<a b='1' b='2'/>", kBad},          // an attribute twice
      {"<a b='1'c='2'/>", kBad},           // no space between attributes
      {"<a b='<'/>", kBad},
      {"<a b=1/>", kBad},
      {"<a b/>", kBad},
      {"<a b='1/>", kBad},
      {"<1a/>", kBad},                     // names
      {"<-a/>", kBad},
      {"< a/>", kBad},
      {"<a 1='x'/>", kBad},
      {"<\xC3\x97/>", kBad},               // a sign beyond ASCII is no letter
      {"<a>&bogus;</a>", kBad},            // references
      {"<a>&amp</a>", kBad},
      {"<a>& </a>", kBad},
      {"<a>&#0;</a>", kBad},
      {"<a>&#1;</a>", kBad},
      {"<a>&#xD800;</a>", kBad},
      {"<a>&#xFFFE;</a>", kBad},
      {"<a>&#x110000;</a>", kBad},
      {"<a>&#99999999999999;</a>", kBad},
      {"<a>&#X41;</a>", kBad},
      {"<a>&#;</a>", kBad},
      {"<a>&#x;</a>", kBad},
      {"<a>]]></a>", kBad},                // "]]>" in text
      {"<a>\x01</a>", kBad},               // characters XML does not have
      {"<a>\x7F</a>", kGood},
      {"<a>\xC0\x80</a>", kBad},           // overlong
      {"<a>\xE0\x80\xAF</a>", kBad},
      {"<a>\xED\xA0\x80</a>", kBad},       // a surrogate
      {"<a>\xEF\xBF\xBE</a>", kBad},       // U+FFFE
      {"<a>\xF4\x90\x80\x80</a>", kBad},   // beyond U+10FFFF
      {"<a>\x80</a>", kBad},
      {"<a>\xC3</a>", kBad},               // cut short
      {"<a b='\xFF'/>", kBad},
      {"<a><!-- a -- b --></a>", kBad},    // comments
      {"<a><!-- a ---></a>", kBad},
      {"<a><!-- a </a>", kBad},
      {"<a><!- a --></a>", kBad},
      {"<a><!-- \x02 --></a>", kBad},
      {"<a><?xml version='1.0'?></a>", kBad},  // instructions
      {"<a><?XmL x?></a>", kBad},
      {"<a><?pi</a>", kBad},
      {"<a><?pi#?></a>", kBad},
      {"<a><? pi?></a>", kBad},
      {" <?xml version='1.0'?><a/>", kBad},    // the declaration not at the start
      {"<![CDATA[x]]><a/>", kBad},             // CDATA outside the root
      {"<a><![CDATA[x]></a>", kBad},
      {"<a><![cdata[x]]></a>", kBad},
      {"<a/><!DOCTYPE a>", kBad},
      {"<a><!DOCTYPE a></a>", kBad},
      {"<a><!ELEMENT a></a>", kBad},
      {"\xEF\xBB<a/>", kBad},
      {"<a>\xEF\xBB\xBF</a>", kGood},          // a byte-order mark inside is a character
  });
}

// A declaration in any but its usual form, another encoding, a document type declaration: the
// reader hands the part to expat.
TEST(XmlTokenizer, HandsOverPartsItDoesNotRead) {
  ExpectParity({
      {"<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", kHanded},
      {"<?xml version='1.1'?><a/>", kHanded},
      {"<?xml version='1.0' standalone='maybe'?><a/>", kHanded},
      {"<?xml encoding='UTF-8'?><a/>", kHanded},
      {"<?xml?><a/>", kHanded},
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), kHanded},
      {std::string("<\0a\0/\0>\0", 8), kHanded},
      {"<!DOCTYPE a><a/>", kHanded},
      {"<!-- x\n<a b='c'> --><!DOCTYPE a><a/>", kHanded},
      {"<?xml version='1.0'?><!-- x --><!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", kHanded},
  });
}

// Fed in pieces of any size, a document gives the events and verdict it gives whole: every
// construct is cut somewhere by one of these.
TEST(XmlTokenizer, PiecesOfAnySizeGiveTheSameEvents) {
  const std::vector<std::string> documents = {
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<!-- c\r\n -->"
      "<w:document xmlns:w='urn:w'><w:body><w:p w:a=\"x&amp;y\r\nz\" w:b='\xC3\xA9'><w:t>a]]b]c\r\nd&#x20AC;"
      "\xF0\x9F\x98\x80</w:t><![CDATA[<x>]]]]><?pi a?></w:p><w:p/></w:body></w:document>\n<!-- end -->",
      "<a>]]></a>",
      "<a>x&#xD800;</a>",
      "<a><b></a>",
      "<a>\xE2\x82</a>",
      "<!-- x --><!DOCTYPE a><a/>",
  };
  for (const std::string& xml : documents) {
    SCOPED_TRACE(xml);
    const TXmlEventRecord whole = RecordTokens(xml);
    for (size_t size : {1, 2, 3, 5, 7, 13}) {
      const TXmlEventRecord pieces = RecordTokens(xml, {size});
      EXPECT_EQ(VerdictName(pieces.Verdict), std::string(VerdictName(whole.Verdict))) << size;
      EXPECT_EQ(pieces.Events, whole.Events) << size;
    }
  }
}

// A fault says what it is and where it begins.
TEST(XmlTokenizer, AFaultSaysWhatAndWhere) {
  struct TCase {
    const char* Xml;
    size_t Offset;
    const char* Error;
  };
  const TCase cases[] = {
      {"<a><b></a>", 6, "mismatched tag"},
      {"<a b='1' b='2'/>", 0, "duplicate attribute"},
      {"<a b='<'/>", 6, "'<' in an attribute value"},
      {"<a>xy&bogus;</a>", 5, "undefined entity"},
      {"<a/>  z", 6, "junk after document element"},
      {"<a>", 3, "an element is not closed"},
  };
  for (const TCase& c : cases) {
    const TXmlEventRecord record = RecordTokens(c.Xml);
    EXPECT_EQ(record.Offset, c.Offset) << c.Xml;
    EXPECT_EQ(record.Error, c.Error) << c.Xml;
  }
}

// A token longer than many pieces (a picture's data in a value) reads whole, and the parts the
// tokenizer hands over still read as expat reads them.
TEST(XmlReader, LongTokensAndHandedOverPartsRead) {
  const std::string value(300000, 'v');
  const std::string xml = "<a><b c='" + value + "'>" + std::string(200000, 't') + "</b><b/></a>";
  TXmlRun run;
  std::vector<std::string> taken;
  TXmlStream stream(run, "part.xml", "body", {}, [&](const TXML& element, size_t) {
    taken.push_back(std::string(element.Name) + ":" + std::to_string(element.Attr("c").size()));
  });
  // No element here is a body's: the root is read whole.
  for (size_t at = 0; at < xml.size(); at += 1000) ASSERT_TRUE(stream.Feed(std::string_view(xml).substr(at, 1000)));
  TXmlLoadStatus status = TXmlLoadStatus::Empty;
  const TXML& root = stream.Finish(&status);
  EXPECT_EQ(status, TXmlLoadStatus::Ok);
  ASSERT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Child(0).Attr("c").size(), value.size());
  EXPECT_EQ(root.Child(0).Text.Bytes().size(), 200000u);
  EXPECT_TRUE(taken.empty());

  TXmlRun latin;
  const TXML& handed = LoadXmlBuffer(latin, "<?xml version='1.0' encoding='ISO-8859-1'?><a b='\xE9'>\xE9</a>", {}, &status);
  EXPECT_EQ(status, TXmlLoadStatus::Ok);
  EXPECT_EQ(handed.Attr("b"), u"\u00E9");
  EXPECT_EQ(handed.Text, u"\u00E9");
}

}  // namespace
