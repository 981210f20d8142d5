/*
 * Translates between dialog controls and the values of a format record, and attaches labels and
 * menus to the controls, without keeping state of its own.
 */
#include "dialogs/ui/FormatDialogControls.h"

#include <QLabel>
#include <QMenu>

#include "core/NumberEditText.h"
#include "core/ui/ValidationEdit.h"

std::optional<std::optional<int32_t>> EditInput(const TValidationEdit& edit) {
  // The inner type is spelled out so that the outer optional is filled with an empty one; the
  // plain nullopt below means no usable input.
  if (edit.text().trimmed().isEmpty()) return std::optional<int32_t>();
  if (!edit.IsValid()) return std::nullopt;
  return std::optional<int32_t>(DecimalTextToInt(edit.ParseText()));
}

QLabel* BuddyLabel(const char* caption, QWidget* box) {
  auto* label = new QLabel(QString::fromUtf8(caption), box->parentWidget());
  label->setBuddy(box);
  return label;
}

void AddUndefinedStateMenu(QWidget& control, int slot, bool patterns, std::function<void()> undefine) {
  control.setProperty("Tag", slot);
  if (!patterns) return;
  control.setContextMenuPolicy(Qt::CustomContextMenu);
  // The control is also the connection's context, so the handler goes away with it and its
  // reference stays valid. Dismissing the menu gives null and runs nothing.
  QObject::connect(&control, &QWidget::customContextMenuRequested, &control,
                   [&control, undefine = std::move(undefine)](const QPoint& point) {
                     QMenu menu;
                     QAction* undefined = menu.addAction(QStringLiteral("Set &Undefined State"));
                     if (menu.exec(control.mapToGlobal(point)) == undefined) undefine();
                   });
}

Qt::CheckState CheckOf(int32_t value) {
  return value == kUndefined ? Qt::PartiallyChecked : value != 0 ? Qt::Checked : Qt::Unchecked;
}

WideString Wide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }
