/*
 * Builds the colour palette's buttons, the pop-up frame that sizes itself to them, and a combo box
 * that opens that pop-up in place of its own list. Colours travel as 32-bit values with red in the
 * lowest byte, and values from 0xFE000000 up mark special entries. A click stores its value in the
 * palette's CurrentColor and reports through OnChange; the box then hides the pop-up, selects the
 * value among its items and tells its owner. Buttons take their looks from the palette's fields
 * when they are built, so owners set those fields first and call BuildButtons afterwards.
 */
#include "shell/ui/ColorPal.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "core/Colors.h"
#include "core/FileDialogs.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/EditColPalForm.h"
#include "shell/toolbars/ColorPalette.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

// 0x000000FF gives pure red and 0x00FF0000 pure blue. The top byte is dropped, so 0xFF000000 comes
// out black, just like 0.
QColor ToQColor(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// A top button with this swatch value shows its caption without a colour square.
constexpr uint32_t kNoSwatch = 0xFE000000u;

}  // namespace

TColorPal::TColorPal(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ColorPal"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  // The caller's colour is written only on OK, so a cancelled dialog leaves it as it was.
  RunColorDialog = [](uint32_t& color) {
    TColorDialog dialog;
    dialog.Color = color;
    if (!dialog.Execute()) return false;
    color = dialog.Color;
    return true;
  };
}

// FButtons and FValues are filled in step, top buttons first and then swatches; UpdateButtonStates
// relies on the same index meaning the same button in both.
void TColorPal::BuildButtons() {
  std::vector<uint32_t> custom = CustomPalette;
  if (custom.empty()) {
    const std::vector<uint32_t>& stored = Options().Colors.Palette;
    if (!stored.empty()) {
      custom = stored;
    } else {
      custom.push_back(0xFF000000u);
      custom.insert(custom.end(), kBuiltinPalette.begin(), kBuiltinPalette.end());
    }
  }
  // The layout is computed for exactly as many swatches as there are colours, because the loop
  // further down uses one index for both.
  const std::vector<uint32_t> colors = PaletteSwatchColors(custom, MaxColors, CurrentColor, TopValues, ExtraTopButton);
  const TPaletteLayout layout = PaletteLayout(static_cast<int32_t>(colors.size()), ExtraTopButton);
  for (QToolButton* button : FButtons) delete button;
  FButtons.clear();
  FValues.clear();
  delete FMoreColors;
  delete FCustomize;
  setFixedSize(layout.Size.Width, layout.Size.Height);
  // Right and Bottom are exclusive: Left 4 and Right 22 make a width of 18.
  const auto place = [](QWidget& widget, const TRect& rect) {
    widget.setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  };
  // A flat button showing its glyph, choosing the value.
  const auto addButton = [this, &place](const QString& name, const TRect& rect, const QPixmap& glyph, const QString& hint,
                                         uint32_t value) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click toggles a checkable button by itself; ButtonClicked then sets the states again from
    // CurrentColor, so clicking the pressed button leaves it pressed.
    button->setCheckable(true);
    place(*button, rect);
    button->setIcon(glyph);
    button->setIconSize(glyph.size());
    button->setToolTip(PlainToolTip(hint));
    connect(button, &QToolButton::clicked, this, [this, value] { ButtonClicked(value); });
    FButtons.push_back(button);
    FValues.push_back(value);
  };
  for (size_t i = 0; i < layout.TopButtons.size(); ++i) {
    QPixmap glyph(156, 20);
    glyph.fill(palette().color(QPalette::Button));
    QPainter painter(&glyph);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen makes the outline one pixel larger than the size given: it covers x 1 to 154
    // and y 1 to 18, which leaves a margin of one pixel around the 156 by 20 glyph.
    painter.drawRect(1, 1, 153, 17);
    if (TopSwatches[i] != kNoSwatch) {
      painter.drawRect(4, 3, 13, 13);
      painter.fillRect(5, 4, 12, 12, ToQColor(TopSwatches[i]));
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(14, 0, 156 - 14, 20), Qt::AlignCenter, TopCaptions[i]);
    painter.end();
    // The first top button's hint is the hot key that applies its value, when there is one.
    const QString key = i == 0 ? HotKeyTextOf(TopValues[i]) : QString();
    addButton(QStringLiteral("PaletteTop%1").arg(i), layout.TopButtons[i], glyph, key.isEmpty() ? TopCaptions[i] : key,
              TopValues[i]);
  }
  for (size_t i = 0; i < colors.size(); ++i) {
    QPixmap glyph(18, 18);
    glyph.fill(palette().color(QPalette::Button));
    QPainter painter(&glyph);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(2, 2, 13, 13);
    painter.fillRect(3, 3, 12, 12, ToQColor(colors[i]));
    painter.end();
    const QString name = ToolbarText(TColorManager::GetColorName(colors[i]));
    const QString key = HotKeyTextOf(colors[i]);
    addButton(QStringLiteral("PaletteColor%1").arg(i), layout.Swatches[i], glyph,
              key.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, key), colors[i]);
  }
  FMoreColors = new QToolButton(this);
  FMoreColors->setObjectName(QStringLiteral("MoreColors"));
  FMoreColors->setText(QStringLiteral("More Colors..."));
  place(*FMoreColors, layout.MoreColors);
  connect(FMoreColors, &QToolButton::clicked, this, [this] { MoreColorsClicked(); });
  FCustomize = new QToolButton(this);
  FCustomize->setObjectName(QStringLiteral("CustomizeColors"));
  FCustomize->setText(QStringLiteral("Customize..."));
  // Decided at build time: an EditPalette set later enables the button only after the next
  // BuildButtons.
  FCustomize->setEnabled(static_cast<bool>(EditPalette));
  place(*FCustomize, layout.Customize);
  connect(FCustomize, &QToolButton::clicked, this, [this] {
    if (!EditPalette) return;
    EditPalette();
    BuildButtons();
    if (OnDone) OnDone();
  });
  // Child widgets added to a parent that is already visible stay hidden until they are shown
  // explicitly.
  for (QToolButton* button : FButtons) button->show();
  FMoreColors->show();
  FCustomize->show();
  UpdateButtonStates();
  // Comes last, when the control has its final size, which the pop-up copies.
  if (OnRebuilt) OnRebuilt();
}

QString TColorPal::HotKeyTextOf(uint32_t value) const {
  if (!ShowHotKeys || (Command != 704 && Command != 705)) return {};
  // The colour keys: list 3 holds the highlight colours, list 2 the font colours.
  const uint32_t key = HotKeyManager().FindParamKey(Command == 704 ? 3 : 2, "", static_cast<int32_t>(value));
  return key == 0 ? QString() : ToolbarText(THotKeyManager::HotKeyToText(key));
}

void TColorPal::UpdateButtonStates() {
  // Values are compared, not positions: when no button has the current value, none stays pressed.
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->setChecked(FValues[i] == CurrentColor);
}

void TColorPal::ButtonClicked(uint32_t value) {
  CurrentColor = value;
  UpdateButtonStates();
  if (OnChange) OnChange();
}

// The dialog starts from the colour last picked this way, not from the current one. OnDone runs
// after a cancel too, so the owner can take the focus back; OnChange follows only a real choice.
// The rebuild passes the new CurrentColor to the swatch list, which pressing buttons alone would
// not do.
void TColorPal::MoreColorsClicked() {
  uint32_t color = static_cast<uint32_t>(Options().Colors.MoreCols);
  const bool chosen = RunColorDialog && RunColorDialog(color);
  if (OnDone) OnDone();
  if (!chosen) return;
  Options().Colors.MoreCols = static_cast<int32_t>(color);
  CurrentColor = color;
  BuildButtons();
  if (OnChange) OnChange();
}

TColorPalForm::TColorPalForm(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setObjectName(QStringLiteral("ColorPalForm"));
  FPalette = new TColorPal(this);
  FPalette->OnRebuilt = [this] { setFixedSize(FPalette->size()); };
}

// Catches each way of closing, whether by HidePalette, Esc or a click elsewhere, so the box can
// repaint without its focus frame.
void TColorPalForm::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  if (OnHidden) OnHidden();
}

// ---------------------------------------------------------------------------- the colour box

namespace {

QIcon BoxSwatch(uint32_t color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

// Red comes first in the text: 0x000080FF reads "#FF8000".
QString BoxColorText(uint32_t color) {
  return QString::asprintf("#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

TColorPalComboBox::TColorPalComboBox(QWidget* parent) : QComboBox(parent) {
  FForm = new TColorPalForm(this);
  // The value is no colour until the owner says otherwise.
  Palette().TopValues[0] = 0x80000000u;
  // The pop-up goes first and the box takes the colour next, so the owner's handler already reads
  // the new value from Color().
  Palette().OnChange = [this] {
    FForm->HidePalette();
    SetColor(Palette().CurrentColor);
    if (OnChange) OnChange();
  };
  // After a dialog launched from the palette the box has the focus again.
  Palette().OnDone = [this] { setFocus(); };
  // "Customize..." edits the option store's palette, which the box offers unless told otherwise.
  Palette().EditPalette = [this] {
    // A box with colours of its own does not show the stored palette, so an edit of it changes
    // nothing here.
    if (!EditOptionsColorPalette(Palette().RunColorDialog) || !FColors.empty()) return;
    // Fill goes back to the first item, so the choice is kept aside; SetColor adds it again if the
    // edited palette no longer has it.
    const uint32_t color = Color();
    Fill(FColors);
    SetColor(color);
  };
  FForm->OnHidden = [this] { update(); };
}

void TColorPalComboBox::Fill(const std::vector<uint32_t>& colors) {
  FColors = colors;
  // Clearing and refilling would otherwise emit index changes that look like choices by the user.
  const QSignalBlocker blocker(this);
  clear();
  const TColorPal& palette = Palette();
  addItem(BoxSwatch(palette.TopSwatches[0]), palette.TopCaptions[0], QVariant::fromValue(palette.TopValues[0]));
  std::vector<uint32_t> offered = colors;
  if (offered.empty()) {
    offered = Options().Colors.Palette;
    if (offered.empty()) offered.assign(kBuiltinPalette.begin(), kBuiltinPalette.end());
  }
  for (const uint32_t color : offered) {
    if (color >= 0xFE000000u) continue;  // the automatic entry and empty swatches
    addItem(BoxSwatch(color), BoxColorText(color), QVariant::fromValue(color));
  }
  setCurrentIndex(0);
}

uint32_t TColorPalComboBox::Color() const {
  return currentIndex() < 0 ? Palette().TopValues[0] : currentData().value<uint32_t>();
}

// A colour not offered is appended and stays in the list until the next Fill.
void TColorPalComboBox::SetColor(uint32_t color) {
  for (int i = 0; i < count(); ++i)
    if (itemData(i).value<uint32_t>() == color) {
      setCurrentIndex(i);
      update();
      return;
    }
  addItem(BoxSwatch(color), BoxColorText(color), QVariant::fromValue(color));
  setCurrentIndex(count() - 1);
  update();
}

// The base class is not called, since it would open the ordinary list.
void TColorPalComboBox::showPopup() {
  TColorPal& palette = Palette();
  palette.CurrentColor = Color();
  // An empty custom palette sends BuildButtons to the stored colours; the box's own colours get
  // the automatic entry put in front.
  palette.CustomPalette.clear();
  if (!FColors.empty()) {
    palette.CustomPalette.push_back(0xFF000000u);
    palette.CustomPalette.insert(palette.CustomPalette.end(), FColors.begin(), FColors.end());
  }
  palette.BuildButtons();
  // At the box's left, just below it.
  FForm->move(mapToGlobal(QPoint(0, height())));
  FForm->show();
  update();
}

void TColorPalComboBox::hidePopup() {
  FForm->HidePalette();
  QComboBox::hidePopup();
}

void TColorPalComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // With text and icon cleared the style draws only the frame and the arrow; the field is painted
  // below.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.fillRect(field, palette().color(QPalette::Base));
  const TColorPal& colors = Palette();
  const uint32_t value = Color();
  // 0x80000000 that is not the first top value means no colour to show, and the field stays blank.
  if (value != 0x80000000u || value == colors.TopValues[0]) {
    const int side = std::max(field.height() - 2, 4);
    QRect swatch(field.left() + 1, field.top() + (field.height() - side) / 2, side, side);
    int top = -1;
    uint32_t fill = value;
    if (value == colors.TopValues[0]) {
      top = 0;
    } else if (colors.ExtraTopButton == 1 && value == colors.TopValues[1]) {
      top = 1;
    } else {
      // A colour of its own fills the box to its right edge.
      swatch.setRight(field.right() - 2);
    }
    if (top >= 0) fill = colors.TopSwatches[static_cast<size_t>(top)];
    if (fill != kNoSwatch) {
      painter.fillRect(swatch, palette().color(QPalette::Dark));
      painter.fillRect(swatch.adjusted(1, 1, -1, -1), ToQColor(fill));
    }
    if (top >= 0) {
      painter.setPen(palette().color(QPalette::WindowText));
      // QRect::right() is the last pixel inside, so one more leaves the square and seven make the
      // gap: a square from 4 to 19 puts the caption at 27.
      painter.drawText(QRect(swatch.right() + 1 + 7, field.top(), field.right() - swatch.right() - 7, field.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, colors.TopCaptions[static_cast<size_t>(top)]);
    }
  }
  if (hasFocus() || FForm->isVisible()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = field;
    focus.backgroundColor = palette().color(QPalette::Base);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
