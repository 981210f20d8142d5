#pragma once
// The in-place hint of the Overused Words lists: an entry too wide for its list (its text shortened
// with "...") shows whole over its item while the mouse rests on it, in the list's font on the
// information colours, red when the entry is unwanted, its number in bold at the right.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QListWidget;

class TOverusedWordsLstBxHintWindow final : public QWidget {
  Q_OBJECT
public:
  explicit TOverusedWordsLstBxHintWindow(QWidget* parent);
  // Shows the entry in the rectangle (screen coordinates) without taking the focus.
  void ShowEntry(const QString& text, const QString& count, bool unwanted, const QRect& screenRect, const QFont& font);
  const QString& Text() const { return FText; }
  const QString& Count() const { return FCount; }
  bool Unwanted() const { return FUnwanted; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString FText, FCount;
  bool FUnwanted = false;
};

// Watches a list whose items keep their number and unwanted flag in the given roles and shows
// the hint for the entry under the mouse when it does not fit.
class TOverusedWordsListHint final : public QObject {
  Q_OBJECT
public:
  TOverusedWordsListHint(QListWidget& list, int countRole, int unwantedRole);
  // The entry's full width (text, the gap before its number, the number and both margins) is
  // more than the item's width.
  static bool EntryClipped(const QFont& font, const QString& text, const QString& count, int itemWidth);
  TOverusedWordsLstBxHintWindow* HintWindow() const { return FHint; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowFor(const QPoint& viewportPoint);
  void Hide();

  QListWidget& FList;
  QObject* FViewport;
  int FCountRole, FUnwantedRole;
  QPointer<TOverusedWordsLstBxHintWindow> FHint;
};
