#pragma once
// "Table Properties" over TTablePropsModel and TTableBordersModel: six pages (Table, Row,
// Column, Cell, Borders, Shading). Every control's change goes through ControlChange, which
// hands it to the models and refreshes the pages (the changed control keeps its text). The
// Borders page shows a sample table laid out and painted by the document engine into an image;
// a click on one of its bands turns those borders on or off.
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "core/ui/Forms.h"
#include "dialogs/TableBordersModel.h"
#include "dialogs/TablePropsModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TUpDownEdit;
class TValidationEdit;
class IShadingPalette;

// The sample's paint box: it shows the form's image and reports the mouse.
class TBorderPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TBorderPaintBox(QWidget* parent);
  QImage Image;
  std::function<void(int x, int y)> OnMove;
  std::function<void(int x, int y)> OnClick;
  std::function<void()> OnLeave;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

class TTablePropsForm : public TStdDlgForm {
  Q_OBJECT
public:
  TTablePropsForm(QWidget* parent, TTablePropsModel& model, IShadingPalette& palette);
  ~TTablePropsForm() override;

  // Refreshes every page from the copies and the selection; the sender keeps its text.
  void LoadFromSelection(QObject* sender);
  // One control's change goes to the models, then the pages are refreshed.
  void ControlChange(QObject* sender);

  TTableBordersModel& Borders() { return FBorders; }
  int32_t HotBorder() const { return FHot; }
  // The sample's table in the paint box (pixels) and its bands.
  const THotRects& HotRects() const { return FHotRects; }

  QTabWidget* PageControl;
  // Table
  TUpDownEdit* TableWidthEdt;
  QComboBox* TableWidthCmbBx;
  QRadioButton* TableLAlignRadBtn;
  QRadioButton* TableCAlignRadBtn;
  QRadioButton* TableRAlignRadBtn;
  TUpDownEdit* LeftIndentEdt;
  TUpDownEdit* DefLMarginEdt;
  TUpDownEdit* DefTMarginEdt;
  TUpDownEdit* DefRMarginEdt;
  TUpDownEdit* DefBMarginEdt;
  // Row
  QPushButton* PrevRowBtn;
  QLabel* RowLbl;
  QPushButton* NextRowBtn;
  QCheckBox* RowHeightChkBx;
  QComboBox* RowHeightCmbBx;
  TUpDownEdit* RowHeightEdt;
  QCheckBox* CantSplitChkBx;
  QCheckBox* HeaderRowChkBx;
  // Column
  QPushButton* PrevColBtn;
  QLabel* ColLbl;
  QPushButton* NextColBtn;
  TUpDownEdit* ColWidthEdt;
  QComboBox* ColWidthCmbBx;
  // Cell
  TUpDownEdit* CellWidthEdt;
  QComboBox* CellWidthCmbBx;
  QRadioButton* CellTAlignRadBtn;
  QRadioButton* CellCAlignRadBtn;
  QRadioButton* CellBAlignRadBtn;
  QCheckBox* SameAsTableChkBx;
  TUpDownEdit* CellLMarginEdt;
  TUpDownEdit* CellTMarginEdt;
  TUpDownEdit* CellRMarginEdt;
  TUpDownEdit* CellBMarginEdt;
  // Borders
  QComboBox* BorderCmbBx;
  QLabel* Border2Lbl;
  TBorderPaintBox* BorderPaintBox;
  std::array<QToolButton*, 4> PresetBtns{};
  // Shading
  QComboBox* ShadingCmbBx;
  QWidget* ColorPal;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void Connect();
  void LoadTablePage(QObject* sender);
  void LoadRowPage(QObject* sender);
  void LoadColumnPage(QObject* sender);
  void LoadCellPage(QObject* sender);
  void LoadScopeBox(QComboBox* box, int32_t& code);
  void LoadBordersPage();
  void ShowWidth(TUpDownEdit* edit, QComboBox* kind, const TWidthView& view, QObject* sender, bool refreshEdit);
  void DrawBorderSample();
  void MouseMoved(int x, int y);
  void Apply(QObject* sender);

  TTablePropsModel& FModel;
  TTableBordersModel FBorders;
  IShadingPalette& FPalette;
  std::set<QObject*> FChanged;
  bool FLoaded = false;
  bool FFirstLoad = true;
  int32_t FHot = kNoHotBorder;
  uint32_t FChosenColour = 0xFF000000u;
  THotRects FHotRects{};
  std::array<int32_t, 4> FPresetPictures{-1, -1, -1, -1};
};

// Runs the dialog over the table's row copies; true when confirmed (the copies hold the edits).
bool EditTableProperties(TTablePropsModel& model, IShadingPalette& palette);
