// The comparison with LibreOffice's text conversion passes over list labels and nothing else, and
// the text boxes LibreOffice's conversion leaves out can be left out of a package.
#include <gtest/gtest.h>

#include "formats/LibreOfficeText.h"
#include "formats/ZipArchive.h"
#include "platform/FakeFileService.h"
#include "support/ZipBuilder.h"

namespace {

TEST(LibreOfficeText, ListLabelsArePassedOverAndNothingElse) {
  struct TCase {
    const char* Ours;
    const char* LibreOffice;
    bool Matches;
  };
  const TCase cases[] = {
      {"One Two", "One\nTwo\n", true},
      {"One Two", "One\n    1. Two\n", true},
      {"Items One Two", "Items\n    \xE2\x80\xA2 One\n    \xE2\x80\xA2 Two\n", true},
      {"Head Text", "1.1 Head\nText", true},
      {"Head Text", "1 Head\nText", true},
      {"Part a", "3.2.1.a Part\na", true},
      {"One Two", "(iv) One\nb) Two", true},
      {"One", "    o One", true},
      // A number typed at the start of a paragraph is text: it must be in ours too.
      {"1. Typed", "1. Typed", true},
      {"Typed", "Typed\n    2.", true},  // an empty list item's label on an indented line
      // Not labels: a lone number on a line, a word, a letter without its closing sign, a label
      // in the middle of a line.
      {"", "123", false},
      {"Two", "Word Two", false},
      {"list item", "    A list item", false},
      {"One Two", "One 1. Two", false},
      // Our words must all be there, in order.
      {"One Two Three", "    1. One\n    2. Three", false},
      {"One Two", "    1. Two\n    2. One", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(libreofficetext::MatchesBarListLabels(c.Ours, c.LibreOffice), c.Matches)
        << "[" << c.Ours << "] [" << c.LibreOffice << "]";
}

}  // namespace

namespace {

// The entry's text in a package, "" when it is missing.
std::string EntryOf(const std::string& package, const std::string& name) {
  TFakeFileService service;
  service.AddFile("/p", package);
  TFileOpenResult opened = service.OpenReadOnly("/p");
  TZipArchive zip(*opened.File);
  std::string data;
  if (!zip.Open() || zip.Find(name) < 0 || !zip.Extract(zip.Find(name), data, 1 << 20)) return "";
  return data;
}

TEST(LibreOfficeText, TextBoxesAreEmptiedAndFramedParagraphsDropped) {
  struct TCase {
    const char* Xml;
    const char* Edited;  // nullptr: the edit fails
  };
  const TCase boxes[] = {
      {"<p>a<b:box x=\"1\"><p>in</p></b:box>c</p>", "<p>a<b:box/>c</p>"},
      {"<b:box><b:box>inner</b:box>outer</b:box>after<b:box/>", "<b:box/>after<b:box/>"},
      {"<b:boxes>kept</b:boxes><b:box\n>gone</b:box>", "<b:boxes>kept</b:boxes><b:box/>"},
      {"<b:box>never closed", nullptr},
  };
  for (const TCase& c : boxes) {
    std::string xml = c.Xml;
    const bool edited = libreofficetext::EmptyElements(xml, "b:box");
    EXPECT_EQ(edited, c.Edited != nullptr) << c.Xml;
    if (edited) {
      EXPECT_EQ(xml, c.Edited);
    }
  }
  const TCase frames[] = {
      {"<w:p><w:pPr><w:framePr w:w=\"9\"/></w:pPr><w:r><w:t>framed</w:t></w:r></w:p><w:p><w:r><w:t>kept</w:t></w:r></w:p>",
       "<w:p><w:r><w:t>kept</w:t></w:r></w:p>"},
      // A frame in a paragraph's text box takes only that paragraph; the one holding the box stays.
      {"<w:p w:id=\"1\"><w:pPr><w:jc/></w:pPr><w:txbx><w:p><w:pPr><w:framePr/></w:pPr>in</w:p></w:txbx>out</w:p>",
       "<w:p w:id=\"1\"><w:pPr><w:jc/></w:pPr><w:txbx></w:txbx>out</w:p>"},
      {"<w:pict><w:p><w:pPr><w:framePr/></w:pPr>a</w:p><w:p><w:pPr><w:framePr/></w:pPr>b</w:p></w:pict>",
       "<w:pict></w:pict>"},
      {"<w:p><w:pPr><w:framePr/></w:pPr>", nullptr},
  };
  for (const TCase& c : frames) {
    std::string xml = c.Xml;
    const bool edited = libreofficetext::DropFramedParagraphs(xml);
    EXPECT_EQ(edited, c.Edited != nullptr) << c.Xml;
    if (edited) {
      EXPECT_EQ(xml, c.Edited);
    }
  }
}

TEST(LibreOfficeText, APackageIsEditedInTheNamedEntryOnly) {
  testsupport::TZipBuilder zip;
  zip.Add("main.xml", "<b:box>gone</b:box>");
  zip.Add("other.xml", "<b:box>kept</b:box>");
  const auto empty = [](std::string& xml) { return libreofficetext::EmptyElements(xml, "b:box"); };
  const std::string out = libreofficetext::WithEntryEdited(zip.Build(), "main.xml", empty);
  EXPECT_EQ(EntryOf(out, "main.xml"), "<b:box/>");
  EXPECT_EQ(EntryOf(out, "other.xml"), "<b:box>kept</b:box>");
  EXPECT_TRUE(libreofficetext::WithEntryEdited(zip.Build(), "main.xml", [](std::string&) { return false; }).empty());
  EXPECT_TRUE(libreofficetext::WithEntryEdited("no package", "main.xml", empty).empty());
}

}  // namespace
