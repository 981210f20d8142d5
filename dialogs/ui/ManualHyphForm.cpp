/*
 * Asks the user where to break one word: a box paints the word letter by letter, a click picks the
 * nearest gap between letters, and the form turns the answer into a position. The box and the form
 * share one model, owned by the form and held by reference in the box, so a click changes the
 * model first and the signal then lets the form set its buttons. The form measures its controls
 * before it lays them out, and does both again when Customize brings new suggestions. Its last
 * place on the screen outlives the form.
 */
#include "dialogs/ui/ManualHyphForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <optional>

#include "core/Messages.h"

namespace {

constexpr int32_t kHelpManualHyphenation = 37520;
// The letters at the word's start and end that no break may split off: a break leaves at least
// two letters before it and one after it.
constexpr int32_t kKeptLeft = 1, kKeptRight = 1;
// Room on each side of the word: GapX adds it, and mousePressEvent takes it off again, so both
// must use the same value.
constexpr int kBoxMargin = 4;

QFont BoxFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(12);
  font.setBold(true);
  return font;
}

// Where the form stood when last closed: its left and bottom edges.
std::optional<QPoint> gLastLeftBottom;

}  // namespace

// The font is set before the metrics are taken, as the widths must be those of the font painted
// with. Letters are measured one by one because paintEvent also draws them one by one. With gaps
// at 0, 10, 18 and 30 the box is 30 + 2 * 4 = 38 wide.
THyphenationBox::THyphenationBox(const QString& word, TManualHyphWord& model, QWidget* parent)
    : QWidget(parent), FWord(word), FModel(model) {
  setFont(BoxFont());
  const QFontMetrics metrics(font());
  std::vector<int32_t> widths;
  for (const QChar letter : word) widths.push_back(metrics.horizontalAdvance(letter));
  FGaps = TManualHyphWord::GapOffsets(widths);
  setFixedSize(FGaps.back() + 2 * kBoxMargin, metrics.height() + 2 * kBoxMargin);
  setCursor(Qt::PointingHandCursor);
}

// A gap outside the word is pulled to the nearest end, so paintEvent may ask for one before the
// first allowed break or one after the last. FGaps must hold at least one offset.
int THyphenationBox::GapX(int32_t gap) const {
  return kBoxMargin + FGaps[static_cast<size_t>(std::clamp<int32_t>(gap, 0, static_cast<int32_t>(FGaps.size()) - 1))];
}

void THyphenationBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
  // The letters a break may lie between lie on white.
  const int32_t first = FModel.FirstAllowed(), last = FModel.LastAllowed();
  // With breaks allowed from 2 to 4, white runs from gap 1 to gap 5, which is the second to the
  // fifth letter. When first is greater than last, no break is possible and the whole box stays
  // silver.
  if (first <= last) painter.fillRect(QRect(QPoint(GapX(first - 1), 2), QPoint(GapX(last + 1), height() - 3)), Qt::white);
  // A sunken frame.
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.drawLine(0, 0, 0, height() - 1);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  painter.setPen(Qt::red);
  // Suggestions at the word's start or beyond its last gap are passed over. The lines come before
  // the letters, so the letters stay on top.
  for (int32_t position : FModel.Suggestions())
    if (position > 0 && position < static_cast<int32_t>(FGaps.size())) painter.drawLine(GapX(position), 2, GapX(position), height() - 3);
  painter.setPen(Qt::black);
  for (int k = 0; k < FWord.size(); ++k)
    painter.drawText(QRect(GapX(k), 0, GapX(k + 1) - GapX(k), height()), Qt::AlignCenter, FWord.mid(k, 1));
  // A negative selection means that no break is chosen, so there is no marker to draw.
  const int32_t selected = FModel.Selected();
  if (selected < 0) return;
  // The marker: a bar with small triangles at the top and the bottom.
  const int x = GapX(selected);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::blue);
  painter.drawPolygon(QPolygon({QPoint(x - 3, 1), QPoint(x + 4, 1), QPoint(x, 5)}));
  painter.drawPolygon(QPolygon({QPoint(x - 3, height() - 2), QPoint(x + 4, height() - 2), QPoint(x, height() - 6)}));
  // Drawn last, so the bar covers the red line of a suggestion at the same gap; the triangles stay
  // blue either way.
  painter.fillRect(QRect(x - 1, 2, 2, height() - 4), FModel.IsSuggested(selected) ? Qt::red : Qt::blue);
}

// Taking off the margin turns the widget's coordinate into an offset comparable with FGaps. The
// signal goes out after each press, whether or not the selection moved, and the form then reads
// the model again.
void THyphenationBox::mousePressEvent(QMouseEvent* event) {
  FModel.Select(TManualHyphWord::NearestGap(FGaps, static_cast<int32_t>(event->position().x()) - kBoxMargin));
  update();
  emit SelectionChanged();
}

// The model is built before the box that refers to it, and the initial break is selected before
// anything is shown. At least one letter is kept at the end: a keptRight of 0 counts as 1, while 3
// stays 3.
TManualHyphForm::TManualHyphForm(const QString& word, const QString& languageName, std::vector<int32_t> suggestions,
                                 int32_t given, QWidget* parent, int32_t keptRight)
    : TFormEx(parent),
      FModel(static_cast<int32_t>(word.size()), std::move(suggestions), kKeptLeft, std::max(kKeptRight, keptRight)) {
  setWindowTitle(QStringLiteral("Manual Hyphenation: %1").arg(languageName));
  SetHelpTopic(kHelpManualHyphenation);
  FModel.SelectInitial(given);
  Lbl1 = new QLabel(QStringLiteral("Click where you want to insert a hyphen:"), this);
  Lbl1->adjustSize();
  Lbl1->move(10, 10);
  Box = new THyphenationBox(word, FModel, this);
  Lbl2 = new QLabel(QStringLiteral("The red lines show hyphenation suggested by Quillora."), this);
  Lbl2->adjustSize();
  YesBtn = new QPushButton(QStringLiteral("&Hyphenate"), this);
  NoBtn = new QPushButton(QStringLiteral("Do&n't Hyphenate"), this);
  CustomizeBtn = new QPushButton(QStringLiteral("C&ustomize..."), this);
  // Stays disabled until SetCustomize brings a function to call.
  CustomizeBtn->setEnabled(false);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  // LayOut reads these sizes, so they must be settled before it runs.
  for (QPushButton* button : {YesBtn, NoBtn, CustomizeBtn, CancelBtn}) button->adjustSize();

  LayOut();

  connect(Box, &THyphenationBox::SelectionChanged, this, [this] { UpdateButtons(); });
  connect(YesBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrYes); });
  connect(NoBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrNo); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  connect(CustomizeBtn, &QPushButton::clicked, this, [this] {
    std::vector<int32_t> renewed;
    // The new suggestions go into a separate list, so the model keeps the old ones when the
    // function reports no change.
    if (!FCustomize || !FCustomize(FModel.Suggestions(), renewed)) return;
    FModel.SetSuggestions(std::move(renewed));
    // The second label may appear or vanish with the suggestions, which changes the form's height;
    // the selection may differ too, hence the buttons.
    LayOut();
    Box->update();
    UpdateButtons();
  });
  UpdateButtons();
}

// Collects the present sizes of the controls, lets LayOutManualHyphForm work out the rectangles
// and applies them. It can run again at any time after the controls exist.
void TManualHyphForm::LayOut() {
  TManualHyphSizes sizes;
  sizes.Label1 = {Lbl1->x(), Lbl1->y(), Lbl1->width(), Lbl1->height()};
  sizes.Label2Width = Lbl2->width();
  sizes.Label2Height = Lbl2->height();
  sizes.LastGap = Box->Gaps().back();
  sizes.BoxWidth = Box->width();
  sizes.BoxHeight = Box->height();
  QPushButton* const buttons[kManualHyphButtons] = {YesBtn, NoBtn, CustomizeBtn, CancelBtn};
  for (int i = 0; i < kManualHyphButtons; ++i) sizes.ButtonWidths[i] = buttons[i]->width();
  sizes.ButtonHeight = CancelBtn->height();
  const TManualHyphLayout layout = LayOutManualHyphForm(sizes, !FModel.Suggestions().empty());
  const auto place = [](QWidget* widget, const TManualHyphRect& rect) {
    widget->setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
  };
  place(Box, layout.Box);
  place(Lbl2, layout.Label2);
  Lbl2->setVisible(layout.Label2Shown);
  for (int i = 0; i < kManualHyphButtons; ++i) place(buttons[i], layout.Buttons[i]);
  // The dialog keeps its bottom edge where it stands when its height changes.
  const int grown = layout.ClientHeight - height();
  const bool shown = isVisible();
  setFixedSize(layout.ClientWidth, layout.ClientHeight);
  if (shown && grown != 0) move(x(), y() - grown);
}

// An empty function disables the button again.
void TManualHyphForm::SetCustomize(TCustomize customize) {
  FCustomize = std::move(customize);
  CustomizeBtn->setEnabled(static_cast<bool>(FCustomize));
}

TManualHyphForm::~TManualHyphForm() = default;

void TManualHyphForm::UpdateButtons() {
  const bool chosen = FModel.Selected() >= 0;
  YesBtn->setEnabled(chosen);
  YesBtn->setDefault(chosen);
  NoBtn->setDefault(!chosen);
}

// The remembered point is a bottom edge, so the top follows from this form's own height: a bottom
// of 700 and a frame 180 high give a top of 520.
void TManualHyphForm::showEvent(QShowEvent* event) {
  TFormEx::showEvent(event);
  if (gLastLeftBottom) {
    move(gLastLeftBottom->x(), gLastLeftBottom->y() - frameGeometry().height());
    return;
  }
  // The first time: centred on the main window and raised by 15 per cent of its height.
  QWidget* main = MainFormWidget();
  const QRect area = main ? main->geometry() : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
  const QRect frame = frameGeometry();
  // For an area 600 high starting at 0 and a frame 200 high, the top is 299 - 100 - 90 = 109.
  move(area.center().x() - frame.width() / 2, area.center().y() - frame.height() / 2 - area.height() * 15 / 100);
}

void TManualHyphForm::hideEvent(QHideEvent* event) {
  // QRect::bottom() is the last row inside the rectangle, so 1 is added to let showEvent subtract
  // the full height and arrive at the same top.
  gLastLeftBottom = QPoint(frameGeometry().left(), frameGeometry().bottom() + 1);
  TFormEx::hideEvent(event);
}

// The form works on its own copy of the suggestions, so those renewed by Customize do not reach
// the caller's list. On cancel, position keeps the value it came with.
bool ManualHyphenateWord(const QString& word, const QString& languageName, const std::vector<int32_t>& suggestions,
                         int32_t& position, TManualHyphForm::TCustomize customize, int32_t keptRight) {
  TManualHyphForm form(word, languageName, suggestions, position, MainFormWidget(), keptRight);
  form.SetCustomize(std::move(customize));
  const int result = form.ShowModal();
  // The check on Selected keeps a negative value from being returned as a chosen break, since -1
  // stands for none.
  if (result == mrYes && form.Model().Selected() >= 0) {
    position = form.Model().Selected();
    return true;
  }
  if (result == mrNo) {
    position = -1;
    return true;
  }
  return false;
}
