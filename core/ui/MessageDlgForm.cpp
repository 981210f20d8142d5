/*
 * Builds a message dialog from a TMessageRequest and records how it is answered. The constructor
 * measures font, text and check box, lets LayoutMessageDlg compute the rectangles, and then puts
 * the widgets at these fixed places. Clicks, accelerator letters and Escape lead to RecordAnswer,
 * which fills FAnswer and sets the modal result that closes the form. Ticking the check box can
 * also grow the form to reveal an explanation.
 */
#include "core/ui/MessageDlgForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <vector>

#include "core/CodePages.h"
#include "core/MenuChars.h"
#include "core/RichMessage.h"
#include "core/ui/RichViewerWidget.h"

namespace {

// When hasIcon comes back false the returned value means nothing and must not be drawn.
QStyle::StandardPixmap KindIcon(uint8_t dlgType, bool& hasIcon) {
  hasIcon = true;
  switch (dlgType) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    default: hasIcon = false; return QStyle::SP_MessageBoxInformation;
  }
}

// The facility doubles ampersands for labels that read accelerators; the viewer shows them once.
// Line ends of the text break its lines as "^p" does.
std::string ViewerText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both characters of a pair are consumed, so four ampersands give two, while a single one is
    // copied as it stands. "A && B", CR LF, "C" comes out as "A & B^pC".
    if (c == '&' && i + 1 < text.size() && text[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (c == '\r' || c == '\n') {
      out += "^p";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

uint32_t ToBgr(const QColor& colour) {
  // Red takes the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
  return static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
         (static_cast<uint32_t>(colour.blue()) << 16);
}

// A viewer as the message facility lays it out: margin 4, 8 points, on the tooltip colours.
TRichViewerWidget* MessageViewer(QWidget* parent) {
  auto* viewer = new TRichViewerWidget(parent);
  TRichViewerLayout layout;
  layout.HeaderHeight = 0;
  layout.Margin = 4;
  layout.FontSize = 8;
  layout.Background = ToBgr(parent->palette().color(QPalette::ToolTipBase));
  viewer->SetLayout(layout);
  viewer->AutomaticColor = parent->palette().color(QPalette::ToolTipText);
  return viewer;
}

QRect ToQRect(const TDlgRect& rect) { return QRect(rect.Left, rect.Top, rect.Width, rect.Height); }

}  // namespace

TMessageDlgForm::TMessageDlgForm(const TMessageRequest& request, QWidget* parent) : TFormEx(parent) {
  setWindowTitle(QString::fromStdString(request.Caption));
  FCancelKind = request.CancelKind;
  // The parent's screen is preferred, then the form's own; 1024 by 768 stands in when there is
  // neither, so the layout has a size to work with.
  QScreen* screen = parent && parent->screen() ? parent->screen() : this->screen();
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

  TMessageDlgMeasures measures;
  const QFontMetrics metrics(font());
  // The 224 characters 32 to 255 of the Windows Latin code page.
  std::string latin;
  // The counter is an int because an 8-bit one could never pass 255 to end the loop.
  for (int code = 32; code <= 255; ++code) latin += static_cast<char>(code);
  WideString wide;
  AnsiToWideCP(latin, 1252, wide);
  const QString sample = QString::fromStdU16String(wide);
  // The division drops the fraction: a sample 1568 pixels wide gives 7, and so does one of 1600.
  measures.AverageCharWidth = metrics.horizontalAdvance(sample) / 224;
  measures.CharHeight = metrics.height();
  const int32_t maxWidth = MessageDlgMaxTextWidth(screenRect.width());
  FText = MessageViewer(this);
  // The height of 1 is provisional. SizeForWidth reports the height the text needs, and the
  // layout's rectangle replaces this size further down.
  FText->resize(maxWidth, 1);
  FText->SetText(ViewerText(request.Text));
  const QSize textSize = FText->SizeForWidth(maxWidth);
  measures.TextWidth = textSize.width();
  measures.TextHeight = textSize.height();
  bool hasIcon = false;
  const QStyle::StandardPixmap icon = KindIcon(request.DlgType, hasIcon);
  if (hasIcon) measures.IconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  measures.ButtonCount = static_cast<int>(request.ButtonKinds.size());
  // Decides two things below: the check box's minimum width, 180 instead of 110, and that no
  // explanation is built for a sole OK button.
  const bool okOnly = request.ButtonKinds.size() == 1 && request.ButtonKinds[0] == mbkOK;
  if (request.ShowDontAsk) {
    FDontAsk = new QCheckBox(QString::fromStdString(request.DontAskText), this);
    // The box keeps its width, or what its text needs when that is more.
    measures.CheckBoxWidth = std::max(okOnly ? 180 : 110, FDontAsk->sizeHint().width());
    measures.CheckBoxHeight = FDontAsk->sizeHint().height();
  }
  measures.Screen = {screenRect.left(), screenRect.top(), screenRect.width(), screenRect.height()};
  // The measures have to be complete here, as the widgets below only take over the rectangles
  // computed from them.
  FLayout = LayoutMessageDlg(measures);

  if (hasIcon) {
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(measures.IconSize));
    iconLabel->setGeometry(ToQRect(FLayout.Icon));
  }
  FText->setGeometry(ToQRect(FLayout.Text));

  std::vector<std::string> answerNames;
  for (size_t i = 0; i < request.ButtonKinds.size(); ++i) {
    const uint8_t kind = request.ButtonKinds[i];
    auto* button = new QPushButton(QString::fromUtf8(MsgButtonCaption(kind)), this);
    button->setGeometry(ToQRect(FLayout.Buttons[i]));
    // Qt makes a focused auto-default button the one that Enter presses; switching this off leaves
    // that role to DefaultKind.
    button->setAutoDefault(false);
    if (kind == request.DefaultKind) {
      button->setDefault(true);
      button->setFocus();
    }
    connect(button, &QPushButton::clicked, this, [this, kind] { RecordAnswer(kind, false); });
    FButtons[kind] = button;
    // Answers that cancel are left out of the explanation's list. The others enter it without the
    // accelerator mark, so a caption "&Yes" would be listed as "Yes".
    if (MsgButtonResult(kind) != mrCancel) {
      std::string name = MsgButtonCaption(kind);
      std::erase(name, '&');
      answerNames.push_back(name);
    }
  }

  int32_t clientHeight = FLayout.ClientHeight;
  if (FDontAsk) {
    FDontAsk->setGeometry(ToQRect(FLayout.CheckBox));
    if (!okOnly) {
      FExplanationFrame = new QFrame(this);
      FExplanationFrame->setFrameShape(QFrame::Panel);
      FExplanationFrame->setFrameShadow(QFrame::Sunken);
      FExplanation = MessageViewer(this);
      // The 4 leaves two pixels a side for the frame. With a client width of 400 and a margin of
      // 20, the text is 376 wide at x 12 and the frame runs from 10 to 390.
      const int32_t width = FLayout.ClientWidth - FLayout.HorizontalMargin - 4;
      FExplanation->resize(width, 1);
      FExplanation->SetText(MessageDlgExplanation(answerNames));
      const int32_t height = FExplanation->SizeForWidth(width).height();
      // Placed from the bottom edge of the client area down, so it takes no room until
      // ToggleExplanation grows the form.
      FExplanation->setGeometry(FLayout.HorizontalMargin / 2 + 2, clientHeight, width, height);
      FExplanationFrame->setGeometry(FExplanation->geometry().adjusted(-2, -2, 2, 2));
      FExplanation->hide();
      FExplanationFrame->hide();
      connect(FDontAsk, &QCheckBox::toggled, this, [this](bool on) { ToggleExplanation(on); });
    }
  }
  // The height ToggleExplanation returns to when the box is unticked.
  FHeightWithoutExplanation = clientHeight;
  setFixedSize(FLayout.ClientWidth, clientHeight);
  move(FLayout.FormLeft, FLayout.FormTop);
}

// Gives nullptr for a kind the request did not ask for.
QPushButton* TMessageDlgForm::ButtonOfKind(uint8_t kind) const {
  const auto found = FButtons.find(kind);
  return found == FButtons.end() ? nullptr : found->second;
}

void TMessageDlgForm::ToggleExplanation(bool shown) {
  if (!FExplanation) return;
  const int32_t height =
      shown ? FExplanation->geometry().bottom() + 1 + 8 : FHeightWithoutExplanation;
  setFixedSize(width(), height);
  FExplanation->setVisible(shown);
  FExplanationFrame->setVisible(shown);
  // Keep the grown form on the work area of its screen.
  if (QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // The minimum can only move the form up. If the work area's last row is 1039 and the frame is
    // 300 high, y is held to at most 740.
    move(x(), std::min(y(), area.bottom() + 1 - frameGeometry().height()));
  }
}

void TMessageDlgForm::RecordAnswer(uint8_t kind, bool byEscape) {
  if (MsgButtonResult(kind) == mrNone) return;  // Help answers nothing
  FAnswer.ButtonKind = kind;
  FAnswer.DontAskAgain = FDontAsk && FDontAsk->isChecked();
  FAnswer.ByEscape = byEscape;
  // Set after FAnswer is filled, so the answer is complete by the time the form closes.
  SetModalResult(MsgButtonResult(kind));
}

bool TMessageDlgForm::PressAccelerator(const QKeyEvent& event) {
  const char16_t letter = AcceleratorKeyLetter(event, false);
  if (letter == 0) return false;
  std::vector<QAbstractButton*> candidates;
  for (const auto& [kind, button] : FButtons) candidates.push_back(button);
  if (FDontAsk) candidates.push_back(FDontAsk);
  for (QAbstractButton* button : candidates) {
    const char16_t accelerator = AcceleratorOf(button->text().toStdU16String());
    // A disabled or hidden button is passed over rather than ending the search, so another
    // candidate with the same letter can still take the key.
    if (accelerator == 0 || QChar(accelerator).toLower().unicode() != letter || !button->isEnabled() ||
        !button->isVisible())
      continue;
    button->setFocus();
    // Goes the same way as a mouse click: a button records its answer, and the check box toggles
    // and with it the explanation.
    button->click();
    return true;
  }
  return false;
}

void TMessageDlgForm::keyPressEvent(QKeyEvent* event) {
  // Handled before the base class so that the answer is marked as given by Escape. Without a
  // button of the cancel kind the key goes on to the code below.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FButtons.count(FCancelKind)) {
    RecordAnswer(FCancelKind, true);
    return;
  }
  // A button's underlined letter answers with it, typed alone or with Alt; the "Do not ask
  // again" box's letter ticks it.
  if (PressAccelerator(*event)) return;
  TFormEx::keyPressEvent(event);
}
