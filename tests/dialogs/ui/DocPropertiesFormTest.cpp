#include "dialogs/ui/DocPropertiesForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "core/ui/DlgButtons.h"
#include "document/Doc.h"

namespace {

TEST(DocPropertiesForm, ShowsTheFiveTextsAndWritesThemBack) {
  TDocProperties properties;
  properties.Title = "Report";
  properties.Author = "Ann";
  properties.LastSavedBy = "Bob";
  properties.Comments = "first line\nsecond line";
  TDocPropertiesForm form;
  form.ShowProperties(properties);
  EXPECT_EQ(form.windowTitle(), "Document Properties");
  EXPECT_EQ(form.TitleEdt->text(), "Report");
  EXPECT_EQ(form.AuthorEdt->text(), "Ann");
  EXPECT_EQ(form.CommentMemo->toPlainText(), "first line\nsecond line");
  EXPECT_EQ(form.TitleEdt->maxLength(), 2048);

  form.TitleEdt->setText("Annual report");
  form.SubjEdt->setText("Figures");
  form.KeywordsEdt->setText("money, time");
  TDocProperties changed = properties;
  form.TakeProperties(changed);
  EXPECT_EQ(changed.Title, "Annual report");
  EXPECT_EQ(changed.Subject, "Figures");
  EXPECT_EQ(changed.Keywords, "money, time");
  EXPECT_EQ(changed.Author, "Ann");
  EXPECT_EQ(changed.LastSavedBy, "Bob") << "neither shown nor changed";
}

}  // namespace
