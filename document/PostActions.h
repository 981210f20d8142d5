#pragma once
// What an edit leaves for the post-edit work: the first page to repaginate, the text to
// repaint, the caret and selection to restore and the point to bring into view. A document
// keeps two: the outer one and a nested one used while recording is suspended.
#include <cstdint>

#include "core/Types.h"
#include "document/CompoundFragment.h"
#include "document/Positions.h"

struct TScrollTarget {
  int32_t X = kUndefined;  // twips; kUndefined = nothing to bring into view
  int32_t Y = 0;
  TDocPos Line;            // the position of the line the offsets are measured from
};

class TPostActions {
public:
  TPostActions() { Reset(); }

  int32_t FirstPageToRepaginate = kUndefined;
  TDocRange RepaintRange{};
  TDocPos Caret;
  TCompoundFragment Selection;
  TScrollTarget ScrollTarget;

  // Nothing pending; the caret stays as left by the operation.
  void Reset() {
    FirstPageToRepaginate = kUndefined;
    RepaintRange = TDocRange{};
    Selection.Clear();
    ScrollTarget = TScrollTarget{};
  }
};
