#pragma once
// "Font Sizes": the predefined sizes (half-points, ascending) that fill the size box and serve the
// grow and shrink commands. The list is edited here; OK hands it to the caller.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TFontSizesModel {
public:
  // sizes: the program's list; an empty one stands for the built-in sizes.
  explicit TFontSizesModel(const std::vector<int32_t>& sizes);

  const std::vector<int32_t>& Sizes() const { return FSizes; }
  // A size as the list shows it: points with ".5" for an odd half-point (21 is "10.5").
  static AnsiString Text(int32_t halfPoints);
  int Selected() const { return FSelected; }
  void Select(int index);

  // "&Add" of a size in tenths of a point (the edit's value): rounded to half-points; a size
  // already listed is selected, else it is inserted in order and selected. The index selected.
  int Add(int32_t tenths);
  // "&Remove" of the selected size; the last one is kept, with a message. False when refused.
  bool Remove();
  // "Restore &Default": the built-in sizes, the first selected.
  void RestoreDefault();
  // "Restore &Default" is offered unless the list is the built-in one.
  bool RestoreEnabled() const;

private:
  std::vector<int32_t> FSizes;
  int FSelected = 0;
};

// What the size edit accepts, in tenths of a point: 2.0 to 2000.0 points.
inline constexpr int32_t kFontSizeEditMin = 20, kFontSizeEditMax = 20000;
