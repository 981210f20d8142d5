#pragma once
// What the format dialogs' controls share: reading a numeric edit into the record, labels whose
// key moves the focus to their box, and the "Set Undefined State" menu of pattern dialogs.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QWidget;
class TValidationEdit;

// What an edit's text gives the record now (the edit's own value may follow the text later): an
// empty edit nullopt inside, a number that number; text that is no valid number gives nothing
// and changes nothing.
std::optional<std::optional<int32_t>> EditInput(const TValidationEdit& edit);
// A label whose key moves the focus to box (same parent).
QLabel* BuddyLabel(const char* caption, QWidget* box);
// The control's Tag is its slot; with patterns its context menu offers "Set &Undefined State",
// which runs undefine.
void AddUndefinedStateMenu(QWidget& control, int slot, bool patterns, std::function<void()> undefine);
