#pragma once
// The language dialogs' speed buttons show pictures of the toolbar's buttons (the AutoCorrect
// pop-up's "add exception" and "options" buttons, the AutoCorrect options' character map). The
// main window registers where the pictures come from at start-up; a button keeps its text
// caption when no picture source is registered (a dialog shown on its own) or the toolbar has no
// picture of that id.
#include <QPixmap>

#include <cstdint>
#include <functional>

class QToolButton;

using TToolbarPictureSource = std::function<QPixmap(int32_t id)>;
void RegisterSpeedButtonPictures(TToolbarPictureSource source);
// Shows the toolbar picture of the id on the button (its text stays as the hint's fallback).
void SetSpeedButtonPicture(QToolButton& button, int32_t id);
