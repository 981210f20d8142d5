/*
 * Checks the entry of a new password for saving: which entries are refused, what is handed out and
 * what is remembered. The model works directly on two settings of the fixture, the reuse bits and
 * the scrambled password, so its effects are read there after a call. A test fills both boxes and
 * calls Ok, which either shows a message and leaves the caller's password alone, or hands the
 * password out, remembers it scrambled and empties the boxes. The suggestion takes the opposite
 * path, from the remembered password back into the boxes.
 */
#include "dialogs/EncPswdForSaving.h"

#include <gtest/gtest.h>

#include "files/EncryptionManager.h"
#include "support/MessageScript.h"

namespace {

class EncPswdForSaving : public ::testing::Test {
protected:
  std::string LastMessage() const { return Presenter.Shown.empty() ? "" : Presenter.Shown.back().Text; }
  // Undoes the scrambling, so tests can compare the remembered password as plain text.
  std::string Remembered() { return EncryptionManager().UnscrambleString(RememberedScrambled); }

  testsupport::TMessageScript Messages;
  // A reference into Messages, which therefore has to be declared before it.
  TScriptedMessagePresenter& Presenter = Messages.Presenter;
  int32_t Reuse = 0;
  std::string RememberedScrambled;
};

TEST_F(EncPswdForSaving, OkRefusesInTheDocumentedOrderAndClearsTheBoxesItNames) {
  struct TCase {
    const char* Password;
    const char* Retyped;
    const char* Message;
    const char* PasswordAfter;
    const char* RetypedAfter;
    TPasswordBox Focus;
  };
  // The order of the checks decides the message. The first row is blank and also differs from the
  // retyped text, yet only the blank is reported. A missing second entry keeps the first one and
  // moves the focus to the empty box. The last two rows differ only in the case of one letter.
  const TCase cases[] = {
      {"", "abcdefgh", "Please specify a non-blank password.", "", "", TPasswordBox::Password},
      {"abcdefg", "abcdefg", "The password cannot be shorter than 8 characters.", "", "", TPasswordBox::Password},
      {"abcdefgh", "", "Please reenter password.", "abcdefgh", "", TPasswordBox::Retype},
      {"Abcdefgh", "abcdefgh", "Both password entries must match.", "", "", TPasswordBox::Password},
      {"abcdefgh", "abcdefgH", "Both password entries must match.", "", "", TPasswordBox::Password},
  };
  for (const TCase& test : cases) {
    TEncPswdForSaving model(Reuse, RememberedScrambled);
    // The focus starts on the other box, so Ok has to move it for the check to pass.
    model.Focus = TPasswordBox::Retype == test.Focus ? TPasswordBox::Password : TPasswordBox::Retype;
    model.Password = test.Password;
    model.Retyped = test.Retyped;
    std::string password = "untouched";
    EXPECT_FALSE(model.Ok(password)) << test.Password;
    EXPECT_EQ(LastMessage(), test.Message);
    EXPECT_EQ(model.Password, test.PasswordAfter) << test.Password;
    EXPECT_EQ(model.Retyped, test.RetypedAfter) << test.Password;
    EXPECT_EQ(model.Focus, test.Focus) << test.Password;
    EXPECT_EQ(password, "untouched");
    EXPECT_TRUE(RememberedScrambled.empty()) << "a refused password is never remembered";
  }
  // Each refusal shows one message, so the index here is the row of the table: 3 is the first
  // mismatch, a warning, and 0 is the blank password.
  EXPECT_EQ(Presenter.Shown[3].DlgType, mtWarning);
  EXPECT_EQ(Presenter.Shown[0].DlgType, mtInformation);
}

TEST_F(EncPswdForSaving, EightCharactersAreTakenAndRememberedScrambled) {
  // Reuse is 0 here: the password is remembered even while suggesting is switched off.
  TEncPswdForSaving model(Reuse, RememberedScrambled);
  model.Password = model.Retyped = "abcdefgh";
  std::string password;
  ASSERT_TRUE(model.Ok(password));
  EXPECT_EQ(password, "abcdefgh");
  EXPECT_TRUE(model.Password.empty());
  EXPECT_TRUE(model.Retyped.empty());
  EXPECT_NE(RememberedScrambled, "abcdefgh");
  EXPECT_EQ(Remembered(), "abcdefgh");
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(EncPswdForSaving, CharactersAreCountedNotBytes) {
  // Seven letters of two UTF-8 bytes each are 14 bytes but only seven characters.
  TEncPswdForSaving model(Reuse, RememberedScrambled);
  model.Password = model.Retyped = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4";
  std::string password;
  EXPECT_FALSE(model.Ok(password));
  EXPECT_EQ(LastMessage(), "The password cannot be shorter than 8 characters.");
  // 70 characters typed by some other way than the edit box are cut to 64 before they are used.
  model.Password = model.Retyped = std::string(70, 'x');
  // The same model accepts a new entry after a refusal.
  ASSERT_TRUE(model.Ok(password));
  EXPECT_EQ(password, std::string(64, 'x'));
}

TEST_F(EncPswdForSaving, SuggestionFillsBothBoxesOnlyWhileTheBitIsOn) {
  RememberedScrambled = EncryptionManager().ScrambleString("remembered!");
  {
    TEncPswdForSaving model(Reuse, RememberedScrambled);
    EXPECT_FALSE(model.Suggest());
    EXPECT_TRUE(model.Password.empty());
    EXPECT_TRUE(model.Retyped.empty());
  }
  // 3 is bit 0 and bit 1 together; bit 1, worth 2, is the one that turns the suggestion on.
  Reuse = 3;
  TEncPswdForSaving model(Reuse, RememberedScrambled);
  EXPECT_TRUE(model.Suggest());
  EXPECT_EQ(model.Password, "remembered!");
  EXPECT_EQ(model.Retyped, "remembered!");
  EXPECT_FALSE(model.CancelReadsClose());
}

TEST_F(EncPswdForSaving, TheCheckBoxChangesTheSettingButRemembersNothingBeforeOk) {
  RememberedScrambled = EncryptionManager().ScrambleString("the old one");
  Reuse = 1;
  TEncPswdForSaving model(Reuse, RememberedScrambled);
  model.Password = model.Retyped = "typo in it";
  model.SetSuggest(true);
  EXPECT_EQ(Reuse, 3) << "bit 1 set, the opening bit left alone";
  // Changing the check box takes effect at once and Cancel can no longer undo it, so the button
  // reads Close from here on.
  EXPECT_TRUE(model.CancelReadsClose());
  EXPECT_EQ(Remembered(), "the old one") << "closing now keeps the remembered password";
  model.SetSuggest(false);
  // Clearing bit 1 turns 3 back into 1; the opening bit survives both ways.
  EXPECT_EQ(Reuse, 1);
}

}  // namespace
