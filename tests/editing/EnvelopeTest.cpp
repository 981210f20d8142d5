// Envelopes through the edit dispatcher: a section of their own with the envelope's page,
// empty headers and footers, the address styles (from the setting or the built-in template) and
// the two address blocks placed and trimmed; one undo step.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "core/Options.h"
#include "document/Line.h"
#include "document/layout/ParLines.h"
#include "editing/Envelopes.h"

using namespace edittest;

namespace {

class EnvelopeTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterEnvelopeActions();
    Saved = Options().Internal.Envelopes;
    Options().Internal.Envelopes = TEnvelopeOptions{};
  }
  void TearDown() override { Options().Internal.Envelopes = Saved; }

  // Letter text with the caret at its end.
  std::unique_ptr<TDoc> Letter() {
    auto doc = MakeDoc({"Dear reader,", "Letter text"});
    doc->Edit.Caret = TDocPos{1, 11, 0, 0};
    doc->Edit.Selection.SetRange(1, 11, 1, 11);
    return doc;
  }
  static void Create(TDoc& doc, const std::string& delivery, const std::string& ret, bool reuse = false) {
    TEnvelopeAddresses addresses;
    addresses.Delivery = delivery;
    addresses.Return = ret;
    TCreateEnvelopeArgs args;
    args.Addresses = &addresses;
    args.Flag = reuse ? 1 : 0;
    ExecuteCommand(doc, args);
  }
  static std::string StyleName(const TDoc& doc, int32_t par) {
    const TStyle* style = doc.Styles().At(doc.ParAt(par)->Format[psStyle]);
    return style ? std::string(style->Name) : std::string("?");
  }
  // Every main-text paragraph of the last section.
  static std::vector<std::string> LastSectionTexts(const TDoc& doc) {
    std::vector<std::string> texts;
    const TSection& last = *doc.SectionAt(doc.SectionCount() - 1);
    for (int32_t p = last.FirstPar; p <= doc.StoryEnd(stMain); ++p) texts.push_back(ParText(doc, p));
    return texts;
  }

  TEnvelopeOptions Saved;
};

TEST_F(EnvelopeTest, ANewSectionGetsTheEnvelopePageHeadersStylesAndBothAddressesInOneStep) {
  auto doc = Letter();
  const std::string before = SerializeModel(*doc);
  Create(*doc, "Ann Smith\r\n1 High Street\r\n\r\n", "Bob Jones\r\n\r\n\r\n");
  ASSERT_EQ(doc->SectionCount(), 2);
  const TSection& envelope = *doc->SectionAt(1);
  EXPECT_EQ(envelope.Page.Width, 9360);
  EXPECT_EQ(envelope.Page.Height, 5220);
  EXPECT_EQ(envelope.Page.Landscape, 1);
  for (int32_t margin : {envelope.Page.Left, envelope.Page.Right, envelope.Page.Top, envelope.Page.Bottom,
                         envelope.Page.HeaderDistance, envelope.Page.FooterDistance})
    EXPECT_EQ(margin, 0);
  EXPECT_EQ(envelope.Format.BreakKind, 1);
  EXPECT_EQ(envelope.Format.Spacing, 720);
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
    const TField* container = envelope.HeaderFooter[slot];
    ASSERT_TRUE(container) << slot;
    EXPECT_EQ(doc->ParAt(container->Start.Par)->CharCount(), 1) << "an empty container";
  }
  // The return address keeps one line break, the delivery address none.
  EXPECT_EQ(LastSectionTexts(*doc), (std::vector<std::string>{"Bob Jones<2>", "Ann Smith<2>", "1 High Street<2>"}));
  EXPECT_EQ(ParText(*doc, 1), "Letter text<3>") << "the break ends the letter's section";
  const int32_t first = envelope.FirstPar;
  EXPECT_EQ(StyleName(*doc, first), "Envelope Return");
  EXPECT_EQ(StyleName(*doc, first + 1), "Envelope Address");
  EXPECT_EQ(StyleName(*doc, first + 2), "Envelope Address");
  // Indents: 10 % of the width for the return address, 40 % for the delivery address.
  EXPECT_EQ(doc->ParAt(first)->Format[psLeftIndent], 936);
  EXPECT_EQ(doc->ParAt(first)->Format[psSpaceBefore], 522);
  EXPECT_EQ(doc->ParAt(first + 1)->Format[psLeftIndent], 3744);
  EXPECT_EQ(doc->ParAt(first + 2)->Format[psLeftIndent], 3744);

  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(UndoSteps(*doc), 1);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
  Redo(*doc);
  EXPECT_EQ(SerializeModel(*doc), after) << FirstDifference(after, SerializeModel(*doc));
}

TEST_F(EnvelopeTest, TheDeliveryAddressStartsHalfWayDownWhateverTheReturnBlock) {
  for (const char* ret : {"Bob", "Bob\r\nLine two\r\nLine three"}) {
    SCOPED_TRACE(ret);
    auto doc = Letter();
    Create(*doc, "Ann", ret);
    const int32_t first = doc->SectionAt(1)->FirstPar;
    // The return block: its lines as laid out on the envelope's width (the first line's height
    // holds the space before).
    EXPECT_EQ(doc->ParAt(first)->Format[psSpaceBefore], 522);
    int32_t returnHeight = 0;
    int32_t p = first;
    for (; StyleName(*doc, p) == "Envelope Return"; ++p) {
      TPar& par = *doc->ParAt(p);
      FormatLines(par, 9360 - par.Format[psLeftIndent]);
      int32_t units = 0;
      for (const auto& line : par.Lines) units += line->Height;
      returnHeight += doc->DevToTwips(units);
    }
    ASSERT_EQ(StyleName(*doc, p), "Envelope Address");
    EXPECT_GT(returnHeight, 522);
    // (Line heights hold the space before in device units: a few twips of rounding.)
    EXPECT_NEAR(returnHeight + doc->ParAt(p)->Format[psSpaceBefore], 2610, 5);
  }
}

TEST_F(EnvelopeTest, AnEmptyOrIncompleteTemplateFallsBackToTheBuiltInOneWithBothStyles) {
  for (const char* setting : {"", "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1 Envelope Address;}}\\pard\\par}"}) {
    SCOPED_TRACE(setting);
    Options().Internal.Envelopes.AddrFont = setting;
    auto doc = Letter();
    Create(*doc, "Ann", "Bob");
    EXPECT_GE(doc->Styles().IndexOfName("Envelope Address"), 0);
    EXPECT_GE(doc->Styles().IndexOfName("Envelope Return"), 0);
    EXPECT_NE(Options().Internal.Envelopes.AddrFont.find("Envelope Return"), std::string::npos)
        << "the setting now holds the built-in template";
  }
  // A complete template of the user's is kept and used.
  const std::string own = "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\fs40 Envelope Address;}{\\s2\\fs16 Envelope Return;}}\\pard\\par}";
  Options().Internal.Envelopes.AddrFont = own;
  auto doc = Letter();
  Create(*doc, "Ann", "Bob");
  EXPECT_EQ(Options().Internal.Envelopes.AddrFont, own);
  const TStyle* address = doc->Styles().At(doc->Styles().IndexOfName("Envelope Address"));
  ASSERT_TRUE(address);
  EXPECT_EQ(address->CharFormat[csSize], 40);
}

TEST_F(EnvelopeTest, TheEmptyFirstParagraphOfASecondSectionIsReusedAOneSectionDocumentGetsANewOne) {
  // One section, empty paragraph, no reuse flag: a new section all the same.
  auto single = MakeDoc({""});
  single->Edit.Caret = TDocPos{0, 0, 0, 0};
  Create(*single, "Ann", "");
  EXPECT_EQ(single->SectionCount(), 2);
  // With the reuse flag the section at the caret takes the envelope.
  auto reused = MakeDoc({""});
  reused->Edit.Caret = TDocPos{0, 0, 0, 0};
  Create(*reused, "Ann", "", true);
  EXPECT_EQ(reused->SectionCount(), 1);
  EXPECT_EQ(reused->SectionAt(0)->Page.Width, 9360);
  EXPECT_EQ(ParText(*reused, 0), "Ann<2>");

  // Two sections, the caret in the empty first paragraph of the second.
  auto doc = Letter();
  Create(*doc, "First", "");
  ASSERT_EQ(doc->SectionCount(), 2);
  Undo(*doc);
  ASSERT_EQ(doc->SectionCount(), 1);
  Create(*doc, "", "");  // an empty envelope section
  ASSERT_EQ(doc->SectionCount(), 2);
  const int32_t second = doc->SectionAt(1)->FirstPar;
  doc->Edit.Caret = TDocPos{second, 0, 0, 0};
  doc->Edit.Selection.SetRange(second, 0, second, 0);
  Create(*doc, "Ann", "");
  EXPECT_EQ(doc->SectionCount(), 2) << "reused";
  EXPECT_EQ(ParText(*doc, second), "Ann<2>");
}

// Envelopes added to the document go to the end of its main text, one undo step each; the
// envelope pages at the end are counted back to the letter, and the caret's page tells whether
// envelopes are selected.
TEST_F(EnvelopeTest, AddedEnvelopesAreCountedFromTheEndAndFoundAtTheCaret) {
  auto doc = Letter();
  doc->Edit.Caret = TDocPos{0, 2, 0, 0};
  doc->Edit.Selection.SetRange(0, 2, 0, 2);
  EXPECT_EQ(CountEnvelopePages(*doc), 0);
  TEnvelopeAddresses first;
  first.Delivery = "Ann Smith\r\n1 High Street";
  first.Return = "Bob Jones";
  AddEnvelopeToDocument(*doc, first);
  EXPECT_EQ(doc->Edit.LastDoneIndex, 0) << "one undo step";
  EXPECT_EQ(doc->SectionCount(), 2);
  EXPECT_EQ(ParText(*doc, 1), "Letter text<3>") << "the envelope follows the letter's last paragraph";
  EXPECT_EQ(CountEnvelopePages(*doc), 1);
  TEnvelopeAddresses second;
  second.Delivery = "Carl Brown";
  AddEnvelopeToDocument(*doc, second);
  EXPECT_EQ(doc->Edit.LastDoneIndex, 1);
  EXPECT_EQ(doc->SectionCount(), 3);
  EXPECT_EQ(CountEnvelopePages(*doc), 2);
  EXPECT_TRUE(FindSelectedEnvelopes(*doc)) << "the caret stands in the last envelope";
  doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  doc->Edit.Selection.SetRange(0, 0, 0, 0);
  EXPECT_FALSE(FindSelectedEnvelopes(*doc));
  // A letter page after the envelopes ends the count.
  Undo(*doc);
  EXPECT_EQ(CountEnvelopePages(*doc), 1);
  Undo(*doc);
  EXPECT_EQ(CountEnvelopePages(*doc), 0);
}

TEST_F(EnvelopeTest, SeveralEnvelopesAddedAtOnceAreOneUndoStep) {
  auto doc = Letter();
  const std::string before = SerializeModel(*doc);
  std::vector<TEnvelopeAddresses> envelopes(3);
  envelopes[0].Delivery = "Ann Smith";
  envelopes[1].Delivery = "Bob Jones";
  envelopes[2].Delivery = "Carl Brown";
  for (TEnvelopeAddresses& envelope : envelopes) envelope.Return = "Dora Lee";
  AddEnvelopesToDocument(*doc, envelopes);
  EXPECT_EQ(doc->SectionCount(), 4);
  EXPECT_EQ(CountEnvelopePages(*doc), 3);
  EXPECT_EQ(LastSectionTexts(*doc), (std::vector<std::string>{"Dora Lee<2>", "Carl Brown<2>"}));
  // All three attached envelopes selected, from the first one's section to the end.
  doc->Edit.Caret = TDocPos{0, 0, 0, 0};
  doc->Edit.Selection.SetRange(0, 0, 0, 0);
  ASSERT_TRUE(SelectAttachedEnvelopes(*doc));
  ASSERT_TRUE(doc->Edit.HasSelection());
  EXPECT_EQ(doc->Edit.Selection.GetRange(0)->Start.Par, doc->SectionAt(1)->FirstPar);
  EXPECT_EQ(doc->Edit.Selection.GetRange(0)->End.Par, doc->StoryEnd(stMain));
  EXPECT_TRUE(FindSelectedEnvelopes(*doc));
  const std::string after = SerializeModel(*doc);
  Undo(*doc);
  EXPECT_EQ(SerializeModel(*doc), before) << FirstDifference(before, SerializeModel(*doc));
  EXPECT_FALSE(CanUndo(*doc));
  Redo(*doc);
  EXPECT_EQ(SerializeModel(*doc), after) << FirstDifference(after, SerializeModel(*doc));
}

}  // namespace
