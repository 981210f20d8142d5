#pragma once
// "Quillora Tips": one tip at a time in a rich message viewer below a painted header (the bulb
// and "Did you know that ..."), Next and Previous through the tip manager's history, More...
// for the tip's help page, and whether the window opens at start-up.
#include <QImage>

#include "core/ui/Forms.h"

class QCheckBox;
class QPushButton;
class THelpManager;
class TRichViewerWidget;
class TTipManager;

class TTipForm : public TFormEx {
  Q_OBJECT
public:
  TTipForm(TTipManager& tips, THelpManager& help, QWidget* parent = nullptr);

  QPushButton* NextBtn = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* DetailsBtn = nullptr;
  QPushButton* CloseBtn = nullptr;
  QCheckBox* StartUpChkBx = nullptr;
  TRichViewerWidget* Viewer = nullptr;

private:
  void ShowTip();
  void PaintHeader(QPainter& painter, const QRect& header);

  TTipManager& FTips;
  THelpManager& FHelp;
  QImage FBulb;
};
