/*
 * Builds the page-number dialog in code and keeps one choice record behind it. A change in a
 * control is copied into that record at once, and the preview, which reads the same record, is
 * asked to repaint. The caller's options are written only after OK, while the format command takes
 * effect as soon as its button runs it. The dialog class at the end forwards its two calls to free
 * functions.
 */
#include "dialogs/ui/PageNumForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/PgnFmtForm.h"

// The preview: one page, or two facing pages, with lines of text and the number's place.
class TPageNumPreview : public QWidget {
public:
  TPageNumPreview(const TPageNumbersChoice& choice, QWidget* parent) : QWidget(parent), FChoice(choice) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const int pages = FChoice.FacingPages() ? 2 : 1;
    // Pages of letter proportions, raised by 10 pixels, side by side when facing.
    const int height = this->height() - 20;
    // Letter is 8.5 by 11, so 17 to 22. A preview 122 pixels high gives a page of 102 by 78.
    const int width = height * 17 / 22;
    const int left = (this->width() - pages * width) / 2;
    for (int page = 0; page < pages; ++page) {
      const QRect sheet(left + page * width, 0, width, height);
      painter.fillRect(sheet, Qt::white);
      painter.setPen(Qt::black);
      // An outline one pixel wide is drawn past the right and bottom of its rectangle, so the
      // rectangle is shrunk by one to stay on the sheet.
      painter.drawRect(sheet.adjusted(0, 0, -1, -1));
      // Lines of text between margins of an eighth of the page.
      const int margin = width / 8;
      painter.setPen(Qt::gray);
      // The text stays out of the top and bottom sixth, where the number goes. On a page 102 high
      // the lines run from 17 to 81, and the box covers 6 to 12 or 88 to 94.
      for (int y = sheet.top() + height / 6; y < sheet.bottom() - height / 6; y += 4)
        painter.drawLine(sheet.left() + margin, y, sheet.right() - margin, y);
      // The number: a small box at the top or the bottom, on its side.
      const int box = std::max(4, width / 10);
      // Side 0 is left, 1 is centre and anything else is right. Facing pages are asked one by one,
      // since inside and outside fall on different sides.
      const int side = FChoice.NumberSide(page);
      const int x = side == 0 ? sheet.left() + margin
                              : side == 1 ? sheet.center().x() - box / 2 : sheet.right() - margin - box;
      const int y = FChoice.Position == 0 ? sheet.top() + height / 16 : sheet.bottom() - height / 16 - box;
      painter.fillRect(QRect(x, y, box, box), Qt::black);
    }
  }

private:
  // A reference, so a repaint sees the form's current choice without being handed it. The record
  // must outlive any painting.
  const TPageNumbersChoice& FChoice;
};

namespace {

QComboBox* LabelledCombo(QWidget* parent, const char* caption, int top) {
  auto* combo = new QComboBox(parent);
  combo->setGeometry(12, top + 18, 200, 24);
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setBuddy(combo);
  label->setGeometry(12, top, 200, 16);
  return combo;
}

}  // namespace

TPageNumForm::TPageNumForm(const TPageNumOptions& options, std::function<bool()> formatCommand, QWidget* parent)
    : TStdDlgForm(parent, 400, 200), FChoice(options), FFormatCommand(std::move(formatCommand)) {
  setWindowTitle("Insert Page Numbers");
  Position = TFormPosition::poScreenCenter;
  PosCmbBx = LabelledCombo(this, "&Position:", 8);
  for (const char* item : kPageNumPositions) PosCmbBx->addItem(QString::fromUtf8(item));
  FirstPageChkBx = new QCheckBox("&Show number on first page", this);
  FirstPageChkBx->setGeometry(12, 58, 200, 20);
  AlignCmbBx = LabelledCombo(this, "&Alignment:", 86);
  for (const char* item : kPageNumAlignments) AlignCmbBx->addItem(QString::fromUtf8(item));
  FormatBtn = new QPushButton("&Format...", this);
  FormatBtn->setGeometry(12, 140, 100, 26);
  FormatBtn->setEnabled(static_cast<bool>(FFormatCommand));
  PreviewGrpBx = new QGroupBox("Preview", this);
  PreviewGrpBx->setGeometry(228, 8, 160, 158);
  PreviewImg = new TPageNumPreview(FChoice, PreviewGrpBx);
  PreviewImg->setGeometry(8, 28, 144, 122);

  // The controls are filled before the signals are connected. Otherwise the first setCurrentIndex
  // would run ControlsChanged, which would overwrite the alignment and the first-page choice with
  // what the unfilled controls show.
  PosCmbBx->setCurrentIndex(FChoice.Position);
  AlignCmbBx->setCurrentIndex(FChoice.Alignment);
  FirstPageChkBx->setChecked(FChoice.FirstPage);
  connect(PosCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlsChanged(); });
  connect(AlignCmbBx, &QComboBox::currentIndexChanged, this, [this] { ControlsChanged(); });
  connect(FirstPageChkBx, &QCheckBox::toggled, this, [this] { ControlsChanged(); });
  connect(FormatBtn, &QPushButton::clicked, this, [this] { FormatBtnClick(); });
}

TPageNumForm::~TPageNumForm() = default;

void TPageNumForm::ControlsChanged() {
  // A combo box without a selection answers -1, which is stored as the first item.
  FChoice.Position = std::max(PosCmbBx->currentIndex(), 0);
  FChoice.Alignment = std::max(AlignCmbBx->currentIndex(), 0);
  FChoice.FirstPage = FirstPageChkBx->isChecked();
  PreviewImg->update();
}

// A format change is made at once: Cancel can no longer take it back and reads "Close".
void TPageNumForm::FormatBtnClick() {
  // A command that reports no change leaves the Cancel button as it is.
  if (!FFormatCommand || !FFormatCommand()) return;
  if (TDlgButton* cancel = DlgButtons()->Buttons[dbkCancel]) cancel->setText("Close");
}

// On any result but OK the options stay untouched, even if the format command has already changed
// the format.
bool EditPageNumbers(TPageNumOptions& options, std::function<bool()> formatCommand) {
  TPageNumForm form(options, std::move(formatCommand), MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  form.Choice().Store(options);
  return true;
}

bool TPageNumFormDialog::EditPageNumbers(TDoc& doc, TPageNumOptions& options) {
  // The leading :: is needed: inside the class the plain name finds the member, which takes other
  // parameters. The document is captured by reference, which holds because the form is gone when
  // the call returns.
  return ::EditPageNumbers(options, [&doc] { return EditPageNumbering(doc); });
}

bool TPageNumFormDialog::EditPageNumberFormat(TDoc&, TPageNumbering& numbering) {
  return ::EditPageNumberFormat(numbering);
}
