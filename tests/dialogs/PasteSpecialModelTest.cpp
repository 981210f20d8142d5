// Paste Special's list: only the forms the clipboard holds, in their fixed order, the remembered
// one selected, and a change of the clipboard followed.
#include "dialogs/PasteSpecialModel.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

// Checks which clipboard forms the Paste Special model lists and which one it selects. The model
// asks a predicate about form numbers, when it is built and again on Refresh, so a test changes
// the clipboard by changing the set behind the predicate. This helper joins the listed names for
// comparison.
std::string Names(const TPasteSpecialModel& model) {
  std::string names;
  for (const TPasteForm& form : model.Lines()) names += std::string(names.empty() ? "" : ",") + form.Name;
  return names;
}

TEST(PasteSpecialModelTest, TheHeldFormsInOrderWithTheRememberedOneSelected) {
  struct TCase {
    std::set<int32_t> Held;
    int32_t Remembered;
    const char* Lines;
    int32_t Chosen;
  };
  // The list order is not numeric: 1 comes before 13 and 0, and 14 before 2 and 15. "The first"
  // means the first listed.
  const TCase cases[] = {
      {{0, 1, 13}, 13, "Plain Text,Plain UNICODE Text,Rich Text Format", 13},
      {{0, 1, 13}, 2, "Plain Text,Plain UNICODE Text,Rich Text Format", 1},  // not held: the first
      {{15, 2, 14}, 0, "Metafile,Bitmap,Files", 14},
      {{}, 0, "", -1},
  };
  for (const TCase& c : cases) {
    const TPasteSpecialModel model([&c](int32_t number) { return c.Held.count(number) > 0; }, c.Remembered);
    EXPECT_EQ(Names(model), c.Lines);
    EXPECT_EQ(model.Chosen(), c.Chosen);
    EXPECT_EQ(model.OkEnabled(), !c.Held.empty()) << "an empty clipboard closes OK";
  }
}

TEST(PasteSpecialModelTest, AClipboardChangeIsFollowedKeepingTheChoiceWhileItIsHeld) {
  std::set<int32_t> held = {0, 1, 13};
  TPasteSpecialModel model([&held](int32_t number) { return held.count(number) > 0; }, 0);
  model.Select(1);
  ASSERT_EQ(model.Chosen(), 13);
  held = {1, 2, 13};
  model.Refresh();
  EXPECT_EQ(Names(model), "Plain Text,Plain UNICODE Text,Bitmap");
  EXPECT_EQ(model.Chosen(), 13) << "the choice stays while the clipboard holds it";
  held = {2};
  model.Refresh();
  // Form 13 is gone, so the choice falls back to the first line left.
  EXPECT_EQ(model.Chosen(), 2);
  held.clear();
  model.Refresh();
  EXPECT_FALSE(model.OkEnabled());
  EXPECT_EQ(model.Chosen(), -1);
  // A missing predicate is refused at construction.
  EXPECT_THROW(TPasteSpecialModel(nullptr, 0), std::logic_error);
}

}  // namespace
