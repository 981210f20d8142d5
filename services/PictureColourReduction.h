#pragma once
// The colour command's reducer: the picture formats' octree and frequency reduction, written
// as a palette PNG.
#include "editing/PictureCommands.h"

class TPicturesColourReducer : public TPictureColourReducer {
public:
  bool ReduceToPng(const TDecodedPicture& picture, int32_t depth, std::vector<uint8_t>& png,
                   const std::function<void(int32_t rowsDone)>& rowsDone) override;
};
