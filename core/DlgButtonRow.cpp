/*
 * Works out the rectangles of a dialog's buttons from a short string that gives each kind its
 * place in the row. LayoutDlgButtons takes the sizes as they are, so a caller passes them through
 * ScaledTo first on a screen of another resolution.
 */
#include "core/DlgButtonRow.h"

#include "core/MeasureUnits.h"

TDlgButtonMetrics TDlgButtonMetrics::ScaledTo(int32_t dpi) const {
  TDlgButtonMetrics scaled;
  scaled.ButtonWidth = ScaleToScreenDpi(ButtonWidth, dpi);
  scaled.ButtonHeight = ScaleToScreenDpi(ButtonHeight, dpi);
  scaled.HorMargin = ScaleToScreenDpi(HorMargin, dpi);
  scaled.VerMargin = ScaleToScreenDpi(VerMargin, dpi);
  scaled.Clearance = ScaleToScreenDpi(Clearance, dpi);
  return scaled;
}

std::vector<TDlgButtonPlace> LayoutDlgButtons(const std::string& buttonIndexes, const TDlgButtonMetrics& metrics,
                                              TDlgButtonAlignment alignment, int32_t clientWidth,
                                              int32_t clientHeight) {
  const std::string indexes = buttonIndexes.substr(0, kDlgButtonKinds);
  int32_t n = 0;
  for (char c : indexes)
    if (c != ' ') ++n;

  const int32_t step = metrics.ButtonWidth + metrics.Clearance;
  // The test for n keeps an empty row at width 0 instead of minus one gap. Two default buttons
  // need 2 x 74 + 6 = 154; right-aligned in 300 they start at 138 and 218.
  const int32_t rowWidth = n * metrics.ButtonWidth + (n > 0 ? (n - 1) * metrics.Clearance : 0);
  int32_t rowLeft = clientWidth - rowWidth - metrics.HorMargin;
  if (alignment == TDlgButtonAlignment::dbaLeft) rowLeft = metrics.HorMargin;
  if (alignment == TDlgButtonAlignment::dbaCentered) rowLeft = (clientWidth - rowWidth) / 2;

  std::vector<TDlgButtonPlace> places;
  // Going by place, not kind, yields left-to-right order: "10" puts Cancel first, then OK.
  for (int32_t place = 0; place < n; ++place) {
    for (size_t kind = 0; kind < indexes.size(); ++kind) {
      if (indexes[kind] != '0' + place) continue;
      TDlgButtonPlace button;
      button.Kind = static_cast<uint8_t>(kind);
      button.Left = rowLeft + place * step;
      button.Top = clientHeight - metrics.VerMargin - metrics.ButtonHeight;
      button.Width = metrics.ButtonWidth;
      button.Height = metrics.ButtonHeight;
      places.push_back(button);
    }
  }
  return places;
}
