/*
 * Shows the hot-key bindings in a two-column list and copies them to the clipboard on request.
 * ShowAssignedHotKeys gathers the rows and hands them to the form, which keeps them for the copy
 * and makes one list item of each. A delegate draws the items, splitting the text at its tab into
 * key and holder.
 */
#include "shell/ui/AssignedHotKeysForm.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/Messages.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/ToolbarTexts.h"
#include "window/ClipboardManager.h"

namespace {

// The constructor stores each row's mark under this role and the delegate reads it back to choose
// the bold font.
constexpr int kRowHeight = 15, kMarkedRole = Qt::UserRole + 1;

// A row in two columns: the key 5 pixels in (bold when the user gave it), the holder where the
// "Commands:" caption stands.
class TAssignedRowDelegate : public QStyledItemDelegate {
public:
  // The offset counts from the row's left edge, and the key column gets what is left of it after
  // the 5-pixel margin.
  TAssignedRowDelegate(QObject* parent, int holderOffset) : QStyledItemDelegate(parent), FHolderOffset(holderOffset) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), std::max(kRowHeight, option.fontMetrics.height())};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const QString text = index.data(Qt::DisplayRole).toString();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    QFont font = option.font;
    font.setBold(index.data(kMarkedRole).toBool());
    painter->setFont(font);
    const QRect keyRect(option.rect.left() + 5, option.rect.top(), FHolderOffset - 5, option.rect.height());
    // The key is clipped to its column; a text without a tab is drawn here whole and has no
    // holder.
    painter->drawText(keyRect, Qt::AlignVCenter | Qt::AlignLeft, tab < 0 ? text : text.left(tab));
    if (tab < 0) return;
    // Back to the plain font, as the bold is for the key alone.
    painter->setFont(option.font);
    const QRect holderRect(option.rect.left() + FHolderOffset, option.rect.top(), option.rect.width() - FHolderOffset,
                           option.rect.height());
    painter->drawText(holderRect, Qt::AlignVCenter | Qt::AlignLeft, text.mid(tab + 1));
  }

private:
  int FHolderOffset;
};

}  // namespace

TAssignedHotKeysForm::TAssignedHotKeysForm(QWidget* parent, std::vector<TAssignedHotKeyRow> rows)
    : TFormEx(parent), FRows(std::move(rows)) {
  setWindowTitle(QStringLiteral("Assigned Hot Keys"));
  resize(528, 362);
  Position = TFormPosition::poScreenCenter;
  KeysLbl = new QLabel(QStringLiteral("Hot keys:"), this);
  KeysLbl->move(8, 6);
  CommandsLbl = new QLabel(QStringLiteral("Commands:"), this);
  CommandsLbl->move(170, 6);
  LstBx = new QListWidget(this);
  LstBx->setGeometry(8, 22, 512, 298);
  // The labels stand at x 170 and 8, so the holders start 170 - 8 + 5 = 167 pixels into the row.
  LstBx->setItemDelegate(new TAssignedRowDelegate(LstBx, CommandsLbl->x() - KeysLbl->x() + 5));
  for (const TAssignedHotKeyRow& row : FRows) {
    // Giving the list as parent appends the item, so the items keep the order of FRows.
    auto* item = new QListWidgetItem(ToolbarText(row.Text), LstBx);
    item->setData(kMarkedRole, row.Marked);
  }
  if (!FRows.empty()) LstBx->setCurrentRow(0);
  CopyBtn = new QPushButton(QStringLiteral("&Copy To Clipboard"), this);
  CopyBtn->setGeometry(8, 330, 140, 24);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(445, 330, 75, 24);
  CloseBtn->setDefault(true);
  connect(CopyBtn, &QPushButton::clicked, this, [this] {
    TClipboardManager& clipboard = ClipboardManager();
    // When the clipboard cannot be opened the click does nothing, and Close must not run either.
    if (!clipboard.Open(TClipboardManager::kCopyTimeout)) return;
    // The destructor closes the clipboard on every way out of the handler, an exception from
    // SetText included.
    struct TClose {
      TClipboardManager& Clipboard;
      ~TClose() { Clipboard.Close(); }
    } close{clipboard};
    clipboard.SetText(AssignedHotKeysText(FRows));
  });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void ShowAssignedHotKeys() {
  // A dialog that is already modal becomes the parent, so that the list opens over it and not
  // behind it.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget();
  TAssignedHotKeysForm form(parent, AssignedHotKeyRows(HotKeyManager()));
  form.ShowModal();
}
