#include "core/ui/MessageDlgForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "core/CodePages.h"
#include "core/RichMessage.h"

namespace {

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

// The facility doubles ampersands for labels that read accelerators; this label shows plain text.
QString PlainText(const std::string& text) {
  QString shown = QString::fromStdString(RichMessagePlainText(text));
  shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return shown;
}

QColor RunColor(char code, const QColor& automatic) {
  const uint32_t value = RichColorValue(code);
  if (value == 0xFF000000u) return automatic;
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Fills the viewer run by run, so the text is never read as markup.
void SetRichText(QTextEdit& viewer, const std::string& text) {
  viewer.clear();
  QTextCursor cursor(viewer.document());
  const QColor automatic = viewer.palette().color(QPalette::ToolTipText);
  for (const TRichRun& run : ParseRichMessage(text)) {
    if (run.LineBreak) {
      cursor.insertBlock();
      continue;
    }
    QTextCharFormat format;
    format.setFontWeight(run.Attributes.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Attributes.Italic);
    format.setFontUnderline(run.Attributes.Underline);
    format.setFontStrikeOut(run.Attributes.StrikeOut);
    format.setForeground(RunColor(run.Attributes.Color, automatic));
    cursor.insertText(QString::fromStdString(run.Text), format);
  }
}

QRect ToQRect(const TDlgRect& rect) { return QRect(rect.Left, rect.Top, rect.Width, rect.Height); }

}  // namespace

TMessageDlgForm::TMessageDlgForm(const TMessageRequest& request, QWidget* parent) : TFormEx(parent) {
  setWindowTitle(QString::fromStdString(request.Caption));
  FCancelKind = request.CancelKind;
  QScreen* screen = parent && parent->screen() ? parent->screen() : this->screen();
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

  TMessageDlgMeasures measures;
  const QFontMetrics metrics(font());
  // The 224 characters 32 to 255 of the Windows Latin code page.
  std::string latin;
  for (int code = 32; code <= 255; ++code) latin += static_cast<char>(code);
  WideString wide;
  AnsiToWideCP(latin, 1252, wide);
  const QString sample = QString::fromStdU16String(wide);
  measures.AverageCharWidth = metrics.horizontalAdvance(sample) / 224;
  measures.CharHeight = metrics.height();
  const QString text = PlainText(request.Text);
  const int32_t maxWidth = MessageDlgMaxTextWidth(screenRect.width());
  const QRect textBounds =
      metrics.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text);
  measures.TextWidth = textBounds.width();
  measures.TextHeight = textBounds.height();
  bool hasIcon = false;
  const QStyle::StandardPixmap icon = KindIcon(request.DlgType, hasIcon);
  if (hasIcon) measures.IconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  measures.ButtonCount = static_cast<int>(request.ButtonKinds.size());
  const bool okOnly = request.ButtonKinds.size() == 1 && request.ButtonKinds[0] == mbkOK;
  if (request.ShowDontAsk) {
    FDontAsk = new QCheckBox(QString::fromStdString(request.DontAskText), this);
    // The box keeps its width, or what its text needs when that is more.
    measures.CheckBoxWidth = std::max(okOnly ? 180 : 110, FDontAsk->sizeHint().width());
    measures.CheckBoxHeight = FDontAsk->sizeHint().height();
  }
  measures.Screen = {screenRect.left(), screenRect.top(), screenRect.width(), screenRect.height()};
  FLayout = LayoutMessageDlg(measures);

  if (hasIcon) {
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(measures.IconSize));
    iconLabel->setGeometry(ToQRect(FLayout.Icon));
  }
  FText = new QLabel(text, this);
  FText->setTextFormat(Qt::PlainText);
  FText->setWordWrap(true);
  FText->setGeometry(ToQRect(FLayout.Text));

  std::vector<std::string> answerNames;
  for (size_t i = 0; i < request.ButtonKinds.size(); ++i) {
    const uint8_t kind = request.ButtonKinds[i];
    auto* button = new QPushButton(QString::fromUtf8(MsgButtonCaption(kind)), this);
    button->setGeometry(ToQRect(FLayout.Buttons[i]));
    button->setAutoDefault(false);
    if (kind == request.DefaultKind) {
      button->setDefault(true);
      button->setFocus();
    }
    connect(button, &QPushButton::clicked, this, [this, kind] { RecordAnswer(kind, false); });
    FButtons[kind] = button;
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
      FExplanation = new QTextEdit(this);
      FExplanation->setReadOnly(true);
      FExplanation->setFrameShape(QFrame::NoFrame);
      FExplanation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      FExplanation->document()->setDocumentMargin(4);
      QPalette palette = FExplanation->palette();
      palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
      FExplanation->setPalette(palette);
      QFont small = FExplanation->font();
      small.setPointSize(8);
      FExplanation->setFont(small);
      const int32_t width = FLayout.ClientWidth - FLayout.HorizontalMargin - 4;
      FExplanation->setGeometry(FLayout.HorizontalMargin / 2 + 2, clientHeight, width, 1);
      SetRichText(*FExplanation, MessageDlgExplanation(answerNames));
      FExplanation->document()->setTextWidth(width);
      const int32_t height = static_cast<int32_t>(FExplanation->document()->size().height());
      FExplanation->setGeometry(FLayout.HorizontalMargin / 2 + 2, clientHeight, width, height);
      FExplanationFrame->setGeometry(FExplanation->geometry().adjusted(-2, -2, 2, 2));
      FExplanation->hide();
      FExplanationFrame->hide();
      connect(FDontAsk, &QCheckBox::toggled, this, [this](bool on) { ToggleExplanation(on); });
    }
  }
  FHeightWithoutExplanation = clientHeight;
  setFixedSize(FLayout.ClientWidth, clientHeight);
  move(FLayout.FormLeft, FLayout.FormTop);
}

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
    move(x(), std::min(y(), area.bottom() + 1 - frameGeometry().height()));
  }
}

void TMessageDlgForm::RecordAnswer(uint8_t kind, bool byEscape) {
  if (MsgButtonResult(kind) == mrNone) return;  // Help answers nothing
  FAnswer.ButtonKind = kind;
  FAnswer.DontAskAgain = FDontAsk && FDontAsk->isChecked();
  FAnswer.ByEscape = byEscape;
  SetModalResult(MsgButtonResult(kind));
}

void TMessageDlgForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FButtons.count(FCancelKind)) {
    RecordAnswer(FCancelKind, true);
    return;
  }
  TFormEx::keyPressEvent(event);
}
