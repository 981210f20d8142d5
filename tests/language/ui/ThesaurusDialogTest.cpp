/*
 * Runs the thesaurus dialog and the lookup beneath it against the real English thesaurus. The
 * dialog looks its word up when built, fills the meanings and synonyms, and offers a replacement
 * once a synonym is picked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "language/Thesaurus.h"
#include "language/ui/ThesaurusDialog.h"
#include "support/TestSupport.h"

TEST(ThesaurusDialog, ShowsMeaningsAndTakesTheChosenSynonym) {
  const TThesaurus* thesaurus = EnglishThesaurus();
  // The pointer is null when the data is not installed; ASSERT ends the test before it is
  // dereferenced.
  ASSERT_NE(thesaurus, nullptr) << "mythes-en-us comes with scripts/setup";
  TThesaurusDialog dialog(*thesaurus, "happy");
  dialog.show();
  ASSERT_GT(dialog.Meanings->count(), 0);
  ASSERT_TRUE(dialog.Meanings->isEnabled());
  ASSERT_GT(dialog.Synonyms->count(), 0);
  // Synonyms are listed but none is selected yet, so there is nothing to replace with.
  EXPECT_FALSE(dialog.ReplaceButton->isEnabled());
  dialog.Synonyms->setCurrentRow(0);
  EXPECT_EQ(dialog.ReplaceEdit->text(), dialog.Synonyms->item(0)->text());
  EXPECT_TRUE(dialog.ReplaceButton->isEnabled());
  EXPECT_EQ(dialog.Replacement(), dialog.Synonyms->item(0)->text().toStdString());
  const std::filesystem::path shot = testsupport::SourceDir() / "build" / "thesaurus-dialog.png";
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString(shot.string())));
  // An unknown word leaves nothing to choose.
  dialog.WordEdit->setText("qwzxv");
  dialog.LookUp();
  EXPECT_FALSE(dialog.Meanings->isEnabled());
  EXPECT_EQ(dialog.Synonyms->count(), 0);
}

TEST(Thesaurus, LooksUpInLowerCaseToo) {
  const TThesaurus* thesaurus = EnglishThesaurus();
  ASSERT_NE(thesaurus, nullptr) << "mythes-en-us comes with scripts/setup";
  EXPECT_FALSE(thesaurus->Lookup("House").empty());
  // An unknown word gives an empty result, not an error.
  EXPECT_TRUE(thesaurus->Lookup("qwzxv").empty());
}
