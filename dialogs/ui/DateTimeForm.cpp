/*
 * Shows the date and time pictures of a language as a list of samples and passes the accepted
 * choice to the option store. The handlers write the user's action into FModel; where that can
 * change the list or the buttons, Refresh then copies the model back into the controls. FFilling
 * is set during such copying so that the list signals it raises are not taken for user input.
 * Refresh also stores each entry's index and marker in the item, where the delegate and HintAt
 * read them. ChooseDateTimeFormat runs the form and calls Accept only after OK.
 */
#include "dialogs/ui/DateTimeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QMouseEvent>
#include <QToolTip>

#include "core/CodePages.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/EditDateFmtForm.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

constexpr int kMarkerRole = Qt::UserRole + 1;  // "D", "T" or nothing

// A list line: the default markers in bold at the left, the text at 27 pixels.
class TFormatItemDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Draws the whole line itself without calling the base class, so the background has to be filled
  // first. The pen set here serves both the marker and the text. The columns start at 2 (marker),
  // 13 (mark) and 27 (text); HintAt tests the same areas with its limits 13 and 24, so a change
  // here needs one there.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const bool selected = item.state & QStyle::State_Selected;
    painter->fillRect(item.rect, selected ? item.palette.highlight() : item.palette.base());
    painter->setPen(selected ? item.palette.highlightedText().color() : item.palette.text().color());
    const QString marker = index.data(kMarkerRole).toString();
    if (!marker.isEmpty()) {
      QFont bold = item.font;
      bold.setBold(true);
      painter->setFont(bold);
      painter->drawText(item.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, marker);
    }
    // The two pictures of the desktop's regional settings carry its mark.
    const int32_t format = index.data(Qt::UserRole).toInt();
    if (format == 0 || format == 1) {
      const QImage& mark = RegionalMark();
      painter->drawImage(item.rect.left() + 13, item.rect.top() + (item.rect.height() - mark.height()) / 2, mark);
    }
    // Back to the item's own font, since a marker leaves the bold one set on the painter.
    painter->setFont(item.font);
    painter->drawText(item.rect.adjusted(27, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, item.text);
  }

  // The picture is loaded on the first call and kept for the life of the program, because paint
  // asks for it at each repaint. If the resource is not found the image stays null, its height is
  // 0 and nothing is drawn.
  static const QImage& RegionalMark() {
    static const QImage mark = [] {
      QImage image;
      if (const std::optional<TResourceData> data = FindResourceData("PNG", "WINDOWS"))
        image.loadFromData(data->Data, static_cast<int>(data->Size), "PNG");
      return image;
    }();
    return mark;
  }
};

// The bytes are decoded with the code page of the given language, not the user's; a Russian month
// name would otherwise turn into wrong letters on a Western system.
QString LanguageText(const AnsiString& text, uint32_t language) {
  const std::u16string wide = CodePageToWide(LocaleCodePage(language), text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

}  // namespace

TDateTimeForm::TDateTimeForm(QWidget* parent, const TDateTimeFormatInfo& settings, uint32_t language, TDateTime moment)
    : TStdDlgForm(parent, 470, 330), FModel(std::make_unique<TDateTimeDialogModel>(settings, language, moment)) {
  setWindowTitle(QStringLiteral("Date & Time"));
  Position = TFormPosition::poScreenCenter;
  auto* formats = new QLabel(QStringLiteral("Available &formats:"), this);
  formats->setGeometry(8, 8, 280, 18);
  FmtLstBx = new QListWidget(this);
  FmtLstBx->setGeometry(8, 26, 300, 250);
  FmtLstBx->setItemDelegate(new TFormatItemDelegate(FmtLstBx));
  FmtLstBx->setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
  formats->setBuddy(FmtLstBx);
  auto button = [this](const char* caption, int top) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setGeometry(318, top, 140, 26);
    return b;
  };
  DefDateFmtBtn = button("Default &Date", 26);
  DefTimeFmtBtn = button("Default &Time", 56);
  EditBtn = button("&Edit...", 86);
  RestoreBtn = button("&Restore...", 116);
  auto* languageLabel = new QLabel(QStringLiteral("&Language:"), this);
  languageLabel->setGeometry(318, 150, 140, 18);
  LangCmbBx = new QComboBox(this);
  LangCmbBx->setGeometry(318, 168, 140, 24);
  languageLabel->setBuddy(LangCmbBx);
  // The object slot of each name carries the language number itself, not a pointer to anything; it
  // goes through uintptr_t to become the item's data, which findData and currentData use below.
  const TStringList& names = LangManager().Names;
  for (int i = 0; i < names.Count(); ++i)
    LangCmbBx->addItem(QString::fromStdString(names[i]),
                       static_cast<uint32_t>(reinterpret_cast<uintptr_t>(names.Object(i))));
  int row = LangCmbBx->findData(language);
  if (row < 0) row = LangCmbBx->findData(static_cast<uint32_t>(UserDefaultLcid() & 0xFFFF));
  LangCmbBx->setCurrentIndex(std::max(row, 0));
  if (row < 0 && LangCmbBx->count() > 0) FModel->SetLanguage(LangCmbBx->currentData().toUInt());
  auto* caseLabel = new QLabel(QStringLiteral("F&ormatting:"), this);
  caseLabel->setGeometry(318, 198, 140, 18);
  CaseLstBx = new QListWidget(this);
  CaseLstBx->setGeometry(318, 216, 140, 60);
  CaseLstBx->addItems({QStringLiteral("Original case"), QStringLiteral("Uppercase"), QStringLiteral("Lowercase"),
                       QStringLiteral("First capital"), QStringLiteral("Title case")});
  caseLabel->setBuddy(CaseLstBx);
  AutoUpdateChkBx = new QCheckBox(QStringLiteral("&Update automatically"), this);
  AutoUpdateChkBx->setGeometry(8, 284, 200, 20);

  // Refresh sets the current row and so raises this signal again; the FFilling test stops that
  // second round.
  connect(FmtLstBx, &QListWidget::currentRowChanged, this, [this](int current) {
    if (FFilling) return;
    FModel->Select(current);
    Refresh();
  });
  connect(FmtLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  // Without tracking, moves arrive only while a mouse button is held. They are delivered to the
  // viewport, not to the list, so the filter sits there.
  FmtLstBx->setMouseTracking(true);
  FmtLstBx->viewport()->installEventFilter(this);
  connect(DefDateFmtBtn, &QPushButton::clicked, this, [this] {
    FModel->SetDefaultDate();
    Refresh();
  });
  connect(DefTimeFmtBtn, &QPushButton::clicked, this, [this] {
    FModel->SetDefaultTime();
    Refresh();
  });
  // Read at the time of the click, so a caller may replace it after construction; with an empty
  // function the Edit button does nothing.
  EditPicture = EditDateTimePicture;
  connect(EditBtn, &QPushButton::clicked, this, [this] {
    // A local copy is edited, so cancelling leaves the model alone. The list is refreshed only if
    // ChangePicture reports true.
    AnsiString picture = FModel->SelectedPicture();
    if (!EditPicture || !EditPicture(picture, FModel->IsTime(FModel->Selected()), FModel->Language())) return;
    if (FModel->ChangePicture(picture)) Refresh();
  });
  connect(RestoreBtn, &QPushButton::clicked, this, [this] {
    if (ShowMessageDlg("Do you want to restore the original date/time formats for the selected language?",
                       mtConfirmation, mbYesNo) != mrYes)
      return;
    FModel->Restore();
    Refresh();
  });
  // The activated signal comes from the user's choice only, not from setCurrentIndex, so no
  // FFilling test is needed here.
  connect(LangCmbBx, &QComboBox::activated, this, [this] {
    FModel->SetLanguage(LangCmbBx->currentData().toUInt());
    Refresh();
    FmtLstBx->setFocus();
  });
  // A row of -1 means that no line is current and must not reach Case. The model is refreshed
  // before the form, which only copies the entries it finds there.
  connect(CaseLstBx, &QListWidget::currentRowChanged, this, [this](int current) {
    if (FFilling || current < 0) return;
    FModel->Case = current;
    FModel->Refresh();
    Refresh();
  });
  connect(AutoUpdateChkBx, &QCheckBox::toggled, this, [this](bool on) { FModel->Field = on; });
  // Setting the case row would otherwise run the handler above. The closing Refresh comes after
  // the controls are built because it touches the list and the four buttons.
  FFilling = true;
  CaseLstBx->setCurrentRow(FModel->Case);
  AutoUpdateChkBx->setChecked(FModel->Field);
  FFilling = false;
  Refresh();
  FmtLstBx->setFocus();
}

TDateTimeForm::~TDateTimeForm() = default;

void TDateTimeForm::Refresh() {
  FFilling = true;
  // Existing items are reused and only the difference in number is removed or added. takeItem
  // gives up ownership, hence the delete.
  const std::vector<TDateTimeEntry>& entries = FModel->Entries();
  while (FmtLstBx->count() > static_cast<int>(entries.size())) delete FmtLstBx->takeItem(FmtLstBx->count() - 1);
  for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
    // A new item made with the list as parent appends itself, so its position equals row: with 10
    // items and 12 entries, rows 0 to 9 are rewritten and 10 and 11 are added.
    QListWidgetItem* item = row < FmtLstBx->count() ? FmtLstBx->item(row) : new QListWidgetItem(FmtLstBx);
    item->setText(LanguageText(entries[row].Text, FModel->Language()));
    item->setData(Qt::UserRole, entries[row].Index);
    // A row that is both defaults gets "D", since the date is asked first; HintAt asks in the same
    // order.
    item->setData(kMarkerRole, FModel->IsDefaultDate(row)   ? QStringLiteral("D")
                               : FModel->IsDefaultTime(row) ? QStringLiteral("T")
                                                            : QString());
  }
  FmtLstBx->setCurrentRow(FModel->Selected());
  FmtLstBx->viewport()->update();
  DefDateFmtBtn->setEnabled(FModel->CanSetDefaultDate());
  DefTimeFmtBtn->setEnabled(FModel->CanSetDefaultTime());
  EditBtn->setEnabled(FModel->CanEdit());
  RestoreBtn->setEnabled(FModel->CanRestore());
  FFilling = false;
}

// The point is in viewport coordinates, as itemAt expects. At x = 5 the marker is looked up, at x
// = 15 the mark of formats 0 and 1; from 24 on, and off the items, the answer is empty.
QString TDateTimeForm::HintAt(const QPoint& point) const {
  const QListWidgetItem* item = FmtLstBx->itemAt(point);
  if (!item) return {};
  const int row = FmtLstBx->row(item);
  const int32_t format = item->data(Qt::UserRole).toInt();
  if (point.x() < 13) {
    if (FModel->IsDefaultDate(row)) return QStringLiteral("Default date format for the selected language");
    if (FModel->IsDefaultTime(row)) return QStringLiteral("Default time format for the selected language");
  } else if (point.x() < 24) {
    if (format == 0) return QStringLiteral("\"Short Date\" format from the Windows Regional Settings");
    if (format == 1) return QStringLiteral("\"Long Date\" format from the Windows Regional Settings");
  }
  return {};
}

// Only watches: the move is still passed on to the base class, so the list's own mouse handling
// goes on. An empty hint takes down a tip left from the previous position.
bool TDateTimeForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FmtLstBx->viewport() && event->type() == QEvent::MouseMove) {
    const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
    const QString hint = HintAt(point);
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(FmtLstBx->viewport()->mapToGlobal(point), hint, FmtLstBx->viewport());
  }
  return TStdDlgForm::eventFilter(watched, event);
}

// Any result but OK returns before Accept, leaving language as it was. The new language is read
// from the model, not from the combo box.
bool ChooseDateTimeFormat(int32_t& language) {
  TDateTimeForm form(MainFormWidget(), Options().DateTime, static_cast<uint32_t>(language), Now());
  if (form.ShowModal() != mrOk) return false;
  int32_t caseSetting = 0;
  bool field = false;
  form.Model().Accept(Options().DateTime, caseSetting, field);
  language = static_cast<int32_t>(form.Model().Language());
  return true;
}
