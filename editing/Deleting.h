#pragma once
// Deleting and moving text: which paragraph marks go with a range, how tables, sections, notes
// and headers stay whole, which format the joined paragraph keeps and the spaces left behind;
// one insertion/deletion record per range. Moving and copying text within a document is a
// deletion and a paste of the source written as rich text.
#include <cstdint>

#include "document/Positions.h"

class TCompoundFragment;
class TDoc;

// Deletes every range of the fragment (last first), or the range between the positions when
// there is no fragment. Flags: TInsDelFlag.
void DeleteRange(TDoc& doc, const TCompoundFragment* fragment, const TDocPos& start, const TDocPos& end,
                 uint16_t flags);

// Edit action 16: the delete command's deletion (scoped flag 135 on meanwhile).
void DeleteAction(TDoc& doc, const TCompoundFragment* fragment, const TDocPos& start, const TDocPos& end,
                  uint16_t flags);

// Edit action 18: moves (flag idMove) or copies the source to the target position.
void MoveOrCopyRange(TDoc& doc, const TCompoundFragment* source, const TDocPos& sourceStart,
                     const TDocPos& sourceEnd, const TDocPos& target, uint16_t flags);
