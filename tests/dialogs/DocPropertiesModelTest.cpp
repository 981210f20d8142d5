// The document properties dialog without its widget: texts in any script reach the record only
// on OK, everything else in the record stays, and the 2048-character cut never breaks a character.
#include "dialogs/DocPropertiesModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Doc.h"

namespace {

const WideString kGreek = u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1";           // Καλημέρα
const WideString kJapanese = u"\u6587\u66F8\u306E\u30BF\u30A4\u30C8\u30EB";               // 文書のタイトル

// Every field gets its own value, so a text stored in the wrong field shows up as a difference.
// The day fractions .5 and .25 are exact in binary, which lets the dates be compared with plain
// equality.
TDocProperties Record() {
  TDocProperties properties;
  properties.Title = u"Report";
  properties.Subject = u"Figures";
  properties.Author = u"Ann";
  properties.LastSavedBy = u"\u0392\u03B1\u03C3\u03AF\u03BB\u03B7\u03C2";  // Βασίλης
  properties.Keywords = u"money, time";
  properties.Comments = u"first line\nsecond line";
  properties.Created = 45000.5;
  properties.Revised = 45001.25;
  properties.Printed = 45002;
  return properties;
}

std::vector<WideString> Fields(const TDocProperties& p) {
  return {p.Title, p.Subject, p.Author, p.LastSavedBy, p.Keywords, p.Comments};
}

void ExpectSameRecord(const TDocProperties& actual, const TDocProperties& expected) {
  EXPECT_EQ(Fields(actual), Fields(expected));
  EXPECT_EQ(actual.Created, expected.Created);
  EXPECT_EQ(actual.Revised, expected.Revised);
  EXPECT_EQ(actual.Printed, expected.Printed);
}

TEST(DocPropertiesModel, CancelLeavesTheRecordAndOkStoresGreekAndJapaneseText) {
  // Ties each text of the dialog to its field in the record, so one loop can read the old value
  // and build the expected record. LastSavedBy has no entry here; it is only checked for staying
  // as it was.
  const struct {
    TDocPropertyText Which;
    WideString TDocProperties::*Field;
  } texts[] = {
      {dpTitle, &TDocProperties::Title},       {dpSubject, &TDocProperties::Subject},
      {dpAuthor, &TDocProperties::Author},     {dpKeywords, &TDocProperties::Keywords},
      {dpComments, &TDocProperties::Comments},
  };
  for (const auto& text : texts) {
    for (const WideString& typed : {kGreek, kJapanese, kGreek + u" " + kJapanese}) {
      SCOPED_TRACE(text.Which);
      const TDocProperties before = Record();
      for (const bool ok : {false, true}) {
        // A fresh copy for each answer keeps the OK round from starting with anything the Cancel
        // round left behind.
        TDocProperties record = before;
        int shown = 0;
        // The callback plays the part of the dialog: it gets the model filled from the record,
        // types one text and returns the button. The same button must come back as the answer.
        const bool answer = RunDocPropertiesDialog(record, [&](TDocPropertiesModel& model) {
          ++shown;
          EXPECT_EQ(model.Shown(text.Which), before.*text.Field) << "the control shows the record's text";
          model.TakeShown(text.Which, typed);
          return ok;
        });
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(answer, ok);
        TDocProperties expected = before;
        if (ok) expected.*text.Field = typed;
        ExpectSameRecord(record, expected);
      }
    }
  }
}

TEST(DocPropertiesModel, TheCutAtTheLimitKeepsCharactersWholeAndAnUntouchedLongTextStays) {
  const size_t limit = TDocPropertiesModel::kMaxChars;
  const WideString pair = u"\U0001D11E";  // a musical clef: two UTF-16 units
  // With a limit of 2048 units, 2047 letters and a pair make 2049. A plain cut at 2048 would keep
  // half of the pair, so the stored text ends at 2047. With 2046 letters the pair fills units 2047
  // and 2048, and only the "b" is dropped.
  const struct {
    const char* What;
    WideString Typed;
    WideString Stored;
  } cases[] = {
      {"at the limit", WideString(limit, u'\u03B1'), WideString(limit, u'\u03B1')},
      {"one over", WideString(limit + 1, u'\u6587'), WideString(limit, u'\u6587')},
      {"a pair across the limit", WideString(limit - 1, u'a') + pair, WideString(limit - 1, u'a')},
      {"a pair just inside", WideString(limit - 2, u'a') + pair + u"b", WideString(limit - 2, u'a') + pair},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TDocPropertiesModel model(TDocProperties{});
    model.TakeShown(dpTitle, c.Typed);
    EXPECT_EQ(model.Text(dpTitle), c.Stored);
  }

  // A comment longer than the control holds, read from a file: confirming the dialog without
  // touching it keeps all of it; changing it takes the change.
  TDocProperties record = Record();
  record.Comments = WideString(limit + 500, u'\u03C9');
  TDocPropertiesModel model(record);
  EXPECT_EQ(model.Shown(dpComments).size(), limit);
  // Handing back exactly what was shown counts as no change, although that text is 500 units
  // shorter than the one in the record.
  model.TakeShown(dpComments, model.Shown(dpComments));
  // This record starts with the short comment from Record(), so the long text can only arrive in
  // it through Apply.
  TDocProperties confirmed = Record();
  model.Apply(confirmed);
  EXPECT_EQ(confirmed.Comments, record.Comments);
  model.TakeShown(dpComments, kGreek);
  model.Apply(confirmed);
  EXPECT_EQ(confirmed.Comments, kGreek);
}

}  // namespace
