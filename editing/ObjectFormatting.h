#pragma once
// Formatting pictures and objects (edit action 23): each listed object, or each selected one,
// takes the size, scale and fitting of the format at its index; a change is one recorded
// sub-operation per object and Undo gives every object its format back.
#include <vector>

#include "editing/FormatOperations.h"

class TDoc;
class TDocObject;

// The formats the action gives, one per object in the order of the list (or of the selection).
struct TObjectFormatBlocks {
  std::vector<TObjectFormat> Formats;
};

// objects: the objects to format; nullptr formats the selected objects. An object whose format
// equals its block is left alone. The caret and the selection stay.
void FormatObjects(TDoc& doc, const TObjectFormatBlocks& blocks, const std::vector<TDocObject*>* objects);

// Registers edit action 23.
void RegisterObjectFormattingActions();
