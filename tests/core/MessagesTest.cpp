#include "core/Messages.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/MessageServices.h"
#include "core/RichMessage.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/TextRoutines.h"
#include "support/RecordingMessageShell.h"
#include "support/ScriptedMessageOptions.h"
#include "support/RecordingSystemSounds.h"

namespace {

// Connects the facility's global service pointers to this object's members. They must be set back
// to null in TearDown, since the members die with the test, and the reset on both sides keeps
// queued messages and one-shot settings from reaching another test.
class MessageFacility : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessageFacility();
    SetMessagePresenter(&presenter);
    SetMessageShell(&shell);
    SetMessageOptions(&options);
    SetSystemSounds(&sounds);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetMessageShell(nullptr);
    SetMessageOptions(nullptr);
    SetSystemSounds(nullptr);
    ResetMessageFacility();
  }

  TScriptedMessagePresenter presenter;
  testsupport::TRecordingMessageShell shell;
  testsupport::TScriptedMessageOptions options;
  testsupport::TRecordingSystemSounds sounds;
};

TEST_F(MessageFacility, QuestionReturnsTheClickedButton) {
  // The answer is queued before the call, because the presenter has to give it while
  // ShowMessageDlg is running.
  presenter.Click(mbkNo);
  EXPECT_EQ(ShowMessageDlg("Save changes?", mtConfirmation, mbYesNoCancel), mrNo);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  const TMessageRequest& r = presenter.Shown[0];
  EXPECT_EQ(r.Caption, "Confirm");
  EXPECT_EQ(r.Text, "Save changes?");
  EXPECT_EQ(r.ButtonKinds, (std::vector<uint8_t>{mbkYes, mbkNo, mbkCancel}));
  EXPECT_EQ(r.DefaultKind, mbkYes);
  EXPECT_EQ(r.CancelKind, mbkCancel);
  EXPECT_FALSE(r.ShowDontAsk);
  EXPECT_EQ(shell.Sounds, (std::vector<int>{1003}));
  EXPECT_EQ(shell.Foregrounds, 1);
}

TEST_F(MessageFacility, EscapeAndClosingAnswerByTheButtonSet) {
  const struct {
    uint16_t Buttons;
    int Result;
  } cases[] = {{mbYesNo, mrNo}, {mbOK, mrOk}, {mbYesNoCancel, mrCancel}, {mbRetryCancel, mrCancel},
               {mbAbort | mbNo, mrNo}, {mbIgnore, mrOk}};
  for (const auto& c : cases) {
    presenter.Escape();
    EXPECT_EQ(ShowMessageDlg("q", mtConfirmation, c.Buttons), c.Result) << c.Buttons;
    presenter.Close();
    EXPECT_EQ(ShowMessageDlg("q", mtConfirmation, c.Buttons), c.Result) << c.Buttons;
  }
}

TEST_F(MessageFacility, TextsAreShownLiterally) {
  ShowInfoMsg("-");
  ShowWarningMsg("Fish & Chips");
  ASSERT_EQ(presenter.Shown.size(), 2u);
  // A text of a single dash gets a space after it, and a single ampersand is doubled so that it
  // shows as a character and doesn't mark an access key.
  EXPECT_EQ(presenter.Shown[0].Text, "- ");
  EXPECT_EQ(presenter.Shown[1].Text, "Fish && Chips");
  EXPECT_EQ(presenter.Shown[1].Caption, "Warning");
  EXPECT_EQ(MessageDlgInfo.Text, "Fish && Chips");
}

TEST_F(MessageFacility, KindsPlayTheirEventSounds) {
  ShowWarningMsg("w");
  ShowErrorMsg("e");
  ShowInfoMsg("i");
  ShowMessageDlg("c", mtCustom, mbOK);
  // Three sounds for four messages: the custom kind plays none and has an empty caption as well.
  EXPECT_EQ(shell.Sounds, (std::vector<int>{1000, 1001, 1002}));
  EXPECT_EQ(presenter.Shown[1].Caption, "Error");
  EXPECT_EQ(presenter.Shown[3].Caption, "");
}

TEST_F(MessageFacility, OptionalMessageAnsweredForGoodIsNotAskedAgain) {
  // The call for an optional message takes no buttons; they are looked up by its index, here 15,
  // through the shell.
  shell.OptionalButtons[15] = mbYesNo;
  presenter.Click(mbkYes, true);
  EXPECT_EQ(ShowOptionalMessage("Open the file?", mtConfirmation, 15), mrYes);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_TRUE(presenter.Shown[0].ShowDontAsk);
  EXPECT_EQ(presenter.Shown[0].DontAskText, "Do not a&sk again");
  // The stored byte combines the flag in bit 7 with the kind of the button clicked.
  EXPECT_EQ(options.Answers[15], kOptionalAnswerStored | mbkYes);
  EXPECT_EQ(MessageDlgInfo.OptionalMsgIndex, kNoIndex);

  // The second time: the stored answer, no dialog, no sound, no foreground change; the status
  // item and command states are still refreshed.
  shell.Sounds.clear();
  // The recorders are put back to zero so that the checks below count the second call alone.
  shell.Foregrounds = 0;
  shell.Invalidations = 0;
  shell.StatusItems[6] = "Checking...";
  EXPECT_EQ(ShowOptionalMessage("Open the file?", mtConfirmation, 15), mrYes);
  EXPECT_EQ(presenter.Shown.size(), 1u);
  EXPECT_TRUE(shell.Sounds.empty());
  EXPECT_EQ(shell.Foregrounds, 0);
  EXPECT_EQ(shell.Invalidations, 1);
  EXPECT_EQ(shell.StatusItems[6], "");
}

TEST_F(MessageFacility, AnswersAreRecordedOnlyForRealChoices) {
  shell.OptionalButtons[3] = mbYesNoCancel;
  presenter.Click(mbkCancel, true);  // Cancel is never stored
  ShowOptionalMessage("q", mtConfirmation, 3);
  presenter.Escape(true);  // neither is an Escape answer
  ShowOptionalMessage("q", mtConfirmation, 3);
  presenter.Click(mbkNo, false);  // nor an answer without the tick
  ShowOptionalMessage("q", mtConfirmation, 3);
  EXPECT_EQ(options.Answers.count(3), 0u);
  EXPECT_EQ(presenter.Shown.size(), 3u);

  shell.OptionalButtons[4] = mbOK;
  presenter.Click(mbkOK, true);
  ShowOptionalMessage("note", mtInformation, 4);
  // With a single button there is no question to answer, so the check box speaks of showing the
  // message instead of asking.
  EXPECT_EQ(presenter.Shown.back().DontAskText, "Do not &show this message again");
  EXPECT_EQ(options.Answers[4], kOptionalAnswerStored | mbkOK);
}

TEST_F(MessageFacility, DamagedStoredAnswersAreAskedAgain) {
  // Without bit 7 this leaves kind 127. A stored byte is checked before use, and one that names no
  // button leads to the dialog, not to a made-up result.
  options.Answers[7] = 0xFF;  // bit 7 with a button kind that does not exist
  options.Answers[8] = mbkNo;  // a kind without bit 7: ask
  presenter.Click(mbkYes);
  presenter.Click(mbkYes);
  EXPECT_EQ(ShowOptionalMessage("q", mtConfirmation, 7), mrYes);
  EXPECT_EQ(ShowOptionalMessage("q", mtConfirmation, 8), mrYes);
  EXPECT_EQ(presenter.Shown.size(), 2u);
}

TEST_F(MessageFacility, SuppressedMessagesAnswerCancelAndQueueNothing) {
  // The answer is mrCancel even for a Yes/No question, where Escape would have given mrNo. Nothing
  // in the test clears the flag again, so later tests depend on the fixture's reset.
  MessagesSuppressed = true;
  EXPECT_EQ(ShowWarningMsg("w"), mrCancel);
  EXPECT_EQ(ShowMessageDlg("q", mtConfirmation, mbYesNo), mrCancel);
  PostDeferredMessage("later", mtInformation, mbOK, kNoIndex);
  EXPECT_EQ(DeferredMessageCount(), 0u);
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_TRUE(shell.Sounds.empty());
  EXPECT_EQ(shell.Invalidations, 0);
}

TEST_F(MessageFacility, DeferredMessagesShowOnePerIdlePassInOrder) {
  PostDeferredMessage("first", mtInformation, mbOK, kNoIndex);
  shell.OptionalButtons[26] = mbOK;
  PostDeferredMessage("second", mtInformation, mbYesNo, 26);
  EXPECT_EQ(DeferredMessageCount(), 2u);
  EXPECT_TRUE(presenter.Shown.empty());

  // True means that a message was shown and taken off the queue; an empty queue gives false, as
  // the last line checks.
  EXPECT_TRUE(ShowNextDeferredMessage());
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "first");
  EXPECT_EQ(DeferredMessageCount(), 1u);

  EXPECT_TRUE(ShowNextDeferredMessage());
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[1].Text, "second");
  // An optional entry takes the optional message's own buttons.
  EXPECT_EQ(presenter.Shown[1].ButtonKinds, (std::vector<uint8_t>{mbkOK}));
  EXPECT_TRUE(presenter.Shown[1].ShowDontAsk);
  EXPECT_FALSE(ShowNextDeferredMessage());
}

TEST_F(MessageFacility, DeferredMessageIsNotShownWhileAnotherIsUp) {
  PostDeferredMessage("one", mtWarning, mbOK, kNoIndex);
  PostDeferredMessage("two", mtWarning, mbOK, kNoIndex);
  // Starts as true so that the test fails if the callback never runs while the dialog is up.
  bool nested = true;
  presenter.During([&] { nested = ShowNextDeferredMessage(); });
  EXPECT_TRUE(ShowNextDeferredMessage());
  EXPECT_FALSE(nested);
  EXPECT_EQ(presenter.Shown.size(), 1u);
  // The refused nested call must not lose its message: "two" is still waiting after "one" closes.
  EXPECT_EQ(DeferredMessageCount(), 1u);
}

TEST_F(MessageFacility, NothingIsQueuedWithoutAMainWindow) {
  // The message is dropped when posted, not held until a main window appears.
  shell.HasMainForm = false;
  PostDeferredMessage("lost", mtWarning, mbOK, kNoIndex);
  EXPECT_EQ(DeferredMessageCount(), 0u);
  ShowWarningMsg("w");
  EXPECT_EQ(shell.Invalidations, 0);  // no main window to refresh
}

TEST_F(MessageFacility, WhileTerminatingEveryMessageIsAPlainBoxAnsweringCancel) {
  shell.IsTerminating = true;
  // This click is never used, because the dialog isn't reached: the result is mrCancel and not
  // mrYes.
  presenter.Click(mbkYes);
  EXPECT_EQ(ShowMessageDlg("Save & quit?", mtConfirmation, mbYesNo), mrCancel);
  EXPECT_TRUE(presenter.Shown.empty());
  ASSERT_EQ(presenter.PlainShown.size(), 1u);
  EXPECT_EQ(presenter.PlainShown[0].first, "Quillora Word Processor");
  // The ampersand stays single here, unlike in the dialog's text, because the plain box gets the
  // message before it is doubled for display.
  EXPECT_EQ(presenter.PlainShown[0].second, "Save & quit?");
  EXPECT_EQ(shell.Foregrounds, 0);
}

TEST_F(MessageFacility, AFailingDialogFallsBackToThePlainBox) {
  presenter.Fail();
  // The failure doesn't reach the caller as an exception; it becomes mrCancel, although the
  // question has no Cancel button.
  EXPECT_EQ(ShowMessageDlg("q", mtConfirmation, mbYesNo), mrCancel);
  ASSERT_EQ(presenter.PlainShown.size(), 1u);
  EXPECT_EQ(presenter.PlainShown[0].second, "q");
  EXPECT_TRUE(options.AsYouType);  // the state is restored all the same
}

// The plain box reads no markup: it shows the message's text, a name in it as typed.
TEST_F(MessageFacility, ThePlainBoxShowsTheTextWithoutMarkup) {
  for (const char* name : {"a^b.rtf", "^p^^", "plain.rtf"}) {
    SCOPED_TRACE(name);
    // FillIn protects the carets in the name, so "^p^^" comes out as those four characters, while
    // the message's own ^b disappears and its ^p becomes a line feed.
    const std::string message = FillIn("Cannot open ^b\"%s\"^b.^pTry again.", name);
    const std::string shown = "Cannot open \"" + std::string(name) + "\".\nTry again.";
    presenter.PlainShown.clear();
    shell.IsTerminating = true;
    ShowErrorMsg(message);
    // Switched off before the second message, so that it takes the normal way to the presenter and
    // reaches the plain box only through the failure.
    shell.IsTerminating = false;
    presenter.Fail();
    ShowErrorMsg(message);
    ASSERT_EQ(presenter.PlainShown.size(), 2u);
    EXPECT_EQ(presenter.PlainShown[0].second, shown) << "while terminating";
    EXPECT_EQ(presenter.PlainShown[1].second, shown) << "after the dialog failed";
  }
}

TEST_F(MessageFacility, SpellcheckAsYouTypePausesWhileTheDialogIsUp) {
  // The callback copies both options at the moment the dialog is up, since they are already
  // restored when ShowInfoMsg returns. The first of the pair is AsYouType, the second Suspended.
  presenter.During([&] { options.DuringDialog.emplace_back(options.AsYouType, options.Suspended); });
  ShowInfoMsg("i");
  ASSERT_EQ(options.DuringDialog.size(), 1u);
  EXPECT_FALSE(options.DuringDialog[0].first);
  EXPECT_TRUE(options.DuringDialog[0].second);
  EXPECT_TRUE(options.AsYouType);
  EXPECT_FALSE(options.Suspended);

  options.AsYouType = false;
  presenter.During([&] { options.DuringDialog.emplace_back(options.AsYouType, options.Suspended); });
  ShowInfoMsg("i");
  EXPECT_FALSE(options.DuringDialog[1].second);  // nothing to suspend
  // The option was off before the message and must stay off; switching it on unconditionally
  // afterwards would change the user's setting.
  EXPECT_FALSE(options.AsYouType);
}

TEST_F(MessageFacility, AHiddenOwnerWindowStaysHidden) {
  shell.OwnerVisible = false;
  presenter.During([&] { shell.OwnerVisible = true; });  // showing a dialog shows the owner
  ShowInfoMsg("printing from the command line");
  EXPECT_EQ(shell.HideCalls, 1);
  EXPECT_FALSE(shell.OwnerVisible);
  ShowInfoMsg("again");  // visible before: left alone
  shell.OwnerVisible = true;
  ShowInfoMsg("visible");
  // Still one call after three messages: nothing showed the owner during the second, and it was
  // already visible before the third.
  EXPECT_EQ(shell.HideCalls, 1);
}

TEST_F(MessageFacility, MessagesDuringAnEditActionAreReported) {
  ShowErrorMsg("e");
  EXPECT_EQ(shell.EditNotes, 1);
  EXPECT_EQ(shell.Invalidations, 1);
}

TEST_F(MessageFacility, OneShotButtonsAndCaption) {
  // These fields apply to the next message only. The first call moves Yes behind No and Cancel and
  // takes No as default; the same call repeated is back to the usual order, default and caption.
  MessageDlgInfo.DefaultButton = mbkNo;
  MessageDlgInfo.LastButton = mbkYes;
  MessageDlgInfo.Caption = "Hyperlink";
  ShowMessageDlg("q", mtConfirmation, mbYesNoCancel);
  ShowMessageDlg("q", mtConfirmation, mbYesNoCancel);
  ASSERT_EQ(presenter.Shown.size(), 2u);
  EXPECT_EQ(presenter.Shown[0].DefaultKind, mbkNo);
  EXPECT_EQ(presenter.Shown[0].ButtonKinds, (std::vector<uint8_t>{mbkNo, mbkCancel, mbkYes}));
  EXPECT_EQ(presenter.Shown[0].Caption, "Hyperlink");
  EXPECT_EQ(presenter.Shown[1].DefaultKind, mbkYes);
  EXPECT_EQ(presenter.Shown[1].ButtonKinds, (std::vector<uint8_t>{mbkYes, mbkNo, mbkCancel}));
  EXPECT_EQ(presenter.Shown[1].Caption, "Confirm");
}

TEST(MessageButtons, DefaultAndCancelRoles) {
  EXPECT_EQ(ChooseDefaultButton(mbOKCancel), mbkOK);
  EXPECT_EQ(ChooseDefaultButton(mbYesNo), mbkYes);
  EXPECT_EQ(ChooseDefaultButton(mbRetryCancel), mbkRetry);
  // With none of OK, Yes or Retry in the set, Cancel becomes the default before Ignore.
  EXPECT_EQ(ChooseDefaultButton(mbCancel | mbIgnore), mbkCancel);
  EXPECT_EQ(CancelRoleButton(mbYesNoCancel), mbkCancel);
  EXPECT_EQ(CancelRoleButton(mbYesNo), mbkNo);
  EXPECT_EQ(CancelRoleButton(mbOK), mbkOK);
  // The order comes from the button kinds, not from the way the mask is written: No to All stands
  // before Yes to All, and Cancel before both.
  EXPECT_EQ(OrderedButtonKinds(mbYesNo | mbNoToAll | mbYesToAll | mbCancel, kNoIndex),
            (std::vector<uint8_t>{mbkYes, mbkNo, mbkCancel, mbkNoToAll, mbkYesToAll}));
  // A last button that isn't in the set changes nothing and isn't added.
  EXPECT_EQ(OrderedButtonKinds(mbYesNo, mbkCancel), (std::vector<uint8_t>{mbkYes, mbkNo}));
  EXPECT_STREQ(MsgButtonCaption(mbkNoToAll), "N&o to All");
  EXPECT_EQ(MsgButtonResult(mbkYesToAll), mrYesToAll);
  // Help has no result of its own, so it gives the same mrNone as a kind that doesn't exist.
  EXPECT_EQ(MsgButtonResult(mbkHelp), mrNone);
  EXPECT_EQ(MsgButtonResult(200), mrNone);
  EXPECT_STREQ(MsgDlgCaption(9), "");
}

TEST_F(MessageFacility, MessageBeeps) {
  const struct {
    // The event names that have a sound. A type whose event is missing here stays silent, as 16
    // does with only "Question" present, while types without an event, such as 0 and 5, beep
    // whatever the scheme holds.
    std::set<std::string> Scheme;
    int IconType;
    std::vector<int> Beeps;
  } cases[] = {
      {{"Question"}, 32, {32}},
      {{"Exclamation"}, 32, {32}},  // a question borrows the exclamation sound
      {{}, 32, {}},
      {{"Hand"}, 16, {16}},
      {{"Question"}, 16, {}},
      {{"Asterisk"}, 64, {64}},
      {{"Exclamation"}, 48, {48}},
      {{}, 0, {0}},  // no icon type: always the plain beep
      {{}, 5, {5}},
  };
  for (const auto& c : cases) {
    sounds.Scheme = c.Scheme;
    sounds.Beeps.clear();
    PlayMessageBeep(c.IconType);
    EXPECT_EQ(sounds.Beeps, c.Beeps) << c.IconType;
  }
}

TEST(MessageDefaults, WithoutServicesMessagesAreClosedUnanswered) {
  // With no services set, a question acts as if closed: Yes/No gives mrNo, a plain note gives
  // mrOk, and deferred messages are dropped.
  ResetMessageFacility();
  EXPECT_EQ(ShowMessageDlg("q", mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(ShowInfoMsg("i"), mrOk);
  PostDeferredMessage("no main window", mtWarning, mbOK, kNoIndex);
  EXPECT_EQ(DeferredMessageCount(), 0u);
}

TEST(RichMessage, MarkupBecomesEmphasisAndLineBreaks) {
  const auto runs = ParseRichMessage("A ^bbold^b word^pthen ^R^uname^d rest");
  // Three texts, the line break as a run of its own, then three more texts. Codes only change the
  // attributes of the text after them and make no run; ^b switches bold on and off, while ^d
  // clears everything at once, colour included.
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_EQ(runs[0].Text, "A ");
  EXPECT_FALSE(runs[0].Attributes.Bold);
  EXPECT_EQ(runs[1].Text, "bold");
  EXPECT_TRUE(runs[1].Attributes.Bold);
  EXPECT_EQ(runs[2].Text, " word");
  EXPECT_FALSE(runs[2].Attributes.Bold);
  EXPECT_TRUE(runs[3].LineBreak);
  EXPECT_EQ(runs[4].Text, "then ");
  EXPECT_EQ(runs[5].Text, "name");
  EXPECT_EQ(runs[5].Attributes.Color, 'R');
  EXPECT_TRUE(runs[5].Attributes.Underline);
  EXPECT_EQ(runs[6].Text, " rest");
  EXPECT_EQ(runs[6].Attributes, TRichAttributes{});
}

TEST(RichMessage, CodesAreCaseSensitiveAndUnknownOnesDropped) {
  auto runs = ParseRichMessage("^Bblue^b^ibold italic");
  // The codes between the two texts don't make an empty run, and the blue set by ^B lasts into the
  // second one.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Attributes.Color, 'B');
  EXPECT_FALSE(runs[0].Attributes.Bold);
  EXPECT_TRUE(runs[1].Attributes.Bold);
  EXPECT_TRUE(runs[1].Attributes.Italic);
  EXPECT_EQ(runs[1].Attributes.Color, 'B');
  EXPECT_EQ(RichMessagePlainText("a^xb^"), "ab");  // "^x" and a final "^" vanish
  EXPECT_EQ(RichMessagePlainText("one^p^ptwo"), "one\n\ntwo");
  EXPECT_EQ(RichMessagePlainText("^s^G"), "");
  // Red sits in the lowest byte of this value, so it is the reverse of the #ff0000 order that the
  // HTML form uses. A letter that is no colour gives 0xFF000000.
  EXPECT_EQ(RichColorValue('R'), 0x0000FFu);
  EXPECT_EQ(RichColorValue('G'), 0x008000u);
  EXPECT_EQ(RichColorValue('A'), 0xFF000000u);
}

// Values put into a message (file names, words) show as typed, whatever markup characters they
// hold, while the message's own codes still act around them.
TEST(RichMessage, InsertedValuesShowLiterally) {
  struct TCase {
    const char* Value;
  };
  // The values include carets at the start, at the end and in odd numbers, where an unprotected
  // one would join with the ^b that follows the closing quote or swallow a character.
  const TCase cases[] = {{"a^b.rtf"}, {"^p^d^^"}, {"end^"}, {"^"}, {"^^^"}, {"b&c <i>.rtf"}, {"plain.rtf"}, {""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    const std::string value = c.Value;
    const AnsiString text = FillIn("Cannot open ^b\"%s\"^b.^pTry again.", value);
    EXPECT_EQ(RichMessagePlainText(text), "Cannot open \"" + value + "\".\nTry again.");
    const auto runs = ParseRichMessage(text);
    // The text before the name, the quoted name, the full stop, the break and the last sentence.
    // The count holds for the empty value too, because the quotes belong to the message and keep
    // that run from being empty.
    ASSERT_EQ(runs.size(), 5u);
    const TRichRun& name = runs[1];
    EXPECT_EQ(name.Text, "\"" + value + "\"");
    EXPECT_TRUE(name.Attributes.Bold) << "the message's own ^b still acts";
    EXPECT_FALSE(runs[2].Attributes.Bold) << "the second ^b ends bold after the value";
    EXPECT_TRUE(runs[3].LineBreak);
    EXPECT_EQ(runs.back().Text, "Try again.");
    EXPECT_EQ(RichMessagePlainText(RichLiteral(value)), value);
  }
  // Only the first placeholder takes the value; a "%s" inside the value is text.
  EXPECT_EQ(RichMessagePlainText(FillIn("\"%s\" and %s", "x^%s")), "\"x^%s\" and %s");
  // Doubled carets of the markup itself, and the codes they sit beside.
  EXPECT_EQ(RichMessagePlainText("a^^b^^^bc^^"), "a^b^c^");
  // Carets are read in pairs from the left: the first two give a caret as text, and the third
  // starts ^b, so only "c" is bold.
  EXPECT_TRUE(ParseRichMessage("a^^^bc").back().Attributes.Bold);
  EXPECT_EQ(RichMessageToHtml("x^^^by^b"), "x^<b>y</b>");
}

// All values go in in one pass: a placeholder, a doubled percent or markup in one value is text
// and never takes the next value.
TEST(RichMessage, SeveralValuesFillTheirPlaceholdersInOnePass) {
  struct TCase {
    const char* First;
    const char* Second;
  };
  const TCase cases[] = {{"a%s", "b"}, {"a", "%s"}, {"%%", "%%s"}, {"%s%s", "%"}, {"^b%s", "^^"},
                         {"x", ""},    {"end%", "s"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.First) + " / " + c.Second);
    // The percent sign in "(100%)" isn't followed by "s", so it is no placeholder and must come
    // through unchanged.
    const std::string text = FillInValues("^b%s^b is held by \"%s\" (100%).", {c.First, c.Second});
    EXPECT_EQ(RichMessagePlainText(text), std::string(c.First) + " is held by \"" + c.Second + "\" (100%).");
    // Bold comes from the message's own code. For the value "^b%s" this also shows that the ^b
    // inside it doesn't switch bold off again.
    EXPECT_TRUE(ParseRichMessage(text).front().Attributes.Bold);
  }
  // A placeholder without a value stays; a value without a placeholder is not used.
  EXPECT_EQ(FillInValues("%s and %s", {"one"}), "one and %s");
  EXPECT_EQ(FillInValues("no place", {"one", "two"}), "no place");
  // The result is still markup, in which the value's caret stands doubled; it turns back into one
  // caret when parsed.
  EXPECT_EQ(FillInValues("%s", {"^", "%s"}), "^^");
}

TEST(RichMessage, HtmlForRichLabels) {
  EXPECT_EQ(RichMessageToHtml("Press ^bOK^d & go^p<now>"), "Press <b>OK</b> &amp; go<br>&lt;now&gt;");
  EXPECT_EQ(RichMessageToHtml("^R^ured"), "<span style=\"color:#ff0000\"><u>red</u></span>");
  // A carriage return with its line feed counts as one break, not two.
  EXPECT_EQ(RichMessageToHtml("a\r\nb"), "a<br>b");
}

}  // namespace
