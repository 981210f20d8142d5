// The document comparison finds every kind of difference it claims to and ignores only what
// files do not carry.
#include <gtest/gtest.h>

#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocCompare.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"

namespace {

// Replaces the whole stream of the first paragraph, so it can be called again on the same
// document. The bold record has to precede the text, because a record affects the characters after
// it.
void Fill(TDoc& doc, const std::string& text, bool bold) {
  TPar& par = *doc.ParAt(0);
  par.DeleteStream(0, par.Stream.Size());
  if (bold) par.AppendRecord(csBold, 1);
  par.AppendText(text);
  par.AppendRecord(rcSpecialChar, ccParMark);
}

TEST(DocCompare, EqualDocumentsAndEachKindOfDifference) {
  TDoc a(true);
  TDoc b(true);
  Fill(a, "same", false);
  Fill(b, "same", false);
  EXPECT_EQ(CompareDocs(a, b), "");
  // Redundant records do not make a difference; the state at each character does.
  b.ParAt(0)->InsertRecord(0, csBold, 0);
  EXPECT_EQ(CompareDocs(a, b), "");
  Fill(b, "same", true);
  EXPECT_EQ(CompareDocs(a, b), "paragraph 0, item 0: bold 0 vs 1");
  Fill(b, "sane", false);
  EXPECT_EQ(CompareDocs(a, b), "paragraph 0, item 2: character 109 vs 110");
  Fill(b, "same", false);
  // From here on a difference is undone before the next one is made; otherwise the earlier one
  // would be reported in its place.
  b.ParAt(0)->Format.Set(psAlignment, paRight);
  EXPECT_EQ(CompareDocs(a, b), "paragraph 0: alignment 0 vs 2");
  b.ParAt(0)->Format.Set(psAlignment, paLeft);
  b.AppendPar(stMain, DefaultParFormat);
  EXPECT_EQ(CompareDocs(a, b), "story 0: 1 vs 2 paragraphs");
  b.DeletePars(1, 1);
  b.SectionAt(0)->Page.Width = 11906;
  EXPECT_EQ(CompareDocs(a, b), "section 0: page parameters differ");
  TDocCompareOptions noSections;
  // The changed page width stays in b until the end, so the later comparisons must leave sections
  // out to reach what they test.
  noSections.Sections = false;
  EXPECT_EQ(CompareDocs(a, b, noSections), "");
  b.Properties.Title = u"T";
  TDocCompareOptions properties;
  properties.Sections = false;
  properties.Properties = true;
  EXPECT_EQ(CompareDocs(a, b, properties), "document properties differ");
}

TEST(DocCompare, StylesAreComparedByWhatTheySetThemselves) {
  TDoc a(true);
  TDoc b(true);
  for (TDoc* doc : {&a, &b}) {
    TStyle* style = doc->Styles().AddNew();
    style->Name = "Normal";
    style->CharFormat[csBold] = 1;
  }
  EXPECT_EQ(CompareDocs(a, b), "");
  b.Styles()[0]->CharFormat[csItalic] = 1;
  EXPECT_EQ(CompareDocs(a, b), "style 0: italic set in one only");
  // kUndefined means the style does not set the attribute, which is different from setting it to
  // 0. Taking italic back this way leaves the hot key as the sole difference.
  b.Styles()[0]->CharFormat[csItalic] = kUndefined;
  b.Styles()[0]->HotKey = 0x4000 | 'N';
  EXPECT_EQ(CompareDocs(a, b), "style 0: hot keys differ");
  TDocCompareOptions noStyles;
  noStyles.Styles = false;
  EXPECT_EQ(CompareDocs(a, b, noStyles), "");
  // The hot keys still differ here, so the expected message also shows that the number of styles
  // is compared before their contents.
  b.Styles().AddNew();
  EXPECT_EQ(CompareDocs(a, b), "1 vs 2 styles");
}

TEST(DocCompare, ListsAreComparedByWhatTheyHold) {
  TDoc a(true);
  TDoc b(true);
  Fill(a, "item", false);
  Fill(b, "item", false);
  b.NewList();  // an unused list shifts nothing
  TAutoList* la = a.NewList();
  // This is the second list of b but the first of a, so neither handle nor position can serve for
  // the comparison.
  TAutoList* lb = b.NewList();
  a.ParAt(0)->Format.Set(psList, static_cast<int32_t>(la->Handle));
  b.ParAt(0)->Format.Set(psList, static_cast<int32_t>(lb->Handle));
  EXPECT_EQ(CompareDocs(a, b), "");
  lb->Levels[0].StartValue = 3;
  EXPECT_EQ(CompareDocs(a, b), "paragraph 0: lists differ");
  // A list handle of 0 means that the paragraph belongs to no list.
  b.ParAt(0)->Format.Set(psList, 0);
  EXPECT_EQ(CompareDocs(a, b), "paragraph 0: list present in one only");
}

}  // namespace
