/*
 * Checks that document properties pass unharmed from the record through a model into the form and
 * back. The first test moves the texts by hand: the form shows the model, takes the edited texts
 * into it, and the model is then applied to a record. The second runs the modal dialog and shows
 * that the record changes on OK alone. Greek, Chinese and Japanese texts are used, so a step that
 * narrowed them to a single-byte code page would be noticed.
 */
#include "dialogs/ui/DocPropertiesForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "core/ui/DlgButtons.h"
#include "core/ui/WideControls.h"
#include "dialogs/DocPropertiesModel.h"
#include "document/Doc.h"
#include "support/TypedText.h"

namespace {

TEST(DocPropertiesForm, ShowsTheFiveTextsAndWritesThemBack) {
  TDocProperties properties;
  properties.Title = u"Report";
  properties.Author = u"\u0386\u03BD\u03BD\u03B1";  // Άννα
  properties.LastSavedBy = u"Bob";
  properties.Comments = u"first line\n\u6587\u66F8";
  TDocPropertiesModel model(properties);
  TDocPropertiesForm form;
  form.ShowModel(model);
  EXPECT_EQ(form.windowTitle(), "Document Properties");
  EXPECT_EQ(form.TitleEdt->text(), "Report");
  EXPECT_EQ(form.AuthorEdt->GetTextW(), properties.Author);
  EXPECT_EQ(form.CommentMemo->GetTextW(), properties.Comments);
  EXPECT_EQ(form.TitleEdt->maxLength(), 2048);

  form.TitleEdt->setText(QString::fromUtf8("Καλημέρα"));
  form.SubjEdt->setText(QString::fromUtf8("文書のタイトル"));
  form.KeywordsEdt->setText("money, time");
  form.TakeModel(model);
  // Applied to a copy of the first record, so fields that were not edited can be compared with
  // their old values, the line break in the comments included.
  TDocProperties changed = properties;
  model.Apply(changed);
  EXPECT_EQ(changed.Title, u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1");
  EXPECT_EQ(changed.Subject, u"\u6587\u66F8\u306E\u30BF\u30A4\u30C8\u30EB");
  EXPECT_EQ(changed.Keywords, u"money, time");
  EXPECT_EQ(changed.Author, properties.Author);
  EXPECT_EQ(changed.Comments, properties.Comments);
  EXPECT_EQ(changed.LastSavedBy, u"Bob") << "neither shown nor changed";
}

// The modal run: Cancel after typing leaves the record; OK stores the typed Greek title.
TEST(DocPropertiesForm, EditDocPropertiesWritesBackOnlyOnOk) {
  for (const bool ok : {false, true}) {
    TDocProperties properties;
    properties.Title = u"Old";
    bool shown = false;
    // The lambda may hold the locals by reference, because EditDocProperties returns only after
    // the dialog has closed.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TDocPropertiesForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      shown = true;
      form->TitleEdt->setFocus();
      form->TitleEdt->selectAll();
      testsupport::TypeText(*form->TitleEdt, QString::fromUtf8("Καλημέρα"));
      form->DlgButtons()->Buttons[ok ? dbkOK : dbkCancel]->Click();
    });
    EXPECT_EQ(EditDocProperties(properties), ok);
    // Without this check a dialog that did not come up would pass the Cancel round, where false
    // and an unchanged title are expected anyway.
    EXPECT_TRUE(shown);
    EXPECT_EQ(properties.Title, ok ? WideString(u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1") : WideString(u"Old"));
  }
}

}  // namespace
