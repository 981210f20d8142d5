/*
 * Drives message dialogs from the inside and checks both the answers they return and what they
 * show. A message call blocks until its dialog closes, so a test first queues a callback with
 * WhenShown or WhenBoxShown; the callback runs in the dialog's event loop, records the contents in
 * Seen, then presses keys or buttons to end it. The presenter, the options and MessageDlgInfo are
 * shared by the whole program, so the fixture sets them up and clears them around each test. The
 * MessageDlgForm tests at the end skip that route and build the form straight from a request.
 */
#include "core/ui/QtMessagePresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFontMetrics>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "core/ui/MessageDlgForm.h"
#include "core/ui/RichViewerWidget.h"
#include "support/ScriptedMessageOptions.h"

namespace {

// What the box showed, read while it was up.
struct TSeenBox {
  QString Title;
  QStringList Buttons;  // left to right
  QString Default;
  // Stays empty when the dialog has no check box.
  QString CheckBox;
  QString LabelShows;  // the text label's own text and format
  Qt::TextFormat LabelFormat = Qt::AutoText;
};

// Installs its own presenter and options for the length of one test; the options keep stored
// answers in memory, where the tests can read them by message index.
class QtMessagePresenter : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessageFacility();
    SetMessagePresenter(&presenter);
    SetMessageOptions(&options);
  }
  void TearDown() override {
    // The facility was given the addresses of this fixture's members, so they are withdrawn before
    // the members are destroyed.
    SetMessagePresenter(nullptr);
    SetMessageOptions(nullptr);
    ResetMessageFacility();
  }

  // Runs action on the message dialog once it is up, after reading what it shows.
  void WhenShown(std::function<void(TMessageDlgForm&)> action) {
    // A zero timer fires once the event loop runs again, which here is the loop of the modal
    // dialog. It must be queued before the blocking call and serves one dialog, so a test with
    // three messages queues three times.
    QTimer::singleShot(0, [this, action] {
      auto* form = qobject_cast<TMessageDlgForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      // Clears what an earlier dialog left, so a missing check box or default button cannot pass
      // with old text.
      Seen = {};
      Seen.Title = form->windowTitle();
      QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
      // findChildren follows the object tree, not the layout; sorting by x gives the order the
      // user sees.
      std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
      for (QPushButton* button : buttons) {
        Seen.Buttons << button->text();
        if (button->isDefault()) Seen.Default = button->text();
      }
      if (form->DontAskCheckBox()) Seen.CheckBox = form->DontAskCheckBox()->text();
      Seen.LabelShows = form->TextViewer()->ShownText();
      Seen.LabelFormat = Qt::PlainText;  // the viewer reads only its own markup
      action(*form);
    });
  }

  // The same for the plain box of the shut-down.
  void WhenBoxShown(std::function<void(QMessageBox&)> action) {
    QTimer::singleShot(0, [this, action] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      Seen = {};
      Seen.Title = box->windowTitle();
      // Qt gives the text label of a QMessageBox this object name; if no such label is found,
      // LabelShows stays empty and the text check fails.
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        Seen.LabelShows = label->text();
        Seen.LabelFormat = label->textFormat();
      }
      action(*box);
    });
  }

  // Compares the whole caption including its ampersand, so No is found as "&No". Gives null when
  // no button matches.
  static QPushButton* Button(TMessageDlgForm& form, const QString& text) {
    for (QPushButton* button : form.findChildren<QPushButton*>())
      if (button->text() == text) return button;
    return nullptr;
  }

  TQtMessagePresenter presenter;
  testsupport::TScriptedMessageOptions options = [] {
    testsupport::TScriptedMessageOptions noStore;
    noStore.Exists = noStore.AsYouType = false;
    return noStore;
  }();
  TSeenBox Seen;
};

TEST_F(QtMessagePresenter, QuestionShowsItsButtonsInOrderAndRecordsATickedAnswer) {
  // The index is the slot in options.Answers where a ticked answer is kept, so it has to be set
  // before the message is shown.
  MessageDlgInfo.OptionalMsgIndex = 12;
  WhenShown([](TMessageDlgForm& form) {
    form.DontAskCheckBox()->setChecked(true);
    QTest::mouseClick(Button(form, "&No"), Qt::LeftButton);
  });
  EXPECT_EQ(ShowMessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel), mrNo);
  EXPECT_EQ(Seen.Title, "Confirm");
  EXPECT_EQ(Seen.Buttons, (QStringList{"&Yes", "&No", "Cancel"}));
  EXPECT_EQ(Seen.Default, "&Yes");
  EXPECT_EQ(Seen.CheckBox, "Do not a&sk again");
  EXPECT_EQ(options.Answers[12], 0x81);
  // The next time the answer is given without a window.
  EXPECT_EQ(ShowMessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel), mrNo);
}

TEST_F(QtMessagePresenter, EscapeAnswersWithTheCancelRoleButtonAndStoresNothing) {
  MessageDlgInfo.OptionalMsgIndex = 12;
  WhenShown([](TMessageDlgForm& form) {
    form.DontAskCheckBox()->setChecked(true);
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  // With no Cancel button among Yes and No, Escape comes back as No. The box was ticked, yet slot
  // 12 stays empty, so escaping is not remembered as a choice.
  EXPECT_EQ(ShowMessageDlg("Save the changes?", mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(options.Answers.count(12), 0u);

  // The close box is no answer: the facility counts it as Cancel, else No, else OK.
  WhenShown([](TMessageDlgForm& form) { form.close(); });
  EXPECT_EQ(ShowMessageDlg("Overwrite?", mtConfirmation, mbYesNoCancel), mrCancel);
  WhenShown([](TMessageDlgForm& form) { form.close(); });
  EXPECT_EQ(ShowMessageDlg("Overwrite?", mtConfirmation, mbYesNo), mrNo);
  WhenShown([](TMessageDlgForm& form) { form.close(); });
  EXPECT_EQ(ShowMessageDlg("Done.", mtInformation, mbOK), mrOk);
}

// Keys typed in the box: a button's underlined letter answers with it, typed alone, in capitals
// or with Alt; the letter of "Do not a&sk again" ticks the box; a letter no button has, and a
// button without an underlined letter ("Cancel"), answer nothing.
TEST_F(QtMessagePresenter, UnderlinedLettersAnswerFromTheKeyboard) {
  // One row of the table: the keys are pressed in order, and the last one is the one expected to
  // close the box.
  struct TKeys {
    const char* Name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
    int Result;
    bool Stored;  // "Do not ask again" was ticked
  };
  const TKeys cases[] = {
      {"y", {{Qt::Key_Y, Qt::NoModifier}}, mrYes, false},
      {"n", {{Qt::Key_N, Qt::NoModifier}}, mrNo, false},
      {"Shift+N", {{Qt::Key_N, Qt::ShiftModifier}}, mrNo, false},
      {"Alt+N", {{Qt::Key_N, Qt::AltModifier}}, mrNo, false},
      {"Alt+Y", {{Qt::Key_Y, Qt::AltModifier}}, mrYes, false},
      {"s then n", {{Qt::Key_S, Qt::NoModifier}, {Qt::Key_N, Qt::NoModifier}}, mrNo, true},
      {"x and c answer nothing, then Escape",
       {{Qt::Key_X, Qt::NoModifier}, {Qt::Key_C, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}},
       mrCancel,
       false},
      {"Ctrl+N answers nothing, then Escape", {{Qt::Key_N, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier}},
       mrCancel, false},
  };
  for (const TKeys& c : cases) {
    SCOPED_TRACE(c.Name);
    // The "s then n" case stores an answer in slot 12; left there, it would answer the following
    // case without a window.
    options.Answers.clear();
    MessageDlgInfo.OptionalMsgIndex = 12;
    // One entry per key, telling whether the box was still up after it.
    std::vector<bool> upAfter;
    WhenShown([&](TMessageDlgForm& form) {
      // The form can be destroyed while the waits below run events; the guarded pointer then turns
      // null instead of dangling.
      QPointer<TMessageDlgForm> box(&form);
      for (size_t i = 0; i < c.Keys.size(); ++i) {
        // When a key closed the box too early, the remaining keys are noted as false and not sent,
        // so the list keeps its length and the comparison below reports the case.
        if (!box || !box->isVisible()) {
          upAfter.push_back(false);
          continue;
        }
        // Keys go to the widget holding the focus, as they do when typed by hand, and to the form
        // itself if none has it. A key before the last gets a fixed 150 ms to take effect; the
        // last gets up to a second for the box to go.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), c.Keys[i].first, c.Keys[i].second);
        // A button pressed by its shortcut shows itself down for a moment before it clicks.
        if (i + 1 < c.Keys.size())
          QTest::qWait(150);
        else
          static_cast<void>(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, 1000));
        upAfter.push_back(box && box->isVisible());
      }
      // If the keys failed to close the box, it is closed here; otherwise ShowMessageDlg would not
      // return and the test would hang instead of failing.
      if (box && box->isVisible()) box->reject();
    });
    EXPECT_EQ(ShowMessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel), c.Result);
    // Up after each key but the last: x, c and Escape should give true, true, false.
    std::vector<bool> expected(c.Keys.size(), true);
    expected.back() = false;
    EXPECT_EQ(upAfter, expected) << "the box closes on the last key and not before";
    EXPECT_EQ(options.Answers.count(12), c.Stored ? 1u : 0u);
  }
}

TEST_F(QtMessagePresenter, TextShowsAsTypedNeverAsMarkup) {
  WhenShown([](TMessageDlgForm& form) { QTest::mouseClick(Button(form, "OK"), Qt::LeftButton); });
  // The text mixes tags, a lone ampersand and one inside a word, which a rich text label or a
  // caption with accelerators would swallow.
  EXPECT_EQ(ShowErrorMsg("Cannot open <b>a.rtf</b> & \"b&c.rtf\"."), mrOk);
  EXPECT_EQ(Seen.Title, "Error");
  EXPECT_EQ(Seen.LabelFormat, Qt::PlainText);
  EXPECT_EQ(Seen.LabelShows, "Cannot open <b>a.rtf</b> & \"b&c.rtf\".");
  EXPECT_EQ(Seen.Buttons, QStringList{"OK"});
  // No message index was set after the reset in SetUp, so this message offers no check box.
  EXPECT_TRUE(Seen.CheckBox.isEmpty());
}

// A file name put into a message shows as typed in the dialog, whatever markup characters it
// holds; the message's own line break still breaks it.
TEST_F(QtMessagePresenter, AFileNameInAMessageShowsAsTyped) {
  // The caret starts markup in message text. The names hold one before a plain letter, a complete
  // bold pair, a doubled one, and one at the very end, where it would run into the closing quote
  // of the message.
  const char* names[] = {"a^b.rtf", "^bbold^b.rtf", "x^^p.rtf", "b&c.rtf", "end^"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    WhenShown([](TMessageDlgForm& form) { QTest::mouseClick(Button(form, "OK"), Qt::LeftButton); });
    // FillIn has to keep the carets of the name literal while those of the message still work: for
    // "^bbold^b.rtf" the name appears with both its ^b, the message's own ^b pair vanishes and its
    // ^p becomes the line break.
    EXPECT_EQ(ShowErrorMsg(FillIn("Cannot open file ^b\"%s\"^b.^pIt is locked.", name)), mrOk);
    EXPECT_EQ(Seen.LabelShows, QStringLiteral("Cannot open file \"%1\".\nIt is locked.").arg(QString::fromUtf8(name)));
  }
}

TEST_F(QtMessagePresenter, CustomCaptionAndLastButton) {
  MessageDlgInfo.Caption = "Quillora";
  // Moves No to the right end, giving Yes, Yes to All, No. As No is also made the default, Return
  // answers with it.
  MessageDlgInfo.LastButton = mbkNo;
  MessageDlgInfo.DefaultButton = mbkNo;
  WhenShown([](TMessageDlgForm& form) { QTest::keyClick(&form, Qt::Key_Return); });
  EXPECT_EQ(ShowMessageDlg("Open the linked file?", mtWarning, mbYesNo | mbYesToAll), mrNo);
  EXPECT_EQ(Seen.Title, "Quillora");
  EXPECT_EQ(Seen.Buttons, (QStringList{"&Yes", "Yes to &All", "&No"}));
  EXPECT_EQ(Seen.Default, "&No");
}

TEST_F(QtMessagePresenter, PlainMessageWhileShuttingDown) {
  WhenBoxShown([](QMessageBox& box) { box.accept(); });
  // Called on the presenter directly, and shown in a QMessageBox instead of the message form,
  // hence the other callback.
  presenter.ShowPlainMessage("Quillora Word Processor", "<i>closing</i>");
  EXPECT_EQ(Seen.Title, "Quillora Word Processor");
  EXPECT_EQ(Seen.LabelShows, "<i>closing</i>");
  // QLabel guesses the format by default and would render the tags as italics, so the format must
  // be set to plain text.
  EXPECT_EQ(Seen.LabelFormat, Qt::PlainText);
}

TEST_F(QtMessagePresenter, NothingGoesToTheErrorStream) {
  // Capturing must start before the message is shown; GetCapturedStderr ends it and hands over
  // what was written.
  testing::internal::CaptureStderr();
  WhenShown([](TMessageDlgForm& form) { QTest::keyClick(&form, Qt::Key_Escape); });
  ShowWarningMsg("The specified number is invalid.");
  // (The offscreen platform may note what it cannot do; the message itself is not there.)
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("number is invalid"), std::string::npos);
  EXPECT_EQ(Seen.LabelShows, "The specified number is invalid.");
}

}  // namespace

namespace {

// The text shows whole: at the width it is given, the wrapped text needs no more height than
// it has (the last line of a long question was cut off), and it lies inside the form.
TEST(MessageDlgForm, TheWholeTextShowsInItsPlace) {
  // The samples cover single and doubled line ends, a text far shorter than the dialog, and one
  // long sentence with no line end, which has to wrap.
  const char* const texts[] = {
      "You have just created an envelope with the following delivery address:\r\rMr John Smith\r12 Long Street\r"
      "Springfield 12345\r\rThis address is absent from your Quillora Address Book(s).\rWould you like to add it "
      "to one of your Address Books?",
      "No address books are currently available.\rCreating Address Books is easy with the Address Book Editor.\rWould "
      "you like to launch the Address Book Editor right now?",
      "Short.",
      "A rather long sentence that has to wrap over more than one line in the message box because it goes on and on "
      "and on, with words of every length: a, an, the, extraordinarily, incomprehensibilities, and so on to the end.",
  };
  for (const char* text : texts) {
    // Filled in by hand, including the default and cancel kinds, since the message facility takes
    // no part here.
    TMessageRequest request;
    request.Caption = "Question";
    request.Text = text;
    request.DlgType = mtConfirmation;
    request.ButtonKinds = {mbkYes, mbkNo};
    request.DefaultKind = mbkYes;
    request.CancelKind = mbkNo;
    TMessageDlgForm form(request);
    form.show();
    TRichViewerWidget& shown = *form.TextViewer();
    // Asks the viewer how high its text would be at the width it really got and compares that with
    // the height it really got.
    EXPECT_LE(shown.SizeForWidth(shown.width()).height(), shown.height()) << text;
    EXPECT_TRUE(form.rect().contains(shown.geometry())) << text;
    form.hide();
  }
}

TEST(MessageDlgForm, TheBoxRevealsTheExplanationAndTheFormGrows) {
  TMessageRequest request;
  request.Caption = "Confirm";
  request.Text = "Do you want to save the changes to \"Report.rtf\"?";
  request.DlgType = mtConfirmation;
  request.ButtonKinds = {mbkYes, mbkNo, mbkCancel};
  request.DefaultKind = mbkYes;
  request.CancelKind = mbkCancel;
  request.ShowDontAsk = true;
  request.DontAskText = "Do not a&sk again";
  TMessageDlgForm form(request);
  form.show();
  ASSERT_NE(form.Explanation(), nullptr);
  EXPECT_FALSE(form.Explanation()->isVisible());
  // The height with the explanation hidden; unticking the box must bring the form back to exactly
  // this.
  const int before = form.height();
  form.DontAskCheckBox()->setChecked(true);
  EXPECT_TRUE(form.Explanation()->isVisible());
  EXPECT_GT(form.height(), before + 40);
  const QString explanation = form.Explanation()->ShownText();
  // Wrapping may break the phrase over two lines; simplified() turns line breaks into single
  // spaces so it is found either way. The phrase names Yes and No, although the dialog also has a
  // Cancel button.
  EXPECT_TRUE(explanation.simplified().contains("(Yes or No)")) << explanation.toStdString();
  EXPECT_FALSE(explanation.contains("^b"));
  // The caution is bold and red.
  const TRichViewer& viewer = form.Explanation()->Viewer();
  bool caution = false;
  for (size_t i = 0; i < viewer.Lines().size(); ++i)
    for (const TRichPiece& piece : viewer.LinePieces(i))
      if (piece.Text.find("Caution!") != std::string::npos) {
        caution = true;
        EXPECT_TRUE(piece.Attributes.Bold);
        // The colour value holds red in its lowest byte, so 0x0000FF is pure red here.
        EXPECT_EQ(RichColorValue(piece.Attributes.Color), 0x0000FFu);
      }
  EXPECT_TRUE(caution);
  // Written for looking at by eye; whether the save worked is not checked.
  form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/message-dialog.png"));
  form.DontAskCheckBox()->setChecked(false);
  EXPECT_EQ(form.height(), before);

  // An OK-only message names its box differently and has no explanation.
  request.ButtonKinds = {mbkOK};
  request.DefaultKind = request.CancelKind = mbkOK;
  request.DontAskText = "Do not &show this message again";
  TMessageDlgForm okOnly(request);
  EXPECT_EQ(okOnly.Explanation(), nullptr);
  EXPECT_GE(okOnly.Layout().CheckBox.Width, 180);
}

// Markup in a message sets emphasis and colour and breaks lines; words wrap whole at the
// dialog's width.
TEST(MessageDlgForm, RichMarkupColoursAndBreaksTheText) {
  TMessageRequest request;
  request.Caption = "Error";
  // The ^b pair switches bold on and off, ^p breaks the line and a doubled ^p leaves an empty one.
  // ^R and ^u start red and underline, and ^d ends both, which is why "is full" must come out as a
  // piece of its own.
  request.Text =
      "The document ^b\"Report.rtf\"^b could not be saved.^p^pThe disk ^R^uis full^d. Free some room on it and "
      "try again: the words of a long message wrap at the width of the dialog and never break inside a word, "
      "and a line end\rbreaks a line too.";
  request.DlgType = mtError;
  request.ButtonKinds = {mbkOK};
  request.DefaultKind = request.CancelKind = mbkOK;
  TMessageDlgForm form(request);
  form.show();
  TRichViewerWidget& shown = *form.TextViewer();
  const TRichViewer& viewer = shown.Viewer();
  const QString text = shown.ShownText();
  EXPECT_FALSE(text.contains(QLatin1Char('^')));
  EXPECT_TRUE(text.startsWith("The document \"Report.rtf\" could not be saved.\n\nThe disk is full.")) << text.toStdString();
  ASSERT_GT(viewer.Lines().size(), 4u);
  EXPECT_TRUE(text.contains("\nbreaks a line too.")) << "\\r breaks the line";
  bool red = false;
  for (size_t i = 0; i < viewer.Lines().size(); ++i) {
    // Pieces of one line can differ in font, so each is measured in its own and the widths are
    // added; the sum must fit between the left and right margins.
    int width = 0;
    for (const TRichPiece& piece : viewer.LinePieces(i)) {
      width += QFontMetrics(shown.FontOf(piece.Attributes)).horizontalAdvance(QString::fromStdString(piece.Text));
      if (piece.Text == "is full") {
        red = true;
        EXPECT_EQ(piece.Attributes, (TRichAttributes{false, false, true, false, 'R'}));
      }
    }
    EXPECT_LE(width, shown.width() - 2 * viewer.Layout.Margin) << "line " << i << " fits";
  }
  EXPECT_TRUE(red);
  // LineTop for the index one past the last line gives the bottom of the text; with the lower
  // margin added, that is the height needed.
  EXPECT_GE(shown.height(), viewer.LineTop(viewer.Lines().size(), shown.LineHeight()) + viewer.Layout.Margin)
      << "every line shows";
  // Red text is painted red.
  const QImage picture = shown.grab().toImage();
  // The limits count strongly red pixels and pass over the paler ones that smoothing leaves at the
  // edges of letters, so a small number is enough.
  int redPixels = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++redPixels;
    }
  EXPECT_GT(redPixels, 10);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/rich-message.png")));
}

}  // namespace
