#pragma once
// Menu items measured as a fixed-pitch font would: 7 pixels a character of the caption (the key
// text after a TAB 20 pixels further), 18 pixels high, separators 9. It stands where the menu
// font measures, so that the editor's layout can be checked to the pixel.
#include <utility>

#include "shell/MenuEditorModel.h"

namespace testsupport {

class TFixedMenuMeasure final : public IMenuEditorHost {
public:
  std::pair<int, int> MeasureItem(const TMenuNode& item, bool) override {
    if (item.Caption == "-") return {20, 9};
    const size_t tab = item.Caption.find('\t');
    const int width = static_cast<int>(item.Caption.size()) * 7 + (tab == AnsiString::npos ? 0 : 20);
    return {width, 18};
  }
};

}  // namespace testsupport
