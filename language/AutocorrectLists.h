#pragma once
// Automatic lists (AutoCorrect case 11): a paragraph typed as "- item", "* item", "> item" or
// "1. item" becomes a bulleted or numbered list paragraph when it ends, and so does one that
// starts with a small picture (at most an inch each way) before its text. Bulleted lists come from
// the list gallery's bulleted entry with the typed sign or the picture as their bullet (a sign
// repeated after a line break inside the paragraph leaves it as typed); a typed number continues
// an earlier list of its format whose count reaches it, or starts one at 1 (or 0) from the
// gallery's numbered entries.
#include <cstdint>
#include <vector>

class TAutoList;
class TDoc;

// The program's list gallery as the automatic lists read it (the dialogs' gallery, registered at
// start-up).
class IAutoListGallery {
public:
  virtual ~IAutoListGallery();
  // The group's lists (0 bulleted, 1 numbered) in gallery order.
  virtual std::vector<const TAutoList*> Lists(int kind) = 0;
  // The group's current entry; nullptr when the group has none.
  virtual const TAutoList* Current(int kind) = 0;
};
void RegisterAutoListGallery(IAutoListGallery* gallery);

// Within the running operation: the paragraph, when it has no list and starts with a typed bullet
// or number, gets the list (the typed sign and its tab or space go); with nextToo the paragraph
// after it (made by the Enter just typed) gets it too. True when something changed. Without a
// registered gallery an error names it.
bool MakeAutomaticList(TDoc& doc, int32_t par, bool nextToo);
