// The Paste Special dialog lists only what the clipboard holds, follows its changes and
// remembers the choice.
#include "dialogs/ui/PasteSpecialForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <set>

#include "core/Options.h"
#include "core/ui/DlgButtons.h"

namespace {

QStringList Lines(const QListWidget& list) {
  QStringList lines;
  for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
  return lines;
}

TEST(PasteSpecialForm, OnlyTheHeldFormsAreOfferedAndTheListFollowsTheClipboard) {
  // The form's query captures this set by reference, so changing it later changes what the
  // clipboard seems to hold.
  std::set<int32_t> held = {13, 1, 0};
  TPasteSpecialForm form(nullptr, [&held](int32_t number) { return held.count(number) > 0; }, 0);
  // The lines follow the dialog's own order and not the numbers: 1, 13 and then 0.
  EXPECT_EQ(Lines(*form.FmtLstBx),
            (QStringList{QStringLiteral("Plain Text"), QStringLiteral("Plain UNICODE Text"), QStringLiteral("Rich Text Format")}));
  EXPECT_EQ(form.Chosen(), 0) << "the remembered form is selected";
  EXPECT_TRUE(form.DlgButtons()->Buttons[dbkOK]->isEnabled());
  // Something else is copied while the dialog is open.
  held = {2};
  // The text does not matter. Setting it makes the clipboard announce a change, on which the form
  // asks the query again.
  QGuiApplication::clipboard()->setText(QStringLiteral("changed"));
  QApplication::processEvents();
  EXPECT_EQ(Lines(*form.FmtLstBx), QStringList{QStringLiteral("Bitmap")});
  EXPECT_EQ(form.Chosen(), 2) << "without the remembered form the first line";
  held.clear();
  // Clearing the set sends no clipboard signal, so the list is refilled by hand.
  form.FillList();
  EXPECT_EQ(form.FmtLstBx->count(), 0);
  EXPECT_FALSE(form.DlgButtons()->Buttons[dbkOK]->isEnabled());
  EXPECT_EQ(form.Chosen(), -1);
}

TEST(PasteSpecialForm, OkRemembersTheChosenForm) {
  // Differs from the 13 chosen below, so the last check can only pass if OK wrote the option.
  Options().Internal.PasteSpec_Fmt = 0;
  // Queued first, because ChoosePasteFormat returns only after the dialog has closed.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TPasteSpecialForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->FmtLstBx->setCurrentRow(1);  // Plain UNICODE Text
    form->DlgButtons()->Buttons[dbkOK]->Click();
  });
  int32_t format = -1;
  ASSERT_TRUE(ChoosePasteFormat(format, [](int32_t number) { return number == 1 || number == 13; }));
  EXPECT_EQ(format, 13);
  EXPECT_EQ(Options().Internal.PasteSpec_Fmt, 13);
}

}  // namespace
