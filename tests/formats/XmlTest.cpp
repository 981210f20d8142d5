#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/xml/Xml.h"
#include "support/TestSupport.h"

namespace {

struct TTextCase {
  const char* Xml;
  const char16_t* Text;
};

// Element text as read with the default switches.
TEST(XmlReader, DecodesTextOfTheRoot) {
  const TTextCase cases[] = {
      {"<a>1 &lt; 2 &amp;&#65;&#x42;&#9;</a>", u"1 < 2 &AB"},
      // An undefined entity is a fault: the text before it stays.
      {"<a>1 &lt; 2 &amp;&#65;&#x42;&bogus;&#9;</a>", u"1 < 2 &AB"},
      {"<a>  spaced  </a>", u"spaced"},
      {"<a xml:space='preserve'>  spaced  </a>", u"  spaced  "},
      {"<a>tab\there\r\nnext</a>", u"tabherenext"},
      {"<a>\xF0\x9F\x98\x80</a>", u"\U0001F600"},  // four-byte UTF-8 stays one character
      {"<a><![CDATA[x < y & z]]></a>", u"x < y & z"},
      {"<a>x<b/>y</a>", u"xy"},
      {"<a>1<b>2</c>3</a>", u"1"},  // read up to the mismatched tag
  };
  for (const TTextCase& c : cases) {
    TXmlRun run;
    const TXML& root = LoadXmlBuffer(run, c.Xml);
    EXPECT_EQ(root.Name, "a") << c.Xml;
    EXPECT_EQ(root.Text, c.Text) << c.Xml;
  }
}

TEST(XmlReader, KeepsAttributesInOrderWithBothQuotes) {
  TXmlRun run;
  const TXML& root = LoadXmlBuffer(run, "<a x='1' y=\"2\" z='&quot;q&apos;'/>");
  ASSERT_EQ(root.AttrCount(), 3);
  EXPECT_EQ(root.AttrName(0), "x");
  EXPECT_EQ(root.Attr("x"), u"1");
  EXPECT_EQ(root.Attr("y"), u"2");
  EXPECT_EQ(root.Attr("z"), u"\"q'");
  WideString value = u"kept";
  EXPECT_FALSE(root.GetAttr("missing", value));
  EXPECT_EQ(value, u"kept");
}

TEST(XmlReader, ReadsAUtf16Part) {
  const std::u16string source = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a b=\"\u00E9\">\u20AC</a>";
  std::string bytes;
  for (const char16_t c : source) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  TXmlRun run;
  const TXML& root = LoadXmlBuffer(run, bytes);
  EXPECT_EQ(root.Name, "a");
  EXPECT_EQ(root.Attr("b"), u"\u00E9");
  EXPECT_EQ(root.Text, u"\u20AC");
}

TEST(XmlReader, MixedContentKeepsTextAndElementsInOrder) {
  TXmlRun run;
  run.XmlMixedContent = true;
  const TXML& root = LoadXmlBuffer(run, "<a>x<b/>y</a>");
  ASSERT_EQ(root.Count(), 3);
  EXPECT_EQ(root.Child(0).Name, "content:qrw");
  EXPECT_EQ(root.Child(0).Text, u"x");
  EXPECT_EQ(root.Child(1).Name, "b");
  EXPECT_EQ(root.Child(2).Text, u"y");
  EXPECT_TRUE(root.Text.empty());

  // White space between elements makes empty text nodes.
  const TXML& spaced = LoadXmlBuffer(run, "<a>\n  <b/>\n</a>");
  ASSERT_EQ(spaced.Count(), 3);
  EXPECT_EQ(spaced.Child(0).Name, "content:qrw");
  EXPECT_TRUE(spaced.Child(0).Text.empty());
}

TEST(XmlReader, OdfSpacesTrimByElementName) {
  TXmlRun run;
  run.XmlOdfSpaces = true;
  const TXML& root = LoadXmlBuffer(
      run,
      "<r xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0'>"
      "<text:span> a </text:span><text:note-body> a </text:note-body>"
      "<text:note-body xml:space='preserve'> a </text:note-body><text:bookmark-start> a </text:bookmark-start>"
      "<text:ref-point> a </text:ref-point></r>");
  ASSERT_EQ(root.Count(), 5);
  EXPECT_EQ(root.Child(0).Text, u" a ");
  EXPECT_EQ(root.Child(1).Text, u"a");
  EXPECT_EQ(root.Child(2).Text, u"a");  // xml:space changes nothing in this mode
  EXPECT_EQ(root.Child(3).Text, u" a ");
  EXPECT_EQ(root.Child(4).Text, u" a ");

  // Line ends and tabs in a paragraph's text are white space there, so words stay apart.
  const TXML& lines = LoadXmlBuffer(
      run, "<text:p xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0'>one\ntwo\tthree</text:p>");
  EXPECT_EQ(lines.Text, u"one two three");
}

TEST(XmlReader, PrivateValueCommentsBecomeElements) {
  TXmlRun run;
  const TXML& root =
      LoadXmlBuffer(run, "<!-- qrw:top=1 --><a><!-- qrw:caretPosPar=12 --><!--qrw:x=1--><!-- x=1 --><!-- qrw:noequals --></a>");
  ASSERT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Child(0).Name, "qrw:caretPosPar");
  EXPECT_EQ(root.Child(0).Text, u"12");
}

TEST(XmlReader, NamesTakeTheProgramsPrefixOfKnownNamespaces) {
  TXmlRun run;
  const TXML& root = LoadXmlBuffer(
      run,
      "<ns0:document xmlns:ns0='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
      "xmlns:zz='urn:example'><ns0:body ns0:val='1' zz:other='2'/><plain/></ns0:document>");
  EXPECT_EQ(root.Name, "w:document");
  EXPECT_EQ(root.FindChild("w:body").Attr("w:val"), u"1");
  EXPECT_EQ(root.FindChild("w:body").Attr("zz:other"), u"2");
  EXPECT_FALSE(root.FindChild("plain").IsNull());

  // A default namespace gets the prefix too; the relationships namespace is read without one.
  const TXML& byDefault = LoadXmlBuffer(run, "<document xmlns='http://schemas.openxmlformats.org/wordprocessingml/2006/main'/>");
  EXPECT_EQ(byDefault.Name, "w:document");
  const TXML& rels = LoadXmlBuffer(
      run, "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'><Relationship Id='r'/></Relationships>");
  EXPECT_EQ(rels.Name, "Relationships");
  EXPECT_EQ(rels.FindChild("Relationship").Attr("Id"), u"r");

  // Prefixes that were never declared are read as they stand.
  const TXML& undeclared = LoadXmlBuffer(run, "<w:p w:x='1'><w:r/></w:p>");
  EXPECT_EQ(undeclared.Name, "w:p");
  EXPECT_EQ(undeclared.Attr("w:x"), u"1");
  EXPECT_EQ(undeclared.Count(), 1);
}


// Declarations hold for the element that makes them and its content only, an inner one hides an
// outer one of the same prefix, and the names a declaration gives are not kept past its scope.
TEST(XmlReader, NamespaceDeclarationsHoldInTheirScope) {
  // Each case: the part, the path of child indexes from the root, the name found there.
  const char* const kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  const std::string w = std::string("'") + kW + "'";
  const std::string cases[][3] = {
      // declared on the child itself
      {"<root><x:p xmlns:x=" + w + "/></root>", "0", "w:p"},
      // the same prefix bound to another namespace inside, then back outside
      {"<x:a xmlns:x=" + w + "><x:b xmlns:x='urn:other'><x:c/></x:b><x:d/></x:a>", "0/0", "x:c"},
      {"<x:a xmlns:x=" + w + "><x:b xmlns:x='urn:other'><x:c/></x:b><x:d/></x:a>", "1", "w:d"},
      // a default namespace for one branch; its sibling has none
      {"<root><p xmlns=" + w + "><r/></p><p/></root>", "0/0", "w:r"},
      {"<root><p xmlns=" + w + "><r/></p><p/></root>", "1", "p"},
      // the default namespace undeclared inside
      {"<p xmlns=" + w + "><r xmlns=''><t/></r></p>", "0/0", "t"},
      // a prefix declared on one sibling is unknown on the next: the part reads its names as written
      {"<root><x:p xmlns:x=" + w + "/><x:q/></root>", "1", "x:q"},
  };
  for (const auto& c : cases) {
    TXmlRun run;
    const TXML* element = &LoadXmlBuffer(run, c[0]);
    ASSERT_FALSE(element->IsNull()) << c[0];
    std::string path = c[1];
    for (size_t at = 0; at < path.size(); at += 2) {
      const int index = path[at] - '0';
      ASSERT_LT(index, element->Count()) << c[0];
      element = &element->Child(index);
    }
    EXPECT_EQ(element->Name, c[2]) << c[0];
  }
  // Declarations are no attributes; an attribute without a prefix is in no namespace.
  TXmlRun run;
  const TXML& root = LoadXmlBuffer(run, "<p xmlns=" + w + " xmlns:r='urn:r' val='1' r:id='2'/>");
  EXPECT_EQ(root.Name, "w:p");
  ASSERT_EQ(root.AttrCount(), 2);
  EXPECT_EQ(root.AttrName(0), "val");
  EXPECT_EQ(root.AttrName(1), "r:id");
}
TEST(XmlReader, NamespaceMendHoldsOnTheCorpusReference) {
  // The corpus package names the WordprocessingML namespace "ns0"; the reference part is built
  // here the same way.
  TXmlRun run;
  const TXML& root = LoadXmlBuffer(
      run,
      "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
      "<ns0:document xmlns:ns0='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
      "<ns0:body><ns0:p><ns0:r><ns0:t>ref</ns0:t></ns0:r></ns0:p></ns0:body></ns0:document>");
  EXPECT_EQ(root.FindChild("w:body").FindChild("w:p").FindChild("w:r").FindChild("w:t").Text, u"ref");
}

TEST(XmlReader, HostilePartsAreRefusedOrCut) {
  struct TCase {
    std::string Xml;
    TXmlLoadStatus Status;
    bool HasRoot;
  };
  std::string laughs = "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol 'lol'>";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY lol" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    laughs += "'>";
  }
  laughs += "]><lolz>&lol9;</lolz>";
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  const TCase cases[] = {
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>", TXmlLoadStatus::Refused, false},
      {"<!DOCTYPE a SYSTEM 'http://example.invalid/a.dtd'><a/>", TXmlLoadStatus::Refused, false},
      {laughs, TXmlLoadStatus::Refused, false},
      {deep, TXmlLoadStatus::TooDeep, true},
      {"<a><b>text", TXmlLoadStatus::Malformed, true},
      {"not xml at all", TXmlLoadStatus::Malformed, false},
      {"", TXmlLoadStatus::Empty, false},
  };
  for (const TCase& c : cases) {
    TXmlRun run;
    TXmlLoadStatus status = TXmlLoadStatus::Ok;
    const TXML& root = LoadXmlBuffer(run, c.Xml, {}, &status);
    EXPECT_EQ(status, c.Status) << c.Xml.substr(0, 60);
    EXPECT_EQ(!root.IsNull(), c.HasRoot) << c.Xml.substr(0, 60);
  }

  // The deep part is cut at the limit, every level closed where it stood.
  TXmlRun run;
  const TXML* node = &LoadXmlBuffer(run, deep);
  int depth = 1;
  while (node->Count() > 0) {
    node = &node->Child(0);
    ++depth;
  }
  EXPECT_EQ(depth, kXmlMaxDepth);
}

TEST(XmlReader, UnclosedElementsKeepWhatWasRead) {
  TXmlRun run;
  const TXML& root = LoadXmlBuffer(run, "<a><b>one</b><c x='1'>two");
  ASSERT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Child(0).Text, u"one");
  EXPECT_EQ(root.Child(1).Attr("x"), u"1");
  EXPECT_EQ(root.Child(1).Text, u"two");
}

TEST(XmlTree, LookupsChainThroughXmlNull) {
  TXmlRun run;
  TXML& root = run.AddTree("root");
  root.AddChild("b").AddAttrWide("k", u"2");
  root.AddChild("b").AddAttrWide("k", u"3");
  EXPECT_TRUE(root.FindChild("none").FindChild("deeper").IsNull());
  EXPECT_EQ(&XmlNull().FindChild("x"), &XmlNull());
  EXPECT_EQ(XmlNull().Related, &XmlNull());
  EXPECT_EQ(&root.FindChildByAttr("b", "k", u"3"), &root.Child(1));
  EXPECT_TRUE(root.FindChildByAttr("b", "k", u"4").IsNull());
  std::string value = "old";
  EXPECT_FALSE(root.GetWAttr("missing", value));
  EXPECT_TRUE(value.empty());
  root.AddWAttr("val", "x");
  EXPECT_TRUE(root.GetWAttr("val", value));
  EXPECT_EQ(value, "x");
  EXPECT_EQ(root.FirstAttr, root.LastAttr);
}

TEST(XmlWriter, WritesElementsTextAndEscapes) {
  TXmlRun run;
  TXML& root = run.AddTree("a");
  root.AddAttrWide("q", u"\"'<&>\t");
  root.Text = u"x\"'<&>";
  root.AddChild("empty");
  TXML& comment = root.AddChild("qrw:caretPosPar");
  comment.Text = u"12";
  comment.IsComment = true;
  EXPECT_EQ(XmlToText(root, "<?xml version=\"1.0\"?>"),
            "<?xml version=\"1.0\"?><a q=\"&quot;&apos;&lt;&amp;&gt;&#9;\">x\"'&lt;&amp;&gt;<empty/>"
            "<!-- qrw:caretPosPar=12 --></a>");

  run.XmlLineBreaks = true;
  EXPECT_EQ(XmlToText(root.Child(0), "H"), "H\r\n<empty/>");
  run.XmlLineBreaks = false;
  run.XmlMarkPreserveSpace = true;
  root.Child(0).Text = u" s";
  EXPECT_EQ(XmlToText(root.Child(0), ""), "<empty xml:space=\"preserve\"> s</empty>");
}

TEST(XmlWriter, ALatinOneValueIsTheSameAttributeAsItsWideForm) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::u16string Wide;
  };
  const TCase cases[] = {
      {"empty", "", u""},
      {"a number", "-1440", u"-1440"},
      {"escaped characters", "a<&\"'>b", u"a<&\"'>b"},
      {"bytes over 127", "Caf\xE9 \xA0\xFF", u"Caf\u00E9 \u00A0\u00FF"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TXmlRun run;
    TXML& latin = run.AddTree("e");
    latin.AddAttrLatin1("w:val", c.Bytes);
    TXML& wide = run.AddTree("e");
    wide.AddAttrWide("w:val", c.Wide);
    ASSERT_EQ(latin.AttrCount(), 1);
    EXPECT_EQ(latin.AttrName(0), "w:val");
    EXPECT_EQ(latin.AttrValue(0), c.Wide);
    EXPECT_EQ(XmlToText(latin, ""), XmlToText(wide, ""));
  }
}

TEST(XmlWriter, EncodesSurrogatesAndDropsControlCharacters) {
  TXmlRun run;
  TXML& root = run.AddTree("a");
  root.Text = WideString(u"\U0001F600") + u'\xD800' + u"x" + u'\x01' + u'\x1F' + u"y";
  EXPECT_EQ(XmlToText(root, ""), "<a>\xF0\x9F\x98\x80\xEF\xBF\xBDxy</a>");
}

// Random trees survive writing and reading: surrogate pairs kept, control characters dropped.
TEST(XmlWriter, RandomTreesSurviveARoundTrip) {
  std::mt19937 random(42);
  auto randomText = [&](int length) {
    WideString text;
    for (int i = 0; i < length; ++i) {
      switch (random() % 6) {
        case 0: text += static_cast<char16_t>(random() % 0x20); break;
        case 1: text += u"<&>\"'"[random() % 5]; break;
        case 2: {
          const uint32_t code = 0x10000 + random() % 0xFFFFF;
          text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
          text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
          break;
        }
        case 3: text += static_cast<char16_t>(0x80 + random() % 0xD700); break;
        default: text += static_cast<char16_t>('a' + random() % 26);
      }
    }
    return text;
  };
  auto expected = [](const WideString& text) {
    WideString result;
    for (const char16_t c : text)
      if (c >= 0x20) result += c;
    return result;
  };
  testsupport::TempDir folder;
  for (int round = 0; round < 20; ++round) {
    TXmlRun run;
    TXML& root = run.AddTree("root");
    std::vector<TXML*> nodes{&root};
    for (int i = 0; i < 30; ++i) {
      TXML& node = nodes[random() % nodes.size()]->AddChild("n" + std::to_string(i));
      node.AddAttrWide("v", randomText(8));
      node.Text = u"t" + randomText(12) + u"t";  // no trimming at the ends
      nodes.push_back(&node);
    }
    const std::string text = XmlToText(root, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    TXmlRun back;
    TXmlLoadStatus status;
    const TXML& read = LoadXmlBuffer(back, text, {}, &status);
    ASSERT_EQ(status, TXmlLoadStatus::Ok) << text;
    std::vector<const TXML*> original{&root}, copy{&read};
    for (size_t i = 0; i < original.size(); ++i) {
      ASSERT_EQ(original[i]->Name, copy[i]->Name);
      ASSERT_EQ(original[i]->Count(), copy[i]->Count());
      if (i > 0) {
        EXPECT_EQ(expected(original[i]->Attr("v")), copy[i]->Attr("v"));
        EXPECT_EQ(expected(original[i]->Text), copy[i]->Text);
      }
      for (int c = 0; c < original[i]->Count(); ++c) {
        original.push_back(&original[i]->Child(c));
        copy.push_back(&copy[i]->Child(c));
      }
    }
    if (round < 3) {
      root.SetFileName((folder / ("round" + std::to_string(round) + ".xml")).string());
      ASSERT_TRUE(SaveXmlFile(root, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
      const std::string command = "xmllint --noout '" + std::string(root.FileName) + "' 2>/dev/null";
      if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(command.c_str()), 0);
      }
      TXmlRun again;
      EXPECT_EQ(LoadXmlFile(again, root.FileName).Name, "root");
    }
  }
}

// Names are interned through a small cache in front of the run's map: names that share a cache
// slot, asked for in turns, still get their own text and number, and the same name always gets
// the same number.
TEST(XmlTree, InterningKeepsNamesApartThroughTheCache) {
  TXmlRun run;
  std::vector<std::string> names = {"", "w:r", "w:t", "w:rPr", "w:pPr", "w:p", "w:b", "w:val", "w:rFonts", "w:ascii",
                                    "a:blip", "wp:docPr", "r", "rr", "w:tbl", "w:tblPr", "w:tc", "w:tcPr"};
  // Many more names than the cache has slots, so that slots are shared and taken over.
  for (int i = 0; i < 2000; ++i) names.push_back("n:" + std::to_string(i * 7919 % 100003));
  std::vector<int32_t> ids;
  for (const std::string& name : names) {
    const TXmlName interned = run.Intern(name);
    EXPECT_EQ(interned.Text, name);
    ids.push_back(interned.Id);
  }
  EXPECT_EQ(ids[0], 0);  // the empty name
  EXPECT_EQ(run.NameCount(), static_cast<int32_t>(names.size()));
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    const size_t pick = random() % names.size();
    // A copy, so that no lookup can rest on the address the name was first given at.
    const std::string name = names[pick];
    const TXmlName again = run.Intern(name);
    ASSERT_EQ(again.Text, names[pick]);
    ASSERT_EQ(again.Id, ids[pick]) << names[pick];
  }
  EXPECT_EQ(run.NameCount(), static_cast<int32_t>(names.size()));
}

// Parts appended to one buffer are each the text XmlToText gives, and the run's size hint leaves
// room for all of them.
TEST(XmlWriter, PartsAppendedToOneBufferAreTheirOwnTexts) {
  TXmlRun run;
  TXML& first = run.AddTree("w:document");
  first.AddAttrLatin1("xmlns:w", "http://example.com/w");
  for (int i = 0; i < 500; ++i) {
    TXML& paragraph = first.AddChild("w:p");
    TXML& run1 = paragraph.AddChild("w:r");
    run1.AddChild("w:rPr").AddChild("w:b").AddAttrLatin1("w:val", i % 2 == 0 ? "0" : "1");
    run1.AddChild("w:t").Text = u"Text & <more> text " + WideString(u"é😀");
  }
  TXML& second = run.AddTree("Types");
  second.AddChild("Default").AddAttrLatin1("Extension", "xml");
  const std::string header = "<?xml version=\"1.0\"?>\r\n";
  std::string buffer = "kept";
  AppendXmlText(buffer, first, header);
  const std::string firstText = XmlToText(first, header);
  EXPECT_EQ(buffer, "kept" + firstText);
  buffer.clear();
  AppendXmlText(buffer, second, header);
  EXPECT_EQ(buffer, XmlToText(second, header));
  EXPECT_GE(run.TextSizeHint(), firstText.size() + buffer.size());
}

TEST(XmlReader, MissingFileGivesXmlNull) {
  TXmlRun run;
  EXPECT_TRUE(LoadXmlFile(run, "/nonexistent/part.xml").IsNull());
  EXPECT_EQ(run.TreeCount(), 0);
}

}  // namespace

// A streamed part: each element of the body goes out whole and in order as it ends, with the
// parse's offset, and is then forgotten, so the run holds no more elements after a long body than
// after a short one; the root keeps its attributes and the children that are not streamed.
TEST(XmlReader, StreamedBodyElementsGoOutWholeAndAreForgotten) {
  const std::string ns = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  auto part = [&](int paragraphs) {
    std::string xml = "<w:document" + ns + " w:conformance=\"strict\"><w:background w:color=\"FF0000\"/><w:body>";
    for (int i = 0; i < paragraphs; ++i)
      xml += "<w:p><w:r><w:t>paragraph " + std::to_string(i) + "</w:t></w:r><w:r w:rsid=\"" +
             std::string(i == 7 ? 20000 : 3, 'x') + "\"/></w:p>";
    return xml + "<w:sectPr><w:pgSz w:w=\"12240\"/></w:sectPr></w:body></w:document>";
  };
  auto stream = [&](int paragraphs, std::vector<std::string>& texts, size_t& blocks) {
    TXmlRun run;
    const std::string xml = part(paragraphs);
    size_t lastOffset = 0;
    const TXML* started = nullptr;
    const TXML& root = LoadXmlBufferStreamed(
        run, xml, "word/document.xml", "w:body", [&](TXML& element) { started = &element; },
        [&](const TXML& element, size_t offset) {
          EXPECT_GT(offset, lastOffset);
          EXPECT_LE(offset, xml.size());
          lastOffset = offset;
          if (element.Name == "w:p") {
            ASSERT_EQ(element.Count(), 2);
            texts.push_back(std::string(element.Child(0).FindChild("w:t").Text.Bytes()));
            EXPECT_EQ(element.Child(1).Attr("w:rsid").size(), texts.size() == 8 ? 20000u : 3u);
          } else {
            texts.push_back(std::string(element.Name) + "=" + std::string(element.FindChild("w:pgSz").AttrBytes(0)));
          }
        });
    EXPECT_EQ(&root, started);
    EXPECT_EQ(root.FileName, "word/document.xml");
    EXPECT_EQ(root.Attr("w:conformance"), u"strict");
    EXPECT_EQ(root.Count(), 2);
    EXPECT_EQ(root.FindChild("w:background").Attr("w:color"), u"FF0000");
    EXPECT_EQ(root.FindChild("w:body").Count(), 0);
    blocks = run.Mark().ElementBlocks;
  };
  std::vector<std::string> texts;
  size_t shortBlocks = 0, longBlocks = 0;
  stream(10, texts, shortBlocks);
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0], "paragraph 0");
  EXPECT_EQ(texts[9], "paragraph 9");
  EXPECT_EQ(texts[10], "w:sectPr=12240");
  texts.clear();
  stream(20000, texts, longBlocks);
  ASSERT_EQ(texts.size(), 20001u);
  EXPECT_EQ(texts[19999], "paragraph 19999");
  EXPECT_EQ(longBlocks, shortBlocks);
}

// A part cut short hands on what was read; a fault of the taker stops the parse and reaches the
// caller; a part with a document type is refused before anything is taken.
TEST(XmlReader, StreamedPartsStopCleanly) {
  const std::string head = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  std::vector<std::string> taken;
  auto take = [&](const TXML& element, size_t) { taken.push_back(std::string(element.FindChild("w:t").Text.Bytes())); };
  TXmlRun run;
  TXmlLoadStatus status = TXmlLoadStatus::Ok;
  const TXML& cut = LoadXmlBufferStreamed(run, head + "<w:p><w:t>one</w:t></w:p><w:p><w:t>tw", "d.xml", "w:body",
                                          [](TXML&) {}, take, &status);
  EXPECT_FALSE(cut.IsNull());
  EXPECT_EQ(status, TXmlLoadStatus::Malformed);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0], "one");
  EXPECT_EQ(taken[1], "tw");

  int calls = 0;
  EXPECT_THROW(LoadXmlBufferStreamed(run, head + "<w:p/><w:p/><w:p/></w:body></w:document>", "d.xml", "w:body",
                                     [](TXML&) {},
                                     [&](const TXML&, size_t) {
                                       if (++calls == 2) throw std::runtime_error("cancelled");
                                     }),
               std::runtime_error);
  EXPECT_EQ(calls, 2);

  taken.clear();
  const TXML& refused = LoadXmlBufferStreamed(run, "<!DOCTYPE x [<!ENTITY e \"e\">]>" + head + "<w:p/></w:body></w:document>",
                                              "d.xml", "w:body", [](TXML&) {}, take, &status);
  EXPECT_TRUE(refused.IsNull());
  EXPECT_EQ(status, TXmlLoadStatus::Refused);
  EXPECT_TRUE(taken.empty());
}
