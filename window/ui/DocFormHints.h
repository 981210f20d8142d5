#pragma once
// The tool tips of a document window's surface: the hint the window gives at the pointer shown
// with QToolTip, asked for again after the delay the hint names while the pointer stays.
class QPoint;
class QWidget;
class TDocForm;

// Shows (or hides) the window's hint for a surface point; true when one is shown.
bool ShowDocFormHint(QWidget& surface, TDocForm& form, const QPoint& point);
