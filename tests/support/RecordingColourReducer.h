#pragma once
// The program's colour reducer with its calls recorded: how many pictures it was given and the
// colour depth of the last one. The reduction itself is the program's.
#include <cstdint>
#include <vector>

#include "services/PictureColourReduction.h"

namespace testsupport {

class TRecordingColourReducer final : public TPictureColourReducer {
public:
  int Calls = 0;
  int32_t LastDepth = -1;

  bool ReduceToPng(const TDecodedPicture& picture, int32_t depth, std::vector<uint8_t>& png,
                   const std::function<void(int32_t rowsDone)>& rowsDone) override {
    ++Calls;
    LastDepth = depth;
    return FReducer.ReduceToPng(picture, depth, png, rowsDone);
  }

private:
  TPicturesColourReducer FReducer;
};

}  // namespace testsupport
