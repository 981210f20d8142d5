#pragma once
// The "Symbols & Characters" window: a stay-on-top tool window that inserts the characters of
// any installed font into the active document, with a row of favourite symbols, the symbol's
// code in decimal or hexadecimal, its hot key, and a page of 22 special characters that run their
// own insert commands. One window per program, made on first use and hidden when closed.
#include <QTimer>
#include <QWidget>

#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/InsertSymbolModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;
class TSymbolLargePreview;

// A grid of 16 columns of character cells with a vertical scroll bar; the favourites' grid
// draws each cell in its own font.
class TCharMapWidget : public QWidget {
  Q_OBJECT
public:
  TCharMapWidget(QWidget* parent, int visibleRows);

  TCharGrid Grid;
  QString FontFamily;
  // The size of the grid for its rows at the screen's resolution.
  QSize GridSize() const;
  // The scroll bar and the painting follow the grid's state.
  void Sync();
  QScrollBar* ScrollBar() const { return FScrollBar; }
  QRect CellRect(int32_t index) const;
  // The current character enlarged over its cell (5/3 of a cell, a third of a cell up and left),
  // shown without taking the focus while the grid picks by mouse or keys.
  void ShowPreview(bool shown);
  bool PreviewShown() const;
  QWidget* Preview() const;
  // The character's own font in the favourites' grid.
  QString CellFamily(int32_t index) const;
  // The favourites' grid names a cell's font and code ("%s (%s)", the code as the edit shows it).
  QString CellHint(const QPoint& point) const;
  bool HexCodes = false;
  // The button is held on the grid: the pointer is captured.
  bool Dragging() const { return FDragging; }

  // The preview passes its presses on.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

signals:
  void CurrentChanged();
  void Activated();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  int CellWidth() const;
  int CellHeight() const;
  void PickAt(const QPoint& point);
  void EndDrag();
  void AutoScrollTick();

  QScrollBar* FScrollBar;
  bool FDragging = false;
  QTimer FAutoScroll;
  int FWheelRest = 0;
  TSymbolLargePreview* FPreview;
};

class TInsertSymbolForm : public TFloatingNonModalForm {
  Q_OBJECT
public:
  TInsertSymbolForm(QWidget* parent, IInsertSymbolHost& host);
  ~TInsertSymbolForm() override;

  // The picker: the window turns modal with OK and Cancel, only the main grid (the special
  // list's characters when given) and the code row shown, in the font (mode 1 with the font
  // box, 2 without). Answers the chosen code (and its font in fontName), 0 on Cancel; the window
  // is left exactly as it was.
  int32_t ChooseSymbol(AnsiString& fontName, int32_t initialCode, const std::vector<char16_t>* specialList, int mode);
  // 0 the tool window, 1 or 2 a picker.
  int PickerMode() const { return FPickerMode; }

  // The font and character in the main grid on the first page, the grid focused.
  void SelectSymbol(const AnsiString& font, char16_t code);
  // Refills the font box, keeping the grid's font.
  void UpdateFontList();
  // The favourites as stored lines.
  AnsiString FavoriteLines() const;

  QTabWidget* Pages;
  QLabel* FontLbl;
  QLabel* SubsetLbl;
  QLabel* FavLbl;
  QLabel* CodeLbl;
  QLabel* HotKeyLbl;
  QComboBox* FontCmbBx;
  QComboBox* SubsetCmbBx;
  TCharMapWidget* CharMap;
  TCharMapWidget* FavCharMap;
  QToolButton* AddToFavBtn;
  QToolButton* DelFavBtn;
  QLineEdit* CodeEdt;
  QRadioButton* DecRadBtn;
  QRadioButton* HexRadBtn;
  QLineEdit* HotKeyEdt;
  QPushButton* HotKeyBtn;
  QListWidget* SpecSymbLstBx;
  QPushButton* ClipBtn;
  QPushButton* CopyBtn;
  QPushButton* InsertBtn;
  QPushButton* CloseBtn;

  // The grid the code edit refers to: the favourites' grid while it is active, holds characters
  // and its current code is the edit's.
  TCharMapWidget& ActiveGrid() const;

protected:
  // The window moving leaves the enlarged character behind: it goes.
  void moveEvent(QMoveEvent* event) override;

private:
  void FontCmbBxChange();
  void SubsetCmbBxChange();
  void CharMapDblClick();
  void AddToFavBtnClick();
  void DelFavBtnClick();
  void CodeEdtChange();
  void RadBtnClick();
  void InsertBtnClick();
  void ExportBtnClick(bool toClipLibrary);
  void GridChanged(TCharMapWidget& grid);
  void SetFavorites(const std::vector<TFavoriteSymbol>& favorites, int32_t current);
  // The code is the grid's: inserted; else the messages and the font search.
  bool CheckCode(TCharMapWidget*& grid, int32_t& code);
  void ShowCode(int32_t code);
  void RefreshHotKey();
  // The code and font of the symbol the key line stands for; kUndefined when none.
  int32_t CurrentSymbol(AnsiString& font) const;
  void FillSubsets();
  void EnableButtons();

  IInsertSymbolHost& FHost;
  std::vector<TFavoriteSymbol> FFavorites;
  TCharMapWidget* FActive;
  bool FReacting = true;
  int FPickerMode = 0;
};

// The one window of the program: made on first use with the host, shown or brought to the front.
TInsertSymbolForm& ShowInsertSymbolForm(QWidget* parent, IInsertSymbolHost& host);
// The window when it was made; nullptr before.
TInsertSymbolForm* InsertSymbolFormIfAny();
void FreeInsertSymbolForm();
// The window (made when needed) as the modal symbol picker; see TInsertSymbolForm::ChooseSymbol.
int32_t ChooseSymbol(QWidget* parent, IInsertSymbolHost& host, AnsiString& fontName, int32_t initialCode,
                     const std::vector<char16_t>* specialList, int mode);
