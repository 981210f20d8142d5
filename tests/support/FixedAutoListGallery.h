#pragma once
// The list gallery as the automatic lists of AutoCorrect read it, with one bulleted entry ("•" in
// Symbol) and one numbered entry ("1.") of its own, registered while the object lives.
#include <vector>

#include "document/AutoList.h"
#include "language/AutocorrectLists.h"

class TFixedAutoListGallery final : public IAutoListGallery {
public:
  TFixedAutoListGallery() {
    Bulleted.Type = ltSingleLevel;
    Bulleted.Levels[0].NumberFormat = nfBullet;
    Bulleted.Levels[0].LevelText = u"\u2022";
    Numbered.Type = ltSingleLevel;
    Numbered.Levels[0].NumberFormat = nfArabic;
    Numbered.Levels[0].LevelText = std::u16string(1, u'\0') + u".";
    RegisterAutoListGallery(this);
  }
  ~TFixedAutoListGallery() override { RegisterAutoListGallery(nullptr); }
  TFixedAutoListGallery(const TFixedAutoListGallery&) = delete;
  TFixedAutoListGallery& operator=(const TFixedAutoListGallery&) = delete;

  std::vector<const TAutoList*> Lists(int kind) override {
    return {kind == 0 ? static_cast<const TAutoList*>(&Bulleted) : &Numbered};
  }
  const TAutoList* Current(int kind) override { return kind == 0 ? &Bulleted : &Numbered; }

  TAutoList Bulleted;
  TAutoList Numbered;
};
