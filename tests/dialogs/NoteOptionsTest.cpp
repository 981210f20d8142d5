// The choices of the note options dialog: the items of its lists, the "Apply changes to" choice
// shown first, start numbers within their bounds, numbering by page for footnotes only, and the
// custom mark typed or picked.
#include <gtest/gtest.h>

#include "dialogs/NoteOptions.h"

namespace {

// An item's Value is the stored code and not its place in the list: the fourth format has 3, but
// the sixth has 9. Code that selects an item has to go by Value.
TEST(NoteOptionsChoice, ListsShowTheFormatsLocationsAndNumberingOfTheKind) {
  const std::vector<TNoteChoiceItem> formats = NoteNumberFormatItems();
  ASSERT_EQ(formats.size(), 6u);
  EXPECT_EQ(formats[0].Text, u"1, 2, 3, 4, 5, 6, 7, ...");
  EXPECT_EQ(formats[2].Text, u"i, ii, iii, iv, v, vi, vii, ...");
  EXPECT_EQ(formats[3].Value, 3);
  EXPECT_EQ(formats[3].Text, u"A, B, C, D, E, F, G, ...");
  EXPECT_EQ(formats[5].Value, 9);
  // The symbols in Unicode: asterisk, dagger, double dagger, section sign, then doubled.
  EXPECT_EQ(formats[5].Text, u"*, \u2020, \u2021, \u00A7, **, \u2020\u2020, \u2021\u2021, ...");
  EXPECT_EQ(NoteLocationItems(nkFootnote)[1].Value, 2);
  EXPECT_EQ(NoteLocationItems(nkEndnote)[1].Text, u"End of document");
  EXPECT_EQ(NoteNumberingItems(nkFootnote).size(), 3u);
  // Stops before the next line indexes the vector. Footnotes have a third item, since only they
  // can restart by page.
  ASSERT_EQ(NoteNumberingItems(nkEndnote).size(), 2u);
  EXPECT_EQ(NoteNumberingItems(nkEndnote)[1].Text, u"Restart each section");
}

TEST(NoteOptionsChoice, ARememberedTextChoiceComesBackAsSectionsOrTheWholeDocument) {
  const TApplyToChoices sections{{"Whole document", atWholeDocument}, {"Selected sections", atSelectedSections}};
  const TApplyToChoices whole{{"Whole document", atWholeDocument}, {"This section", atThisSection}};
  struct TCase {
    int32_t Remembered;
    const TApplyToChoices* Choices;
    int32_t Shown;
  };
  // A remembered choice that the list offers is shown as it is. One that is missing becomes the
  // selected sections if those are offered, otherwise the whole document.
  for (const TCase& c : {TCase{atSelectedText, &sections, atSelectedSections}, TCase{atThisPointForward, &whole, atWholeDocument},
                         TCase{atSelectedText, &whole, atWholeDocument}, TCase{atThisSection, &whole, atThisSection}}) {
    SCOPED_TRACE(c.Remembered);
    EXPECT_EQ(NoteApplyToShown(c.Remembered, *c.Choices), c.Shown);
  }
}

TEST(NoteOptionsChoice, EachKindKeepsItsOwnValuesWithinTheirBounds) {
  // One object goes through all the steps below, so each check depends on the calls before it.
  TNoteOptionsChoice choice(kDefaultFootnoteOptions, kDefaultEndnoteOptions, nkFootnote);
  EXPECT_TRUE(choice.SetStartNumber(16383));
  EXPECT_FALSE(choice.SetStartNumber(16384));
  EXPECT_FALSE(choice.SetStartNumber(0));
  // The two refused numbers, one above the upper bound and one below the lower, left the last
  // accepted value in place.
  EXPECT_EQ(choice.Footnotes.FirstNumber, 16383);
  choice.SetNumbering(2);
  EXPECT_EQ(choice.Footnotes.Restart, 2);
  choice.SetKind(nkEndnote);
  EXPECT_EQ(choice.StartDisplayKind(), 2) << "endnotes count in lower-case Roman";
  choice.SetNumbering(2);
  EXPECT_EQ(choice.Endnotes.Restart, 0) << "endnotes do not restart by page";
  // Selected gives access to the options of the current kind, endnotes since SetKind, and the
  // start number is displayed in the new format at once. The footnotes keep their 16383.
  choice.Selected().NumberFormat = 9;
  EXPECT_EQ(choice.StartDisplayKind(), 9);
  EXPECT_EQ(choice.Endnotes.FirstNumber, 1);
  EXPECT_EQ(choice.Footnotes.FirstNumber, 16383);

  choice.PickSymbol(u'\xF081', "Wingdings");
  EXPECT_TRUE(choice.SymbolPicked);
  EXPECT_EQ(choice.Mark, u"\xF081");
  // Typing replaces a picked symbol altogether: the font goes with it, or the typed character
  // would be set in the symbol's font.
  choice.TypeMark(u"#");
  EXPECT_FALSE(choice.SymbolPicked);
  EXPECT_EQ(choice.MarkFont, "");
}

}  // namespace
