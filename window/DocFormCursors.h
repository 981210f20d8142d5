#pragma once
// The cursors of a document window and the one the pointer shows over each zone while nothing
// is tracked. Numbers 1 to 7 are the system's cursors, the others the program's own.
#include <cstdint>

#include "window/DocHitInfo.h"

enum TControlCursor : int32_t {
  crArrow = 1, crSizeNESW = 2, crSizeNS = 3, crSizeNWSE = 4, crSizeWE = 5, crWait = 6, crNo = 7,
  crDragText = 8, crNormCar = 9, crItCar = 10, crSelLine = 11, crDupText = 12, crFBrNormCar = 13, crFBrItCar = 14,
  crFBrNormArr = 15, crFBrSelLine = 16, crHand = 17, crFist = 18, crMagnGlass = 19, crFinger = 20,
  crHltNormCar = 21, crHltItCar = 22, crHltNormArr = 23, crHltSelLine = 24, crFntClrNormCar = 25,
  crFntClrItCar = 26, crFntClrNormArr = 27, crFntClrSelLine = 28, crFmtPick = 29, crWheelStationary = 39,
  crSelBul = 42, crFootnote = 43, crHideWhiteSpace = 44, crShowWhiteSpace = 45, crSelectTableCell = 46,
  crSelectTableCol = 47, crHSplit = 48, crVSplit = 49, crMoveTable = 50,
};

// What the hover cursor depends on: the hit and the state of the window and its document.
struct THoverState {
  TDocHitInfo Hit;
  int32_t PointMode = 0;
  bool CtrlDown = false;
  bool CtrlClickFollows = true;  // the option "CtrlClkToFollowHLink"
  bool SomethingSelected = false;
  bool HideWhiteSpace = false;
  bool HeaderFooterEdited = false;
  bool OnHeaderFooterBox = false;
  bool Inactive = false;         // the text under the point lies outside the story being edited
  bool OverHyperlink = false;
  bool OverNote = false;
  bool Italic = false;
};

int32_t HoverCursor(const THoverState& state);
