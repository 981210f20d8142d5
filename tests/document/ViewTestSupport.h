#pragma once
// A document shown as its opener shows it: the document first, then a window of a fixed size
// and the view in it, freed in the reverse order. Declare it after the document it shows.
#include <cstdint>
#include <memory>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"

namespace doctest {

class ShownDoc {
public:
  explicit ShownDoc(TDoc& doc, int32_t width = 800, int32_t height = 600, int32_t resolution = 96)
      : Window(width, height, resolution), View(doc, &Window) {}
  ShownDoc(const ShownDoc&) = delete;
  ShownDoc& operator=(const ShownDoc&) = delete;

  TFixedDocView Window;
  TDocView View;
};

}  // namespace doctest
