#include "platform/ui/QtSystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

uint32_t WindowsColor(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
         (static_cast<uint32_t>(color.blue()) << 16);
}

// The palette role that plays an index on this desktop; false for an index the palette has no
// counterpart of (captions, borders, the desktop itself), which keeps its usual colour.
bool PaletteRole(int index, QPalette::ColorGroup& group, QPalette::ColorRole& role) {
  group = QPalette::Active;
  switch (index) {
    case SysColor::Window: role = QPalette::Base; return true;
    case SysColor::WindowText: role = QPalette::Text; return true;
    case SysColor::Highlight: role = QPalette::Highlight; return true;
    case SysColor::HighlightText: role = QPalette::HighlightedText; return true;
    case SysColor::BtnFace:
    case SysColor::MenuBar:
    case 4:  // menu
      role = QPalette::Button;
      return true;
    case SysColor::BtnShadow: role = QPalette::Dark; return true;
    case SysColor::GrayText:
      group = QPalette::Disabled;
      role = QPalette::Text;
      return true;
    case SysColor::BtnText:
    case 7:  // menu text
      role = QPalette::ButtonText;
      return true;
    case SysColor::BtnHighlight: role = QPalette::Light; return true;
    case 21: role = QPalette::Shadow; return true;    // 3-D dark shadow
    case 22: role = QPalette::Midlight; return true;  // 3-D light
    case SysColor::InfoText: role = QPalette::ToolTipText; return true;
    case SysColor::InfoBk: role = QPalette::ToolTipBase; return true;
    case SysColor::MenuHilight: role = QPalette::Highlight; return true;
    default: return false;
  }
}

}  // namespace

uint32_t TQtSystemColors::SysColor(int index) const {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  if (!qApp || !PaletteRole(index, group, role)) return DefaultSysColor(index);
  return WindowsColor(QGuiApplication::palette().color(group, role));
}
