#include "shell/ui/ColorPal.h"

#include <QPainter>
#include <QPixmap>

#include "core/Colors.h"
#include "core/FileDialogs.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/ColorPalette.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

QColor ToQColor(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

constexpr uint32_t kNoSwatch = 0xFE000000u;

}  // namespace

TColorPal::TColorPal(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ColorPal"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  RunColorDialog = [](uint32_t& color) {
    TColorDialog dialog;
    dialog.Color = color;
    if (!dialog.Execute()) return false;
    color = dialog.Color;
    return true;
  };
}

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
  const std::vector<uint32_t> colors = PaletteSwatchColors(custom, MaxColors, CurrentColor, TopValues, ExtraTopButton);
  const TPaletteLayout layout = PaletteLayout(static_cast<int32_t>(colors.size()), ExtraTopButton);
  for (QToolButton* button : FButtons) delete button;
  FButtons.clear();
  FValues.clear();
  delete FMoreColors;
  delete FCustomize;
  setFixedSize(layout.Size.Width, layout.Size.Height);
  const auto place = [](QWidget& widget, const TRect& rect) {
    widget.setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  };
  // A flat button showing its glyph, choosing the value.
  const auto addButton = [this, &place](const QString& name, const TRect& rect, const QPixmap& glyph, const QString& hint,
                                         uint32_t value) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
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
  FCustomize->setEnabled(static_cast<bool>(EditPalette));
  place(*FCustomize, layout.Customize);
  connect(FCustomize, &QToolButton::clicked, this, [this] {
    if (!EditPalette) return;
    EditPalette();
    BuildButtons();
    if (OnDone) OnDone();
  });
  for (QToolButton* button : FButtons) button->show();
  FMoreColors->show();
  FCustomize->show();
  UpdateButtonStates();
  if (OnRebuilt) OnRebuilt();
}

QString TColorPal::HotKeyTextOf(uint32_t value) const {
  if (!ShowHotKeys || (Command != 704 && Command != 705)) return {};
  // The colour keys: list 3 holds the highlight colours, list 2 the font colours.
  const uint32_t key = HotKeyManager().FindParamKey(Command == 704 ? 3 : 2, "", static_cast<int32_t>(value));
  return key == 0 ? QString() : ToolbarText(THotKeyManager::HotKeyToText(key));
}

void TColorPal::UpdateButtonStates() {
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->setChecked(FValues[i] == CurrentColor);
}

void TColorPal::ButtonClicked(uint32_t value) {
  CurrentColor = value;
  UpdateButtonStates();
  if (OnChange) OnChange();
}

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

void TColorPalForm::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  if (OnHidden) OnHidden();
}
