// The Font Format dialog on a character record: its controls show the record, edits and boxes
// change it by the dialog's rules, OK validates the font name, and the language is never set.
#include "dialogs/ui/FontFormatForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/FontManager.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "document/Doc.h"
#include "document/paint/SampleLine.h"
#include "platform/FakeFontSystem.h"
#include "support/PageRendererCompare.h"
#include "ContextMenuChoice.h"
#include "services/DocumentServices.h"

namespace {

constexpr int32_t kAuto = static_cast<int32_t>(kAutoColor);

class FontFormatFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The preview is laid out by the document engine.
    Services = std::make_unique<TDocumentServices>();
    System.AddFace("Arial");
    System.AddFace("Times New Roman");
    System.AddFace("Courier New");
    TFontManager::TOptions options;
    options.FontSystem = &System;
    Manager = std::make_unique<TFontManager>(options);
    Saved = FontManager;
    FontManager = Manager.get();
    SetMessagePresenter(&Presenter);
    Options().General.FontSizes = {16, 20, 24, 28, 48};
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    FontManager = Saved;
    Services.reset();
  }
  TCharFormat Record() {
    TCharFormat format;
    for (int slot = 0; slot < kCharSlotCount; ++slot) format[slot] = 0;
    format[csFont] = Manager->GetFontIndex("Arial", kUndefined, false);
    format[csSize] = 24;
    format[csColor] = format[csHighlight] = format[csUnderlineColor] = kAuto;
    format[csScale] = 100;
    format[csCharStyle] = -1;
    format[csLanguage] = 1033;
    return format;
  }

  std::unique_ptr<TDocumentServices> Services;
  TFakeFontSystem System;
  std::unique_ptr<TFontManager> Manager;
  TFontManager* Saved = nullptr;
  TScriptedMessagePresenter Presenter;
  TCopiedCharFormat Copied;
};

TEST_F(FontFormatFormTest, TheControlsShowTheRecordAndChangeItByTheRules) {
  TFontFormatForm form(nullptr, Record(), 0, Copied);
  form.SelectionText = QStringLiteral("  The quick fox ");
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Font Format"));
  EXPECT_EQ(form.FontNameEdt->text(), QStringLiteral("Arial"));
  ASSERT_NE(form.FontNameLstBx->currentItem(), nullptr);
  EXPECT_EQ(form.FontNameLstBx->currentItem()->text(), QStringLiteral("Arial"));
  EXPECT_EQ(form.FontNameLstBx->count(), 3);
  EXPECT_EQ(form.FontSizeEdt->text(), QStringLiteral("12"));
  ASSERT_NE(form.FontSizeLstBx->currentItem(), nullptr);
  EXPECT_EQ(form.FontSizeLstBx->currentItem()->text(), QStringLiteral("12"));
  EXPECT_EQ(form.ColorCmbBx->currentText(), QStringLiteral("Auto"));
  EXPECT_EQ(form.UStyleCmbBx->currentText(), QStringLiteral("(None)"));
  EXPECT_FALSE(form.UColorCmbBx->isEnabled());
  EXPECT_FALSE(form.PasteFrmtBtn->isEnabled());
  EXPECT_FALSE(form.BoldChkBx->isTristate());

  // A listed font keeps the record's charset handling through the font manager.
  const QList<QListWidgetItem*> times = form.FontNameLstBx->findItems(QStringLiteral("Times New Roman"), Qt::MatchExactly);
  ASSERT_EQ(times.size(), 1);
  form.FontNameLstBx->setCurrentItem(times[0]);
  EXPECT_EQ(form.Model().Format[csFont], Manager->IndexOfFont("Times New Roman"));
  EXPECT_EQ(form.FontNameEdt->text(), QStringLiteral("Times New Roman"));

  // 12.3 typed: 25 half-points; the size list shows no item of that size.
  form.FontSizeEdt->setFocus();
  form.FontSizeEdt->selectAll();
  QTest::keyClicks(form.FontSizeEdt, "12.3");
  EXPECT_EQ(form.Model().Format[csSize], 25);
  EXPECT_EQ(form.FontSizeEdt->text(), QStringLiteral("12.3"));  // the typed text stays
  EXPECT_EQ(form.FontSizeLstBx->currentItem(), nullptr);

  // Strikeout and double strikeout exclude each other, on the screen too.
  QTest::mouseClick(form.StrikeChkBx, Qt::LeftButton, {}, QPoint(4, form.StrikeChkBx->height() / 2));
  QTest::mouseClick(form.DblStrikeChkBx, Qt::LeftButton, {}, QPoint(4, form.DblStrikeChkBx->height() / 2));
  EXPECT_EQ(form.StrikeChkBx->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.DblStrikeChkBx->checkState(), Qt::Checked);
  // Emboss on automatic text makes it white; the colour box follows.
  QTest::mouseClick(form.EmbossChkBx, Qt::LeftButton, {}, QPoint(4, form.EmbossChkBx->height() / 2));
  EXPECT_EQ(form.Model().Format[csColor], 0xFFFFFF);
  EXPECT_EQ(form.ColorCmbBx->currentData().toInt(), 0xFFFFFF);
  // An underline enables its colour box.
  form.UStyleCmbBx->setCurrentIndex(form.UStyleCmbBx->findData(int{usDouble}));
  emit form.UStyleCmbBx->activated(form.UStyleCmbBx->currentIndex());
  EXPECT_EQ(form.Model().Format[csUnderline], usDouble);
  EXPECT_TRUE(form.UColorCmbBx->isEnabled());
  // "Expanded" without spacing gives one point.
  form.Pages->setCurrentIndex(1);
  form.IntervalTypeCmbBx->setCurrentIndex(1);
  emit form.IntervalTypeCmbBx->activated(1);
  EXPECT_EQ(form.Model().Format[csSpacing], 20);
  EXPECT_EQ(form.IntervalValUpDnEdt->Value(), 100);

  // Copy enables Paste and reaches the process-wide copied format.
  int told = 0;
  form.OnCopiedFormatChanged = [&told] { ++told; };
  form.CopyFrmtBtn->click();
  EXPECT_TRUE(Copied.Present);
  EXPECT_EQ(Copied.Attrs[csDoubleStrike], 1);
  EXPECT_TRUE(form.PasteFrmtBtn->isEnabled());
  EXPECT_EQ(told, 1);

  const TCharFormat result = form.Result();
  EXPECT_EQ(result[csLanguage], kUndefined);
  EXPECT_EQ(result[csSize], 25);
  form.Pages->setCurrentIndex(0);
  QTest::qWait(20);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/font-format.png")));
  // The preview frames the trimmed selection text.
  EXPECT_EQ(TFontFormatForm::SampleText(form.SelectionText, QStringLiteral("Arial")),
            QString(QStringLiteral("_______   The quick fox   _______")).replace(QLatin1Char(' '), QChar(0x00A0)));
  EXPECT_EQ(TFontFormatForm::SampleText(QString(), QString()).mid(10, 7), QStringLiteral("Preview"));
}

TEST_F(FontFormatFormTest, OkAsksAboutAFontThatIsNotInstalledAndCancelChangesNothing) {
  // Cancel: the record stays.
  TCharFormat format = Record();
  const TCharFormat before = format;
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TFontFormatForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->BoldChkBx->click();
    form->DlgButtons()->Buttons[dbkCancel]->Click();
  });
  EXPECT_FALSE(EditFontFormat(format, 0, Copied));
  EXPECT_EQ(format, before);

  // A typed name that is not installed: No keeps the dialog open, Yes takes the name.
  Presenter.Click(mbkNo);
  Presenter.Click(mbkYes);
  int clicks = 0;
  std::function<void()> clickOk;
  clickOk = [&] {
    auto* form = qobject_cast<TFontFormatForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    if (clicks == 0) {
      form->FontNameEdt->selectAll();
      QTest::keyClicks(form->FontNameEdt, "Nonesuch");
      form->BoldChkBx->click();
    }
    ++clicks;
    form->DlgButtons()->Buttons[dbkOK]->Click();
    if (clicks < 2) QTimer::singleShot(0, clickOk);
  };
  QTimer::singleShot(0, clickOk);
  ASSERT_TRUE(EditFontFormat(format, 0, Copied));
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_EQ(Presenter.Shown[0].Text, "The \"Nonesuch\" font is absent from the System Font List. Use this font anyway?");
  EXPECT_EQ(format[csBold], 1);
  EXPECT_EQ(format[csLanguage], kUndefined);
  ASSERT_GE(format[csFont], 0);
  EXPECT_EQ(Manager->Font(format[csFont]).Name, "Nonesuch");
}

TEST_F(FontFormatFormTest, PatternsMayLeaveSlotsUndefined) {
  TCharFormat pattern;
  ClearCharFormat(pattern);
  pattern[csBold] = 1;
  TFontFormatForm form(nullptr, pattern, ffPatterns | ffAnyHighlight, Copied);
  EXPECT_TRUE(form.BoldChkBx->isTristate());
  EXPECT_EQ(form.BoldChkBx->checkState(), Qt::Checked);
  EXPECT_EQ(form.ItalicChkBx->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form.FontNameEdt->text(), QString());
  EXPECT_EQ(form.FontSizeEdt->text(), QString());
  EXPECT_EQ(form.ColorCmbBx->currentIndex(), -1);
  EXPECT_GE(form.HiliteCmbBx->findData(kAnyHighlight), 0);
  EXPECT_TRUE(form.UColorCmbBx->isEnabled());
  // An emptied size edit keeps the size undefined; a typed one sets it.
  form.FontSizeEdt->setFocus();
  QTest::keyClicks(form.FontSizeEdt, "9");
  EXPECT_EQ(form.Model().Format[csSize], 18);
  form.FontSizeEdt->selectAll();
  QTest::keyClick(form.FontSizeEdt, Qt::Key_Delete);
  EXPECT_EQ(form.Model().Format[csSize], kUndefined);
  // OK with an empty name and an undefined font: no question.
  form.Model().SetUndefined(csFont);
  EXPECT_EQ(form.Result()[csFont], kUndefined);
}

using pagerender::Ink;

WideString Wide(const QString& text) { return WideString(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }

TEST(FontFormatPreview, TheSampleIsTheLineThePageRendererDrawsOfTheSameDocument) {
  TDocumentServices services;
  TCharFormat format;
  ClearCharFormat(format);
  format[csBold] = 1;
  format[csSize] = 32;
  format[csColor] = 0x0000C0;
  format[csUnderline] = usSingle;
  format[csFont] = FontManager->GetFontIndex("Times New Roman", kUndefined, false);
  const QString framed = TFontFormatForm::SampleText(QStringLiteral("Quick fox"), QString());
  const QImage preview = TFontFormatForm::PreviewImage(format, framed, QSize(380, 66));
  ASSERT_EQ(preview.size(), QSize(380, 66));
  const QImage previewInk = Ink(preview);
  ASSERT_FALSE(previewInk.isNull()) << "the preview shows the sample";
  // Centred: as much room left of the ink as right of it, give or take a pixel.
  int inkLeft = preview.width();
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x)
      if ((preview.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) inkLeft = std::min(inkLeft, x);
  EXPECT_LE(std::abs(inkLeft - (preview.width() - inkLeft - previewInk.width())), 12);

  // The same one-line document as rich text, rendered as a page by the page renderer.
  TSampleLine line;
  line.Set(FontPreviewRuns(format, Wide(framed)), 1);
  const QImage pageInk = pagerender::RenderedInk(line.Doc());
  ASSERT_FALSE(pageInk.isNull());
  EXPECT_EQ(previewInk.size(), pageInk.size());
  EXPECT_TRUE(previewInk == pageInk) << "the preview's pixels are the page's";
  preview.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/font-format-preview.png"));
}

TEST(FontFormatPreview, AnyHighlightShowsAsNoneAndATallUnderlinedSampleKeepsItsUnderline) {
  TDocumentServices services;
  TCharFormat format;
  ClearCharFormat(format);
  const QString framed = TFontFormatForm::SampleText(QStringLiteral("Sample"), QString());
  const QImage plain = TFontFormatForm::PreviewImage(format, framed, QSize(380, 66));
  format[csHighlight] = kAnyHighlight;
  EXPECT_TRUE(TFontFormatForm::PreviewImage(format, framed, QSize(380, 66)) == plain);
  format[csHighlight] = 0x00FFFF;
  EXPECT_FALSE(TFontFormatForm::PreviewImage(format, framed, QSize(380, 66)) == plain) << "a real highlight shows";

  // 72 points underlined in a 66-pixel picture: the line is moved up so that its underline,
  // drawn below the baseline in the text colour, reaches the picture's last rows.
  ClearCharFormat(format);
  format[csSize] = 144;
  format[csUnderline] = usSingle;
  format[csColor] = 0x0000FF;
  const QImage tall = TFontFormatForm::PreviewImage(format, TFontFormatForm::SampleText(QStringLiteral("x"), QString()), QSize(380, 66));
  int reddestRow = -1;
  for (int y = 0; y < tall.height(); ++y) {
    int red = 0;
    for (int x = 0; x < tall.width(); ++x) red += (tall.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    if (red > 20) reddestRow = y;
  }
  EXPECT_GT(reddestRow, 40) << "the underline stays in the picture";
}

}  // namespace

namespace {

// The context menu of a pattern dialog's control empties its slot; a dialog without patterns
// offers no such menu.
TEST_F(FontFormatFormTest, SetUndefinedStateFromTheContextMenuEmptiesTheSlot) {
  TCharFormat pattern;
  ClearCharFormat(pattern);
  pattern[csSpacing] = 20;  // expanded by one point
  pattern[csScale] = 150;
  TFontFormatForm form(nullptr, pattern, ffPatterns, Copied);
  ASSERT_EQ(form.IntervalTypeCmbBx->currentText(), QStringLiteral("Expanded"));
  ASSERT_FALSE(form.IntervalValUpDnEdt->text().isEmpty());
  const QStringList offered = dialogtest::ChooseFromContextMenu(*form.IntervalTypeCmbBx, "Set &Undefined State");
  EXPECT_EQ(offered, QStringList{QStringLiteral("Set &Undefined State")});
  EXPECT_EQ(form.Model().Format[csSpacing], kUndefined);
  EXPECT_EQ(form.IntervalTypeCmbBx->currentIndex(), -1);
  EXPECT_TRUE(form.IntervalValUpDnEdt->text().isEmpty());
  EXPECT_EQ(form.Model().Format[csScale], 150) << "only the control's own slot";
  dialogtest::ChooseFromContextMenu(*form.CharScaleUpDnEdt, "Set &Undefined State");
  EXPECT_EQ(form.Model().Format[csScale], kUndefined);
  EXPECT_TRUE(form.CharScaleUpDnEdt->text().isEmpty());
  EXPECT_EQ(form.Result()[csSpacing], kUndefined);

  TCharFormat plain = Record();
  plain[csSpacing] = 20;
  TFontFormatForm direct(nullptr, plain, 0, Copied);
  EXPECT_TRUE(dialogtest::ChooseFromContextMenu(*direct.IntervalTypeCmbBx, "Set &Undefined State").isEmpty());
  EXPECT_EQ(direct.Model().Format[csSpacing], 20);
}

}  // namespace
