/*
 * Checks how a password prompt's model passes a typed password to its caller and to a remembered,
 * scrambled copy. The fixture holds the reuse setting and the scrambled string; a model is built
 * on both, and the tests read its effects back through those two fields. Message boxes land in a
 * script that can be inspected afterwards.
 */
#include "shell/documents/EncPswdForOpening.h"

#include <gtest/gtest.h>

#include "files/EncryptionManager.h"
#include "support/MessageScript.h"

namespace {

class EncPswdForOpening : public ::testing::Test {
protected:
  void SetUp() override {
    // A known starting password lets a test tell a kept value from a replaced one.
    RememberedScrambled = EncryptionManager().ScrambleString("earlier password");
  }
  std::string Remembered() { return EncryptionManager().UnscrambleString(RememberedScrambled); }

  testsupport::TMessageScript Messages;
  TScriptedMessagePresenter& Presenter = Messages.Presenter;
  // Ticking the box through SetTryAll turns 2 into 3, and clearing it turns 3 back into 2.
  int32_t Reuse = 2;
  std::string RememberedScrambled;
};

TEST_F(EncPswdForOpening, EmptyPasswordIsRefusedAndATypedOneIsTakenAndRemembered) {
  TEncPswdForOpening model(Reuse, RememberedScrambled);
  // The marker value shows that a refused Ok leaves the caller's string alone.
  std::string password = "untouched";
  EXPECT_FALSE(model.Ok(password));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Please specify a non-blank password.");
  EXPECT_EQ(Presenter.Shown[0].DlgType, mtInformation);
  EXPECT_EQ(password, "untouched");
  EXPECT_EQ(Remembered(), "earlier password");

  model.Password = "short";  // no minimum length when opening
  ASSERT_TRUE(model.Ok(password));
  EXPECT_EQ(password, "short");
  EXPECT_TRUE(model.Password.empty());
  EXPECT_EQ(Remembered(), "short");
}

TEST_F(EncPswdForOpening, CancelKeepsTheRememberedPasswordUnlessTheBoxWasClicked) {
  {
    // The inner scope ends this model before a second one is built on the same fields.
    TEncPswdForOpening model(Reuse, RememberedScrambled);
    EXPECT_FALSE(model.TryAll());
    model.Password = "typed";
    model.Cancel();
    EXPECT_EQ(Remembered(), "earlier password");
    EXPECT_TRUE(model.Password.empty());
  }
  TEncPswdForOpening model(Reuse, RememberedScrambled);
  model.Password = "typed before";
  // The click itself stores the typed password, before any Ok or Cancel.
  model.SetTryAll(true);
  EXPECT_EQ(Reuse, 3);
  EXPECT_TRUE(model.CancelReadsClose());
  EXPECT_EQ(Remembered(), "typed before");
  model.Password = "typed after";
  model.Cancel();  // the button reads "Close"
  EXPECT_EQ(Remembered(), "typed after");
  model.SetTryAll(false);
  EXPECT_EQ(Reuse, 2);
}

TEST_F(EncPswdForOpening, AnEmptyBoxNeverForgetsTheRememberedPassword) {
  TEncPswdForOpening model(Reuse, RememberedScrambled);
  // The box is empty at the click and again at Cancel, so both paths must skip storing.
  model.SetTryAll(true);
  model.Cancel();
  EXPECT_EQ(Remembered(), "earlier password");
}

TEST_F(EncPswdForOpening, ThePasswordIsCutToSixtyFourCharactersNeverInsideOne) {
  TEncPswdForOpening model(Reuse, RememberedScrambled);
  model.Password = std::string(63, 'a') + "\xC3\xA4\xC3\xB6";  // 65 characters, 67 bytes
  EXPECT_EQ(PasswordLength(model.Password), 65);
  std::string password;
  ASSERT_TRUE(model.Ok(password));
  // 63 one-byte letters plus one two-byte character make 64 characters in 65 bytes; cutting at 64
  // bytes would split that character.
  EXPECT_EQ(password, std::string(63, 'a') + "\xC3\xA4");
  // A character outside the BMP counts two, as in the edit box.
  EXPECT_EQ(PasswordLength("\xF0\x9F\x98\x80"), 2);
}

}  // namespace
