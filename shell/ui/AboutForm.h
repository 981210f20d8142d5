#pragma once
// "About Quillora": the picture at the left in its frame, the version, the cipher strength and
// the credits of the libraries the program is built on.
#include <QImage>

#include <string>

#include "core/ui/Forms.h"

class QLabel;
class QPushButton;

// The box's text: the version line, the cipher strength, an empty line, then a credit line for
// the cipher and for each library the program links.
std::string AboutBoxText();

class TAboutForm : public TFormEx {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* Lbl = nullptr;
  QPushButton* OkBtn = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage FPicture;
};
