#pragma once
// "File Associations": associate an extension (typed or chosen) with the program, or give one of
// the associated extensions back. The work and its questions are TAssociateModel's.
#include <memory>

#include "core/ui/Forms.h"

class QComboBox;
class QListWidget;
class QPushButton;
class TAssociateModel;
class TFileAssociations;

class TAssociateForm : public TFormEx {
  Q_OBJECT
public:
  TAssociateForm(QWidget* parent, TFileAssociations& associations);
  ~TAssociateForm() override;

  QComboBox* CmbBx;
  QPushButton* AssocBtn;
  QListWidget* LstBx;
  QPushButton* UnAssocBtn;
  QPushButton* CloseBtn;

protected:
  // Entering the combo box makes "Associate..." the default button, entering the list
  // "Dissociate...".
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowLists();
  std::unique_ptr<TAssociateModel> FModel;
};

// The dialog of the File Associations command over the user's desktop folders.
void ShowAssociateForm();
