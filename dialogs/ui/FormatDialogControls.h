#pragma once
// What the format dialogs' controls share: reading a numeric edit into the record, labels whose
// key moves the focus to their box, check boxes showing a slot, and the "Set Undefined State"
// menu of pattern dialogs.
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/Types.h"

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
// A check box's state for a slot: undefined shows as partly checked, any other non-zero value as
// checked.
Qt::CheckState CheckOf(int32_t value);
// An ASCII text (a unit's suffix) as the edits' wide text.
WideString Wide(const char* text);
