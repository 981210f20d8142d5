/*
 * Translates between a list level's size slot in half-points and a choice in points. The
 * constructor reads the slot, the setters change only the model, and Apply writes the slot. The
 * preview class writes it for its own lifetime.
 */
#include "dialogs/BulPicSizeModel.h"

#include <algorithm>
#include <cstdlib>

#include "core/MeasureUnits.h"
#include "core/Types.h"
#include "document/AutoList.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/DocObject.h"

TBulPicSizeModel::TBulPicSizeModel(TAutoList& list, int32_t levelIndex, TDoc& doc)
    : FList(list), FLevelIndex(std::clamp(levelIndex, 0, kListLevels - 1)), FDoc(doc) {
  const TListLevel& level = FList.Level(FLevelIndex);
  const int32_t slot = level.CharFormat[csSize];
  FVariable = !IsDefined(slot);
  if (!FVariable) {
    FSize = slot / 2;
  } else if (level.BulletPicture) {
    FSize = ProposedSize(*level.BulletPicture, FDoc);
  }
}

bool TBulPicSizeModel::SetSize(int32_t points) {
  if (points < kMinSize || points > kMaxSize) return false;
  FSize = points;
  return true;
}

int32_t TBulPicSizeModel::SizeSlot() const { return FVariable ? kUndefined : FSize * 2; }

void TBulPicSizeModel::Apply() { FList.Level(FLevelIndex).CharFormat[csSize] = SizeSlot(); }

// Tries sizes upwards, so the first hit is the smallest. A picture 34 pixels high needs a font
// height of 40, as 85 % of 40 is 34. The fallback may exceed kMaxSize.
int32_t TBulPicSizeModel::ProposedSize(const TDocPicture& picture, TDoc& doc) {
  const int32_t pixels = doc.TwipsToDev(picture.Height);
  for (int32_t points = kMinSize; points <= kMaxSize; ++points)
    if (PercentOf(std::abs(doc.FontHeight(points * 2)), 85) >= pixels) return points;
  return TwipsToPt100(picture.Height) / 100;
}

// FSlot refers to the level's own slot, so the old value must be in FSaved before the body
// overwrites it.
TBulPicSizePreviewSlot::TBulPicSizePreviewSlot(const TBulPicSizeModel& model)
    : FSlot(model.List().Level(model.LevelIndex()).CharFormat[csSize]), FSaved(FSlot) {
  FSlot = model.SizeSlot();
}

TBulPicSizePreviewSlot::~TBulPicSizePreviewSlot() { FSlot = FSaved; }
