// Manual hyphenation over a selection or the caret's story: the word that starts each next line
// is offered with the suggested breaks; the chosen break replaces the word's optional hyphens in
// one undo step; paragraphs that do not hyphenate are skipped and counted; Cancel ends the run.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/Services.h"
#include "editing/AttributeQueries.h"
#include "editing/ManualHyphenation.h"
#include "support/MessageScript.h"
#include "support/ScriptedHyphenation.h"
#include "support/ScriptedHyphenationDialogs.h"

using namespace edittest;

namespace {

// Enough words for three lines at the page's text width.
std::string LongText() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "wonderful ";
  return text + "end";
}

class ManualHyphenationTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    Patterns.Words = {{"wonderful", {3, 6}}};  // breaks after 3 and 6 letters
    RegisterHyphenation(&Patterns);
    RegisterManualHyphenationDialog(&Dialog);
  }
  void TearDown() override {
    RegisterManualHyphenationDialog(nullptr);
    RegisterHyphenation(nullptr);
  }
  static int32_t Hyphens(const TDoc& doc, int32_t par) {
    const TPar& p = *doc.ParAt(par);
    return static_cast<int32_t>(std::count(p.CharCodes().Data(), p.CharCodes().Data() + p.CharCount(), ccOptionalHyphen));
  }
  // Without a hyphenation zone: the word that overflows a line is offered however little room
  // the line has left (a zone offers it only when the room exceeds the zone).
  static void Run(TDoc& doc) {
    const int32_t options[3] = {0, 0, 0};
    HyphenateRange(doc, options);
  }

  testsupport::TMessageScript Messages;
  testsupport::TScriptedHyphenation Patterns;
  testsupport::TScriptedManualHyphenationDialog Dialog;
};

TEST_F(ManualHyphenationTest, EachOfferedWordGetsTheChosenBreakAndSkippedParagraphsAreNamed) {
  auto doc = MakeDoc({LongText(), LongText(), LongText()});
  doc->ParAt(1)->Format.Set(psNoHyphenation, 1);
  doc->Edit.Selection.SetRange(0, 0, 2, 5);  // the third paragraph's first line only
  Run(*doc);
  ASSERT_FALSE(Dialog.Words.empty());
  EXPECT_EQ(Dialog.Words.front(), "wonderful");
  EXPECT_EQ(Dialog.Suggested, (std::vector<int32_t>{3, 6}));
  EXPECT_EQ(Hyphens(*doc, 0), static_cast<int32_t>(Dialog.Words.size())) << "one break per offered word";
  EXPECT_GE(Hyphens(*doc, 0), 2);
  EXPECT_EQ(Hyphens(*doc, 1), 0);
  EXPECT_EQ(Hyphens(*doc, 2), 0) << "no line of the selection's part of it starts a word";
  // The first offered word stands at the start of the second line and breaks after "wonder".
  const std::string text = ParText(*doc, 0);
  EXPECT_NE(text.find("wonder<16>ful"), std::string::npos);
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text.rfind("Hyphenation is complete.\r\rQuillora skipped over 1 paragraph(s)", 0),
            0u);
  EXPECT_FALSE(doc->Edit.HasSelection());
}

TEST_F(ManualHyphenationTest, OneUndoPerWordRestoresItsOldHyphens) {
  auto doc = MakeDoc({LongText()});
  Dialog.CancelAt = 2;  // one word, then Cancel
  // The word that will start the second line already has a hyphen after "won".
  Run(*doc);
  ASSERT_EQ(Dialog.Words.size(), 2u);
  EXPECT_TRUE(Messages.Presenter.Shown.empty()) << "a cancelled run ends without the message";
  ASSERT_EQ(Hyphens(*doc, 0), 1);
  // Undo the first word and the options: back to the plain text.
  Undo(*doc);
  EXPECT_EQ(Hyphens(*doc, 0), 0);

  // Now a word with an old break after "won": the run offers it with that preset, and choosing
  // the break after "wonder" replaces it in one step.
  auto marked = MakeDoc({""});
  TPar& par = *marked->ParAt(0);
  par.AssignStream(nullptr, 0);
  for (int i = 0; i < 40; ++i) {
    par.AppendText("won");
    par.AppendRecord(rcSpecialChar, ccOptionalHyphen);
    par.AppendText("derful ");
  }
  par.AppendRecord(rcSpecialChar, ccParMark);
  Dialog.Words.clear();
  Dialog.Presets.clear();
  Dialog.CancelAt = 2;
  Run(*marked);
  ASSERT_EQ(Dialog.Presets.size(), 2u);
  EXPECT_EQ(Dialog.Presets[0], 3);
  EXPECT_EQ(Dialog.Words[0], "wonderful");
  const std::string after = SerializeModel(*marked);
  const std::string changed = ParText(*marked, 0);
  EXPECT_NE(changed.find("wonder<16>ful"), std::string::npos);
  Undo(*marked);
  EXPECT_EQ(ParText(*marked, 0).find("wonder<16>ful"), std::string::npos) << "the new break went";
  EXPECT_EQ(Hyphens(*marked, 0), 40) << "the old one came back";
  Redo(*marked);
  EXPECT_EQ(SerializeModel(*marked), after);
}

// The hyphenation command: the options dialog edits a copy of the document's options in the
// caret's language; OK applies them as one step, Manual runs manual hyphenation with them and
// Cancel changes nothing.
TEST_F(ManualHyphenationTest, TheOptionsDialogAppliesOrStartsManualHyphenation) {
  testsupport::TScriptedHyphenationOptionsDialog dialog;
  dialog.Chosen = {true, false, 720, 3};
  auto doc = MakeDoc({LongText()});
  const std::string before = SerializeModel(*doc);
  EditHyphenation(*doc);
  EXPECT_EQ(SerializeModel(*doc), before) << "the built-in dialog cancels";
  RegisterHyphenationOptionsDialog(&dialog);
  EditHyphenation(*doc);
  EXPECT_EQ(SerializeModel(*doc), before);
  EXPECT_EQ(dialog.Seen.HyphenationZone, 360);
  EXPECT_EQ(dialog.Language, GetLanguageAt(*doc, 0, 0));
  dialog.Result = hoOk;
  EditHyphenation(*doc);
  EXPECT_EQ(doc->AutoHyphenation, 1);
  EXPECT_EQ(doc->HyphenateCaps, 0);
  EXPECT_EQ(doc->HyphenationZone, 720);
  EXPECT_EQ(doc->ConsecutiveHyphens, 3);
  EXPECT_EQ(doc->Edit.LastDoneIndex, 0) << "one undo step";
  EXPECT_TRUE(Dialog.Words.empty()) << "no manual run";
  // Manual: the dialog switched automatic hyphenation off; the run offers the words.
  dialog.Result = hoManual;
  dialog.Chosen.AutoHyphenate = false;
  dialog.Chosen.HyphenationZone = 0;  // every overflowing word is offered
  Dialog.CancelAt = 1;
  EditHyphenation(*doc);
  EXPECT_EQ(doc->AutoHyphenation, 0);
  EXPECT_EQ(Dialog.Words.size(), 1u);
  EXPECT_EQ(doc->HyphenationZone, 0);
  RegisterHyphenationOptionsDialog(nullptr);
}

}  // namespace
