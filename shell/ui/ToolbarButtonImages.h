#pragma once
// The pictures of the toolbar buttons: one cell per id of the embedded id list, in normal colours
// and greyed, drawn at 16 pixels and at 32 for screens of twice the density. The large buttons'
// 32-pixel pictures are the small cells pixel-doubled, made when the option first asks for them.
// Each strip is decoded when a picture of it is first asked for: the strips for screens of twice
// the density are four times the pixels and not needed on most screens, and the icons ask for
// their pictures when they are painted.
#include <QIcon>
#include <QPixmap>

#include <cstdint>
#include <memory>
#include <vector>

class TToolbarSettings;

class TToolbarButtonImages {
public:
  // Reads the id list; throws naming a missing or mismatched strip when a picture is first asked for.
  TToolbarButtonImages();
  ~TToolbarButtonImages();

  // Allows the large pictures when the settings ask for large buttons.
  void Load(const TToolbarSettings& settings);
  bool HasLargeImages() const;

  const std::vector<int32_t>& Ids() const { return FIds; }
  int32_t Count() const { return static_cast<int32_t>(FIds.size()); }
  // -1 when the command has no picture.
  int32_t ImageIndexOf(int32_t command) const;

  // The picture with its greyed form for disabled buttons, at both pixel ratios.
  QIcon Icon(int32_t index, bool large) const;
  // One cell: 16 (large: 32) pixels at pixelRatio 1, twice that at 2.
  QPixmap Picture(int32_t index, bool greyed, bool large, int pixelRatio) const;

  class TStrips;

private:
  std::vector<int32_t> FIds;
  // Shared with the icons, which may outlive this object in widgets freed later.
  std::shared_ptr<TStrips> FStrips;
};
