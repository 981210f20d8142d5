#pragma once
// The level text editor of the Bullets and Numbering dialog as a widget: it paints the items of
// its model (a placeholder as the number it stands for on its level's colour) with a caret of its
// own, and passes keys, typed text, pastes and clicks to the model.
#include <QWidget>

#include <functional>

#include "dialogs/LevelTextEditModel.h"

class TLevelTextEdit : public QWidget {
  Q_OBJECT
public:
  // The background colour and the text a placeholder (0..8) shows.
  using TGetPlaceholder = std::function<void(int32_t placeholder, QColor& color, QString& text)>;

  explicit TLevelTextEdit(QWidget* parent, TGetPlaceholder getPlaceholder);

  TLevelTextEditModel& Model() { return FModel; }
  // Loads the text with the caret before position caret.
  void SetText(const WideString& text, int32_t caret);
  // Called after every edit.
  std::function<void()> OnTextChanged;
  // Measures again (a placeholder's text changed) and repaints.
  void Remeasure();
  // The beeps so far (an edit the editor refused).
  int32_t BeepCount() const { return FBeeps; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QString ItemText(char16_t item, QColor* color) const;
  void Edited(bool done);

  TGetPlaceholder FGetPlaceholder;
  TLevelTextEditModel FModel;
  int32_t FBeeps = 0;
};
