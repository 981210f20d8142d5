// Developer tool: shows the shared dialog controls in one sample dialog and writes a picture of
// it: the standard button row, a label, numeric edits (one with spin arrows), a scroll bar and a
// combo box with its list dropped and the preview hint beside it.
//
//   ui_gallery [--out build/ui-gallery.png] [--check]
//
// With --check the places of the button row, the spin arrows and the hint are compared with
// where the dialog's rules put them; the exit code tells whether they agree.
// Run it with QT_QPA_PLATFORM=offscreen and FONTCONFIG_FILE pointing at the project's fonts.conf.
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/DlgButtonRow.h"
#include "core/FormRules.h"
#include "core/ui/AdvComboBox.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/Forms.h"
#include "core/ui/ScrollBar95.h"
#include "core/ui/ValidationEdit.h"
#include "core/ui/WideControls.h"

namespace {

struct TGallery {
  TStdDlgForm Dialog{nullptr, 400, 300};
  TLabelW* Caption = new TLabelW(&Dialog);
  TValidationEdit* Size = new TValidationEdit(&Dialog);
  TUpDownEdit* Indent = new TUpDownEdit(&Dialog);
  TScrollBar95* Bar = new TScrollBar95(Qt::Horizontal, &Dialog);
  TAdvComboBox* Fonts = new TAdvComboBox(&Dialog);
  TComboBoxHint* Hint = nullptr;

  TGallery() {
    Dialog.setWindowTitle(QStringLiteral("Controls"));
    Caption->SetTextW(u"Size and indent of <b>a.rtf</b>:");
    Caption->setGeometry(12, 12, 376, 20);
    Size->SetTailString(u" pt");
    Size->Max = 163800;
    Size->SetValue(1250);
    Size->move(12, 40);
    Indent->SetTailString(u" cm");
    Indent->Min = -1000;
    Indent->Max = 5000;
    Indent->SetValue(254);
    Indent->move(120, 40);
    Bar->setRange(0, 200000);
    Bar->SetPageSize(20000);
    Bar->setValue(120000);
    Bar->setGeometry(12, 80, 376, 17);
    Fonts->addItems({QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                     QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans")});
    Fonts->setGeometry(12, 110, 150, 24);
    Hint = new TComboBoxHint(Fonts, 170, 48, [this](QPainter& painter, TComboBoxHint* hint, int index) {
      if (index < 0) return;
      QFont sample(Fonts->itemText(index), 18);
      painter.setFont(sample);
      painter.setPen(Qt::black);
      painter.drawText(hint->rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("AaBbCc"));
    });
  }
};

bool Same(const char* what, const QRect& seen, const QRect& expected) {
  if (seen == expected) return true;
  std::fprintf(stderr, "%s at (%d, %d) %d x %d, expected (%d, %d) %d x %d\n", what, seen.x(), seen.y(), seen.width(),
               seen.height(), expected.x(), expected.y(), expected.width(), expected.height());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "build/ui-gallery.png";
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else if (!std::strcmp(argv[i], "--check")) check = true;
    else {
      std::fprintf(stderr, "usage: ui_gallery [--out file.png] [--check]\n");
      return 2;
    }
  }
  QApplication app(argc, argv);
  TGallery gallery;
  TStdDlgForm& dialog = gallery.Dialog;
  dialog.move(40, 40);
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) {
    std::fprintf(stderr, "the dialog was not shown\n");
    return 1;
  }
  QApplication::setActiveWindow(&dialog);
  gallery.Fonts->setFocus();
  QTest::keyClick(gallery.Fonts, Qt::Key_Down);  // drops the list
  QAbstractItemView* list = gallery.Fonts->view();
  QTest::keyClick(list, Qt::Key_Down);           // browses to the next font
  QApplication::processEvents();

  // The dialog, its dropped list and the hint, each where it stands on the screen.
  const QRect area = dialog.frameGeometry().united(list->window()->geometry()).united(gallery.Hint->geometry());
  QImage image(area.size() + QSize(80, 80), QImage::Format_RGB32);
  image.fill(QColor(0x3a, 0x6e, 0xa5));
  {
    QPainter painter(&image);
    const QPoint shift = QPoint(40, 40) - area.topLeft();
    painter.drawPixmap(dialog.geometry().topLeft() + shift, dialog.grab());
    painter.drawPixmap(list->window()->geometry().topLeft() + shift, list->window()->grab());
    painter.drawPixmap(gallery.Hint->geometry().topLeft() + shift, gallery.Hint->grab());
  }
  if (!image.save(QString::fromStdString(out), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", out.c_str(), image.width(), image.height());
  if (!check) return 0;

  bool agree = true;
  const auto places = LayoutDlgButtons("01", TDlgButtonMetrics{}.ScaledTo(dialog.logicalDpiY()),
                                       TDlgButtonAlignment::dbaRight, 400, 300);
  for (const TDlgButtonPlace& place : places)
    agree &= Same(place.Kind == dbkOK ? "OK" : "Cancel", dialog.DlgButtons()->Buttons[place.Kind]->geometry(),
                  QRect(place.Left, place.Top, place.Width, place.Height));
  const QRect edit = gallery.Indent->geometry();
  agree &= Same("spin arrows", gallery.Indent->UpDown()->geometry().adjusted(0, 0, 0, 0),
                QRect(edit.right() + 2, edit.top(), gallery.Indent->UpDown()->width(), edit.height()));
  const QPoint combo = gallery.Fonts->mapToGlobal(QPoint(0, 0));
  agree &= Same("hint", gallery.Hint->geometry(),
                QRect(ComboHintLeft(ActiveScreenRect(), combo.x(), gallery.Fonts->width(), gallery.Fonts->DroppedWidth(), 170),
                      combo.y() + gallery.Fonts->height(), 170, 48));
  if (!gallery.Hint->isVisible() || gallery.Hint->LastIndex != 1) {
    std::fprintf(stderr, "the hint does not show the browsed item\n");
    agree = false;
  }
  if (gallery.Fonts->currentIndex() != 0) {
    std::fprintf(stderr, "browsing the list changed the combo box\n");
    agree = false;
  }
  return agree ? 0 : 1;
}
