/*
 * Shows a document's styles either as an owner-drawn list or as a tree that takes drops, and runs
 * the commands that change the style sheet. Refresh hands the document to the model and, when
 * something differs, calls Fill, which writes both views with FUpdating set so that the selection
 * signals it causes are not taken for a user's choice. A user's choice goes through Remember into
 * FHighlighted and the slot kept per document. Sheet changes are made on a TStyleSheetEdit and
 * reach the document through ApplySheet once the edit has succeeded; after that the panel calls
 * Remember and Refresh.
 */
#include "dialogs/ui/StylePanel.h"

#include <algorithm>


#include <QCheckBox>
#include <QDragMoveEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QMimeData>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "core/Options.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "document/paint/SampleLine.h"
#include "platform/Geometry.h"
#include "platform/ui/QtCanvas.h"

// Fills lines greedily, measuring the joined text and not the sum of its words. With words 40
// wide, spaces 5 and maxWidth 100, two words (85) share a line and the third (130) starts the
// next. Line breaks already in the hint are kept.
QString FitHintToWidth(const QString& hint, const QFontMetrics& metrics, int maxWidth) {
  QStringList lines;
  for (const QString& line : hint.split(QLatin1Char('\n'))) {
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
      const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
      // Without the isEmpty test a first word that is too wide would push an empty line ahead of
      // itself.
      if (!current.isEmpty() && metrics.horizontalAdvance(longer) > maxWidth) {
        lines.push_back(current);
        current = word;
      } else {
        current = longer;
      }
    }
    // Pushed even when empty, so a blank line in the hint stays a blank line.
    lines.push_back(current);
  }
  return lines.join(QLatin1Char('\n'));
}

namespace {

// A style's description shown where the pointer rests, at most one and a half times the view's
// width wide.
void ShowStyleHint(QAbstractScrollArea& view, const QPoint& at, const QString& hint) {
  // An empty hint also takes down the tip still showing for the item left behind.
  if (hint.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  QToolTip::showText(view.viewport()->mapToGlobal(at),
                     FitHintToWidth(hint, QFontMetrics(QToolTip::font()), view.width() * 3 / 2), view.viewport());
}

// Takes a ready picture from the list for the row's rectangle. The items hold empty strings, so
// the row number is the one link between an item and the model's Names.
class TStylePanelItemDelegate : public QStyledItemDelegate {
public:
  explicit TStylePanelItemDelegate(TStylePanelListBox& list) : QStyledItemDelegate(&list), FList(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->drawImage(option.rect.topLeft(), FList.ItemImage(index.row(), option.rect.size()));
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {1, TStylePanelListBox::kItemHeight};
  }

private:
  TStylePanelListBox& FList;
};

}  // namespace

TStylePanelListBox::TStylePanelListBox(TStylePanelModel& model, QWidget* parent) : QListWidget(parent), FModel(model) {
  setObjectName(QStringLiteral("StylePanelListBox"));
  setProperty("Tag", 9615);
  setItemDelegate(new TStylePanelItemDelegate(*this));
  setUniformItemSizes(true);
  // Without tracking, moves arrive while a button is held down and resting the pointer would bring
  // no hint.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  FHintTimer.setSingleShot(true);
  FHintTimer.setInterval(300);
  connect(&FHintTimer, &QTimer::timeout, this, [this] {
    // The item is looked up when the timer fires, not when the mouse moved, so a list scrolled or
    // refilled in between gives the hint of the row now under the point.
    QListWidgetItem* item = itemAt(FHintPos);
    ShowStyleHint(*this, FHintPos, item && HintOf ? HintOf(row(item)) : QString());
  });
}

// Draws the name and, where there is one, the list label, both centred vertically, then the frame.
// A row outside the model's names gives plain background without a frame.
QImage TStylePanelListBox::ItemImage(int row, const QSize& size) const {
  // A QImage of zero width or height is null and could not be painted on.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const QPalette colors = palette();
  image.fill(colors.color(QPalette::Base));
  if (row < 0 || row >= static_cast<int>(FModel.Names().size())) return image;
  const int32_t style = FModel.Names()[static_cast<size_t>(row)].second;
  const AnsiString text = FModel.ItemText(style);
  WideString wide;
  // Bytes are widened one to one; going through unsigned char makes 0xE9 U+00E9, where a signed
  // char would give U+FFE9.
  for (const unsigned char c : text) wide.push_back(static_cast<char16_t>(c));
  TSampleLine sample;
  sample.Set({TSampleRun{wide, FModel.ItemFormat(style)}});
  // A list style's label stands at the first-line indent and the name at the left indent, after
  // the label; a label so wide that the name would start beyond 80 % of the item moves the whole
  // line left by the excess.
  const TStylePanelModel::TItemLabel label = FModel.ItemLabel(style);
  TSampleLine labelSample;
  int32_t labelLeft = 10, textLeft = 10;
  if (!label.Text.empty()) {
    labelSample.Set({TSampleRun{label.Text, label.Format}});
    // Dividing by 15 turns twips into pixels at 96 dpi (1440 / 96): 360 twips put the label at 10
    // + 24 = 34.
    labelLeft = 10 + label.LabelTwips / 15;
    const int32_t labelRight = labelLeft + labelSample.TextRight() - labelSample.TextLeft();
    // The name keeps at least 6 pixels from the label. A label from 34 to 54 with a text indent of
    // 720 twips gives max(60, 58) = 60.
    textLeft = std::max(labelRight + 6, 10 + label.TextTwips / 15);
    const int32_t limit = image.width() * 4 / 5;
    if (textLeft > limit) {
      // For an item 200 wide the limit is 160; a name due at 190 moves to 160 and its label goes
      // 30 to the left, so their distance stays the same.
      labelLeft -= textLeft - limit;
      textLeft = limit;
    }
  }
  // The canvas's painter ends before the frame's begins: an image takes one painter at a time.
  {
    TQtCanvas canvas(&image);
    const TRect rect{0, 0, image.width(), image.height()};
    // A sample higher than the item gets a negative top and is cut equally above and below.
    const int32_t top = (image.height() - sample.Height()) / 2;
    sample.Paint(canvas, textLeft - sample.TextLeft(), top, rect);
    if (!label.Text.empty())
      labelSample.Paint(canvas, labelLeft - labelSample.TextLeft(), (image.height() - labelSample.Height()) / 2, rect);
  }
  QPainter painter(&image);
  const bool selected = currentRow() == row;
  painter.setPen(selected ? QColor(0, 0, 255) : colors.color(QPalette::Mid));
  // drawRect reaches one pixel past the rectangle's width and height, so these insets leave one
  // free pixel on each side.
  painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
  return image;
}

void TStylePanelListBox::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  FHintPos = event->position().toPoint();
  // Starting a running timer restarts it, so the hint waits until the pointer has rested for the
  // full interval.
  if (HintOf) FHintTimer.start();
}

void TStylePanelListBox::leaveEvent(QEvent* event) {
  QListWidget::leaveEvent(event);
  FHintTimer.stop();
}

TStylePanel::TStylePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StylePanel"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(font().pointSize());
  StylesLbl = new QLabel(QStringLiteral("Styles:"), this);
  QFont bold = arial;
  bold.setBold(true);
  StylesLbl->setFont(bold);
  TreeRadBtn = new QRadioButton(QStringLiteral("tree"), this);
  ListRadBtn = new QRadioButton(QStringLiteral("list"), this);
  ListBox = new TStylePanelListBox(FModel, this);
  TreeView = new TStyleTreeWidget(this);
  TreeView->setObjectName(QStringLiteral("StylePanelTreeView"));
  TreeView->setProperty("Tag", 9615);
  ShowDescChkBx = new QCheckBox(QStringLiteral("Popup descriptions"), this);
  for (QWidget* child : std::initializer_list<QWidget*>{TreeRadBtn, ListRadBtn, ListBox, TreeView, ShowDescChkBx})
    child->setFont(arial);

  ListBox->HintOf = [this](int row) -> QString {
    if (!Options().Internal.StlPal_ShowDesc || row < 0 || row >= static_cast<int>(FModel.Names().size())) return {};
    return StyleDialogText(FModel.Hint(FModel.Names()[static_cast<size_t>(row)].second));
  };
  // The tree shows the same descriptions as the list.
  TreeView->setMouseTracking(true);
  TreeView->viewport()->setMouseTracking(true);
  // Mouse events go to the viewport and not to the tree widget, so the filter has to sit there.
  TreeView->viewport()->installEventFilter(this);
  FTreeHintTimer.setSingleShot(true);
  FTreeHintTimer.setInterval(300);
  connect(&FTreeHintTimer, &QTimer::timeout, this, [this] {
    QTreeWidgetItem* item = TreeView->itemAt(FTreeHintPos);
    const int32_t style = item ? TStyleTreeWidget::StyleOf(item) : -1;
    const bool shown = Options().Internal.StlPal_ShowDesc && FModel.Styles().IsValidIndex(style);
    ShowStyleHint(*TreeView, FTreeHintPos, shown ? StyleDialogText(FModel.Hint(style)) : QString());
  });
  // Changes made by Fill or by the tree's handler are skipped through FUpdating. The tree is not
  // moved here; Fill sets its current item when the view is switched.
  connect(ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FUpdating || row < 0 || row >= static_cast<int>(FModel.Names().size())) return;
    Remember(FModel.Names()[static_cast<size_t>(row)].second);
    ListBox->viewport()->update();
    if (RefreshCommandStates) RefreshCommandStates();
  });
  connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (FUpdating || !item) return;
    Remember(TStyleTreeWidget::StyleOf(item));
    // Keeps the list's own handler from running Remember and RefreshCommandStates a second time
    // for the same choice.
    FUpdating = true;
    ListBox->setCurrentRow(FModel.RowOf(FHighlighted));
    FUpdating = false;
    if (RefreshCommandStates) RefreshCommandStates();
  });
  const auto apply = [this] {
    if (ExecuteCommand) ExecuteCommand(9615);
  };
  connect(ListBox, &QListWidget::itemDoubleClicked, this, apply);
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, apply);
  TreeView->CanDrag = [this](int32_t style) { return style > 0 && FModel.Styles().IsValidIndex(style); };
  TreeView->CanDrop = [this](int32_t dragged, int32_t target) {
    if (!FModel.Doc()) return false;
    // The question is put to a fresh working copy that is then dropped, so asking leaves the
    // document as it is.
    TStyleSheetEdit sheet(*FModel.Doc());
    return sheet.CanDrop(dragged, target);
  };
  TreeView->Dropped = [this](int32_t dragged, int32_t target) {
    if (FModel.Doc()) Rebase(*FModel.Doc(), dragged, target);
  };
  // The clicked signal comes from the user and not from setChecked, so Fill can set the buttons
  // without coming back here. The choice goes into the option, from which Fill reads it.
  for (QRadioButton* button : {TreeRadBtn, ListRadBtn})
    connect(button, &QRadioButton::clicked, this, [this] {
      Options().Internal.StyleManViewKind = TreeRadBtn->isChecked() ? 0 : 1;
      Fill(true);
    });
  connect(ShowDescChkBx, &QCheckBox::clicked, this, [](bool on) { Options().Internal.StlPal_ShowDesc = on; });
  for (QWidget* beside : {static_cast<QWidget*>(StylesLbl), static_cast<QWidget*>(ShowDescChkBx)}) {
    // Drag events reach a widget that accepts drops; without this the filter would see none over
    // the label and the box.
    beside->setAcceptDrops(true);
    beside->installEventFilter(this);
  }
  connect(ListBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
    // Clearing and refilling the list moves the scroll bar too; FUpdating keeps those values out
    // of the remembered one.
    if (!FUpdating && FModel.Doc() && RememberedTop) RememberedTop(*FModel.Doc()) = top;
  });
  LayOut();
}

TStylePanel::~TStylePanel() = default;

// Times the hints of the tree, passing its events on, and takes over style drags above the label
// and the check box.
bool TStylePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      FTreeHintPos = static_cast<QMouseEvent*>(event)->position().toPoint();
      FTreeHintTimer.start();
    } else if (event->type() == QEvent::Leave) {
      FTreeHintTimer.stop();
    }
    return QWidget::eventFilter(watched, event);
  }
  const bool above = watched == StylesLbl, below = watched == ShowDescChkBx;
  if ((above || below) && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both types.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (!FTree || !drag->mimeData() || !drag->mimeData()->hasFormat(QString::fromLatin1(TStyleTreeWidget::kStyleMime))) return false;
    // Nothing is dropped here: the events are taken only to keep the tree moving.
    drag->accept();
    drag->setDropAction(Qt::IgnoreAction);
    if (event->type() == QEvent::DragMove) {
      QTreeWidgetItem* current = TreeView->currentItem();
      QTreeWidgetItem* next = !current ? TreeView->topLevelItem(0)
                              : above  ? TreeView->itemAbove(current)
                                       : TreeView->itemBelow(current);
      if (next) {
        // FUpdating is not set here, so each step goes through the tree's handler and also changes
        // the highlighted style. At either end of the tree there is no next item and the selection
        // stays.
        TreeView->setCurrentItem(next);
        TreeView->scrollToItem(next);
      }
    }
    return true;
  }
  if ((above || below) && event->type() == QEvent::Drop) {
    event->ignore();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TStylePanel::Remember(int32_t style) {
  FHighlighted = style;
  if (FModel.Doc() && RememberedStyle) RememberedStyle(*FModel.Doc()) = style;
}

void TStylePanel::HighlightStyle(int32_t style) {
  Remember(style);
  Fill(false);
}

void TStylePanel::Refresh(TDoc* doc) {
  // Has to be compared before Follow, which hands the model its new document.
  const bool otherDocument = doc != FModel.Doc();
  const bool renewed = FModel.Follow(doc);
  const int32_t highlighted = doc ? TStylePanelModel::HighlightFor(*doc, RememberedStyle ? RememberedStyle(*doc) : -1) : -1;
  const bool tree = Options().Internal.StyleManViewKind == 0;
  // Makes repeated calls cheap, as neither view is touched while the document, its styles, the
  // highlight and the view kind stay the same.
  if (!otherDocument && !renewed && highlighted == FHighlighted && tree == FTree) return;
  FHighlighted = highlighted;
  FTree = tree;
  Fill(renewed);
  if (otherDocument && doc && RememberedTop) {
    // Set after Fill, because the scroll bar's range depends on the rows. The current item is then
    // scrolled into sight, which may move the list away from the remembered row.
    ListBox->verticalScrollBar()->setValue(RememberedTop(*doc));
    if (QListWidgetItem* item = ListBox->currentItem()) ListBox->scrollToItem(item);
  }
}

void TStylePanel::Fill(bool rebuildTree) {
  FUpdating = true;
  FTree = Options().Internal.StyleManViewKind == 0;
  TreeRadBtn->setChecked(FTree);
  ListRadBtn->setChecked(!FTree);
  ShowDescChkBx->setChecked(Options().Internal.StlPal_ShowDesc);
  const int rows = static_cast<int>(FModel.Names().size());
  // Rows carry no text, so a list of unchanged length can stay; the repaint below draws it from
  // the model again.
  if (ListBox->count() != rows || rebuildTree) {
    ListBox->clear();
    for (int row = 0; row < rows; ++row) ListBox->addItem(QString());
  }
  ListBox->setCurrentRow(FModel.RowOf(FHighlighted));
  if (QListWidgetItem* item = ListBox->currentItem()) ListBox->scrollToItem(item);
  if (rebuildTree || TreeView->topLevelItemCount() == 0) TreeView->Fill(FModel.TreeItems());
  if (QTreeWidgetItem* item = TreeView->ItemOfStyle(FHighlighted)) TreeView->setCurrentItem(item);
  (FTree ? static_cast<QWidget*>(TreeView) : ListBox)->raise();
  TreeView->setVisible(FTree);
  ListBox->setVisible(!FTree);
  ListBox->viewport()->update();
  FUpdating = false;
}

// Works on a copy of the highlight, so a command that is cancelled or fails leaves FHighlighted as
// it was.
void TStylePanel::RunCommand(TDoc& doc, int32_t command) {
  int32_t highlighted = FHighlighted;
  if (!StyleEnvironment) return;
  if (!RunStyleSheetCommand(doc, command, highlighted, StyleEnvironment(doc), ImportStyles)) return;
  Remember(highlighted);
  Refresh(&doc);
}

// Selecting paragraphs works on the document itself. The other commands edit a working copy, and a
// return before ApplySheet leaves both the document and the caller's highlighted style unchanged.
bool RunStyleSheetCommand(TDoc& doc, int32_t command, int32_t& highlighted, const TEditStyleEnvironment& environment,
                          const std::function<bool(TStyleSheetEdit&, int32_t&)>& importStyles) {
  if (command == 9620) return TStylePanelModel::SelectStyleParagraphs(doc, highlighted);
  TStyleSheetEdit sheet(doc);
  int32_t index = highlighted;
  switch (command) {
    case 9610:
      if (!sheet.DeleteStyle(index)) return false;
      break;
    case 9625:
      if (!importStyles || !importStyles(sheet, index)) return false;
      break;
    case 9600:
      // The new style is added before its dialog opens; on cancel it vanishes with the working
      // copy.
      index = sheet.AddNewStyle();
      if (!EditStyle(sheet.Styles(), index, esNewStyle, environment)) return false;
      break;
    case 9601:
      if (!sheet.Styles().IsValidIndex(index) || !EditStyle(sheet.Styles(), index, 0, environment)) return false;
      sheet.MarkChanged(index);
      break;
    default:
      return false;
  }
  TStylePanelModel::ApplySheet(doc, sheet);
  highlighted = index;
  return true;
}

// The dragged style becomes the highlighted one. A refused drop returns before anything is
// applied.
bool TStylePanel::Rebase(TDoc& doc, int32_t dragged, int32_t target) {
  TStyleSheetEdit sheet(doc);
  if (!sheet.Rebase(dragged, target)) return false;
  TStylePanelModel::ApplySheet(doc, sheet);
  Remember(dragged);
  Refresh(&doc);
  return true;
}

void TStylePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

// List and tree share one rectangle, since one of them is hidden. At height 300 bottom is 278: the
// views take 18 to 278 and the check box starts at 280. A panel too low for that gives them height
// 0, not a negative one.
void TStylePanel::LayOut() {
  const int w = width(), h = height();
  const double scale = logicalDpiX() / 96.0;
  StylesLbl->setGeometry(2, 1, w / 2, 17);
  TreeRadBtn->setGeometry(w - static_cast<int>(75 * scale), 1, static_cast<int>(40 * scale), 17);
  ListRadBtn->setGeometry(w - static_cast<int>(35 * scale), 1, static_cast<int>(35 * scale), 17);
  const int check = 20;
  const int top = 18, bottom = h - check - 2;
  ListBox->setGeometry(0, top, w, std::max(bottom - top, 0));
  TreeView->setGeometry(0, top, w, std::max(bottom - top, 0));
  ShowDescChkBx->setGeometry(2, bottom + 2, w - 2, check);
}
