/*
 * Paints each list of a document as a tile and keeps the highlight and scroll position in step
 * with what the callbacks remember per document. Refresh asks the model whether its lists changed,
 * settles the highlight and top index, and has Fill match the number of items to the model. The
 * items themselves are empty strings; the delegate asks TileImage for their pictures. Painting a
 * tile also stores its measurements, which the hover hit test reads later, so a tile must have
 * been painted before it can offer a full preview. FUpdating marks changes made by the code
 * itself, which the signal handlers then ignore.
 */
#include "dialogs/ui/ListManager.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "core/Drawing.h"
#include "core/Options.h"
#include "core/ui/ControlHelpers.h"
#include "dialogs/ui/FullListPreview.h"
#include "dialogs/ui/ListPreviewBox.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "platform/ui/QtCanvas.h"

namespace {

class TListManagerDelegate : public QStyledItemDelegate {
public:
  TListManagerDelegate(TListManagerListBox& list, const TListManagerLayout& layout)
      : QStyledItemDelegate(&list), FList(list), FLayout(layout) {}
  // Just the row and the size are used, so Qt's own selection and focus marks do not appear; the
  // highlight comes from TileImage.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->drawImage(option.rect.topLeft(), FList.TileImage(index.row(), option.rect.size()));
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // A single column fills the viewport, several use the width worked out by Arrange. FLayout is
    // a reference to the page's member, so each new layout is seen here without replacing the
    // delegate.
    const int width = FLayout.Columns > 1 ? FLayout.ColumnWidth : FList.viewport()->width();
    return {std::max(width, 1), std::max(FLayout.ItemHeight, 1)};
  }

private:
  TListManagerListBox& FList;
  const TListManagerLayout& FLayout;
};

QString Text(const AnsiString& text) { return QString::fromLatin1(text.data(), static_cast<int>(text.size())); }

}  // namespace

TListManagerListBox::TListManagerListBox(TListManager& page) : QListWidget(&page), FPage(page) {
  setObjectName(QStringLiteral("ListManagerListBox"));
  // The double click handler reads this property back as the number of the command to run.
  setProperty("Tag", 9330);
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new TListManagerDelegate(*this, page.FLayout));
  setUniformItemSizes(true);
  setFlow(QListView::TopToBottom);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  // Scrolling per item makes the bar values count items or columns instead of pixels, which
  // TopIndex and SetTopIndex depend on.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

QImage TListManagerListBox::TileImage(int row, const QSize& size) {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const QPalette colors = palette();
  const QColor window = colors.color(QPalette::Base);
  image.fill(window);
  QPainter painter(&image);
  TListManagerModel& model = FPage.FModel;
  TDoc* doc = model.Doc();
  // With no lists the box still holds one item, added by Fill, and its tile carries the message.
  if (model.Count() == 0) {
    painter.setPen(colors.color(QPalette::Disabled, QPalette::Text));
    painter.drawText(QPoint(2, 2 + painter.fontMetrics().ascent()), QString::fromLatin1(kNoListInDocument));
    return image;
  }
  TAutoList* list = model.ListAt(row);
  if (!list || !doc) return image;
  // The title: "List n" in bold, the kind after it in regular weight.
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(colors.color(QPalette::Text));
  const QString title = Text(model.TileTitle(row));
  // In a title such as "List 3 (kind)" the split is at 6: "List 3" is drawn bold, and the rest,
  // with its leading space, starts where the bold text ends.
  const qsizetype kindAt = title.indexOf(QLatin1String(" ("));
  const QString number = kindAt < 0 ? title : title.left(kindAt);
  const QFontMetrics boldMetrics(bold);
  painter.drawText(QPoint(4, 2 + boldMetrics.ascent()), number);
  if (kindAt >= 0) {
    painter.setFont(font());
    painter.drawText(QPoint(4 + boldMetrics.horizontalAdvance(number), 2 + boldMetrics.ascent()), title.mid(kindAt));
  }
  // The preview, the list shown with the indents its paragraphs share and its styles' names.
  const QRect preview(QPoint(4, FPage.TitleHeight() + 4), QPoint(image.width() - 5, image.height() - 5));
  // Both corners belong to the rectangle, so a tile 140 pixels wide leaves 140 - 8 = 132 for the
  // preview. A tile too small for one gets its title and frame, and its stored measurements stay
  // as they were.
  if (preview.width() > 2 && preview.height() > 2) {
    // Growing comes before the reference is taken, since a resize can move the elements.
    if (static_cast<int>(FPage.FMetrics.size()) < row + 1) FPage.FMetrics.resize(static_cast<size_t>(row) + 1);
    TListPreviewMetrics& metrics = FPage.FMetrics[static_cast<size_t>(row)];
    TGenerateListPreviewOptions options;
    options.List = list;
    TListManagerModel::CollectStyleNames(*doc, *list, options);
    {
      // Must be created before the painting and outlast it; the block ends the loan before the
      // frames are drawn.
      TSharedIndentsLoan indents(*doc, *list);
      TListPreviewBox::TSubject subject;
      subject.List = list;
      subject.Level = kUndefined;
      subject.Options = &options;
      PaintListPreview(painter, preview, *doc, subject, &metrics);
    }
    metrics.ItemIndex = row;
    painter.setPen(colors.color(QPalette::Button));
    // A one pixel pen draws a line past the rectangle's width and height, so moving just the top
    // left corner puts the frame right around the preview without covering it.
    painter.drawRect(preview.adjusted(-1, -1, 0, 0));
  }
  // The highlighted tile framed in blue one pixel inside its edge, the others in the face colour.
  const bool highlighted = row == FPage.FHighlighted;
  // TColor keeps red in the lowest byte, so the window colour is packed to match: red 255, green
  // 250, blue 240 becomes 0xF0FAFF.
  const TColor blue = AdaptColorToBackground(TColor(0xFF0000), TColor(window.red() | window.green() << 8 | window.blue() << 16));
  painter.setPen(highlighted ? ToQColor(blue) : colors.color(QPalette::Button));
  painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
  return image;
}

void TListManagerListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // A double click on a tile highlights it and runs the box's command.
  QListWidgetItem* item = itemAt(event->position().toPoint());
  if (!item || event->button() != Qt::LeftButton) return;
  // Comes before the command: a changed row runs the currentRowChanged handler, which sets
  // FHighlighted, so the command finds the clicked list highlighted.
  setCurrentItem(item);
  if (FPage.ExecuteCommand && FPage.FModel.Count() > 0) FPage.ExecuteCommand(property("Tag").toInt());
}

// At least 1, because SetTopIndex divides by it.
int32_t TListManagerListBox::VisibleRows() const { return std::max(1, FPage.FLayout.Rows); }

int32_t TListManagerListBox::VisibleColumns() const { return std::max(1, FPage.FLayout.Columns); }

int32_t TListManagerListBox::TopIndex() const {
  // The horizontal bar counts columns: at value 2 with 3 rows to a column, the first item in view
  // is 6.
  if (FPage.FLayout.Columns > 1) return horizontalScrollBar()->value() * VisibleRows();
  return verticalScrollBar()->value();
}

void TListManagerListBox::SetTopIndex(int32_t item) {
  // The division rounds down to a whole column. With 3 rows, item 7 scrolls to column 2, and
  // TopIndex then reads 6, not 7.
  if (FPage.FLayout.Columns > 1)
    horizontalScrollBar()->setValue(item / VisibleRows());
  else
    verticalScrollBar()->setValue(item);
}

TListManager::TListManager(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ListManager"));
  SetPanelFont(this, QStringLiteral("Arial"));
  ShowLbl = new QLabel(QStringLiteral("Show"), this);
  FilterCmbBx = new QComboBox(this);
  FilterCmbBx->setObjectName(QStringLiteral("ListManagerFilter"));
  // Filled before the handler is connected, as the first item added changes the current index and
  // would otherwise overwrite the stored option.
  for (const char* name : kListManagerFilterNames) FilterCmbBx->addItem(QString::fromLatin1(name));
  ListBox = new TListManagerListBox(*this);
  connect(FilterCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (FUpdating || index < 0) return;
    // Refresh takes the filter from the options, so the choice has to be stored there first.
    Options().View.LstMan_ShowLists = index;
    if (RefreshCommandStates) RefreshCommandStates();
    Refresh(FModel.Doc());
  });
  connect(ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 while the box is cleared, and the item that stands for "no lists" lies beyond
    // the model's count.
    if (FUpdating || row < 0 || row >= FModel.Count()) return;
    FHighlighted = row;
    Remember();
    ListBox->viewport()->update();
    if (RefreshCommandStates) RefreshCommandStates();
  });
  for (QScrollBar* bar : {ListBox->horizontalScrollBar(), ListBox->verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (!FUpdating) Remember();
    });
  Arrange(width(), height());
  TListPreviewRegistration registration;
  registration.Control = ListBox;
  registration.HitTest = [this](QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) {
    return PreviewHitTest(global, button, origin, metrics);
  };
  registration.Render = [this](const QSize& size, int32_t item) { return FullPreviewImage(size, item); };
  AddListPreviewBox(registration);
}

// The registered functions capture this page, so they are withdrawn before it goes.
TListManager::~TListManager() { RemoveListPreviewBox(ListBox); }

// Measures the same bold font TileImage draws the title in; the painted preview and the origin
// given by PreviewHitTest both rest on this height.
int TListManager::TitleHeight() const {
  QFont bold = ListBox->font();
  bold.setBold(true);
  return QFontMetrics(bold).height();
}

bool TListManager::PreviewHitTest(QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) const {
  if (FModel.Count() == 0) return false;
  QWidget* viewport = ListBox->viewport();
  QListWidgetItem* item = ListBox->itemAt(viewport->mapFromGlobal(global));
  if (!item) return false;
  const int row = ListBox->row(item);
  const TListPreviewMetrics* measured = TileMetrics(row);
  if (!measured || !measured->Truncated) return false;
  const QRect tile = ListBox->visualItemRect(item);
  // A QRect's right and bottom are its last pixels, hence the + 1: a tile from 0 to 139 puts the
  // button's left edge at 110, 30 pixels from the tile's end.
  button = viewport->mapToGlobal(QPoint(tile.right() + 1 - 30, tile.bottom() + 1 - 30));
  // The same offset as the preview rectangle in TileImage; the two have to change together.
  origin = viewport->mapToGlobal(tile.topLeft() + QPoint(4, TitleHeight() + 4));
  metrics = *measured;
  return true;
}

QImage TListManager::FullPreviewImage(const QSize& size, int32_t item) {
  TAutoList* list = FModel.ListAt(item);
  TDoc* doc = FModel.Doc();
  if (!list || !doc) return {};
  TGenerateListPreviewOptions options;
  options.List = list;
  TListManagerModel::CollectStyleNames(*doc, *list, options);
  TSharedIndentsLoan indents(*doc, *list);
  TListPreviewBox::TSubject subject;
  subject.List = list;
  subject.Level = kUndefined;
  subject.Options = &options;
  // No measurements are passed out, so those of the painted tile stay untouched.
  return ListPreviewImage(size, *doc, subject, nullptr);
}

// Writes through the references the callbacks return; either callback may be unset. Without a
// highlighted list the handle stored is -1.
void TListManager::Remember() {
  TDoc* doc = FModel.Doc();
  if (!doc) return;
  if (RememberedList) {
    const TAutoList* list = FModel.ListAt(FHighlighted);
    RememberedList(*doc) = list ? static_cast<int32_t>(list->Handle) : -1;
  }
  if (RememberedTop) RememberedTop(*doc) = ListBox->TopIndex();
}

void TListManager::ClearHighlight(TDoc& doc) {
  // Just the remembered handle changes; the highlight on the page stays until a later Refresh asks
  // the model again.
  if (RememberedList) RememberedList(doc) = -1;
}

bool TListManager::SelectListParagraphs(TDoc& doc) {
  // The highlight belongs to the document shown, so any other document is refused.
  const TAutoList* list = FModel.Doc() == &doc ? HighlightedList() : nullptr;
  if (!list) return false;
  if (!TListManagerModel::SelectListParagraphs(doc, *list)) return false;
  doc.RepaintViews();
  return true;
}

void TListManager::Refresh(TDoc* doc) {
  const int32_t filter = std::clamp(Options().View.LstMan_ShowLists, 0, 3);
  // The box is left alone while its drop-down list is open, so a refresh does not change the
  // choice under the user's hand.
  if (!FilterCmbBx->view()->isVisible() && FilterCmbBx->currentIndex() != filter) {
    FUpdating = true;
    FilterCmbBx->setCurrentIndex(filter);
    FUpdating = false;
  }
  const bool rebuilt = FModel.Follow(doc, filter);
  int32_t highlighted = -1;
  int32_t top = 0;
  if (doc) {
    const int32_t remembered = RememberedList ? RememberedList(*doc) : -1;
    highlighted = FModel.HighlightFor(*doc, static_cast<uint32_t>(remembered));
    top = RememberedTop ? RememberedTop(*doc) : 0;
    if (TopIndexFor) top = TopIndexFor(highlighted, top, ListBox->VisibleRows(), ListBox->VisibleColumns());
  }
  // A filled box has at least one item even without lists, so a count of 0 means Fill has yet to
  // run.
  if (!rebuilt && highlighted == FHighlighted && top == ListBox->TopIndex() && ListBox->count() > 0) return;
  FHighlighted = highlighted;
  Fill(rebuilt);
  FUpdating = true;
  // Follows Fill, because the scroll range depends on the items and setting the current row can
  // scroll. Remember then stores the position the bar accepted.
  ListBox->SetTopIndex(top);
  FUpdating = false;
  Remember();
}

void TListManager::Fill(bool rebuilt) {
  FUpdating = true;
  const int count = FModel.Count();
  // Five lists need five items and no lists need one. The measurements are reset with the items,
  // since the rows may now stand for other lists.
  if (rebuilt || ListBox->count() != std::max(count, 1)) {
    ListBox->clear();
    FMetrics.assign(static_cast<size_t>(count), TListPreviewMetrics{});
    for (int row = 0; row < std::max(count, 1); ++row) ListBox->addItem(QString());
  }
  const bool none = count == 0;
  ListBox->setEnabled(!none);
  ListBox->setCurrentRow(none ? -1 : FHighlighted);
  if (rebuilt) Arrange(width(), height());
  ListBox->viewport()->update();
  FUpdating = false;
  // Runs last, with FUpdating down again. The box has just been disabled, so a visible page hands
  // the focus to the document.
  if (none && rebuilt && FModel.Doc() && FocusDocument && isVisible()) FocusDocument();
}

// The pointer leads into FMetrics and holds until that vector is refilled or grows.
const TListPreviewMetrics* TListManager::TileMetrics(int32_t item) const {
  return item >= 0 && item < static_cast<int32_t>(FMetrics.size()) ? &FMetrics[static_cast<size_t>(item)] : nullptr;
}

void TListManager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange(width(), height());
}

void TListManager::Arrange(int width, int height) {
  const QFontMetrics metrics(ShowLbl->font());
  const int labelWidth = metrics.horizontalAdvance(ShowLbl->text()) + 6;
  const int filterHeight = std::max(FilterCmbBx->sizeHint().height(), 20);
  const int scrollHeight = ListBox->horizontalScrollBar()->sizeHint().height();
  FLayout = TListManagerModel::Arrange(width, height, labelWidth, filterHeight, scrollHeight);
  const auto geometry = [](const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); };
  ShowLbl->setGeometry(geometry(FLayout.Label));
  FilterCmbBx->setGeometry(geometry(FLayout.Filter));
  ListBox->setGeometry(geometry(FLayout.ListBox));
  const bool columns = FLayout.Columns > 1;
  ListBox->setWrapping(columns);
  // One bar is switched off in either mode, matching the single bar TopIndex reads.
  ListBox->setHorizontalScrollBarPolicy(columns ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  ListBox->setVerticalScrollBarPolicy(columns ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // An empty size turns the grid off, leaving the row size to the delegate's sizeHint.
  ListBox->setGridSize(columns ? QSize(FLayout.ColumnWidth, FLayout.ItemHeight) : QSize());
  // Laid out at once instead of on a later event, so the scroll ranges fit before Refresh sets the
  // top index.
  ListBox->doItemsLayout();
  ListBox->viewport()->update();
}
