#pragma once
// The painter of the customisation dialogs' command lists: each item (its command number under
// Qt::UserRole, 0x7FFFFFFF for "Separator") shows its toolbar picture in a raised box, a red frame
// for a command new in this version, and its text shortened with "..."; an item whose text does
// not fit shows it whole as a hint.
#include <QStyledItemDelegate>

class QListWidget;
class TToolbarButtonImages;

class TCommandListDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  // images: the toolbar pictures (nullptr: none drawn); markNew: new commands get red frames.
  TCommandListDelegate(QObject* parent, const TToolbarButtonImages* images, bool markNew);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

private:
  const TToolbarButtonImages* FImages;
  bool FMarkNew;
};

// Items 24 pixels high drawn by the painter.
void UseCommandListDraw(QListWidget& list, const TToolbarButtonImages* images, bool markNew);

// The item's picture index in the toolbar pictures (-1: none), by the painter's rules.
int CommandListImageIndex(const TToolbarButtonImages& images, int command);
