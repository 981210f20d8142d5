/*
 * Presents the lines built by a TChooseLangModel as a list and passes each new current row back to
 * it, so the model holds the answer and not the widget. An item carries just its language and
 * separator flag, which the delegate reads when painting. ChooseLanguage runs the form modally and
 * lets the model write the result after OK.
 */
#include "dialogs/ui/ChooseLangForm.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/Types.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/LangItems.h"

namespace {

// Each line drawn as the language lists draw their items.
class TLangItemDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    // DrawLangItem takes no colours, so the painter's brush and pen carry the selected or normal
    // ones; restore keeps them from reaching the next item.
    painter->setBrush(selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    DrawLangItem(*painter, index.data(Qt::UserRole).toUInt(), option.rect, index.data(kLangSeparatorRole).toBool());
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The items hold no text to measure, so a height of 15 becomes 18, while 22 stays.
    size.setHeight(std::max(size.height(), 18));
    return size;
  }
};

}  // namespace

QAbstractItemDelegate* NewLangItemDelegate(QObject* parent) { return new TLangItemDelegate(parent); }

TChooseLangForm::TChooseLangForm(QWidget* parent, int32_t initial, uint8_t flags)
    : TStdDlgForm(parent, 280, 320), FModel(initial, flags) {
  Position = TFormPosition::poScreenCenter;
  LangLstBx = new QListWidget(this);
  LangLstBx->setGeometry(8, 8, 264, 262);
  LangLstBx->setItemDelegate(NewLangItemDelegate(LangLstBx));
  for (const TLanguageLine& line : FModel.Lines()) {
    auto* item = new QListWidgetItem(LangLstBx);
    item->setData(Qt::UserRole, line.Language);
    item->setData(kLangSeparatorRole, line.Separator);
  }
  // Done before the connection below, so the initial row is not reported back to the model.
  LangLstBx->setCurrentRow(FModel.Selected());
  connect(LangLstBx, &QListWidget::currentRowChanged, this, [this](int row) { FModel.Select(row); });
  connect(LangLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  LangLstBx->setFocus();
}

bool ChooseLanguage(int32_t& language, uint8_t flags, const char* caption, int32_t helpTopic) {
  TChooseLangForm form(MainFormWidget(), language, flags);
  form.setWindowTitle(QString::fromUtf8(caption));
  form.SetHelpTopic(helpTopic);
  if (form.ShowModal() != mrOk) return false;
  // Cancel has returned by now with language untouched.
  return form.Model().Accept(language);
}
