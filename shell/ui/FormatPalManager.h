#pragma once
// The Format Palette page: the palette's formats, each drawn in its own look by the document
// engine in a 23-pixel row, the "Popup descriptions" box and the buttons that move the
// highlighted format up and down. Its rules are TFormatPalManagerModel's; the page registers
// itself so that the object commands (15800 .. 15830) reach it.
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "shell/toolbars/FormatPalManagerModel.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TMainFormToolbarHost;

// The list: one empty row per format, painted through an off-screen image by the palette.
class TFormatPalListBox : public QListWidget {
  Q_OBJECT
public:
  TFormatPalListBox(TFormatPalManagerModel& model, QWidget* parent);
  static constexpr int kItemHeight = 23;
  // The row's picture: the entry in Format Brush mode with its match frames, else framed blue
  // when highlighted.
  QImage ItemImage(int row, const QSize& size) const;

protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void ShowHint();

  TFormatPalManagerModel& FModel;
  QTimer FHintTimer;
  QPoint FHintPos;
};

class TFormatPalManager : public QWidget {
  Q_OBJECT
public:
  TFormatPalManager(TMainFormToolbarHost& toolbars, QWidget* parent = nullptr);
  ~TFormatPalManager() override;

  TFormatPalManagerModel& Model() { return *FModel; }
  // The list holds a row per format, the highlight where the model has it; the buttons and the
  // box follow.
  void RefreshList();

  QLabel* FormatsLbl;
  TFormatPalListBox* ListBox;
  QCheckBox* ShowDescChkBx;
  QToolButton* UpBtn;
  QToolButton* DownBtn;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void LayOut();

  std::unique_ptr<IFormatPalManagerHost> FHost;
  std::unique_ptr<TFormatPalManagerModel> FModel;
  bool FRefreshing = false;
};
