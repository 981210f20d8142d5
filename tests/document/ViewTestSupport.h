#pragma once
// A document shown as its opener shows it: the document first, then the view at the window's
// resolution, then a window of a fixed size that shows the view. Declare it after the document
// it shows.
#include <cstdint>
#include <memory>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"

namespace doctest {

class ShownDoc {
public:
  explicit ShownDoc(TDoc& doc, int32_t width = 800, int32_t height = 600, int32_t resolution = 96)
      : View(doc, resolution), Window(width, height, resolution) {
    View.SetWindow(&Window);
  }
  ~ShownDoc() { View.SetWindow(nullptr); }
  ShownDoc(const ShownDoc&) = delete;
  ShownDoc& operator=(const ShownDoc&) = delete;

  TDocView View;
  TFixedDocView Window;
};

}  // namespace doctest
