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

constexpr uint32_t kNoLanguage = 1024;

// Each line drawn as the language lists draw their items.
class TLangItemDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setBrush(selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    DrawLangItem(*painter, index.data(Qt::UserRole).toUInt(), option.rect, index.data(kLangSeparatorRole).toBool());
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 18));
    return size;
  }
};

}  // namespace

QAbstractItemDelegate* NewLangItemDelegate(QObject* parent) { return new TLangItemDelegate(parent); }

std::vector<TLanguageLine> LanguageLines(bool offerNoLanguage) {
  std::vector<TLanguageLine> lines;
  TLangManager& languages = LangManager();
  const size_t recent = std::min<size_t>(languages.History.size(), TLangManager::kHistoryMax);
  for (size_t i = 0; i < recent; ++i) lines.push_back({languages.History[i], i + 1 == recent});
  if (offerNoLanguage) lines.push_back({kNoLanguage, false});
  for (int i = 0; i < languages.Names.Count(); ++i)
    lines.push_back({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(languages.Names.Object(i))), false});
  return lines;
}

TChooseLangForm::TChooseLangForm(QWidget* parent, int32_t initial, uint8_t flags) : TStdDlgForm(parent, 280, 320) {
  Position = TFormPosition::poScreenCenter;
  LangLstBx = new QListWidget(this);
  LangLstBx->setGeometry(8, 8, 264, 262);
  LangLstBx->setItemDelegate(NewLangItemDelegate(LangLstBx));
  const auto add = [this](uint32_t lcid, bool separator) {
    auto* item = new QListWidgetItem(LangLstBx);
    item->setData(Qt::UserRole, lcid);
    item->setData(kLangSeparatorRole, separator);
  };
  for (const TLanguageLine& line : LanguageLines(flags & clOfferNoLanguage)) add(line.Language, line.Separator);
  bool listed = false;
  for (int row = 0; row < LangLstBx->count() && !listed; ++row)
    if (LangLstBx->item(row)->data(Qt::UserRole).toUInt() == static_cast<uint32_t>(initial)) {
      LangLstBx->setCurrentRow(row);
      listed = true;
    }
  if (!listed && initial != kUndefined) {
    add(static_cast<uint32_t>(initial), false);
    LangLstBx->setCurrentRow(LangLstBx->count() - 1);
  }
  connect(LangLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  LangLstBx->setFocus();
}

int32_t TChooseLangForm::Chosen() const {
  const QListWidgetItem* item = LangLstBx->currentItem();
  return item ? static_cast<int32_t>(item->data(Qt::UserRole).toUInt()) : kUndefined;
}

bool ChooseLanguage(int32_t& language, uint8_t flags, const char* caption) {
  TChooseLangForm form(MainFormWidget(), language, flags);
  form.setWindowTitle(QString::fromUtf8(caption));
  if (form.ShowModal() != mrOk) return false;
  const int32_t chosen = form.Chosen();
  if (chosen == kUndefined) return false;
  LangManager().AddToHistory(static_cast<uint32_t>(chosen));
  if (chosen == language && !(flags & clReportSame)) return false;
  language = chosen;
  return true;
}
