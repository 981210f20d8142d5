/*
 * Builds the credits text and shows it in a fixed-size modal dialog beside a framed picture. The
 * constructor loads the picture and places the label and the button, while paintEvent draws the
 * picture and its frame straight onto the form at each repaint. OK ends the dialog through the
 * modal result.
 */
#include "shell/ui/AboutForm.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cstdio>

#include "core/Messages.h"
#include "core/ui/ResourceImages.h"

namespace {

constexpr char kVersion[] = "2.0.1.0";
constexpr int kCipherBits = 256;

}  // namespace

std::string AboutBoxText() {
  // snprintf cuts the head at 159 characters and its terminator, so a longer version string cannot
  // overrun the buffer.
  char head[160];
  std::snprintf(head, sizeof head, "Quillora Word Processor (version %s)\nCipher strength: %d-bit\n\n", kVersion,
                kCipherBits);
  std::string text = head;
  text +=
      "PC1 128-256 bits encryption algorithm.\n"
      "Qt " QT_VERSION_STR " user interface toolkit by The Qt Company.\n"
      "JPEG compression support: libjpeg-turbo, based on libjpeg by the Independent JPEG Group.\n"
      "GIF support: giflib.\n"
      "zlib data compression library by Jean-loup Gailly and Mark Adler; libdeflate by Eric Biggers.\n"
      "Fonts: FreeType and Fontconfig.\n"
      "Text and locales: ICU, International Components for Unicode.\n"
      "XML: the Expat parser.\n"
      "Spelling and thesaurus: Hunspell and MyThes.\n"
      "Keyboard layouts: xkbcommon.\n"
      "Downloads: libcurl.";
  return text;
}

TAboutForm::TAboutForm(QWidget* parent) : TFormEx(parent) {
  setWindowTitle(QStringLiteral("About Quillora"));
  Position = TFormPosition::poScreenCenter;
  setFixedSize(424, 319);
  setAutoFillBackground(true);
  QPalette colours = palette();
  // With autoFillBackground on, Qt fills the form with the Window role, so giving that role the
  // Base colour paints it like a text field.
  colours.setColor(QPalette::Window, colours.color(QPalette::Base));
  setPalette(colours);
  FPicture = PngResource("ABOUT");
  Lbl = new QLabel(QString::fromStdString(AboutBoxText()), this);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  Lbl->setFont(font);
  // Plain text keeps the line breaks and stops Qt from taking the credits for rich text.
  Lbl->setTextFormat(Qt::PlainText);
  Lbl->setWordWrap(true);
  Lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Lbl->setGeometry(151, 10, 263, 240);
  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBtn->setGeometry(340, 288, 75, 22);
  OkBtn->setDefault(true);
  OkBtn->setFocus();
  connect(OkBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

void TAboutForm::paintEvent(QPaintEvent* event) {
  TFormEx::paintEvent(event);
  QPainter painter(this);
  painter.drawImage(10, 10, FPicture);
  // A one-pixel frame: silver at the left and top, dark grey at the right and bottom.
  const int right = 10 + FPicture.width(), bottom = 10 + FPicture.height();
  // The frame lies just outside the picture: one 100 pixels wide covers x 10 to 109, and right is
  // 110.
  painter.setPen(QColor(192, 192, 192));
  painter.drawLine(9, 9, right, 9);
  painter.drawLine(9, 9, 9, bottom);
  painter.setPen(QColor(64, 64, 64));
  // Drawn after the silver lines, so the corners they share end up dark grey.
  painter.drawLine(right, 9, right, bottom);
  painter.drawLine(9, bottom, right, bottom);
}
