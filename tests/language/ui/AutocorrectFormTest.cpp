// The AutoCorrect pop-up of a whole-document run, answered as a user answers it.
#include <gtest/gtest.h>

#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "language/AutocorrectManager.h"
#include "language/ui/AutocorrectForm.h"

namespace {

TEST(AutocorrectForm, EachButtonAnswersAndTheExceptionButtonKeepsTheWord) {
  TAutocorrectManager manager(nullptr);
  RegisterAutocorrectManager(&manager);
  TAutocorrectForm form;
  // Each button gives its answer; the window shows the change and the language.
  for (int button = 0; button < 6; ++button) {
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(form.windowTitle(), QStringLiteral("AutoCorrect: English (United States)"));
      EXPECT_EQ(form.Description->text(), QStringLiteral("Replace\n\"wrod\" with\n\"word\""));
      if (button == 0) {
        EXPECT_TRUE(form.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/autocorrect-popup.png")));
      }
      QTest::mouseClick(form.Buttons[button], Qt::LeftButton);
    });
    EXPECT_EQ(form.Ask(u"Replace\r\"wrod\" with\r\"word\"", "wrod", 1033), button + 1);
    EXPECT_FALSE(form.isVisible());
  }
  // Closing the window cancels.
  QTimer::singleShot(0, [&] { form.close(); });
  EXPECT_EQ(form.Ask(u"Correct two initial capitals", "THe", 1033), aaCancel);
  // The word goes to the exceptions and the change is rejected; without a word there is no such
  // button.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(form.AddExceptionButton->isVisible());
    EXPECT_EQ(form.AddExceptionButton->toolTip(), QStringLiteral("Add \"THe\" to the exceptions"));
    QTest::mouseClick(form.AddExceptionButton, Qt::LeftButton);
  });
  EXPECT_EQ(form.Ask(u"Correct two initial capitals", "THe", 1033), aaReject);
  EXPECT_TRUE(manager.GetLangOptions(1033).IsOtherException("THe"));
  QTimer::singleShot(0, [&] {
    EXPECT_FALSE(form.AddExceptionButton->isVisible());
    QTest::mouseClick(form.Buttons[0], Qt::LeftButton);
  });
  EXPECT_EQ(form.Ask(u"Fraction", "", 1033), aaAccept);
  RegisterAutocorrectManager(nullptr);
}

// During a run the pop-up stays up between questions, busy: only Cancel works, and Cancel pressed
// then is the answer of the next poll. It goes when the run ends.
TEST(AutocorrectForm, DuringARunThePopupStaysUpBusyBetweenQuestions) {
  TAutocorrectManager manager(nullptr);
  RegisterAutocorrectManager(&manager);
  TAutocorrectForm form;
  form.SetRunning(true);
  const auto busy = [&] {
    bool onlyCancel = form.Buttons[aaCancel - 1]->isEnabled() && !form.AddExceptionButton->isEnabled() &&
                      !form.OptionsButton->isVisibleTo(&form);
    for (int i = 0; i < aaCancel - 1; ++i) onlyCancel = onlyCancel && !form.Buttons[i]->isEnabled();
    return onlyCancel;
  };
  for (const int answer : {aaAccept, aaReject}) {
    QTimer::singleShot(0, [&] {
      EXPECT_FALSE(busy()) << "asking: every button works";
      EXPECT_TRUE(form.OptionsButton->isVisibleTo(&form));
      QTest::mouseClick(form.Buttons[answer - 1], Qt::LeftButton);
    });
    EXPECT_EQ(form.Ask(u"Capitalize first letter of sentence", "the", 1033), answer);
    EXPECT_TRUE(form.isVisible()) << "still up after the answer";
    EXPECT_TRUE(busy());
    EXPECT_EQ(form.PollBusy(), aaNone);
    EXPECT_TRUE(form.isVisible());
  }
  // Cancel while busy stops the run at the next poll.
  QTimer::singleShot(0, [&] { QTest::mouseClick(form.Buttons[aaCancel - 1], Qt::LeftButton); });
  EXPECT_EQ(form.PollBusy(), aaCancel);
  form.SetRunning(false);
  EXPECT_FALSE(form.isVisible()) << "the run's end takes it away";
  RegisterAutocorrectManager(nullptr);
}

// The change on display blinks: six ticks shown, one tick the text before it; an answer given while
// the text before it shows puts the change back first.
TEST(AutocorrectForm, TheChangeBlinksAndIsBackOnDisplayWhenAnswered) {
  TAutocorrectManager manager(nullptr);
  RegisterAutocorrectManager(&manager);
  TAutocorrectForm form;
  std::vector<bool> shown;  // each call: true = the text before the change
  bool original = false;
  const auto show = [&](bool before) {
    shown.push_back(before);
    original = before;
  };
  QTimer::singleShot(0, [&] {
    for (int tick = 0; tick < 5; ++tick) form.BlinkTick();
    EXPECT_TRUE(shown.empty()) << "the change shows for six ticks";
    form.BlinkTick();
    EXPECT_TRUE(original);
    EXPECT_TRUE(form.ShowsOriginal());
    form.BlinkTick();
    EXPECT_FALSE(original) << "then the change again";
    for (int tick = 0; tick < 6; ++tick) form.BlinkTick();
    EXPECT_TRUE(original);
    QTest::mouseClick(form.Buttons[0], Qt::LeftButton);
  });
  EXPECT_EQ(form.Ask(u"Correct two initial capitals", "THe", 1033, show), aaAccept);
  EXPECT_FALSE(original) << "answered while the text before it showed: the change is back";
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
  RegisterAutocorrectManager(nullptr);
}

}  // namespace
