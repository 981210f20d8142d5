#pragma once
// The colour palette: a grid of the user's colours under one or two wide buttons for special
// values ("Auto", "(None)"), with "More Colors..." and "Customize..." below; and the borderless
// pop-up that holds one. Choices are answered by callbacks, never by a nested event loop.
#include <QComboBox>
#include <QFrame>
#include <QToolButton>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TColorPal : public QFrame {
  Q_OBJECT
public:
  explicit TColorPal(QWidget* parent);

  // Rebuilds every button from the custom palette and sizes the control.
  void BuildButtons();
  // Presses the button whose value is CurrentColor.
  void UpdateButtonStates();

  std::array<uint32_t, 2> TopValues{0xFF000000u, 0xFF000000u};
  std::array<uint32_t, 2> TopSwatches{0xFE000000u, 0xFE000000u};
  std::array<QString, 2> TopCaptions;
  int32_t ExtraTopButton = 0;
  uint32_t CurrentColor = 0x80000000u;
  // The toolbar command the palette serves: for the highlight (704) and the font colour (705)
  // the hints name the hot key that applies a value, while ShowHotKeys is set.
  int32_t Command = 0;
  bool ShowHotKeys = false;
  int32_t MaxColors = 0;
  // The palette's colours, the automatic entry first; the option store's palette when empty.
  std::vector<uint32_t> CustomPalette;

  std::function<void()> OnRebuilt;
  std::function<void()> OnChange;
  std::function<void()> OnDone;
  // The colour dialog: starts at the colour, true on OK. Built in: the platform's dialog.
  std::function<bool(uint32_t& color)> RunColorDialog;
  // The palette editor; built in: none (the button stays disabled).
  std::function<void()> EditPalette;

  // Swatch and top buttons in layout order (for tests and the key hints).
  const std::vector<QToolButton*>& Buttons() const { return FButtons; }
  QToolButton* MoreColorsButton() const { return FMoreColors; }

private:
  // The text of the hot key that applies the value through Command, "" when none does.
  QString HotKeyTextOf(uint32_t value) const;
  void ButtonClicked(uint32_t value);
  void MoreColorsClicked();

  std::vector<QToolButton*> FButtons;
  std::vector<uint32_t> FValues;
  QToolButton* FMoreColors = nullptr;
  QToolButton* FCustomize = nullptr;
};

// The pop-up holding a palette; it closes on Esc and on a click elsewhere.
class TColorPalForm : public QFrame {
  Q_OBJECT
public:
  explicit TColorPalForm(QWidget* parent);
  TColorPal& Palette() { return *FPalette; }
  void HidePalette() { hide(); }
  std::function<void()> OnHidden;

protected:
  void hideEvent(QHideEvent* event) override;

private:
  TColorPal* FPalette;
};

// A colour box: shows the chosen colour (the first top value as its swatch and caption) and drops
// its palette down instead of a list. Its items are the first top value and the colours offered,
// so the chosen colour is also its current item.
class TColorPalComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TColorPalComboBox(QWidget* parent);

  // The palette's top values, captions and swatches; set them before Fill.
  TColorPal& Palette() { return FForm->Palette(); }
  const TColorPal& Palette() const { return FForm->Palette(); }
  TColorPalForm& PaletteForm() { return *FForm; }
  // The colours offered after the first top value; the option store's palette when empty.
  void Fill(const std::vector<uint32_t>& colors);
  // The value shown: the first top value when nothing else is chosen.
  uint32_t Color() const;
  // Selects the colour, adding it when the box lacks it.
  void SetColor(uint32_t color);
  // A colour was chosen in the palette (after the box shows it).
  std::function<void()> OnChange;

  // Drops the palette down below the box.
  void showPopup() override;
  void hidePopup() override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TColorPalForm* FForm;
  std::vector<uint32_t> FColors;
};
