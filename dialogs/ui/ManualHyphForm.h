#pragma once
// The manual hyphenation form: a word drawn in a box where a click chooses the break, with the
// suggested breaks as red lines, and the answers Hyphenate, Don't Hyphenate and Cancel.
#include <QWidget>

#include <functional>
#include <vector>

#include "core/ui/Forms.h"
#include "dialogs/HyphenationDialogs.h"

class QLabel;
class QPushButton;

// The word and its breaks: the letters that no break may split off lie on silver, the rest on
// white; suggestions are red lines, the chosen break a blue marker (its bar red on a suggestion).
class THyphenationBox : public QWidget {
  Q_OBJECT
public:
  THyphenationBox(const QString& word, TManualHyphWord& model, QWidget* parent);

  // The gap offsets of the letters, 0 before the first.
  const std::vector<int32_t>& Gaps() const { return FGaps; }
  // The horizontal place of a gap in the box.
  int GapX(int32_t gap) const;

signals:
  void SelectionChanged();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QString FWord;
  TManualHyphWord& FModel;
  std::vector<int32_t> FGaps;
};

class TManualHyphForm : public TFormEx {
  Q_OBJECT
public:
  // keptRight: the letters at the word's end that no break may split off (at least one).
  TManualHyphForm(const QString& word, const QString& languageName, std::vector<int32_t> suggestions,
                  int32_t given, QWidget* parent = nullptr, int32_t keptRight = 1);
  ~TManualHyphForm() override;

  QLabel* Lbl1;
  THyphenationBox* Box;
  QLabel* Lbl2;
  QPushButton* YesBtn;
  QPushButton* NoBtn;
  QPushButton* CustomizeBtn;
  QPushButton* CancelBtn;

  const TManualHyphWord& Model() const { return FModel; }
  // Customize: given the suggestions shown, true with new ones when the user's words changed.
  using TCustomize = std::function<bool(const std::vector<int32_t>& shown, std::vector<int32_t>& renewed)>;
  void SetCustomize(TCustomize customize);

protected:
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  // The controls where the suggestions put them (the second label only with suggestions), the
  // dialog sized to them.
  void LayOut();
  // Hyphenate is enabled and default only while a break is chosen, else Don't Hyphenate is
  // default.
  void UpdateButtons();

  TManualHyphWord FModel;
  TCustomize FCustomize;
};

// Shows the form for the word; true when the user chose (position then holds the letters before
// the chosen break, or -1 for none), false when cancelled. position also brings the break the
// word has now (-1: none).
bool ManualHyphenateWord(const QString& word, const QString& languageName, const std::vector<int32_t>& suggestions,
                         int32_t& position, TManualHyphForm::TCustomize customize = {}, int32_t keptRight = 1);
