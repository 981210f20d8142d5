#pragma once
// The Zidad Uvud options above the word list in the list editor (Tools > Zidad Uvud), over a
// TZidadUvudOptions: each box writes its value when clicked, the number field on every change.
#include <QWidget>

#include "language/ZidadUvudList.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class TZidadUvudOptions;

class TZidadUvudOptionsPanel : public QWidget {
  Q_OBJECT
public:
  explicit TZidadUvudOptionsPanel(TZidadUvudOptions& options, QWidget* parent = nullptr);

  QCheckBox* EnableBox;
  QCheckBox* CollectBox;
  QCheckBox* ExcludeBox;
  QLabel* LengthLabel;
  QSpinBox* LengthEdit;
  QLabel* LengthUnitLabel;

private:
  void UpdateEnabling();
  TZidadUvudOptions& FOptions;
};

// The list editor with the panel, as the program registers it.
class TZidadUvudListEditDialog final : public TZidadUvudListDialog {
public:
  bool Edit(TStringListRequest& request, TZidadUvudOptions& options) override;
};
