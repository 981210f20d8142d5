/*
 * Builds the tips window and keeps it in step with the tip manager, which holds the current tip
 * and the history. The constructor lays out fixed-size controls, moves to a next tip and shows it.
 * Next and Previous move the manager first, then refresh the text and the buttons from its new
 * state. The heading is painted through a callback the viewer holds.
 */
#include "shell/ui/TipForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include <cmath>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/TipManager.h"
#include "core/ui/ResourceImages.h"
#include "core/ui/RichViewerWidget.h"
#include "shell/HelpManager.h"

namespace {

// Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 0x0080FF.
uint32_t ToBgr(const QColor& colour) {
  return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
         (static_cast<uint32_t>(colour.blue()) << 16);
}

QPushButton* TipButton(const QString& caption, int top, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(370, top, 114, 22);
  // An auto-default button would take Enter over from Next Tip when it gets the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TTipForm::TTipForm(TTipManager& tips, THelpManager& help, QWidget* parent)
    : TFormEx(parent), FTips(tips), FHelp(help) {
  setWindowTitle(QStringLiteral("Quillora Tips"));
  Position = TFormPosition::poScreenCenter;
  setFixedSize(490, 260);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Panel);
  bevel->setFrameShadow(QFrame::Sunken);
  // The viewer lies 2 pixels inside this frame on each side (354 - 4 = 350 wide), so the sunken
  // edge stays visible.
  bevel->setGeometry(10, 10, 354, 221);
  Viewer = new TRichViewerWidget(this);
  Viewer->setGeometry(12, 12, 350, 217);
  TRichViewerLayout layout;
  layout.HeaderHeight = 50;
  layout.Margin = 5;
  layout.FontSize = 9;
  layout.Background = ToBgr(palette().color(QPalette::Base));
  Viewer->SetLayout(layout);
  Viewer->AutomaticColor = palette().color(QPalette::Text);
  Viewer->HeaderPainter = [this](QPainter& painter, const QRect& header) { PaintHeader(painter, header); };
  FBulb = TransparentByBottomLeft(PngResource("TIPBULB"));

  NextBtn = TipButton(QStringLiteral("&Next Tip"), 10, this);
  NextBtn->setDefault(true);
  PrevBtn = TipButton(QStringLiteral("&Previous Tip"), 35, this);
  DetailsBtn = TipButton(QStringLiteral("&More..."), 70, this);
  CloseBtn = TipButton(QStringLiteral("Close"), 105, this);
  StartUpChkBx = new QCheckBox(QStringLiteral("Show tips at &startup"), this);
  StartUpChkBx->move(10, 237);
  StartUpChkBx->resize(StartUpChkBx->sizeHint());
  StartUpChkBx->setChecked(Options().Internal.AdviseAtStartUp);

  connect(NextBtn, &QPushButton::clicked, this, [this] {
    FTips.NextTip();
    ShowTip();
  });
  connect(PrevBtn, &QPushButton::clicked, this, [this] {
    // When there is no step back, the shown tip stays as it is.
    if (FTips.PreviousTip()) ShowTip();
  });
  connect(DetailsBtn, &QPushButton::clicked, this, [this] {
    const int current = FTips.CurrentTip();
    // The index is tested before the cast, since a negative one would become a huge size_t.
    if (current >= 0) FHelp.ShowHelp(FTips.HelpTopic(static_cast<size_t>(current)));
  });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  NextBtn->setFocus();
  // This comes last because ShowTip uses the viewer and the buttons made above.
  FTips.NextTip();
  ShowTip();
}

void TTipForm::ShowTip() {
  const int current = FTips.CurrentTip();
  Viewer->SetText(current >= 0 ? FTips.TipText(static_cast<size_t>(current)) : std::string());
  // The history's position: the first tip shown has nothing before it.
  PrevBtn->setEnabled(FTips.CanGoBack());
  DetailsBtn->setEnabled(current >= 0 && FTips.HelpTopic(static_cast<size_t>(current)) != 0);
}

void TTipForm::PaintHeader(QPainter& painter, const QRect& header) {
  const int margin = Viewer->Viewer().Layout.Margin;
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  // 12 points in pixels: 16 at 96 dpi, 20 at 120 dpi.
  font.setPixelSize(static_cast<int>(std::lround(12.0 * dpi / 72)));
  painter.setFont(font);
  painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics metrics(font);
  // drawText takes the baseline, so adding the ascent puts the top of the text 15 pixels below the
  // header's top.
  painter.drawText(FBulb.width() + margin + 10, header.top() + 15 + metrics.ascent(),
                   QStringLiteral("Did you know that ..."));
  painter.drawImage(margin, header.top() + (header.height() - FBulb.height()) / 2, FBulb);
}
