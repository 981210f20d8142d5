#pragma once
// Commands on the selected pictures and objects: giving them new size, scale and fitting
// (edit action 23) and reducing the colours of pictures (edit action 54). Each object change is
// its own record in the open operation, so one undo takes the whole command back.
#include <cstdint>
#include <functional>
#include <vector>

#include "editing/FormatOperations.h"

class TDoc;
class TDocObject;
struct TDecodedPicture;

// Reduces a picture's colours for the colour command; registered by the picture formats.
// Built-in: none; reducing without a provider throws an error that names it.
class TPictureColourReducer {
public:
  virtual ~TPictureColourReducer();
  // The picture reduced to 2^(depth + 1) colours, encoded as a palette PNG; false when it
  // cannot be encoded. rowsDone is told the rows done after each row (up to twice the
  // picture's height: a reduction may pass over the rows twice).
  virtual bool ReduceToPng(const TDecodedPicture& picture, int32_t depth, std::vector<uint8_t>& png,
                           const std::function<void(int32_t rowsDone)>& rowsDone) = 0;
};
void RegisterPictureColourReducer(TPictureColourReducer* reducer);

// One format block per object, in the order of the objects.
struct TObjectFormatBlocks {
  std::vector<TObjectFormat> Blocks;
};

// Gives each listed object (none: the selected objects) the block at its index, recording only
// objects whose format changes.
void FormatObjects(TDoc& doc, const TObjectFormatBlocks& blocks, const std::vector<TDocObject*>* objects);

// Reduces every selected picture with more than 2^(depth + 1) colours to that many colours: the
// picture is replaced by a palette PNG made by the registered colour reducer.
void ReducePictureColours(TDoc& doc, int32_t depth);
// Whether a selected picture has more colours than the depth (0..7) keeps.
bool CanReducePictureColours(TDoc& doc, int32_t depth);

// Registers edit actions 23 and 54.
void RegisterPictureCommandActions();
