#pragma once
// The desktop's colours by Windows system-colour index, which settings, colour schemes and
// drawing code store and ask for. The values are Windows colours (0x00BBGGRR).
//
// The logic libraries have no desktop: they read a built-in table of the usual light theme until
// the user-interface layer registers a source that follows the real theme.
#include <cstdint>

namespace SysColor {
inline constexpr int Window = 5;
inline constexpr int WindowText = 8;
inline constexpr int Highlight = 13;
inline constexpr int HighlightText = 14;
inline constexpr int BtnFace = 15;
inline constexpr int BtnShadow = 16;
inline constexpr int GrayText = 17;
inline constexpr int BtnText = 18;
inline constexpr int BtnHighlight = 20;
inline constexpr int InfoText = 23;
inline constexpr int InfoBk = 24;
inline constexpr int MenuHilight = 29;
inline constexpr int MenuBar = 30;
// Indexes run from 0 to Last.
inline constexpr int Last = 30;
}  // namespace SysColor

class ISystemColorSource {
public:
  virtual ~ISystemColorSource() = default;
  // The colour of an index from 0 to SysColor::Last.
  virtual uint32_t SysColor(int index) const = 0;
};

// The colour of a system-colour index; black for an index out of range.
uint32_t GetSysColor(int index);
// The built-in light-theme colour of an index (what GetSysColor answers without a source).
uint32_t DefaultSysColor(int index);
// Registers the source that GetSysColor asks (not owned; nullptr returns to the built-in table).
// The caller keeps it alive until it is unregistered.
void SetSystemColorSource(const ISystemColorSource* source);
