// The envelope dialog without its controls: the default envelope in the size list, a chosen
// size turned on its side, "custom" for any other size, the distances beside the positions, the
// stored return address and the order of the address checks.
#include <gtest/gtest.h>

#include "core/Options.h"
#include "dialogs/EnvelopeDialog.h"

namespace {

class EnvelopeDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    SavedUnit = Options().General.Measurements;
    Options().General.Measurements = 1;  // inches
  }
  void TearDown() override { Options().General.Measurements = SavedUnit; }
  int32_t SavedUnit = 0;
};

TEST_F(EnvelopeDialogTest, TheSizeListAndThePositionTexts) {
  const std::vector<std::string> names = TEnvelopeDialogModel::SizeNames();
  ASSERT_EQ(names.size(), 22u);
  TEnvelopeDialogModel model{TEnvelopeOptions{}};
  ASSERT_EQ(model.SizeItem(), 5);
  EXPECT_EQ(names[5], "6 3/4 Envelope, 6 1/2 x 3 5/8 in") << "on its side";
  EXPECT_EQ(model.PositionText(model.Options.DA_Left, true), "of width (2.6\")") << "40 % of 6.5 inches";
  EXPECT_EQ(model.PositionText(model.Options.DA_Top, false), "of height (1.81\")") << "50 % of 3.625 inches";
  // A predefined envelope lies on its side; another size is custom, and choosing custom keeps it.
  model.ChooseSize(0);
  EXPECT_GT(model.Options.Width, model.Options.Height);
  EXPECT_EQ(model.SizeItem(), 0);
  model.Options.Width = 9999;
  EXPECT_EQ(model.SizeItem(), TEnvelopeDialogModel::kCustomSize);
  model.ChooseSize(TEnvelopeDialogModel::kCustomSize);
  EXPECT_EQ(model.Options.Width, 9999);
}

TEST_F(EnvelopeDialogTest, TheReturnAddressIsStoredWithBarsAndTheAddressesAreCheckedInOrder) {
  EXPECT_EQ(TEnvelopeDialogModel::StoredAddress("Bob Jones\r\n1 Low Road\nTown"), "Bob Jones||1 Low Road||Town");
  EXPECT_EQ(TEnvelopeDialogModel::ShownAddress("Bob Jones||1 Low Road||Town"), "Bob Jones\r\n1 Low Road\r\nTown");
  TEnvelopeDialogModel model{TEnvelopeOptions{}};
  EXPECT_EQ(model.CheckAddresses(" \r\n", "", 0).Field, efDelivery);
  EXPECT_EQ(model.CheckAddresses(" \r\n", "", 0).Message, "Please specify delivery address.");
  const TEnvelopeProblem missingReturn = model.CheckAddresses("Ann", "", 0);
  EXPECT_EQ(missingReturn.Field, efReturn);
  EXPECT_EQ(missingReturn.Message, "Please specify return address, or check the \"Omit\" box.");
  model.Options.OmitRetAddr = true;
  EXPECT_EQ(model.CheckAddresses("Ann", "", 0).Field, efNone);
  model.Addressee = eaMultiple;
  EXPECT_EQ(model.CheckAddresses("", "", 0).Field, efAddressList);
  model.Addressee = eaSelected;
  EXPECT_EQ(model.CheckAddresses("", "", 0).Field, efNone) << "the selected envelopes need no address";
}

}  // namespace

namespace {

TEST(EnvelopeAddressFontsTest, LineBreaksAreDroppedOnlyWhereNothingIsJoined) {
  const struct {
    const char* Rtf;
    const char* Stored;
  } cases[] = {
      {"{\\rtf1\r\n{\\fonttbl}\r\n}", "{\\rtf1{\\fonttbl}}"},
      {"\\par\r\nHello", "\\par Hello"},
      {"\\fs24\r\n0", "\\fs24 0"},
      {"\\par\r\n Hello", "\\par  Hello"},
      {"\\li-5\r\nx", "\\li-5 x"},
      {"\\par\r\n\\pard", "\\par\\pard"},
      {"text 24\r\n5", "text 245"},
      {"\\\\par\r\nx", "\\\\parx"},
      {"Normal;}\r\n{\\s1", "Normal;}{\\s1"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredAddressFonts(c.Rtf), c.Stored) << c.Rtf;
}

}  // namespace
