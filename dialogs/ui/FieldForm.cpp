/*
 * Runs the dialog in which a field kind and its options are picked, keeping the widgets in step
 * with one TFieldFormModel. The constructor builds the controls and ends in ShowRow, which copies
 * the model into the widgets. A changed option travels the other way through ReadControls, while a
 * new field kind or note kind is stored in the model and shown by ShowRow. FFilling is set while
 * code fills the widgets, so that their change signals are not taken for the user's choices.
 * EditField opens the form modally and reads the result from the model after OK.
 */
#include "dialogs/ui/FieldForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/FormatDialogControls.h"

namespace {

// Clearing drops the current row too, so a caller that refills a list must select its row again
// with Choose.
void Fill(QListWidget& list, const std::vector<QString>& items) {
  list.clear();
  for (const QString& item : items) list.addItem(item);
}

// A row outside the list, such as 5 in a list of five items, clears the selection instead of
// leaving the old one.
void Choose(QListWidget& list, int32_t row) {
  if (row >= 0 && row < list.count()) list.setCurrentRow(row);
  else list.setCurrentRow(-1);
}

}  // namespace

// Takes ownership of the model, which has to be in place before the body runs because the style,
// bookmark and note lists are read from it.
TFieldForm::TFieldForm(std::unique_ptr<TFieldFormModel> model, QWidget* parent)
    : TStdDlgForm(parent, 473, 294), FModel(std::move(model)) {
  setWindowTitle(QStringLiteral("Field"));
  SetHelpTopic(8050);
  Position = TFormPosition::poScreenCenter;
  FFilling = true;

  FieldLstBx = new QListWidget(this);
  FieldLstBx->setGeometry(8, 24, 200, 226);
  // The rows follow kFieldKinds in order, so a row number of this list can be handed to the
  // model's SelectRow as it is.
  for (const TFieldKindRow& row : kFieldKinds) FieldLstBx->addItem(QString::fromUtf8(row.Text));
  BuddyLabel("&Fields:", FieldLstBx)->setGeometry(8, 6, 120, 18);

  auto* description = new QGroupBox(QStringLiteral("Description"), this);
  description->setGeometry(216, 4, 249, 66);
  Desc2Lbl = new QLabel(description);
  Desc2Lbl->setGeometry(8, 18, 233, 44);
  Desc2Lbl->setWordWrap(true);
  Desc2Lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // A list box with its label just above it, as wide as the list.
  const auto listUnderLabel = [this](const char* caption, const QRect& box, QLabel*& label) {
    // The label sits 18 pixels above its list: a list at y 94 has its label at y 76. Several lists
    // are given the same rectangle, and ShowRow decides which of them is visible.
    auto* list = new QListWidget(this);
    list->setGeometry(box);
    label = BuddyLabel(caption, list);
    label->setGeometry(box.x(), box.y() - 18, box.width(), 18);
    return list;
  };
  // The option controls: case on the left, numbers, dates or times on the right; styles,
  // bookmarks and notes in the same places, each shown for the kinds that have it.
  CaseLstBx = listUnderLabel("F&ormatting:", QRect(216, 94, 112, 100), FmtLbl);
  for (const char* item : kFieldCaseItems) CaseLstBx->addItem(QString::fromUtf8(item));
  NumFmtLstBx = listUnderLabel("&Number format:", QRect(336, 94, 129, 110), NumFmtLbl);
  DateFmtLstBx = listUnderLabel("&Date format:", QRect(336, 94, 129, 156), DateFmtLbl);
  TimeFmtLstBx = listUnderLabel("&Time format:", QRect(336, 94, 129, 156), TimeFmtLbl);

  StyleLstBx = listUnderLabel("&Style:", QRect(336, 94, 129, 100), StyleLbl);
  SearchPagePanel = new QGroupBox(QStringLiteral("Search the page from"), this);
  SearchPagePanel->setGeometry(336, 198, 129, 52);
  SearchFromTopRadBtn = new QRadioButton(QStringLiteral("&top"), SearchPagePanel);
  SearchFromTopRadBtn->setGeometry(8, 22, 52, 20);
  SearchFromTopRadBtn->setChecked(true);
  SearchFromBottomRadBtn = new QRadioButton(QStringLiteral("&bottom"), SearchPagePanel);
  SearchFromBottomRadBtn->setGeometry(60, 22, 66, 20);

  BookmarkLstBx = listUnderLabel("&Bookmarks:", QRect(216, 94, 112, 110), BookmarkLbl);
  HyperlinkChkBx = new QCheckBox(QStringLiteral("Insert as &hyperlink"), this);
  HyperlinkChkBx->setGeometry(216, 208, 180, 20);
  RelPosChkBx = new QCheckBox(QStringLiteral("Display &relative position"), this);
  RelPosChkBx->setGeometry(216, 230, 180, 20);

  NoteRefPanel = new QWidget(this);
  NoteRefPanel->setGeometry(216, 76, 249, 176);
  NoteRefCmbBx = new QComboBox(NoteRefPanel);
  // The order matters: the index is used as NoteKind, 0 for footnotes and 1 for endnotes.
  NoteRefCmbBx->addItems({QStringLiteral("footnote"), QStringLiteral("endnote")});
  NoteRefCmbBx->setGeometry(96, 0, 100, 24);
  BuddyLabel("&Reference to:", NoteRefCmbBx)->setGeometry(0, 4, 94, 18);
  NoteRefInsFormattedChkBx = new QCheckBox(QStringLiteral("Insert for&matted"), NoteRefPanel);
  NoteRefInsFormattedChkBx->setGeometry(0, 28, 124, 20);
  NoteRefInsHLinkChkBx = new QCheckBox(QStringLiteral("Insert as &hyperlink"), NoteRefPanel);
  NoteRefInsHLinkChkBx->setGeometry(124, 28, 125, 20);
  FootnoteLstBx = new QListWidget(NoteRefPanel);
  FootnoteLstBx->setGeometry(0, 70, 249, 104);
  EndnoteLstBx = new QListWidget(NoteRefPanel);
  // Covers the same rectangle as the footnote list; ShowRow shows the one that fits NoteKind.
  EndnoteLstBx->setGeometry(0, 70, 249, 104);
  WhichNoteLbl = new QLabel(NoteRefPanel);
  WhichNoteLbl->setGeometry(0, 52, 249, 18);

  // The lists the document fills.
  std::vector<QString> items;
  for (const AnsiString& name : FModel->Styles()) items.push_back(QString::fromStdString(name));
  Fill(*StyleLstBx, items);
  items.clear();
  for (const AnsiString& name : FModel->Bookmarks()) items.push_back(QString::fromStdString(name));
  Fill(*BookmarkLstBx, items);
  for (int32_t kind = 0; kind < 2; ++kind) {
    items.clear();
    for (const TFieldNoteItem& note : FModel->Notes(kind)) items.push_back(QString::fromStdU16String(note.Text));
    Fill(kind == 0 ? *FootnoteLstBx : *EndnoteLstBx, items);
  }
  RelPosChkBx->setEnabled(FModel->RelativePositionEnabled());

  connect(FieldLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // ShowRow sets the current row of this very list, so without the test the handler would run
    // again from inside ShowRow.
    if (FFilling) return;
    FModel->SelectRow(row);
    ShowRow();
  });
  for (QListWidget* list : {CaseLstBx, NumFmtLstBx, DateFmtLstBx, TimeFmtLstBx, StyleLstBx, BookmarkLstBx, FootnoteLstBx,
                            EndnoteLstBx}) {
    connect(list, &QListWidget::currentRowChanged, this, [this] {
      if (!FFilling) ReadControls();
    });
  }
  for (QListWidget* list : {FieldLstBx, CaseLstBx, NumFmtLstBx, DateFmtLstBx, TimeFmtLstBx, StyleLstBx, BookmarkLstBx,
                            FootnoteLstBx, EndnoteLstBx}) {
    // A double click confirms while OK may be pressed.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] {
      // Goes through the OK button, so a double click takes the same path as pressing it.
      if (FModel->OkEnabled()) DlgButtons()->Buttons[dbkOK]->Click();
    });
  }
  for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{SearchFromTopRadBtn, SearchFromBottomRadBtn, HyperlinkChkBx,
                                                                      RelPosChkBx, NoteRefInsFormattedChkBx, NoteRefInsHLinkChkBx})
    connect(box, &QAbstractButton::clicked, this, [this] {
      if (!FFilling) ReadControls();
    });
  // The activated signal comes from the user's choice and not from setCurrentIndex, so ShowRow
  // does not set it off and no FFilling test is needed.
  connect(NoteRefCmbBx, &QComboBox::activated, this, [this](int index) {
    FModel->NoteKind = index;
    // The old row counted in the other note list and would point at an unrelated note here, so the
    // user has to choose again.
    FModel->NoteRow = -1;
    ShowRow();
  });
  FFilling = false;
  // FFilling is already cleared, but ShowRow raises it again for its own run.
  ShowRow();
}

TFieldForm::~TFieldForm() = default;

// Fills both lists with samples in the order of the model's pictures, so a row number is also a
// picture index. Refilling loses the current rows; ShowRow restores them right afterwards.
void TFieldForm::FillDateLists() {
  for (const bool time : {false, true}) {
    QListWidget& list = time ? *TimeFmtLstBx : *DateFmtLstBx;
    std::vector<QString> samples;
    for (size_t k = 0; k < FModel->Pictures(time).size(); ++k)
      samples.push_back(QString::fromStdString(FModel->Sample(time, static_cast<int32_t>(k))));
    Fill(list, samples);
  }
}

// Loads every control from the model and shows those that the option bits of the current kind ask
// for. The lists are filled before their rows are chosen, since a row can't be selected in an
// empty list.
void TFieldForm::ShowRow() {
  FFilling = true;
  TFieldFormModel& model = *FModel;
  const uint32_t options = model.Kind().Options;
  FieldLstBx->setCurrentRow(model.Row());
  Desc2Lbl->setText(QString::fromStdString(model.Description()));
  const auto show = [](std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* widget : widgets) widget->setVisible(shown);
  };
  show({FmtLbl, CaseLstBx}, (options & foCase) != 0);
  show({NumFmtLbl, NumFmtLstBx}, (options & foNumber) != 0);
  show({DateFmtLbl, DateFmtLstBx}, (options & foDate) != 0);
  show({TimeFmtLbl, TimeFmtLstBx}, (options & foTime) != 0);
  show({StyleLbl, StyleLstBx, SearchPagePanel}, (options & foStyle) != 0);
  show({BookmarkLbl, BookmarkLstBx, HyperlinkChkBx, RelPosChkBx}, (options & foBookmark) != 0);
  NoteRefPanel->setVisible((options & foNoteRef) != 0);
  // Page references have no case list: the bookmarks take its place.
  Choose(*CaseLstBx, model.CaseRow);
  std::vector<QString> numbers;
  // The sixth item is offered only for kinds with default numbering. For the others a NumberRow of
  // 5 lies outside the list and nothing is selected.
  for (int k = 0; k < (model.HasDefaultNumbering() ? 6 : 5); ++k) numbers.push_back(QString::fromUtf8(kFieldNumberItems[k]));
  Fill(*NumFmtLstBx, numbers);
  Choose(*NumFmtLstBx, model.NumberRow);
  // Other kinds skip the refill, so their hidden date and time lists may still be empty.
  if (options & (foDate | foTime)) FillDateLists();
  Choose(*DateFmtLstBx, model.DateRow);
  Choose(*TimeFmtLstBx, model.TimeRow);
  Choose(*StyleLstBx, model.StyleRow);
  // In an exclusive pair the checked button can't be unchecked directly; setting the other one
  // does it. Setting both buttons therefore gives the right state for either value of FromBottom.
  SearchFromBottomRadBtn->setChecked(model.FromBottom);
  SearchFromTopRadBtn->setChecked(!model.FromBottom);
  Choose(*BookmarkLstBx, model.BookmarkRow);
  HyperlinkChkBx->setChecked(model.Hyperlink);
  RelPosChkBx->setChecked(model.RelativePosition);
  NoteRefCmbBx->setCurrentIndex(model.NoteKind);
  NoteRefInsFormattedChkBx->setChecked(model.Formatted);
  NoteRefInsHLinkChkBx->setChecked(model.NoteHyperlink);
  WhichNoteLbl->setText(model.NoteKind == 0 ? QStringLiteral("Select foot&note:") : QStringLiteral("Select end&note:"));
  FootnoteLstBx->setVisible(model.NoteKind == 0);
  EndnoteLstBx->setVisible(model.NoteKind == 1);
  Choose(model.NoteKind == 0 ? *FootnoteLstBx : *EndnoteLstBx, model.NoteRow);
  DlgButtons()->Buttons[dbkOK]->setEnabled(model.OkEnabled());
  FFilling = false;
}

// Copies the controls into the model after a change by the user. Hidden controls are read as well,
// which works because ShowRow has loaded them from the model before.
void TFieldForm::ReadControls() {
  TFieldFormModel& model = *FModel;
  model.CaseRow = CaseLstBx->currentRow();
  model.NumberRow = NumFmtLstBx->currentRow();
  // The date list may be empty for a kind without dates, and its row of -1 would then wipe out the
  // model's DateRow. The time row is guarded in the same way.
  if (model.Kind().Options & foDate) model.DateRow = DateFmtLstBx->currentRow();
  if (model.Kind().Options & foTime) model.TimeRow = TimeFmtLstBx->currentRow();
  model.StyleRow = StyleLstBx->currentRow();
  model.FromBottom = SearchFromBottomRadBtn->isChecked();
  model.BookmarkRow = BookmarkLstBx->currentRow();
  model.Hyperlink = HyperlinkChkBx->isChecked();
  model.RelativePosition = RelPosChkBx->isChecked();
  model.Formatted = NoteRefInsFormattedChkBx->isChecked();
  model.NoteHyperlink = NoteRefInsHLinkChkBx->isChecked();
  // NoteKind picks the list to read; the row of the hidden note list is ignored.
  model.NoteRow = (model.NoteKind == 0 ? FootnoteLstBx : EndnoteLstBx)->currentRow();
  DlgButtons()->Buttons[dbkOK]->setEnabled(model.OkEnabled());
}

// Cancel passes unchecked. For other buttons the modal result is reset to mrNone while the model's
// choice is incomplete, so that the dialog isn't accepted.
void TFieldForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  if (!FModel->OkEnabled()) SetModalResult(mrNone);
}

// The model moves into the form, so the caller's pointer is empty afterwards whatever the answer.
// Unless the form closes with mrOk, kind and instructions stay untouched.
bool EditField(std::unique_ptr<TFieldFormModel> model, uint8_t& kind, std::vector<AnsiString>& instructions) {
  TFieldForm form(std::move(model), MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  // No last read of the controls is needed here, since each change was stored in the model when it
  // happened.
  form.Model().Accept(kind, instructions);
  return true;
}
