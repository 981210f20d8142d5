#pragma once
// The OK, Cancel and Apply buttons of a dialog in one row at its bottom right (placed by
// core/DlgButtonRow.h), their clicks funnelled into one event. The row and its buttons belong to
// the dialog form.
#include <QObject>
#include <QPushButton>

#include <array>
#include <functional>
#include <string>

#include "core/DlgButtonRow.h"

class TDlgButtons;

class TDlgButton : public QPushButton {
  Q_OBJECT
public:
  TDlgButton(TDlgButtons* row, uint8_t kind);

  // Clicks the button as a user would: the form's modal result becomes the button's, then the
  // row's OnClick runs (and may set the modal result back to 0 to keep the dialog open).
  void Click();

  TDlgButtons* Row() const { return FRow; }
  uint8_t Kind() const { return FKind; }
  int ModalResult() const { return FModalResult; }

private:
  TDlgButtons* FRow;
  uint8_t FKind;
  int FModalResult;
};

class TDlgButtons : public QObject {
  Q_OBJECT
public:
  // The row lives on form (its parent); no buttons yet.
  explicit TDlgButtons(QWidget* form);

  // Scales the sizes to a screen of dpi dots per inch (each call scales the current sizes again),
  // then builds the buttons.
  void ScaleAndCreate(int32_t dpi);
  // Rebuilds the buttons at the form's current bottom edge; renamed captions are lost with the old
  // buttons.
  void CreateButtons();
  // A button's click: records its kind, then fires OnClick with the button as sender.
  void ButtonClick(TDlgButton* button);

  QWidget* Form() const { return FForm; }

  TDlgButtonAlignment ButtonAlignment = TDlgButtonAlignment::dbaRight;
  TDlgButtonMetrics Metrics;
  std::string ButtonIndexes = "01";
  std::function<void(QObject* sender)> OnClick;
  // By kind (dbkOK, dbkCancel, dbkApply); nullptr when the row has no such button.
  std::array<TDlgButton*, kDlgButtonKinds> Buttons{};
  uint8_t LastClickedKind = kNoButtonClicked;

private:
  QWidget* FForm;
  int FClickDepth = 0;
};
