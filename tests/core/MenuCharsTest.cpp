#include "core/MenuChars.h"

#include <gtest/gtest.h>

namespace {

char16_t Lower(char16_t ch) { return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch + 32) : ch; }

TMenuCharResult Press(const std::vector<TMenuCharItem>& items, char16_t ch, int highlighted = -1) {
  return ProcessMenuChar(items, ch, highlighted, Lower);
}

TEST(MenuChars, AcceleratorsFirstThenFirstLetters) {
  const std::vector<TMenuCharItem> items = {
      {u"&Open", true},     {u"-", true},          {u"Save &As", true}, {u"&Save", true},
      {u"a.rtf", true},     {u"b.rtf", false},     {u"Print && &Fax", true},
      {u"&Recent", false},  {u"report.rtf", true}, {u"review.rtf", true},
  };
  // One accelerator match runs it, case aside.
  TMenuCharResult r = Press(items, u'o');
  EXPECT_EQ(r.Action, TMenuCharAction::Execute);
  EXPECT_EQ(r.Index, 0);
  EXPECT_EQ(Press(items, u'F').Index, 6);  // "&&" is no accelerator
  // Several: the first after the highlighted item, else the first.
  const std::vector<TMenuCharItem> two = {{u"&Save", true}, {u"&Send", true}, {u"&Stop", true}};
  r = Press(two, u's', 0);
  EXPECT_EQ(r.Action, TMenuCharAction::Select);
  EXPECT_EQ(r.Index, 1);
  EXPECT_EQ(Press(two, u's', 2).Index, 0);
  EXPECT_EQ(Press(two, u's').Index, 0);
  // Only a disabled item has the accelerator: nothing.
  EXPECT_EQ(Press(items, u'r').Action, TMenuCharAction::None);
  // An accelerator beats a first letter: "Save &As" wins over "a.rtf".
  r = Press(items, u'a');
  EXPECT_EQ(r.Action, TMenuCharAction::Execute);
  EXPECT_EQ(r.Index, 2);
  // Without an accelerator the first letter counts.
  r = Press(items, u'p');
  EXPECT_EQ(r.Action, TMenuCharAction::Execute);
  EXPECT_EQ(r.Index, 6);
  // A disabled first-letter match closes the menu.
  EXPECT_EQ(Press(items, u'b').Action, TMenuCharAction::Close);
  // No match at all.
  EXPECT_EQ(Press(items, u'z').Action, TMenuCharAction::None);
  // First letters with several matches select.
  const std::vector<TMenuCharItem> files = {{u"report.rtf", true}, {u"review.rtf", true}};
  r = Press(files, u'R');
  EXPECT_EQ(r.Action, TMenuCharAction::Select);
  EXPECT_EQ(r.Index, 0);
}

}  // namespace
