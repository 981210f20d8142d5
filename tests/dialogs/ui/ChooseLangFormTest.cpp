// The language chooser: recent languages first, the "no language" line when offered, the given
// language selected, and OK answering only a change.
#include "dialogs/ui/ChooseLangForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "core/LangManager.h"
#include "core/Types.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/LangItems.h"
#include "support/ScriptedLangItemSources.h"

namespace {

// The fixture hands the form code a pointer to its own Sources member, so TearDown must take the
// pointer away before that member is destroyed. The language history is set anew for each test,
// because choosing a language rewrites it.
class ChooseLangFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetLangItemSources(&Sources);
    LangManager().History = {1036, 1033};
  }
  void TearDown() override { SetLangItemSources(nullptr); }
  // Runs the chooser; the next dialog selects the line of lcid and presses OK.
  bool Choose(int32_t& language, uint8_t flags, uint32_t lcid) {
    // Queued before ChooseLanguage, which blocks in its own event loop; that loop fires the timer
    // while the dialog is the active modal widget.
    QTimer::singleShot(0, [lcid] {
      auto* form = qobject_cast<TChooseLangForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      for (int row = 0; row < form->LangLstBx->count(); ++row)
        if (form->LangLstBx->item(row)->data(Qt::UserRole).toUInt() == lcid) {
          // A recent language may appear again further down, so the search stops at its first
          // line.
          form->LangLstBx->setCurrentRow(row);
          break;
        }
      form->DlgButtons()->Buttons[dbkOK]->Click();
    });
    return ChooseLanguage(language, flags, "Language");
  }
  testsupport::TScriptedLangItemSources Sources = [] {
    testsupport::TScriptedLangItemSources none;  // no spellchecker, no pictures
    none.Pictures = false;
    return none;
  }();
};

TEST_F(ChooseLangFormTest, RecentLanguagesComeFirstAndTheGivenOneIsSelected) {
  // 3082 is not among the two recent languages, so rows 0 and 1 hold the history in its order and
  // the "no language" line, 1024, follows at row 2.
  TChooseLangForm form(nullptr, 3082, clOfferNoLanguage);
  ASSERT_GT(form.LangLstBx->count(), 3);
  EXPECT_EQ(form.LangLstBx->item(0)->data(Qt::UserRole).toUInt(), 1036u);
  EXPECT_EQ(form.LangLstBx->item(1)->data(Qt::UserRole).toUInt(), 1033u);
  EXPECT_EQ(form.LangLstBx->item(2)->data(Qt::UserRole).toUInt(), 1024u);
  EXPECT_EQ(form.Chosen(), 3082);
  form.resize(280, 320);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/choose-language.png")));
  TChooseLangForm without(nullptr, 1033, 0);
  EXPECT_NE(without.LangLstBx->item(2)->data(Qt::UserRole).toUInt(), 1024u);
  EXPECT_EQ(without.Chosen(), 1033) << "the first line of the language";
}

TEST_F(ChooseLangFormTest, OkAnswersAChangeAndPutsTheChoiceFirst) {
  int32_t language = 1033;
  EXPECT_FALSE(Choose(language, clOfferNoLanguage, 1033)) << "the same language";
  // clReportSame alone turns the same choice, 1033 for 1033, from false into true.
  EXPECT_TRUE(Choose(language, clOfferNoLanguage | clReportSame, 1033));
  EXPECT_TRUE(Choose(language, clOfferNoLanguage, 1024));
  EXPECT_EQ(language, 1024);
  ASSERT_FALSE(LangManager().History.empty());
  EXPECT_EQ(LangManager().History.front(), 1024u);
}

}  // namespace
