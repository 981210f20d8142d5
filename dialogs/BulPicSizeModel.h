#pragma once
// The Bullet Picture Size dialog's model: a picture bullet either follows the size of its
// paragraph's end mark (variable size: the level's size slot unset) or has a fixed size in
// points (2 to 2000; the slot holds half-points). The dialog opens on the level's own setting; a
// variable size proposes the smallest point size at which the bullet is as tall as its picture.
#include <cstdint>

class TAutoList;
class TDoc;
class TDocPicture;

class TBulPicSizeModel {
public:
  static constexpr int32_t kMinSize = 2, kMaxSize = 2000;

  // The level of list whose picture bullet is sized, in doc.
  TBulPicSizeModel(TAutoList& list, int32_t levelIndex, TDoc& doc);

  TAutoList& List() const { return FList; }
  int32_t LevelIndex() const { return FLevelIndex; }
  TDoc& Doc() const { return FDoc; }

  bool VariableSize() const { return FVariable; }
  void SetVariableSize(bool variable) { FVariable = variable; }
  // The fixed size in points, proposed or chosen.
  int32_t Size() const { return FSize; }
  // A size outside 2..2000 is refused (false, the size stays).
  bool SetSize(int32_t points);

  // What the level's size slot holds with the dialog's choice: unset for variable size, else
  // the size in half-points.
  int32_t SizeSlot() const;
  // Writes the choice into the level (OK).
  void Apply();

  // The smallest size from 2 to 2000 points whose font height, 85 % of it in unzoomed pixels,
  // reaches the picture's height in pixels; the picture's height in whole points when no size
  // does.
  static int32_t ProposedSize(const TDocPicture& picture, TDoc& doc);

private:
  TAutoList& FList;
  int32_t FLevelIndex;
  TDoc& FDoc;
  bool FVariable = true;
  int32_t FSize = 12;
};

// Sets the level's size slot for a moment (the preview draws the list with the dialog's
// choice) and restores it when it goes.
class TBulPicSizePreviewSlot {
public:
  explicit TBulPicSizePreviewSlot(const TBulPicSizeModel& model);
  ~TBulPicSizePreviewSlot();
  TBulPicSizePreviewSlot(const TBulPicSizePreviewSlot&) = delete;
  TBulPicSizePreviewSlot& operator=(const TBulPicSizePreviewSlot&) = delete;

private:
  int32_t& FSlot;
  int32_t FSaved;
};
