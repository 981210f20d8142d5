#pragma once
// Answers an open file dialog with a file as a person does: the full name typed into the name
// box, then Open. (QFileDialog::selectFile leaves the name box alone once it has the focus, and
// whether it has it yet depends on how soon the dialog was reached; Open with an empty box does
// nothing, which left a waiting test hanging.) A dialog that stays open after Open fails the test
// and is cancelled, so nothing waits on it.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>

#include <string>

namespace testsupport {

inline void AcceptFileDialogWith(QFileDialog& dialog, const std::string& file) {
  const QString name = QString::fromStdString(file);
  if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    box->setText(name);
  else
    dialog.selectFile(name);
  static_cast<QDialog&>(dialog).accept();
  if (dialog.isVisible()) {
    ADD_FAILURE() << "the file dialog stayed open after Open with " << file;
    dialog.reject();
  }
}

}  // namespace testsupport
