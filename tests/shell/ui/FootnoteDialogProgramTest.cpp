// The "Footnote & Endnote" dialog from Insert > Footnote... in the real program, its controls used
// as a person uses them: the kind of note with each kind's location, the number format, a typed
// start number, the reference marks' font through the Font dialog, and Convert... turning the
// document's notes into the other kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "ProgramTestSupport.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/FootnoteForm.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Section.h"
#include "editing/AttributeQueries.h"
#include "editing/NoteCommands.h"
#include "editing/TextQueries.h"
#include "shell/ui/MainForm.h"

namespace {

using namespace programtest;

class FootnoteDialogProgramTest : public TProgramTest {
protected:
  FootnoteDialogProgramTest() : TProgramTest(1000, 700) {}

  // Insert > Footnote..., as a person chooses it; act drives the dialog while it shows. A dialog
  // still open once act has pressed its button is a failure and is closed, so the test ends.
  void FromFootnoteItem(const std::function<void(TFootnoteFrm&)>& act) {
    bool shown = false;
    WhenModal<TFootnoteFrm>([&shown, act](TFootnoteFrm& form) {
      shown = true;
      act(form);
      QApplication::processEvents();
      if (form.isVisible()) {
        ADD_FAILURE() << "the dialog is still open after its button";
        form.reject();
      }
    });
    QAction* item = MainForm().FindMenuAction(5050);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
  }
  // The item of a closed drop-down list that begins with the text, chosen with the keyboard.
  static void ChooseItem(QComboBox* box, const char* text) {
    int index = -1;
    for (int i = 0; i < box->count() && index < 0; ++i)
      if (box->itemText(i).startsWith(QString::fromUtf8(text))) index = i;
    ASSERT_GE(index, 0) << text;
    programtest::ChooseItem(box, index);
  }
  // The mark of the document's first note reference, as numbered.
  static AnsiString ReferenceMark(TDoc& doc) {
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (doc.FieldAt(i)->Type == rtNoteRef) return doc.FieldAt(i)->Mark;
    return "(no reference)";
  }
  static std::string Items(const QComboBox& box) {
    std::string items;
    for (int i = 0; i < box.count(); ++i) items += (i ? "|" : "") + box.itemText(i).toStdString();
    return items;
  }
};

// An endnote numbered from a typed start in each number format: the kind's own location and
// numbering lists, the format list, the start edit showing and reading numbers in that format,
// and Insert closing the dialog with a note whose mark is the start number.
TEST_F(FootnoteDialogProgramTest, AnEndnoteGetsTheLocationFormatAndStartChosenInTheDialog) {
  struct TCase {
    const char* Format;  // the format list's item, by its first numbers
    const char* Start;   // typed into "Start at"
    int32_t Code;
    const char* Mark;
    const char* Refused = nullptr;  // typed first: not a number in the format, so Insert warns and waits
  };
  const TCase cases[] = {
      {"1, 2, 3", "5", 0, "5"},
      {"i, ii, iii", "v", 2, "v", "5"},
      {"A, B, C", "E", 3, "E", "iv"},
      {"*, ", "**", 9, "**", "5"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Format) + " from " + c.Start);
    DocDispatcherInstance()->NewDocumentQuietly();
    QApplication::processEvents();
    TypeInDocument("Noted");
    TDoc& doc = ActiveDocument();
    FromFootnoteItem([&](TFootnoteFrm& form) {
      QTest::mouseClick(form.FootRadBtn, Qt::LeftButton);
      ASSERT_TRUE(form.FootRadBtn->isChecked());
      EXPECT_EQ(Items(*form.NumberingCmbBx), "Continuous|Restart each section|Restart each page");
      QTest::mouseClick(form.EndRadBtn, Qt::LeftButton);
      ASSERT_TRUE(form.EndRadBtn->isChecked());
      EXPECT_FALSE(form.FootLocatCmbBx->isEnabled());
      EXPECT_TRUE(form.EndLocatCmbBx->isEnabled());
      EXPECT_EQ(Items(*form.NumberingCmbBx), "Continuous|Restart each section") << "restarting each page is for footnotes";
      ChooseItem(form.EndLocatCmbBx, "End of section");
      ChooseItem(form.NumFmtCmbBx, c.Format);
      ChooseItem(form.NumberingCmbBx, "Restart each section");
      if (c.Refused) {
        TypeInto(form.StartAtUpDnEdt, c.Refused);
        const size_t warned = presenter.Shown.size();
        QTest::mouseClick(form.InsBtn, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(presenter.Shown.size(), warned + 1);
        EXPECT_EQ(presenter.Shown.back().Text, "The specified number is invalid.");
        EXPECT_TRUE(form.isVisible()) << "the dialog waits for a number it can read";
        EXPECT_EQ(form.StartAtUpDnEdt->text().toStdString(), c.Refused) << "what was typed stays to be mended";
      }
      TypeInto(form.StartAtUpDnEdt, c.Start);
      QTest::mouseClick(form.InsBtn, Qt::LeftButton);
    });
    doc.Paginate(0, TDoc::kPaginateAll);
    const TSection& section = *doc.SectionAt(0);
    EXPECT_EQ(section.Endnotes.Position, 0);
    EXPECT_EQ(section.Endnotes.NumberFormat, c.Code);
    EXPECT_EQ(section.Endnotes.FirstNumber, 5);
    EXPECT_EQ(section.Endnotes.Restart, 1);
    EXPECT_EQ(section.Footnotes.FirstNumber, 1) << "the footnotes keep theirs";
    EXPECT_TRUE(GetNotes(doc, 1).empty());
    ASSERT_EQ(GetNotes(doc, 2).size(), 1u);
    EXPECT_EQ(ReferenceMark(doc), c.Mark);
  }
}

// The rest of the dialog on a document of two sections: Apply writes the footnote location to the
// section "Apply changes to" names and inserts nothing; Font... sets the reference marks' format of
// the chosen kind; in a note only the options can change; a typed custom mark stands in the text;
// a double click on "Endnotes" inserts an endnote; Convert... turns the endnote into a footnote, the
// only conversion there is to make (Cancel then becomes Close), and later swaps the two kinds.
TEST_F(FootnoteDialogProgramTest, ApplyFontCustomMarkAndConvertEachReachTheDocument) {
  TypeInDocument("One");
  QAction* sectionBreak = MainForm().FindMenuAction(3080);  // Insert Section Break (Continuous)
  ASSERT_NE(sectionBreak, nullptr);
  sectionBreak->trigger();
  TypeInDocument("Noted");
  TDoc& doc = ActiveDocument();
  ASSERT_EQ(doc.SectionCount(), 2);

  FromFootnoteItem([](TFootnoteFrm& form) {
    QTest::mouseClick(form.FootRadBtn, Qt::LeftButton);
    ChooseItem(form.FootLocatCmbBx, "Below text");
    ChooseItem(form.ApplyCmbBx, "This section");
    QTest::mouseClick(form.ApplyBtn, Qt::LeftButton);
  });
  EXPECT_EQ(doc.SectionAt(1)->Footnotes.Position, 2) << "the caret's section";
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.Position, 1) << "the other keeps the bottom of the page";
  EXPECT_TRUE(GetNotes(doc, 1).empty() && GetNotes(doc, 2).empty()) << "Apply inserts no note";

  bool fonts = false;
  WhenModal<TFontFormatForm>([&fonts](TFontFormatForm& form) {
    fonts = true;
    EXPECT_EQ(form.SelectionText, QStringLiteral("ii")) << "the start number, as the edit shows it, is the preview";
    form.BoldChkBx->click();
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  FromFootnoteItem([](TFootnoteFrm& form) {
    EXPECT_FALSE(form.ConvertBtn->isEnabled()) << "no notes yet";
    QTest::mouseClick(form.EndRadBtn, Qt::LeftButton);
    form.StartAtUpDnEdt->setFocus();
    QTest::keyClick(form.StartAtUpDnEdt, Qt::Key_Up);  // i to ii with the arrow key
    EXPECT_EQ(form.Choice().Endnotes.FirstNumber, 2);
    QTest::mouseClick(form.FntBtn, Qt::LeftButton);
    QTest::mouseClick(form.InsBtn, Qt::LeftButton);
  });
  EXPECT_TRUE(fonts);
  EXPECT_EQ(doc.NoteRefFormats[1][csBold], 1) << "the endnote marks are bold";
  EXPECT_EQ(doc.SectionAt(1)->Endnotes.FirstNumber, 2);
  EXPECT_NE(doc.NoteRefFormats[0][csBold], 1) << "the footnote marks are not";
  ASSERT_EQ(GetNotes(doc, 2).size(), 1u);

  bool converted = false;
  WhenModal<TConvertNotesForm>([&converted](TConvertNotesForm& form) {
    converted = true;
    EXPECT_FALSE(form.F2ERadBtn->isEnabled());
    EXPECT_FALSE(form.SwapRadBtn->isEnabled());
    EXPECT_TRUE(form.E2FRadBtn->isChecked());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  FromFootnoteItem([](TFootnoteFrm& form) {
    ASSERT_TRUE(form.ConvertBtn->isEnabled());
    QTest::mouseClick(form.ConvertBtn, Qt::LeftButton);
    EXPECT_EQ(form.CancelBtn->text(), QStringLiteral("Close"));
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  EXPECT_TRUE(converted);
  EXPECT_TRUE(GetNotes(doc, 2).empty());
  ASSERT_EQ(GetNotes(doc, 1).size(), 1u) << "the endnote is a footnote now";

  // A second footnote with a typed mark.
  ASSERT_NE(doc.StoryOfPar(doc.Edit.Caret.Par), stMain) << "the caret went into the note it inserted";
  FromFootnoteItem([](TFootnoteFrm& form) {
    EXPECT_FALSE(form.InsBtn->isEnabled()) << "no note inside a note";
    EXPECT_FALSE(form.CustomMarkEdtW->isEnabled());
    EXPECT_TRUE(form.ApplyBtn->isEnabled());
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  doc.Edit.Caret = TDocPos{1, 0, 0, 0};  // back before "Noted"
  doc.Edit.Selection.SetRange(1, 0, 1, 0);
  FromFootnoteItem([](TFootnoteFrm& form) {
    QTest::mouseClick(form.FootRadBtn, Qt::LeftButton);
    TypeInto(form.CustomMarkEdtW, "#");
    QTest::mouseClick(form.InsBtn, Qt::LeftButton);
  });
  ASSERT_EQ(GetNotes(doc, 1).size(), 2u);
  EXPECT_NE(GetParagraphTextW(doc, 1).find(u'#'), WideString::npos) << "the typed mark stands in the text";

  // An endnote by a double click on "Endnotes", then the kinds swapped.
  doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  doc.Edit.Selection.SetRange(0, 0, 0, 0);
  FromFootnoteItem([](TFootnoteFrm& form) {
    QTest::mouseClick(form.FootRadBtn, Qt::LeftButton);
    // A double click: the first click selects the kind, the second press inserts.
    QTest::mouseClick(form.EndRadBtn, Qt::LeftButton);
    QTest::mouseDClick(form.EndRadBtn, Qt::LeftButton);
  });
  ASSERT_EQ(GetNotes(doc, 2).size(), 1u) << "the double click inserts an endnote";
  converted = false;
  WhenModal<TConvertNotesForm>([&converted](TConvertNotesForm& form) {
    converted = true;
    EXPECT_TRUE(form.F2ERadBtn->isChecked());
    EXPECT_TRUE(form.SwapRadBtn->isEnabled());
    QTest::mouseClick(form.SwapRadBtn, Qt::LeftButton, {}, QPoint(8, form.SwapRadBtn->height() / 2));
    EXPECT_TRUE(form.SwapRadBtn->isChecked());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  FromFootnoteItem([](TFootnoteFrm& form) {
    QTest::mouseClick(form.ConvertBtn, Qt::LeftButton);
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  EXPECT_TRUE(converted);
  EXPECT_EQ(GetNotes(doc, 1).size(), 1u) << "the endnote is a footnote";
  EXPECT_EQ(GetNotes(doc, 2).size(), 2u) << "the two footnotes are endnotes";

  // Footnotes to endnotes alone, the choice offered first: no footnote is left.
  converted = false;
  WhenModal<TConvertNotesForm>([&converted](TConvertNotesForm& form) {
    converted = true;
    EXPECT_TRUE(form.F2ERadBtn->isEnabled());
    EXPECT_TRUE(form.E2FRadBtn->isEnabled());
    EXPECT_TRUE(form.F2ERadBtn->isChecked());
    form.DlgButtons()->Buttons[dbkOK]->Click();
  });
  FromFootnoteItem([](TFootnoteFrm& form) {
    QTest::mouseClick(form.ConvertBtn, Qt::LeftButton);
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
  });
  EXPECT_TRUE(converted);
  EXPECT_TRUE(GetNotes(doc, 1).empty());
  EXPECT_EQ(GetNotes(doc, 2).size(), 3u);

  // "Whole document": both sections take the footnote location.
  FromFootnoteItem([](TFootnoteFrm& form) {
    QTest::mouseClick(form.FootRadBtn, Qt::LeftButton);
    ChooseItem(form.FootLocatCmbBx, "Bottom of page");
    ChooseItem(form.ApplyCmbBx, "Whole document");
    QTest::mouseClick(form.ApplyBtn, Qt::LeftButton);
  });
  EXPECT_EQ(doc.SectionAt(0)->Footnotes.Position, 1);
  EXPECT_EQ(doc.SectionAt(1)->Footnotes.Position, 1) << "the section that had \"Below text\"";
}

}  // namespace
