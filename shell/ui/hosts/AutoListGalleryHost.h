#pragma once
#include "language/AutocorrectLists.h"

// The list gallery of the program as the automatic lists of AutoCorrect read it.
class TShellAutoListGallery final : public IAutoListGallery {
public:
  std::vector<const TAutoList*> Lists(int kind) override;
  const TAutoList* Current(int kind) override;
};
